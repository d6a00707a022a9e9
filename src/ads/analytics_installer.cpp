/*
 * Builds one persistent object holding the event hub and an adapter for each SDK pointer that is
 * set. The adapters look the hub up through the world when they start, so both have to live in the
 * same world. Attribution start-up sits on a child object.
 */
#include "ads/analytics_installer.h"

#include "ads/app_metrica_analytics_manager.h"
#include "ads/apps_flyer_man.h"
#include "ads/appsflyer_analytics_manager.h"
#include "ads/facebook_analytics_manager.h"
#include "ads/firebase_analytics_manager.h"
#include "ads/tolmar_ads_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace fw {

GameObject* InstallAnalytics(World& world, const AnalyticsBackends& backends,
                             const TolmarAdsData& data) {
  GameObject* root = world.CreateObject("Analytics");
  world.DontDestroyOnLoad(root);
  root->AddComponent<TolmarAdsAnalytics>();
  if (backends.facebook) root->AddComponent<FacebookAnalyticsManager>(*backends.facebook);
  if (backends.appMetrica) root->AddComponent<AppMetricaAnalyticsManager>(*backends.appMetrica);
  if (backends.firebase) root->AddComponent<FirebaseAnalyticsManager>(*backends.firebase);
  if (backends.appsFlyer) {
    root->AddComponent<AppsflyerAnalyticsManager>(*backends.appsFlyer);
    // AppsFlyerMan passes its own object's name to InitSdk, so the child gets the callback name
    // here.
    GameObject* receiver =
        world.CreateObject(sdk::IAppsFlyerSdk::kCallbackObjectName, &root->transform());
    receiver->AddComponent<AppsFlyerMan>(*backends.appsFlyer, data);
  }
  return root;
}

}  // namespace fw
