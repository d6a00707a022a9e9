#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/log/call_journal.h"

namespace fw {

class Animator;
class ExtraLifeWindow;
class GameObject;
class InstructionsPanel;
class UiText;

// The in-game screen around the bomb: the instructions, the clock, the
// penalty read-out and the second-chance window. Its elements are switched on
// and off as a whole.
class GameScreen : public Component, public CallJournal {
  FW_COMPONENT(GameScreen)
 public:
  InstructionsPanel* instructions = nullptr;
  GameObject* clock = nullptr;
  UiText* clockText = nullptr;
  UiText* m_PenaltyText = nullptr;
  Animator* penaltyAnimator = nullptr;
  GameObject* mainGameWindow = nullptr;
  ExtraLifeWindow* extraLifeWindow = nullptr;
  Animator* animator = nullptr;
  std::vector<GameObject*> elements;

  std::function<void()> onInstructionsClick;
  bool timerHighlighted = false;

  // A release on the instructions' touch area calls `onClick`.
  void SetScreen(std::function<void()> onClick, bool isAnimate, bool selectTimer);
  void DisableScreen(bool isAnimate);
  // A wrong step's cost, as "-3", with its "show" animation.
  void ShowPenaltyTime(float seconds);

  static std::string PenaltyText(float seconds);
};

}  // namespace fw
