#pragma once
// The four analytics back-end stand-ins of one run, writing their outboxes
// under <dataDir>/analytics/.
#include <filesystem>

#include "sdk/analytics/app_metrica_sdk.h"
#include "sdk/analytics/appsflyer_sdk.h"
#include "sdk/analytics/facebook_sdk.h"
#include "sdk/analytics/firebase_analytics_sdk.h"

namespace fw::sdk {

struct AnalyticsOutboxes {
  explicit AnalyticsOutboxes(const std::filesystem::path& dataDir)
      : facebook(dataDir), appMetrica(dataDir), firebase(dataDir), appsFlyer(dataDir) {}

  FacebookOutbox facebook;
  AppMetricaOutbox appMetrica;
  FirebaseAnalyticsOutbox firebase;
  AppsFlyerOutbox appsFlyer;
};

}  // namespace fw::sdk
