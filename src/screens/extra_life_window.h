#pragma once
// The second-chance offer after a time-out: for `offerDuration` seconds the
// player may watch a rewarded video for `timeAdd` more seconds, or decline.
// Exactly one of the controller's UseSecondChance or RefuseSecondChance is
// called per offer. The drawn window (ring, delayed decline button) comes
// with the screens; this keeps the offer's rules.
#include <string>

#include "engine/core/component.h"
#include "game/call_journal.h"

namespace fw {

class ExtraLifeWindow : public Component, public CallJournal {
  FW_COMPONENT(ExtraLifeWindow)
 public:
  void Show(float offerDuration, float timeAdd, float showNoThanksBtnDelay, const std::string& placement);
  void Hide();
  // The player asks for the video (through the rewarded-video gate).
  void TakeOffer();
  // The player declines (the decline button shows after its delay).
  void Decline();

  bool offering() const { return offering_; }
  float timeLeft() const { return timeLeft_; }
  bool noThanksVisible() const { return offering_ && shownFor_ >= noThanksDelay_; }

 protected:
  void Update() override;

 private:
  void Refuse();

  bool offering_ = false;
  bool videoRunning_ = false;
  float timeLeft_ = 0.f;
  float timeAdd_ = 0.f;
  float noThanksDelay_ = 0.f;
  float shownFor_ = 0.f;
  std::string placement_;
};

}  // namespace fw
