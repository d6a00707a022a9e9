#pragma once
// One-shot (and repeating) calls hosted by a component, e.g.
// Invoke(&Panel::Hide, 0.5f). They run on scaled time and are not cancelled
// by state changes of the host: only a cancel or the host's destruction
// removes them. Each call has an id so a host can cancel one step of a chain
// without touching its others.
#include <cstdint>
#include <functional>
#include <vector>

namespace fw {

class Component;
struct Time;

using CallId = std::uint64_t;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time) : time_(time) {}

  CallId Add(Component* host, std::function<void()> fn, float delay, float repeatRate = -1.f);
  void Cancel(CallId id);
  void CancelAll(const Component* host);
  bool IsPending(CallId id) const;
  bool AnyPending(const Component* host) const;
  void RemoveHost(const Component* host) { CancelAll(host); }
  // Runs every call that is due; calls added meanwhile wait for a later frame.
  void RunDue();
  int PendingCount() const;

 private:
  struct Call {
    Component* host;
    std::function<void()> fn;
    double due;
    float repeat;
    std::int64_t addedFrame;
    CallId id;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Call> calls_;
  CallId nextId_ = 1;
};

}  // namespace fw
