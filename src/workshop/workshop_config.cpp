/*
 * Reads the workshop's JSON tables into typed rows and finds rows by level. Each table reader
 * fills a local config while JsonErrors collects every complaint, then hands the config over only
 * if there were none, so one pass reports all that is wrong and a failed read leaves the caller's
 * table as it was. LoadWorkshopTables applies the same rule to three files together. Lookups
 * return pointers into the table's own vector, which stay valid only while that vector is neither
 * changed nor destroyed.
 */
#include "workshop/workshop_config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <fmt/format.h>

#include "engine/json/json_reader.h"
#include "engine/log/log.h"

namespace fw {

namespace {

// Goes through all rows instead of stopping at the first match, so that duplicates are noticed.
// One match gives its address and true. No match gives null and false with nothing logged, which
// lets a caller probe for a level that may not exist. With levels 1, 2, 2, asking for 2 counts two
// matches, logs them and also gives null and false.
template <typename Row>
bool TryGetRow(const std::vector<Row>& rows, int level, const Row** item, const char* table) {
  const Row* found = nullptr;
  int matches = 0;
  for (const Row& row : rows)
    if (row.m_level == level) {
      if (!found) found = &row;
      ++matches;
    }
  if (matches > 1) {
    Log::Errorf("{}: {} rows describe level {}", table, matches, level);
    *item = nullptr;
    return false;
  }
  *item = found;
  return found != nullptr;
}

// The strict lookup: a missing level is logged as an error here, whereas TryGetRow stays silent
// about it.
template <typename Row>
const Row* GetRow(const std::vector<Row>& rows, int level, const char* table) {
  const Row* row = nullptr;
  if (TryGetRow(rows, level, &row, table)) return row;
  // TryGetRow also returns false for duplicates, which it has logged already. Looking again for
  // any row of this level keeps that case from being logged a second time as a missing row.
  if (std::none_of(rows.begin(), rows.end(), [level](const Row& r) { return r.m_level == level; }))
    Log::Errorf("{}: no row describes level {}", table, level);
  return nullptr;
}

// Unknown members are nearly always typos of a known one.
void RejectUnknown(const JsonFieldReader& in, std::initializer_list<std::string_view> known) {
  if (!in.value().is_object()) return;
  for (auto it = in.value().begin(); it != in.value().end(); ++it) {
    bool ok = false;
    // The comparison is exact, so a member that differs only in letter case counts as unknown.
    for (auto k : known) ok |= (k == it.key());
    if (!ok) JsonFieldReader(it.value(), in.errors(), in.MemberPath(it.key())).Error("unknown field");
  }
}

// Reports a problem with one member of a row. When the member is absent the error is attached to
// the row's own value, but the path still names the member, so the message points at what has to
// be added.
void ErrorAt(const JsonFieldReader& row, std::string_view member, const std::string& message) {
  // contains is tested first because operator[] on a const value must not be used with a key that
  // is not there.
  const Json* v = row.value().is_object() && row.value().contains(member) ? &row.value()[std::string(member)] : &row.value();
  JsonFieldReader(*v, row.errors(), row.MemberPath(member)).Error(message);
}

// Gets the value as it stands in the row after reading, so a default left by an absent member is
// checked as well.
void CheckNotNegative(const JsonFieldReader& row, std::string_view member, int value, const char* what) {
  if (value < 0) ErrorAt(row, member, fmt::format("{} is negative; {} must be 0 or more", value, what));
}

void CheckPeriod(const JsonFieldReader& row, std::string_view member, int period) {
  if (period < 1)
    ErrorAt(row, member, fmt::format("{} minutes: the income period must be at least 1 (income is coins per period)",
                                     period));
}

// Rows must run 1, 2, 3 ... in order: the next row is taken by level and by position.
void CheckLevelNumber(const JsonFieldReader& row, size_t index, int level) {
  // The index counts from 0 and levels from 1, so index 2 must hold level 3. Levels 1, 2, 4, 5
  // give two errors, 4 where 3 belongs and 5 where 4 belongs: one gap is reported again for each
  // later row that is shifted by it.
  const int expected = static_cast<int>(index) + 1;
  if (level != expected)
    ErrorAt(row, "m_level",
            fmt::format("level {} where level {} belongs: rows must run 1, 2, 3 ... without gaps", level, expected));
}

// Adds to the caller's list without clearing it, so messages of files read earlier remain. The
// result depends only on this file's own errors, not on what the list already held.
bool Finish(const JsonErrors& errors, std::string_view file, std::vector<std::string>* out) {
  for (const auto& m : errors.messages()) out->push_back(std::string(file) + ": " + m);
  return errors.empty();
}

// A JSON null means no gift and gives a null pointer without any error; whether that is acceptable
// is left to the caller. A cash machine row accepts it, while ReadCharacterGiftConfig turns it
// into an error. Faults inside the object are only recorded, so a non-null result does not mean
// that the gift is valid: the caller must look at the errors too.
std::shared_ptr<CharacterGiftConfig> ReadCharacterGift(const JsonFieldReader& in) {
  if (in.value().is_null()) return nullptr;
  if (!in.ExpectObject()) return nullptr;
  RejectUnknown(in, {"name", "m_id", "characterItem"});
  auto gift = std::make_shared<CharacterGiftConfig>();
  in.Optional("name", gift->name);
  // The emptiness test runs only after a successful read, so a missing id does not also draw the
  // message about an empty one.
  if (in.Required("m_id", gift->m_id) && gift->m_id.empty()) ErrorAt(in, "m_id", "the character's id is empty");
  if (auto item = in.RequiredObject("characterItem")) {
    RejectUnknown(*item, {"m_incomeValue", "m_incomePeriod", "characterRare"});
    // A reference into the gift under construction, so the reads below fill the gift's own item.
    CharacterItem& c = *gift->characterItem;
    item->Optional("m_incomeValue", c.m_incomeValue);
    CheckNotNegative(*item, "m_incomeValue", c.m_incomeValue, "the coins a character earns");
    item->Optional("m_incomePeriod", c.m_incomePeriod);
    CheckPeriod(*item, "m_incomePeriod", c.m_incomePeriod);
    // The rarity is stored as text and matched exactly against the enum's name table. An absent
    // member keeps the item's initial rarity, and an unknown word is reported without changing it.
    std::string rare;
    if (item->Optional("characterRare", rare)) {
      bool known = false;
      for (const auto& [name, value] : EnumNames<CharacterItem::ECharacterRare>::values)
        if (name == rare) {
          c.characterRare = value;
          known = true;
        }
      if (!known) ErrorAt(*item, "characterRare", "'" + rare + "' is no rarity (undefined, common, rare, epic)");
    }
  }
  return gift;
}

}  // namespace

// Reads a single gift that stands outside the tables. The caller's text in where is put before
// each message with a dot: with where set to "gift", a null config gives "gift.(root): a character
// gift is needed". Any message at all makes the result null, even if a gift was built.
std::shared_ptr<CharacterGiftConfig> ReadCharacterGiftConfig(const Json& config, const std::string& where,
                                                              std::vector<std::string>* errors) {
  JsonErrors found;
  auto gift = ReadCharacterGift(JsonFieldReader(config, found));
  // Only the silent null case gets this message; when something has been reported already, a
  // second complaint would add nothing.
  if (!gift && found.empty()) found.Add("(root): a character gift is needed");
  for (const auto& m : found.messages()) errors->push_back(where + "." + m);
  return found.empty() ? gift : nullptr;
}

const WorkshopConfig::LevelItem* WorkshopConfig::GetLevel(int level) const {
  return GetRow(Levels, level, "WorkshopConfig");
}
// For callers that expect the level may be absent, such as one past the end of the table; GetLevel
// would log that as an error.
bool WorkshopConfig::TryGetLevel(int level, const LevelItem** item) const {
  return TryGetRow(Levels, level, item, "WorkshopConfig");
}
const CashMachineConfig::LevelItem* CashMachineConfig::GetLevel(int level) const {
  return GetRow(Levels, level, "CashMachineConfig");
}
bool CashMachineConfig::TryGetLevel(int level, const LevelItem** item) const {
  return TryGetRow(Levels, level, item, "CashMachineConfig");
}

// Reads the room table and the settings beside it. Rows with faults are still added to the local
// config, since reading goes on to find further errors and the config is dropped at the end if
// there were any.
bool ReadWorkshopConfig(const Json& j, std::string_view file, WorkshopConfig* out, std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  WorkshopConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"Levels", "MinIncomeValue", "UpgradeWorkshopWatchAdPeriodMinutes",
                       "UpgradeRewardWatchAdPeriodMinutes"});
    if (auto rows = in.RequiredArray("Levels")) {
      const auto elements = rows->Elements();
      if (elements.empty()) rows->Error("the room table is empty");
      for (size_t i = 0; i < elements.size(); ++i) {
        const JsonFieldReader& r = elements[i];
        // A skipped row still uses up its index, so the rows after it are compared with the right
        // number: in 1, "x", 3 the third element has index 2 and is correctly expected to be level
        // 3.
        if (!r.ExpectObject()) continue;
        RejectUnknown(r, {"m_level", "m_price", "m_incomeValue", "m_incomePeriod", "m_incomeCap", "m_adUpdate"});
        WorkshopConfig::LevelItem row;
        r.Required("m_level", row.m_level);
        CheckLevelNumber(r, i, row.m_level);
        r.Optional("m_price", row.m_price);
        CheckNotNegative(r, "m_price", row.m_price, "a price");
        r.Optional("m_incomeValue", row.m_incomeValue);
        CheckNotNegative(r, "m_incomeValue", row.m_incomeValue, "the coins a room earns");
        r.Optional("m_incomePeriod", row.m_incomePeriod);
        CheckPeriod(r, "m_incomePeriod", row.m_incomePeriod);
        r.Optional("m_incomeCap", row.m_incomeCap);
        r.Optional("m_adUpdate", row.m_adUpdate);
        config.Levels.push_back(row);
      }
    }
    // The check that follows runs whether or not the member was present, so the built-in default
    // must satisfy it too.
    in.Optional("MinIncomeValue", config.MinIncomeValue);
    // The cash machine offers nothing below it: at 0 an empty machine (or a
    // clock set back) would offer 0 coins.
    if (config.MinIncomeValue < 1)
      ErrorAt(in, "MinIncomeValue",
              fmt::format("{}: the least income offered must be at least 1 coin", config.MinIncomeValue));
    in.Optional("UpgradeWorkshopWatchAdPeriodMinutes", config.UpgradeWorkshopWatchAdPeriodMinutes);
    in.Optional("UpgradeRewardWatchAdPeriodMinutes", config.UpgradeRewardWatchAdPeriodMinutes);
  }
  // Has to come before the move into out, as this return is what keeps a faulty config from
  // replacing the caller's.
  if (!Finish(found, file, errors)) return false;
  *out = std::move(config);
  return true;
}

