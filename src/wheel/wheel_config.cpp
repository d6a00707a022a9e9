/*
 * Reads the wheel tables from JSON and holds the rules that run on them: which levels open a
 * wheel, which prize is drawn, where the wheel stops and how full the progress bar is. Reading
 * gathers its faults into one list and hands the tables over only when that list is empty. Levels
 * inside the list are matched directly, while levels beyond it follow showIntervalInRandomLevels
 * counted from TriggerLevel. For a draw, CalculateChances has to run before PickTarget, since the
 * ranges start out as zeros; Remove runs it again by itself.
 */
#include "wheel/wheel_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/json/json_reader.h"
#include "engine/random/random.h"

namespace fw {

std::string WheelGiftConfig::WheelGiftData::ToString() const {
  return fmt::format("[WheelGiftData weight={} wheelStepForReward={} giftId={}]", weight, wheel_step_for_reward,
                     gift_id);
}

std::string WheelGiftConfig::PostLevelWheels::ToString() const {
  std::string joined;
  for (size_t i = 0; i < gifts.size(); ++i) joined += (i ? ", " : "") + gifts[i].ToString();
  return fmt::format("[PostLevelWheels levelNumber={} isFree={} gifts=[{}]]", level_number, is_free, joined);
}

// Scans the whole list instead of taking the last entry, so the result does not depend on the
// list's order.
int WheelGiftConfig::TriggerLevel() const {
  int top = 0;
  for (const auto& w : postLevelsWheels) top = std::max(top, w.level_number);
  return top;
}

// Listed levels come first, then every showIntervalInRandomLevels-th level past the trigger. With
// a trigger of 12 and an interval of 4, levels 16 and 20 have a wheel and 18 has none, as (18 -
// 12) % 4 is 2.
bool WheelGiftConfig::HasWheelForLevel(int level) const {
  for (const auto& w : postLevelsWheels)
    if (w.level_number == level) return true;
  const int trigger = TriggerLevel();
  // An interval of 0 or less means no recurring wheels, and leaving here also keeps a zero out of
  // the modulo below.
  if (level <= trigger || showIntervalInRandomLevels <= 0) return false;
  return (level - trigger) % showIntervalInRandomLevels == 0;
}

// The result points into postLevelsWheels, so it must not be kept across a change of that vector.
// The random source is used only when the level is not listed.
WheelGiftConfig::PostLevelWheels* WheelGiftConfig::ChooseWheel(int level, Random& random) {
  for (auto& w : postLevelsWheels)
    if (w.level_number == level) return &w;
  auto pick = [&](bool free) -> PostLevelWheels* {
    std::vector<PostLevelWheels*> found;
    for (auto& w : postLevelsWheels)
      if (w.is_free == free) found.push_back(&w);
    if (found.empty()) return nullptr;
    // The size is passed as the upper bound, so the index is valid only as long as Range never
    // returns that bound.
    return found[static_cast<size_t>(random.Range(0, static_cast<int>(found.size())))];
  };
  // Free wheels are a last resort. Once one has been turned paid below, the next unlisted level
  // finds it here, so the other free wheels stay untouched.
  if (PostLevelWheels* paid = pick(false)) return paid;
  PostLevelWheels* free = pick(true);
  // A free wheel handed to an unlisted level stays paid from now on.
  if (free) free->is_free = false;
  return free;
}

namespace {

// A misspelt optional key would otherwise go unnoticed and leave the default in force, so each key
// outside the known list is a fault of its own.
void RejectUnknown(const JsonFieldReader& in, std::initializer_list<std::string_view> known) {
  if (!in.value().is_object()) return;
  for (auto it = in.value().begin(); it != in.value().end(); ++it) {
    bool ok = false;
    for (auto k : known) ok |= (k == it.key());
    if (!ok) JsonFieldReader(it.value(), in.errors(), in.MemberPath(it.key())).Error("unknown field");
  }
}

// When the member is absent there is no value to attach the message to, so the row's own value is
// used, still under the member's path.
void ErrorAt(const JsonFieldReader& row, std::string_view member, const std::string& message) {
  const Json* v =
      row.value().is_object() && row.value().contains(member) ? &row.value()[std::string(member)] : &row.value();
  JsonFieldReader(*v, row.errors(), row.MemberPath(member)).Error(message);
}

// Goes on after a fault so that one pass reports as many as it can. What it leaves in out may
// therefore break the rules, and the caller has to drop it when errors were found.
void ReadConfig(const JsonFieldReader& in, int segments, WheelGiftConfig* out) {
  if (!in.ExpectObject()) return;
  RejectUnknown(in, {"postLevelsWheels", "m_openWheelLevel", "m_maxTurnWheelCountFree", "m_maxTurnWheelCount",
                     "showIntervalInRandomLevels"});
  in.Optional("m_openWheelLevel", out->m_openWheelLevel);
  if (out->m_openWheelLevel < 0) ErrorAt(in, "m_openWheelLevel", "the first level of the bar cannot be negative");
  in.Optional("m_maxTurnWheelCountFree", out->m_maxTurnWheelCountFree);
  in.Optional("m_maxTurnWheelCount", out->m_maxTurnWheelCount);
  // A wheel without spins could never be left (a free wheel has no close button).
  if (out->m_maxTurnWheelCountFree < 1) ErrorAt(in, "m_maxTurnWheelCountFree", "a free wheel needs at least 1 spin");
  if (out->m_maxTurnWheelCount < 1) ErrorAt(in, "m_maxTurnWheelCount", "a paid wheel needs at least 1 spin");
  // No range check is needed here: HasWheelForLevel and WheelProgressFor both take 0 or less as no
  // recurring wheels.
  in.Optional("showIntervalInRandomLevels", out->showIntervalInRandomLevels);
  auto rows = in.RequiredArray("postLevelsWheels");
  if (!rows) return;
  const auto elements = rows->Elements();
  int previous = 0;
  for (const JsonFieldReader& r : elements) {
    if (!r.ExpectObject()) continue;
    RejectUnknown(r, {"level_number", "is_free", "gifts"});
    WheelGiftConfig::PostLevelWheels wheel;
    if (r.Required("level_number", wheel.level_number)) {
      if (wheel.level_number < 1) ErrorAt(r, "level_number", "levels are counted from 1");
      // The progress bar walks the list in order to find the next wheel.
      if (wheel.level_number <= previous)
        ErrorAt(r, "level_number",
                fmt::format("level {} after level {}: the list must rise", wheel.level_number, previous));
      // Taken over even from a faulty row, so each row is compared with its direct neighbour.
      // Levels 5, 2, 3 give one message, at the 2.
      previous = wheel.level_number;
    }
    r.Optional("is_free", wheel.is_free);
    if (auto gifts = r.RequiredArray("gifts")) {
      const auto gs = gifts->Elements();
      if (gs.empty()) gifts->Error("a wheel needs at least one gift");
      if (static_cast<int>(gs.size()) > segments)
        gifts->Error(fmt::format("{} gifts on a wheel of {} segments", gs.size(), segments));
      for (const JsonFieldReader& g : gs) {
        if (!g.ExpectObject()) continue;
        RejectUnknown(g, {"weight", "wheel_step_for_reward", "gift_id"});
        WheelGiftConfig::WheelGiftData data;
        g.Required("weight", data.weight);
        if (data.weight < 0) ErrorAt(g, "weight", "a weight cannot be negative");
        g.Optional("wheel_step_for_reward", data.wheel_step_for_reward);
        if (data.wheel_step_for_reward < 0) ErrorAt(g, "wheel_step_for_reward", "0 (drawn) or the spin it is forced to");
        // The emptiness test runs only after a successful read, so a missing id is not reported a
        // second time as an empty one.
        if (g.Required("gift_id", data.gift_id) && data.gift_id.empty()) ErrorAt(g, "gift_id", "the gift id is empty");
        wheel.gifts.push_back(std::move(data));
      }
    }
    out->postLevelsWheels.push_back(std::move(wheel));
  }
}

}  // namespace

// Works on a local copy and moves it out at the end, so a failed read leaves *out as it was.
// Messages are appended to errors; what the list already held stays.
bool ReadWheelTables(const Json& j, std::string_view file, WheelTables* out, std::vector<std::string>* errors) {
  JsonErrors found;
  JsonFieldReader in(j, found);
  WheelTables tables;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"wheelSegmentsCount", "configs"});
    // Has to be read before the configurations, because ReadConfig limits the gifts of each wheel
    // by this count.
    in.Optional("wheelSegmentsCount", tables.fortune.wheelSegmentsCount);
    if (tables.fortune.wheelSegmentsCount < 1 || tables.fortune.wheelSegmentsCount > 64)
      ErrorAt(in, "wheelSegmentsCount", fmt::format("{} segments: 1 to 64", tables.fortune.wheelSegmentsCount));
    if (auto configs = in.RequiredArray("configs")) {
      const auto elements = configs->Elements();
      if (elements.empty()) configs->Error("at least one wheel configuration is needed");
      for (const JsonFieldReader& c : elements) {
        WheelGiftConfig config;
        ReadConfig(c, tables.fortune.wheelSegmentsCount, &config);
        tables.configs.push_back(std::move(config));
      }
    }
  }
  for (const auto& m : found.messages()) errors->push_back(std::string(file) + ": " + m);
  if (!found.empty()) return false;
  *out = std::move(tables);
  return true;
}

