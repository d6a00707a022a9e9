/*
 * Drives the analytics hub through four recording SDK doubles and checks which of them an event
 * reaches, with which parameters and which log lines. Start builds a World over the fixture's
 * clock, preferences and doubles, installs analytics and runs one frame; events sent before that
 * frame are lost. A call on hub() then passes through the adapters into the doubles' event lists,
 * which the tests read back. Preferences and doubles outlive the World, so a second Start stands
 * for the next run of the same installation and sees what the first one stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads/analytics_installer.h"
#include "ads/analytics_manager.h"
#include "ads/tolmar_ads_analytics.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/settings/settings.h"
#include "sdk/analytics/app_metrica_sdk.h"
#include "sdk/analytics/appsflyer_sdk.h"
#include "sdk/analytics/facebook_sdk.h"
#include "sdk/analytics/firebase_analytics_sdk.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

// SDK doubles that remember every call.
struct FakeFacebook : sdk::IFacebookSdk {
  bool initialized = false;
  // The completion callback is kept instead of run, so a test decides when the SDK counts as
  // initialised.
  std::function<void()> pendingInit;
  int activations = 0;
  std::vector<std::pair<std::string, Json>> events;
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> done) override { pendingInit = std::move(done); }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, float valueToSum, const Json& p) override {
    EXPECT_EQ(valueToSum, 0.f);
    events.emplace_back(name, p);
  }
};
struct FakeAppMetrica : sdk::IAppMetricaSdk {
  std::vector<std::pair<std::string, Json>> events;
  void ReportEvent(const std::string& name, const Json& p) override {
    events.emplace_back(name, p);
  }
};
struct FakeFirebase : sdk::IFirebaseAnalyticsSdk {
  std::vector<std::pair<std::string, std::vector<sdk::FirebaseParameter>>> events;
  void LogEvent(const std::string& name, const std::vector<sdk::FirebaseParameter>& p) override {
    events.emplace_back(name, p);
  }
};
struct FakeAppsFlyer : sdk::IAppsFlyerSdk {
  // Setup calls with their arguments as text, in order of arrival, so one comparison checks values
  // and sequence together.
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, sdk::StringPairs>> events;
  void SetAppsFlyerKey(const std::string& k) override { calls.push_back("key " + k); }
  void SetAppId(const std::string& id) override { calls.push_back("app " + id); }
  void InitSdk(const std::string& k, const std::string& o) override {
    calls.push_back("init " + k + " " + o);
  }
  void TrackRichEvent(const std::string& name, const sdk::StringPairs& v) override {
    events.emplace_back(name, v);
  }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // Can be called repeatedly in one test. The new World is built before the assignment destroys
  // the old one, and the doubles keep the events of earlier runs until a test clears them.
  void Start(const TolmarAdsData& data = {}) {
    world = std::make_unique<World>(WorldServices{.clock = &clock, .preferences = &prefs});
    InstallAnalytics(*world, {&facebook, &appMetrica, &firebase, &appsFlyer}, data);
    world->Frame(0.5f);  // the adapters register as they start
  }
  TolmarAdsAnalytics& hub() { return *TolmarAdsAnalytics::Instance(*world); }
  // Which back-ends received events: "F", "M", "B" (firebase), "A".
  std::string Reached() const {
    std::string r;
    if (!facebook.events.empty()) r += "F";
    if (!appMetrica.events.empty()) r += "M";
    if (!firebase.events.empty()) r += "B";
    if (!appsFlyer.events.empty()) r += "A";
    return r;
  }
  // Read from the same clock the World was given, so timestamps can be compared exactly rather
  // than within a tolerance.
  std::int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.UtcNow().time_since_epoch())
        .count();
  }

  ManualClock clock;
  MemoryPreferences prefs;
  FakeFacebook facebook;
  FakeAppMetrica appMetrica;
  FakeFirebase firebase;
  FakeAppsFlyer appsFlyer;
  // Declared last and so destroyed first: pointers to the clock, the preferences and the doubles
  // above were handed out for this World and have to outlive it.
  std::unique_ptr<World> world;
};

TEST_F(AnalyticsTest, ANullDictionaryGetsExactlyTheSixDefaults) {
  Start();
  hub().LevelNumber = 3;
  // Stage numbers are reported from one, so sub-level 0 goes out as "1".
  hub().SubLevelNumber = 0;
  hub().Coins = 1234.5;
  hub().CustomEvent("level_start", nullptr, AnalyticsType::AppMetrica);
  ASSERT_EQ(appMetrica.events.size(), 1u);
  // secs_in_game is the one default sent as a number. The half second of the start frame is cut
  // down to 0, and the half coin of 1234.5 is rounded up to 1235.
  const Json expected = {{"event_timestamp", std::to_string(NowMs())},
                         {"level_number", "3"},
                         {"session_id", "1"},
                         {"stage_number", "1"},
                         {"coins", "1235"},
                         {"secs_in_game", 0}};
  EXPECT_EQ(appMetrica.events[0].second, expected);
}

TEST_F(AnalyticsTest, DefaultsOverwriteTheCallersEntriesAndCoinsAreWhole) {
  Start();
  hub().LevelNumber = 7;
  for (int i = 0; i < 150; ++i) world->Frame(0.02f);  // real time passes: 3.5 s in all
  // Halves round away from zero, so -2.5 gives "-3". A value that rounds to zero from below must
  // not print as "-0", and 1e12 must print its digits without an exponent.
  struct Case {
    double coins;
    const char* text;
  } cases[] = {
      {1234.5, "1235"}, {1234.49, "1234"}, {-2.5, "-3"}, {-0.4, "0"}, {1e12, "1000000000000"}};
  for (const Case& c : cases) {
    hub().Coins = c.coins;
    // Both coins and level_number collide with defaults and lose: the text "999" and the number 1
    // are replaced by the hub's texts. mine collides with nothing and keeps its boolean type.
    hub().CustomEvent("e", {{"coins", "999"}, {"level_number", 1}, {"mine", true}},
                      AnalyticsType::AppMetrica);
    const Json& p = appMetrica.events.back().second;
    EXPECT_EQ(p["coins"], c.text) << c.coins;
    EXPECT_EQ(p["level_number"], "7");
    EXPECT_EQ(p["mine"], true);
    // 0.5 s from Start plus 150 frames of 0.02 s make 3.5 s, of which the whole seconds are
    // reported.
    EXPECT_EQ(p["secs_in_game"], 3);
    EXPECT_EQ(p.begin().key(), "coins");  // the caller's entry keeps its place
  }
}

TEST_F(AnalyticsTest, SessionNumberCountsRunsFromOne) {
  Start();
  hub().CustomEvent("a", nullptr, AnalyticsType::AppMetrica);
  EXPECT_EQ(appMetrica.events.back().second["session_id"], "1");
  EXPECT_EQ(prefs.GetInt("session_id"), 2);
  Start();  // the next run
  EXPECT_EQ(hub().SessionId(), 2);
  EXPECT_EQ(prefs.GetInt("session_id"), 3);
}

TEST_F(AnalyticsTest, MasksReachExactlyTheBackEndsTheyName) {
  struct Case {
    AnalyticsType mask;
    const char* reached;
  } cases[] = {{AnalyticsType::AppMetrica, "M"},
               {AnalyticsType::UA, "BA"},
               {AnalyticsType::All, "FMBA"},
               {AnalyticsType::Facebook, "F"}};
  for (const Case& c : cases) {
    Start();
    // The doubles are shared by all cases, so what the previous case left would otherwise show up
    // in Reached().
    facebook.events.clear(), appMetrica.events.clear(), firebase.events.clear(),
        appsFlyer.events.clear();
    hub().CustomEvent("e", {{"n", 5}}, c.mask);
    EXPECT_EQ(Reached(), c.reached) << AnalyticsTypeName(c.mask);
  }
  // Text back-ends get the parameters as texts, in dictionary order.
  ASSERT_EQ(firebase.events.size(), 0u);
  Start();
  hub().CustomEvent("e", {{"n", 5}, {"f", 1.5}}, AnalyticsType::UA);
  const auto& fb = firebase.events.at(0).second;
  // The caller's two parameters come first and the six defaults follow, which puts secs_in_game at
  // index 7.
  ASSERT_EQ(fb.size(), 8u);
  EXPECT_EQ(fb[0], (sdk::FirebaseParameter{"n", "5"}));
  EXPECT_EQ(fb[1], (sdk::FirebaseParameter{"f", "1.5"}));
  EXPECT_EQ(appsFlyer.events.at(0).second.at(7),
            (std::pair<std::string, std::string>{"secs_in_game", "0"}));
}

TEST_F(AnalyticsTest, RecordFormHasItsTextAndEachBackEndLogsIt) {
  AnalyticsEvent bare("day_1_session");
  EXPECT_EQ(bare.ToString(), "day_1_session ()");
  AnalyticsEvent event("day_1_session");
  event.AddParameter("a", 1);
  event.AddParameter("b", "2");
  EXPECT_EQ(event.ToString(), R"(day_1_session ("a": "1", "b": "2"))");

  Start();
  LogCapture log;
  event.AddParameter("a", 9);  // a duplicate keeps the first value
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  hub().CustomEvent(event, AnalyticsType::UA, /*useStaticParams=*/false);
  EXPECT_EQ(Reached(), "BA");
  EXPECT_EQ(firebase.events[0].second.size(), 2u);  // no defaults
  EXPECT_TRUE(
      log.Contains(LogLevel::Debug, R"([event_firebase] day_1_session ("a": "1", "b": "2"))"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Debug, R"([event_appsflyer] day_1_session ("a": "1", "b": "2"))"));

  AnalyticsEvent none("day_2_session");
  // Null parameters must count as an empty set here: only the six defaults arrive.
  none.SetParameters(nullptr);
  hub().CustomEvent(none, AnalyticsType::Appsflyer, /*useStaticParams=*/true);
  EXPECT_EQ(appsFlyer.events.back().second.size(), 6u);
}