// Follows the same course as ReadWorkshopConfig, with an optional character gift in each row.
bool ReadCashMachineConfig(const Json& j, std::string_view file, CashMachineConfig* out,
                           std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  CashMachineConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"Levels"});
    if (auto rows = in.RequiredArray("Levels")) {
      const auto elements = rows->Elements();
      if (elements.empty()) rows->Error("the cash machine table is empty");
      for (size_t i = 0; i < elements.size(); ++i) {
        const JsonFieldReader& r = elements[i];
        if (!r.ExpectObject()) continue;
        RejectUnknown(r, {"m_level", "m_upgradeCost", "m_incomeValue", "m_incomePeriod", "m_incomeCap", "m_adUpdate",
                          "m_characterItem"});
        CashMachineConfig::LevelItem row;
        r.Required("m_level", row.m_level);
        CheckLevelNumber(r, i, row.m_level);
        r.Optional("m_upgradeCost", row.m_upgradeCost);
        CheckNotNegative(r, "m_upgradeCost", row.m_upgradeCost, "a price");
        r.Optional("m_incomeValue", row.m_incomeValue);
        CheckNotNegative(r, "m_incomeValue", row.m_incomeValue, "the coins a cash machine earns");
        r.Optional("m_incomePeriod", row.m_incomePeriod);
        CheckPeriod(r, "m_incomePeriod", row.m_incomePeriod);
        r.Optional("m_incomeCap", row.m_incomeCap);
        r.Optional("m_adUpdate", row.m_adUpdate);
        // Both an absent member and an explicit null leave the row without a gift. The nested
        // reader shares found and carries the full member path, so a fault inside the gift fails
        // the whole file and names its place.
        if (r.Has("m_characterItem"))
          row.m_characterItem = ReadCharacterGift(
              JsonFieldReader(r.value()["m_characterItem"], found, r.MemberPath("m_characterItem")));
        config.Levels.push_back(std::move(row));
      }
    }
  }
  if (!Finish(found, file, errors)) return false;
  *out = std::move(config);
  return true;
}

