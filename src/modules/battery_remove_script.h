#pragma once
// A battery holder: each tap takes out the next battery, first child first.
#include <vector>

#include "bomb/module_class.h"

namespace fw {

class BatteryRemoveScript : public ModuleClass {
  FW_COMPONENT(BatteryRemoveScript)
 public:
  GameObject* batteries = nullptr;  // parent of the batteries
  std::vector<GameObject*> battery;
  int batteriesToRemove = 0;

  void Interact(GameObject* interactObject) override;
  void ResetModule() override;

  void GetBaterriesToRemove();
  void RemoveBattery();

 protected:
  void Awake() override;
};

}  // namespace fw
