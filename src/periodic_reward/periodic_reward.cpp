/*
 * Reads the sequence of reward items, stores the player's place in it and moves that place on. The
 * schedule works straight on the record owned by the facade: it waits for an item, shows it by
 * setting the current id, and clears the id when the lifetime has run out. Each call of
 * SetCurrentRewardId raises the change event, which is how listeners learn of a reward coming or
 * going. FirstStep has to come before the NextStep calls, as it picks up the awaited item from the
 * record.
 */
#include "periodic_reward/periodic_reward.h"

#include <initializer_list>
#include <set>

#include <fmt/format.h>

#include "engine/json/json_reader.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace fw {

std::string Index2D::ToString() const { return fmt::format("[{0}, {1}]", Min, Max); }

// With {5, 10} the draw gives 5 to 9; {5, 5} gives 5 without touching the generator.
int Index2DExt::GetRandomValue(const Index2D& range, Random& random) {
  if (range.Min == range.Max) return range.Min;
  return random.Range(range.Min, range.Max);
}

const PeriodicRewardItem* PeriodicRewardConfig::GetConfig(int id) const {
  for (const PeriodicRewardItem& item : PeriodicRewardItemDatas)
    if (item.Id == id) return &item;
  return nullptr;
}

// With ids 3, 7, 9 in order and none cycling, -1 gives 3, 3 gives 7, and 9 gives 9 again. The
// pointer leads into the vector, so the configuration must stay unchanged while the schedule holds
// it.
const PeriodicRewardItem* PeriodicRewardConfig::GetNextConfig(int id) const {
  if (PeriodicRewardItemDatas.empty()) return nullptr;
  for (size_t i = 0; i < PeriodicRewardItemDatas.size(); ++i) {
    const PeriodicRewardItem& item = PeriodicRewardItemDatas[i];
    if (item.Id != id) continue;
    if (item.IsCycle || i + 1 == PeriodicRewardItemDatas.size()) return &item;
    return &PeriodicRewardItemDatas[i + 1];
  }
  return &PeriodicRewardItemDatas.front();
}

namespace {

// A range with bad bounds is still written to `out`; the recorded error makes
// ReadPeriodicRewardConfig drop the whole configuration anyway.
void ReadRange(const JsonFieldReader& row, std::string_view member, Index2D* out) {
  auto range = row.RequiredObject(member);
  if (!range) return;
  range->RejectUnknown({"Min", "Max"});
  Index2D r;
  // Both are read, so one run reports both when both are missing.
  const bool hasMin = range->Required("Min", r.Min);
  const bool hasMax = range->Required("Max", r.Max);
  if (!hasMin || !hasMax) return;
  if (r.Min < 0) range->ErrorAt("Min", fmt::format("{} is negative; seconds and coins start at 0", r.Min));
  if (r.Max < r.Min)
    range->ErrorAt("Max", fmt::format("{} is below Min {}; the range draws from Min up to Max", r.Max, r.Min));
  *out = r;
}

}  // namespace

bool ReadPeriodicRewardConfig(const Json& j, std::string_view file, PeriodicRewardConfig* out,
                              std::vector<std::string>* errors) {
  // Faults gather here while the items fill a local configuration, so one run can report several
  // and a half-read sequence does not reach `out`.
  JsonErrors found;
  JsonFieldReader in(j, found);
  PeriodicRewardConfig config;
  if (in.ExpectObject()) {
    in.RejectUnknown({"PeriodicRewardItemDatas"});
    if (auto items = in.RequiredArray("PeriodicRewardItemDatas")) {
      const auto elements = items->Elements();
      if (elements.empty()) items->Error("no reward items: the sequence needs at least one");
      std::set<int> ids;
      for (const JsonFieldReader& r : elements) {
        if (!r.ExpectObject()) continue;
        r.RejectUnknown({"Id", "DelayTime", "LifeTime", "RewardCount", "IsCycle"});
        PeriodicRewardItem item;
        if (r.Required("Id", item.Id)) {
          if (item.Id < 0) r.ErrorAt("Id", fmt::format("{} is negative; -1 stands for no reward shown", item.Id));
          if (!ids.insert(item.Id).second)
            r.ErrorAt("Id", fmt::format("{} is used by an earlier item; the sequence is walked by id", item.Id));
        }
        ReadRange(r, "DelayTime", &item.DelayTime);
        ReadRange(r, "LifeTime", &item.LifeTime);
        ReadRange(r, "RewardCount", &item.RewardCount);
        r.Optional("IsCycle", item.IsCycle);
        config.PeriodicRewardItemDatas.push_back(item);
      }
    }
  }
  for (const auto& m : found.messages()) errors->push_back(std::string(file) + ": " + m);
  if (!found.empty()) return false;
  *out = std::move(config);
  return true;
}

// ---- the record -------------------------------------------------------------

