/*
 * Copies the ad and analytics identifiers out of the settings into a plain struct.
 */
#include "ads/tolmar_ads_data.h"

#include "engine/settings/settings.h"

namespace fw {

TolmarAdsData TolmarAdsData::FromSettings(const Settings& settings) {
  // Each lookup passes the field's own initial value as the fallback, so defaults are declared in
  // the struct alone. A new identifier needs a field there and a lookup here.
  TolmarAdsData d;
  d.BundleID = settings.GetString("ads.bundle_id", d.BundleID);
  d.AppstoreAppID = settings.GetString("ads.appstore_app_id", d.AppstoreAppID);
  d.AppsFlyerKey = settings.GetString("ads.appsflyer_key", d.AppsFlyerKey);
  d.IronSourceAndroidKey = settings.GetString("ads.ironsource_android_key", d.IronSourceAndroidKey);
  d.IronSourceIosKey = settings.GetString("ads.ironsource_ios_key", d.IronSourceIosKey);
  d.AdMobIosApplicationId =
      settings.GetString("ads.admob_ios_application_id", d.AdMobIosApplicationId);
  d.AdMobAndroidApplicationId =
      settings.GetString("ads.admob_android_application_id", d.AdMobAndroidApplicationId);
  return d;
}

}  // namespace fw
