#pragma once
// A pressable interface element: a click is a press that starts and ends over
// the button (the topmost element under the pointer is the button or one of
// its children). Touches reach it through the pointer the first finger drives.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class UiButton : public Component {
  FW_COMPONENT(UiButton)
 public:
  bool interactable = true;
  // While held the button shrinks to this share of its size, so every press
  // is felt; 1 keeps it still.
  float pressedScale = 0.94f;
  Event<> onClick;

  // What a finished press does; nothing while not interactable or inactive.
  void Click();
  bool pressed() const { return pressed_; }

 protected:
  void Update() override;
  void OnDisable() override {
    pressed_ = false;
    Squeeze(false);
  }

 private:
  bool IsUnder(glm::vec2 screenPoint) const;
  void Squeeze(bool on);
  bool pressed_ = false;
  bool squeezed_ = false;
  glm::vec3 restScale_{1.f};
};

}  // namespace fw
