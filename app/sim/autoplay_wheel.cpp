// The bot on the fortune wheel and the gift window, through their buttons:
// it opens every gift it is offered (free, or for a video) and closes the
// window when no more are offered or a video was refused; it spins the wheel
// while spins are left, free or paid, and closes a paid wheel once a video
// was refused.
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "game/bomb_game_manager.h"
#include "gifts/gifts_manager.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "sim/autoplay.h"
#include "wheel/fortune_wheel.h"

namespace fw {

namespace {
bool Pressable(UiButton* button) {
  return button && button->gameObject().activeInHierarchy() && button->interactable;
}
// Steps between two presses on these screens: a press lands a frame later
// and the screens answer with animations.
constexpr int kPressGap = 20;
}  // namespace

bool AutoplayBot::AnswerGiftsAndWheel(BombGameManager& gm) {
  ResultUIScreen* result = gm.m_ResultUIScreen;
  if (!result || !result->shown()) return false;
  if (result->setups() != featureShows_) {
    featureShows_ = result->setups();
    giftVideoPresses_ = 0;
    wheelRefusals_ = 0;
    lastWheelSpins_ = -1;
    pressGap_ = 0;
  }
  GiftsManager* gifts = result->m_GiftsManager;
  ResultVictoryUIManager* win = result->m_ResultVictoryUIManager;
  FortuneWheelManager* wheel = win ? win->m_FortuneWheelManager : nullptr;
  const bool giftsUp = gifts && gifts->windowShown();
  const bool wheelUp = wheel && wheel->gameObject().activeInHierarchy();
  if (!giftsUp && !wheelUp) return false;
  if (AdOnScreen() || pressGap_-- > 0) return true;
  pressGap_ = kPressGap;
  if (giftsUp) {
    if (Pressable(gifts->m_OpenFreeButton) && TapUi(&gifts->m_OpenFreeButton->gameObject())) {
      ++giftOpens_;
      return true;
    }
    for (UiButton* video : {gifts->m_OpenButton, gifts->m_OpenAgainButton})
      if (giftVideoPresses_ < 2 && Pressable(video) && TapUi(&video->gameObject())) {
        ++giftVideoPresses_;
        ++giftOpens_;
        ++featureVideoPresses_;
        return true;
      }
    if (Pressable(gifts->m_CloseButton)) TapUi(&gifts->m_CloseButton->gameObject());
    return true;
  }
  if (wheel->turning() || wheel->IsRewardVideoUnderShowing() || wheel->showingReward()) return true;
  const bool paid = wheel->wheel() && !wheel->wheel()->is_free;
  // A paid press that did not turn the wheel was refused (no video).
  if (lastWheelSpins_ >= 0 && wheel->spins() == lastWheelSpins_) ++wheelRefusals_;
  lastWheelSpins_ = -1;
  if (wheelRefusals_ < 2 && Pressable(wheel->TurnButton)) {
    if (paid) lastWheelSpins_ = wheel->spins();
    if (TapUi(&wheel->TurnButton->gameObject())) {
      ++wheelPresses_;
      if (paid) ++featureVideoPresses_;
    }
    return true;
  }
  if (Pressable(wheel->m_CloseButton)) TapUi(&wheel->m_CloseButton->gameObject());
  return true;
}

}  // namespace fw