TEST_F(AnalyticsTest, PlainFormWritesOneDebugLineWithTheMaskName) {
  Start();
  LogCapture log;
  hub().CustomEvent("segment", {{"b", ""}}, AnalyticsType::AppMetrica);
  const std::string expected =
      "AppMetrica:\nsegment\nb: \nevent_timestamp: " + std::to_string(NowMs()) +
      "\nlevel_number: 0\nsession_id: 1\nstage_number: 1\ncoins: 0\nsecs_in_game: 0\n";
  EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{expected});
}

TEST_F(AnalyticsTest, PauseAndResumeStampTheTimeAndALongPauseEndsTheSession) {
  Start();
  EXPECT_EQ(hub().SessionPauseTimestampMilliseconds(), 0);
  EXPECT_FALSE(hub().SendSessionEndEvent(Json::object()));
  world->SetPaused(true);
  const std::string paused = std::to_string(NowMs());
  EXPECT_EQ(prefs.GetString("session_pause_time"), paused);
  // One millisecond short of the limit: at 999 ms the session goes on, at 1000 ms it has ended.
  clock.Advance(999ms);
  world->SetPaused(true);  // no change, no new stamp
  EXPECT_EQ(prefs.GetString("session_pause_time"), paused);
  EXPECT_FALSE(hub().SendSessionEndEvent(Json::object()));
  clock.Advance(1ms);
  EXPECT_TRUE(hub().SendSessionEndEvent(Json::object()));
  ASSERT_EQ(appMetrica.events.size(), 1u);
  EXPECT_EQ(appMetrica.events[0].first, "session_end");
  // The event carries the moment of the pause, not the moment one second later when it is sent.
  EXPECT_EQ(appMetrica.events[0].second["end_timestamp"], paused);
  world->SetPaused(false);
  EXPECT_EQ(prefs.GetString("session_pause_time"), std::to_string(NowMs()));

  // Text that is not wholly a number, such as "12x", and a number too large for 64 bits both read
  // as 0, the same as no saved pause.
  for (const char* bad : {"", "abc", "12x", "99999999999999999999"}) {
    prefs.SetString("session_pause_time", bad);
    EXPECT_EQ(hub().SessionPauseTimestampMilliseconds(), 0) << bad;
  }
}

