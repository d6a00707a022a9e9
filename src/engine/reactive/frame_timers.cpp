/*
 * Runs one-shot and repeating callbacks from a list of entries whose time advances only in Tick.
 * Scheduling appends an entry and returns a handle that can only mark it dead; Tick walks the
 * entries present at its start, fires those that are due and drops the dead ones on its way out.
 * Timer and Interval put the same scheduling behind an observable, adding an entry for each
 * subscription.
 */
#include "engine/reactive/frame_timers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/reactive/observer.h"

namespace fw {

namespace {

struct TimerEntry {
  double elapsed = 0;
  double due = 0;  // one-shot: delay; interval: period (<= 0 means every Tick)
  bool repeat = false;
  bool unscaled = false;
  // Cleared by the handle or by a one-shot firing; a dead entry never runs again.
  bool alive = true;
  long count = 0;
  std::function<void(long)> fn;
};

// A NaN step would stay in elapsed for good, and a one-shot timer would then never reach its due
// time.
float CheckedDelta(float delta, const char* which) {
  if (std::isfinite(delta) && delta >= 0) return delta;
  Log::Errorf("FrameTimers::Tick: {} delta {} is not a finite non-negative time; counted as 0",
              which, delta);
  return 0;
}

}  // namespace

struct FrameTimers::State {
  // Shared pointers: handles hold weak ones, and an entry stays put while its
  // callback runs even if the vector grows.
  std::vector<std::shared_ptr<TimerEntry>> entries;
  bool ticking = false;

  Disposable Add(std::shared_ptr<TimerEntry> entry) {
    std::weak_ptr<TimerEntry> weak = entry;
    entries.push_back(std::move(entry));
    return Disposable::Create([weak] {
      if (auto e = weak.lock()) e->alive = false;
    });
  }

  // Disposed timers are only marked; they leave here, at the end of each Tick.
  void Compact() {
    // Their callbacks are destroyed after the erase: a destructor may schedule a timer.
    auto live_end = std::stable_partition(entries.begin(), entries.end(),
                                          [](const auto& e) { return e->alive; });
    // The partition is stable, so the surviving timers keep the creation order Tick runs them in.
    std::vector<std::shared_ptr<TimerEntry>> dead(std::make_move_iterator(live_end),
                                                  std::make_move_iterator(entries.end()));
    entries.erase(live_end, entries.end());
  }
};

namespace {

Disposable ScheduleOnce(FrameTimers::State& state, float seconds, std::function<void(long)> fn,
                        bool ignore_time_scale) {
  if (!fn) {
    Log::Error("FrameTimers: timer callback is empty; nothing scheduled");
    return Disposable();
  }
  auto entry = std::make_shared<TimerEntry>();
  if (std::isnan(seconds)) {
    Log::Error("FrameTimers: timer delay is NaN; firing on the next tick");
    seconds = 0;
  }
  entry->due = seconds > 0 ? seconds : 0;
  entry->unscaled = ignore_time_scale;
  entry->fn = std::move(fn);
  return state.Add(std::move(entry));
}

Disposable ScheduleEvery(FrameTimers::State& state, float period, std::function<void(long)> fn,
                         bool ignore_time_scale) {
  if (!fn) {
    Log::Error("FrameTimers: interval callback is empty; nothing scheduled");
    return Disposable();
  }
  // Negated so that a NaN period is caught along with zero and negative ones.
  if (!(period > 0)) {
    // A zero period would emit without end inside one Tick.
    Log::Errorf("FrameTimers: interval period {} is not positive; emitting once per tick", period);
    period = 0;
  }
  auto entry = std::make_shared<TimerEntry>();
  entry->due = period;
  entry->repeat = true;
  entry->unscaled = ignore_time_scale;
  entry->fn = std::move(fn);
  return state.Add(std::move(entry));
}

}  // namespace

FrameTimers::FrameTimers() : state_(std::make_shared<State>()) {}
FrameTimers::~FrameTimers() = default;

void FrameTimers::Tick(float scaled_delta, float unscaled_delta) {
  std::shared_ptr<State> s = state_;  // a callback may destroy this object
  // A nested Tick would compact the list under the outer loop, leaving its index and count stale.
  if (s->ticking) {
    Log::Error("FrameTimers::Tick called from inside a timer callback; ignored");
    return;
  }
  const double scaled = CheckedDelta(scaled_delta, "scaled");
  const double unscaled = CheckedDelta(unscaled_delta, "unscaled");

  // Resets the flag and compacts on every way out, including an exception thrown by a callback.
  struct TickGuard {
    explicit TickGuard(State& st) : state(st) { state.ticking = true; }
    ~TickGuard() {
      state.ticking = false;
      state.Compact();
    }
    State& state;
  } guard(*s);

  // Timers created by the callbacks below are appended and wait for the next Tick.
  const std::size_t n = s->entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Looked up by index each round because a callback may append and reallocate the vector. The
    // raw pointer stays good, as nothing is erased until the guard runs.
    TimerEntry* e = s->entries[i].get();
    if (!e->alive) continue;
    e->elapsed += e->unscaled ? unscaled : scaled;
    if (!e->repeat) {
      if (e->elapsed >= e->due) {
        // Marked before the call, so ActiveCount no longer includes this timer inside its own
        // callback.
        e->alive = false;
        e->fn(0);
      }
      continue;
    }
    if (e->due <= 0) {
      e->fn(e->count++);
      continue;
    }
    // Counted up front: repeated subtraction could stall on a huge step.
    const double periods = std::floor(e->elapsed / e->due);
    if (periods < 1) continue;
    // The remainder carries over: with a period of 0.5 and 1.25 elapsed, periods is 2 and 0.25
    // stays for the next Tick.
    e->elapsed -= periods * e->due;
    // Checking alive between calls lets a callback dispose its own timer and cancel the emissions
    // still owed in this Tick.
    for (double k = 0; k < periods && e->alive; ++k) e->fn(e->count++);
  }
}

