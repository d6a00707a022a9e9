#include "modules/toggle_switch_module_script.h"

#include <algorithm>

#include "engine/render/text_mesh.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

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
  // The lever (and what rides on it) swings over from where the other look
  // holds it; the looks list their pieces in the same order.
  GameObject* shown = isOn ? OnState : OffState;
  GameObject* hidden = isOn ? OffState : OnState;
  if (!shown || !hidden) return;
  const int pieces = std::min(shown->transform().childCount(), hidden->transform().childCount());
  for (int i = 0; i < pieces; ++i)
    PartMotion::SettleFrom(&shown->transform().GetChild(i)->gameObject(), &hidden->transform().GetChild(i)->gameObject());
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
