#pragma once
// A simulated ad network behind the mediation SDK interface: loads fill or
// fail after a latency, shows may fail, and a shown ad closes by itself after
// its length (or earlier, when the viewer closes it: an early-closed rewarded
// video pays nothing). Everything happens in Tick, on the caller's thread,
// so callbacks arrive on the main thread. Seeded: one profile and seed give
// one sequence of outcomes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/random/random.h"
#include "sdk/ads/mediation_sdk.h"

namespace fw::sdk {

struct MediationProfile {
  struct Unit {
    double fill = 1.0;         // chance that a load succeeds
    double loadSeconds = 1.0;  // from the load request to ready or failed
  };
  Unit rewarded;
  Unit interstitial;
  Unit banner{1.0, 0.5};
  double showFailureRate = 0.0;  // chance that a show fails, both full-screen kinds
  double videoSeconds = 15.0;    // length of a rewarded video
  double interstitialSeconds = 5.0;
  // When the reward arrives relative to the close: "before_close",
  // "after_close" (a moment after it) or "missing" (never).
  std::string reward = "before_close";
  double rewardDelaySeconds = 0.1;  // for "after_close"
  // Rewarded videos succeed at once without being shown (a test switch the
  // game's ad manager honours).
  bool instantRewards = false;

  // Reads the members present in `j` ("rewarded": {"fill", "load_seconds"},
  // "interstitial", "banner", "show_failure_rate", "video_seconds",
  // "interstitial_seconds", "reward", "reward_delay_seconds",
  // "instant_rewards"); false with a message naming the member at fault.
  static bool FromJson(const Json& j, MediationProfile& out, std::string* error);
};

class SimulatedMediation final : public IMediationSdk {
 public:
  SimulatedMediation(MediationProfile profile, std::uint64_t seed);

  // Advances the network's clock and delivers every callback now due.
  void Tick(double seconds);

  void SetListener(IMediationListener* listener) override { listener_ = listener; }
  void SetAdaptersDebug(bool enabled) override { adaptersDebug_ = enabled; }
  void Init(const std::string& appKey, AdUnit unit) override;
  void ShouldTrackNetworkState(bool track) override { trackNetwork_ = track; }
  void LoadBanner() override;
  void DisplayBanner() override { bannerDisplayed_ = true; }
  void HideBanner() override { bannerDisplayed_ = false; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  // What a window draws: a full-screen ad while one shows, the banner strip
  // while it is loaded and displayed.
  enum class Showing { None, Interstitial, RewardedVideo };
  Showing showing() const { return showing_; }
  double secondsLeft() const;
  bool bannerVisible() const { return bannerLoaded_ && bannerDisplayed_; }
  // The viewer closes the ad on screen now (before its end: no reward).
  void CloseByViewer();

  const MediationProfile& profile() const { return profile_; }
  bool initialised(AdUnit unit) const;
  bool paused() const { return paused_; }

 private:
  void At(double delay, std::function<void()> call);
  // A failed rewarded load is tried again after this pause.
  static constexpr double kRetrySeconds = 5.0;
  void LoadRewarded(double delay = 0.0);
  void FinishShow(bool early);
  bool Roll(double chance);

  struct Due {
    double time;
    std::uint64_t order;
    std::function<void()> call;
  };

  MediationProfile profile_;
  Random random_;
  IMediationListener* listener_ = nullptr;
  std::vector<Due> due_;
  std::uint64_t nextOrder_ = 0;
  double now_ = 0.0;
  std::vector<AdUnit> initialised_;
  bool adaptersDebug_ = true;
  bool trackNetwork_ = false;
  bool paused_ = false;
  bool rewardedAvailable_ = false;
  bool rewardedLoading_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  bool bannerLoaded_ = false;
  bool bannerDisplayed_ = false;
  Showing showing_ = Showing::None;
  double showEnds_ = 0.0;
  std::uint64_t showId_ = 0;  // tells a stale scheduled end from the current show
};

}  // namespace fw::sdk
