/*
 * Turns a device's mouse and finger events into pushes on one Input. Mouse events go out as
 * pointer events and, while the mouse plays a finger, as touch 0 too; a real finger event ends
 * that. From landing to lift or cancel, an entry in fingers_ ties each device id to its touch
 * number.
 */
#include "engine/input/input_mapper.h"

#include <algorithm>

namespace fw {

void InputMapper::MouseMove(glm::vec2 p) {
  mouse_ = p;
  input_.PushPointerMove(p);
  if (mouseFingerDown_) input_.PushTouch(0, TouchEventKind::Move, p);
}

void InputMapper::MouseButton(int b, bool down, glm::vec2 p, double eventTime) {
  if (b < 0 || b >= Input::kMouseButtonCount) return;
  mouse_ = p;
  if (buttons_[b] == down) {
    input_.PushPointerMove(p);
    return;
  }
  buttons_[b] = down;
  input_.PushPointerButton(b, down, p, eventTime);
  // The last test skips a release whose press never became a finger.
  if (b == 0 && mouseAsTouch_ && down != mouseFingerDown_) {
    mouseFingerDown_ = down;
    input_.PushTouch(0, down ? TouchEventKind::Down : TouchEventKind::Up, p, eventTime);
  }
}

InputMapper::Held* InputMapper::Find(std::int64_t deviceFinger) {
  for (Held& f : fingers_)
    if (f.device == deviceFinger) return &f;
  return nullptr;
}

void InputMapper::Finger(std::int64_t deviceFinger, TouchEventKind kind, glm::vec2 p, double eventTime) {
  if (mouseAsTouch_) {
    // Cancelled before the new finger gets its number, which may also be 0.
    if (mouseFingerDown_) input_.PushTouch(0, TouchEventKind::Cancel, mouse_);
    mouseFingerDown_ = false;
    mouseAsTouch_ = false;
  }
  Held* f = Find(deviceFinger);
  if (!f) {
    if (kind != TouchEventKind::Down) return;  // a finger never seen landing
    int id = 0;
    // With 0 and 2 taken, a new finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Held& h) { return h.id == id; }))
      ++id;
    fingers_.push_back({deviceFinger, id, p});
    f = &fingers_.back();
  }
  f->position = p;
  input_.PushTouch(f->id, kind, p, eventTime);
  // Erased only after the push, because f points into fingers_.
  if (kind == TouchEventKind::Up || kind == TouchEventKind::Cancel)
    std::erase_if(fingers_, [&](const Held& h) { return h.device == deviceFinger; });
}

void InputMapper::ReleaseAll() {
  for (int b = 0; b < Input::kMouseButtonCount; ++b)
    if (buttons_[b]) {
      // Cleared so that the device's own later release only moves the pointer.
      buttons_[b] = false;
      input_.PushPointerButton(b, false, mouse_);
    }
  if (mouseFingerDown_) input_.PushTouch(0, TouchEventKind::Cancel, mouse_);
  mouseFingerDown_ = false;
  // Each finger is let go where it was, so its last frame moves it nowhere.
  for (const Held& f : fingers_) input_.PushTouch(f.id, TouchEventKind::Cancel, f.position);
  fingers_.clear();
}

}  // namespace fw
