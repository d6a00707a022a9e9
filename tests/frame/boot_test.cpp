/*
 * Starts the whole game headless over in-memory preferences and checks what stands after a given
 * number of frames. Start bundles the clock, random source, world, app and runner of one launch; a
 * test fills the preferences, boots, steps frames at 60 per second and then inspects the app.
 * Preferences live outside Start, so two launches can share them as a player's saved state. Boot
 * must succeed before frames are run, since the scenes and the game manager appear only as frames
 * pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/settings/settings.h"
#include "ads/ad_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/time/clock.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "screens/menu_screen.h"
#include "screens/progression_bar_ui_helper.h"
#include "meta/currency.h"
#include "sdk/ads/simulated_mediation.h"

namespace fw {
namespace {

constexpr float kDt = 1.f / 60.f;

// One start of the shipped game over the given preferences.
struct Start {
  // Members are initialised in the order they are declared: clock and random exist before world
  // takes their addresses, and world exists before app and runner use it. Destruction runs in
  // reverse, so the app goes before its world. The preferences and settings belong to the caller
  // and are declared ahead of the Start in each test.
  explicit Start(MemoryPreferences& prefs, const Settings* settings = nullptr)
      : world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs}),
        app(world, FW_SOURCE_DIR "/assets", GameAppOptions{.settings = settings}),
        runner(world, kDt) {}
  // Each boot error becomes a test failure carrying its own text, so a failed start shows its
  // cause and not just a false result.
  bool Boot() {
    std::vector<std::string> errors;
    const bool ok = app.Boot(&errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return ok;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner.Frame();
  }
  ManualClock clock;
  SeededRandomSource random{7};
  World world;
  GameApp app;
  headless::HeadlessRunner runner;
};

TEST(BootTest, FirstSceneHandsOverAndTheLoaderBringsThePlayerAndEveryFeatureBeforeTheGame) {
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  // In place before Start is built, so errors logged during construction and boot also count in
  // the final check.
  LogCapture log;
  Start start(prefs);
  ASSERT_TRUE(start.Boot());
  start.Frames(20);  // a third of a second: still on the first scene
  EXPECT_NE(start.world.GetSceneByName("Boot"), nullptr);
  EXPECT_EQ(start.app.manager(), nullptr);
  EXPECT_FALSE(prefs.HasKey("User"));

  // Fifty frames in all, about 0.83 s, are enough for the first scene to go and the loaders to
  // finish.
  start.Frames(30);
  EXPECT_EQ(start.world.GetSceneByName("Boot"), nullptr);
  ModulesController& modules = start.app.modulesController();
  for (const char* name : {"Core", "Workshop", "PeriodicReward", "Album"})
    EXPECT_TRUE(modules.IsRegistered(name)) << name;
  ASSERT_NE(start.app.manager(), nullptr);
  EXPECT_EQ(start.app.manager()->currentGameState, GameState::Ready);
  // The features wait hidden; the game shows; the loading camera is gone.
  EXPECT_FALSE(modules.GetModule("Workshop")->IsShowed);
  ModuleInstance* workshop = modules.GetModule("Workshop");
  ASSERT_NE(workshop->Environment, nullptr);
  EXPECT_FALSE(workshop->Environment->activeInHierarchy());
  EXPECT_TRUE(start.app.manager()->gameObject().activeInHierarchy());
  EXPECT_EQ(start.world.Find("Loading Camera"), nullptr);  // deactivated once the loaders ran
  EXPECT_EQ(Camera::main(start.world)->gameObject().name(), "Main Camera");
  EXPECT_TRUE(prefs.HasKey("User"));
  EXPECT_EQ(start.app.user().UserModel().Id, "TestUserId");
  // The periodic reward's record is created by its own loader before its scene.
  EXPECT_TRUE(prefs.HasKey("PeriodicReward"));
  // The streamed message is evaluated only when the comparison fails, so front() is not called on
  // an empty list.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Texts(LogLevel::Error).front();
}

TEST(BootTest, ANextStartLoadsThePlayerThatWasSaved) {
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  {
    // The scope destroys the first app and its world before the second is built, so the balance
    // can reach the second start only through prefs.
    Start first(prefs);
    ASSERT_TRUE(first.Boot());
    first.Frames(60);
    first.app.user().GetItem<CoinsCurrency>()->SetValue(250);
    // Saving by command keeps the test independent of when the game would save by itself.
    first.app.saveUserCommandFactory().Create()->Execute();
  }
  Start second(prefs);
  ASSERT_TRUE(second.Boot());
  second.Frames(60);
  ASSERT_NE(second.app.manager(), nullptr);
  EXPECT_EQ(second.app.user().GetItem<CoinsCurrency>()->Value(), 250.0);
}

TEST(BootTest, TheLobbySetsUpTheLevelsBombsOnTheSameRankBarAsPlay) {
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  prefs.SetInt(BombGameManager::kFirstLaunchKey, 1);
  // Stored before the app starts, like progress from an earlier run. The same 2 is expected as the
  // second argument of SetupRankBar below.
  prefs.SetInt(BombGameManager::kProgressKey, 2);
  Start start(prefs);
  ASSERT_TRUE(start.Boot());
  start.Frames(60);
  BombGameManager* gm = start.app.manager();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->menuScreen, nullptr);
  ASSERT_NE(gm->rankBarUI, nullptr);
  // The lobby sets the bar up as it shows, before play takes the screen.
  EXPECT_EQ(gm->menuScreen->m_ProgressionBarUIHelper, gm->rankBarUI);
  // The bar is queried by the text of a call, arguments included. Two matching calls are the
  // minimum, so a single set-up does not pass.
  EXPECT_GE(gm->rankBarUI->Count("SetupRankBar(" + std::to_string(gm->bombs.size()) + ",2)"), 2);
  EXPECT_EQ(gm->rankBarUI->markers().size(), gm->bombs.size() + 2);  // with the two end pins
}

TEST(BootTest, TheAdNetworkStartsWithTheGameAndABadProfileStopsTheStartWithItsFault) {
  MemoryPreferences prefs;
  {
    // Sixty frames make one second, past the 0.5 s load time given here, so a rewarded video has
    // to be available by then.
    Settings settings(Json{{"ad_network", {{"rewarded", {{"load_seconds", 0.5}}}}}});
    Start start(prefs, &settings);
    ASSERT_TRUE(start.Boot());
    start.Frames(60);
    AdManager* ads = AdManager::Instance(start.world);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->isRewardedVideoAvailable());
    ads->RewardedVideoAdOpenedEvent();  // a video on screen silences the game
    EXPECT_EQ(AudioListener::Of(start.world).volume, 0.f);
    ads->RewardedVideoAdClosedEvent();
    EXPECT_EQ(AudioListener::Of(start.world).volume, 1.f);
    EXPECT_TRUE(start.app.adNetwork()->initialised(sdk::AdUnit::Banner));
  }
  Settings bad(Json{{"ad_network", {{"reward", "sometimes"}}}});
  Start start(prefs, &bad);
  std::vector<std::string> errors;
  // Calls app.Boot directly, because Start::Boot would report the expected error as a test
  // failure.
  EXPECT_FALSE(start.app.Boot(&errors));
  // One fault must give one error, and the size is asserted before errors[0] is read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ad_network.reward"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace fw
