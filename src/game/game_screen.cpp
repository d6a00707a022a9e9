/*
 * Switches the screen's elements on and off together and drives its animations through named
 * triggers. SetScreen also stores the click callback and connects it to the instructions' touch
 * area; DisableScreen leaves both in place. SetScreen, DisableScreen and ShowPenaltyTime finish by
 * recording the call.
 */
#include "game/game_screen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_text.h"
#include "instructions/instructions_panel.h"

namespace fw {

void GameScreen::SetScreen(std::function<void()> onClick, bool isAnimate, bool selectTimer) {
  for (GameObject* o : elements)
    if (o) o->SetActive(true);
  onInstructionsClick = std::move(onClick);
  // The handler captures this and looks the callback up at release time, so the screen must exist
  // for as long as the handler can be called.
  if (instructions && instructions->instructionsTouchScreen)
    instructions->instructionsTouchScreen->onPointerUp = [this](const PointerEventData&) {
      if (onInstructionsClick) onInstructionsClick();
    };
  timerHighlighted = selectTimer;
  if (animator) {
    if (isAnimate) {
      animator->SetBool("select_timer", selectTimer);
      animator->SetTrigger("show_appearance");
    } else {
      animator->SetTrigger("show_appearance_force");
    }
  }
  Record(std::string("SetScreen(") + BoolText(isAnimate) + "," + BoolText(selectTimer) + ")");
}

void GameScreen::DisableScreen(bool isAnimate) {
  for (GameObject* o : elements)
    if (o) o->SetActive(false);
  if (animator) animator->SetTrigger(isAnimate ? "show_disappearance" : "show_disappearance_force");
  Record(std::string("DisableScreen(") + BoolText(isAnimate) + ")");
}

std::string GameScreen::PenaltyText(float seconds) {
  const float shown = -seconds;
  std::string text = fmt::format("{:.0f}", shown);
  // Rounding to whole seconds turns 0.4, and 0 itself, into "-0"; a penalty of 3 gives "-3".
  if (text == "-0") text = "0";
  return text;
}

void GameScreen::ShowPenaltyTime(float seconds) {
  const std::string text = PenaltyText(seconds);
  if (m_PenaltyText) {
    m_PenaltyText->text = text;
    m_PenaltyText->gameObject().SetActive(true);
  }
  if (penaltyAnimator) penaltyAnimator->SetTrigger("show");
  Record("ShowPenaltyTime(" + text + ")");
}

}  // namespace fw
