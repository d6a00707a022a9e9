#pragma once
// Runs the routines of a world. Each routine belongs to a host (normally a
// component) and dies with it. Routines are resumed in the order they were
// started.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace fw {

class Component;
struct Time;

// Identifies one started routine; stays valid (and answers "not running") after
// the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. Returns an empty handle if it
  // finished at once.
  RoutineHandle Start(Component* host, Routine routine);
  void Stop(RoutineHandle& handle);
  void StopAll(const Component* host);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const;

  // Frame phases.
  void ResumeFrame();       // after the per-frame steps
  void ResumeEndOfFrame();  // after rendering
  // Frees routines that ended or were stopped. Safe only outside any resume.
  void Collect();

 private:
  struct Entry {
    std::uint64_t id;
    Component* host;
    std::vector<Routine::Handle> stack;  // innermost last
    std::int64_t suspendFrame = 0;
    bool done = false;
  };
  void Advance(Entry& e);  // resume the innermost routine, unwind finished ones
  void Arm(Entry& e);      // record when the current wait was entered
  bool Ready(Entry& e) const;
  void Release(Entry& e);

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace fw
