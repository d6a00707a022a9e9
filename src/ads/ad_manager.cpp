/*
 * Stands between game code and the ad network: requests come in with callbacks, the network
 * answers through the listener methods, and those fire the stored callbacks, raise events and send
 * analytics. Awake claims the world's single instance, OnEnable registers the listener, and Start
 * initialises the three ad units. Timer and skip flag sit in the per-world Shared, so they outlive
 * any one component. A rewarded video pays out only after both its reward and its close have
 * arrived, in either order.
 */
#include "ads/ad_manager.h"

#include "ads/tolmar_ads_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/routines/routine.h"

namespace fw {

AdManager::Shared& AdManager::Of(World& world) {
  return world.OwnedService<Shared>([] { return std::make_unique<Shared>(); });
}

void AdManager::Inject(sdk::IMediationSdk* sdk, std::function<void(float)> setListenerVolume) {
  sdk_ = sdk;
  setListenerVolume_ = std::move(setListenerVolume);
}

void AdManager::Awake() {
  // The key is copied here and Start passes it to the network, so tolmarAdsData must be filled in
  // before the component wakes.
  YOUR_APP_KEY = tolmarAdsData.IronSourceAndroidKey;
  Shared& shared = Of(world());
  if (shared.Instance && shared.Instance != this) {
    // The early return keeps a duplicate from taking over Instance or hooking the pause event; the
    // flag makes OnEnable, OnDisable and Start leave the network alone.
    duplicate_ = true;  // one per run
    world().Destroy(&gameObject());
    return;
  }
  shared.Instance = this;
  world().DontDestroyOnLoad(&gameObject());
  world().applicationPause.Replace(pauseToken_, [this](bool paused) {
    if (sdk_) sdk_->OnApplicationPause(paused);
    SetVolume(paused ? 0.f : 1.f);
  });
}

void AdManager::OnDestroy() {
  world().applicationPause.Remove(pauseToken_);
  Shared& shared = Of(world());
  // A duplicate being destroyed must not unregister the manager that is still in use.
  if (shared.Instance == this) shared.Instance = nullptr;
}

void AdManager::OnEnable() {
  if (sdk_ && !duplicate_) sdk_->SetListener(this);
}

void AdManager::OnDisable() {
  // Without the duplicate check, a dying duplicate would detach the first manager's listener.
  if (sdk_ && !duplicate_) sdk_->SetListener(nullptr);
}

void AdManager::Start() {
  if (duplicate_) return;
  if (!sdk_) {
    Log::Warning("AdManager: no ad network; ads are unavailable");
    return;
  }
  sdk_->SetAdaptersDebug(false);
  sdk_->Init(YOUR_APP_KEY, sdk::AdUnit::RewardedVideo);
  sdk_->Init(YOUR_APP_KEY, sdk::AdUnit::Interstitial);
  sdk_->Init(YOUR_APP_KEY, sdk::AdUnit::Banner);
  sdk_->ShouldTrackNetworkState(true);
  sdk_->LoadBanner();
  sdk_->LoadInterstitial();
  // Starts the interstitial clock. Without a network Start has already returned, and the clock
  // waits for the first interstitial request.
  Of(world()).SwipeDone = true;
  Log::Debug("AdManager: ad network started");
}

void AdManager::Update() {
  Shared& shared = Of(world());
  if (shared.SwipeDone) shared.InterstitialTimer += world().time().deltaTime;
  // A latch: once the timer has passed the start timeout it stays set, even though each shown
  // interstitial or closed video puts the timer back to 0.
  if (!m_WasFirstInterstitialCountdown && shared.InterstitialTimer > tolmarAdsConfig.startInterstitialTimeout)
    m_WasFirstInterstitialCountdown = true;
}

void AdManager::Send(const std::string& name, Json params) {
  if (TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world()))
    hub->CustomEvent(name, std::move(params), AnalyticsType::AppMetrica);
}

