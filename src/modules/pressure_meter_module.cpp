/*
 * Turns a held button into gauge progress. Update waits until the round lets modules act, then
 * polls the pointer; a press or release goes to HoldingButton, which restarts the FillBar routine
 * in the matching direction. holdingTime outlives these restarts, so a new press goes on from
 * wherever the drain had got to. FillBar stops at empty or, after calling CompletedModule, at
 * full.
 */
#include "modules/pressure_meter_module.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/button_press.h"

namespace fw {

namespace {
const glm::vec4 kLampIdle{0.5f, 0.5f, 0.5f, 1.f};
const glm::vec4 kLampDone{0.f, 1.f, 0.f, 1.f};
}  // namespace

void PressureMeterModule::Awake() {
  moduleType = ModuleType::PressureMeter;
  if (fillBar) {
    // Saved so that ResetModule can put the bar back after the animation has changed it.
    fillBarOriginalSize = fillBar->transform().localScale().y;
    fillBarOriginalPosition = fillBar->transform().localPosition().y;
  }
  SetLamp(kLampIdle);
  SetAnimatorEnabled(false);
}

void PressureMeterModule::SetAnimatorEnabled(bool on) {
  if (fillBarAnimator) fillBarAnimator->SetEnabled(on);
}

void PressureMeterModule::SetLamp(const glm::vec4& color) { modules::SetMaterialColor(completeIndicator, color); }

void PressureMeterModule::Update() {
  if (!moduleActive) {
    RoundView* round = Round();
    // The activating frame returns before input is read, so a press counts from the next frame on.
    if (!completed && round && round->ModulesMayAct()) moduleActive = true;
    return;
  }
  HoldVerification();
}

void PressureMeterModule::HoldVerification() {
  // Pointer events only: on phones the first touch is the primary pointer.
  const Input& input = world().input();
  if (input.GetMouseButtonDown(0) && button && PressMayBegin() &&
      modules::FirstHitIs(world(), input.mousePosition(), &button->gameObject())) {
    clickStartTime = static_cast<float>(world().time().time);
    clickStarted = true;
    HoldingButton(true);
  }
  if (input.GetMouseButtonUp(0)) {
    // Any release, also of a press that began elsewhere.
    HoldingButton(false);
    clickStarted = false;
  }
}

void PressureMeterModule::HoldingButton(bool isHolding) {
  Log::Debugf("PressureMeter holding: {}", isHolding);
  if (RoundView* round = Round()) round->SetHoldingModule(isHolding);
  if (button) button->SetPressedState(isHolding);
  filling = false;
  // The old routine must stop first, or a filling and a draining one would both change
  // holdingTime.
  StopAllRoutines();
  StartRoutine(FillBar(isHolding));
}

// With a total of 3 s, holding for 2 s and letting go for 1 s leaves holdingTime at 1, so 2 more
// seconds of holding complete it.
Routine PressureMeterModule::FillBar(bool increase) {
  filling = true;
  while (true) {
    if (!filling) {
      SetAnimatorEnabled(false);
      co_return;
    }
    SetAnimatorEnabled(true);
    const float dt = static_cast<float>(world().time().deltaTime);
    holdingTime += increase ? dt : -dt;
    if (holdingTime <= 0.f) {
      holdingTime = 0.f;
      // Clearing the flag instead of returning lets SetAnimation show the final pose; the next
      // pass then switches the animator off and ends the routine.
      filling = false;
    } else if (holdingTime >= totalHoldingTime) {
      CompletedModule();
      filling = false;
    }
    SetAnimation(holdingTime);
    co_await Wait::EndOfFrame();
  }
}

void PressureMeterModule::SetAnimation(float time) {
  if (!fillBarAnimator) return;
  fillBarAnimator->SetEnabled(true);
  const AnimationClip* clip = fillBarAnimator->FindClip(fillBarAnimationClip);
  const float length = clip ? clip->length : 1.f;
  // A total of zero or less gives 1 instead of dividing by zero.
  const float normalized = totalHoldingTime > 0.f ? length * time / totalHoldingTime : 1.f;
  fillBarAnimator->Play(fillBarAnimationClip, 0, normalized);
}

void PressureMeterModule::CompletedModule() {
  if (RoundView* round = Round()) {
    // The button may still be down when the gauge fills, so the hold is ended here without waiting
    // for the release.
    round->SetHoldingModule(false);
    round->PlayButtonSound();
  }
  SetLamp(kLampDone);
  ModuleClass::CompletedModule();
}

void PressureMeterModule::ResetModule() {
  completed = false;
  moduleActive = true;
  HoldingButton(false);
  SetAnimation(0.f);
  SetAnimatorEnabled(false);
  moduleType = ModuleType::PressureMeter;
  if (fillBar) {
    Transform& t = fillBar->transform();
    // Only y was saved in Awake; x and z keep their current values.
    t.SetLocalScale({t.localScale().x, fillBarOriginalSize, t.localScale().z});
    t.SetLocalPosition({t.localPosition().x, fillBarOriginalPosition, t.localPosition().z});
  }
  SetLamp(kLampIdle);
}

InstructionEntry PressureMeterModule::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  if (e.kind == ModuleType::PressureMeter) e.caption = ToUpperAscii(pressureLabel);
  return e;
}

}  // namespace fw
