/*
 * Sets key and application id before InitSdk, which also receives this object's name.
 */
#include "ads/apps_flyer_man.h"

#include "engine/core/game_object.h"

namespace fw {

void AppsFlyerMan::Start() {
  sdk_.SetAppsFlyerKey(TolmarAdsData.AppsFlyerKey);
  sdk_.SetAppId(TolmarAdsData.BundleID);
  sdk_.InitSdk(TolmarAdsData.AppsFlyerKey, gameObject().name());
}

}  // namespace fw