void AdManager::SetVolume(float volume) {
  if (setListenerVolume_) setListenerVolume_(volume);
}

void AdManager::Fire(Action& slot) {
  Action call = std::move(slot);
  // A moved-from std::function has an unspecified value, hence the explicit reset. Doing it before
  // the call also lets the callback request another ad and refill the slot without losing the new
  // action.
  slot = nullptr;
  if (call) call();
}

void AdManager::Fire(ErrorAction& slot, const AdError& error) {
  ErrorAction call = std::move(slot);
  slot = nullptr;
  if (call) call(error);
}

bool AdManager::isRewardedVideoAvailable() const { return sdk_ && sdk_->IsRewardedVideoAvailable(); }
bool AdManager::isInterstitialReady() const { return sdk_ && sdk_->IsInterstitialReady(); }

void AdManager::ShowRewardedVideo(Action closedCommonAction, Action finishedCommonAction,
                                  Action finishedSuccessAction, ErrorAction errorAction,
                                  const std::string& placement) {
  // The skip path calls back synchronously, success before closed, and touches neither the
  // network, the stored callbacks nor analytics.
  if (Of(world()).IsSkipAd) {
    if (finishedCommonAction) finishedCommonAction();
    if (finishedSuccessAction) finishedSuccessAction();
    if (closedCommonAction) closedCommonAction();
    return;
  }
  if (isRewardedVideoAvailable()) {
    // Placement and callbacks are stored before the network is asked to show, so an event raised
    // during that call already finds them. They replace whatever an earlier request left.
    m_rewardedPlacement = placement;
    OnRewardedVideoAdClosedCommonAction = std::move(closedCommonAction);
    OnRewardedVideoAdFinishedCommonAction = std::move(finishedCommonAction);
    OnRewardedVideoAdFinishedSuccessAction = std::move(finishedSuccessAction);
    OnRewardedVideoAdErrorAction = std::move(errorAction);
    sdk_->ShowRewardedVideo();
    Send("rewarded_start", Json{{"placement", placement}});
    return;
  }
  // Only the error action runs here; the other three are dropped uncalled.
  if (errorAction) errorAction(AdError{-1, "Rewarded video is not available"});
}

bool AdManager::ShowInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                 const std::string& placement) {
  return RequestInterstitial(std::move(onInterstitialClosed), std::move(onInterstitialShowError), placement, true);
}

bool AdManager::ShowInterstitialStartSession(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                             const std::string& placement) {
  return RequestInterstitial(std::move(onInterstitialClosed), std::move(onInterstitialShowError), placement, false);
}

// Returns true only if the network was asked to show. With ads skipped it returns before storing
// anything, so earlier callbacks stay as they are.
bool AdManager::RequestInterstitial(Action onInterstitialClosed, ErrorAction onInterstitialShowError,
                                    const std::string& placement, bool timed) {
  Shared& shared = Of(world());
  if (shared.IsSkipAd) return false;
  OnInterstitialAdClosedCommonAction = std::move(onInterstitialClosed);
  OnInterstitialAdErrorAction = std::move(onInterstitialShowError);
  m_InterstitialPlacement = placement;
  shared.SwipeDone = true;
  // A refused request never calls back.
  auto refuse = [this] {
    OnInterstitialAdClosedCommonAction = nullptr;
    OnInterstitialAdErrorAction = nullptr;
    return false;
  };
  // Timed requests pass two gates: the one-time start countdown, then the interval since the last
  // ad. With an interval of 30, a timer at 29.9 is refused and one at 30 goes through.
  // Session-start requests skip both but still need a loaded ad.
  if (timed && !m_WasFirstInterstitialCountdown) {
    Log::Debugf("Firts InterstitialTimeout: {} < {}", shared.InterstitialTimer,
                tolmarAdsConfig.startInterstitialTimeout);
    return refuse();
  }
  if (timed && shared.InterstitialTimer < tolmarAdsConfig.interstitialTimeout) {
    Log::Debugf("{} < {}", shared.InterstitialTimer, tolmarAdsConfig.interstitialTimeout);
    return refuse();
  }
  if (!isInterstitialReady()) {
    Log::Debug("AdManager: the interstitial is not ready");
    return refuse();
  }
  sdk_->ShowInterstitial();
  shared.InterstitialTimer = 0.f;
  Log::Debug("ShowInterstitial");
  Send("interstitial_start", Json{{"placement", placement}});
  return true;
}

