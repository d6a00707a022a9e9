#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "game/call_journal.h"

namespace fw {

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
};

}  // namespace fw
