/*
 * Flattens event parameters into text pairs for the attribution SDK.
 */
#include "ads/appsflyer_analytics_manager.h"

namespace fw {

void AppsflyerAnalyticsManager::SendEvent(const std::string& customEvent,
                                          const Json& customEventParams) {
  sdk::StringPairs values;
  // Null or other non-object parameters leave the list empty, and the event is still sent.
  if (customEventParams.is_object()) {
    values.reserve(customEventParams.size());
    for (const auto& [key, value] : customEventParams.items())
      values.emplace_back(key, AnalyticsValueText(value));
  }
  sdk_.TrackRichEvent(customEvent, values);
}

}  // namespace fw
