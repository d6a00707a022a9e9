#pragma once
// The identifiers the ad and analytics SDKs are started with. They come from
// the settings ("ads.*"); the defaults below apply where a setting is absent.
// These are keys: never write them to a log.
#include <string>

namespace fw {

class Settings;

struct TolmarAdsData {
  std::string BundleID = "com.fuseworks.game";
  std::string AppstoreAppID;
  std::string AppsFlyerKey = "Qm4vTr8LwZ2yHk7NpX3sJd";
  std::string IronSourceAndroidKey = "4b0ae3c7";
  std::string IronSourceIosKey = "4b0af81e";
  std::string AdMobIosApplicationId;
  std::string AdMobAndroidApplicationId;

  static TolmarAdsData FromSettings(const Settings& settings);
};

}  // namespace fw
