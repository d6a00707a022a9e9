#pragma once
// Timers on the frame clock. The world ticks one `FrameTimers` once a frame
// with the frame's scaled and unscaled time steps; timers never look at a wall
// clock, so tests drive them with fixed steps.
//
// - A timer counts the time of the Ticks after its creation. A timer created
//   during a Tick (from a timer callback) starts counting at the next Tick, so
//   a 0-second timer always fires on the next Tick, never the current one.
// - An interval emits once per elapsed period; a long frame that spans several
//   periods emits once for each, in order, within that Tick.
// - Within one Tick timers run in creation order.
// - Disposing stops a timer at once, also from inside any timer callback.
// - Handles refer weakly to the timers: disposing after the `FrameTimers` is
//   gone is a no-op, and destroying it drops pending timers silently.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/reactive/disposable.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/unit.h"

namespace fw {

class FrameTimers {
 public:
  FrameTimers();
  ~FrameTimers();
  FrameTimers(const FrameTimers&) = delete;
  FrameTimers& operator=(const FrameTimers&) = delete;

  // Called once a frame by the world. Negative or non-finite steps are
  // reported and count as 0.
  void Tick(float scaled_delta, float unscaled_delta);

  // Calls `fn` once after `seconds` (negative counts as 0).
  Disposable After(float seconds, std::function<void()> fn, bool ignore_time_scale = false);
  // Calls `fn(0)`, `fn(1)`, ... once every `period` seconds. A period that is
  // not positive is reported and runs the callback once per Tick.
  Disposable Every(float period, std::function<void(long)> fn, bool ignore_time_scale = false);

  // Timers still waiting to fire.
  std::size_t ActiveCount() const;

  struct State;

 private:
  friend Observable<Unit> Timer(FrameTimers&, float, bool);
  friend Observable<long> Interval(FrameTimers&, float, bool);

  std::shared_ptr<State> state_;
};

// Emits one `Unit` after `seconds`, then completes. Each subscription starts
// its own timer; disposing it stops the timer.
Observable<Unit> Timer(FrameTimers& timers, float seconds, bool ignore_time_scale = false);

// Emits 0, 1, 2, ... every `period` seconds; never completes.
Observable<long> Interval(FrameTimers& timers, float period, bool ignore_time_scale = false);

}  // namespace fw
