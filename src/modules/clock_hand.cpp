/*
 * Angle arithmetic for a clock hand: Towards fixes a clockwise start and end, and At eases between
 * them and wraps the result.
 */
#include "modules/clock_hand.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
float Wrapped(float degrees) {
  // fmod keeps the sign of its input, so -330 stays -330 here and becomes 30 below.
  const float w = std::fmod(degrees, 360.f);
  return w < 0.f ? w + 360.f : w;
}
}  // namespace

float ClockHandSweep::HourAngle(int hour) { return Wrapped(kDegreesPerHour * static_cast<float>(hour)); }

ClockHandSweep ClockHandSweep::Towards(float shown, float target) {
  ClockHandSweep sweep;
  sweep.from = Wrapped(shown);
  // From 330 to 0 the difference -330 wraps to 30, so the sweep ends at 360; equal angles give no
  // movement.
  sweep.to = sweep.from + Wrapped(target - sweep.from);
  return sweep;
}

float ClockHandSweep::At(float progress) const {
  const float p = std::clamp(progress, 0.f, 1.f);
  const float eased = 1.f - (1.f - p) * (1.f - p);  // quick off the mark, settling on the hour
  return Wrapped(from + (to - from) * eased);
}

}  // namespace fw
