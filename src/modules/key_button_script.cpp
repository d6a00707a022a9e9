#include "modules/key_button_script.h"

#include "game/bomb_game_manager.h"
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
  BombGameManager* gm = Manager();
  if (currentState < static_cast<int>(states.size()) - 1) {
    if (gm) gm->PlaySwitchSound();
    return;
  }
  if (gm) gm->PlayButtonSound();
  CompletedModule();
}

void KeyButtonScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  Use();
  HideTip();
}

}  // namespace fw
