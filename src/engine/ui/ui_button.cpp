/*
 * Follows a press from button down to button up: Update notes in pressed_ whether it began here,
 * Squeeze shrinks the transform meanwhile, and Click fires onClick if it also ends here.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"

namespace fw {

void UiButton::Click() {
  // Tested again at release, so a button switched off while held does not fire.
  if (!interactable || !isActiveAndEnabled()) return;
  onClick();
}

void UiButton::Update() {
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0)) {
    pressed_ = interactable && IsUnder(input.mousePosition());
    Squeeze(pressed_);
  } else if (input.GetMouseButtonUp(0)) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    Squeeze(false);  // back to full size before the release is hit-tested
    if (wasPressed && IsUnder(input.mousePosition())) Click();
  }
}

void UiButton::Squeeze(bool on) {
  Transform& t = transform();
  // Without the squeezed_ test a repeated press would save the shrunken scale as the rest scale.
  if (on && !squeezed_ && pressedScale != 1.f) {
    restScale_ = t.localScale();
    t.SetLocalScale(restScale_ * pressedScale);
    squeezed_ = true;
  } else if (!on && squeezed_) {
    t.SetLocalScale(restScale_);
    squeezed_ = false;
  }
}

bool UiButton::IsUnder(glm::vec2 screenPoint) const { return IsUiUnder(gameObject(), screenPoint); }

}  // namespace fw
