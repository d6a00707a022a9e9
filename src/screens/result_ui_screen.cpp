#include "screens/result_ui_screen.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

namespace fw {

void ResultUIScreen::Awake() {
  // A press goes to whoever listens now; the event is read at click time.
  if (replayButton)
    replayButton->onClick.Replace(replayToken_, [this] { OnToReplayButtonClickedEvent(); });
  if (menuButton) menuButton->onClick.Replace(menuToken_, [this] { OnToMenuButtonClickedEvent(); });
  if (panel && !shown_) panel->SetActive(false);
}

void ResultUIScreen::Setup(int completedLevel, bool isVictory, double softMoneyProfit,
                           int softMoneyMultiplier, bool isSuperMultiplier,
                           bool canShowFortuneWheel) {
  Record("Setup(" + std::to_string(completedLevel) + "," + BoolText(isVictory) + "," +
         std::to_string(static_cast<long long>(softMoneyProfit)) + "," +
         std::to_string(softMoneyMultiplier) + "," + BoolText(isSuperMultiplier) + "," +
         BoolText(canShowFortuneWheel) + ")");
  shown_ = true;
  if (titleText) titleText->text = isVictory ? victoryTitle : lossTitle;
  if (panel) panel->SetActive(true);
}

void ResultUIScreen::Hide() {
  Record("Hide");
  shown_ = false;
  if (panel) panel->SetActive(false);
}

}  // namespace fw
