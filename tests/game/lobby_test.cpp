/*
 * Checks where the game goes when it starts, wins a level or replays a lost one: straight into
 * play or into the workshop module. The tests set preferences and, where needed, an ads callback,
 * then boot the app on a small set of one-tap bombs and step it by frames. What happened is read
 * back from module visibility, the current game state, recorded screen calls and sent events.
 * Level numbers are zero-based, and index 4 is the first that leads to the workshop. Preferences
 * and the ads callback have to be in place before the boot, because the boot already acts on them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_manager.h"
#include "engine/prefs/preferences.h"
#include "frame/modules_controller.h"
#include "game/game_screen.h"
#include "screens/menu_screen.h"
#include "screens/result_ui_screen.h"
#include "sdk/ads/simulated_mediation.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

// The lobby with a workshop to go to: a stand-in module of that name, shown
// and hidden as the real one is.
class LobbyTest : public GameFixture {
 protected:
  const BombSpec kOneTap{.sublevel = 0, .modules = 1, .modulesToSolve = 1};

  // Writes seven one-bomb levels, indexes 0 to 6, so a start at 5 still has a level after it. The
  // progress is stored before Boot so that the lobby's first decision sees it.
  void BootAt(int progress, bool withWorkshop = true) {
    WriteAssets({kOneTap}, {{0}, {0}, {0}, {0}, {0}, {0}, {0}});
    prefs.SetInt(BombGameManager::kProgressKey, progress);
    beforeBoot = [this, withWorkshop](GameApp& a) {
      if (withWorkshop)
        a.modulesController().AddModule(std::make_shared<ModuleInstance>("Workshop", nullptr, nullptr, nullptr));
      if (configureAds) configureAds(a.ads()->tolmarAdsConfig);
    };
    Boot();
  }
  std::function<void(TolmarAdsConfig&)> configureAds;
  ModuleInstance& Module(const char* name) { return *app->modulesController().GetModule(name); }
  // Both halves matter: showing the workshop while the core module stays visible does not count.
  bool InWorkshop() { return Module("Workshop").IsShowed && !Module("Core").IsShowed; }
  // Counts requests, which may go unanswered; Shown counts the ads that did appear.
  int AppLaunchRequests() {
    const auto& r = gm().interstitialRequests;
    return static_cast<int>(std::count(r.begin(), r.end(), "app_launch"));
  }
  // Interstitials the network showed for `placement`.
  int Shown(const std::string& placement) {
    int n = 0;
    for (const SentEvent& e : events) n += e.name == "interstitial_show" && e.params["placement"] == placement;
    return n;
  }
  // A failed ASSERT here returns from this helper alone, so the calling test runs on and its own
  // checks fail too.
  void WinLevel() {
    EnterPlay();
    TapPart(0);
    Frames(170);
    ASSERT_EQ(gm().currentGameState, GameState::RankUp);
    LeaveVictoryScreen();
  }
  // What the workshop's play button ends in.
  void LeaveWorkshop() {
    gm().OnWorkshopViewStartHideAnim();
    app->modulesController().HideModule("Workshop");
    app->modulesController().ShowModule("Core");
    Frames(12);  // the lobby follows a tenth of a second later
  }
};

TEST_F(LobbyTest, AFirstStartPlaysAtOnceAnimatedWithTheWorkshopHiddenAndMarksTheFirstLaunch) {
  // The wipe comes first, since BootAt writes the progress into the same preferences.
  prefs.DeleteAll();
  BootAt(0);
  EXPECT_FALSE(Module("Workshop").IsShowed);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_EQ(gm().gameScreen->Count("SetScreen(true,false)"), 1);
  EXPECT_EQ(prefs.GetInt(BombGameManager::kFirstLaunchKey, 0), 1);
  EXPECT_EQ(EventCount("level_start"), 1);
  // The lobby flashed the menu, then play took the screen.
  EXPECT_FALSE(gm().menuScreen->IsShown());
  EXPECT_EQ(gm().menuScreen->Count("SetScreen(0,0,true)"), 1);
}

TEST_F(LobbyTest, FromLevelIndexFourTheStartOpensTheWorkshopAndTheLaunchInterstitialWaitsForIt) {
  // Session 5 is past the threshold of 4 set below, so the launch interstitial is allowed.
  prefs.SetInt("session_id", 5);
  configureAds = [](TolmarAdsConfig& c) {
    c.showInterOnAppStart = true;
    c.showInterOnStartAfterSession = 4;
    c.showInterBeforeRateUs = true;
  };
  BootAt(4);
  EXPECT_TRUE(InWorkshop());
  EXPECT_EQ(prefs.GetInt(BombGameManager::kFirstLaunchKey, 0), 0);
  // Nothing is loaded yet at the first frame: the request waits for a ready ad.
  EXPECT_EQ(AppLaunchRequests(), 1);
  ASSERT_TRUE(gm().waitsForAppLaunchInterstitial());
  Frames(6 * 60);
  EXPECT_FALSE(gm().waitsForAppLaunchInterstitial());
  // One request at boot found no ad, and the second came once an ad was ready, which also ended
  // the wait.
  EXPECT_EQ(AppLaunchRequests(), 2);
  EXPECT_EQ(Shown("app_launch"), 1);
  // Later ready ads ask for nothing more.
  Frames(20 * 60);
  EXPECT_EQ(AppLaunchRequests(), 2);
  EXPECT_EQ(Shown("app_launch"), 1);

  // Leaving the workshop starts the level without the screen animation.
  LeaveWorkshop();
  EXPECT_FALSE(Module("Workshop").IsShowed);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_EQ(gm().gameScreen->Count("SetScreen(false,true)"), 1);  // (this level selects its timer)
  EXPECT_EQ(gm().currentLevel, 4);
}

// The first two cases never ask. The third asks once at boot, and closing the workshop drops the
// wait, so no second request follows.
TEST_F(LobbyTest, TheLaunchInterstitialIsNotShownOnceTheWorkshopCloses) {
  struct Case {
    const char* what;
    int session;
    bool onAppStart;
    bool leaveFirst;
    int requests;
  } cases[] = {{"an early session", 2, true, false, 0},
               {"switched off", 9, false, false, 0},
               {"the workshop closed before an ad was ready", 9, true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.DeleteAll();
    prefs.SetInt("session_id", c.session);
    // The case is captured by value because the callback is a fixture member and outlives the
    // table.
    configureAds = [c](TolmarAdsConfig& a) {
      a.showInterOnAppStart = c.onAppStart;
      a.showInterOnStartAfterSession = 4;
      a.showInterBeforeRateUs = true;
    };
    BootAt(5);
    ASSERT_TRUE(InWorkshop());
    if (c.leaveFirst) LeaveWorkshop();
    Frames(8 * 60);
    EXPECT_EQ(AppLaunchRequests(), c.requests);
    EXPECT_EQ(Shown("app_launch"), 0);
    EXPECT_FALSE(gm().waitsForAppLaunchInterstitial());
  }
}

TEST_F(LobbyTest, ALevelUpBelowIndexFourPlaysOnAndTheOneToIndexFourEndsInTheWorkshop) {
  BootAt(2);
  WinLevel();
  EXPECT_EQ(gm().currentLevel, 3);
  EXPECT_FALSE(Module("Workshop").IsShowed);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  // This win moves the level from 3 to 4, and the lobby now stops at the workshop.
  WinLevel();
  EXPECT_EQ(gm().currentLevel, 4);
  EXPECT_TRUE(InWorkshop());
  // Back to play from there.
  LeaveWorkshop();
  EXPECT_EQ(gm().currentLevel, 4);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_TRUE(Module("Core").IsShowed);
}

TEST_F(LobbyTest, WithoutAWorkshopTheLobbyPlaysEveryLevel) {
  BootAt(5, /*withWorkshop=*/false);
  EXPECT_EQ(gm().currentLevel, 5);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_EQ(gm().gameScreen->Count("SetScreen(false,true)"), 1);
}

TEST_F(LobbyTest, AReplayAfterALossKeepsTheBombsAndCountsOneMoreAttempt) {
  // Three bombs in the first level make the comparison of the list before and after the replay
  // meaningful.
  WriteAssets({kOneTap, kOneTap, kOneTap}, {{0, 0, 0}, {0}});
  prefs.DeleteAll();
  Boot();
  const std::vector<std::string> bombs = gm().bombs;
  ASSERT_EQ(bombs.size(), 3u);
  EnterPlay();
  gm().GameOver();
  Frames(60);
  // Both counts are taken after the loss, so the checks measure what the replay alone adds.
  const int attempts = gm().AttemptsCounter();
  const int starts = EventCount("level_start");
  gm().m_ResultUIScreen->OnToReplayButtonClickedEvent();
  EXPECT_EQ(gm().bombs, bombs);
  EXPECT_EQ(gm().AttemptsCounter(), attempts + 1);
  EXPECT_EQ(EventCount("level_start"), starts + 1);
  EXPECT_EQ(gm().CurrentLevelProgression(), 0);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_NE(gm().m_CurrentBombObject, nullptr);
}

}  // namespace
}  // namespace fw
