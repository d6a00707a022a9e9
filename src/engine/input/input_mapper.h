#pragma once
// What a window or a page hears from the hand, turned into the engine's
// Input the same way on every back-end:
// - fingers become touches numbered 0, 1, ... as they land (the lowest
//   number no finger on the screen uses, as phones number them), with the
//   device's own finger ids kept only here; a move or lift of a finger never
//   seen landing is dropped;
// - the mouse is the pointer and, while `mouseActsAsTouch`, its primary
//   button also plays finger 0, so drag rotation and the modules that read
//   touches work with a mouse. The pointer then hears of one press from two
//   sides; Input merges them (button 0 is held while either holds it);
// - the first real finger shows the device has a touch screen: a mouse
//   finger still down is cancelled and from then on the mouse is only the
//   pointer.
// Back-ends convert their coordinates (engine screen pixels, origin at the
// bottom-left) and button numbers (0 primary, 1 secondary, 2 middle, then
// the extras) before calling in, and give each press and release the time
// the device saw it (seconds on their own clock; Input::kUntimed when they
// cannot tell), which measures a press's length.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/input/input.h"

namespace fw {

class InputMapper {
 public:
  explicit InputMapper(Input& input) : input_(input) {}

  void SetMouseActsAsTouch(bool on) { mouseAsTouch_ = on; }
  bool mouseActsAsTouch() const { return mouseAsTouch_; }

  void MouseMove(glm::vec2 position);
  // `button` in engine numbers; out of range is ignored. A press of a held
  // button (or a release of a free one) only moves the pointer.
  void MouseButton(int button, bool down, glm::vec2 position, double eventTime = Input::kUntimed);
  // `deviceFinger` is the back-end's id of the finger (SDL's finger id, the
  // browser's touch identifier).
  void Finger(std::int64_t deviceFinger, TouchEventKind kind, glm::vec2 position,
              double eventTime = Input::kUntimed);
  // Lets go of everything held (focus lost, page hidden, application paused).
  void ReleaseAll();

  // Fingers on the screen now, the mouse's included.
  int fingersDown() const { return static_cast<int>(fingers_.size()) + (mouseFingerDown_ ? 1 : 0); }

 private:
  struct Held {
    std::int64_t device;
    int id;
    glm::vec2 position;  // where a cancel leaves it
  };
  Held* Find(std::int64_t deviceFinger);

  Input& input_;
  bool mouseAsTouch_ = true;
  bool mouseFingerDown_ = false;
  bool buttons_[Input::kMouseButtonCount] = {};
  glm::vec2 mouse_{0.f};
  std::vector<Held> fingers_;
};

}  // namespace fw
