#pragma once
// What the result screen reads of the fortune wheel's settings. The wheel
// itself comes later: until then no level has one and no wheel progress is
// shown.
namespace fw {

struct WheelGiftConfig {
  int showIntervalInRandomLevels = 0;
  int TriggerLevel = -1;

  bool HasWheelForLevel(int /*level*/) const { return false; }
};

}  // namespace fw
