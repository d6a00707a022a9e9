/*
 * Keeps delayed and repeating calls in one list, in the order they were added. Adding stamps a
 * call with its due time and the current frame, cancelling only marks it, and RunDue runs what is
 * due before it erases the marked entries. Cancelling from inside a running call therefore leaves
 * the list's indices intact.
 */
#include "engine/routines/delayed_calls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/time/time.h"

namespace fw {

CallId DelayedCalls::Add(Component* host, std::function<void()> fn, float delay, float repeatRate) {
  // A delay of zero still waits for a later frame, because RunDue skips calls added in the current
  // one.
  if (!std::isfinite(delay) || delay < 0.f) delay = 0.f;
  if (!std::isfinite(repeatRate) || repeatRate <= 0.f) repeatRate = -1.f;
  const CallId id = nextId_++;
  calls_.push_back({host, std::move(fn), time_.time + delay, repeatRate, time_.frameCount, id});
  return id;
}

void DelayedCalls::Cancel(CallId id) {
  for (auto& c : calls_)
    if (c.id == id) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Component* host) {
  for (auto& c : calls_)
    if (c.host == host) c.cancelled = true;
}

bool DelayedCalls::IsPending(CallId id) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.id == id; });
}

bool DelayedCalls::AnyPending(const Component* host) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.host == host; });
}

int DelayedCalls::PendingCount() const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::RunDue() {
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    // Index access: a call may add further calls and grow the vector.
    if (calls_[i].cancelled || calls_[i].addedFrame >= time_.frameCount) continue;
    if (time_.time + kTimeEpsilon < calls_[i].due) continue;
    Component* host = calls_[i].host;
    std::function<void()> fn;
    if (calls_[i].repeat > 0.f) {
      // Steps from the due time, not from now, so lateness does not add up. Each pass runs a call
      // once at most: due at 1.0 with repeat 0.5, at time 2.1 it runs once and is next due at 1.5.
      calls_[i].due += calls_[i].repeat;
      fn = calls_[i].fn;
    } else {
      // Marked before it runs, so IsPending is already false inside the call.
      calls_[i].cancelled = true;
      fn = std::move(calls_[i].fn);
    }
    if (host->IsAlive()) fn();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace fw
