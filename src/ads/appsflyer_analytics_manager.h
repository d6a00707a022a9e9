#pragma once
// Attribution: rich events with text values; no parameters send an empty
// dictionary.
#include "ads/analytics_manager.h"
#include "sdk/analytics/appsflyer_sdk.h"

namespace fw {

class AppsflyerAnalyticsManager : public AnalyticsManager {
  FW_COMPONENT(AppsflyerAnalyticsManager)
 public:
  explicit AppsflyerAnalyticsManager(sdk::IAppsFlyerSdk& sdk) : sdk_(sdk) {}

  fw::AnalyticsType AnalyticsType() const override { return fw::AnalyticsType::Appsflyer; }
  void SendEvent(const std::string& customEvent, const Json& customEventParams) override;

 private:
  sdk::IAppsFlyerSdk& sdk_;
};

}  // namespace fw
