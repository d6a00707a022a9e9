/*
 * Sends each event to the registered adapters its mask selects, then raises OnEventSent. On
 * creation the hub installs itself as the world's service and takes its session number from the
 * preferences. Adapters are held as weak references, checked before each use. Pause and resume
 * times go into the preferences, where SendSessionEndEvent later reads them to decide whether a
 * session has ended.
 */
#include "ads/tolmar_ads_analytics.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "ads/analytics_manager.h"
#include "engine/core/checked.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

namespace fw {

namespace {

constexpr const char* kSessionIdKey = "session_id";
constexpr const char* kSessionPauseTimeKey = "session_pause_time";

// A whole number of coins: halves away from zero, no separators, no "-0".
std::string CoinsText(double coins) {
  // 2.5 gives "3", -2.5 gives "-3" and -0.3 gives "0".
  const double whole = std::round(coins) + 0.0;
  // The limit keeps the cast within int64 range, since casting a larger double is undefined.
  // Infinities and NaN fail the comparison too and go to the formatter.
  if (std::abs(whole) < 9.2e18) return std::to_string(static_cast<std::int64_t>(whole));
  return fmt::format("{:.0f}", whole);
}

}  // namespace

TolmarAdsAnalytics* TolmarAdsAnalytics::Instance(World& world) {
  return world.GetService<TolmarAdsAnalytics>();
}

void TolmarAdsAnalytics::Awake() {
  world().SetService<TolmarAdsAnalytics>(this);
  m_managers.clear();
  IPreferences& prefs = world().preferences();
  // The stored number is the one for this run, and the next run's is written straight away. A
  // first run uses 1 and stores 2.
  sessionId = ClampStored(prefs.GetInt(kSessionIdKey, 1), 1, std::numeric_limits<int>::max(), kSessionIdKey);
  // A stored maximum stays there rather than wrapping to a negative session.
  prefs.SetInt(kSessionIdKey,
               sessionId < std::numeric_limits<int>::max() ? sessionId + 1 : sessionId);
  world().applicationPause.Replace(pauseToken_, [this](bool) { WritePauseTime(); });
}

void TolmarAdsAnalytics::OnDestroy() {
  world().applicationPause.Remove(pauseToken_);
  // Clears the service only if it is still this hub, so a hub installed later is not knocked out.
  if (world().GetService<TolmarAdsAnalytics>() == this)
    world().SetService<TolmarAdsAnalytics>(nullptr);
}

void TolmarAdsAnalytics::WritePauseTime() {
  world().preferences().SetString(kSessionPauseTimeKey, std::to_string(NowTimestampMilliseconds()));
}

std::int64_t TolmarAdsAnalytics::NowTimestampMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(world().clock().UtcNow().time_since_epoch()).count();
}

std::int64_t TolmarAdsAnalytics::SessionPauseTimestampMilliseconds() const {
  const std::string text = world().preferences().GetString(kSessionPauseTimeKey, "");
  std::string_view s = text;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be a number: "12x" gives 0, as do an empty string and a value too large
  // for 64 bits.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
  return value;
}

void TolmarAdsAnalytics::RegisterAnalyticsManager(AnalyticsManager* manager) {
  if (!manager) return;
  // Registering twice has no effect, so an adapter never gets the same event twice.
  for (const auto& m : m_managers)
    if (m.get() == manager) return;
  m_managers.push_back(manager->ref<AnalyticsManager>());
}

void TolmarAdsAnalytics::UnregisterAnalyticsManager(AnalyticsManager* manager) {
  // Entries whose adapter is already gone are dropped along with the requested one.
  std::erase_if(m_managers, [manager](const Ref<AnalyticsManager>& m) {
    AnalyticsManager* live = m.get();
    return !live || live == manager;
  });
}

