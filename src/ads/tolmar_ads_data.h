#pragma once
// The identifiers the ad and analytics SDKs are started with. They come from
// the settings ("ads.*"; the shipped values are in assets/settings.json), so
// no key is built into the program. These are keys: never write them to a log.
#include <string>

namespace fw {

class Settings;

struct TolmarAdsData {
  std::string BundleID = "com.fuseworks.game";
  std::string AppstoreAppID;
  std::string AppsFlyerKey;
  std::string IronSourceAndroidKey;
  std::string IronSourceIosKey;
  std::string AdMobIosApplicationId;
  std::string AdMobAndroidApplicationId;

  static TolmarAdsData FromSettings(const Settings& settings);
};

}  // namespace fw