Disposable FrameTimers::After(float seconds, std::function<void()> fn, bool ignore_time_scale) {
  std::function<void(long)> call;
  // An empty fn must leave call empty; wrapped in the lambda, it would pass the check in
  // ScheduleOnce and throw when the timer fires.
  if (fn) call = [fn = std::move(fn)](long) { fn(); };
  return ScheduleOnce(*state_, seconds, std::move(call), ignore_time_scale);
}

Disposable FrameTimers::Every(float period, std::function<void(long)> fn, bool ignore_time_scale) {
  return ScheduleEvery(*state_, period, std::move(fn), ignore_time_scale);
}

std::size_t FrameTimers::ActiveCount() const {
  std::size_t count = 0;
  // Disposed entries remain listed until a Tick ends, so the list's size would count too many.
  for (const auto& e : state_->entries) count += e->alive ? 1 : 0;
  return count;
}

Observable<Unit> Timer(FrameTimers& timers, float seconds, bool ignore_time_scale) {
  std::weak_ptr<FrameTimers::State> weak = timers.state_;
  return Observable<Unit>::Create([weak, seconds, ignore_time_scale](const Observer<Unit>& o) {
    auto s = weak.lock();
    // Subscribing after the timers are gone gives an empty handle, and the observer hears neither
    // a value nor a completion.
    if (!s) return Disposable();
    return ScheduleOnce(
        *s, seconds,
        [o](long) {
          o.OnNext(Unit{});
          o.OnCompleted();
        },
        ignore_time_scale);
  });
}

Observable<long> Interval(FrameTimers& timers, float period, bool ignore_time_scale) {
  std::weak_ptr<FrameTimers::State> weak = timers.state_;
  return Observable<long>::Create([weak, period, ignore_time_scale](const Observer<long>& o) {
    auto s = weak.lock();
    if (!s) return Disposable();
    return ScheduleEvery(
        *s, period, [o](long i) { o.OnNext(i); }, ignore_time_scale);
  });
}

}  // namespace fw
