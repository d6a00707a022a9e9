/*
 * Turns the workshop record into JSON and back, and lets the facade swap the record it owns.
 * Reading works on a record that already holds usable values, so a level that is absent or below 1
 * leaves the one already there. The facade's pointer starts non-null and both setters turn a null
 * away, which is why Data() can dereference it without a test.
 */
#include "workshop/workshop.h"

#include <string>

#include "engine/log/log.h"

namespace fw {

namespace {

// HasValue is written as true every time, and ReadObservableLevel takes only Value back.
Json ObservableToJson(int value) { return Json{{"Value", value}, {"HasValue", true}}; }

// "Value" goes into the existing holder; a level below 1 has no row in any table.
void ReadObservableLevel(const JsonFieldReader& in, const char* name, ReactiveProperty<int>& holder) {
  auto object = in.OptionalObject(name);
  if (!object) return;
  int value = holder.Value();
  if (!object->Optional("Value", value)) return;
  // The holder is set only past this check: a stored 0 is reported at the member Value, and the
  // level stays as it was.
  if (value < 1) {
    JsonFieldReader(object->value()["Value"], in.errors(), object->MemberPath("Value"))
        .Error("level " + std::to_string(value) + " is below 1");
    return;
  }
  holder.SetValue(value);
}

}  // namespace

WorkshopData::WorkshopData(TickTime now)
    : StartProduceTime(now), UpgradeWorkshopWatchAdTime(now), UpgradeRewardWatchAdTime(now) {}

// The constructor's default argument reads the clock on each call, so an empty record's instants
// are the moment it was made.
std::shared_ptr<PersistentRecord> WorkshopData::MakeEmpty() const { return std::make_shared<WorkshopData>(); }

Json WorkshopData::ToJson() const {
  // Stored order: public fields first, then properties, each in declaration order.
  Json j = Json::object();
  j["CashMachine"] = Json{{"Id", CashMachine.Id},
                          {"Level", CashMachine.Level},
                          {"ProduceTime", FormatIsoUnspecified(CashMachine.ProduceTime)},
                          {"StartProduceTime", FormatIsoUnspecified(CashMachine.StartProduceTime)}};
  j["Level"] = ObservableToJson(level_.Value());
  j["LevelCoefficient"] = ObservableToJson(levelCoefficient_.Value());
  j["StartProduceTime"] = FormatIsoUtc(StartProduceTime);
  j["UpgradeWorkshopWatchAdTime"] = FormatIsoUtc(UpgradeWorkshopWatchAdTime);
  j["UpgradeRewardWatchAdTime"] = FormatIsoUtc(UpgradeRewardWatchAdTime);
  return j;
}

void WorkshopData::ReadJson(const JsonFieldReader& in, const RecordReadContext& /*context*/) {
  if (auto machine = in.OptionalObject("CashMachine")) {
    machine->Optional("Id", CashMachine.Id);
    // Read into a copy first, so that a level below 1 does not reach the record.
    int level = CashMachine.Level;
    if (machine->Optional("Level", level)) {
      if (level < 1)
        JsonFieldReader(machine->value()["Level"], in.errors(), machine->MemberPath("Level"))
            .Error("level " + std::to_string(level) + " is below 1");
      else
        CashMachine.Level = level;
    }
    machine->Optional("ProduceTime", CashMachine.ProduceTime);
    machine->Optional("StartProduceTime", CashMachine.StartProduceTime);
  }
  ReadObservableLevel(in, "Level", level_);
  ReadObservableLevel(in, "LevelCoefficient", levelCoefficient_);
  in.Optional("StartProduceTime", StartProduceTime);
  in.Optional("UpgradeWorkshopWatchAdTime", UpgradeWorkshopWatchAdTime);
  in.Optional("UpgradeRewardWatchAdTime", UpgradeRewardWatchAdTime);
}

void Workshop::SetData(std::shared_ptr<WorkshopData> data) {
  if (data) data_ = std::move(data);
}

bool Workshop::SetPersistence(std::shared_ptr<PersistentRecord> record) {
  auto data = std::dynamic_pointer_cast<WorkshopData>(record);
  if (!data) {
    Log::Error("Workshop: the loaded record is not a workshop record; the current one is kept");
    return false;
  }
  // A reference taken earlier from Data(), or a subscription to its levels, belongs to the old
  // record and does not follow the new one.
  data_ = std::move(data);
  return true;
}

}  // namespace fw
