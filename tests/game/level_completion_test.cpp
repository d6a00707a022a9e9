/*
 * Plays levels to their end and checks what follows: when an interstitial is requested, what the
 * level pays, which multiplier is offered, what survives a restart and when a review is asked for.
 * A test writes its levels, boots the game and defuses bombs through the fixture class, then reads
 * the game manager, the recorded result-screen calls, the coin balance or the preferences.
 * Preferences outlive a boot, so tests that start from a chosen state clear them first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_manager.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

class LevelCompletionTest : public GameFixture {
 protected:
  // A single tap on part 0 defuses this bomb, so a level takes one DefuseBomb call per sub-level.
  const BombSpec kOneTap{.sublevel = 0, .modules = 1, .modulesToSolve = 1};

  TolmarAdsConfig& adsConfig() { return AdManager::Instance(*world)->tolmarAdsConfig; }
  ResultUIScreen& result() { return *gm().m_ResultUIScreen; }
  ResultVictoryUIManager& win() { return *result().m_ResultVictoryUIManager; }
  double Coins() {
    auto coins = app->user().GetItem<CoinsCurrency>();
    return coins ? coins->Value() : 0.0;
  }
  // Defuses the bomb on screen and runs into the next bomb or the result.
  void DefuseBomb() {
    EnterPlay();
    TapPart(0);
    // Nearly three seconds at 60 frames a second: time for the defused bomb to leave and for its
    // successor or the result to appear.
    Frames(170);
  }
  // Requests add up from boot, so expected counts are running totals rather than requests per
  // bomb.
  int Requests() {
    const auto& r = gm().interstitialRequests;
    return static_cast<int>(std::count(r.begin(), r.end(), "between_levels"));
  }
};

TEST_F(LevelCompletionTest, InterstitialsAreAllowedFromTheRateUsLevelOrAlwaysWhenShownBeforeRateUs) {
  WriteAssets({kOneTap}, {{0}});
  Boot();
  struct Case {
    bool beforeRateUs;
    int level;
    bool allowed;
  } cases[] = {{false, 0, false}, {false, 3, false}, {false, 4, true}, {false, 9, true}, {true, 0, true}, {true, 5, true}};
  for (const Case& c : cases) {
    adsConfig().showInterBeforeRateUs = c.beforeRateUs;
    gm().currentLevel = c.level;
    EXPECT_EQ(gm().IsCanShowInterstitial(), c.allowed) << c.beforeRateUs << " level " << c.level;
  }
}

TEST_F(LevelCompletionTest, TheBetweenBombsInterstitialFollowsTheSubLevelSettingAndNeverTheLastBomb) {
  // With 2 the request comes after the second bomb, giving 0, 1, 1. With 0 it comes after each
  // bomb but the last, giving 1, 2, 2. With 3 it would fall on the last bomb, so there is none.
  struct Case {
    int afterSubLevel;
    std::vector<int> requestsAfterEachBomb;
  } cases[] = {{2, {0, 1, 1}}, {0, {1, 2, 2}}, {3, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.afterSubLevel);
    WriteAssets({kOneTap, {.sublevel = 1, .modules = 1, .modulesToSolve = 1}, {.sublevel = 2, .modules = 1, .modulesToSolve = 1}},
                {{0, 1, 2}});
    Boot();
    adsConfig().showInterBeforeRateUs = true;
    adsConfig().showInterAfterSubLevel = c.afterSubLevel;
    for (int bomb = 0; bomb < 3; ++bomb) {
      DefuseBomb();
      EXPECT_EQ(Requests(), c.requestsAfterEachBomb[static_cast<size_t>(bomb)]) << "after bomb " << bomb + 1;
    }
    EXPECT_EQ(gm().currentGameState, GameState::RankUp);
  }
}

TEST_F(LevelCompletionTest, TheProfitIsTheCoefficientTimesTheWholeRawCoinsRoundedUp) {
  struct Case {
    double raw;
    float coef;
    double profit;
  } cases[] = {{150.7, 1.25f, 188}, {100, 1.f, 100}, {0.9, 3.f, 0}, {-5, 1.f, 0}, {99.99, 1.5f, 149}};
  // The raw coins lose their fraction first: 150.7 becomes 150, times 1.25 is 187.5, rounded up to
  // 188. Likewise 0.9 becomes 0 and pays nothing even at 3, and a negative amount pays 0.
  for (const Case& c : cases) EXPECT_EQ(BombGameManager::LevelProfit(c.raw, c.coef), c.profit) << c.raw;
}

// The level's coins reach the balance once, whichever way the screen is left.
TEST_F(LevelCompletionTest, TheFinishedLevelPaysOnceWhicheverButtonEndsTheScreen) {
  enum Way { NoThanks, NoThanksThenMenu, MenuBeforeChoosing, MenuOnly, Video, PauseDuringFlight };
  struct Case {
    const char* what;
    Way way;
    int multiplier;
    double paid;
  } cases[] = {
      {"no thanks", NoThanks, 3, 188},
      {"no thanks, then menu as well", NoThanksThenMenu, 3, 188},
      {"menu before choosing", MenuBeforeChoosing, 3, 188},
      {"menu button of a level without multiplier", MenuOnly, 1, 188},
      {"the video", Video, 3, 564},
      {"paused and resumed during the flight", PauseDuringFlight, 3, 188},
  };
  // 188 is 150 coins times 1.25, rounded up. Only the video multiplies it: 188 times 3 is 564.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAssets({kOneTap}, {{0}, {0}});
    dir.Write("config/soft_money.json", R"({"softMoney": [150.7]})");
    dir.Write("config/multipliers.json", R"({"m_LevelMultipliersItems": [{"level": 1, "multipliers": [)" +
                                             std::to_string(c.multiplier) + "]}]}");
    // An earlier case saved its level in the preferences. They are cleared before the coefficient
    // is set, or it would be wiped too.
    prefs.DeleteAll();
    prefs.SetFloat("reward_coef", 1.25f);
    Boot();
    const double before = Coins();
    Frames(70);  // the network's first rewarded video loads
    DefuseBomb();
    ASSERT_EQ(gm().currentGameState, GameState::RankUp);
    EXPECT_EQ(result().Count("Setup(0,true,188," + std::to_string(c.multiplier) + ",false,false)"), 1);
    Frames(150);  // the counter, the offer and its no-thanks button
    switch (c.way) {
      case NoThanks:
      case PauseDuringFlight:
        win().OnMultiplierAdNoThanksButtonClicked();
        break;
      case NoThanksThenMenu:
        win().OnMultiplierAdNoThanksButtonClicked();
        gm().GoToMenu(true);
        break;
      case MenuBeforeChoosing:
        gm().OnToMenuButtonClicked();
        break;
      case MenuOnly:
        ASSERT_TRUE(win().m_ToMenuButton->gameObject().activeInHierarchy());
        EXPECT_FALSE(win().m_MultiplierAdButton->gameObject().activeInHierarchy());
        win().m_ToMenuButton->Click();
        break;
      case Video:
        win().m_MultiplierAdButton->Click();
        win().m_MultiplierAdButton->Click();  // a second press while the video runs
        // Sixteen seconds, so that the video runs out before the payment is awaited below.
        Frames(16 * 60);
        break;
    }
    if (c.way == PauseDuringFlight) {
      Frames(5);
      // The pause has to land before the payment, or the case would prove nothing about resuming.
      ASSERT_EQ(Coins(), before);  // still in the air
      Application::Of(*world).SetPaused(true);
      Frames(3);
      Application::Of(*world).SetPaused(false);
    }
    Frames(200);
    EXPECT_DOUBLE_EQ(Coins(), before + c.paid);
    EXPECT_EQ(EventCount("level_start"), 2);  // one way to the lobby, whatever was pressed
    EXPECT_EQ(gm().m_ResultProfitSoftMoney, 0.0);
    EXPECT_EQ(gm().currentLevel, 1);
    EXPECT_EQ(gm().currentGameState, GameState::Ready);
    // The next screens find nothing left to pay.
    gm().GoToMenu(true);
    Frames(120);
    EXPECT_DOUBLE_EQ(Coins(), before + c.paid);
  }
}

TEST_F(LevelCompletionTest, DecliningTwiceOffersTheThirdMultiplierAsASuperOneAndTheVideoResetsTheTries) {
  WriteAssets({kOneTap}, {{0}, {0}, {0}, {0}});
  dir.Write("config/multipliers.json", R"({"m_LevelMultipliersItems": [
      {"level": 1, "multipliers": [2, 3, 4]}, {"level": 2, "multipliers": [2, 3, 4]},
      {"level": 3, "multipliers": [2, 3, 4]}, {"level": 4, "multipliers": [2, 3, 4]}]})");
  Boot();
  Frames(70);
  // Each level has the same list, so the step from 2 to 3 to 4 comes from the refusals alone,
  // while the profit rises with the level from 100 to 200.
  const char* offers[] = {"Setup(0,true,100,2,false,false)", "Setup(1,true,150,3,true,false)",
                          "Setup(2,true,200,4,true,false)"};
  for (int level = 0; level < 3; ++level) {
    DefuseBomb();
    ASSERT_EQ(gm().currentGameState, GameState::RankUp);
    EXPECT_EQ(result().Count(offers[level]), 1) << level;
    // The third offer stays open because its video is taken below.
    if (level < 2) LeaveVictoryScreen();
  }
  Frames(150);
  win().m_MultiplierAdButton->Click();
  // Checked before any frame runs: the press itself returns the index to 0, not the end of the
  // video.
  EXPECT_EQ(gm().m_ProfitMultiplierTryIndex, 0);
  Frames(16 * 60 + 200);
  EXPECT_EQ(gm().currentLevel, 3);
  DefuseBomb();
  // The list starts over at 2, though the level index has moved on to 3.
  EXPECT_EQ(result().Count("Setup(3,true,200,2,false,false)"), 1);
}

TEST_F(LevelCompletionTest, ProgressSurvivesARestartOnlyAfterALevelUp) {
  WriteAssets({kOneTap, {.sublevel = 1, .modules = 1, .modulesToSolve = 1}}, {{0, 1}, {0, 1}});
  Boot();
  DefuseBomb();  // the first of two bombs
  EXPECT_EQ(prefs.GetInt("currentLevelProgression"), 1);
  // Reset ends the running game while the preferences stay, so the next Boot acts as a restart.
  Reset();
  Boot();  // the app starts again on the same preferences
  EXPECT_EQ(gm().currentLevel, 0);
  EXPECT_EQ(gm().CurrentLevelProgression(), 0);  // the unfinished level starts from its first bomb
  DefuseBomb();
  DefuseBomb();
  ASSERT_EQ(gm().currentGameState, GameState::RankUp);
  // The victory screen is not left here, so the new level must already be saved when it opens.
  Reset();
  Boot();
  EXPECT_EQ(gm().currentLevel, 1);
  EXPECT_EQ(gm().playerOverallProgress(), 1);
}

TEST_F(LevelCompletionTest, AReviewIsAskedForOnlyOnceTheSecondLevelIsDone) {
  for (const int level : {0, 1, 2}) {
    WriteAssets({kOneTap}, {{0}, {0}, {0}, {0}});
    prefs.DeleteAll();
    // The level index to start from: 1 means the second level is about to be finished.
    prefs.SetInt("PlayerOverallProgress", level);
    Boot();
    LogCapture capture;
    DefuseBomb();
    ASSERT_EQ(gm().currentGameState, GameState::RankUp);
    EXPECT_EQ(capture.Contains(LogLevel::Debug, "Asked for review"), level == 1) << level;
    EXPECT_EQ(EventCount("rate_us_show"), 0);
  }
}

TEST_F(LevelCompletionTest, TheRankBarStepsWithEachDefusedBomb) {
  WriteAssets({kOneTap, {.sublevel = 1, .modules = 1, .modulesToSolve = 1}}, {{0, 1}});
  Boot();
  ProgressionBarUIHelper& bar = *gm().rankBarUI;
  // Two bombs make three steps: one third is filled before any bomb is defused, two thirds after
  // the first.
  EXPECT_FLOAT_EQ(bar.fill(), 1.f / 3.f);
  DefuseBomb();
  EXPECT_NEAR(bar.fill(), 2.f / 3.f, 0.02f);  // the fill stops on its last frame's step
  DefuseBomb();
  ASSERT_EQ(gm().currentGameState, GameState::RankUp);
  EXPECT_EQ(bar.Count("SetupRankBar(2,1)"), 1);  // set up again for the new level, with the finished level's bombs
}

}  // namespace
}  // namespace fw
