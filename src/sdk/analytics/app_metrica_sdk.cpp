/*
 * Turns a reported event into one JSON object and appends it to the outbox.
 */
#include "sdk/analytics/app_metrica_sdk.h"

namespace fw::sdk {

void AppMetricaOutbox::ReportEvent(const std::string& name, const Json& parameters) {
  Json line = Json::object();
  line["event"] = name;
  line["parameters"] = parameters;
  outbox_.Append(line);
}

}  // namespace fw::sdk
