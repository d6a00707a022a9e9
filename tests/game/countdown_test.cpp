/*
 * Plays rounds in the booted game and checks the countdown from its caption to its end: ticks,
 * penalties, vibration, the offer of a second chance, the lost level and the bonus time. Most
 * tests set the clock directly, run frames or report a completed module, and then compare the game
 * state with what the sound, vibration, event and screen records hold. Those records keep growing
 * during a test, so several checks take a count beforehand and compare the difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "game/game_screen.h"
#include "meta/ui/notification_panel_view.h"
#include "engine/ui/ui_text.h"
#include "screens/extra_life_window.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

class CountdownTest : public GameFixture {
 protected:
  // The clock is overwritten after play has begun, and previousSecond goes with it so that both
  // start from the same time. Three of the four modules are required, which leaves Module(3) as
  // the wrong one for the tests below.
  void Start(float seconds) {
    WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}}, {{0}});
    Boot();
    EnterPlay();
    gm().m_TimeLeft = seconds;
    gm().previousSecond = seconds;
  }
  int Ticks() const {
    const auto& played = app->manager()->bombAudioSource->played();
    return static_cast<int>(std::count(played.begin(), played.end(), "bomb_timer"));
  }
  int Played(const std::string& clip) const {
    const auto& played = app->manager()->bombAudioSource->played();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }
  ExtraLifeWindow& offer() { return *gm().gameScreen->extraLifeWindow; }
  // Matches the exact pulse length, which is how the tests tell events apart: 100 ms goes with a
  // wrong step and 200 ms with the clock running out.
  int Pulses(int ms) {
    const auto& p = app->vibrator().pulses();
    return static_cast<int>(std::count(p.begin(), p.end(), ms));
  }
};

TEST(ClockTextTest, MinutesAreAlwaysZeroAndSecondsAreTruncated) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{45.7f, "00:45"}, {7.2f, "00:07"}, {125.f, "00:125"}, {0.4f, "00:00"}, {10.f, "00:10"}};
  for (const Case& c : cases) EXPECT_EQ(BombGameManager::ClockText(c.seconds), c.text) << c.seconds;
  // Beyond any countdown the caption is held, never wrapped.
  const float inf = std::numeric_limits<float>::infinity();
  // Converting a float to an integer type that cannot hold it is undefined in C++, so such values
  // need a limit first: a billion either way, which fits in 32 bits. NaN has no order to limit by
  // and reads as zero.
  struct Far {
    float seconds;
    const char* text;
  } far[] = {{1e38f, "00:1000000000"}, {-1e38f, "00:-1000000000"}, {inf, "00:1000000000"}, {std::nanf(""), "00:00"}};
  for (const Far& c : far) EXPECT_EQ(BombGameManager::ClockText(c.seconds), c.text) << c.seconds;
}

TEST_F(CountdownTest, TenSecondsTickEverySecondFlashOnceAndEndInTheOffer) {
  Start(10.f);
  std::vector<std::string> shown;
  const int ticksBefore = Ticks();
  while (gm().currentGameState == GameState::Play && shown.size() < 2000) {
    Frames(1);
    // Only a change of caption is recorded, so the many frames that show "00:09" add one entry.
    if (shown.empty() || shown.back() != gm().clockText) shown.push_back(gm().clockText);
  }
  std::vector<std::string> expected;
  // The list starts at 9, not 10: the first frame already takes a little off 10 s, and truncation
  // then gives "00:09".
  for (int s = 9; s >= 0; --s) expected.push_back(BombGameManager::ClockText(static_cast<float>(s)));
  // A last step below zero may show "00:00" for the overshoot too.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 10), expected);
  EXPECT_EQ(Ticks() - ticksBefore, 10);
  Animator* clock = gm().clockPanel->GetComponentInChildren<Animator>(true);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->TriggerCount("Flash"), 1);
  EXPECT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);
  EXPECT_EQ(gm().gameOverText, "OUT OF TIME");
  EXPECT_TRUE(offer().offering());
  EXPECT_EQ(EventCount("revive_show"), 1);
  EXPECT_EQ(Pulses(200), 1);
}

TEST_F(CountdownTest, AWrongStepCostsItsPenaltyWithFeedbackAndCanEmptyTheClock) {
  Start(20.f);
  ModuleClass* wrong = Module(3);  // not among the three required (fixed order)
  gm().OnModuleCompleted(wrong);
  // No frame has run since the clock was set, so the difference is the penalty alone: 20 - 3 = 17.
  EXPECT_NEAR(gm().m_TimeLeft, 17.f, 1e-4f);
  auto* toast = world->FindObjectOfType<NotificationPanelView>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->shown, std::vector<std::string>{"失误 "});
  // The scene's toast is the drawn one, not a bare record.
  ASSERT_NE(toast->text, nullptr);
  EXPECT_EQ(toast->text->text, "失误 ");
  EXPECT_TRUE(toast->IsShowing());
  EXPECT_EQ(gm().gameScreen->Count("ShowPenaltyTime(-3)"), 1);
  EXPECT_EQ(gm().gameScreen->m_PenaltyText->text, "-3");
  EXPECT_TRUE(gm().gameScreen->m_PenaltyText->gameObject().activeSelf());
  EXPECT_EQ(gm().gameScreen->penaltyAnimator->TriggerCount("show"), 1);
  EXPECT_EQ(Pulses(100), 1);
  EXPECT_EQ(gm().currentGameState, GameState::Play);

  gm().m_TimeLeft = 2.f;  // 3 s penalty at 2 s left: the offer at once
  gm().OnModuleCompleted(wrong);
  EXPECT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);
  EXPECT_EQ(EventCount("revive_show"), 1);
  EXPECT_GE(Played("explosion"), 1);
}

TEST_F(CountdownTest, EveryVibrationFollowsThePlayersSetting) {
  Start(20.f);
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "vibration on" : "vibration off");
    app->user().UserModel().VibrationEnabled = enabled;
    const size_t before = app->vibrator().pulses().size();
    const int completions = Pulses(25), wrongs = Pulses(100);
    // Each pass completes a different required module, because a repeated one would count as
    // wrong. Module 2 stays open, so the bomb is not defused, and two penalties of 3 s leave the
    // 20 s clock running.
    gm().OnModuleCompleted(Module(enabled ? 1 : 0));  // a required module
    gm().OnModuleCompleted(Module(3));                // a wrong one
    EXPECT_EQ(Pulses(25) - completions, enabled ? 2 : 0);
    EXPECT_EQ(Pulses(100) - wrongs, enabled ? 1 : 0);
    if (!enabled) {
      // The total catches pulses of lengths not counted above.
      EXPECT_EQ(app->vibrator().pulses().size(), before);
    }
  }
}

// Start() would put a positive time on the clock, so this test boots the tutorial level itself,
// where a negative levelTime means no countdown. The penalty event still reports 3 s for each
// wrong step while m_TimeLeft stays as it was.
TEST_F(CountdownTest, AWrongStepOnABombWithoutACountdownIsToldButCostsNoTimeAndOffersNothing) {
  WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}}, {{0}});
  Boot(/*tutorial=*/true);  // the tutorial level's bomb has no countdown
  EnterPlay();
  ASSERT_LT(gm().levelTime, 0.f);
  const float left = gm().m_TimeLeft;
  std::vector<float> raised;
  gm().OnTimePenaltyEvent.Add([&](float s) { raised.push_back(s); });
  for (int i = 0; i < 3; ++i) gm().OnModuleCompleted(Module(3));
  EXPECT_EQ(gm().currentGameState, GameState::Play);
  EXPECT_FLOAT_EQ(gm().m_TimeLeft, left);
  EXPECT_EQ(EventCount("revive_show"), 0);
  EXPECT_FALSE(offer().offering());
  EXPECT_EQ(gm().failedSteps, 3);
  EXPECT_EQ(raised, (std::vector<float>{3.f, 3.f, 3.f}));
  auto* toast = world->FindObjectOfType<NotificationPanelView>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->shown.size(), 3u);
  EXPECT_EQ(Pulses(100), 3);
  EXPECT_EQ(gm().gameScreen->Count("ShowPenaltyTime(-3)"), 0);  // no clock to take it from
  Frames(120);
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

