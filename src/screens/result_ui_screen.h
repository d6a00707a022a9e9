#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/log/call_journal.h"

namespace fw {

class GameObject;
class UiButton;
class UiText;

// The victory and loss screens. Until they are drawn in full this is a plain
// panel with a title and the replay and menu buttons; every part is optional,
// so the screen also runs with none (headless).
class ResultUIScreen : public Component, public CallJournal {
  FW_COMPONENT(ResultUIScreen)
 public:
  GameObject* panel = nullptr;  // shown by Setup, hidden by Hide
  UiText* titleText = nullptr;
  std::string victoryTitle = "DEFUSED!";
  std::string lossTitle = "BOOM!";
  UiButton* replayButton = nullptr;
  UiButton* menuButton = nullptr;

  void Hide();
  void Setup(int completedLevel, bool isVictory, double softMoneyProfit, int softMoneyMultiplier,
             bool isSuperMultiplier, bool canShowFortuneWheel);
  bool shown() const { return shown_; }

  // Raised for the controller by the screen's buttons.
  Event<> OnToMenuButtonClickedEvent;
  Event<> OnToReplayButtonClickedEvent;

 protected:
  void Awake() override;

 private:
  bool shown_ = false;
  Event<>::Token replayToken_ = 0;
  Event<>::Token menuToken_ = 0;
};

}  // namespace fw
