#include "modules/button_press.h"

#include "modules/button_dial_helpers.h"

namespace fw {

void ButtonPress::SetPressedState(bool pressed) {
  modules::SetShown(normalState, !pressed);
  modules::SetShown(pressedState, pressed);
}

}  // namespace fw
