/*
 * Answers which won levels earn gifts and hands the gifts out in order, and loads those tables
 * from JSON. Levels come in as zero-based indices and are compared as one-based numbers. Listed
 * levels take precedence; beyond the greatest listed one, gifts recur at a fixed period. The
 * tables stay constant during play, and the only progress kept is the sequence index in the
 * preferences. Loading gathers its faults first and replaces the caller's config only when there
 * are none.
 */
#include "gifts/gifts_config.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/json/json_reader.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"

namespace fw {

int GiftsConfig::TriggerLevel() const {
  int top = 0;
  for (const auto& r : postLevelsGifts) top = std::max(top, r.level_number);
  return top;
}

// A listed level qualifies whatever the period is. With a last listed level of 3 and a period of
// 7, levels 10, 17 and 24 follow, so index 9 returns true because n is 10. A period of 0 or less
// turns the recurring levels off, and the test on it also keeps the modulo from dividing by zero.
bool GiftsConfig::CanShowGiftWindow(int completedLevelIndex) const {
  const int n = completedLevelIndex + 1;
  for (const auto& r : postLevelsGifts)
    if (r.level_number == n) return true;
  const int trigger = TriggerLevel();
  const int period = giftShowAfterRandomLevel;
  return period > 0 && n >= trigger && (n - trigger) % period == 0;
}

// The pointer refers into postLevelsGifts, so it holds only while that vector is unchanged. On a
// recurring level each call draws afresh, so two calls for the same level may return different
// rows.
const PostLevelGifts* GiftsConfig::FindRow(int completedLevelIndex, Random& random) const {
  const int n = completedLevelIndex + 1;
  for (const auto& r : postLevelsGifts)
    if (r.level_number == n) return &r;
  const int trigger = TriggerLevel();
  const int period = giftShowAfterRandomLevel;
  if (period <= 0 || n <= trigger || (n - trigger) % period != 0) return nullptr;
  std::vector<const PostLevelGifts*> paid;
  for (const auto& r : postLevelsGifts)
    if (!r.is_free) paid.push_back(&r);
  if (paid.empty()) return nullptr;
  // The drawn number indexes paid directly, so it has to stay below paid.size(); the empty case
  // has already returned.
  return paid[static_cast<size_t>(random.Range(0, static_cast<int>(paid.size())))];
}

// With three gifts, a stored 2 returns the third and stores 3; the next call finds 3 out of range,
// returns the first and stores 4. The index moves on before the caller has given anything out.
std::shared_ptr<GiftConfig> GiftsConfig::TakeNextGift(IPreferences& prefs) const {
  if (m_gifts.empty()) return nullptr;
  const int i = prefs.GetInt(kIndexKey, 0);
  // A stored index below 0 cannot come from here; it counts as the start.
  const bool inRange = i >= 0 && i < static_cast<int>(m_gifts.size());
  // A negative index is raised to 0 first, so -5 yields the first gift and stores 1.
  prefs.SetInt(kIndexKey, std::max(i, 0) + 1);
  return m_gifts[inRange ? static_cast<size_t>(i) : 0];
}

namespace {
void RejectUnknown(const JsonFieldReader& in, std::initializer_list<std::string_view> known) {
  if (!in.value().is_object()) return;
  for (auto it = in.value().begin(); it != in.value().end(); ++it) {
    bool ok = false;
    for (auto k : known) ok |= (k == it.key());
    if (!ok) JsonFieldReader(it.value(), in.errors(), in.MemberPath(it.key())).Error("unknown field");
  }
}
// Points at the member's own value when the row has one, otherwise at the row; the path names the
// member either way.
void ErrorAt(const JsonFieldReader& row, std::string_view member, const std::string& message) {
  const Json* v =
      row.value().is_object() && row.value().contains(member) ? &row.value()[std::string(member)] : &row.value();
  JsonFieldReader(*v, row.errors(), row.MemberPath(member)).Error(message);
}
}  // namespace

bool ReadGiftsConfig(const Json& j, std::string_view file, const GiftsResources& catalogue, GiftsConfig* out,
                     std::vector<std::string>* errors) {
  // Faults collect in a local list, so messages the caller already holds in errors do not affect
  // the result.
  JsonErrors found;
  JsonFieldReader in(j, found);
  GiftsConfig config;
  if (in.ExpectObject()) {
    RejectUnknown(in, {"m_gifts", "postLevelsGifts", "giftShowAfterRandomLevel"});
    // Read ahead of both arrays because their emptiness checks depend on it.
    in.Optional("giftShowAfterRandomLevel", config.giftShowAfterRandomLevel);
    if (auto gifts = in.RequiredArray("m_gifts")) {
      const auto names = gifts->Elements();
      // Nothing is handed out without a gift level.
      if (names.empty() && (config.giftShowAfterRandomLevel > 0 || (in.value().contains("postLevelsGifts") &&
                                                                    in.value()["postLevelsGifts"].is_array() &&
                                                                    !in.value()["postLevelsGifts"].empty())))
        gifts->Error("the gift sequence is empty");
      for (const JsonFieldReader& g : names) {
        std::string name;
        if (!g.Read(name)) continue;
        auto gift = catalogue.GetGiftConfig(name);
        if (!gift) {
          g.Error("'" + name + "' is no gift of the catalogue (config/gifts.json)");
          // Carrying on after a bad name lets one run report the faults of the later entries too.
          continue;
        }
        config.m_gifts.push_back(std::move(gift));
      }
    }
    if (auto rows = in.RequiredArray("postLevelsGifts")) {
      const auto elements = rows->Elements();
      // The recurring levels count from the table's last level.
      if (elements.empty() && config.giftShowAfterRandomLevel > 0)
        rows->Error("the level table is empty while giftShowAfterRandomLevel is above 0");
      for (const JsonFieldReader& r : elements) {
        if (!r.ExpectObject()) continue;
        RejectUnknown(r, {"level_number", "max_gifts_count", "is_free"});
        PostLevelGifts row;
        // The range is tested only after a successful read, so a missing field does not also draw
        // the range message.
        if (r.Required("level_number", row.level_number) && row.level_number < 1)
          ErrorAt(r, "level_number", "levels are counted from 1");
        if (r.Required("max_gifts_count", row.max_gifts_count) && row.max_gifts_count < 1)
          ErrorAt(r, "max_gifts_count", fmt::format("{}: a gift window gives at least 1 gift", row.max_gifts_count));
        r.Optional("is_free", row.is_free);
        config.postLevelsGifts.push_back(row);
      }
    }
  }
  for (const auto& m : found.messages()) errors->push_back(std::string(file) + ": " + m);
  if (!found.empty()) return false;
  *out = std::move(config);
  return true;
}

}  // namespace fw
