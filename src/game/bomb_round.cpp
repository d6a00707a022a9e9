/*
 * Moves one round between its states and hands back the outcome of each event as a small value. A
 * bomb goes through SetupBomb and StartBomb, then BeginPlay takes Ready to Play and Countdown runs
 * the clock. Countdown and FailedStep both take time away and then ask DetectTimeEnded, which
 * changes the state itself before it returns, so a caller acts on the returned TimeOut instead of
 * asking again. UseSecondChance leads from the offer back to Ready.
 */
#include "game/bomb_round.h"

#include <algorithm>
#include <cmath>

namespace fw {

void BombRound::NewLevelAttempt() {
  secondChanceUsed = false;
  ++attempt_;
}

void BombRound::SetupBomb(std::vector<int> moduleOrder, int requiredModules) {
  ++attempt_;
  order = std::move(moduleOrder);
  required = requiredModules;
  solved.clear();
}

void BombRound::StartBomb(float bombLevelTime, bool resetTime, float startTime, int checks) {
  levelTime = bombLevelTime;
  checksLeft = checks;
  if (resetTime) {
    timeLeft = startTime;
    // previousSecond is set together with the clock; otherwise the first Countdown would compare
    // with the last bomb's second and could report a newSecond that did not happen.
    previousSecond = std::trunc(timeLeft);
  }
}

void BombRound::Restart() {
  skipFrame = false;
  ++attempt_;
}

void BombRound::ShowInstructions() {
  instructionsShown = true;
  state = GameState::Ready;
}

void BombRound::HideInstructions(bool alwaysVisible) {
  inGameInstructions = false;
  instructionsShown = alwaysVisible;
}

void BombRound::CloseInstructions(bool alwaysVisible) {
  HideInstructions(alwaysVisible);
  state = GameState::Ready;
}

bool BombRound::ReopenInstructions() {
  if (inGameInstructions || checksLeft <= 0) return false;
  --checksLeft;
  inGameInstructions = true;
  instructionsShown = true;
  return true;
}

bool BombRound::SkipReadyFrame() {
  if (skipFrame) return false;
  skipFrame = true;
  return true;
}

void BombRound::BeginPlay() {
  if (state == GameState::Ready) state = GameState::Play;
}

CountdownStep BombRound::Countdown(float dt) {
  CountdownStep step;
  if (timeLeft < 0.f) return step;  // no countdown
  step.counted = true;
  const float before = timeLeft;
  timeLeft -= dt;
  // True on one step only: 6.1 less 0.2 gives 5.9 and sets it, and the next step already begins
  // below 6.
  step.flash = before >= 6.f && timeLeft < 6.f;
  step.timeOut = DetectTimeEnded();
  const float second = std::trunc(timeLeft);
  if (second != previousSecond) {
    step.newSecond = true;
    previousSecond = second;
  }
  return step;
}

TimeOut BombRound::DetectTimeEnded() {
  if (timeLeft > 0.f) return TimeOut::None;
  // Only Play and the frame it starts time out; once the offer or the loss
  // is under way, further wrong steps change nothing.
  if (state != GameState::Play && state != GameState::Ready) return TimeOut::None;
  if (secondChanceUsed) {
    Lose();
    return TimeOut::GameOver;
  }
  OfferSecondChance();
  return TimeOut::OfferSecondChance;
}

WrongStep BombRound::FailedStep(float penalty) {
  ++failedSteps;
  WrongStep step;
  step.penalty = penalty;
  // Without a countdown there is no clock to take time from and nothing to
  // run out: the player is told of the mistake and play goes on.
  if (!HasCountdown()) return step;
  step.timeChanged = true;
  timeLeft -= penalty;
  step.timeOut = DetectTimeEnded();
  return step;
}

ModuleCompletion BombRound::CompleteModule(int moduleIndex) {
  ModuleCompletion result;
  if (state != GameState::Play) return result;
  const auto it = std::find(order.begin(), order.end(), moduleIndex);
  const int position = it == order.end() ? -1 : static_cast<int>(it - order.begin());
  // With order {4, 2, 7} and required 2, module 2 ticks step 1, while 7 stands at position 2 and
  // is wrong, as is a second report of 2.
  if (moduleIndex < 0 || position < 0 || position >= required || solved.count(moduleIndex)) {
    result.kind = ModuleCompletion::Wrong;
    return result;
  }
  solved.insert(moduleIndex);
  result.step = position;
  if (static_cast<int>(solved.size()) >= required) {
    BeginBombCompletion();
    result.kind = ModuleCompletion::BombDefused;
  } else {
    result.kind = ModuleCompletion::Ticked;
  }
  return result;
}

bool BombRound::UseSecondChance(float granted) {
  if (state != GameState::ExtraEventTimeOut) return false;
  timeLeft = granted;
  state = GameState::Ready;
  // Makes the next time-out in DetectTimeEnded a loss. NewLevelAttempt clears the flag; SetupBomb
  // and Restart do not.
  secondChanceUsed = true;
  return true;
}

}  // namespace fw
