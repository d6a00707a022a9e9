#pragma once
// Starts the attribution SDK: developer key and application id from the
// identifiers, then start-up naming this object as the receiver of the SDK's
// callbacks (so the object must carry the name the SDK expects,
// sdk::IAppsFlyerSdk::kCallbackObjectName).
#include "ads/tolmar_ads_data.h"
#include "engine/core/component.h"
#include "sdk/analytics/appsflyer_sdk.h"

namespace fw {

class AppsFlyerMan : public Component {
  FW_COMPONENT(AppsFlyerMan)
 public:
  AppsFlyerMan(sdk::IAppsFlyerSdk& sdk, fw::TolmarAdsData data)
      : TolmarAdsData(std::move(data)), sdk_(sdk) {}

  fw::TolmarAdsData TolmarAdsData;

 protected:
  void Start() override;

 private:
  sdk::IAppsFlyerSdk& sdk_;
};

}  // namespace fw
