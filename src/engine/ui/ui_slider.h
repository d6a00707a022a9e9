#pragma once
// A horizontal value bar: the fill rectangle spans the filled fraction of its
// parent; a press or drag on the slider sets the value under the pointer
// while it is interactable.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class RectTransform;

class UiSlider : public Component {
  FW_COMPONENT(UiSlider)
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  bool interactable = true;
  RectTransform* fillRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with whole numbers); listeners hear real changes only.
  void SetValue(float v);
  // Sets the value without telling the listeners (a view showing the model).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

 protected:
  void Start() override { ShowFill(); }
  void Update() override;
  void OnDisable() override { dragging_ = false; }

 private:
  float Clamp(float v) const;
  void ShowFill();
  float value_ = 0.f;
  bool dragging_ = false;
};

}  // namespace fw
