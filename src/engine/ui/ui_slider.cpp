/*
 * Keeps one value, shows it by moving fillRect's right anchor, and sets it from the pointer's
 * place along the slider during a press that began on it. Both setters go through Clamp and
 * ShowFill, but only SetValue raises onValueChanged.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"

namespace fw {

float UiSlider::Clamp(float v) const {
  // std::clamp needs ordered limits, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float UiSlider::normalizedValue() const {
  // The signed range also serves reversed limits: from 30 to 10, a value of 25 gives -5 / -20 =
  // 0.25.
  return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

void UiSlider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  ShowFill();
}

void UiSlider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged(value_);
}

void UiSlider::ShowFill() {
  if (!fillRect) return;
  fillRect->anchorMin = {0.f, 0.f};
  fillRect->anchorMax = {normalizedValue(), 1.f};
  fillRect->sizeDelta = {0.f, 0.f};
  fillRect->anchoredPosition = {0.f, 0.f};
}

void UiSlider::Update() {
  const Input& input = world().input();
  const glm::vec2 p = input.mousePosition();
  if (input.GetMouseButtonDown(0)) dragging_ = interactable && IsUiUnder(gameObject(), p);
  if (!dragging_) return;
  UiRect r;
  if (UiScreenRect(gameObject(), &r) && r.size.x > 0.f)
    SetValue(minValue + std::clamp((p.x - r.min.x) / r.size.x, 0.f, 1.f) * (maxValue - minValue));
  // Ends the drag after the value is set, so the release position still counts.
  if (input.GetMouseButtonUp(0)) dragging_ = false;
}

}  // namespace fw
