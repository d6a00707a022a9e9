#pragma once
// The periodic reward's schedule as plain state: the stored record, the
// configured sequence of reward items, the feature facade that owns the
// record, and the once-a-second step that walks the sequence. The scene
// components in periodic_reward_view.h only adapt this to objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "meta/persistence.h"

namespace fw {

class GameObject;
class Random;

// An integer range; drawn with Min inclusive and Max exclusive.
struct Index2D {
  int Min = 0;
  int Max = 0;
  Index2D() = default;
  Index2D(int min, int max) : Min(min), Max(max) {}
  std::string ToString() const;  // "[Min, Max]"
  bool operator==(const Index2D&) const = default;
};

namespace Index2DExt {
// Uniform in [Min, Max); Min when the two are equal.
int GetRandomValue(const Index2D& range, Random& random);
}  // namespace Index2DExt

struct PeriodicRewardItem {
  int Id = 0;
  Index2D DelayTime;    // seconds before the reward appears
  Index2D LifeTime;     // seconds it stays
  Index2D RewardCount;  // coins it pays
  bool IsCycle = false;  // the sequence stays on this item for ever
};

// The configured sequence, in order. Never empty once read.
struct PeriodicRewardConfig {
  std::vector<PeriodicRewardItem> PeriodicRewardItemDatas;

  // The first item with `id`, or null.
  const PeriodicRewardItem* GetConfig(int id) const;
  // The item after `id`: the first when `id` names none, the same one when
  // it names the last or a cycling item. Null only for an empty sequence.
  const PeriodicRewardItem* GetNextConfig(int id) const;
};

inline constexpr std::string_view kPeriodicRewardFile = "config/periodic_reward.json";

// Reads {"PeriodicRewardItemDatas": [{"Id": 0, "DelayTime": {"Min": 5, "Max": 10}, ...}]}.
// Faults name `file` and the entry: an empty sequence, unknown members, a
// negative id (-1 means "none shown"), an id used twice (the walk goes by
// id), a range whose Max is below its Min or a negative bound. On a fault
// `out` is left as it was.
bool ReadPeriodicRewardConfig(const Json& j, std::string_view file, PeriodicRewardConfig* out,
                              std::vector<std::string>* errors);

// The stored record (key "PeriodicReward").
class PeriodicRewardData final : public PersistentRecord {
 public:
  int CurrentRewardId() const { return currentRewardId_; }
  // Raises OnCurrentRewardChanged on every assignment, changed or not.
  void SetCurrentRewardId(int id);
  int RewardCount = 0;
  int LifeTime = 0;        // seconds the shown reward has left
  float ShowTime = 0.f;    // real seconds since start when it appeared
  int NextRewardId = -1;   // the item waited for (or last shown)
  int TimeLeft = 0;        // seconds until it appears; goes negative while held back

  Event<> OnCurrentRewardChanged;  // not stored

  std::shared_ptr<PersistentRecord> MakeEmpty() const override;
  Json ToJson() const override;
  void ReadJson(const JsonFieldReader& in, const RecordReadContext& context) override;
  // The stored values of `other`, without raising the change event.
  void CopyValuesFrom(const PeriodicRewardData& other);

 private:
  int currentRewardId_ = -1;
};

// The feature facade: one shared instance holds the record for the run.
class PeriodicReward final : public IPersistence {
 public:
  PeriodicReward() : data_(std::make_shared<PeriodicRewardData>()) {}

  PeriodicRewardData& Data() { return *data_; }
  const PeriodicRewardData& Data() const { return *data_; }
  // The reward object while it is shown, otherwise empty.
  Ref<GameObject> RewardItem;

  std::shared_ptr<PersistentRecord> Persistence() const override { return data_; }
  // A loaded record's values replace the current ones in place, so the
  // handlers of OnCurrentRewardChanged stay attached; null keeps the record.
  bool SetPersistence(std::shared_ptr<PersistentRecord> record) override;

 private:
  std::shared_ptr<PeriodicRewardData> data_;
};

// Whether the reward may be displayed (the player is in the workshop).
struct ShowRewardSignal {
  bool IsShowReward = false;
};
// Whether the collect panel is open; while it is, the countdowns stop.
struct OpenRewardSignal {
  bool IsOpening = false;
};

// The schedule's once-a-second step.
class PeriodicRewardSchedule {
 public:
  struct Services {
    const PeriodicRewardConfig* config = nullptr;
    PeriodicReward* reward = nullptr;
    Random* random = nullptr;
    // The tutorial's progress (the "tutorial" preference).
    std::function<int()> tutorialStep;
    // Real seconds since the application started.
    std::function<float()> realtime;
  };
  explicit PeriodicRewardSchedule(Services services) : s_(std::move(services)) {}

  // The first step: takes up the awaited item from the record.
  void FirstStep();
  // Every later step, one second after the previous one: the countdowns
  // fall unless `frozen`. The caller saves the record after it.
  void NextStep(bool frozen);

  const PeriodicRewardItem* NextConfig() const { return nextConfig_; }
  // The tutorial must be past this step before any reward appears.
  static constexpr int kTutorialStepBeforeRewards = 2;

 private:
  void Step();
  Services s_;
  const PeriodicRewardItem* nextConfig_ = nullptr;
};

}  // namespace fw
