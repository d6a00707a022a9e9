#include "modules/button_module_script.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "bomb/round_view.h"
#include "meta/user.h"
#include "modules/button_dial_helpers.h"
#include "modules/part_motion.h"

namespace fw {

using modules::SetShown;

namespace {
// How far a cap travels into the bomb under a press.
constexpr float kCapTravel = 0.03f;
}  // namespace

void ButtonModuleScript::Awake() {
  moduleType = haveToHold ? ModuleType::HoldButton : ModuleType::Button;
  CreateInteractionArray();
  if (!m_user) m_user = world().GetService<User>();
  GetPartStates();
  if (!materialsToChangeColor.empty()) imageColor = modules::MaterialColor(materialsToChangeColor[0]);
  if (usedState) {
    SetPartColor(modules::Dimmed(imageColor));
    modules::SetParticleColor(pressParticles, imageColor);
  }
  if (holdProgressionBar) holdProgressionBar->gameObject().SetActive(false);
}

void ButtonModuleScript::GetPartStates() {
  partState.clear();
  if (partStates)
    for (Transform* child : partStates->transform().children()) partState.push_back(&child->gameObject());
  numberOfTapsNeeded = static_cast<int>(partState.size());
  for (size_t i = 0; i < partState.size(); ++i) SetShown(partState[i], i == 0);
}

GameObject* ButtonModuleScript::CurrentLook() const {
  const int index = static_cast<int>(partState.size()) - numberOfTapsNeeded;
  return index >= 0 && index < static_cast<int>(partState.size()) ? partState[static_cast<size_t>(index)] : nullptr;
}

void ButtonModuleScript::SetPartColor(const glm::vec4& color) {
  if (materialsToChangeColor.size() > 1) modules::SetMaterialColor(materialsToChangeColor[1], color);
}

bool ButtonModuleScript::SoundEnabled() const { return !m_user || m_user->UserModel().SoundEnabled; }

void ButtonModuleScript::SetReadout(const std::string& text) { modules::SetText(holdingTimeTxt, text); }

void ButtonModuleScript::Update() {
  if (!haveToHold) {
    ModuleClass::Update();
    return;
  }
  RoundView* round = Round();
  if (!moduleActive) {
    if (!completed && round && round->ModulesMayAct()) moduleActive = true;
    return;
  }
  // Unlike the base step this keeps running outside Play; the controller
  // deactivates the bomb's modules when the bomb is finished.
  HoldVerification();
  UpdateHoldingFeedback();
}

void ButtonModuleScript::HoldVerification() {
  const Input& input = world().input();
  const float now = static_cast<float>(world().time().time);
  if (input.touchCount() > 0) {
    const Touch touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Began && PressMayBegin() && modules::FirstHitIs(world(), touch.position, &gameObject())) {
      startTouchTime = now;
      touchstarted = true;
      HoldingButton(true);
    }
    if (touch.phase == TouchPhase::Ended) {
      if (touchstarted) {
        touchTime = now - startTouchTime;
        if (touchTime > timeToHold) holdedCorrectly = true;
        Use();
      }
      HoldingButton(false);
      touchstarted = false;
    }
    // A touch the system took away (a call, a system gesture) is no release
    // the player made: the hold is dropped unjudged, so the hum stops and a
    // later touch elsewhere cannot complete it.
    if (touch.phase == TouchPhase::Cancelled && touchstarted) {
      touchstarted = false;
      HoldingButton(false);
    }
    return;
  }
  if (input.GetMouseButtonDown(0) && PressMayBegin() &&
      modules::FirstHitIs(world(), input.mousePosition(), &gameObject())) {
    clickStartTime = now;
    clickStarted = true;
    HoldingButton(true);
  }
  if (input.GetMouseButtonUp(0)) {
    if (clickStarted) {
      clickTime = now - clickStartTime;
      if (clickTime > timeToHold) holdedCorrectly = true;
      Use();
    }
    clickStarted = false;
    HoldingButton(false);
  }
}