// These rows carry no level number: their position is their key. Coefficient level 1 uses entry 1,
// the second in the array, so inserting or reordering entries changes what existing levels mean.
bool ReadCoefficientConfig(const Json& j, std::string_view file, CoefficientConfig* out,
                           std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  CoefficientConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"Levels"});
    if (auto rows = in.RequiredArray("Levels")) {
      const auto elements = rows->Elements();
      // The coefficient level starts at 1, so entry 1 is the starting state.
      if (elements.size() < 2)
        rows->Error(fmt::format("{} entries: at least 2 are needed (entry 1 is the starting state)", elements.size()));
      for (size_t i = 0; i < elements.size(); ++i) {
        const JsonFieldReader& r = elements[i];
        if (!r.ExpectObject()) continue;
        RejectUnknown(r, {"m_coefficient", "m_price", "m_adUpdate"});
        CoefficientConfig::LevelCoefficient row;
        r.Required("m_coefficient", row.m_coefficient);
        // The level reward multiplies by it; the reward refuses what is not a number or negative.
        if (!std::isfinite(row.m_coefficient) || row.m_coefficient < 0.f)
          ErrorAt(r, "m_coefficient", fmt::format("{} is no multiplier of a reward (0 or more)", row.m_coefficient));
        r.Optional("m_price", row.m_price);
        CheckNotNegative(r, "m_price", row.m_price, "a price");
        r.Optional("m_adUpdate", row.m_adUpdate);
        config.Levels.push_back(row);
      }
    }
  }
  if (!Finish(found, file, errors)) return false;
  *out = std::move(config);
  return true;
}