void PeriodicRewardData::SetCurrentRewardId(int id) {
  currentRewardId_ = id;
  OnCurrentRewardChanged();
}

std::shared_ptr<PersistentRecord> PeriodicRewardData::MakeEmpty() const {
  return std::make_shared<PeriodicRewardData>();
}

Json PeriodicRewardData::ToJson() const {
  Json j = Json::object();
  j["CurrentRewardId"] = currentRewardId_;
  j["RewardCount"] = RewardCount;
  j["LifeTime"] = LifeTime;
  j["ShowTime"] = ShowTime;
  j["NextRewardId"] = NextRewardId;
  j["TimeLeft"] = TimeLeft;
  return j;
}

// Writes the id directly, not through SetCurrentRewardId, so reading raises no change event.
void PeriodicRewardData::ReadJson(const JsonFieldReader& in, const RecordReadContext& /*context*/) {
  int current = currentRewardId_;
  if (in.Optional("CurrentRewardId", current)) {
    // Below -1 would be neither "none shown" nor an item: the walk would stall.
    if (current < -1)
      JsonFieldReader(in.value()["CurrentRewardId"], in.errors(), in.MemberPath("CurrentRewardId"))
          .Error(fmt::format("{} is no reward id (-1 for none, else 0 or more)", current));
    else
      currentRewardId_ = current;
  }
  in.Optional("RewardCount", RewardCount);
  in.Optional("LifeTime", LifeTime);
  in.Optional("ShowTime", ShowTime);
  in.Optional("NextRewardId", NextRewardId);
  in.Optional("TimeLeft", TimeLeft);
}

void PeriodicRewardData::CopyValuesFrom(const PeriodicRewardData& other) {
  currentRewardId_ = other.currentRewardId_;
  RewardCount = other.RewardCount;
  LifeTime = other.LifeTime;
  ShowTime = other.ShowTime;
  NextRewardId = other.NextRewardId;
  TimeLeft = other.TimeLeft;
}

bool PeriodicReward::SetPersistence(std::shared_ptr<PersistentRecord> record) {
  if (!record) return true;
  auto data = std::dynamic_pointer_cast<PeriodicRewardData>(record);
  if (!data) {
    Log::Error("PeriodicReward: the loaded record is not a periodic reward record; the current one is kept");
    return false;
  }
  data_->CopyValuesFrom(*data);
  return true;
}

// ---- the schedule -----------------------------------------------------------

void PeriodicRewardSchedule::FirstStep() {
  // A fresh record holds -1, which no item has, so Step picks the first item and draws its delay.
  // An id that is found keeps the stored TimeLeft, so a wait goes on where it stopped.
  nextConfig_ = s_.config->GetConfig(s_.reward->Data().NextRewardId);
  Step();
}

void PeriodicRewardSchedule::NextStep(bool frozen) {
  PeriodicRewardData& d = s_.reward->Data();
  if (!frozen) {
    d.TimeLeft -= 1;
    d.LifeTime -= 1;
  }
  Step();
}

// Traced with DelayTime {5, 5} and LifeTime {3, 3}, unfrozen and with the tutorial passed: on a
// fresh record FirstStep sets TimeLeft to 5, the fifth NextStep shows the reward, the eighth takes
// it away, and the ninth picks the next item, because the picking comes before the removal. A
// lifetime drawn as 0 ends the reward in the very step that showed it.
void PeriodicRewardSchedule::Step() {
  PeriodicRewardData& d = s_.reward->Data();
  // 1. The awaited item, once nothing is awaited or shown.
  if (!nextConfig_ && d.CurrentRewardId() == -1) {
    nextConfig_ = s_.config->GetNextConfig(d.NextRewardId);
    if (!nextConfig_) return;  // an empty sequence is refused when it is read
    d.NextRewardId = nextConfig_->Id;
    d.TimeLeft = Index2DExt::GetRandomValue(nextConfig_->DelayTime, *s_.random);
  }
  // 2. Its time has come, and the tutorial is far enough.
  if (nextConfig_ && d.TimeLeft <= 0 && s_.tutorialStep() > kTutorialStepBeforeRewards) {
    const PeriodicRewardItem* item = s_.config->GetConfig(d.NextRewardId);
    if (item) {
      // Handlers of the change see the previous amount and lifetime.
      d.SetCurrentRewardId(item->Id);
      d.RewardCount = Index2DExt::GetRandomValue(item->RewardCount, *s_.random);
      d.LifeTime = Index2DExt::GetRandomValue(item->LifeTime, *s_.random);
      d.ShowTime = s_.realtime();
    }
    // Nothing is awaited while the reward is shown; NextRewardId keeps its id, from which
    // GetNextConfig finds the following item.
    nextConfig_ = nullptr;
  }
  // 3. A shown reward whose time is up goes.
  if (d.CurrentRewardId() >= 0 && d.LifeTime <= 0) d.SetCurrentRewardId(-1);
}

}  // namespace fw
