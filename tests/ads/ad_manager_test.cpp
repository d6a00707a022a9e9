/*
 * Drives the ad manager, the gate for rewarded videos and ad analytics against a simulated
 * network. Time moves only when a test runs frames, so timers and callback order are repeatable.
 * The fixture turns callbacks and analytics events into two lists of strings, which tests compare
 * whole, so a missing, extra or reordered entry fails. Derived fixtures change the network profile
 * before the network is built. The test of a network without videos builds its own world, and the
 * profile test needs none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/analytics_installer.h"
#include "ads/tolmar_ads_analytics.h"
#include "ads/tolmar_ads_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "meta/ui/notification_panel_view.h"
#include "sdk/ads/simulated_mediation.h"
#include "support/instant_network.h"

namespace fw {
namespace {

constexpr float kDt = 0.25f;  // exact in binary: timers land on whole seconds

using test::InstantNetwork;

class AdsTest : public ::testing::Test {
 protected:
  // Taking the profile here lets a derived fixture alter the network's behaviour before it exists;
  // plain tests get the instant one.
  explicit AdsTest(sdk::MediationProfile profile = InstantNetwork()) : network(std::move(profile), 1) {}

  void SetUp() override {
    InstallAnalytics(world, {}, TolmarAdsData{});
    // Stores the name plus the placement when there is one: "rewarded_start gift", but just
    // "banner_show".
    TolmarAdsAnalytics::Instance(world)->OnEventSent.Add(
        [this](const std::string& name, const Json& params, AnalyticsType) {
          events.push_back(name + (params.contains("placement") ? " " + params["placement"].get<std::string>() : ""));
        });
    GameObject* go = world.CreateObject("Ads");
    // The object stays inactive until the network and the volume callback are injected and both
    // components are attached, so the first frames find everything in place.
    go->SetActive(false);
    ads = go->AddComponent<AdManager>();
    ads->Inject(&network, [this](float v) { volume = v; });
    go->AddComponent<TolmarAdsManager>();
    toast = world.CreateObject("Toast")->AddComponent<NotificationPanelView>();
    go->SetActive(true);
    Frame();  // starts the network
    Frame();  // its first loads arrive
  }
  // The network ticks first, so whatever it reports is already there when the world runs the same
  // step.
  void Frame() {
    network.Tick(kDt);
    world.Frame(kDt);
  }
  void Seconds(float s) {
    // Adding a half before truncating rounds to the nearest whole frame: 0.5 s gives 2 frames, 10
    // s gives 40.
    for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) Frame();
  }
  float Timer() { return AdManager::Of(world).InterstitialTimer; }
  // A rewarded request through the gate, recording what it calls back.
  void TryRewarded(const std::string& placement = "wheel_spin") {
    TolmarAdsManagerProxy::TryShowRewardedVideo(
        world, [this] { calls.push_back("closed"); }, [this] { calls.push_back("finished"); },
        [this] { calls.push_back("success"); }, [this](const AdError& e) { calls.push_back("error" + e.description); },
        placement);
  }

  sdk::SimulatedMediation network;  // outlives the world's objects that use it
  World world;
  AdManager* ads = nullptr;
  NotificationPanelView* toast = nullptr;
  // Written by the callback given to the ad manager; tests expect 0 while a video is open and 1
  // again afterwards.
  float volume = 1.f;
  std::vector<std::string> events;
  std::vector<std::string> calls;
};

TEST_F(AdsTest, TimedInterstitialsWaitForTheFirstCountdownAndTheIntervalWhileStartSessionOnesDoNot) {
  ASSERT_TRUE(network.initialised(sdk::AdUnit::Banner));
  // Tops the timer up to exactly 10 from whatever the set-up frames left, since the log text
  // checked below contains that number.
  Seconds(10.f - Timer());
  ASSERT_TRUE(ads->isInterstitialReady());
  LogCapture log;
  bool closed = false;
  EXPECT_FALSE(ads->ShowInterstitial([&] { closed = true; }, nullptr, "between_levels"));
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "Firts InterstitialTimeout: 10 < 20")) << log.Texts(LogLevel::Debug)[0];
  // Accepted at the very moment the timed request was refused, and it sets the timer back to 0.
  EXPECT_TRUE(ads->ShowInterstitialStartSession(nullptr, nullptr, "app_launch"));
  EXPECT_EQ(Timer(), 0.f);
  Seconds(1.f);  // the interstitial closes by itself
  EXPECT_EQ(events, (std::vector<std::string>{"interstitial_start app_launch", "interstitial_show app_launch"}));
  EXPECT_FALSE(closed);  // a refused request never calls back

  Seconds(25.f);  // first countdown over; 25 s since the close
  ASSERT_TRUE(ads->wasFirstInterstitialCountdown());
  log.Clear();
  EXPECT_FALSE(ads->ShowInterstitial(nullptr, nullptr, "between_levels"));
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "25 < 30"));
  Seconds(5.f);  // equal to the interval passes
  EXPECT_TRUE(ads->ShowInterstitial([&] { closed = true; }, nullptr, "between_levels"));
  Seconds(1.f);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(ads->isInterstitialReady());  // a new one was requested

  // A rewarded video's close restarts the interval like an interstitial.
  Seconds(30.f);
  TryRewarded();
  Seconds(2.f);
  Seconds(20.f);
  // Without the restart more than 50 seconds would have counted and the request would pass. At
  // most 22 have gone by since the video closed, which is short of 30.
  EXPECT_FALSE(ads->ShowInterstitial(nullptr, nullptr, "between_levels"));
}

// Videos that never end by themselves: the test plays the network's part.
struct ManualVideoAds : AdsTest {
  static sdk::MediationProfile Endless() {
    sdk::MediationProfile p = InstantNetwork();
    // Far longer than any test runs, so the simulated network does not close the video and
    // interfere with the callbacks the test makes by hand.
    p.videoSeconds = 1e6;
    return p;
  }
  ManualVideoAds() : AdsTest(Endless()) {}
};

// Reward and close in either order pay once, after both; a close without a
// reward reports "rewarded_closed" one frame later.
TEST_F(ManualVideoAds, RewardedVideoPaysOnceWhateverTheOrderOfRewardAndClose) {
  // The third case repeats the reward before and after the close and still expects a single
  // "success". In the second, the reward comes late but is still paid, after "rewarded_closed" has
  // gone out.
  struct Case {
    std::vector<std::string> sequence;  // network callbacks, each a frame apart
    std::vector<std::string> calls;
    std::vector<std::string> events;
  } cases[] = {
      {{"reward", "close"}, {"finished", "closed", "success"}, {"rewarded_start gift", "rewarded_show gift"}},
      {{"close", "reward"}, {"closed", "finished", "success"},
       {"rewarded_start gift", "rewarded_closed gift", "rewarded_show gift"}},
      {{"reward", "reward", "close", "reward"}, {"finished", "closed", "success"},
       {"rewarded_start gift", "rewarded_show gift"}},
      {{"close"}, {"closed"}, {"rewarded_start gift", "rewarded_closed gift"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sequence));
    Seconds(1.f);  // past the gate's half second
    events.clear();
    calls.clear();
    TryRewarded("gift");
    Frame();  // the network opens the video
    EXPECT_EQ(volume, 0.f);
    for (const std::string& step : c.sequence) {
      if (step == "reward")
        ads->RewardedVideoAdRewardedEvent({"DefaultRewardedVideo", "coins", 1});
      else
        ads->RewardedVideoAdClosedEvent();
      // Two frames per step give the event delayed by one frame time to go out before the next
      // callback. That is why close-then-reward records "rewarded_closed" ahead of
      // "rewarded_show".
      Frame();
      Frame();
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(volume, 1.f);
    EXPECT_FALSE(TolmarAdsManagerProxy::Of(world).IsUnderShowing);
    // The callbacks above went straight to the ad manager, so the network still has its video
    // open. It is closed after the checks, and anything this records is cleared when the next case
    // starts.
    network.CloseByViewer();  // the network's own video leaves the screen
    Frame();
  }
}

TEST_F(AdsTest, TheGateRefusesWhileShowingWithinHalfASecondAndWithoutAVideo) {
  TryRewarded();
  // Refused at once through its own error callback, while the first request carries on. Both write
  // to the same list, so the first one's callbacks appear after this error.
  TryRewarded();  // same frame
  EXPECT_EQ(calls, (std::vector<std::string>{"error  不能显示激励视频UnderShowing   "}));
  Seconds(2.f);  // the video plays out and pays
  EXPECT_EQ(calls, (std::vector<std::string>{"error  不能显示激励视频UnderShowing   ", "finished", "closed",
                                             "success"}));
  calls.clear();
  TryRewarded();  // a quarter of a second after the close
  // The descriptions are compared whole, padding spaces included; the reason's name inside tells
  // this refusal from the earlier one.
  EXPECT_EQ(calls, (std::vector<std::string>{"error  不能显示激励视频Timer   "}));
  EXPECT_TRUE(TolmarAdsManagerProxy::CantShowByTimerOrUnderShowing(world));
  // Neither of these refusals puts up a toast, unlike the one for a missing video.
  EXPECT_TRUE(toast->shown.empty());
  Seconds(0.5f);
  EXPECT_EQ(TolmarAdsManagerProxy::GetCantShow(world), TolmarAdsManagerProxy::CantShowReason::None);
}

TEST(AdsGateTest, WithoutAVideoTheGateShowsAToastAndSendsNothing) {
  sdk::MediationProfile dry = InstantNetwork();
  // A fill of 0 leaves no rewarded video to offer, and it has to be set before the network is
  // built from the profile.
  dry.rewarded.fill = 0.0;
  sdk::SimulatedMediation network(dry, 2);
  World world;
  InstallAnalytics(world, {}, TolmarAdsData{});
  int sent = 0;
  // Subscribed before the ads object becomes active, so an event sent during start-up would be
  // counted too.
  TolmarAdsAnalytics::Instance(world)->OnEventSent.Add([&](const std::string&, const Json&, AnalyticsType) { ++sent; });
  GameObject* go = world.CreateObject("Ads");
  go->SetActive(false);
  go->AddComponent<AdManager>()->Inject(&network, nullptr);
  go->AddComponent<TolmarAdsManager>();
  go->SetActive(true);
  auto* toast = world.CreateObject("Toast")->AddComponent<NotificationPanelView>();
  // Eight frames are 2 seconds, well past the gate's half second, so the refusal can come only
  // from the missing video and not from the timer.
  for (int i = 0; i < 8; ++i) {
    network.Tick(kDt);
    world.Frame(kDt);
  }
  std::vector<std::string> errors;
  TolmarAdsManagerProxy::TryShowRewardedVideo(
      world, nullptr, nullptr, nullptr, [&](const AdError& e) { errors.push_back(e.description); }, "gift");
  EXPECT_EQ(errors, (std::vector<std::string>{"  不能显示激励视频NotAvailable   "}));
  EXPECT_EQ(toast->shown, (std::vector<std::string>{"错误!请稍后重试 "}));
  EXPECT_EQ(sent, 0);
  EXPECT_FALSE(TolmarAdsManagerProxy::CantShowByTimerOrUnderShowing(world));
}

TEST_F(AdsTest, AVideoClosedEarlyPaysNothing) {
  TryRewarded();
  Frame();
  // Closes after one frame, before the video has played long enough to reward. "rewarded_show" is
  // therefore absent from the events below, as it goes with the payout.
  network.CloseByViewer();
  Seconds(1.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded_start wheel_spin", "rewarded_closed wheel_spin"}));
  EXPECT_FALSE(TolmarAdsManagerProxy::Of(world).IsUnderShowing);
}

TEST_F(AdsTest, SkipAdRewardsAtOnceWithoutEventsAndNeverShowsInterstitials) {
  AdManager::Of(world).IsSkipAd = true;
  // Long enough to pass both the first countdown and the interval, so the interstitial refusals
  // below come from the skip flag.
  Seconds(40.f);
  TryRewarded();
  // Checked without running a frame, so the callbacks come from inside the request itself.
  // "success" precedes "closed" here, the reverse of a video that really plays.
  EXPECT_EQ(calls, (std::vector<std::string>{"finished", "success", "closed"}));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(TolmarAdsManagerProxy::Of(world).IsUnderShowing);
  EXPECT_FALSE(ads->ShowInterstitial(nullptr, nullptr, "between_levels"));
  EXPECT_FALSE(ads->ShowInterstitialStartSession(nullptr, nullptr, "app_launch"));
}

TEST_F(AdsTest, ABannerThatLoadsWhileHiddenStaysHidden) {
  ads->HideBanner();
  network.LoadBanner();
  Frame();
  EXPECT_FALSE(network.bannerVisible());
  // Shows the banner loaded while hidden, with no new load needed. Neither that load nor this call
  // sends an event; the next load does.
  ads->ShowBanner();
  EXPECT_TRUE(network.bannerVisible());
  network.LoadBanner();
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"banner_show"}));  // only the load while wanted
}

struct FailingAds : AdsTest {
  static sdk::MediationProfile Failing() {
    sdk::MediationProfile p = InstantNetwork();
    // Makes each attempt to show an ad fail, though loading still works.
    p.showFailureRate = 1.0;
    return p;
  }
  FailingAds() : AdsTest(Failing()) {}
};

TEST_F(FailingAds, ShowFailuresReachAnalyticsAndTheCallerAndFreeTheGate) {
  // Passes the interstitial timers, so the later request is accepted and fails in the network
  // instead of being refused.
  Seconds(40.f);
  TryRewarded("gift");
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"errorShow failed"}));
  EXPECT_FALSE(TolmarAdsManagerProxy::Of(world).IsUnderShowing);
  std::string error;
  // True means the request was accepted, not that an ad appeared: the failure arrives through the
  // callback on the next frame.
  EXPECT_TRUE(ads->ShowInterstitial(nullptr, [&](const AdError& e) { error = e.description; }, "between_levels"));
  Frame();
  EXPECT_EQ(error, "Show failed");
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded_start gift", "rewarded_failed gift",
                                              "interstitial_start between_levels",
                                              "interstitial_failed between_levels"}));
}

TEST(MediationProfileTest, ReadsTheSettingsAndNamesWhatIsWrong) {
  sdk::MediationProfile p;
  std::string error;
  ASSERT_TRUE(sdk::MediationProfile::FromJson(
      Json::parse(R"({"rewarded": {"fill": 0.5, "load_seconds": 3}, "reward": "after_close", "instant_rewards": true})"),
      p, &error))
      << error;
  EXPECT_EQ(p.rewarded.fill, 0.5);
  EXPECT_EQ(p.rewarded.loadSeconds, 3.0);
  EXPECT_EQ(p.reward, "after_close");
  EXPECT_TRUE(p.instantRewards);
  // Four kinds of bad input: a number out of range, an unknown word, text where a number belongs,
  // and a root that is not an object. Each must fail with a message naming "ad_network".
  for (const char* bad : {R"({"rewarded": {"fill": 2}})", R"({"reward": "sometimes"})",
                          R"({"video_seconds": "long"})", R"([1])"}) {
    sdk::MediationProfile q;
    EXPECT_FALSE(sdk::MediationProfile::FromJson(Json::parse(bad), q, &error)) << bad;
    EXPECT_NE(error.find("ad_network"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fw
