#pragma once
// The simplest module: tapping any of its parts solves it. Used by training
// bombs and as the stand-in for kinds whose own rules are not in yet.
#include "bomb/module_class.h"

namespace fw {

class TapModule : public ModuleClass {
  FW_COMPONENT(TapModule)
 public:
  TapModule() { moduleType = ModuleType::Button; }
  int tapsNeeded = 1;
  int taps = 0;

  void Interact(GameObject* interactObject) override;
  void ResetModule() override {
    ModuleClass::ResetModule();
    taps = 0;
  }
};

}  // namespace fw
