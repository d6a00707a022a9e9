#pragma once
// Measurement analytics: parameters go over as (name, text) pairs.
#include "ads/analytics_manager.h"
#include "sdk/analytics/firebase_analytics_sdk.h"

namespace fw {

class FirebaseAnalyticsManager : public AnalyticsManager {
  FW_COMPONENT(FirebaseAnalyticsManager)
 public:
  explicit FirebaseAnalyticsManager(sdk::IFirebaseAnalyticsSdk& sdk) : sdk_(sdk) {}

  fw::AnalyticsType AnalyticsType() const override { return fw::AnalyticsType::Firebase; }
  // One (name, text) pair per parameter, in dictionary order.
  void SendEvent(const std::string& customEvent, const Json& customEventParams) override;

 private:
  sdk::IFirebaseAnalyticsSdk& sdk_;
};

}  // namespace fw
