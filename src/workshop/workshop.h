#pragma once
// The workshop record and the facade that owns it. The record is written
// whole under "Workshop" by the record store; its levels are observable so
// the screen and the tutorial follow every rise.
#include <chrono>
#include <memory>

#include "engine/json/json_time.h"
#include "engine/reactive/reactive_property.h"
#include "meta/persistence.h"

namespace fw {

// The cash machine's stored state; only Level changes.
class CashMachineData {
 public:
  int Id = 0;
  int Level = 1;  // 1-based
  // The least date-time (0001-01-01T00:00:00); never changed.
  TickTime ProduceTime{TickDuration{-kUnixEpochTicks}};
  TickTime StartProduceTime{TickDuration{-kUnixEpochTicks}};
};

class WorkshopData final : public PersistentRecord {
 public:
  // Every instant starts at `now`, so passive income accrues from the first start.
  explicit WorkshopData(TickTime now = ToTickTime(std::chrono::system_clock::now()));

  CashMachineData CashMachine;
  TickTime StartProduceTime;
  TickTime UpgradeWorkshopWatchAdTime;
  TickTime UpgradeRewardWatchAdTime;

  ReactiveProperty<int>& Level() { return level_; }
  const ReactiveProperty<int>& Level() const { return level_; }
  // Also the position of the current entry of the coefficient table.
  ReactiveProperty<int>& LevelCoefficient() { return levelCoefficient_; }
  const ReactiveProperty<int>& LevelCoefficient() const { return levelCoefficient_; }

  std::shared_ptr<PersistentRecord> MakeEmpty() const override;
  Json ToJson() const override;
  // Levels below 1 and instants outside the calendar are reported as
  // unreadable rather than silently mended: the store keeps the text aside.
  void ReadJson(const JsonFieldReader& in, const RecordReadContext& context) override;

 private:
  ReactiveProperty<int> level_{1};
  ReactiveProperty<int> levelCoefficient_{1};
};

// The workshop facade: one shared instance holds the record for the run.
class Workshop final : public IPersistence {
 public:
  Workshop() : data_(std::make_shared<WorkshopData>()) {}

  WorkshopData& Data() { return *data_; }
  const WorkshopData& Data() const { return *data_; }
  void SetData(std::shared_ptr<WorkshopData> data);
  // The room level, as the bomb game reads it.
  int Level() const { return data_->Level().Value(); }

  std::shared_ptr<PersistentRecord> Persistence() const override { return data_; }
  bool SetPersistence(std::shared_ptr<PersistentRecord> record) override;

 private:
  std::shared_ptr<WorkshopData> data_;
};

}  // namespace fw
