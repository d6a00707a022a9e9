#pragma once
// The social network's app events. The SDK is initialised (or, when it is
// already, the app activated) when the adapter is created and again each time
// the application resumes.
#include "ads/analytics_manager.h"
#include "engine/core/event.h"
#include "sdk/analytics/facebook_sdk.h"

namespace fw {

class FacebookAnalyticsManager : public AnalyticsManager {
  FW_COMPONENT(FacebookAnalyticsManager)
 public:
  explicit FacebookAnalyticsManager(sdk::IFacebookSdk& sdk) : sdk_(sdk) {}

  fw::AnalyticsType AnalyticsType() const override { return fw::AnalyticsType::Facebook; }
  // Logs an app event with a value-to-sum of 0 and the parameters as given.
  void SendEvent(const std::string& customEvent, const Json& customEventParams) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InitOrActivate();

  sdk::IFacebookSdk& sdk_;
  Event<bool>::Token pauseToken_ = 0;
};

}  // namespace fw
