/*
 * Polls mouse button 0 every update and turns it into a down and an up callback, with pressed_
 * carrying the press between frames.
 */
#include "engine/ui/pointer_handler.h"

#include "engine/core/world.h"
#include "engine/ui/ui_elements.h"

namespace fw {

void PointerHandler::Update() {
  const Input& input = world().input();
  const PointerEventData event{input.mousePosition()};
  if (input.GetMouseButtonDown(0) && IsUiUnder(gameObject(), event.position)) {
    pressed_ = true;
    if (onPointerDown) {
      auto call = onPointerDown;  // the callback may replace itself
      call(event);
    }
  } else if (input.GetMouseButtonUp(0) && pressed_) {
    // Cleared before the callback, so pressed() already reads false inside it.
    pressed_ = false;
    if (onPointerUp) {
      auto call = onPointerUp;
      call(event);
    }
  }
}

}  // namespace fw
