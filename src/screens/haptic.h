#pragma once
// Short vibrations through the device's vibrator. Callers check the player's
// vibration setting first; these only pass the request on.
#include <cstdint>
#include <vector>

namespace fw {

class World;

class Haptic {
 public:
  // The device's own short buzz.
  static void Vibrate(World& world);
  static void Vibrate(World& world, long milliseconds);
  static void Vibrate(World& world, const std::vector<std::int64_t>& pattern, int repeat);
  static void Cancel(World& world);
  static bool HasVibrator(World& world);
};

}  // namespace fw
