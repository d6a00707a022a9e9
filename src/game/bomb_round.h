#pragma once
// The rules of one bomb round as a plain value: the state and the flags that
// qualify it, the countdown, wrong steps, the required modules and their
// order, the instruction checks left and the second chance. Every change of
// state is one of the transitions below; the controller applies their
// outcomes to the scene. No game objects: the rules are tested on their own.
#include <cstdint>
#include <set>
#include <vector>

#include "bomb/game_types.h"

namespace fw {

// What the time-out check decided.
enum class TimeOut { None, OfferSecondChance, GameOver };

// One countdown step, as the clock and its sounds must show it.
struct CountdownStep {
  bool counted = false;    // the bomb has a countdown
  bool flash = false;      // the clock entered its last five seconds
  bool newSecond = false;  // a new whole second: the tick sound
  TimeOut timeOut = TimeOut::None;
};

struct WrongStep {
  bool timeChanged = false;  // false on a bomb without a countdown
  float penalty = 0.f;
  TimeOut timeOut = TimeOut::None;
};

struct ModuleCompletion {
  enum Kind { Ignored, Wrong, Ticked, BombDefused } kind = Ignored;
  int step = -1;  // the instruction step ticked
};

class BombRound {
 public:
  // Each bomb set up, and each replay, is a new attempt. Delayed steps carry
  // the attempt they were scheduled in and do nothing once it has passed, so
  // a step left over from a lost or replayed bomb cannot reach the next one.
  using Attempt = std::uint64_t;

  GameState state = GameState::Menu;
  bool skipFrame = false;           // the first Ready frame after a restart is skipped
  bool inGameInstructions = false;  // the list is reopened over play
  bool instructionsShown = false;
  bool holdingModule = false;       // a module held down keeps the bomb from turning
  bool secondChanceUsed = false;

  float levelTime = -1.f;  // negative: the bomb has no countdown
  float timeLeft = 0.f;
  float previousSecond = 0.f;
  int failedSteps = 0;

  std::vector<int> order;  // module indices; the first `required` must be solved
  int required = 0;
  std::set<int> solved;    // module indices solved on this bomb
  int checksLeft = 0;      // reopenings of the instruction list left on this bomb

  Attempt attempt() const { return attempt_; }
  bool IsCurrent(Attempt a) const { return a == attempt_; }
  bool HasCountdown() const { return levelTime >= 0.f; }

  // ---- level and bomb ----
  // The level's bombs were chosen, or the level is replayed: the second
  // chance is available again.
  void NewLevelAttempt();
  // A new bomb with its module order: a new attempt, nothing solved.
  void SetupBomb(std::vector<int> moduleOrder, int requiredModules);
  // The bomb is prepared for play: its countdown length, the time to start
  // from (when it is set up again) and the reopenings it allows.
  void StartBomb(float bombLevelTime, bool resetTime, float startTime, int checks);
  // A restart after a loss: the first Ready frame is skipped again.
  void Restart();

  // ---- instructions ----
  void ShowInstructions();  // the bomb's steps are on screen; Ready
  void HideInstructions(bool alwaysVisible);
  void CloseInstructions(bool alwaysVisible);  // the player closed them; Ready
  // The reopen button: false when the list is open or no check is left.
  bool ReopenInstructions();

  // ---- play ----
  void EnterReady() { state = GameState::Ready; }
  // The first Ready frame is skipped once; true when this frame is skipped.
  bool SkipReadyFrame();
  void BeginPlay();  // Ready -> Play
  CountdownStep Countdown(float dt);
  TimeOut DetectTimeEnded();
  WrongStep FailedStep(float penalty);
  // A module reported completion: a required, unsolved one ticks its step;
  // any other one is a wrong step; outside Play nothing happens.
  ModuleCompletion CompleteModule(int moduleIndex);

  // ---- ends ----
  void BeginBombCompletion() { state = GameState::Transition; }
  void OfferSecondChance() { state = GameState::ExtraEventTimeOut; }
  // The second chance was paid for: play resumes from Ready with `granted`
  // seconds. False (nothing changes) unless the offer is open.
  bool UseSecondChance(float granted);
  void Lose() { state = GameState::Transition; }
  void RankUp() { state = GameState::RankUp; }

 private:
  Attempt attempt_ = 0;
};

}  // namespace fw
