/*
 * Feeds touch and pointer events to Input, directly or through ScriptedInput, and checks what a
 * game would read back after each frame step. Events are queued first and become visible only when
 * BeginFrame runs, so the tests push, step and then query. The fixture's Frame does this for
 * scripts and records finger 0 and button 0, and RunScript repeats it until the script is idle.
 * Many expectations rest on a finger or button changing state at most once a frame, with further
 * changes held over to later frames.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/log/log.h"

namespace fw {
namespace {

constexpr float kInputDt = 1.0f / 60.0f;

// What finger 0 and pointer button 0 looked like in one frame.
struct FrameView {
  // Empty when finger 0 is not in that frame's touch list, which Phases prints as "-".
  std::optional<Touch> touch;
  bool down = false, held = false, up = false;
  glm::vec2 mouse{0.0f};
  glm::vec2 mouseDelta{0.0f};
};

class InputTest : public ::testing::Test {
 protected:
  // One frame the way the host runs it: script first, then the input step.
  FrameView Frame(float dt = kInputDt) {
    // The script pushes its events here and BeginFrame takes them up. With the two swapped, a
    // gesture would show up one frame late and the exact frame lists below would no longer match.
    script.Step(dt);
    input.BeginFrame(dt);
    FrameView v;
    for (const Touch& t : input.touches())
      if (t.fingerId == ScriptedInput::kFingerId) v.touch = t;
    v.down = input.GetMouseButtonDown(0);
    v.held = input.GetMouseButton(0);
    v.up = input.GetMouseButtonUp(0);
    v.mouse = input.mousePosition();
    v.mouseDelta = input.mouseDelta();
    return v;
  }

  // Frames until the script is idle, plus `extra` quiet frames.
  std::vector<FrameView> RunScript(float dt = kInputDt, int extra = 1) {
    std::vector<FrameView> frames;
    // The guard ends the loop after 10000 frames, so a script that never became idle would fail an
    // expectation instead of hanging the test run.
    for (int guard = 0; !script.Idle() && guard < 10000; ++guard) frames.push_back(Frame(dt));
    for (int i = 0; i < extra; ++i) frames.push_back(Frame(dt));
    return frames;
  }

  static std::vector<std::string> Phases(const std::vector<FrameView>& frames) {
    std::vector<std::string> out;
    for (const FrameView& f : frames) out.push_back(f.touch ? PhaseName(f.touch->phase) : "-");
    return out;
  }

  static std::string PhaseName(TouchPhase p) {
    switch (p) {
      case TouchPhase::Began:
        return "Began";
      case TouchPhase::Moved:
        return "Moved";
      case TouchPhase::Stationary:
        return "Stationary";
      case TouchPhase::Ended:
        return "Ended";
      case TouchPhase::Cancelled:
        return "Cancelled";
    }
    // Reached only for a value that is not one of the enumerators. The switch has no default
    // label, so a compiler that warns about unhandled enumerators can point out a newly added
    // phase.
    return "?";
  }

  std::vector<int> FingerIds() const {
    std::vector<int> ids;
    for (const Touch& t : input.touches()) ids.push_back(t.fingerId);
    return ids;
  }

  // Declared before the script because members are initialised in this order and the script is
  // built from this object. The test framework makes a new fixture for each test, so settings
  // changed in one test do not carry over to the next.
  Input input;
  ScriptedInput script{input};
};

// One row of the gesture table: `queue` fills the script, and `phases` lists finger 0's phase per
// frame, ending with the quiet frame that RunScript adds.
struct GestureCase {
  const char* name;
  float dt;
  std::function<void(ScriptedInput&)> queue;
  std::vector<std::string> phases;
};

TEST_F(InputTest, ScriptedGesturesGiveFrameByFramePhases) {
  const std::vector<GestureCase> cases = {
      {"tap",
       kInputDt,
       [](ScriptedInput& s) {
         s.Tap({10, 20});
       },
       {"Began", "Ended", "-"}},
      {"drag",
       kInputDt,
       [](ScriptedInput& s) {
         // Three steps give three Moved frames, and the release takes a frame of its own after
         // them. With a step count of 0 in the next case, the finger goes straight from Began to
         // Ended.
         s.Drag({0, 0}, {90, -30}, 3);
       },
       {"Began", "Moved", "Moved", "Moved", "Ended", "-"}},
      {"drag over no frames",
       kInputDt,
       [](ScriptedInput& s) {
         s.Drag({0, 0}, {90, -30}, 0);
       },
       {"Began", "Ended", "-"}},
      {"hold",
       0.1f,
       [](ScriptedInput& s) {
         // Time counts from the Began frame. At 0.1 s a frame, the following frames stand at 0.1,
         // 0.2 and 0.3, all short of 0.35, so they are Stationary, and the release comes at 0.4.
         s.Hold({5, 5}, 0.35f);
       },
       {"Began", "Stationary", "Stationary", "Stationary", "Ended", "-"}},
      {"hold of zero seconds",
       kInputDt,
       [](ScriptedInput& s) {
         s.Hold({5, 5}, 0.0f);
       },
       {"Began", "Ended", "-"}},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the input needs resetting between cases, since RunScript has already run the script
    // until it is idle.
    input.Reset();
    c.queue(script);
    EXPECT_EQ(Phases(RunScript(c.dt)), c.phases);
  }
}

TEST_F(InputTest, DragDeltasSumToTheDragVectorForTouchAndPointer) {
  const glm::vec2 from{100, 200}, to{400, 50};
  for (bool useTouch : {true, false}) {
    SCOPED_TRACE(useTouch ? "touch" : "pointer");
    input.Reset();
    // Without this move the pointer would jump from its reset position to the start of the drag on
    // the first frame, and that jump would be added to mouseSum.
    input.PushPointerMove(from);  // the pointer starts where the drag does
    input.BeginFrame(kInputDt);
    script.Drag(from, to, 4, useTouch);
    glm::vec2 touchSum{0.0f}, mouseSum{0.0f};
    std::vector<float> xs;
    for (const FrameView& f : RunScript()) {
      // The Began and Ended frames are summed too, so a delta reported wrongly on either of them
      // would also spoil the total.
      if (f.touch) touchSum += f.touch->deltaPosition;
      if (f.touch && f.touch->phase == TouchPhase::Moved) {
        EXPECT_FLOAT_EQ(f.touch->deltaTime, kInputDt);
      }
      mouseSum += f.mouseDelta;
      // Four steps over 300 units of x are 75 apart, which gives 100, 175, 250, 325 and 400. The
      // release frame is left out because the button is no longer held there.
      if (f.held) xs.push_back(f.mouse.x);
    }
    if (useTouch) {
      // Checked for the touch drag only. In the pointer drag no finger takes part, so touchSum has
      // nothing to add up.
      EXPECT_EQ(touchSum, to - from);
    }
    EXPECT_EQ(mouseSum, to - from);
    // Held from the down frame through the last move, evenly spaced.
    EXPECT_EQ(xs, (std::vector<float>{100, 175, 250, 325, 400}));
    EXPECT_FALSE(input.IsAnyDown());
  }
}

TEST_F(InputTest, HoldLastsAtLeastTheRequestedTime) {
  struct Case {
    float dt, seconds;
  };
  // The last case has a frame longer than the hold itself. Its release still waits for the frame
  // after the press, so the finger is down for 0.25 s although 0.1 s was asked for.
  for (Case c : {Case{0.1f, 0.3f}, Case{kInputDt, 0.5f}, Case{kInputDt, 2.0f}, Case{0.25f, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " hold " << c.seconds);
    input.Reset();
    script.Hold({50, 60}, c.seconds);
    const std::vector<FrameView> frames = RunScript(c.dt);
    ASSERT_GE(frames.size(), 3u);
    // The last entry is the extra quiet frame, so the release is the one before it. The size check
    // above keeps this index within the vector.
    const FrameView& end = frames[frames.size() - 2];
    ASSERT_TRUE(end.touch);
    ASSERT_EQ(end.touch->phase, TouchPhase::Ended);
    // The touch never moved, so its delta time spans the whole press, and the
    // release comes on the first frame that reaches the requested time.
    EXPECT_GE(end.touch->deltaTime, c.seconds);
    // Taking one frame off gives the length at the frame before, which must still be too short.
    // For a hold of 0.1 s at 0.25 s a frame this is 0.25 - 0.25 = 0, below 0.1.
    EXPECT_LT(end.touch->deltaTime - c.dt, c.seconds);
    // Looks at the frames strictly between the press and the release: index 0 is Began, and the
    // last two are Ended and the quiet frame. Writing the bound as i + 2 avoids subtracting from
    // an unsigned size.
    for (size_t i = 1; i + 2 < frames.size(); ++i) {
      EXPECT_EQ(frames[i].touch->phase, TouchPhase::Stationary);
      EXPECT_EQ(frames[i].touch->deltaPosition, glm::vec2(0.0f));
    }
  }
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreNotLost) {
  // Touch: down and up together, even at another place.
  input.PushTouch(4, TouchEventKind::Down, {10, 10});
  // This position is never reported. The press is shown at (10, 10), and the release a frame later
  // is at (15, 10), so the delta of 5 covers both the move and the lift.
  input.PushTouch(4, TouchEventKind::Move, {12, 10});
  input.PushTouch(4, TouchEventKind::Up, {15, 10});
  input.BeginFrame(kInputDt);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(10, 10));
  input.BeginFrame(kInputDt);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(15, 10));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(5, 0));
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.touchCount(), 0);

  // Pointer: two clicks in one frame come out as four frames of changes, and
  // the position follows each change rather than jumping ahead.
  input.SetSimulateMouseWithTouches(false);
  // Touch simulation is switched off first so that only these pushed events drive the button.
  // Every event has its own x, which lets the log below show which one a frame has reached.
  input.PushPointerButton(0, true, {1, 1});
  input.PushPointerButton(0, false, {2, 2});
  input.PushPointerButton(0, true, {3, 3});
  input.PushPointerButton(0, false, {4, 4});
  std::vector<std::string> seen;
  // Four frames use up the four changes. The fifth shows that nothing is left over and that the
  // pointer rests at the last position.
  for (int i = 0; i < 5; ++i) {
    input.BeginFrame(kInputDt);
    std::string s = input.GetMouseButtonDown(0) ? "down" : input.GetMouseButtonUp(0) ? "up" : "-";
    seen.push_back(s + "@" + std::to_string(static_cast<int>(input.mousePosition().x)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down@1", "up@2", "down@3", "up@4", "-@4"}));
}

TEST_F(InputTest, APressLastsFromItsDownEventToItsUpEvent) {
  // A slow frame between landing and lifting does not lengthen the press.
  input.PushTouch(3, TouchEventKind::Down, {10, 10}, 5.0);
  input.BeginFrame(kInputDt);
  EXPECT_FALSE(input.GetTouch(0).pressTime);  // still down
  // Between landing and lifting the frames add up to more than half a second, while the event
  // times differ by 5.04 - 5.0 = 0.04 s. The expected result therefore has to come from the event
  // times.
  input.BeginFrame(0.5f);
  input.PushTouch(3, TouchEventKind::Up, {10, 10}, 5.04);
  input.BeginFrame(kInputDt);
  ASSERT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  ASSERT_TRUE(input.GetTouch(0).pressTime);
  EXPECT_NEAR(*input.GetTouch(0).pressTime, 0.04f, 1e-5f);
  // The finger also drove the pointer: the same length.
  ASSERT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_TRUE(input.GetMouseButtonPressTime(0));
  EXPECT_NEAR(*input.GetMouseButtonPressTime(0), 0.04f, 1e-5f);
  input.BeginFrame(kInputDt);
  EXPECT_FALSE(input.GetMouseButtonPressTime(0));  // only on the frame it went up

  // Landing and lifting inside one frame: up the next frame, still timed.
  input.SetSimulateMouseWithTouches(false);
  input.PushPointerButton(0, true, {1, 1}, 8.0);
  input.PushPointerButton(0, false, {1, 1}, 8.01);
  // The long frame has no effect on the result either: the press lasts 8.01 - 8.0 = 0.01 s,
  // although its release is shown only after the next step.
  input.BeginFrame(1.0f);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.BeginFrame(kInputDt);
  ASSERT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_TRUE(input.GetMouseButtonPressTime(0));
  EXPECT_NEAR(*input.GetMouseButtonPressTime(0), 0.01f, 1e-5f);

  // Untimed, half-timed or backwards events give no length.
  struct Case {
    double down, up;
  } cases[] = {{Input::kUntimed, Input::kUntimed}, {2.0, Input::kUntimed}, {Input::kUntimed, 2.0},
               {3.0, 2.0}, {std::numeric_limits<double>::infinity(), 2.0}};
  for (const Case& c : cases) {
    // Finger 4 and button 1 go through the same pair of times, so one table covers both paths.
    // Button 1 changes here only through its own events.
    input.PushTouch(4, TouchEventKind::Down, {5, 5}, c.down);
    input.PushPointerButton(1, true, {5, 5}, c.down);
    input.BeginFrame(kInputDt);
    input.PushTouch(4, TouchEventKind::Up, {5, 5}, c.up);
    input.PushPointerButton(1, false, {5, 5}, c.up);
    input.BeginFrame(kInputDt);
    ASSERT_EQ(input.touchCount(), 1);
    // A missing length is an empty optional and not a zero, so callers can tell an unknown
    // duration from a very short press. The release itself is still reported.
    EXPECT_FALSE(input.GetTouch(0).pressTime) << c.down << " " << c.up;
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.GetMouseButtonPressTime(1)) << c.down << " " << c.up;
  }
}

TEST_F(InputTest, MovesWithinAFrameMergeIntoOneMoved) {
  input.PushTouch(1, TouchEventKind::Down, {0, 0});
  input.BeginFrame(kInputDt);
  input.PushTouch(1, TouchEventKind::Move, {3, 0});
  input.PushTouch(1, TouchEventKind::Move, {3, 4});
  input.PushTouch(1, TouchEventKind::Move, {7, 9});
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The delta runs from the position of the previous frame to the last one queued, here from (0,
  // 0) to (7, 9). The positions in between leave no trace.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(7, 9));
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, kInputDt);
  // There and back again within a frame is no movement.
  input.PushTouch(1, TouchEventKind::Move, {50, 50});
  // The finger ends where the previous frame left it, so start and end are equal and the phase
  // stays Stationary although two moves were queued.
  input.PushTouch(1, TouchEventKind::Move, {7, 9});
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, FirstFingerSimulatesThePointer) {
  script.Drag({10, 10}, {40, 10}, 1);
  const std::vector<FrameView> f = RunScript();
  // One frame each for press, single move and release, plus the quiet one. The fixed indices below
  // depend on this count.
  ASSERT_EQ(f.size(), 4u);
  EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
  EXPECT_EQ(f[0].mouse, glm::vec2(10, 10));
  EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
  EXPECT_EQ(f[1].mouse, glm::vec2(40, 10));
  EXPECT_TRUE(!f[2].down && !f[2].held && f[2].up);
  EXPECT_TRUE(!f[3].down && !f[3].held && !f[3].up);
  EXPECT_EQ(f[3].mouse, glm::vec2(40, 10));  // stays where the finger left

  // A second finger does not take the pointer while the first is down; it
  // takes it over, with a fresh press, once the first is gone.
  input.PushTouch(1, TouchEventKind::Down, {1, 1});
  input.PushTouch(2, TouchEventKind::Down, {2, 2});
  input.BeginFrame(kInputDt);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // Finger 2 moves before finger 1 lifts, yet the pointer ends this frame at (1, 1), because it
  // still belongs to finger 1. The new position shows only after the handover.
  input.PushTouch(2, TouchEventKind::Move, {3, 3});
  input.PushTouch(1, TouchEventKind::Up, {1, 1});
  input.BeginFrame(kInputDt);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(1, 1));
  // The handover needs this extra frame: button 0 went up in the last one, and its next press is a
  // separate change.
  input.BeginFrame(kInputDt);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(3, 3));

  // Switched off, touches leave the pointer alone (and release a held press).
  input.SetSimulateMouseWithTouches(false);
  // The setting alone changes nothing that can be read. The release it causes appears at the next
  // frame step.
  input.BeginFrame(kInputDt);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  input.PushTouch(2, TouchEventKind::Move, {9, 9});
  input.BeginFrame(kInputDt);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(3, 3));
  // Finger 2 was never lifted, so something is still down although button 0 is not.
  EXPECT_TRUE(input.IsAnyDown());
}

TEST_F(InputTest, TouchesKeepTheOrderFingersWentDown) {
  input.PushTouch(5, TouchEventKind::Down, {5, 0});
  input.PushTouch(2, TouchEventKind::Down, {2, 0});
  input.PushTouch(9, TouchEventKind::Down, {9, 0});
  input.BeginFrame(kInputDt);
  EXPECT_EQ(FingerIds(), (std::vector<int>{5, 2, 9}));
  for (const Touch& t : input.touches()) {
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Each finger lands at an x equal to its id, which shows that positions were not mixed up
    // between entries.
    EXPECT_EQ(t.position.x, static_cast<float>(t.fingerId));
  }

  input.PushTouch(2, TouchEventKind::Up, {2, 0});
  input.BeginFrame(kInputDt);
  // A lifted finger keeps its place in the list for the frame that reports Ended, so the indices
  // of the others do not shift until the frame after.
  EXPECT_EQ(FingerIds(), (std::vector<int>{5, 2, 9}));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Stationary);

  input.PushTouch(2, TouchEventKind::Down, {2, 1});  // the same finger lands again
  input.BeginFrame(kInputDt);
  // Landing again counts as a new touch: finger 2 loses its old middle place and goes to the end,
  // behind finger 9.
  EXPECT_EQ(FingerIds(), (std::vector<int>{5, 9, 2}));
  EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);

  LogCapture log;
  // Valid indices are 0 to 2 here. A call outside them logs an error and returns a touch with id
  // -1 and phase Cancelled, so the caller still gets a value it can test.
  const Touch none = input.GetTouch(3);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Cancelled);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input.GetTouch: index 3 is out of range (3 touches)"));
}

TEST_F(InputTest, CancelledTouchEndsWithoutATap) {
  script.Tap({30, 30});
  RunScript();
  input.PushTouch(0, TouchEventKind::Down, {30, 30});
  input.BeginFrame(kInputDt);
  // The scripted tap at the same spot was the first of the series, so this landing counts as the
  // second.
  EXPECT_EQ(input.GetTouch(0).tapCount, 2);
  input.PushTouch(0, TouchEventKind::Cancel, {31, 30});
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
  EXPECT_FALSE(input.IsAnyDown());
  // The finger was also driving the pointer, so its cancel has to let go of button 0 as well, or
  // the button would stay held with no finger behind it.
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.touchCount(), 0);
  // A cancel breaks the tap series.
  input.PushTouch(0, TouchEventKind::Down, {30, 30});
  input.BeginFrame(kInputDt);
  EXPECT_EQ(input.GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, TapCountCountsQuickNearbyTaps) {
  struct Case {
    const char* name;
    glm::vec2 second;
    int waitFrames;
    int expected;
  };
  // The second tap is 2 units away in the first case and 50 in the second. In the third it is at
  // the same spot, but after 30 extra frames, which is half a second at 60 frames a second.
  for (Case c : {Case{"quick and near", {12, 10}, 0, 2}, Case{"far away", {60, 10}, 0, 1},
                 Case{"too late", {10, 10}, 30, 1}}) {
    SCOPED_TRACE(c.name);
    // Also ends the tap series. Otherwise the second case, which starts at (10, 10) just after a
    // tap at (12, 10), could begin with a count above 1.
    input.Reset();
    script.Tap({10, 10});
    script.Wait(c.waitFrames);
    script.Tap(c.second);
    std::vector<int> counts;
    for (const FrameView& f : RunScript())
      if (f.touch && f.touch->phase == TouchPhase::Began) counts.push_back(f.touch->tapCount);
    EXPECT_EQ(counts, (std::vector<int>{1, c.expected}));
  }
}

TEST_F(InputTest, ScriptedActionsRunInOrder) {
  script.Tap({1, 1});
  script.Wait(2);
  script.Tap({2, 2}, false);
  script.Drag({3, 3}, {5, 3}, 2);
  script.WaitSeconds(0.1f);
  script.Hold({6, 6}, 0.05f, false);
  EXPECT_FALSE(script.Idle());

  // One line per frame: finger 0's phase and position, then pointer changes.
  std::vector<std::string> lines;
  // The frame time decides the rows for timed actions. A wait of 0.1 s takes three frames (0.04,
  // 0.08, 0.12), and a hold of 0.05 s is still down at 0.04 and released at 0.08.
  for (const FrameView& f : RunScript(0.04f)) {
    std::string s = f.touch ? PhaseName(f.touch->phase) + " " +
                                  std::to_string(static_cast<int>(f.touch->position.x))
                            : "-";
    if (f.down) s += " down";
    if (f.up) s += " up";
    s += " @" + std::to_string(static_cast<int>(f.mouse.x));
    lines.push_back(s);
  }
  // clang-format off
  const std::vector<std::string> expected = {
      "Began 1 down @1", "Ended 1 up @1",                                  // tap
      "- @1", "- @1",                                                      // two quiet frames
      "- down @2", "- up @2",                                              // pointer tap
      "Began 3 down @3", "Moved 4 @4", "Moved 5 @5", "Ended 5 up @5",      // drag, two moves
      "- @5", "- @5", "- @5",                                              // 0.1 s at 0.04 s
      "- down @6", "- @6", "- up @6",                                      // pointer hold
      "- @6"};                                                             // idle
  // clang-format on
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(script.Idle());
}

TEST_F(InputTest, BadInputIsReportedAndChangesNothing) {
  // A row acts on the input directly or on the script, and names a part of the message that must
  // be logged at the given level.
  struct Case {
    const char* name;
    std::function<void(Input&, ScriptedInput&)> act;
    LogLevel level;
    const char* message;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"move of an unknown finger",
       [](Input& in, ScriptedInput&) {
         in.PushTouch(3, TouchEventKind::Move, {1, 1});
       },
       LogLevel::Warning, "move of finger 3, which is not down, ignored"},
      {"release of an unknown finger",
       [](Input& in, ScriptedInput&) {
         in.PushTouch(3, TouchEventKind::Up, {1, 1});
       },
       LogLevel::Warning, "release of finger 3, which is not down, ignored"},
      {"non-finite touch",
       [nan](Input& in, ScriptedInput&) {
         in.PushTouch(3, TouchEventKind::Down, {nan, 1});
       },
       LogLevel::Warning, "touch of finger 3 at a non-finite position"},
      {"non-finite pointer",
       [nan](Input& in, ScriptedInput&) {
         in.PushPointerButton(0, true, {1, nan});
       },
       LogLevel::Warning, "non-finite position"},
      {"button out of range",
       [](Input& in, ScriptedInput&) {
         in.PushPointerButton(8, true, {1, 1});
       },
       LogLevel::Warning, "pointer button 8 is out of range 0..7"},
      {"unknown touch kind",
       [](Input& in, ScriptedInput&) {
         in.PushTouch(3, static_cast<TouchEventKind>(42), {1, 1});
       },
       LogLevel::Warning, "unknown touch event kind 42"},
      {"scripted tap at NaN",
       [nan](Input&, ScriptedInput& s) {
         s.Tap({nan, 0});
       },
       LogLevel::Error, "ScriptedInput.Tap: the position is not finite"},
      {"scripted drag to infinity",
       [](Input&, ScriptedInput& s) {
         s.Drag({0, 0}, {std::numeric_limits<float>::infinity(), 0}, 3);
       },
       LogLevel::Error, "ScriptedInput.Drag: a position is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.Reset();
    LogCapture log;
    c.act(input, script);
    // The two extra frames matter for rows that push straight to the input. The script is idle
    // there, so without them no frame would run and nothing queued would be taken up.
    RunScript(kInputDt, 2);
    EXPECT_TRUE(log.Contains(c.level, c.message));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.IsAnyDown());
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.0f));
  }

  // Queries out of range answer false; a bad frame time does not move the clock.
  LogCapture log;
  // Both ends of the range are tried: -1 lies below it, and 8 is the first number past the last
  // button, 7.
  EXPECT_FALSE(input.GetMouseButton(-1));
  EXPECT_FALSE(input.GetMouseButtonDown(8));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "mouse button -1 is out of range 0..7"));
  input.PushTouch(1, TouchEventKind::Down, {0, 0});
  input.BeginFrame(kInputDt);
  input.BeginFrame(nan);
  input.BeginFrame(-1.0f);
  // Neither bad frame may add time, so the finger that landed one valid frame earlier still has a
  // delta time of exactly zero.
  EXPECT_EQ(input.GetTouch(0).deltaTime, 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "frame time -1 is invalid"));
}

TEST_F(InputTest, ScriptedArgumentsOutOfRangeAreMended) {
  LogCapture log;
  script.Wait(-2);
  script.Hold({1, 1}, -1.0f);
  // The negative wait adds no frames and the negative hold acts like one of zero seconds, so only
  // the press and the release remain before the quiet frame.
  EXPECT_EQ(Phases(RunScript()), (std::vector<std::string>{"Began", "Ended", "-"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ScriptedInput.Wait: frame count -2 is negative"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ScriptedInput.Hold: duration -1 is invalid"));
}

TEST_F(InputTest, SecondDownOfAHeldFingerIsAMove) {
  LogCapture log;
  input.PushTouch(1, TouchEventKind::Down, {0, 0});
  input.BeginFrame(kInputDt);
  input.PushTouch(1, TouchEventKind::Down, {4, 0});
  input.BeginFrame(kInputDt);
  // The repeated landing must not create a second entry with the same id. It is reported in the
  // log and then handled as a move of 4 units.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(4, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "finger 1 went down while already down"));
}

TEST_F(InputTest, ResetForgetsStateAndQueuedEvents) {
  input.PushPointerButton(1, true, {5, 5});
  input.PushTouch(1, TouchEventKind::Down, {5, 5});
  input.BeginFrame(kInputDt);
  ASSERT_TRUE(input.IsAnyDown());
  // Pushed but not yet stepped, so Reset has to empty the queue as well as the current state. If
  // the event survived, finger 2 would land in the next frame.
  input.PushTouch(2, TouchEventKind::Down, {6, 6});
  input.SetSimulateMouseWithTouches(false);
  input.Reset();
  input.BeginFrame(kInputDt);
  EXPECT_FALSE(input.IsAnyDown());
  EXPECT_FALSE(input.GetMouseButton(1));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), glm::vec2(0.0f));
  EXPECT_FALSE(input.simulateMouseWithTouches());  // a setting, not state
}

}  // namespace
}  // namespace fw