TEST_F(AnalyticsTest, SocialNetworkInitialisesOnceAndActivatesOnEveryResume) {
  Start();
  ASSERT_TRUE(facebook.pendingInit);
  EXPECT_EQ(facebook.activations, 0);
  facebook.initialized = true;
  facebook.pendingInit();
  EXPECT_EQ(facebook.activations, 1);
  world->SetPaused(true);
  EXPECT_EQ(facebook.activations, 1);
  world->SetPaused(false);
  EXPECT_EQ(facebook.activations, 2);
}

TEST_F(AnalyticsTest, AttributionStartsWithTheKeysFromTheSettingsAndNeverLogsThem) {
  Settings settings(Json{{"ads", {{"appsflyer_key", "KEY-123"}, {"bundle_id", "com.example.x"}}}});
  // Opened before Start so that the lines written during the SDK setup are searched as well.
  LogCapture log;
  Start(TolmarAdsData::FromSettings(settings));
  // The key and the app id have to be set before InitSdk is called.
  EXPECT_EQ(appsFlyer.calls, (std::vector<std::string>{"key KEY-123", "app com.example.x",
                                                       "init KEY-123 AppsFlyerObject"}));
  hub().CustomEvent("e", nullptr, AnalyticsType::All);
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.text.find("KEY-123"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("com.example.x"), std::string::npos) << line.text;
  }
  // The shipped key lives in the settings file, not in the program.
  EXPECT_EQ(TolmarAdsData{}.AppsFlyerKey, "");
  std::string error;
  auto shipped = Settings::Load(FW_SOURCE_DIR "/assets/settings.json", "", &error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(TolmarAdsData::FromSettings(*shipped).AppsFlyerKey, "Qm4vTr8LwZ2yHk7NpX3sJd");
}