std::vector<AnalyticsManager*> TolmarAdsAnalytics::managers() const {
  std::vector<AnalyticsManager*> out;
  for (const auto& m : m_managers)
    if (AnalyticsManager* live = m.get()) out.push_back(live);
  return out;
}

Json& TolmarAdsAnalytics::SetDefaultParameters(Json& customEventParams) {
  if (!customEventParams.is_object()) {
    if (!customEventParams.is_null())
      Log::Errorf("analytics parameters must be an object, not {}; sent without them",
                  JsonTypeName(customEventParams));
    customEventParams = Json::object();
  }
  Json& p = customEventParams;
  p["event_timestamp"] = std::to_string(NowTimestampMilliseconds());
  p["level_number"] = std::to_string(LevelNumber);
  p["session_id"] = std::to_string(sessionId);
  // The stage counts from 1 in the event, so SubLevelNumber 2 is sent as "3". Widening before the
  // addition keeps the largest int from overflowing.
  p["stage_number"] = std::to_string(static_cast<std::int64_t>(SubLevelNumber) + 1);
  p["coins"] = CoinsText(Coins);
  // Unlike the other five this is a number, not text, with the fraction cut off: 12.9 becomes 12.
  p["secs_in_game"] = static_cast<std::int64_t>(world().time().realtimeSinceStartup);
  return p;
}

void TolmarAdsAnalytics::CustomEvent(const std::string& customEvent, Json customEventParams,
                                     AnalyticsType analyticsType) {
  SetDefaultParameters(customEventParams);
  const std::vector<Ref<AnalyticsManager>> targets = m_managers;  // a back-end may unregister
  // An adapter destroyed by an earlier one's send yields null here and is skipped.
  for (const auto& ref : targets)
    if (AnalyticsManager* m = ref.get(); m && HasAllBits(analyticsType, m->AnalyticsType()))
      m->SendEvent(customEvent, customEventParams);
  std::string text = AnalyticsTypeName(analyticsType) + ":\n" + customEvent + "\n";
  for (const auto& [key, value] : customEventParams.items())
    text += key + ": " + AnalyticsValueText(value) + "\n";
  Log::Debug(text);
  OnEventSent(customEvent, customEventParams, analyticsType);
}

void TolmarAdsAnalytics::CustomEvent(AnalyticsEvent& analyticsEvent, AnalyticsType analyticsType,
                                     bool useStaticParams) {
  if (useStaticParams) SetDefaultParameters(analyticsEvent.Parameters());
  // Back-ends and listeners get an object even when the defaults were not requested.
  if (!analyticsEvent.Parameters().is_object()) analyticsEvent.SetParameters(Json::object());
  // Iterates over a copy, since sending may change m_managers and invalidate the loop.
  const std::vector<Ref<AnalyticsManager>> targets = m_managers;
  for (const auto& ref : targets)
    if (AnalyticsManager* m = ref.get()) m->CustomEvent(analyticsEvent, analyticsType);
  OnEventSent(analyticsEvent.Name(), analyticsEvent.Parameters(), analyticsType);
}

bool TolmarAdsAnalytics::SendSessionEndEvent(Json parameters) {
  // The gap is cut to whole seconds. With a minimum of 1, a gap of 999 ms counts as 0 and sends
  // nothing, while 1000 ms is enough.
  const std::int64_t pause = SessionPauseTimestampMilliseconds();
  if (pause == 0) return false;
  // A stored pause from any time at all (or a moved clock) must not wrap.
  if (SaturatingSub(NowTimestampMilliseconds(), pause) / 1000 < m_SessionStartNewDurationSeconds) return false;
  if (!parameters.is_object()) parameters = Json::object();
  // Carries the stored text unchanged. The event_timestamp added by CustomEvent is the time of
  // sending instead.
  parameters["end_timestamp"] = world().preferences().GetString(kSessionPauseTimeKey, "");
  CustomEvent("session_end", std::move(parameters), AnalyticsType::AppMetrica);
  return true;
}

}  // namespace fw
