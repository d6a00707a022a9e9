#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/call_journal.h"

namespace fw {

// The victory and loss screens.
class ResultUIScreen : public Component, public CallJournal {
  FW_COMPONENT(ResultUIScreen)
 public:
  void Hide() { Record("Hide"); }
  void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
             bool isSuperMultiplier, bool canShowFortuneWheel) {
    Record("Setup(" + std::to_string(completedLevel) + "," + BoolText(isVictory) + "," +
           std::to_string(static_cast<long long>(softMoneyProfit)) + "," + std::to_string(softMoneyMultiplier) +
           "," + BoolText(isSuperMultiplier) + "," + BoolText(canShowFortuneWheel) + ")");
  }
  // Raised for the controller by the screen's buttons.
  Event<> OnToMenuButtonClickedEvent;
  Event<> OnToReplayButtonClickedEvent;
};

}  // namespace fw
