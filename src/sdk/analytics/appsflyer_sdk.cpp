/*
 * Records the SDK's start-up state in memory and appends rich events to the outbox as JSON lines.
 */
#include "sdk/analytics/appsflyer_sdk.h"

namespace fw::sdk {

void AppsFlyerOutbox::InitSdk(const std::string& devKey, const std::string& callbackObjectName) {
  devKey_ = devKey;
  callbackObject_ = callbackObjectName;
  started_ = true;
}

void AppsFlyerOutbox::TrackRichEvent(const std::string& name, const StringPairs& values) {
  Json map = Json::object();
  // A key given twice keeps its last value.
  for (const auto& [key, value] : values) map[key] = value;
  Json line = Json::object();
  line["event"] = name;
  line["values"] = std::move(map);
  outbox_.Append(line);
}

}  // namespace fw::sdk
