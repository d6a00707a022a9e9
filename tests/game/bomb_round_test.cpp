#include <gtest/gtest.h>

#include "game/bomb_round.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

// A bomb of four modules, the first three required, in play with `seconds` left.
BombRound InPlay(float seconds) {
  BombRound r;
  r.NewLevelAttempt();
  r.SetupBomb({0, 1, 2, 3}, 3);
  r.StartBomb(seconds, true, seconds, 1);
  r.ShowInstructions();
  r.CloseInstructions(false);
  r.BeginPlay();
  return r;
}

TEST(BombRoundTest, APenaltyThatEmptiesTheClockOffersTheSecondChanceOnce) {
  BombRound r = InPlay(2.f);
  const WrongStep first = r.FailedStep(3.f);
  EXPECT_TRUE(first.timeChanged);
  EXPECT_EQ(first.timeOut, TimeOut::OfferSecondChance);
  EXPECT_EQ(r.state, GameState::ExtraEventTimeOut);
  EXPECT_FLOAT_EQ(r.timeLeft, -1.f);
  // Further wrong steps and countdown steps while the offer is open decide nothing.
  EXPECT_EQ(r.FailedStep(3.f).timeOut, TimeOut::None);
  EXPECT_EQ(r.DetectTimeEnded(), TimeOut::None);
  EXPECT_EQ(r.state, GameState::ExtraEventTimeOut);
  EXPECT_EQ(r.failedSteps, 2);
}

TEST(BombRoundTest, AUsedSecondChanceEndsTheNextTimeOutWithoutAnOffer) {
  BombRound r = InPlay(0.5f);
  EXPECT_EQ(r.Countdown(1.f).timeOut, TimeOut::OfferSecondChance);
  ASSERT_TRUE(r.UseSecondChance(15.f));
  EXPECT_EQ(r.state, GameState::Ready);
  EXPECT_TRUE(r.secondChanceUsed);
  EXPECT_FALSE(r.UseSecondChance(15.f));  // only an open offer can be taken
  r.BeginPlay();
  EXPECT_EQ(r.Countdown(14.f).timeOut, TimeOut::None);
  const CountdownStep last = r.Countdown(1.5f);
  EXPECT_EQ(last.timeOut, TimeOut::GameOver);
  EXPECT_EQ(r.state, GameState::Transition);

  // A replay gives the second chance back.
  r.NewLevelAttempt();
  EXPECT_FALSE(r.secondChanceUsed);
}

TEST(BombRoundTest, ChainStepsOfAnEarlierAttemptAreStale) {
  BombRound r = InPlay(30.f);
  ASSERT_EQ(r.CompleteModule(0).kind, ModuleCompletion::Ticked);
  ASSERT_EQ(r.CompleteModule(1).kind, ModuleCompletion::Ticked);
  ASSERT_EQ(r.CompleteModule(2).kind, ModuleCompletion::BombDefused);
  const BombRound::Attempt defused = r.attempt();
  EXPECT_TRUE(r.IsCurrent(defused));
  r.NewLevelAttempt();  // the player replays before the chain is through
  EXPECT_FALSE(r.IsCurrent(defused));
  const BombRound::Attempt replay = r.attempt();
  r.SetupBomb({0, 1}, 1);  // and every new bomb is a new attempt as well
  EXPECT_FALSE(r.IsCurrent(replay));
  EXPECT_TRUE(r.solved.empty());
}

TEST(BombRoundTest, CompletionsTickRequiredStepsInAnyOrderAndOthersAreWrong) {
  struct Case {
    const char* what;
    std::vector<int> completions;
    ModuleCompletion::Kind last;
    int step;
  } cases[] = {
      {"a required module ticks its step", {2}, ModuleCompletion::Ticked, 2},
      {"a module past the required ones", {3}, ModuleCompletion::Wrong, -1},
      {"a module not on the bomb", {7}, ModuleCompletion::Wrong, -1},
      {"a repeated completion", {1, 1}, ModuleCompletion::Wrong, -1},
      {"the last required one defuses", {2, 0, 1}, ModuleCompletion::BombDefused, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BombRound r = InPlay(30.f);
    ModuleCompletion done;
    for (int m : c.completions) done = r.CompleteModule(m);
    EXPECT_EQ(done.kind, c.last);
    EXPECT_EQ(done.step, c.step);
  }
  BombRound ready = InPlay(30.f);
  ready.EnterReady();
  EXPECT_EQ(ready.CompleteModule(0).kind, ModuleCompletion::Ignored);
}

TEST(BombRoundTest, AWrongStepOnABombWithoutACountdownTakesNoTimeAndEndsNothing) {
  BombRound r = InPlay(-1.f);
  ASSERT_FALSE(r.HasCountdown());
  const WrongStep step = r.FailedStep(3.f);
  EXPECT_FALSE(step.timeChanged);
  EXPECT_FLOAT_EQ(step.penalty, 3.f);
  EXPECT_EQ(step.timeOut, TimeOut::None);
  EXPECT_FLOAT_EQ(r.timeLeft, -1.f);
  EXPECT_EQ(r.state, GameState::Play);
  EXPECT_FALSE(r.Countdown(1.f).counted);
}

TEST(BombRoundTest, TheFirstReadyFrameIsSkippedAndTheListReopensOncePerCheck) {
  BombRound r = InPlay(30.f);
  r.Restart();
  r.EnterReady();
  EXPECT_TRUE(r.SkipReadyFrame());
  EXPECT_FALSE(r.SkipReadyFrame());
  r.BeginPlay();
  EXPECT_TRUE(r.ReopenInstructions());
  EXPECT_TRUE(r.inGameInstructions);
  EXPECT_FALSE(r.ReopenInstructions());  // already open
  r.HideInstructions(false);
  EXPECT_FALSE(r.ReopenInstructions());  // no check left
  EXPECT_EQ(r.checksLeft, 0);
}

// The same guard in the scene: a replay pressed while a defused bomb's chain
// is still under way leaves the replayed level alone.
class RoundChainTest : public GameFixture {};

TEST_F(RoundChainTest, AStaleEndOfLevelStepAfterAReplayChangesNothing) {
  WriteAssets({{.sublevel = 0, .modules = 2, .modulesToSolve = 1}, {.sublevel = 1}}, {{0, 1}});
  Boot();
  EnterPlay();
  TapPart(0);  // defused: CompleteLevel follows in half a second
  ASSERT_EQ(gm().currentGameState, GameState::Transition);
  gm().OnToReplayButtonClicked();
  const int serial = gm().bombSerial;
  Frames(6 * 60);  // longer than the whole chain
  EXPECT_EQ(gm().CurrentLevelProgression(), 0);
  EXPECT_EQ(gm().bombsDefusedThisRun, 0);
  EXPECT_EQ(gm().bombSerial, serial);  // no further bomb was set up
  EXPECT_EQ(gm().currentBomb->SublevelIndex(), 0);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
}

}  // namespace
}  // namespace fw
