/*
 * Counts sessions, watched ads and finished levels in one stored record and sends an analytics
 * event when a count reaches a configured milestone. Awake claims the world's service slot and
 * opens the storage, OnEnable hooks the ad callbacks, and Update waits until the Firebase manager
 * is ready before it counts the session. Each counting path loads the stored record first, then
 * moves the last logged milestone forward, sends and saves. That stored mark keeps a milestone
 * from being sent again after a restart.
 */
#include "ads/ua_events_controller.h"

#include <fmt/format.h>

#include "ads/ad_manager.h"
#include "ads/analytics_event.h"
#include "ads/analytics_type.h"
#include "ads/tolmar_ads_analytics.h"
#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/log/log.h"
#include "remote_config/firebase_manager.h"

namespace fw {

std::shared_ptr<PersistentRecord> AnalyticsData::MakeEmpty() const { return std::make_shared<AnalyticsData>(); }

Json AnalyticsData::ToJson() const {
  Json j = Json::object();
  j["m_firstLaunch"] = FormatIsoUtc(ToTickTime(m_firstLaunch));
  j["m_loggedSession"] = m_loggedSession;
  j["m_sessionsCount"] = m_sessionsCount;
  j["m_loggedSet"] = m_loggedSet;
  j["m_watchedAdsCount"] = m_watchedAdsCount;
  j["m_loggedWatchedAds"] = m_loggedWatchedAds;
  j["m_adsClickedCount"] = m_adsClickedCount;
  j["m_dayOneEventSended"] = m_dayOneEventSended;
  j["m_dayOneLongSessionSended"] = m_dayOneLongSessionSended;
  j["m_dayTwoLongSessionSended"] = m_dayTwoLongSessionSended;
  j["m_dayThreeLongSessionSended"] = m_dayThreeLongSessionSended;
  j["m_longSessionSended"] = m_longSessionSended;
  return j;
}

void AnalyticsData::ReadJson(const JsonFieldReader& in, const RecordReadContext&) {
  TickTime first{};
  if (in.Optional("m_firstLaunch", first)) {
    // A date can parse and still not fit the system clock; the error is then filed under the
    // field's own path and m_firstLaunch keeps its earlier value.
    if (auto tp = ToSystemTime(first))
      m_firstLaunch = *tp;
    else
      JsonFieldReader(in.value()["m_firstLaunch"], in.errors(), in.MemberPath("m_firstLaunch"))
          .Error("the date lies outside what the clock can hold");
  }
  // Starts from the field's current value and stores only what is present and not negative: a
  // missing key leaves the default, and -1 files an error and changes nothing.
  auto count = [&](const char* name, int& field) {
    int v = field;
    if (!in.Optional(name, v)) return;
    if (v < 0)
      JsonFieldReader(in.value()[name], in.errors(), in.MemberPath(name)).Error(fmt::format("{}: a count is 0 or more", v));
    else
      field = v;
  };
  count("m_loggedSession", m_loggedSession);
  count("m_sessionsCount", m_sessionsCount);
  count("m_loggedSet", m_loggedSet);
  count("m_watchedAdsCount", m_watchedAdsCount);
  count("m_loggedWatchedAds", m_loggedWatchedAds);
  count("m_adsClickedCount", m_adsClickedCount);
  in.Optional("m_dayOneEventSended", m_dayOneEventSended);
  in.Optional("m_dayOneLongSessionSended", m_dayOneLongSessionSended);
  in.Optional("m_dayTwoLongSessionSended", m_dayTwoLongSessionSended);
  in.Optional("m_dayThreeLongSessionSended", m_dayThreeLongSessionSended);
  in.Optional("m_longSessionSended", m_longSessionSended);
}

UAEventsController* UAEventsController::Instance(World& world) { return world.GetService<UAEventsController>(); }

bool UAEventsController::SetPersistence(std::shared_ptr<PersistentRecord> record) {
  // A null record counts as success and leaves the current data in place, so data_ stays non-null
  // for the methods that dereference it.
  if (!record) return true;
  auto data = std::dynamic_pointer_cast<AnalyticsData>(record);
  if (!data) {
    Log::Error("UAEventsController: the loaded record is not an analytics record; the current one is kept");
    return false;
  }
  data_ = std::move(data);
  return true;
}

void UAEventsController::Awake() {
  World& w = world();
  // A second controller marks itself before it asks to be destroyed; the flag keeps OnEnable and
  // Update idle until then and stops OnDestroy from touching the first one's service slot.
  if (UAEventsController* other = Instance(w); other && other != this) {
    duplicate_ = true;
    w.Destroy(&gameObject());  // one per run
    return;
  }
  w.SetService<UAEventsController>(this);
  w.DontDestroyOnLoad(&gameObject());
  storage_ = std::make_unique<Storage>(w.preferences(), itemTypes_);
}

void UAEventsController::OnEnable() {
  if (duplicate_) return;
  AdManager* ads = AdManager::Instance(world());
  if (!ads) return;
  ads_ = ads->ref<AdManager>();
  // Rewarded videos and closed interstitials raise the same count. Both callbacks capture this, so
  // OnDisable has to take them off again.
  ads->OnRewardedVideoAdRewarded.Replace(rewardedToken_, [this] { OnAdWatched(); });
  ads->OnInterstitialAdClosed.Replace(closedToken_, [this] { OnAdWatched(); });
}

void UAEventsController::OnDisable() {
  if (AdManager* ads = ads_.get()) {
    ads->OnRewardedVideoAdRewarded.Remove(rewardedToken_);
    ads->OnInterstitialAdClosed.Remove(closedToken_);
  }
  ads_ = {};
}

void UAEventsController::Update() {
  if (duplicate_ || counted_) return;
  // Nothing is counted before the remote configuration service is ready.
  FirebaseManager* firebase = FirebaseManager::Instance(world());
  if (!firebase || !firebase->IsReady.load()) return;
  // Set before the call, so later frames return early and the session counts once for this
  // controller.
  counted_ = true;
  StartSession();
}

void UAEventsController::EnsureLoaded() {
  if (loaded_ || !storage_) return;
  // Marked even when nothing is stored or the load fails, because a later load would replace
  // counts raised in the meantime.
  loaded_ = true;
  bool stored = false;
  // The callback writes a local variable that is read right after, so this relies on the answer
  // arriving before Subscribe returns.
  storage_->HasProperty(kStorageKey).Subscribe([&](bool has) { stored = has; });
  // A record that cannot be read is kept aside by the store; counting starts afresh.
  if (stored) storage_->Load(*this, kStorageKey).Subscribe([](bool) {});
}

void UAEventsController::StartSession() {
  EnsureLoaded();
  // No first launch yet: a new record, or one saved by an ad or a level before any session start.
  if (data_->m_firstLaunch == std::chrono::system_clock::time_point{}) {
    data_->m_firstLaunch = world().clock().UtcNow();
    Save();
  }
  // Taken only after EnsureLoaded, since SetPersistence swaps data_ for another object and an
  // earlier reference could dangle.
  AnalyticsData& d = *data_;
  d.m_sessionsCount += 1;
  // With marks 1, 3, 5, 10, a logged mark of 1 and a count of 3, only 3 is sent. The list has to
  // ascend: a smaller mark placed after a larger one that was just logged would be skipped.
  for (int a : m_sessionsForLog)
    if (d.m_loggedSession < a && a <= d.m_sessionsCount) {
      d.m_loggedSession = a;
      Send(fmt::format("sessions_start_{}", a));
    }
  const auto now = world().clock().UtcNow();
  using namespace std::chrono;
  // Elapsed time counts, not calendar days, and both ends are included: a session 23 hours after
  // the first launch sends nothing, one at 30 hours sends, and a player who first returns after 50
  // hours has missed the event for good.
  if (!d.m_dayOneEventSended && d.m_firstLaunch + hours(24) <= now && now <= d.m_firstLaunch + hours(48)) {
    d.m_dayOneEventSended = true;
    Send("day_1_session");
  }
  Save();
}

void UAEventsController::OnAdWatched() {
  EnsureLoaded();
  AnalyticsData& d = *data_;
  d.m_watchedAdsCount += 1;
  for (int a : m_watchAdsForLog)
    if (d.m_loggedWatchedAds < a && a <= d.m_watchedAdsCount) {
      d.m_loggedWatchedAds = a;
      Send(fmt::format("ad_performed_inter_{}", a));
    }
  Save();
}

void UAEventsController::LevelCompleted(int level) {
  EnsureLoaded();
  AnalyticsData& d = *data_;
  // The level is compared directly instead of being added up, so level 8 on a fresh record sends
  // the marks 1, 3 and 7 in one call.
  for (int a : m_setsForLog)
    if (d.m_loggedSet < a && a <= level) {
      d.m_loggedSet = a;
      Send(fmt::format("level_{}_finished", a));
    }
  Save();
}

void UAEventsController::Send(const std::string& name) {
  TolmarAdsAnalytics* hub = TolmarAdsAnalytics::Instance(world());
  if (!hub) return;
  AnalyticsEvent event(name);
  hub->CustomEvent(event, AnalyticsType::UA, false);
}

void UAEventsController::Save() {
  if (storage_) storage_->Save(*this, kStorageKey);
}

void UAEventsController::OnDestroy() {
  if (!duplicate_ && Instance(world()) == this) world().SetService<UAEventsController>(nullptr);
}

}  // namespace fw
