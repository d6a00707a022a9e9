/*
 * Counts taps after the base class has handled them and completes the module at tapsNeeded.
 */
#include "modules/tap_module.h"

#include "bomb/round_view.h"

namespace fw {

void TapModule::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  if (completed) return;
  if (RoundView* round = Round()) round->PlayButtonSound();
  if (++taps >= tapsNeeded) CompletedModule();
}

}  // namespace fw
