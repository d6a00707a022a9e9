// The bot on the result screens: after a loss it mostly replays and every
// fourth screen goes to the menu; after a win it takes the video multiplier on
// every other screen and otherwise declines once the no-thanks button shows
// (or presses the menu button when no multiplier is offered).
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "game/bomb_game_manager.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "sim/autoplay.h"

namespace fw {

namespace {
bool Showing(UiButton* button) { return button && button->gameObject().activeInHierarchy(); }
}  // namespace

void AutoplayBot::AnswerResult(BombGameManager& gm) {
  ResultUIScreen* result = gm.m_ResultUIScreen;
  if (!result || !result->shown()) return;
  if (AnswerGiftsAndWheel(gm)) return;
  const int shows = result->setups();
  if (shows != resultShows_) {
    resultShows_ = shows;
    // Taken in turn rather than drawn, so both ways come up in every run and
    // the game's own draws stay as they were.
    takesMultiplier_ = shows % 2 == 0;
    triedMultiplier_ = false;
    replays_ = shows % 4 != 3;
  }
  if (ResultLoseUIManager* lose = result->m_ResultLoseUIManager; lose && lose->gameObject().activeInHierarchy()) {
    if (replays_ && Showing(lose->m_ToReplayButton)) TapUi(&lose->m_ToReplayButton->gameObject());
    else if (Showing(lose->m_ToMenuButton)) TapUi(&lose->m_ToMenuButton->gameObject());
    return;
  }
  ResultVictoryUIManager* win = result->m_ResultVictoryUIManager;
  if (!win || !win->gameObject().activeInHierarchy()) return;
  if (Showing(win->m_ToMenuButton)) {
    TapUi(&win->m_ToMenuButton->gameObject());
    return;
  }
  if (takesMultiplier_ && !triedMultiplier_ && Showing(win->m_MultiplierAdButton)) {
    triedMultiplier_ = TapUi(&win->m_MultiplierAdButton->gameObject());
    if (triedMultiplier_) ++multiplierPresses_;
    return;
  }
  // Declined, or the video did not pay: no-thanks once it shows.
  if (Showing(win->m_MultiplierAd_NoThanks_Button) && TapUi(&win->m_MultiplierAd_NoThanks_Button->gameObject()))
    ++noThanksPresses_;
}

}  // namespace fw