// ---- the draw ----------------------------------------------------------------------------

void WheelDraw::CalculateChances() {
  // Only unforced items share the range. Weights 1 and 3 sum to 4 and give 0 to 0.25 and 0.25 to
  // 1.
  float sum = 0.f;
  for (const auto& it : items)
    if (it.wheelStep == 0) sum += it.weight;
  float total = 0.f;
  for (auto& it : items) {
    // A forced item keeps whatever range it had, so a range means something only where wheelStep
    // is 0.
    if (it.wheelStep != 0) continue;
    it.chanceMin = total;
    // Zero weights everywhere: each range is empty and the fallback decides.
    total += sum > 0.f ? it.weight / sum : 0.f;
    it.chanceMax = total;
  }
}

// Spins must be counted from 1: a spin of 0 would match the wheelStep of every unforced item and
// bypass the weights.
int WheelDraw::PickTarget(int spin, float r) const {
  if (items.empty()) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].IsForceItem(spin)) return static_cast<int>(i);
  // Both ends of a range are inclusive, so a draw exactly on a shared edge goes to the earlier
  // item.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].wheelStep == 0 && items[i].IsTargetItem(r)) return static_cast<int>(i);
  // The >= lets the later item win a tie, so with equal range ends the last unforced item is
  // taken.
  int last = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].wheelStep == 0 && (last < 0 || items[i].chanceMax >= items[static_cast<size_t>(last)].chanceMax))
      last = static_cast<int>(i);
  return last >= 0 ? last : 0;
}

