#pragma once
// The second-chance offer after a time-out: for `m_offerDuration` seconds the
// player may watch a rewarded video for `m_timeToAdd` more seconds, while a
// ring shrinks with the time left; the decline button comes after its delay.
// Exactly one of OnUseSecondChance or OnRefuseSecondChance is raised per
// offer; the game controller listens to both.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/log/call_journal.h"

namespace fw {

class Animator;
class UIManager;
class UiButton;
class UiImage;
class UiText;

class ExtraLifeWindow : public Component, public CallJournal {
  FW_COMPONENT(ExtraLifeWindow)
 public:
  UIManager* m_uiManager = nullptr;  // the scene's one manager when not set
  float m_offerDuration = 5.f;
  float m_offerTime = 0.f;
  float m_timeToAdd = 15.f;
  float m_showNoThanksBtnDelay = 2.f;
  UiText* timeText = nullptr;     // optional: "+15s"
  UiImage* timerImage = nullptr;  // radial fill: the share of the offer left
  UiButton* m_ReviveAdButton = nullptr;
  Animator* m_ReviveAdButtonAnimator = nullptr;  // bools "active", "can_idle"
  UiButton* m_ReviveNoThanksButton = nullptr;    // optional
  bool used = false;
  std::string m_placement;

  // A watched video revives with this many seconds.
  Event<float> OnUseSecondChance;
  // The player declined, or the offer ran out.
  Event<> OnRefuseSecondChance;
  // Whether a declined offer may show the "revive_skip" interstitial.
  std::function<bool()> canShowInterstitial;

  void Show(float offerDuration, float timeTimeAdd, float showNoThanksBtnDelay,
            const std::string& placement);
  // The revive button: a rewarded video buys the extra time.
  void Use();
  // The decline button, and the offer running out.
  void Refuse();
  void Hide();
  // The revive button has popped in: it may idle from now on.
  void OnShowAnimationFinished();

  // "+15s" for 15 (whole seconds, rounded).
  static std::string TimeToAddText(float seconds);

  // The offer stands: shown, neither used nor refused.
  bool offering() const { return shown_ && !used; }
  // A rewarded video asked for by this offer has not ended yet.
  bool videoRunning() const { return videoRunning_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Routine ShowNoThanksAfter(float seconds);
  void Notify(const std::string& message);
  void AnimateReviveButton();

  bool shown_ = false;
  bool videoRunning_ = false;
  std::uint64_t offerId_ = 0;  // tells a late ad callback from the current offer
  RoutineHandle noThanksRoutine_;
  Event<>::Token reviveToken_ = 0;
  Event<>::Token noThanksToken_ = 0;
};

}  // namespace fw
