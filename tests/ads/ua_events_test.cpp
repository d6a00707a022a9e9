/*
 * Checks when the milestone events for sessions, day-one returns, levels and watched ads go out,
 * and what the stored record holds afterwards. An Install stands for one installation and keeps
 * preferences and wall clock; each GameRun over it is one start of the game, whose constructor
 * wires analytics, ads and the controller together and runs three frames. Events reach the tests
 * through a listener on the analytics hub that fills sent. Counts pass from run to run through the
 * AnalyticsData preference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/ads_installer.h"
#include "ads/analytics_installer.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/ua_events_controller.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "remote_config/firebase_manager.h"
#include "sdk/ads/simulated_mediation.h"
#include "support/instant_network.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

// The installation: its preferences and wall clock outlive every start.
struct Install {
  MemoryPreferences prefs;
  ManualClock clock;
};

// One run of the game's analytics with a remote configuration service that
// reports ready (or not).
struct GameRun {
  explicit GameRun(Install& install, bool ready = true)
      : network(test::InstantNetwork(), 5),
        world(WorldServices{.clock = &install.clock, .random = &random, .preferences = &install.prefs}),
        runner(world) {
    // No SDK back-ends are installed; the hub's OnEventSent is watched instead.
    InstallAnalytics(world, {}, TolmarAdsData{});
    ads = InstallAds(world, &network, TolmarAdsData{}, TolmarAdsConfig{}, {});
    TolmarAdsAnalytics::Instance(world)->OnEventSent.Add(
        [this](const std::string& name, const Json& params, AnalyticsType mask) {
          if (mask != AnalyticsType::UA) return;  // the ad manager's own reports
          EXPECT_TRUE(params.empty()) << name << " " << params.dump();
          sent.push_back(name);
        });
    firebase = world.CreateObject("Firebase")->AddComponent<FirebaseManager>();
    firebase->IsReady = ready;
    ua = world.CreateObject("UA")->AddComponent<UAEventsController>();
    // Enough frames for the controller to start and count the session, so sent is already filled
    // when a test gets the run; with ready false it is still empty.
    runner.Frames(3);
  }
  SeededRandomSource random{3};
  sdk::SimulatedMediation network;
  World world;
  AdManager* ads = nullptr;
  headless::HeadlessRunner runner;
  FirebaseManager* firebase = nullptr;
  UAEventsController* ua = nullptr;
  std::vector<std::string> sent;
};

TEST(UAEventsTest, TheFirstStartCountsSessionOneAndSendsNoDayOneEvent) {
  Install install;
  GameRun run(install);
  EXPECT_EQ(run.sent, std::vector<std::string>{"sessions_start_1"});
  ASSERT_TRUE(install.prefs.HasKey("AnalyticsData"));
  const Json stored = Json::parse(install.prefs.GetString("AnalyticsData"));
  EXPECT_EQ(stored["m_firstLaunch"], "2026-01-01T00:00:00Z");
  EXPECT_EQ(stored["m_sessionsCount"], 1);
  EXPECT_EQ(stored["m_loggedSession"], 1);
  EXPECT_EQ(stored["m_dayOneEventSended"], false);
  // The members in their stored order.
  std::vector<std::string> members;
  for (auto it = stored.begin(); it != stored.end(); ++it) members.push_back(it.key());
  EXPECT_EQ(members, (std::vector<std::string>{"m_firstLaunch", "m_loggedSession", "m_sessionsCount", "m_loggedSet",
                                               "m_watchedAdsCount", "m_loggedWatchedAds", "m_adsClickedCount",
                                               "m_dayOneEventSended", "m_dayOneLongSessionSended",
                                               "m_dayTwoLongSessionSended", "m_dayThreeLongSessionSended",
                                               "m_longSessionSended"}));
}

TEST(UAEventsTest, SessionMilestonesGoOutOnceAtTheirSession) {
  Install install;
  std::vector<std::vector<std::string>> perRun;
  for (int i = 0; i < 5; ++i) {
    // Each run ends with its iteration, so the next one has nothing but the preferences to count
    // from. No day passes between the runs, which keeps day_1_session out of the lists.
    GameRun run(install);
    perRun.push_back(run.sent);
  }
  EXPECT_EQ(perRun[1], std::vector<std::string>{});
  EXPECT_EQ(perRun[2], std::vector<std::string>{"sessions_start_3"});
  EXPECT_EQ(perRun[3], std::vector<std::string>{});
  EXPECT_EQ(perRun[4], std::vector<std::string>{"sessions_start_5"});
}

TEST(UAEventsTest, NothingIsCountedWhileTheServiceIsNotReady) {
  Install install;
  {
    GameRun run(install, false);
    run.runner.Frames(30);
    EXPECT_TRUE(run.sent.empty());
    // Not even an empty record may be written while waiting.
    EXPECT_FALSE(install.prefs.HasKey("AnalyticsData"));
    run.firebase->IsReady = true;
    run.runner.Frames(1);
    EXPECT_EQ(run.sent, std::vector<std::string>{"sessions_start_1"});
  }
}

TEST(UAEventsTest, ADayOneReturnIsReportedOnceInsideItsWindow) {
  struct Case {
    std::chrono::hours after;
    std::vector<std::string> expected;
    std::vector<std::string> anHourLater;
  };
  // Day one is tested at 36 h (inside), 50 h (too late) and 23 h (too early). An hour later the 23
  // h case stands at 24 h and sends the event, while the 36 h case has sent it already and does
  // not repeat it.
  for (const Case& c : {Case{36h, {"day_1_session"}, {"sessions_start_3"}}, Case{50h, {}, {"sessions_start_3"}},
                        Case{23h, {}, {"sessions_start_3", "day_1_session"}}}) {
    Install install;
    { GameRun first(install); }
    install.clock.Advance(c.after);
    GameRun again(install);
    EXPECT_EQ(again.sent, c.expected) << c.after.count() << " h";
    install.clock.Advance(1h);
    GameRun later(install);  // the third session
    EXPECT_EQ(later.sent, c.anHourLater) << c.after.count() << " h";
  }
}

TEST(UAEventsTest, AFirstCountedLevelEightSendsTheMilestonesBelowItInOrder) {
  Install install;
  GameRun run(install);
  run.sent.clear();
  // No level was reported before, so 8 passes the milestones 1, 3 and 7 in one call.
  run.ua->LevelCompleted(8);
  EXPECT_EQ(run.sent, (std::vector<std::string>{"level_1_finished", "level_3_finished", "level_7_finished"}));
  run.sent.clear();
  run.ua->LevelCompleted(9);
  run.ua->LevelCompleted(14);
  EXPECT_EQ(run.sent, std::vector<std::string>{"level_14_finished"});
  // The last milestone sent is stored rather than the last level: in a later test, level 8 leaves
  // a stored 7 as it is.
  EXPECT_EQ(Json::parse(install.prefs.GetString("AnalyticsData"))["m_loggedSet"], 14);
}

TEST(UAEventsTest, WatchedAdsCountRewardsAndInterstitialClosesAcrossRuns) {
  Install install;
  {
    GameRun run(install);
    run.sent.clear();
    // Both kinds of ad share one counter: 6 closes and 3 rewards make 9, one short of the first
    // milestone.
    for (int i = 0; i < 6; ++i) run.ads->InterstitialAdClosedEvent();
    for (int i = 0; i < 3; ++i) run.ads->RewardedVideoAdRewardedEvent(sdk::MediationPlacement{});
    EXPECT_TRUE(run.sent.empty());
  }
  GameRun run(install);
  run.sent.clear();
  run.ads->RewardedVideoAdRewardedEvent(sdk::MediationPlacement{});
  EXPECT_EQ(run.sent, std::vector<std::string>{"ad_performed_inter_10"});
  // 10 + 25 = 35 passes 30 on the way, which is reported once, and nothing more follows up to 35.
  for (int i = 0; i < 25; ++i) run.ads->InterstitialAdClosedEvent();
  EXPECT_EQ(run.sent, (std::vector<std::string>{"ad_performed_inter_10", "ad_performed_inter_30"}));
  EXPECT_EQ(Json::parse(install.prefs.GetString("AnalyticsData"))["m_watchedAdsCount"], 35);
}

TEST(UAEventsTest, ALevelWonBeforeTheServiceIsReadyAddsToTheStoredRecordInsteadOfReplacingIt) {
  Install install;
  // A record from an earlier run with 4 sessions, level milestone 7 and 9 watched ads; the members
  // left out here must not make it unreadable.
  install.prefs.SetString("AnalyticsData",
                          R"({"m_firstLaunch": "2025-12-31T00:00:00Z", "m_loggedSession": 3, "m_sessionsCount": 4,)"
                          R"( "m_loggedSet": 7, "m_watchedAdsCount": 9, "m_loggedWatchedAds": 0})");
  GameRun run(install, false);
  // Level 8 is above the stored milestone 7 and below 14, so it sends nothing; the ad close after
  // it is the tenth ad.
  run.ua->LevelCompleted(8);
  run.ads->InterstitialAdClosedEvent();
  EXPECT_EQ(run.sent, std::vector<std::string>{"ad_performed_inter_10"});
  Json stored = Json::parse(install.prefs.GetString("AnalyticsData"));
  // Loading the record for these two events must not count a session; that waits for the service.
  EXPECT_EQ(stored["m_sessionsCount"], 4);
  EXPECT_EQ(stored["m_loggedSet"], 7);
  EXPECT_EQ(stored["m_firstLaunch"], "2025-12-31T00:00:00Z");
  // The session start then counts on top; the day after the first launch is today.
  run.firebase->IsReady = true;
  run.runner.Frames(1);
  EXPECT_EQ(run.sent, (std::vector<std::string>{"ad_performed_inter_10", "sessions_start_5", "day_1_session"}));
  EXPECT_EQ(Json::parse(install.prefs.GetString("AnalyticsData"))["m_sessionsCount"], 5);
}

TEST(UAEventsTest, AStoredRecordWithANegativeCountIsSetAsideAndCountingStartsAfresh) {
  Install install;
  // A session count cannot be negative, so the whole record is refused and kept under a second
  // key; the run then counts as session one instead of -3.
  install.prefs.SetString("AnalyticsData", R"({"m_firstLaunch": "2025-12-01T00:00:00Z", "m_sessionsCount": -4})");
  LogCapture log;
  GameRun run(install);
  EXPECT_EQ(run.sent, std::vector<std::string>{"sessions_start_1"});
  EXPECT_TRUE(install.prefs.HasKey("AnalyticsData.unreadable"));
  EXPECT_GE(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fw
