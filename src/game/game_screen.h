#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/call_journal.h"

namespace fw {

class ExtraLifeWindow;

// The in-game screen around the bomb.
class GameScreen : public Component, public CallJournal {
  FW_COMPONENT(GameScreen)
 public:
  std::function<void()> onInstructionsClick;
  bool timerHighlighted = false;
  void SetScreen(std::function<void()> onClick, bool isAnimate, bool selectTimer) {
    onInstructionsClick = std::move(onClick);
    timerHighlighted = selectTimer;
    Record(std::string("SetScreen(") + BoolText(isAnimate) + "," + BoolText(selectTimer) + ")");
  }
  void DisableScreen(bool isAnimate) { Record(std::string("DisableScreen(") + BoolText(isAnimate) + ")"); }
  // A wrong step's cost, as "-3", with its "show" animation.
  void ShowPenaltyTime(float seconds) { Record("ShowPenaltyTime(-" + std::to_string(static_cast<int>(seconds)) + ")"); }

  ExtraLifeWindow* extraLifeWindow = nullptr;
};

}  // namespace fw
