#include "modules/button_press.h"

#include "engine/core/game_object.h"

#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

namespace fw {

void ButtonPress::SetPressedState(bool pressed) {
  // Every release reaches here, also of a press that began elsewhere: only a
  // change of look travels.
  const bool changes = pressedState && pressedState->activeSelf() != pressed;
  modules::SetShown(normalState, !pressed);
  modules::SetShown(pressedState, pressed);
  if (changes && normalState)
    PartMotion::SettleFrom(pressed ? pressedState : normalState, pressed ? normalState : pressedState);
}

}  // namespace fw
