/*
 * Takes one battery out of the holder per tap and completes the module when the count of those
 * left runs out. Awake fills the list and the count, and ResetModule brings the batteries back and
 * restores the count. The list keeps its entries during play; which battery is next follows from
 * the count alone.
 */
#include "modules/battery_remove_script.h"

#include "engine/log/log.h"
#include "bomb/round_view.h"
#include "modules/object_visual_removal.h"

namespace fw {

void BatteryRemoveScript::Awake() {
  moduleType = ModuleType::Batteries;
  SetInteractionArray({&gameObject()});
  GetBaterriesToRemove();
  batteriesToRemove = static_cast<int>(battery.size());
}

void BatteryRemoveScript::GetBaterriesToRemove() {
  battery.clear();
  if (!batteries) return;
  for (Transform* c : batteries->transform().children()) battery.push_back(&c->gameObject());
}

void BatteryRemoveScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  RemoveBattery();
  HideTip();
}

void BatteryRemoveScript::RemoveBattery() {
  // With 4 batteries, counts left of 4, 3, 2 and 1 give the indexes 0, 1, 2 and 3.
  const int index = static_cast<int>(battery.size()) - batteriesToRemove;
  // An empty holder (or one tapped past its last battery) has nothing to fly.
  if (index >= 0 && index < static_cast<int>(battery.size()) && battery[static_cast<size_t>(index)]) {
    GameObject* b = battery[static_cast<size_t>(index)];
    if (auto* removal = b->GetComponent<ObjectVisualRemoval>()) {
      removal->RemoveFromPlay();
    } else {
      Log::Warning("Battery '" + b->name() + "' has no ObjectVisualRemoval; it is hidden instead");
      b->SetActive(false);
    }
  }
  --batteriesToRemove;
  if (RoundView* round = Round()) round->PlayRemoveSound();
  // An empty holder drops from 0 to -1 on its first tap, so a test for exactly 0 would miss it.
  if (batteriesToRemove <= 0) CompletedModule();
}

void BatteryRemoveScript::ResetModule() {
  ModuleClass::ResetModule();
  for (GameObject* b : battery) {
    if (!b) continue;
    if (auto* removal = b->GetComponent<ObjectVisualRemoval>())
      removal->Reset();
    else
      b->SetActive(true);
  }
  batteriesToRemove = static_cast<int>(battery.size());
}

}  // namespace fw
