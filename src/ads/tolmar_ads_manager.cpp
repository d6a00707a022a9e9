/*
 * Game code's route to ads, in two layers. TolmarAdsManager forwards calls to the world's
 * AdManager and copes with there being none. TolmarAdsManagerProxy guards rewarded videos: it
 * checks the per-world state, marks a video as showing, and wraps the caller's callbacks so that
 * closing, success or an error frees the gate again.
 */
#include "ads/tolmar_ads_manager.h"

#include <memory>

#include "engine/core/world.h"
#include "meta/ui/notification_panel_view.h"

namespace fw {

TolmarAdsManager* TolmarAdsManager::Instance(World& world) { return world.GetService<TolmarAdsManager>(); }

void TolmarAdsManager::Awake() { world().SetService<TolmarAdsManager>(this); }

void TolmarAdsManager::OnDestroy() {
  // A manager that has since taken over as the service is left in place.
  if (Instance(world()) == this) world().SetService<TolmarAdsManager>(nullptr);
}

// AdManager::Instance takes a non-const World, hence the cast in this const method.
AdManager* TolmarAdsManager::ads() const { return AdManager::Instance(const_cast<World&>(world())); }

bool TolmarAdsManager::IsInterstitialAvailable() const { return ads() && ads()->isInterstitialReady(); }

bool TolmarAdsManager::ShowInterstitial(AdManager::Action onInterstitialClosed,
                                        AdManager::ErrorAction onInterstitialShowError,
                                        const std::string& placement) {
  // Returns false when the world has no AdManager, and then neither callback runs.
  return ads() && ads()->ShowInterstitial(std::move(onInterstitialClosed), std::move(onInterstitialShowError),
                                          placement);
}

bool TolmarAdsManager::ShowInterstitialStartSession(AdManager::Action onInterstitialClosed,
                                                    AdManager::ErrorAction onInterstitialShowError,
                                                    const std::string& placement) {
  return ads() && ads()->ShowInterstitialStartSession(std::move(onInterstitialClosed),
                                                      std::move(onInterstitialShowError), placement);
}

bool TolmarAdsManager::IsRewardedVideoAvailable() const { return ads() && ads()->isRewardedVideoAvailable(); }

void TolmarAdsManager::ShowRewardedVideo(AdManager::Action closedCommonAction,
                                         AdManager::Action finishedCommonAction,
                                         AdManager::Action finishedSuccessAction,
                                         AdManager::ErrorAction errorAction, const std::string& placement) {
  // With no AdManager the error callback runs before this method returns, so callers must be ready
  // for it during the call.
  if (AdManager* a = ads()) {
    a->ShowRewardedVideo(std::move(closedCommonAction), std::move(finishedCommonAction),
                         std::move(finishedSuccessAction), std::move(errorAction), placement);
  } else if (errorAction) {
    errorAction(AdError{-1, "Rewarded video is not available"});
  }
}

const char* CantShowReasonName(TolmarAdsManagerProxy::CantShowReason reason) {
  switch (reason) {
    case TolmarAdsManagerProxy::CantShowReason::None: return "None";
    case TolmarAdsManagerProxy::CantShowReason::UnderShowing: return "UnderShowing";
    case TolmarAdsManagerProxy::CantShowReason::NotAvailable: return "NotAvailable";
    case TolmarAdsManagerProxy::CantShowReason::Timer: return "Timer";
  }
  // Reached only for a value outside the enum.
  return "None";
}

TolmarAdsManagerProxy::State& TolmarAdsManagerProxy::Of(World& world) {
  // The factory supplies the state, so callers get a reference without setting anything up.
  return world.OwnedService<State>([] { return std::make_unique<State>(); });
}

TolmarAdsManagerProxy::CantShowReason TolmarAdsManagerProxy::GetCantShow(World& world) {
  const State& s = Of(world);
  // The order decides which reason is reported: a showing video hides the other two, and
  // unavailability hides the timer.
  if (s.IsUnderShowing) return CantShowReason::UnderShowing;
  TolmarAdsManager* ads = TolmarAdsManager::Instance(world);
  if (!ads || !ads->IsRewardedVideoAvailable()) return CantShowReason::NotAvailable;
  // After a video ending at 10.0 s, a request at 10.5 is refused and one at 10.6 passes. The
  // initial -1 lets a request at time 0 through.
  if (world.time().realtimeSinceStartup <= s.LastShowingTime + 0.5) return CantShowReason::Timer;
  return CantShowReason::None;
}

bool TolmarAdsManagerProxy::CantShowByTimerOrUnderShowing(World& world) {
  const CantShowReason r = GetCantShow(world);
  // Leaves out NotAvailable, so false does not mean that a video can be shown.
  return r == CantShowReason::UnderShowing || r == CantShowReason::Timer;
}

void TolmarAdsManagerProxy::TryShowRewardedVideo(World& world, AdManager::Action closedCommonAction,
                                                 AdManager::Action finishedCommonAction,
                                                 AdManager::Action finishedSuccessAction,
                                                 AdManager::ErrorAction errorAction, const std::string& placement) {
  const CantShowReason reason = GetCantShow(world);
  if (reason != CantShowReason::None) {
    // Only unavailability shows a toast; the other two refusals reach the caller through
    // errorAction alone.
    if (reason == CantShowReason::NotAvailable)
      if (auto* toast = world.FindObjectOfType<NotificationPanelView>()) toast->ShowNotification("错误!请稍后重试 ");
    if (errorAction)
      errorAction(AdError{-1, std::string("  不能显示激励视频") + CantShowReasonName(reason) + "   "});
    return;
  }
  // Set before the show call, because an error may be reported during it. Setting it afterwards
  // would leave the gate shut for good.
  Of(world).IsUnderShowing = true;
  // The callbacks can run after this function returns and hold this pointer, so the world must
  // outlive them.
  World* w = &world;
  auto idleAgain = [w] {
    State& s = Of(*w);
    s.IsUnderShowing = false;
    // If both success and close arrive, each sets the time, and the half second counts from the
    // later one.
    s.LastShowingTime = static_cast<float>(w->time().realtimeSinceStartup);
  };
  auto wrap = [idleAgain](AdManager::Action inner) -> AdManager::Action {
    return [idleAgain, inner = std::move(inner)] {
      // The state is updated before the caller's code runs. A new request made inside that
      // callback is therefore refused by the timer, not as UnderShowing.
      idleAgain();
      if (inner) inner();
    };
  };
  // Always set, even when the caller gave no error callback, so a failed show still frees the
  // gate.
  AdManager::ErrorAction wrappedError = [idleAgain, inner = std::move(errorAction)](const AdError& e) {
    idleAgain();
    if (inner) inner(e);
  };
  // Not null here, since GetCantShow returns None only when the manager exists.
  TolmarAdsManager* ads = TolmarAdsManager::Instance(world);
  // finishedCommonAction goes through unwrapped, so it does not free the gate or restart the
  // timer.
  ads->ShowRewardedVideo(wrap(std::move(closedCommonAction)), std::move(finishedCommonAction),
                         wrap(std::move(finishedSuccessAction)), std::move(wrappedError), placement);
}

}  // namespace fw
