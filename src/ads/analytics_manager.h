#pragma once
// One analytics back-end as the hub sees it. Each adapter survives scene
// loads and registers with the world's hub when it starts; from then on the
// hub hands it every event whose mask holds all of the adapter's own bits.
#include <string>

#include "ads/analytics_event.h"
#include "ads/analytics_type.h"
#include "engine/core/component.h"
#include "engine/json/json.h"

namespace fw {

class AnalyticsManager : public Component {
 public:
  // The back-end's own bit.
  virtual fw::AnalyticsType AnalyticsType() const = 0;
  // Hands one event to the back-end's SDK.
  virtual void SendEvent(const std::string& customEvent, const Json& customEventParams) = 0;

  // Sends when `analyticsType` holds this back-end's bits.
  void CustomEvent(const std::string& customEvent, fw::AnalyticsType analyticsType,
                   const Json& customEventParams);
  // The same for a record, followed by its debug line.
  void CustomEvent(const AnalyticsEvent& analyticsEvent, fw::AnalyticsType analyticsType);
  // "[event_firebase] day_1_session ()"
  void LogEvent(const AnalyticsEvent& analyticsEvent);
  void RegisterAnalyticsManager();

 protected:
  void Awake() override;
  void Start() override { RegisterAnalyticsManager(); }
  void OnDestroy() override;
};

}  // namespace fw