void AdManager::ShowBanner() {
  // The wish is remembered even without a network, because BannerAdLoadedEvent consults it when a
  // banner arrives later.
  m_ActiveBanner = true;
  if (sdk_) sdk_->DisplayBanner();
}

void AdManager::HideBanner() {
  m_ActiveBanner = false;
  if (sdk_) sdk_->HideBanner();
}

// Rewarded videos.

void AdManager::RewardedVideoAdOpenedEvent() {
  Log::Debug("AdManager: RewardedVideoAdOpenedEvent");
  m_RewardedVideoAdClosed = false;
  m_RewardedVideoAdRewarded = false;
  rewardedShowReported_ = false;
  SetVolume(0.f);
}

void AdManager::RewardedVideoAdRewardedEvent(const sdk::MediationPlacement& placement) {
  Log::Debugf("AdManager: RewardedVideoAdRewardedEvent {}", placement.placementName);
  m_RewardedVideoAdRewarded = true;
  OnRewardedVideoAdRewarded();
  Fire(OnRewardedVideoAdFinishedCommonAction);
  // If the close came first, this late reward completes the pair and pays now; otherwise
  // RewardedVideoAdClosedEvent does it.
  if (m_RewardedVideoAdClosed) AnalyticsSendRewardedShow();
}

namespace {
// The function is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by the next frame.
Routine ReportClosedNextFrame(std::function<void()> report) {
  co_await Wait::NextFrame();
  report();
}
}  // namespace

void AdManager::RewardedVideoAdClosedEvent() {
  Log::Debug("AdManager: RewardedVideoAdClosedEvent");
  m_RewardedVideoAdClosed = true;
  Of(world()).InterstitialTimer = 0.f;
  Fire(OnRewardedVideoAdClosedCommonAction);
  if (m_RewardedVideoAdRewarded) {
    AnalyticsSendRewardedShow();
  } else {
    // A reward may still follow the close, so the unrewarded report waits one frame and
    // AnalyticsSendRewardedShow cancels it if the reward arrives. The placement is copied because
    // another video could change the member meanwhile.
    const std::string placement = m_rewardedPlacement;
    StopRoutine(rewardedClosedReport_);
    rewardedClosedReport_ = StartRoutine(ReportClosedNextFrame([this, placement] {
      rewardedClosedReport_ = {};
      Send("rewarded_closed", Json{{"placement", placement}});
    }));
  }
  SetVolume(1.f);
}

void AdManager::AnalyticsSendRewardedShow() {
  StopRoutine(rewardedClosedReport_);
  // A reward the network delivers twice for one video is reported and paid once.
  if (rewardedShowReported_) return;
  // Set before sending and firing, so a nested call from the success action returns at the guard
  // above.
  rewardedShowReported_ = true;
  Send("rewarded_show", Json{{"placement", m_rewardedPlacement}});
  Fire(OnRewardedVideoAdFinishedSuccessAction);
}

void AdManager::RewardedVideoAdShowFailedEvent(const sdk::MediationError& error) {
  Log::Debugf("AdManager: RewardedVideoAdShowFailedEvent {}", error.description);
  Send("rewarded_failed", Json{{"error", error.description}, {"placement", m_rewardedPlacement}});
  Fire(OnRewardedVideoAdErrorAction, AdError{error.code, error.description});
}

void AdManager::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::Debugf("AdManager: RewardedVideoAvailabilityChangedEvent {}", available);
  OnRewardedVideoAvailabilityChangedEvent(available);
}

