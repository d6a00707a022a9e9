#include "modules/pull_module_script.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/object_visual_removal.h"

namespace fw {

void PullModuleScript::Awake() {
  moduleType = ModuleType::PullPin;
  if (pullObject) restPosition = pullObject->transform().localPosition();
  pullDistance = static_cast<float>(world().screen().width) * 0.1f;
}

void PullModuleScript::Update() {
  if (!moduleActive) {
    RoundView* round = Round();
    if (!completed && round && round->ModulesMayAct()) moduleActive = true;
    return;
  }
  PullVerification();
}

void PullModuleScript::PullVerification() {
  const Input& input = world().input();
  if (input.touchCount() > 0) {
    const Touch touch = input.GetTouch(0);
    const glm::vec3 position{touch.position, 0.f};
    switch (touch.phase) {
      case TouchPhase::Began:
        if (PressMayBegin() && modules::FirstHitIs(world(), touch.position, &gameObject())) {
          touchstarted = true;
          touchStartPosition = position;
          HoldModule(true);
        }
        break;
      case TouchPhase::Ended:
        if (touchstarted) HoldModule(false);
        touchstarted = false;
        touchEndPosition = position;
        // Judges the last drag, whichever touch ended.
        CheckCompletion();
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (touchstarted) {
          touchEndPosition = position;
          SetObjectPosition();
        }
        break;
      case TouchPhase::Cancelled:
        // Taken away by the system: let go of the bomb and let the pin snap
        // back, and forget the drag, so that a later touch ending anywhere
        // cannot complete it.
        if (touchstarted) {
          touchstarted = false;
          HoldModule(false);
          pulledValue = 0.f;
          ResetObjectPosition();
        }
        break;
    }
    return;
  }
  const glm::vec3 pointer{input.mousePosition(), 0.f};
  if (input.GetMouseButtonDown(0) && PressMayBegin() &&
      modules::FirstHitIs(world(), input.mousePosition(), &gameObject())) {
    touchstarted = true;
    touchStartPosition = pointer;
    HoldModule(true);
  }
  if (input.GetMouseButton(0) && touchstarted) {
    touchEndPosition = pointer;
    SetObjectPosition();
  }
  if (input.GetMouseButtonUp(0) && touchstarted) {
    touchEndPosition = pointer;
    touchstarted = false;
    CheckCompletion();
    HoldModule(false);
  }
}

void PullModuleScript::SetObjectPosition() {
  // Any direction counts: a sideways drag pulls as much as one along the pin.
  pulledValue = glm::distance(touchStartPosition, touchEndPosition);
  const float f = pullDistance > 0.f ? std::clamp(pulledValue / pullDistance, 0.f, 1.f) : 1.f;
  if (pullObject) pullObject->transform().SetLocalPosition(restPosition + pullDirection * f * pulledObjectPositionVariation);
}

void PullModuleScript::ResetObjectPosition() {
  touchStartPosition = glm::vec3(0.f);
  touchEndPosition = glm::vec3(0.f);
  if (pullObject) pullObject->transform().SetLocalPosition(restPosition);
}

void PullModuleScript::CheckCompletion() {
  if (pulledValue > pullDistance) {
    StartPinFlight();
    CompletedModule();
    if (RoundView* round = Round()) round->PlaySwitchSound();
  } else {
    ResetObjectPosition();
  }
}

void PullModuleScript::StartPinFlight() {
  if (!pullObject) return;
  // The pin's flight belongs to the removal component it carries; a pin
  // without one is simply taken away.
  if (auto* removal = pullObject->GetComponent<ObjectVisualRemoval>()) {
    removal->RemoveFromPlay();
    return;
  }
  Log::Debug("PullModuleScript: the pin has no ObjectVisualRemoval; hiding it");
  pullObject->SetActive(false);
}

void PullModuleScript::ResetModule() {
  completed = false;
  moduleActive = true;
  ResetObjectPosition();
}

}  // namespace fw
