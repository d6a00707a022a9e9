#pragma once
// The fortune wheel's fields that remote keys override.
#include <cstddef>

#include "remote_config/config_mapper.h"
#include "wheel/wheel_config.h"

namespace fw {

class GiftsResources;

// "wheel_segment_count" -> WheelFortuneConfig.wheelSegmentsCount (1 to 64,
// and no fewer than the gifts of any listed wheel).
class WheelFortuneRemoteConfig final : public FirebaseConfig {
 public:
  explicit WheelFortuneRemoteConfig(WheelTables* tables) : tables_(tables) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  WheelTables* tables_;
};

// One wheel configuration of the tables: "config_postlevel_wheels" ->
// postLevelsWheels (checked as config/wheel.json is, gifts named in the
// catalogue), "wheel_spin_count" -> m_maxTurnWheelCount (0 or more),
// "wheel_show_in_random_levels" -> showIntervalInRandomLevels (0 or more).
class WheelGiftRemoteConfig final : public FirebaseConfig {
 public:
  WheelGiftRemoteConfig(WheelTables* tables, std::size_t index, const GiftsResources* gifts)
      : tables_(tables), index_(index), gifts_(gifts) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  WheelTables* tables_;
  std::size_t index_;
  const GiftsResources* gifts_;
};

}  // namespace fw
