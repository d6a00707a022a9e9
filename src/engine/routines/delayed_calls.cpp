#include "engine/routines/delayed_calls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/time/time.h"

namespace fw {

namespace {
constexpr double kTimeEpsilon = 1e-5;
}

void DelayedCalls::Add(Component* host, std::string_view op, float delay, float repeatRate) {
  if (!std::isfinite(delay) || delay < 0.f) delay = 0.f;
  calls_.push_back({host, std::string(op), time_.time + delay, repeatRate, time_.frameCount});
}

void DelayedCalls::Cancel(const Component* host, std::string_view op) {
  for (auto& c : calls_)
    if (c.host == host && (op.empty() || c.op == op)) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Component* host, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.host == host && (op.empty() || c.op == op);
  });
}

void DelayedCalls::RemoveHost(const Component* host) { Cancel(host, {}); }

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
    const std::string op = calls_[i].op;
    if (calls_[i].repeat > 0.f) {
      calls_[i].due += calls_[i].repeat;
    } else {
      calls_[i].cancelled = true;
    }
    if (host->IsAlive()) host->CallOperation(op);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace fw
