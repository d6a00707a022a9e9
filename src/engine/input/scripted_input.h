#pragma once
// Plays queued gestures into an Input, one step per frame, for headless runs
// and tests. The host calls Step(dt) once per frame before Input::BeginFrame,
// with the dt of the frame about to run. Touch gestures use finger 0; pointer
// gestures use button 0. Each action starts on the frame after the previous one
// finished.
#include <deque>
#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace fw {

class ScriptedInput {
 public:
  static constexpr int kFingerId = 0;

  explicit ScriptedInput(Input& input) : input_(input) {}

  // Down this frame, up at the same place the next frame.
  void Tap(glm::vec2 pos, bool useTouch = true);
  // Down at `from`, then `frames` evenly spaced moves (the last one reaches
  // `to`), then up at `to` the frame after.
  void Drag(glm::vec2 from, glm::vec2 to, int frames, bool useTouch = true);
  // Down, then up on the first frame at which the frame time summed since the
  // down frame reaches `seconds`; no moves in between.
  void Hold(glm::vec2 pos, float seconds, bool useTouch = true);
  // Frames without input.
  void Wait(int frames);
  // Frames without input until their summed frame time reaches `seconds`.
  void WaitSeconds(float seconds);

  void Step(float dt);
  bool Idle() const { return actions_.empty(); }

 private:
  enum class Kind { Tap, Drag, Hold, Wait, WaitSeconds };
  struct Action {
    Kind kind;
    bool useTouch = true;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    int frames = 0;
    float seconds = 0.0f;
    int step = 0;          // steps taken so far
    float elapsed = 0.0f;  // frame time summed since the action's first step
  };

  // Runs one step of `a`; returns true when the action is finished. Sets
  // `usedFrame` when the step took this frame.
  bool Run(Action& a, float dt, bool& usedFrame);
  void Press(const Action& a, glm::vec2 pos);
  void MoveTo(const Action& a, glm::vec2 pos);
  void Release(const Action& a, glm::vec2 pos);

  Input& input_;
  std::deque<Action> actions_;
};

}  // namespace fw
