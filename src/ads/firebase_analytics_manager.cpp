/*
 * Turns event parameters into name and text pairs for the Firebase SDK.
 */
#include "ads/firebase_analytics_manager.h"

namespace fw {

void FirebaseAnalyticsManager::SendEvent(const std::string& customEvent,
                                         const Json& customEventParams) {
  std::vector<sdk::FirebaseParameter> parameters;
  // Anything but an object yields no parameters, yet the event is still logged under its name.
  if (customEventParams.is_object()) {
    parameters.reserve(customEventParams.size());
    for (const auto& [key, value] : customEventParams.items())
      parameters.push_back({key, AnalyticsValueText(value)});
  }
  sdk_.LogEvent(customEvent, parameters);
}

}  // namespace fw
