#include "screens/haptic.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/platform/vibrator.h"

namespace fw {

namespace {
// What the device gives for a buzz without a length.
constexpr int kDefaultMilliseconds = 400;
}  // namespace

void Haptic::Vibrate(World& world) { Vibrate(world, kDefaultMilliseconds); }

void Haptic::Vibrate(World& world, long milliseconds) {
  if (milliseconds <= 0) return;
  if (Vibrator* v = world.GetService<Vibrator>())
    v->Vibrate(static_cast<int>(std::min<long>(milliseconds, std::numeric_limits<int>::max())));
}

void Haptic::Vibrate(World& world, const std::vector<std::int64_t>& pattern, int repeat) {
  // A repeat index outside the pattern would loop on nothing.
  if (pattern.empty() || repeat >= static_cast<int>(pattern.size())) repeat = -1;
  if (Vibrator* v = world.GetService<Vibrator>()) v->Vibrate(pattern, repeat < -1 ? -1 : repeat);
}

void Haptic::Cancel(World& world) {
  if (Vibrator* v = world.GetService<Vibrator>()) v->Cancel();
}

bool Haptic::HasVibrator(World& world) {
  const Vibrator* v = world.GetService<Vibrator>();
  return v && v->HasVibrator();
}

}  // namespace fw
