/*
 * Queues gestures and waits, then plays them into an Input from the front of the queue. The
 * queuing methods check their arguments, so Run works with finite positions and with counts and
 * durations of zero or more. Step hands the front action to Run, which pushes at most one event
 * per call and keeps its progress in the action itself.
 */
#include "engine/input/scripted_input.h"

#include <cmath>

#include "engine/log/log.h"

namespace fw {
namespace {

bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void ScriptedInput::Tap(glm::vec2 pos, bool useTouch) {
  if (!IsFinite(pos)) {
    Log::Error("ScriptedInput.Tap: the position is not finite; tap not queued");
    return;
  }
  actions_.push_back({.kind = Kind::Tap, .useTouch = useTouch, .from = pos, .to = pos});
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames, bool useTouch) {
  if (!IsFinite(from) || !IsFinite(to)) {
    Log::Error("ScriptedInput.Drag: a position is not finite; drag not queued");
    return;
  }
  if (frames < 0) {
    Log::Errorf("ScriptedInput.Drag: frame count {} is negative; taken as 0", frames);
    frames = 0;
  }
  actions_.push_back(
      {.kind = Kind::Drag, .useTouch = useTouch, .from = from, .to = to, .frames = frames});
}

void ScriptedInput::Hold(glm::vec2 pos, float seconds, bool useTouch) {
  if (!IsFinite(pos)) {
    Log::Error("ScriptedInput.Hold: the position is not finite; hold not queued");
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Errorf("ScriptedInput.Hold: duration {} is invalid; taken as 0", seconds);
    seconds = 0.0f;
  }
  actions_.push_back(
      {.kind = Kind::Hold, .useTouch = useTouch, .from = pos, .to = pos, .seconds = seconds});
}

void ScriptedInput::Wait(int frames) {
  if (frames < 0) {
    Log::Errorf("ScriptedInput.Wait: frame count {} is negative; taken as 0", frames);
    frames = 0;
  }
  actions_.push_back({.kind = Kind::Wait, .frames = frames});
}

void ScriptedInput::WaitSeconds(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Errorf("ScriptedInput.WaitSeconds: duration {} is invalid; taken as 0", seconds);
    seconds = 0.0f;
  }
  actions_.push_back({.kind = Kind::WaitSeconds, .seconds = seconds});
}

// Pushed without an event time, so Input measures no press length for scripted gestures.
void ScriptedInput::Press(const Action& a, glm::vec2 pos) {
  if (a.useTouch)
    input_.PushTouch(kFingerId, TouchEventKind::Down, pos);
  else
    input_.PushPointerButton(0, true, pos);
}

void ScriptedInput::MoveTo(const Action& a, glm::vec2 pos) {
  if (a.useTouch)
    input_.PushTouch(kFingerId, TouchEventKind::Move, pos);
  else
    input_.PushPointerMove(pos);
}

void ScriptedInput::Release(const Action& a, glm::vec2 pos) {
  if (a.useTouch)
    input_.PushTouch(kFingerId, TouchEventKind::Up, pos);
  else
    input_.PushPointerButton(0, false, pos);
}

bool ScriptedInput::Run(Action& a, float dt, bool& usedFrame) {
  switch (a.kind) {
    case Kind::Tap:
      usedFrame = true;
      if (a.step++ == 0) {
        Press(a, a.from);
        return false;
      }
      Release(a, a.from);
      return true;

    case Kind::Drag:
      usedFrame = true;
      // With 4 frames from x = 0 to x = 100, step 0 presses at 0, steps 1 to 4 move to 25, 50, 75
      // and 100, and step 5 releases: six frames. With 0 frames the release at `to` directly
      // follows the press.
      if (a.step == 0) {
        Press(a, a.from);
      } else if (a.step <= a.frames) {
        // The last move lands exactly on `to`, whatever the rounding on the way.
        const glm::vec2 pos =
            a.step == a.frames ? a.to
                               : a.from + (a.to - a.from) * (static_cast<float>(a.step) / a.frames);
        MoveTo(a, pos);
      } else {
        Release(a, a.to);
        return true;
      }
      ++a.step;
      return false;

    case Kind::Hold:
      usedFrame = true;
      if (a.step++ == 0) {
        Press(a, a.from);
        return false;
      }
      // Summed in the same order as the frame clock, so the touch reports at
      // least the requested duration.
      a.elapsed += dt;
      // The press frame's dt is not counted: for 0.5 s at 0.25 s a frame, the release comes on the
      // third call.
      if (a.elapsed < a.seconds) return false;
      Release(a, a.from);
      return true;

    case Kind::Wait:
      // A zero wait finishes without using the frame, so Step goes straight on to the next action.
      if (a.step >= a.frames) return true;
      usedFrame = true;
      return ++a.step >= a.frames;

    case Kind::WaitSeconds:
      if (a.seconds <= 0.0f) return true;
      usedFrame = true;
      // Unlike Hold, this counts the first frame's dt, so 0.5 s at 0.25 s a frame takes two
      // frames.
      a.elapsed += dt;
      return a.elapsed >= a.seconds;
  }
  return true;
}

void ScriptedInput::Step(float dt) {
  // A NaN added to `elapsed` would stay there: a hold would release at once and a timed wait would
  // never end.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;  // Input::BeginFrame reports it
  while (!actions_.empty()) {
    bool usedFrame = false;
    const bool done = Run(actions_.front(), dt, usedFrame);
    // Popped only after Run returns, since Run works on the front action by reference.
    if (done) actions_.pop_front();
    // Stops even when the action has just finished, so a release and the next gesture's press fall
    // in different frames.
    if (usedFrame) break;
  }
}

}  // namespace fw
