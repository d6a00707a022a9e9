/*
 * Starts the shipped game against a loopback server, an unreachable address or a hand-built
 * service, and checks which configuration values hold once the loaders start. Start wires
 * settings, world, app and frame runner together and runs frames up to that point. Preferences are
 * kept outside it, so activated values can pass from one start to the next. Frames are stepped by
 * hand while network replies take real time, so the loops sleep between frames and give up after
 * 30 real seconds. The last two tests check the bindings and the settings without reaching the
 * loaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/settings/settings.h"
#include "engine/time/clock.h"
#include "frame/loading/loading.h"
#include "remote_config/firebase_manager.h"
#include "root/game_app.h"
#include "sdk/remote_config/remote_config_sdk.h"
#include "support/remote_support.h"

namespace fw {
namespace {

using test::LoopbackServer;

// One start of the shipped game whose remote configuration comes from `source`.
struct Start {
  // The preferences belong to the caller and must outlive this object; passing the same ones to a
  // second Start imitates a restart on the same device.
  Start(MemoryPreferences& prefs, const std::string& source, double timeout = 5.0)
      : settings(Json{{"remote_config", {{"source", source}, {"timeout_seconds", timeout}}}}),
        world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs}),
        app(world, FW_SOURCE_DIR "/assets", GameAppOptions{.settings = &settings}),
        runner(world, 1.f / 60.f) {}

  // Boots and runs frames until the loaders start; what the boot waited for
  // is read at that frame.
  bool BootUntilLoaders() {
    std::vector<std::string> errors;
    if (!app.Boot(&errors)) {
      for (const auto& e : errors) ADD_FAILURE() << e;
      return false;
    }
    // Measured on the real clock, so a boot that hangs ends as a test failure and not as an
    // endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      runner.Frame();
      // The controller may not exist in the first frames, hence the null check before asking it.
      if (LoadingController* lc = LoadingController::Instance(world); lc && lc->loadersStarted()) {
        FirebaseManager* m = FirebaseManager::Instance(world);
        // Read in the very frame the loaders are first seen started. A later read could find a
        // fetch that finished afterwards and hide that the boot had not waited for it.
        fetchedWhenLoadersStarted = m && m->IsFetched.load();
        return true;
      }
      // Gives the network exchange real time; without the pause the loop would race through frames
      // while the reply is still on its way.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the loaders never started";
    return false;
  }
  // Dereferences the ad manager without a check, so call it only after a successful boot.
  TolmarAdsConfig& ads() { return AdManager::Instance(world)->tolmarAdsConfig; }

  // Members are built in this order and destroyed in reverse. The world keeps pointers to the
  // clock and the random source, and the app uses the settings and the world, so the used ones
  // must stay above their users.
  Settings settings;
  ManualClock clock;
  // A fixed seed, so that repeated runs draw the same numbers.
  SeededRandomSource random{11};
  World world;
  GameApp app;
  headless::HeadlessRunner runner;
  bool fetchedWhenLoadersStarted = false;
};

// Every value is a string, numbers and the gift table included, which is why the table's quotes
// are escaped twice over. "yes" and "-1" are the bad ones, the level and wheel keys are left out,
// and "group_id" has no binding.
constexpr const char* kRemote = R"({
  "ads_inter_interval": "45",
  "ads_inter_start_show": "yes",
  "ads_inter_after_sublevel": "0",
  "rate_us_show_after": "-1",
  "gift_show_in_random_levels": "5",
  "config_postlevel_gifts": "[{\"level_number\": 2, \"max_gifts_count\": 3, \"is_free\": true}, {\"level_number\": 4, \"max_gifts_count\": 1, \"is_free\": false}]",
  "group_id": "b"
})";

TEST(RemoteBootTest, RemoteValuesOverrideTheAssetsBeforeTheLoadersAndBadOnesAreRefusedOneByOne) {
  LoopbackServer server(kRemote);
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  LogCapture log;
  Start start(prefs, server.url());
  // A copy taken before the boot, because the remote update later writes into the app's own
  // config. EXPECT is used inside the lambda since ASSERT returns without a value and would not
  // compile there.
  const GameConfigData shipped = [&] {
    std::vector<std::string> errors;
    EXPECT_TRUE(start.app.LoadConfiguration(&errors));
    return start.app.config();
  }();
  ASSERT_TRUE(start.BootUntilLoaders());
  // The update finished (no wait for the timeout) although values were refused.
  EXPECT_TRUE(start.fetchedWhenLoadersStarted);
  EXPECT_FLOAT_EQ(start.ads().interstitialTimeout, 45.0f);
  // Zero is an accepted value for this key, not a sign that it is absent.
  EXPECT_EQ(start.ads().showInterAfterSubLevel, 0);
  EXPECT_EQ(start.ads().showInterOnAppStart, TolmarAdsConfig{}.showInterOnAppStart);
  // The refused "-1" leaves the shipped level, so the live config is compared with the copy.
  EXPECT_EQ(start.app.config().gameConfig.rateUsLevel, shipped.gameConfig.rateUsLevel);
  const auto& gifts = start.app.config().postLevelGifts;
  ASSERT_EQ(gifts.postLevelsGifts.size(), 2u);
  EXPECT_EQ(gifts.postLevelsGifts[0].level_number, 2);
  EXPECT_EQ(gifts.postLevelsGifts[0].max_gifts_count, 3);
  EXPECT_EQ(gifts.giftShowAfterRandomLevel, 5);
  // Keys the server does not have: the tables stay, one converter line each.
  EXPECT_EQ(start.app.config().levelsConfig.levels.size(), shipped.levelsConfig.levels.size());
  int levelLines = 0;
  // Compares the whole text, so a converter line for another table's type is not counted; each
  // match adds 1.
  for (const auto& t : log.Texts(LogLevel::Error)) levelLines += t == "Converter not implemented for type List<Level>...";
  EXPECT_EQ(levelLines, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ads_inter_start_show\" = \"yes\" refused"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"rate_us_show_after\" = \"-1\" refused"));
  // Read directly by the game.
  EXPECT_EQ(start.app.remoteConfig().GetString(FirebaseManager::FirebaseGroupId), "b");
  // The activated values are now in the preferences, where a later start without network can find
  // them.
  EXPECT_TRUE(prefs.HasKey(sdk::RemoteConfigService::kActivatedKey));
}

// Three starts share one set of preferences, and their order is the point: offline with nothing
// stored, online, then offline again.
TEST(RemoteBootTest, WithoutNetworkTheLastActivatedValuesApplyAndTheBootGoesOn) {
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  const std::string offline = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/config.json";
  {
    // Never fetched: the shipped values.
    Start first(prefs, offline, 2.0);
    ASSERT_TRUE(first.BootUntilLoaders());
    // True although nothing could be downloaded: the flag tells that the update has ended, not
    // that new values arrived.
    EXPECT_TRUE(first.fetchedWhenLoadersStarted);
    EXPECT_FLOAT_EQ(first.ads().interstitialTimeout, TolmarAdsConfig{}.interstitialTimeout);
  }
  {
    // The inner scope ends the server and this start before the next one, so only the preferences
    // carry the 45 over.
    LoopbackServer server(R"({"ads_inter_interval": "45"})");
    Start online(prefs, server.url());
    ASSERT_TRUE(online.BootUntilLoaders());
    EXPECT_FLOAT_EQ(online.ads().interstitialTimeout, 45.0f);
  }
  Start again(prefs, offline, 2.0);
  ASSERT_TRUE(again.BootUntilLoaders());
  EXPECT_TRUE(again.fetchedWhenLoadersStarted);
  // The address is the same as in the first start, which got the default; the difference comes
  // from the stored values.
  EXPECT_FLOAT_EQ(again.ads().interstitialTimeout, 45.0f);
}

TEST(RemoteBootTest, ServiceDependenciesMissingMeanTheBootWaitsForTheTimeoutWithTheAssetValues) {
  // Built by hand: the shipped scene with a service whose dependency check fails.
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  LogCapture log;
  ManualClock clock;
  SeededRandomSource random{2};
  World world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
  sdk::RemoteConfigService missing(sdk::RemoteConfigOptions{"", 0.2, sdk::DependencyStatus::UnavailableMissing},
                                   &prefs);
  // The app does not know this service, so the test has to tick it each frame itself.
  auto hook = world.AddFrameHook(FrameSlot::PlatformCallbacks, [&](float) { missing.Tick(); });
  FirebaseConfigsManager none;
  GameApp app(world, FW_SOURCE_DIR "/assets");
  // After the composition root's own hook, so these services win.
  auto token = world.componentAwaking.Add([&](Component& c) {
    // The cast gives null for components of other types, so the handler acts on just these two as
    // they awake.
    if (auto* m = ComponentCast<FirebaseManager>(&c)) m->Inject(FirebaseServices{&missing, &none, nullptr});
    // Shortens the wait, as this boot goes on only when the waiter gives up.
    if (auto* w = ComponentCast<FirebaseWaiter>(&c)) w->m_timeout = 0.2f;
  });
  headless::HeadlessRunner runner(world, 1.f / 60.f);
  std::vector<std::string> errors;
  ASSERT_TRUE(app.Boot(&errors));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  LoadingController* lc = nullptr;
  while (std::chrono::steady_clock::now() < until && !(lc && lc->loadersStarted())) {
    runner.Frame();
    lc = LoadingController::Instance(world);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(lc && lc->loadersStarted());
  FirebaseManager* m = FirebaseManager::Instance(world);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->IsReady.load());
  // Still false with the loaders running, so it was the timeout that let the boot go on and not a
  // finished update.
  EXPECT_FALSE(m->IsFetched.load());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not resolve all Firebase dependencies: UnavailableMissing"));
  // The hook refers to the service, which is destroyed before the world; both handlers are taken
  // out while what they refer to still exists.
  world.RemoveFrameHook(hook);
  world.componentAwaking.Remove(token);
}

TEST(RemoteBootTest, EveryRemoteKeyIsBoundToItsFieldWithItsMarkerInUpdateOrder) {
  MemoryPreferences prefs;
  // This start is never booted: loading the configuration is enough to fill the list of assets.
  Start start(prefs, "");
  std::vector<std::string> errors;
  ASSERT_TRUE(start.app.LoadConfiguration(&errors));
  ASSERT_NE(start.app.ads(), nullptr);
  ASSERT_NE(start.app.remoteConfigService(), nullptr);
  struct Row {
    std::string key, field;
    RemoteFieldKind kind;
    // Compares key, field and kind together; the search for duplicates and the final check both
    // rely on it.
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  // Walks assets in the order they were added and bindings in the order they are listed, so a
  // changed order fails as well as a changed name.
  for (FirebaseConfig* asset : start.app.remoteConfigAssets().FirebaseConfigs())
    for (const RemoteBinding& b : asset->RemoteFields()) {
      Row r{b.marker->Name, b.field, b.marker->Kind()};
      if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);  // one row per wheel table
    }
  using K = RemoteFieldKind;
  // The kind describes the text that is accepted, not the field's own type: "ads_inter_interval"
  // is Int here although its field is compared as a float above. A new binding needs a row at its
  // place in the order.
  const std::vector<Row> expected = {
      {"use_all_sublevels_for_randomizing", "useAllSubLevelsForRandomizing", K::Bool},
      {"rate_us_show_after", "rateUsLevel", K::Int},
      {"config_levels", "levels", K::Json},
      {"ads_inter_first", "startInterstitialTimeout", K::Int},
      {"ads_inter_interval", "interstitialTimeout", K::Int},
      {"ads_inter_show_before_rate_us", "showInterBeforeRateUs", K::Bool},
      {"ads_inter_start_show", "showInterOnAppStart", K::Bool},
      {"ads_inter_after_sublevel", "showInterAfterSubLevel", K::Int},
      {"ads_inter_start_show_after", "showInterOnStartAfterSession", K::Int},
      {"wheel_segment_count", "wheelSegmentsCount", K::Int},
      {"config_postlevel_wheels", "postLevelsWheels", K::Json},
      {"wheel_spin_count", "m_maxTurnWheelCount", K::Int},
      {"wheel_show_in_random_levels", "showIntervalInRandomLevels", K::Int},
      {"config_postlevel_gifts", "postLevelsGifts", K::Json},
      {"gift_show_in_random_levels", "giftShowAfterRandomLevel", K::Int},
  };
  // Stops on a different length, since the loop below indexes both lists with one counter.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i] == expected[i]) << i << ": " << rows[i].key;
}

TEST(RemoteBootTest, RemoteSettingsOfTheWrongKindStopTheBootWithTheSettingNamed) {
  // A number where text belongs, a timeout of zero, and a timeout given as text. Each round builds
  // a new world and app, so no fault carries over.
  for (const Json& remote : {Json{{"source", 5}}, Json{{"timeout_seconds", 0}}, Json{{"timeout_seconds", "5"}}}) {
    MemoryPreferences prefs;
    Settings settings(Json{{"remote_config", remote}});
    ManualClock clock;
    SeededRandomSource random{1};
    World world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
    GameApp app(world, FW_SOURCE_DIR "/assets", GameAppOptions{.settings = &settings});
    std::vector<std::string> errors;
    EXPECT_FALSE(app.Boot(&errors)) << remote.dump();
    ASSERT_FALSE(errors.empty()) << remote.dump();
    EXPECT_NE(errors.front().find("remote_config."), std::string::npos) << errors.front();
    // Data validation must name the setting as well, apart from the boot. One matching fault is
    // enough, and findings that are not faults do not count.
    bool named = false;
    for (const auto& f : app.ValidateData())
      named |= f.IsFault() && f.Text().find("remote_config.") != std::string::npos;
    EXPECT_TRUE(named) << remote.dump();
  }
}

}  // namespace
}  // namespace fw
