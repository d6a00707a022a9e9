#pragma once
// The simplest module, for tests and benchmarks only: tapping any of its parts
// solves it (after `tapsNeeded` taps). The shipped game has no such module;
// fixtures register it on the game's registry before booting.
#include "engine/assets/component_registry.h"
#include "bomb/module_class.h"
#include "bomb/round_view.h"

namespace fw {

class TapModule : public ModuleClass {
  FW_COMPONENT(TapModule)
 public:
  TapModule() { moduleType = ModuleType::Button; }
  int tapsNeeded = 1;
  int taps = 0;

  void Interact(GameObject* interactObject) override {
    ModuleClass::Interact(interactObject);
    if (completed) return;
    if (RoundView* round = Round()) round->PlayButtonSound();
    if (++taps >= tapsNeeded) CompletedModule();
  }
  // Solves it without a tap (the tutorial's shortcut).
  void Demine() override {
    if (!completed) CompletedModule();
  }
  void ResetModule() override {
    ModuleClass::ResetModule();
    taps = 0;
  }
};

inline void RegisterTapModule(ComponentRegistry& registry) {
  auto b = registry.Register<TapModule>();
  ModuleClass::DescribeBase<TapModule>(b);
  b.Field("tapsNeeded", &TapModule::tapsNeeded);
}

}  // namespace fw
