#include "modules/toggle_switch_module_script.h"

#include "engine/render/text_mesh.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"

namespace fw {

void ToggleSwitchModuleScript::Awake() {
  // Data may make it a Toggle; otherwise it is a Switch.
  if (moduleType == ModuleType::None) moduleType = ModuleType::Switch;
  if (labelText) labelText->text = modules::ToUpper(switchLabel);
  SetInteractionArray({&gameObject()});
}

void ToggleSwitchModuleScript::Start() {
  ModuleClass::Start();
  ShowState();
}

void ToggleSwitchModuleScript::ShowState() {
  modules::SetShown(OffState, !isOn);
  modules::SetShown(OnState, isOn);
}

void ToggleSwitchModuleScript::SwitchState() {
  if (RoundView* round = Round()) round->PlaySwitchSound();
  isOn = !isOn;
  ShowState();
}

void ToggleSwitchModuleScript::Use() {
  if (isOn) return;
  SwitchState();
  CompletedModule();
  // Later taps are still taken; they change nothing.
  moduleActive = true;
}

void ToggleSwitchModuleScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  Use();
  HideTip();
}

InstructionEntry ToggleSwitchModuleScript::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  if (e.kind == ModuleType::Switch || e.kind == ModuleType::Toggle) e.caption = switchLabel;
  return e;
}

}  // namespace fw
