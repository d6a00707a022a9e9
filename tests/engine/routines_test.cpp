/*
 * Steps a World by hand in fixed frames of 1/60 s and checks what runs on its clock: routines,
 * delayed calls, timers, the clock itself and the random generator. Routines start on a Host
 * component and leave their marks through pointers to counters or a string trace, while Host notes
 * the frame number of each call it receives. Nothing moves between calls to Frame, so expectations
 * are exact frame numbers and never wall time. The counters and flags handed to a routine must
 * outlive the frames in which it can still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reactive/frame_timers.h"

namespace fw {
namespace {

class Host : public Component {
  FW_COMPONENT(Host)
 public:
  Host() {
    // Only this name is registered, so CompleteLevel can be called by its string while Other can
    // be reached from code alone.
    RegisterOperation("CompleteLevel", [this] { CompleteLevel(); });
  }
  void CompleteLevel() { calls.push_back(world().time().frameCount); }
  void Other() { others.push_back(world().time().frameCount); }
  std::vector<std::int64_t> calls, others;
};

// Member order matters here: host is initialised from world, so world must come first. trace is
// declared before world and is therefore destroyed after it, as routines keep a pointer to it.
class RoutineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;
  std::vector<std::string> trace;
  World world;
  Host* host = world.CreateObject("host")->AddComponent<Host>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  std::int64_t frame() const { return world.time().frameCount; }
};

// doneFrame is written only after the wait ends, so the caller's -1 doubles as the sign that the
// routine is still waiting.
Routine WaitThenMark(float seconds, bool real, std::int64_t* doneFrame, const World* w) {
  if (real)
    co_await Wait::RealSeconds(seconds);
  else
    co_await Wait::Seconds(seconds);
  *doneFrame = w->time().frameCount;
}

// Each case has a fresh World, so counting starts at frame 0. At scale 0.5 a frame adds 1/120 s of
// scaled time, hence 60 frames for 0.5 s, while a real-time wait ends at frame 30 even at scale 0.
TEST_F(RoutineTest, SecondsWaitsCountScaledFramesRealSecondsIgnoreScale) {
  struct Case {
    bool real;
    float timeScale;
    std::int64_t expectedFrame;
  } cases[] = {
      {false, 1.f, 30},   // 0.5 s at 60 fps
      {false, 0.5f, 60},  // half speed doubles the frames
      {true, 0.5f, 30},
      {true, 0.f, 30},
  };
  for (const Case& c : cases) {
    World w;
    w.time().timeScale = c.timeScale;
    auto* h = w.CreateObject("h")->AddComponent<Host>();
    std::int64_t done = -1;
    h->StartRoutine(WaitThenMark(0.5f, c.real, &done, &w));
    // The limit of 200 turns a wait that never ends into a failed comparison with -1 instead of a
    // hang.
    for (int i = 0; i < 200 && done < 0; ++i) w.Frame(kDt);
    EXPECT_EQ(done, c.expectedFrame) << "real=" << c.real << " scale=" << c.timeScale;
  }
}

Routine Steps(std::vector<std::string>* trace, const World* w, bool* flag) {
  trace->push_back("start@" + std::to_string(w->time().frameCount));
  co_await Wait::NextFrame();
  trace->push_back("frame@" + std::to_string(w->time().frameCount));
  co_await Wait::EndOfFrame();
  trace->push_back("end@" + std::to_string(w->time().frameCount));
  co_await Wait::Until([flag] { return *flag; });
  trace->push_back("until@" + std::to_string(w->time().frameCount));
}

// The routine starts at frame 1, inside StartRoutine itself. Frame 2 resumes it twice, once for
// the next-frame wait and again at the end of that same frame. Frames 3 to 5 find the flag false;
// it is set between frames, so frame 6 is the first to see it.
TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOneStepPerFrame) {
  bool flag = false;
  Frames(1);
  RoutineHandle h = host->StartRoutine(Steps(&trace, &world, &flag));
  EXPECT_EQ(trace, (std::vector<std::string>{"start@1"}));
  EXPECT_TRUE(host->IsRunning(h));
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "frame@2", "end@2"}));
  Frames(3);
  EXPECT_EQ(trace.size(), 3u);
  flag = true;
  Frames(1);
  EXPECT_EQ(trace.back(), "until@6");
  EXPECT_FALSE(host->IsRunning(h));
}

// Counts before it waits, so starting it already gives 1 and n further frames give n + 1. It has
// no end of its own and must be stopped from outside.
Routine Count(int* counter) {
  while (true) {
    ++*counter;
    co_await Wait::NextFrame();
  }
}

TEST_F(RoutineTest, RestartStopsThePreviousRoutine) {
  int first = 0, second = 0;
  RoutineHandle h;
  // An empty handle is accepted: there is nothing to stop, and the handle is filled with the new
  // routine.
  host->RestartRoutine(h, Count(&first));
  Frames(3);
  host->RestartRoutine(h, Count(&second));
  Frames(3);
  // 1 at the start plus 3 frames. Had the first routine survived the restart, it would have
  // reached 7.
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 4);
  host->StopRoutine(h);
  // Stopping also empties the caller's handle.
  EXPECT_FALSE(h);
  Frames(2);
  EXPECT_EQ(second, 4);
}

TEST_F(RoutineTest, RoutinesStopWithTheirHost) {
  int a = 0, b = 0;
  host->StartRoutine(Count(&a));
  GameObject* other = world.CreateObject("other");
  auto* otherHost = other->AddComponent<Host>();
  otherHost->StartRoutine(Count(&b));
  Frames(2);

  host->gameObject().SetActive(false);  // deactivation stops them
  world.Destroy(other);                 // so does destruction
  Frames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  // The count spans the whole world, so it covers the routines of both hosts.
  EXPECT_EQ(world.routines().RunningCount(), 0);

  LogCapture capture;
  EXPECT_FALSE(host->StartRoutine(Count(&a)));  // inactive hosts cannot start routines
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

Routine Inner(std::vector<std::string>* trace) {
  trace->push_back("inner-begin");
  co_await Wait::NextFrame();
  trace->push_back("inner-end");
}
// Awaiting Inner runs it within the same call up to its first wait. When Inner finishes, Outer
// goes on in that same frame, so one frame yields both end marks.
Routine Outer(std::vector<std::string>* trace) {
  trace->push_back("outer-begin");
  co_await Inner(trace);
  trace->push_back("outer-end");
}

TEST_F(RoutineTest, AwaitedRoutineRunsInlineAndStopsWithItsParent) {
  host->StartRoutine(Outer(&trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "inner-begin"}));
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));

  trace.clear();
  RoutineHandle h = host->StartRoutine(Outer(&trace));
  // Outer is suspended inside Inner at this point; stopping the parent's handle must drop both, so
  // neither end mark appears.
  host->StopRoutine(h);
  Frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "inner-begin"}));
}

// Takes the handle by pointer because the first step runs before StartRoutine has returned one. By
// the second step, a frame later, the caller has stored it. A coroutine must not be destroyed
// while it is executing, so the stop has to take effect at the following wait.
Routine StopSelf(Component* c, RoutineHandle* self, int* steps) {
  ++*steps;
  co_await Wait::NextFrame();
  ++*steps;
  c->StopRoutine(*self);
  co_await Wait::NextFrame();
  ++*steps;  // never reached
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  int steps = 0;
  RoutineHandle h;
  h = host->StartRoutine(StopSelf(host, &h, &steps));
  Frames(4);
  EXPECT_EQ(steps, 2);
}

// Invoked at frame 1 with 30 frames of delay, the call lands on frame 31. The host stays inactive
// from then on, so the later calls are delivered to an inactive host too.
TEST_F(RoutineTest, DelayedCallsRunOnScaledTimeAndSurviveDeactivation) {
  Frames(1);
  const CallId first = host->Invoke(&Host::CompleteLevel, 0.5f);
  EXPECT_TRUE(host->IsInvoking(first));
  host->gameObject().SetActive(false);  // state changes do not cancel it
  Frames(40);
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0], 31);
  EXPECT_FALSE(host->IsInvoking(first));
  // Without an id the question covers all the host's pending calls.
  EXPECT_FALSE(host->IsInvoking());

  // Cancelling one call by its id leaves the host's others alone.
  const CallId cancelled = host->Invoke(&Host::CompleteLevel, 0.f);
  host->Invoke([h = host] { h->Other(); }, 0.f);
  host->CancelInvoke(cancelled);
  Frames(2);
  EXPECT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->others.size(), 1u);

  host->InvokeRepeating(&Host::CompleteLevel, 0.f, 0.1f);
  // 13 frames are about 0.217 s: enough for the call at 0.2 s but short of the one at 0.3 s. Three
  // calls join the earlier one to make 4.
  Frames(13);
  EXPECT_EQ(host->calls.size(), 4u);  // at 0, 0.1, 0.2 s
  host->CancelInvoke();
  Frames(10);
  EXPECT_EQ(host->calls.size(), 4u);
  EXPECT_EQ(world.delayedCalls().PendingCount(), 0);
}

TEST_F(RoutineTest, OperationsAreCalledByTheNameDataGives) {
  host->CallOperation("CompleteLevel");
  EXPECT_EQ(host->calls.size(), 1u);
  // The capture starts after the valid call, so it holds just what the unknown name logs.
  LogCapture capture;
  host->CallOperation("NoSuchOperation");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Host.NoSuchOperation"));
}

TEST_F(RoutineTest, DelayedCallsDieWithTheirHost) {
  host->Invoke(&Host::CompleteLevel, 0.1f);
  world.Destroy(&host->gameObject());
  Frames(20);
  // The host is gone and its own lists cannot be read any more, so the world's pending count is
  // checked instead.
  EXPECT_EQ(world.delayedCalls().PendingCount(), 0);
}

TEST_F(RoutineTest, WorldTimersRunOnTheFrameClockAfterRoutines) {
  std::vector<std::int64_t> fired;
  Disposable d = Timer(world.timers(), 0.5f).Subscribe([&](Unit) { fired.push_back(frame()); });
  world.time().timeScale = 0.f;  // scaled timers stand still
  Frames(10);
  EXPECT_TRUE(fired.empty());
  world.time().timeScale = 1.f;
  Frames(40);
  // 10 frames standing still plus 30 running ones make 40. Ten more frames follow, which shows
  // that the timer fires once.
  EXPECT_EQ(fired, (std::vector<std::int64_t>{40}));
}

// The step is clamped first and scaled afterwards, so deltaTime may exceed maximumDeltaTime.
// Negative and NaN steps become 0 but still count as frames.
TEST(TimeTest, StepsAreClampedAndScaled) {
  Time t;
  t.timeScale = 2.f;
  t.Advance(5.f);  // a stall
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, t.maximumDeltaTime);
  EXPECT_FLOAT_EQ(t.deltaTime, 2.f * t.maximumDeltaTime);
  t.Advance(-1.f);
  EXPECT_EQ(t.deltaTime, 0.f);
  t.Advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(t.deltaTime, 0.f);
  EXPECT_EQ(t.frameCount, 3);
}

TEST(RandomTest, SeedGivesTheSameSequenceAndRangesStayInBounds) {
  Random a(1234), b(1234), c(99);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    const float f = a.Range(-1.f, 1.f);
    // The result is dropped on purpose: b must draw as often as a, or the next comparison would be
    // out of step.
    b.Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
    // The `|=` draws from a on every pass; a short-circuit would skip the draw once differs is
    // true and part a from b.
    differs |= a.NextU64() != c.NextU64();
    b.NextU64();
  }
  EXPECT_TRUE(differs);
  // An empty or reversed integer range answers its lower argument.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace fw
