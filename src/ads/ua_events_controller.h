#pragma once
// Milestone events for user-acquisition campaigns: the n-th session, a return
// on the day after the first launch, the n-th watched ad and the n-th
// finished level, each sent once per installation to the measurement and
// attribution back-ends. The counts live in the record "AnalyticsData".
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "meta/item_types.h"
#include "meta/persistence.h"
#include "meta/storage.h"

namespace fw {

class AdManager;

class AnalyticsData final : public PersistentRecord {
 public:
  std::chrono::system_clock::time_point m_firstLaunch{};  // UTC
  int m_loggedSession = 0;
  int m_sessionsCount = 0;
  int m_loggedSet = 0;
  int m_watchedAdsCount = 0;
  int m_loggedWatchedAds = 0;
  int m_adsClickedCount = 0;  // kept, not counted
  bool m_dayOneEventSended = false;
  // Kept in the record, not set by any component.
  bool m_dayOneLongSessionSended = false;
  bool m_dayTwoLongSessionSended = false;
  bool m_dayThreeLongSessionSended = false;
  bool m_longSessionSended = false;

  std::shared_ptr<PersistentRecord> MakeEmpty() const override;
  Json ToJson() const override;
  // Counts below 0 and a date that is no ISO 8601 text are errors.
  void ReadJson(const JsonFieldReader& in, const RecordReadContext& context) override;
};

class UAEventsController : public Component, public IPersistence {
  FW_COMPONENT(UAEventsController)
 public:
  static constexpr const char* kStorageKey = "AnalyticsData";

  static UAEventsController* Instance(World& world);

  std::vector<int> m_sessionsForLog{1, 3, 5, 10};
  std::vector<int> m_watchAdsForLog{10, 30, 50, 100};
  std::vector<int> m_setsForLog{1, 3, 7, 14, 30, 60};

  AnalyticsData& Data() { return *data_; }
  // After each won level, with the player's new level index.
  void LevelCompleted(int level);
  // The session has been counted (the service became ready).
  bool sessionCounted() const { return counted_; }

  std::shared_ptr<PersistentRecord> Persistence() const override { return data_; }
  bool SetPersistence(std::shared_ptr<PersistentRecord> record) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartSession();
  // Reads the stored record into Data once, at its first use: an ad or a
  // level counted before the session start then adds to the stored counts
  // instead of saving a fresh record over them.
  void EnsureLoaded();
  void OnAdWatched();
  void Send(const std::string& name);
  void Save();

  std::shared_ptr<AnalyticsData> data_ = std::make_shared<AnalyticsData>();
  ItemTypes itemTypes_;
  std::unique_ptr<Storage> storage_;
  bool duplicate_ = false;
  bool counted_ = false;
  bool loaded_ = false;
  Ref<AdManager> ads_;
  std::uint64_t rewardedToken_ = 0;
  std::uint64_t closedToken_ = 0;
};

}  // namespace fw
