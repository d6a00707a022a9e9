/*
 * Common behaviour of the back-end adapters: they persist across scene loads, join the hub at
 * start and leave it when destroyed. Events pass a mask test before reaching the subclass's
 * SendEvent.
 */
#include "ads/analytics_manager.h"

#include <algorithm>
#include <cctype>

#include "ads/tolmar_ads_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

void AnalyticsManager::Awake() {
  world().DontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::OnDestroy() {
  // The hub keeps no pointer to an adapter that is gone.
  if (auto* hub = TolmarAdsAnalytics::Instance(world())) hub->UnregisterAnalyticsManager(this);
}

void AnalyticsManager::CustomEvent(const std::string& customEvent, fw::AnalyticsType analyticsType,
                                   const Json& customEventParams) {
  // With mask UA (12), Firebase (4) passes because 12 & 4 is 4, while Facebook (1) fails because
  // 12 & 1 is 0.
  if (HasAllBits(analyticsType, AnalyticsType())) SendEvent(customEvent, customEventParams);
}

void AnalyticsManager::CustomEvent(const AnalyticsEvent& analyticsEvent,
                                   fw::AnalyticsType analyticsType) {
  if (!HasAllBits(analyticsType, AnalyticsType())) return;
  SendEvent(analyticsEvent.Name(), analyticsEvent.Parameters());
  LogEvent(analyticsEvent);
}

void AnalyticsManager::LogEvent(const AnalyticsEvent& analyticsEvent) {
  std::string type = AnalyticsTypeName(AnalyticsType());
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Log::Debug("[event_" + type + "] " + analyticsEvent.ToString());
}

void AnalyticsManager::RegisterAnalyticsManager() {
  // Without a hub the adapter stays unregistered, and there is no later retry here.
  if (auto* hub = TolmarAdsAnalytics::Instance(world())) {
    hub->RegisterAnalyticsManager(this);
    return;
  }
  Log::Errorf("{}: no TolmarAdsAnalytics in this world to register with", typeName());
}

}  // namespace fw
