/*
 * A two-stage button driven by isCovered: the first Use clears the flag and triggers the cover,
 * the next one swaps the raised look for the pressed one and completes the module. Interact passes
 * each tap to Use after the base class has handled it, then hides the tip.
 */
#include "modules/covered_button_module_script.h"

#include "engine/animation/animator.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

namespace fw {

void CoveredButtonModuleScript::Awake() {
  SetPressedButtonColor();
  modules::SetShown(buttonUp, true);
  modules::SetShown(buttonPressed, false);
  moduleType = ModuleType::CoveredButton;
  SetInteractionArray({&gameObject()});
  // The cover stays open when the bomb is hidden and shown again.
  if (coverAnimator) coverAnimator->keepAnimatorStateOnDisable = true;
}

// Entry 0 supplies the colour and entry 1 receives it at a fifth, so an opaque source gives an
// alpha of 0.2. With fewer than two entries nothing changes.
void CoveredButtonModuleScript::SetPressedButtonColor() {
  // Alpha is dimmed with the rest here, unlike the press button's tone.
  if (materialsToChangeColor.size() > 1)
    modules::SetMaterialColor(materialsToChangeColor[1], modules::MaterialColor(materialsToChangeColor[0]) * 0.2f);
}

void CoveredButtonModuleScript::Use() {
  if (isCovered) {
    // Cleared even without an animator, so a button with no cover animation still takes two taps.
    isCovered = false;
    if (coverAnimator) coverAnimator->SetTrigger("Open");
    if (RoundView* round = Round()) round->PlaySwitchSound();
    return;
  }
  modules::SetShown(buttonUp, false);
  modules::SetShown(buttonPressed, true);
  PartMotion::Press(buttonPressed, glm::vec3(0.f));  // gives in place, flush with its frame
  if (RoundView* round = Round()) round->PlayRemoveSound();
  CompletedModule();
}

void CoveredButtonModuleScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  Use();
  HideTip();
}

// Restores the looks but leaves isCovered alone: once the cover has been opened, the next tap
// presses the button directly.
void CoveredButtonModuleScript::ResetModule() {
  ModuleClass::ResetModule();
  modules::SetShown(buttonPressed, false);
  modules::SetShown(buttonUp, true);
}

InstructionEntry CoveredButtonModuleScript::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  if (e.kind == ModuleType::CoveredButton) e.caption = instructionsName;
  return e;
}

}  // namespace fw
