#pragma once
// App-usage analytics: the back-end of nearly every game event.
#include "ads/analytics_manager.h"
#include "sdk/analytics/app_metrica_sdk.h"

namespace fw {

class AppMetricaAnalyticsManager : public AnalyticsManager {
  FW_COMPONENT(AppMetricaAnalyticsManager)
 public:
  explicit AppMetricaAnalyticsManager(sdk::IAppMetricaSdk& sdk) : sdk_(sdk) {}

  fw::AnalyticsType AnalyticsType() const override { return fw::AnalyticsType::AppMetrica; }
  // Reports the event with the parameters as given.
  void SendEvent(const std::string& customEvent, const Json& customEventParams) override {
    sdk_.ReportEvent(customEvent, customEventParams);
  }

 private:
  sdk::IAppMetricaSdk& sdk_;
};

}  // namespace fw
