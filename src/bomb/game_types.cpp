/*
 * Turns a controller state into a constant text, with a fallback for numbers outside the enum.
 */
#include "bomb/game_types.h"

namespace fw {

std::string_view GameStateName(GameState s) {
  switch (s) {
    case GameState::Menu: return "Menu";
    case GameState::Ready: return "Ready";
    case GameState::Transition: return "Transition";
    case GameState::Play: return "Play";
    case GameState::Reward: return "Reward";
    case GameState::Score: return "Score";
    case GameState::RankUp: return "RankUp";
    case GameState::LevelSelection: return "LevelSelection";
    case GameState::ExtraEventTimeOut: return "ExtraEventTimeOut";
  }
  // Reached by a number cast to GameState that matches no case; leaving out a default label lets
  // the compiler warn about a state without a name.
  return "Unknown";
}

}  // namespace fw
