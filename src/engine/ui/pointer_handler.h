#pragma once
// Hands the presses on an interface element to one callback each: down when a
// press starts over the element (or a child), up when that same press ends,
// wherever it ends. Assigning a callback replaces the previous one.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace fw {

struct PointerEventData {
  glm::vec2 position{0.f};  // screen pixels
};

class PointerHandler : public Component {
  FW_COMPONENT(PointerHandler)
 public:
  std::function<void(const PointerEventData&)> onPointerDown;
  std::function<void(const PointerEventData&)> onPointerUp;

  bool pressed() const { return pressed_; }

 protected:
  void Update() override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace fw
