// The bot and the second chance: on some bombs it does nothing, so that the
// clock runs out; the offer is then taken about half the time (the revive
// button, then the video, mostly watched to its end, sometimes closed early)
// or declined once the decline button shows.
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "game/bomb_game_manager.h"
#include "game/game_screen.h"
#include "screens/extra_life_window.h"
#include "sdk/ads/mediation_overlay.h"
#include "sim/autoplay.h"

namespace fw {

bool AutoplayBot::TapUi(GameObject* object) {
  UiRect rect;
  if (!object || !object->activeInHierarchy() || !UiScreenRect(*object, &rect)) return false;
  runner_.script().Tap(rect.center());
  ++taps_;
  return true;
}

bool AutoplayBot::AdOnScreen() const {
  auto* overlay = Find<sdk::MediationOverlay>();
  return overlay && overlay->fullScreen() && overlay->fullScreen()->activeInHierarchy();
}

void AutoplayBot::MaybeCloseVideo() {
  if (!closesVideoEarly_) return;
  auto* overlay = Find<sdk::MediationOverlay>();
  if (overlay && overlay->closeButton() && TapUi(&overlay->closeButton()->gameObject()))
    closesVideoEarly_ = false;
}

bool AutoplayBot::LetsThisBombTimeOut(BombGameManager& gm) {
  if (timeOutShare <= 0.f || !gm.m_CurrentBombObject) return false;
  if (rolledBomb_ != gm.bombSerial) {
    rolledBomb_ = gm.bombSerial;
    idleBomb_ = world_.random().value() < timeOutShare;
  }
  // After a second chance the bomb is worked: the revive should be worth it.
  return idleBomb_ && !gm.secondChanceUsed && gm.m_TimeLeft >= 0.f;
}

void AutoplayBot::AnswerOffer(BombGameManager& gm) {
  ExtraLifeWindow* offer = gm.gameScreen ? gm.gameScreen->extraLifeWindow : nullptr;
  if (!offer || !offer->offering() || offer->videoRunning()) return;
  const int shows = offer->Count("Show");
  if (shows != offerShows_) {
    offerShows_ = shows;
    takesOffer_ = world_.random().value() < 0.5f;
    triedVideo_ = false;
  }
  if (takesOffer_ && !triedVideo_ && offer->m_ReviveAdButton) {
    triedVideo_ = TapUi(&offer->m_ReviveAdButton->gameObject());
    closesVideoEarly_ = triedVideo_ && world_.random().value() < 0.25f;
    return;
  }
  // Declined, or no video came: the decline button, once it shows.
  if (offer->m_ReviveNoThanksButton) TapUi(&offer->m_ReviveNoThanksButton->gameObject());
}

}  // namespace fw
