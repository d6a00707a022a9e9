#pragma once
// The ad mediation SDK as the game uses it: start per ad unit, load and show
// interstitials and rewarded videos, load, display and hide one banner, and
// twenty callbacks, all delivered on the main thread.
#include <string>

namespace fw::sdk {

enum class AdUnit { RewardedVideo, Interstitial, Banner };

// An error as the SDK reports it.
struct MediationError {
  int code = 0;
  std::string description;
};

// The placement record that comes with a reward.
struct MediationPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

class IMediationListener {
 public:
  virtual ~IMediationListener() = default;
  // Rewarded videos.
  virtual void RewardedVideoAdOpenedEvent() = 0;
  virtual void RewardedVideoAdClosedEvent() = 0;
  virtual void RewardedVideoAdStartedEvent() = 0;
  virtual void RewardedVideoAdEndedEvent() = 0;
  virtual void RewardedVideoAdRewardedEvent(const MediationPlacement& placement) = 0;
  virtual void RewardedVideoAdShowFailedEvent(const MediationError& error) = 0;
  virtual void RewardedVideoAvailabilityChangedEvent(bool available) = 0;
  // Interstitials.
  virtual void InterstitialAdReadyEvent() = 0;
  virtual void InterstitialAdLoadFailedEvent(const MediationError& error) = 0;
  virtual void InterstitialAdShowSucceededEvent() = 0;
  virtual void InterstitialAdShowFailedEvent(const MediationError& error) = 0;
  virtual void InterstitialAdClickedEvent() = 0;
  virtual void InterstitialAdOpenedEvent() = 0;
  virtual void InterstitialAdClosedEvent() = 0;
  // The banner.
  virtual void BannerAdLoadedEvent() = 0;
  virtual void BannerAdLoadFailedEvent(const MediationError& error) = 0;
  virtual void BannerAdClickedEvent() = 0;
  virtual void BannerAdScreenPresentedEvent() = 0;
  virtual void BannerAdScreenDismissedEvent() = 0;
  virtual void BannerAdLeftApplicationEvent() = 0;
};

class IMediationSdk {
 public:
  virtual ~IMediationSdk() = default;
  // At most one listener; null removes it.
  virtual void SetListener(IMediationListener* listener) = 0;
  virtual void SetAdaptersDebug(bool enabled) = 0;
  virtual void Init(const std::string& appKey, AdUnit unit) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  // The standard banner size at the bottom of the screen.
  virtual void LoadBanner() = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace fw::sdk
