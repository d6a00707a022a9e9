#include "modules/key_button_script.h"

#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"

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
  RoundView* round = Round();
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
