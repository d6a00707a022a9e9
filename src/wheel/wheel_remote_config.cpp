/*
 * Ties remote keys to fields of the shared WheelTables and adds the checks that span more than one
 * field. The segment count and the wheel lists limit each other, so each side looks at the other's
 * present value when a new one arrives. The bindings hold plain pointers into the tables, which
 * must therefore outlive them.
 */
#include "wheel/wheel_remote_config.h"

#include <algorithm>

#include <fmt/format.h>

#include "meta/gifts.h"

namespace fw {

// Wraps the store function made by BindInt; inner holds the earlier one, so the wrapper does not
// call itself.
std::vector<RemoteBinding> WheelFortuneRemoteConfig::RemoteFields() {
  RemoteBinding b = BindInt("wheel_segment_count", "wheelSegmentsCount", &tables_->fortune.wheelSegmentsCount, 1, 64);
  // Fewer segments than a listed wheel's gifts would drop prizes off the wheel.
  b.store = [tables = tables_, inner = b.store](const RemoteValue& v, std::string* why) {
    // Counted at each store, since the lists may have been replaced since the binding was made.
    size_t most = 0;
    for (const auto& c : tables->configs)
      for (const auto& w : c.postLevelsWheels) most = std::max(most, w.gifts.size());
    // With a longest list of 6 gifts, 5 is refused here. Values below 1 are left to inner, which
    // was bound with the range 1 to 64.
    if (std::get<int>(v) >= 1 && static_cast<size_t>(std::get<int>(v)) < most) {
      *why = fmt::format("a listed wheel has {} gifts", most);
      return false;
    }
    return inner(v, why);
  };
  return {std::move(b)};
}

// The bindings point into one element of configs, so they must be made again whenever that vector
// is resized or replaced.
std::vector<RemoteBinding> WheelGiftRemoteConfig::RemoteFields() {
  if (index_ >= tables_->configs.size()) return {};
  WheelGiftConfig& c = tables_->configs[index_];
  WheelTables* tables = tables_;
  const GiftsResources* gifts = gifts_;
  RemoteTableReader<std::vector<WheelGiftConfig::PostLevelWheels>> read =
      [tables, gifts](const Json& j, std::vector<WheelGiftConfig::PostLevelWheels>* out,
                      std::vector<std::string>* errors) {
        std::vector<WheelGiftConfig::PostLevelWheels> table;
        // Uses the segment count in force when the table arrives, not the one at binding time.
        if (!ReadPostLevelWheelsTable(j, "config_postlevel_wheels", tables->fortune.wheelSegmentsCount, &table,
                                      errors))
          return false;
        if (gifts)
          for (size_t w = 0; w < table.size(); ++w)
            for (size_t g = 0; g < table[w].gifts.size(); ++g)
              if (!gifts->GetGiftConfig(table[w].gifts[g].gift_id))
                errors->push_back(fmt::format("config_postlevel_wheels[{}].gifts[{}].gift_id: '{}' is no gift of the "
                                              "catalogue (config/gifts.json)",
                                              w, g, table[w].gifts[g].gift_id));
        // Tests the whole list, so it must come in empty: an older message would refuse a good
        // table.
        if (!errors->empty()) return false;
        *out = std::move(table);
        return true;
      };
  return {BindJson("config_postlevel_wheels", "postLevelsWheels", "List<PostLevelWheels>", &c.postLevelsWheels,
                   std::move(read)),
          BindInt("wheel_spin_count", "m_maxTurnWheelCount", &c.m_maxTurnWheelCount, 0),
          BindInt("wheel_show_in_random_levels", "showIntervalInRandomLevels", &c.showIntervalInRandomLevels, 0)};
}

}  // namespace fw