TEST_F(AnalyticsTest, BackEndsMissEventsBeforeTheyStartAndLeaveWhenDestroyed) {
  // Start is not used because its frame would already register the adapters, and this test needs
  // an event from before that.
  world = std::make_unique<World>(WorldServices{.clock = &clock, .preferences = &prefs});
  GameObject* root = InstallAnalytics(*world, {.appMetrica = &appMetrica}, {});
  hub().CustomEvent("early", nullptr, AnalyticsType::AppMetrica);
  world->Frame(0.1f);
  hub().CustomEvent("late", nullptr, AnalyticsType::AppMetrica);
  // The early event was dropped, not queued: nothing but "late" arrives after the frame.
  ASSERT_EQ(appMetrica.events.size(), 1u);
  EXPECT_EQ(appMetrica.events[0].first, "late");
  world->Destroy(root->GetComponent<AnalyticsManager>());
  world->Frame(0.1f);
  EXPECT_TRUE(hub().managers().empty());
  hub().CustomEvent("gone", nullptr, AnalyticsType::AppMetrica);
  EXPECT_EQ(appMetrica.events.size(), 1u);
  // The hub lives under this object, so removing it at once leaves Instance with nothing to
  // return.
  world->DestroyImmediate(root);
  EXPECT_EQ(TolmarAdsAnalytics::Instance(*world), nullptr);
}

TEST(AnalyticsTypeTest, NamesOfMasks) {
  EXPECT_EQ(AnalyticsTypeName(AnalyticsType::AppMetrica), "AppMetrica");
  // UA covers two back-ends but has a name of its own, so it is not spelled out as a list.
  EXPECT_EQ(AnalyticsTypeName(AnalyticsType::UA), "UA");
  EXPECT_EQ(AnalyticsTypeName(AnalyticsType::Facebook | AnalyticsType::AppMetrica),
            "Facebook, AppMetrica");
  EXPECT_EQ(AnalyticsTypeName(static_cast<AnalyticsType>(16)), "16");
}

}  // namespace
}  // namespace fw
