#pragma once
// The hour hand's turn to a new hour: always clockwise from the angle it
// shows (eleven to twelve is one step on, not eleven back), eased, so the
// hand sweeps on by an hour instead of jumping there.
namespace fw {

struct ClockHandSweep {
  static constexpr float kDegreesPerHour = 30.f;
  static constexpr float kSeconds = 0.2f;

  float from = 0.f;
  float to = 0.f;  // never below `from`, less than a full turn on

  // The hand at hour `hour` (12 is straight up, 0 degrees).
  static float HourAngle(int hour);
  // From `shown` (it may be mid-turn) on to `target`.
  static ClockHandSweep Towards(float shown, float target);
  // The angle at `progress` (0..1) of the sweep, in [0, 360).
  float At(float progress) const;
};

}  // namespace fw
