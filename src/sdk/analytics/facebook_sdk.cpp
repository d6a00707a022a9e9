/*
 * Reports itself ready as soon as it is initialised and appends app events to the outbox.
 */
#include "sdk/analytics/facebook_sdk.h"

#include "engine/json/json_writer.h"

namespace fw::sdk {

void FacebookOutbox::Init(std::function<void()> onInitComplete) {
  initialized_ = true;
  // Runs before Init returns, with IsInitialized already true for the callback.
  if (onInitComplete) onInitComplete();
}

void FacebookOutbox::LogAppEvent(const std::string& name, float valueToSum,
                                 const Json& parameters) {
  Json line = Json::object();
  line["event"] = name;
  line["valueToSum"] = JsonFloat(valueToSum);
  line["parameters"] = parameters;
  outbox_.Append(line);
}

}  // namespace fw::sdk
