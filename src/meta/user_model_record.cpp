// The stored form of the player record.
#include <cmath>
#include <limits>

#include "engine/core/checked.h"
#include "engine/json/json_time.h"
#include "engine/json/json_writer.h"
#include "meta/item_json.h"
#include "meta/user_model.h"

namespace fw {

// The new record has default members and neither clock nor timers; those arrive through UseClock
// when it is installed.
std::shared_ptr<PersistentRecord> UserModel::MakeEmpty() const { return std::make_shared<UserModel>(); }

Json UserModel::ToJson() const {
  Json j = Json::object();
  j["Items"] = ItemsToJson(Items);
  j["EquippedItems"] = ItemsToJson(EquippedItems);
  j["FailsCount"] = FailsCount;
  j["CurrentTimeBonus"] =
      Json{{"AddPercentes", JsonFloat(CurrentTimeBonus.AddPercentes)}, {"EndTime", CurrentTimeBonus.EndTime}};
  // Written from the stored flag, not from the clock, so it shows the state as of the last
  // refresh.
  j["IsBonusTimeActive"] = Json{{"Value", isBonusTimeActive_.Value()}, {"HasValue", true}};
  // A record without an id leaves the key out, and ReadJson then does not touch Id.
  if (Id) j["Id"] = *Id;
  j["FirstBonusTimeReceived"] = FirstBonusTimeReceived;
  j["SoundEnabled"] = SoundEnabled;
  j["VibrationEnabled"] = VibrationEnabled;
  return j;
}

// Fills the record and brings the numbers into the ranges the rest of the class relies on. No
// timer is armed and the active flag is not set here, so a refresh has to follow once the clock is
// in place.
void UserModel::ReadJson(const JsonFieldReader& in, const RecordReadContext& context) {
  if (auto items = in.OptionalArray("Items")) ReadItems(*items, context, Items);
  if (auto items = in.OptionalArray("EquippedItems")) ReadItems(*items, context, EquippedItems);
  in.Optional("FailsCount", FailsCount);
  // The upper bound is the type's own maximum, so only negative counts are affected.
  FailsCount = ClampStored<std::int32_t>(FailsCount, 0, std::numeric_limits<std::int32_t>::max(), "User.FailsCount");
  if (auto bonus = in.OptionalObject("CurrentTimeBonus")) {
    bonus->Optional("AddPercentes", CurrentTimeBonus.AddPercentes);
    bonus->Optional("EndTime", CurrentTimeBonus.EndTime);
  }
  // A percentage without meaning (not a number, negative, absurdly large)
  // would make the countdown endless or negative.
  if (!std::isfinite(CurrentTimeBonus.AddPercentes)) {
    // This test has to come before the range limit: comparisons with NaN are false, so a limit
    // made of comparisons could let it through.
    Log::Warning("stored 'User.CurrentTimeBonus.AddPercentes' is not a number; 0 is used");
    CurrentTimeBonus.AddPercentes = 0.f;
  }
  // At the upper bound of 1000 percent, GetBonusTime turns 60 seconds into 660.
  CurrentTimeBonus.AddPercentes =
      ClampStored(CurrentTimeBonus.AddPercentes, 0.f, kMaxBonusPercent, "User.CurrentTimeBonus.AddPercentes");
  // This is the range SetBonusTime writes as well. It keeps the subtraction in GetBonusTimeLeft
  // from overflowing, and 0 reads as no bonus.
  CurrentTimeBonus.EndTime = ClampStored<std::int64_t>(CurrentTimeBonus.EndTime, 0, kMaxTicks, "User.CurrentTimeBonus.EndTime");
  // "IsBonusTimeActive" is derived: the owner recomputes it after the load.
  if (auto id = in.Optional<std::string>("Id")) Id = std::move(*id);
  in.Optional("FirstBonusTimeReceived", FirstBonusTimeReceived);
  in.Optional("SoundEnabled", SoundEnabled);
  in.Optional("VibrationEnabled", VibrationEnabled);
}

}  // namespace fw