// Levels here may have gaps but must rise strictly: 1, 4, 7 passes, while 1, 4, 4 fails at the
// third row. Unlike the other tables, an empty array is accepted.
bool ReadUpdatingEnvironmentConfig(const Json& j, std::string_view file, UpdatingEnvironmentConfig* out,
                                   std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  UpdatingEnvironmentConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"levelItems"});
    if (auto rows = in.RequiredArray("levelItems")) {
      const auto elements = rows->Elements();
      for (size_t i = 0; i < elements.size(); ++i) {
        const JsonFieldReader& r = elements[i];
        if (!r.ExpectObject()) continue;
        RejectUnknown(r, {"m_level", "m_model"});
        UpdatingEnvironmentConfig::LevelItem row;
        r.Required("m_level", row.m_level);
        r.Required("m_model", row.m_model);
        // The comparison is with the row stored last, even if that one was itself at fault: in 5,
        // 3, 4 only the 3 is reported, because 4 does follow 3.
        if (!config.levelItems.empty() && row.m_level <= config.levelItems.back().m_level)
          ErrorAt(r, "m_level",
                  fmt::format("level {} does not follow level {}: rows must ascend", row.m_level,
                              config.levelItems.back().m_level));
        config.levelItems.push_back(std::move(row));
      }
    }
  }
  if (!Finish(found, file, errors)) return false;
  *out = std::move(config);
  return true;
}

// Loads the room, cash machine and coefficient tables as one unit. All three are attempted even
// after a failure, so the caller gets the errors of every file at once, and out is replaced only
// when all succeeded. The environment table is not among them.
bool LoadWorkshopTables(const WorkshopFileReader& read, WorkshopTables* out, std::vector<std::string>* errors) {
  WorkshopTables tables;
  bool ok = true;
  auto one = [&](std::string_view file, auto reader, auto* target) {
    Json j;
    std::string error;
    if (!read(file, &j, &error)) {
      // A reader that fails without giving a reason still leaves a message that names the file.
      errors->push_back(error.empty() ? std::string(file) + ": cannot be read" : error);
      ok = false;
      return;
    }
    // The call stands to the left of && on purpose: with ok first, a failure in one file would
    // skip checking the next.
    ok = reader(j, file, target, errors) && ok;
  };
  one(kWorkshopFile, ReadWorkshopConfig, &tables.workshop);
  one(kCashMachineFile, ReadCashMachineConfig, &tables.cashMachine);
  one(kCoefficientFile, ReadCoefficientConfig, &tables.coefficients);
  if (!ok) return false;
  *out = std::move(tables);
  return true;
}

}  // namespace fw
