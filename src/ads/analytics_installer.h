#pragma once
// Builds the analytics of one world: the hub and an adapter for each
// back-end SDK given, on an object "Analytics" kept across scene loads, with
// the attribution start-up on its child "AppsFlyerObject". Adapters register
// with the hub on the first frame, in the order Facebook, AppMetrica,
// Firebase, Appsflyer; events sent before then reach no back-end.
#include "ads/tolmar_ads_data.h"

namespace fw {

namespace sdk {
class IAppMetricaSdk;
class IAppsFlyerSdk;
class IFacebookSdk;
class IFirebaseAnalyticsSdk;
}  // namespace sdk

class GameObject;
class TolmarAdsAnalytics;
class World;

// Any left null has no adapter. The SDKs must outlive the objects built here.
struct AnalyticsBackends {
  sdk::IFacebookSdk* facebook = nullptr;
  sdk::IAppMetricaSdk* appMetrica = nullptr;
  sdk::IFirebaseAnalyticsSdk* firebase = nullptr;
  sdk::IAppsFlyerSdk* appsFlyer = nullptr;
};

// Returns the root object; its hub is TolmarAdsAnalytics::Instance(world).
GameObject* InstallAnalytics(World& world, const AnalyticsBackends& backends,
                             const TolmarAdsData& data);

}  // namespace fw
