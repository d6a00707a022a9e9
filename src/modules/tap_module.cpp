#include "modules/tap_module.h"

#include "game/bomb_game_manager.h"

namespace fw {

void TapModule::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  if (completed) return;
  if (BombGameManager* gm = Manager()) gm->PlayButtonSound();
  if (++taps >= tapsNeeded) CompletedModule();
}

}  // namespace fw