// Compares floats exactly: pass the key copied from the item itself, as an angle worked out anew
// may differ in its last bits and remove nothing.
void WheelDraw::Remove(float key) {
  items.erase(std::remove_if(items.begin(), items.end(), [key](const WheelOdds& o) { return o.key == key; }),
              items.end());
  // Without this the removed share would stay a gap in the ranges, and draws landing in it would
  // drop to the fallback of PickTarget.
  CalculateChances();
}

// The key is the upper edge, so half a segment is taken off to reach the middle. Key 45 with 5
// turns and 8 segments gives 45 + 1800 - 22.5 = 1822.5.
float WheelRotation::FinalAngle(float key, int fullCircles, int segments) {
  const float segment = 360.f / static_cast<float>(std::max(segments, 1));
  return key + 360.f * static_cast<float>(fullCircles) - segment / 2.f;
}

// Runs from 0 to 1 with zero slope at both ends, so the motion starts and stops softly; 0.5 maps
// to 0.5.
float WheelRotation::Ease(float x) {
  x = std::clamp(x, 0.f, 1.f);
  return x * x * x * (x * (6.f * x - 15.f) + 10.f);
}

// ---- the progress bar ------------------------------------------------------------------

bool WheelProgressFor(const WheelGiftConfig& config, int currentLevel, WheelProgress* out) {
  if (currentLevel < config.m_openWheelLevel) return false;
  const int trigger = config.TriggerLevel();
  // From here c is the level where the bar starts and d the next wheel's level. With no earlier
  // wheel the bar starts one level below the opening level, so that level begins at fill 0.
  int c = config.m_openWheelLevel > 0 ? config.m_openWheelLevel - 1 : 0;
  int d = 0;
  if (currentLevel <= trigger) {
    // The first entry not below the current level ends the search, which is why the list must
    // rise. With wheels at 3 and 8, level 6 gives c = 3, d = 8 and fills 0.4 and 0.6.
    for (const auto& w : config.postLevelsWheels) {
      if (w.level_number < currentLevel) {
        c = w.level_number;
        continue;
      }
      d = w.level_number;
      break;
    }
  } else {
    const int k = config.showIntervalInRandomLevels;
    // Beyond the list with no recurring wheels there is no next wheel to show.
    if (k <= 0) return false;
    const int a = (currentLevel - trigger) / k;
    c = trigger + a * k;
    // A level that has a recurring wheel itself closes the span before it. With trigger 12 and
    // interval 4, level 16 uses 12 to 16 and fills from 0.75 to 1 instead of starting afresh.
    if (currentLevel == c) c -= k;
    d = c + k;
  }
  // Keeps the divisor above 0, for instance with an empty list at level 0 and an opening level of
  // 0, where c and d are both 0.
  if (d <= c) return false;
  const float span = static_cast<float>(d - c);
  out->startFill = static_cast<float>(currentLevel - c - 1) / span;
  out->endFill = static_cast<float>(currentLevel - c) / span;
  return true;
}

// nearbyint follows the current rounding mode, by default halves to even: 0.125 becomes "12%" and
// 0.375 becomes "38%".
std::string WheelPercentText(float fill) {
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(fill) * 100.0))) + "%";
}

}  // namespace fw
