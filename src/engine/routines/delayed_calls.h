#pragma once
// One-shot (and repeating) calls addressed by a host and an operation name,
// e.g. Invoke("CompleteLevel", 0.5f). They run on scaled time and are not
// cancelled by state changes of the host: only CancelInvoke or the host's
// destruction removes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Component;
struct Time;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time) : time_(time) {}

  void Add(Component* host, std::string_view op, float delay, float repeatRate = -1.f);
  void Cancel(const Component* host, std::string_view op);  // empty op: all of host
  bool IsPending(const Component* host, std::string_view op) const;
  void RemoveHost(const Component* host);
  // Runs every call that is due; calls added meanwhile wait for a later frame.
  void RunDue();
  int PendingCount() const;

 private:
  struct Call {
    Component* host;
    std::string op;
    double due;
    float repeat;
    std::int64_t addedFrame;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Call> calls_;
};

}  // namespace fw
