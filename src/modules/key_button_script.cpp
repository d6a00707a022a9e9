/*
 * Steps a key through its list of looks, one per tap, with currentState as the index of the look
 * shown. Use advances the index, swaps the looks and either waits for another tap or completes the
 * module.
 */
#include "modules/key_button_script.h"

#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

namespace fw {

void KeyButtonScript::Awake() {
  moduleType = ModuleType::KeyButton;
  SetInteractionArray({&gameObject()});
}

void KeyButtonScript::ChangeState() {
  for (size_t i = 0; i < states.size(); ++i) modules::SetShown(states[i], static_cast<int>(i) == currentState);
}

void KeyButtonScript::Use() {
  ++currentState;
  ChangeState();
  // The key turns on from the position it left.
  const auto at = static_cast<size_t>(currentState);
  // The bounds check keeps both the new look and the one before it inside the list.
  if (at > 0 && at < states.size()) PartMotion::SettleFrom(states[at], states[at - 1]);
  RoundView* round = Round();
  // With three states the first tap reaches index 1 and plays the switch sound; the second reaches
  // index 2, the last, and completes.
  if (currentState < static_cast<int>(states.size()) - 1) {
    if (round) round->PlaySwitchSound();
    return;
  }
  if (round) round->PlayButtonSound();
  CompletedModule();
}

void KeyButtonScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  Use();
  HideTip();
}

}  // namespace fw
