// The stored form of the player record.
#include "engine/json/json_writer.h"
#include "meta/item_json.h"
#include "meta/user_model.h"

namespace fw {

std::shared_ptr<PersistentRecord> UserModel::MakeEmpty() const { return std::make_shared<UserModel>(); }

Json UserModel::ToJson() const {
  Json j = Json::object();
  j["Items"] = ItemsToJson(Items);
  j["EquippedItems"] = ItemsToJson(EquippedItems);
  j["FailsCount"] = FailsCount;
  j["CurrentTimeBonus"] =
      Json{{"AddPercentes", JsonFloat(CurrentTimeBonus.AddPercentes)}, {"EndTime", CurrentTimeBonus.EndTime}};
  j["IsBonusTimeActive"] = Json{{"Value", isBonusTimeActive_.Value()}, {"HasValue", true}};
  if (Id) j["Id"] = *Id;
  j["FirstBonusTimeReceived"] = FirstBonusTimeReceived;
  j["SoundEnabled"] = SoundEnabled;
  j["VibrationEnabled"] = VibrationEnabled;
  return j;
}

void UserModel::ReadJson(const JsonFieldReader& in, const RecordReadContext& context) {
  if (auto items = in.OptionalArray("Items")) ReadItems(*items, context, Items);
  if (auto items = in.OptionalArray("EquippedItems")) ReadItems(*items, context, EquippedItems);
  in.Optional("FailsCount", FailsCount);
  if (auto bonus = in.OptionalObject("CurrentTimeBonus")) {
    bonus->Optional("AddPercentes", CurrentTimeBonus.AddPercentes);
    bonus->Optional("EndTime", CurrentTimeBonus.EndTime);
  }
  // "IsBonusTimeActive" is derived: the owner recomputes it after the load.
  if (auto id = in.Optional<std::string>("Id")) Id = std::move(*id);
  in.Optional("FirstBonusTimeReceived", FirstBonusTimeReceived);
  in.Optional("SoundEnabled", SoundEnabled);
  in.Optional("VibrationEnabled", VibrationEnabled);
}

}  // namespace fw