void ButtonModuleScript::HoldingButton(bool isHolding) {
  if (isHolding) {
    SetPartColor(glm::vec4(1.f, 0.f, 1.f, 1.f) * 0.6f);
    if (holdButtonAudio && !holdButtonAudio->isPlaying() && SoundEnabled()) holdButtonAudio->Play();
  } else {
    SetPartColor(modules::Dimmed(imageColor));
    if (holdButtonAudio && holdButtonAudio->isPlaying()) holdButtonAudio->Stop();
  }
  // After a long enough hold the completion has already shown the pressed look.
  if (!holdedCorrectly) {
    SetShown(CurrentLook(), !isHolding);
    SetShown(usedState, isHolding);
    // The cap goes down under the finger and comes back up when let go.
    if (isHolding)
      PartMotion::Settle(usedState, {0.f, 0.f, -kCapTravel});
    else
      PartMotion::Settle(partStates, {0.f, 0.f, kCapTravel});
  }
}

void ButtonModuleScript::UpdateHoldingFeedback() {
  GameObject* bar = holdProgressionBar ? &holdProgressionBar->gameObject() : nullptr;
  if (!Pressing()) {
    SetShown(bar, false);
    if (moduleActive) {
      holdingTime = 0.f;
      SetReadout(modules::OneDecimal(0.f));
    }
    return;
  }
  SetShown(bar, true);
  holdingTime += static_cast<float>(world().time().deltaTime);
  if (!ready) {
    if (holdingTime > timeToHold) {
      ready = true;
      StartRoutine(PlayCompletionEffect());
      SetReadout("OK");
      SetShown(bar, false);
    } else {
      SetReadout(modules::OneDecimal(holdingTime));
      const float p = holdingTime / timeToHold;
      const float cutoff = std::clamp(p > 0.f ? 1.f - p : 0.00999999f, 0.001f, 0.999f);
      if (holdProgressionBar) holdProgressionBar->GetMaterial().SetFloat(m_ShaderPropertyCutoff, cutoff);
    }
  }
  if (holdButtonAudio) holdButtonAudio->pitch = std::clamp(holdingTime * 0.5f, 0.f, 1.f);
}

Routine ButtonModuleScript::PlayCompletionEffect() {
  if (!completionEffect) co_return;
  completionEffect->SetActive(true);
  co_await Wait::Seconds(0.5f);
  completionEffect->SetActive(false);
}

void ButtonModuleScript::Use() {
  if (haveToHold && !holdedCorrectly) {
    FailedModule();
    return;
  }
  if (covered) {
    // This press only opens the cover.
    covered = false;
    if (coverAnimator) coverAnimator->SetTrigger("Open");
    if (RoundView* round = Round()) round->PlaySwitchSound();
    return;
  }
  SetShown(CurrentLook(), false);
  --numberOfTapsNeeded;
  if (numberOfTapsNeeded > 0) {
    SetShown(CurrentLook(), true);
    PartMotion::Press(partStates, {0.f, 0.f, kCapTravel});
    // A look on the way is a click of its own; the button's sound is kept for the last.
    if (RoundView* round = Round()) round->PlaySwitchSound();
    return;
  }
  if (usedState) {
    usedState->SetActive(true);
    // The pressed cap gives under the finger and springs back (it sits flush with
    // the bezel, so it shrinks in place); a held cap is already down.
    if (!haveToHold) PartMotion::Press(usedState, glm::vec3(0.f));
    if (haveToHold) SetPartColor(modules::Dimmed(imageColor));
    if (RoundView* round = Round()) round->PlayButtonSound();
  }
  CompletedModule();
  if (auto* collider = gameObject().GetComponent<Collider>()) collider->SetEnabled(false);
}

void ButtonModuleScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  Use();
  HideTip();
}

void ButtonModuleScript::ResetModule() {
  ModuleClass::ResetModule();
  SetShown(usedState, false);
  for (GameObject* look : partState) SetShown(look, true);
}

InstructionEntry ButtonModuleScript::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  if (e.kind == ModuleType::HoldButton) e.caption = colorName;
  return e;
}

}  // namespace fw
