/*
 * Drives each started routine as a stack of coroutine handles, innermost on top. Start runs a
 * routine to its first wait, and two passes per frame, one for ordinary waits and one for
 * end-of-frame waits, advance the routines whose wait is over. A stop during a resume only marks
 * the entry, since its coroutine may be the one executing; Collect, called outside any resume,
 * frees and removes the ended entries.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/time/time.h"

namespace fw {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) Release(*e);
}

void RoutineScheduler::Release(Entry& e) {
  // Innermost first, so a child's frame goes before the frame of the parent awaiting it.
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it)
    if (*it) it->destroy();
  e.stack.clear();
  e.done = true;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = ++nextId_;
  entry->host = host;
  entry->stack.push_back(routine.Release());
  // Entries are held by pointer, so this stays valid when the routine's first step starts others
  // and entries_ grows.
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  // The first step counts as a resume too, so a StopAll from inside it marks the entry and does
  // not destroy the running frame.
  ++resumeDepth_;
  Advance(*e);
  --resumeDepth_;
  if (e->done) return {};
  return RoutineHandle{e->id};
}

void RoutineScheduler::Advance(Entry& e) {
  while (!e.done && !e.stack.empty()) {
    Routine::Handle h = e.stack.back();
    h.resume();
    if (e.done) return;  // stopped from inside its own step; frames freed in Collect
    auto& p = h.promise();
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      if (e.stack.empty()) {
        e.done = true;
        return;
      }
      // The parent continues in the same step, as if the child were inline.
      e.stack.back().promise().wait = WaitKind::None;
      continue;
    }
    if (p.wait == WaitKind::Child) {
      // The stack takes over the child's handle. With A awaiting B the stack is [A, B]: B runs
      // now, and once it finishes it is popped and the loop resumes A.
      Routine::Handle child = std::exchange(p.child, {});
      e.stack.push_back(child);
      continue;  // run the child up to its first wait now
    }
    Arm(e);
    return;
  }
}

void RoutineScheduler::Arm(Entry& e) {
  auto& p = e.stack.back().promise();
  e.suspendFrame = time_.frameCount;
  // Turns the length of the wait into a resume time: Seconds(0.5) armed at time 2.0 stores 2.5,
  // which Ready compares with the clock.
  if (p.wait == WaitKind::Seconds) p.waitValue += time_.time;
  if (p.wait == WaitKind::RealSeconds) p.waitValue += time_.realtimeSinceStartup;
}

bool RoutineScheduler::Ready(Entry& e) const {
  auto& p = e.stack.back().promise();
  // Even a wait of zero seconds lasts until the next frame.
  if (time_.frameCount <= e.suspendFrame) return false;  // never twice in one frame
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return time_.time + kTimeEpsilon >= p.waitValue;
    case WaitKind::RealSeconds: return time_.realtimeSinceStartup + kTimeEpsilon >= p.waitValue;
    // An empty condition counts as met, because calling an empty std::function would throw.
    case WaitKind::Until: return !p.condition || p.condition();
    case WaitKind::EndOfFrame:
    case WaitKind::Child: return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrame() {
  ++resumeDepth_;
  // Routines started during this pass land beyond n; Start has already run their first step.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.done || e.stack.empty()) continue;
    if (e.host && e.host->DestroyRequested()) continue;  // on its way out
    if (e.stack.back().promise().wait == WaitKind::EndOfFrame) continue;
    if (Ready(e)) Advance(e);
  }
  --resumeDepth_;
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++resumeDepth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.done || e.stack.empty()) continue;
    if (e.host && e.host->DestroyRequested()) continue;
    if (e.stack.back().promise().wait != WaitKind::EndOfFrame) continue;
    // A routine that asked for the end of the frame in this frame gets it now.
    Advance(e);
  }
  --resumeDepth_;
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
  if (!handle) return;
  for (auto& e : entries_)
    if (e->id == handle.id && !e->done) {
      e->done = true;
      // Outside a resume the frames can go at once; the emptied entry stays in the list until
      // Collect.
      if (resumeDepth_ == 0) Release(*e);
    }
  handle = {};
}

void RoutineScheduler::StopAll(const Component* host) {
  for (auto& e : entries_)
    if (e->host == host && !e->done) {
      e->done = true;
      if (resumeDepth_ == 0) Release(*e);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  // An id that is no longer in the list belongs to a routine already collected, so it is not
  // running.
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->done;
  return false;
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const auto& e) { return !e->done; }));
}

void RoutineScheduler::Collect() {
  if (resumeDepth_ != 0) return;
  std::erase_if(entries_, [this](std::unique_ptr<Entry>& e) {
    if (!e->done) return false;
    Release(*e);
    return true;
  });
}

}  // namespace fw
