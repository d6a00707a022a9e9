/*
 * Forwards events to the Facebook SDK and activates the app at creation and on each resume,
 * initialising the SDK first if needed.
 */
#include "ads/facebook_analytics_manager.h"

#include "engine/core/world.h"

namespace fw {

void FacebookAnalyticsManager::Awake() {
  InitOrActivate();
  AnalyticsManager::Awake();
  world().applicationPause.Replace(pauseToken_, [this](bool paused) {
    if (!paused) InitOrActivate();
  });
}

void FacebookAnalyticsManager::OnDestroy() {
  // The pause handler captures this adapter, so it must be removed before the adapter goes away.
  world().applicationPause.Remove(pauseToken_);
  AnalyticsManager::OnDestroy();
}

void FacebookAnalyticsManager::InitOrActivate() {
  // Init may not have finished by the next resume, in which case Init is called again.
  if (sdk_.IsInitialized()) {
    sdk_.ActivateApp();
    return;
  }
  // The SDK may finish later; by then this adapter may be gone.
  sdk_.Init([self = ref<FacebookAnalyticsManager>()] {
    if (FacebookAnalyticsManager* m = self.get()) m->sdk_.ActivateApp();
  });
}

void FacebookAnalyticsManager::SendEvent(const std::string& customEvent,
                                         const Json& customEventParams) {
  sdk_.LogAppEvent(customEvent, 0.f, customEventParams);
}

}  // namespace fw
