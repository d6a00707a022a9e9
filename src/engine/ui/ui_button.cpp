#include "engine/ui/ui_button.h"

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"

namespace fw {

void UiButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick();
}

void UiButton::Update() {
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0)) {
    pressed_ = interactable && IsUnder(input.mousePosition());
  } else if (input.GetMouseButtonUp(0)) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && IsUnder(input.mousePosition())) Click();
  }
}

bool UiButton::IsUnder(glm::vec2 screenPoint) const { return IsUiUnder(gameObject(), screenPoint); }

}  // namespace fw
