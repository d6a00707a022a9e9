#pragma once
// The single road of analytics events. Game code sends
//   TolmarAdsAnalytics::Instance(world)->CustomEvent(name, params, AnalyticsType::AppMetrica);
// the hub stamps six default parameters on the event (timestamp, level,
// session, stage, coins, seconds in game) and hands it to every registered
// back-end whose bits the mask holds.
//
// One hub per world: it becomes the world's instance when it is created and
// stops being it when destroyed. It also keeps the analytics session number
// (preference "session_id", one session per run) and writes the time of every
// pause and resume under "session_pause_time".
#include <cstdint>
#include <string>
#include <vector>

#include "ads/analytics_event.h"
#include "ads/analytics_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/json/json.h"

namespace fw {

class AnalyticsManager;
class World;

class TolmarAdsAnalytics : public Component {
  FW_COMPONENT(TolmarAdsAnalytics)
 public:
  // The world's hub; null while none exists.
  static TolmarAdsAnalytics* Instance(World& world);

  // `customEventParams`: a JSON object, or null for none. Every back-end
  // whose bits are all in `analyticsType` receives the same dictionary.
  void CustomEvent(const std::string& customEvent, Json customEventParams,
                   AnalyticsType analyticsType);
  // The record form; default parameters only when `useStaticParams`. Each
  // back-end that receives it writes a debug line of its own.
  void CustomEvent(AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType,
                   bool useStaticParams);

  void RegisterAnalyticsManager(AnalyticsManager* manager);
  void UnregisterAnalyticsManager(AnalyticsManager* manager);

  // Sets the six defaults in `customEventParams` (made an empty object when it
  // is not one), overwriting the caller's entries of the same names.
  Json& SetDefaultParameters(Json& customEventParams);

  // Sends "session_end" (with "end_timestamp", the stored pause time) when the
  // last pause or resume lies at least SessionStartNewDurationSeconds back.
  bool SendSessionEndEvent(Json parameters);

  int SessionId() const { return sessionId; }
  int SessionStartNewDurationSeconds() const { return m_SessionStartNewDurationSeconds; }
  // UTC milliseconds since 1970 by the world's clock.
  std::int64_t NowTimestampMilliseconds() const;
  // The stored pause or resume time; 0 when absent or not a number.
  std::int64_t SessionPauseTimestampMilliseconds() const;

  // The game's current figures, copied into every event.
  int LevelNumber = 0;
  int SubLevelNumber = 0;
  double Coins = 0.0;
  // Minimum pause, in seconds, for a resume to count as a new session.
  int m_SessionStartNewDurationSeconds = 1;

  // Raised for every event sent, with its final parameters and mask, whether
  // or not a back-end takes it (reports and tools listen here).
  Event<const std::string&, const Json&, AnalyticsType> OnEventSent;

  // The registered back-ends, in the order they registered.
  std::vector<AnalyticsManager*> managers() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void WritePauseTime();

  std::vector<Ref<AnalyticsManager>> m_managers;
  int sessionId = 0;
  Event<bool>::Token pauseToken_ = 0;
};

}  // namespace fw