void AdManager::RewardedVideoAdStartedEvent() { Log::Debug("AdManager: RewardedVideoAdStartedEvent"); }
void AdManager::RewardedVideoAdEndedEvent() { Log::Debug("AdManager: RewardedVideoAdEndedEvent"); }

// Interstitials.

void AdManager::InterstitialAdReadyEvent() {
  Log::Debug("AdManager: InterstitialAdReadyEvent");
  OnInterstitialAdReadyEvent();
}

namespace {
Routine AfterOneFrame(std::function<void()> call) {
  co_await Wait::NextFrame();
  call();
}
}  // namespace

void AdManager::InterstitialAdLoadFailedEvent(const sdk::MediationError& error) {
  Log::Debugf("AdManager: InterstitialAdLoadFailedEvent {}", error.description);
  // Reloading a frame later keeps a load that fails at once from recursing through this callback.
  // Stopping the previous routine leaves at most one retry pending.
  StopRoutine(interstitialReload_);
  interstitialReload_ = StartRoutine(AfterOneFrame([this] {
    interstitialReload_ = {};
    if (sdk_) sdk_->LoadInterstitial();
  }));
}

void AdManager::InterstitialAdShowSucceededEvent() {
  Log::Debug("AdManager: InterstitialAdShowSucceededEvent");
  SetVolume(0.f);
}

void AdManager::InterstitialAdShowFailedEvent(const sdk::MediationError& error) {
  Log::Debugf("AdManager: InterstitialAdShowFailedEvent {}", error.description);
  Send("interstitial_failed", Json{{"placement", m_InterstitialPlacement}, {"error", error.description}});
  // The next ad is requested before the caller hears of the failure.
  if (sdk_) sdk_->LoadInterstitial();
  Fire(OnInterstitialAdErrorAction, AdError{error.code, error.description});
}

void AdManager::InterstitialAdClosedEvent() {
  Log::Debug("AdManager: InterstitialAdClosedEvent");
  OnInterstitialAdClosed();
  Send("interstitial_show", Json{{"placement", m_InterstitialPlacement}});
  if (sdk_) sdk_->LoadInterstitial();
  // The interval counts from the close, not from the show, so time spent watching does not shorten
  // it. The reset precedes the closed action, so a timed request made inside that action already
  // sees 0.
  Of(world()).InterstitialTimer = 0.f;
  Fire(OnInterstitialAdClosedCommonAction);
  SetVolume(1.f);
}

void AdManager::InterstitialAdClickedEvent() { Log::Debug("AdManager: InterstitialAdClickedEvent"); }
void AdManager::InterstitialAdOpenedEvent() { Log::Debug("AdManager: InterstitialAdOpenedEvent"); }

// The banner.

void AdManager::BannerAdLoadedEvent() {
  // A banner can finish loading after HideBanner, or before anyone asked for one; it is hidden
  // again and not reported as shown.
  if (!m_ActiveBanner) {
    if (sdk_) sdk_->HideBanner();
    return;
  }
  Send("banner_show", Json::object());
}

void AdManager::BannerAdLoadFailedEvent(const sdk::MediationError& error) {
  Log::Debugf("AdManager: BannerAdLoadFailedEvent {}", error.description);
  Send("banner_failed", Json{{"error", error.description}});
}

void AdManager::BannerAdScreenDismissedEvent() {
  Log::Debug("AdManager: BannerAdScreenDismissedEvent");
  SetVolume(1.f);
}

void AdManager::BannerAdLeftApplicationEvent() {
  Log::Debug("AdManager: BannerAdLeftApplicationEvent");
  // Muted while the player is away through the banner; BannerAdScreenDismissedEvent restores the
  // volume.
  SetVolume(0.f);
}

void AdManager::BannerAdClickedEvent() { Log::Debug("AdManager: BannerAdClickedEvent"); }
void AdManager::BannerAdScreenPresentedEvent() { Log::Debug("AdManager: BannerAdScreenPresentedEvent"); }

}  // namespace fw
