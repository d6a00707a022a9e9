/*
 * Writes each event with its parameters as one JSON line.
 */
#include "sdk/analytics/firebase_analytics_sdk.h"

namespace fw::sdk {

void FirebaseAnalyticsOutbox::LogEvent(const std::string& name,
                                       const std::vector<FirebaseParameter>& parameters) {
  Json list = Json::array();
  // An array of pairs, unlike an object, keeps repeated names and their order.
  for (const auto& p : parameters) list.push_back(Json{{"name", p.name}, {"value", p.value}});
  Json line = Json::object();
  line["event"] = name;
  line["parameters"] = std::move(list);
  outbox_.Append(line);
}

}  // namespace fw::sdk
