#include "screens/extra_life_window.h"

#include "ads/tolmar_ads_manager.h"
#include "engine/core/world.h"
#include "game/bomb_game_manager.h"

namespace fw {

void ExtraLifeWindow::Show(float offerDuration, float timeAdd, float showNoThanksBtnDelay,
                           const std::string& placement) {
  offering_ = true;
  videoRunning_ = false;
  timeLeft_ = offerDuration;
  timeAdd_ = timeAdd;
  noThanksDelay_ = showNoThanksBtnDelay;
  shownFor_ = 0.f;
  placement_ = placement;
  gameObject().SetActive(true);
  Record("Show");
}

void ExtraLifeWindow::Hide() {
  offering_ = false;
  videoRunning_ = false;
  gameObject().SetActive(false);
  Record("Hide");
}

void ExtraLifeWindow::Update() {
  if (!offering_ || videoRunning_) return;
  // The offer runs on real time: the game may be slowed behind it.
  const float dt = world().time().unscaledDeltaTime;
  shownFor_ += dt;
  timeLeft_ -= dt;
  if (timeLeft_ <= 0.f) Refuse();
}

void ExtraLifeWindow::TakeOffer() {
  if (!offering_ || videoRunning_) return;
  videoRunning_ = true;
  World& w = world();
  Ref<GameObject> self = gameObject().ref();
  auto alive = [self, this]() { return self && offering_; };
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      w, nullptr, nullptr,
      [this, alive] {
        if (!alive()) return;
        offering_ = false;
        if (BombGameManager* gm = BombGameManager::Instance(world())) gm->UseSecondChance(timeAdd_);
      },
      [this, alive](const AdError&) {
        // No video: the offer keeps running until it expires.
        if (alive()) videoRunning_ = false;
      },
      placement_);
}

void ExtraLifeWindow::Decline() {
  if (offering_ && !videoRunning_) Refuse();
}

void ExtraLifeWindow::Refuse() {
  offering_ = false;
  Record("Refused");
  if (BombGameManager* gm = BombGameManager::Instance(world())) gm->RefuseSecondChance();
}

}  // namespace fw
