#pragma once
// Owns the ad mediation SDK: starts it, rations interstitials by timers,
// keeps the callbacks of the current request (each cleared after it fires
// once, so a reward delivered twice, or after the close, pays once) and
// reports every ad step to analytics.
//
// What the SDK's wrapper keeps class-wide lives in AdManager::Shared, one per
// world, so each world (each test) starts afresh.
#include <functional>
#include <string>

#include "ads/ad_error.h"
#include "ads/tolmar_ads_config.h"
#include "ads/tolmar_ads_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/json/json.h"
#include "sdk/ads/mediation_sdk.h"

namespace fw {

class World;

class AdManager : public Component, public sdk::IMediationListener {
  FW_COMPONENT(AdManager)
 public:
  struct Shared {
    AdManager* Instance = nullptr;
    float InterstitialTimer = 0.f;  // seconds since the last ad
    bool SwipeDone = false;         // the interstitial timer runs only once set
    bool IsSkipAd = false;          // test switch: rewards at once, no interstitials
  };
  static Shared& Of(World& world);
  static AdManager* Instance(World& world) { return Of(world).Instance; }

  using Action = std::function<void()>;
  using ErrorAction = std::function<void(const AdError&)>;

  // Handed in by the composition root before the component wakes.
  void Inject(sdk::IMediationSdk* sdk, std::function<void(float)> setListenerVolume);

  std::string YOUR_APP_KEY;
  TolmarAdsData tolmarAdsData;
  TolmarAdsConfig tolmarAdsConfig;

  void ShowRewardedVideo(Action closedCommonAction, Action finishedCommonAction, Action finishedSuccessAction,
                         ErrorAction errorAction, const std::string& placement);
  bool ShowInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                        const std::string& placement);
  bool ShowInterstitialStartSession(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                    const std::string& placement);
  bool isRewardedVideoAvailable() const;
  bool isInterstitialReady() const;
  void ShowBanner();
  void HideBanner();

  Event<bool> OnRewardedVideoAvailabilityChangedEvent;
  Event<> OnInterstitialAdReadyEvent;
  // Raised for every rewarded callback and every interstitial close of the SDK.
  Event<> OnRewardedVideoAdRewarded;
  Event<> OnInterstitialAdClosed;

  bool wasFirstInterstitialCountdown() const { return m_WasFirstInterstitialCountdown; }
  bool activeBanner() const { return m_ActiveBanner; }

  // The SDK's callbacks.
  void RewardedVideoAdOpenedEvent() override;
  void RewardedVideoAdClosedEvent() override;
  void RewardedVideoAdStartedEvent() override;
  void RewardedVideoAdEndedEvent() override;
  void RewardedVideoAdRewardedEvent(const sdk::MediationPlacement& placement) override;
  void RewardedVideoAdShowFailedEvent(const sdk::MediationError& error) override;
  void RewardedVideoAvailabilityChangedEvent(bool available) override;
  void InterstitialAdReadyEvent() override;
  void InterstitialAdLoadFailedEvent(const sdk::MediationError& error) override;
  void InterstitialAdShowSucceededEvent() override;
  void InterstitialAdShowFailedEvent(const sdk::MediationError& error) override;
  void InterstitialAdClickedEvent() override;
  void InterstitialAdOpenedEvent() override;
  void InterstitialAdClosedEvent() override;
  void BannerAdLoadedEvent() override;
  void BannerAdLoadFailedEvent(const sdk::MediationError& error) override;
  void BannerAdClickedEvent() override;
  void BannerAdScreenPresentedEvent() override;
  void BannerAdScreenDismissedEvent() override;
  void BannerAdLeftApplicationEvent() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // `timed`: the first-countdown and interval rules apply.
  bool RequestInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                           const std::string& placement, bool timed);
  void AnalyticsSendRewardedShow();
  void Send(const std::string& name, Json params);
  void SetVolume(float volume);
  // Calls the action held in `slot` once: the slot is emptied first, so a
  // callback that arrives again finds nothing to call.
  static void Fire(Action& slot);
  static void Fire(ErrorAction& slot, const AdError& error);

  sdk::IMediationSdk* sdk_ = nullptr;
  std::function<void(float)> setListenerVolume_;
  bool duplicate_ = false;
  Event<bool>::Token pauseToken_ = 0;

  bool m_RewardedVideoAdClosed = false;
  bool m_RewardedVideoAdRewarded = false;
  bool rewardedShowReported_ = false;  // this video's success went out
  std::string m_rewardedPlacement;
  std::string m_InterstitialPlacement;
  Action OnRewardedVideoAdClosedCommonAction;
  Action OnRewardedVideoAdFinishedCommonAction;
  Action OnRewardedVideoAdFinishedSuccessAction;
  ErrorAction OnRewardedVideoAdErrorAction;
  Action OnInterstitialAdClosedCommonAction;
  ErrorAction OnInterstitialAdErrorAction;
  RoutineHandle rewardedClosedReport_;
  RoutineHandle interstitialReload_;
  bool m_ActiveBanner = false;
  bool m_WasFirstInterstitialCountdown = false;
};

}  // namespace fw