TEST_F(CountdownTest, TheSecondChanceComesOnceAndTheNextTimeOutLosesTheLevel) {
  Start(1.f);
  Frames(90);
  ASSERT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);
  // About 100 frames have now passed since the clock ran out: enough for the bomb to hide, yet
  // well within the 5 s after which the offer would refuse itself.
  Frames(70);  // the bomb hides after a second
  EXPECT_FALSE(gm().m_CurrentBombObject->activeSelf());
  const int revives = gm().ReviveCounter();
  gm().UseSecondChance(15.f);
  EXPECT_FLOAT_EQ(gm().m_TimeLeft, 15.f);
  EXPECT_EQ(gm().clockText, "00:15");
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_TRUE(gm().m_CurrentBombObject->activeSelf());
  EXPECT_EQ(gm().ReviveCounter(), revives + 1);
  EXPECT_EQ(EventCount("revive_use"), 1);

  // A wrong step that empties the clock now ends the attempt without an offer.
  const int fails = app->user().UserModel().FailsCount;
  gm().m_TimeLeft = 1.f;
  // Setting the state directly skips the tap that would start play again. The next wrong step
  // takes 1 s down to -2 s, and with the second chance spent that loses the level.
  gm().currentGameState = GameState::Play;
  gm().OnModuleCompleted(Module(3));
  EXPECT_EQ(gm().currentGameState, GameState::Transition);
  EXPECT_EQ(EventCount("revive_show"), 1);
  EXPECT_EQ(app->user().UserModel().FailsCount, fails + 1);
  EXPECT_EQ(gm().m_ResultUIScreen->Count("Setup(0,false,0,0,false,false)"), 1);
  EXPECT_EQ(gm().ReviveCounter(), 0);
  Frames(40);  // the bomb explodes half a second later
  EXPECT_EQ(gm().m_CurrentBombObject, nullptr);

  // Replay: a new first bomb, the second chance available again.
  gm().m_ResultUIScreen->OnToReplayButtonClickedEvent();
  EXPECT_FALSE(gm().secondChanceUsed);
  EXPECT_EQ(EventCount("level_start"), 2);
}

