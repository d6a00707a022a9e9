#pragma once
// The facade game code calls for interstitials and rewarded videos; it
// forwards every call to the world's AdManager. Rewarded videos go through
// TolmarAdsManagerProxy::TryShowRewardedVideo, never straight here.
#include <string>

#include "ads/ad_manager.h"
#include "engine/core/component.h"

namespace fw {

class TolmarAdsManager : public Component {
  FW_COMPONENT(TolmarAdsManager)
 public:
  static TolmarAdsManager* Instance(World& world);

  bool IsInterstitialAvailable() const;
  bool ShowInterstitial(AdManager::Action onInterstitialClosed, AdManager::ErrorAction onInterstitialShowError,
                        const std::string& placement);
  bool ShowInterstitialStartSession(AdManager::Action onInterstitialClosed,
                                    AdManager::ErrorAction onInterstitialShowError, const std::string& placement);
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo(AdManager::Action closedCommonAction, AdManager::Action finishedCommonAction,
                         AdManager::Action finishedSuccessAction, AdManager::ErrorAction errorAction,
                         const std::string& placement);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  AdManager* ads() const;
};

// The one gate for rewarded videos: refuses a request while a video shows,
// when none is available (with a toast) or within half a second of the last
// one's end. Its state is kept per world.
class TolmarAdsManagerProxy {
 public:
  enum class CantShowReason { None = 0, UnderShowing = 1, NotAvailable = 2, Timer = 3 };
  struct State {
    bool IsUnderShowing = false;
    float LastShowingTime = -1.f;  // real seconds since start
  };
  static State& Of(World& world);

  static CantShowReason GetCantShow(World& world);
  static bool CantShowByTimerOrUnderShowing(World& world);
  // Any callback may be null.
  static void TryShowRewardedVideo(World& world, AdManager::Action closedCommonAction,
                                   AdManager::Action finishedCommonAction,
                                   AdManager::Action finishedSuccessAction, AdManager::ErrorAction errorAction,
                                   const std::string& placement);
};

const char* CantShowReasonName(TolmarAdsManagerProxy::CantShowReason reason);

}  // namespace fw