TEST_F(CountdownTest, TheOfferRefusesItselfWhenItRunsOutAndPaysThroughAWatchedVideo) {
  Start(0.5f);
  Frames(40);
  ASSERT_TRUE(offer().offering());
  const int fails = app->user().UserModel().FailsCount;
  Frames(5 * 60 + 2);  // the 5 s offer runs out
  EXPECT_FALSE(offer().offering());
  EXPECT_EQ(gm().currentGameState, GameState::Transition);
  EXPECT_EQ(app->user().UserModel().FailsCount, fails + 1);

  // The same level again, and this time the video is watched to the end.
  gm().m_ResultUIScreen->OnToReplayButtonClickedEvent();
  EnterPlay();
  gm().m_TimeLeft = 0.5f;
  Frames(40);
  ASSERT_TRUE(offer().offering());
  // The bonus is set once the offer is open, so it affects the granted time and not the clock that
  // just ran out: 15 * 1.3 = 19.5.
  app->user().UserModel().SetBonusTime(30.f, 30.0);  // 30 % more: 15 s become 19.5 s
  offer().Use();
  // The video lasts longer than the 5 s offer, so reaching Ready also shows that the offer does
  // not expire meanwhile. The clock stands still in Ready, which allows the exact comparison.
  Frames(16 * 60);  // the network's 15 s video, the reward and the close
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_FLOAT_EQ(gm().m_TimeLeft, 19.5f);
  EXPECT_TRUE(gm().secondChanceUsed);
  EXPECT_EQ(EventCount("rewarded_start"), 1);
  EXPECT_EQ(EventCount("revive_use"), 1);
}

TEST_F(CountdownTest, WithBonusTimeTheClockShowsThePlainTimeThenHopsToTheLongerOne) {
  WriteAssets({{.sublevel = 0, .modules = 4, .modulesToSolve = 3}}, {{0}});
  // The bonus must exist before the boot sets up the first bomb. A level of 60 s would then have
  // 78 s left at once, while the caption reads "00:60" for the first second and "00:78" after the
  // hop. Play is never entered, so m_TimeLeft does not run down meanwhile.
  beforeBoot = [](GameApp& game) { game.user().UserModel().SetBonusTime(30.f, 30.0); };
  Boot();
  ASSERT_GT(gm().levelTime, 0.f);
  EXPECT_NEAR(gm().m_TimeLeft, gm().levelTime * 1.3f, 1e-3f);
  EXPECT_EQ(gm().clockText, BombGameManager::ClockText(gm().levelTime));
  Frames(60);  // the hop waits a second
  EXPECT_EQ(gm().clockText, BombGameManager::ClockText(gm().levelTime));
  Frames(60);
  EXPECT_EQ(gm().clockText, BombGameManager::ClockText(gm().m_TimeLeft));
}

TEST_F(CountdownTest, BonusTimeOfferNeedsLevelTenALossAPlayedLevelAndNoRunningBonus) {
  Start(30.f);
  gm().m_isSessionPlayedOnce = true;
  struct Case {
    int level;
    int fails;
    bool bonusRunning;
    bool played;
    bool offered;
  } cases[] = {
      {10, 1, false, true, true}, {9, 1, false, true, false}, {10, 0, false, true, false},
      {10, 1, true, true, false}, {10, 1, false, false, false},
  };
  // The first row meets all four conditions and each later row breaks exactly one. Clearing
  // EndTime keeps a bonus from one row out of the next.
  for (const Case& c : cases) {
    gm().currentLevel = c.level;
    app->user().UserModel().FailsCount = c.fails;
    app->user().UserModel().CurrentTimeBonus.EndTime = 0;
    if (c.bonusRunning) app->user().UserModel().SetBonusTime(30.f, 30.0);
    gm().m_isSessionPlayedOnce = c.played;
    EXPECT_EQ(gm().IsCanShowBonusTimeRv(), c.offered) << c.level << " " << c.fails << " " << c.bonusRunning;
  }
}

}  // namespace
}  // namespace fw
