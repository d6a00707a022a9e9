/*
 * Turns raw pointer and touch events into input state that holds still for one frame. The Push
 * methods check events and queue them; BeginFrame drains the queue, then rebuilds the touches,
 * buttons and pointer movement that the getters report. A button or finger takes at most one press
 * or release a frame and the rest stays queued, so a tap shorter than a frame still shows as a
 * press, then a release.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace fw {
namespace {

// A NaN position never equals itself, so a finger holding one would report Moved every frame.
bool IsFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtonCount; }

// Seconds between two event times, when both are known (finite) and in order:
// the one place an event's time is judged.
std::optional<float> Between(double from, double to) {
  // No value keeps an unknown duration apart from a real 0: 10.0 to 10.25 gives 0.25, equal times
  // give 0, 10.25 to 10.0 gives nothing.
  if (!std::isfinite(from) || !std::isfinite(to) || to < from) return std::nullopt;
  return static_cast<float>(to - from);
}

bool CheckQueriedButton(int button) {
  if (ValidButton(button)) return true;
  Log::Errorf("Input: mouse button {} is out of range 0..{}", button, Input::kMouseButtonCount - 1);
  return false;
}

}  // namespace

void Input::PushPointerMove(glm::vec2 position) {
  if (!IsFinite(position)) {
    Log::Warningf("Input: pointer move to a non-finite position ({}, {}) ignored", position.x,
                  position.y);
    return;
  }
  queue_.push_back({EventType::PointerMove, 0, false, TouchEventKind::Move, position, kUntimed});
}

void Input::PushPointerButton(int button, bool down, glm::vec2 position, double eventTime) {
  if (!ValidButton(button)) {
    Log::Warningf("Input: pointer button {} is out of range 0..{}; event ignored", button,
                  kMouseButtonCount - 1);
    return;
  }
  if (!IsFinite(position)) {
    Log::Warningf("Input: pointer button {} at a non-finite position ({}, {}) ignored", button,
                  position.x, position.y);
    return;
  }
  queue_.push_back({EventType::PointerButton, button, down, TouchEventKind::Move, position, eventTime});
}

void Input::PushTouch(int fingerId, TouchEventKind kind, glm::vec2 position, double eventTime) {
  switch (kind) {
    case TouchEventKind::Down:
    case TouchEventKind::Move:
    case TouchEventKind::Up:
    case TouchEventKind::Cancel:
      break;
    default:
      Log::Warningf("Input: unknown touch event kind {} for finger {} ignored",
                    static_cast<int>(kind), fingerId);
      return;
  }
  if (!IsFinite(position)) {
    Log::Warningf("Input: touch of finger {} at a non-finite position ({}, {}) ignored", fingerId,
                  position.x, position.y);
    return;
  }
  queue_.push_back({EventType::Touch, fingerId, false, kind, position, eventTime});
}

Input::Finger* Input::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// Returns false when the event must wait for a later frame; nothing, not even the position, has
// changed then. For button events e.id is the button index, range-checked before queueing.
bool Input::ApplyPointerEvent(const Event& e, bool (&changed)[kMouseButtonCount]) {
  if (e.type == EventType::PointerMove) {
    pointerPosition_ = e.position;
    return true;
  }
  const int b = e.id;
  // A release without a press (the press began outside the window) or a repeated
  // press changes nothing but the position.
  if (e.down != realHeld_[b]) {
    if (changed[b]) return false;
    realHeld_[b] = e.down;
    realChangeTime_[b] = e.time;
    changed[b] = true;
  }
  pointerPosition_ = e.position;
  return true;
}

// False means the event must wait: a finger that began or ended this frame takes nothing more
// until the next, so Down and Up queued together give Began in one frame and Ended in the next.
bool Input::ApplyTouchEvent(const Event& e) {
  Finger* f = FindFinger(e.id);
  if (f && (f->began || f->ended)) return false;
  switch (e.kind) {
    case TouchEventKind::Down: {
      if (f) {
        Log::Warningf("Input: finger {} went down while already down; taken as a move", e.id);
        f->position = e.position;
        return true;
      }
      // Measured on the frame clock, not on event times, and whatever the finger's id: after a tap
      // counted 2, a touch soon and near enough counts 3, any other 1.
      const bool series = time_ - lastTouchEndTime_ <= kMultiTapTime &&
                          glm::distance(e.position, lastTouchEndPosition_) <= kMultiTapDistance;
      const int taps = series ? lastTapCount_ + 1 : 1;
      fingers_.push_back({e.id, e.position, e.position, 0.0f, TouchPhase::Began, taps, true, false,
                          e.time, kUntimed});
      return true;
    }
    case TouchEventKind::Move:
      if (!f) {
        Log::Warningf("Input: move of finger {}, which is not down, ignored", e.id);
        return true;
      }
      f->position = e.position;
      return true;
    case TouchEventKind::Up:
    case TouchEventKind::Cancel:
      if (!f) {
        Log::Warningf("Input: release of finger {}, which is not down, ignored", e.id);
        return true;
      }
      f->position = e.position;
      f->ended = true;
      f->upTime = e.time;
      if (e.kind == TouchEventKind::Up) {
        f->phase = TouchPhase::Ended;
        lastTouchEndTime_ = time_;
        lastTouchEndPosition_ = e.position;
        lastTapCount_ = f->tapCount;
      } else {
        // A cancelled touch was no tap, so it breaks a tap series.
        f->phase = TouchPhase::Cancelled;
        lastTapCount_ = 0;
        lastTouchEndTime_ = -1.0e9;
      }
      return true;
  }
  return true;
}

// One finger plays the mouse until it is gone. In the frame it ends it is still found, so simHeld_
// drops before another finger can take over, instead of the two presses merging into one.
void Input::UpdateSimulatedPointer() {
  if (!simulateMouseWithTouches_) {
    simFinger_.reset();
    simHeld_ = false;
    return;
  }
  Finger* f = simFinger_ ? FindFinger(*simFinger_) : nullptr;
  if (!f) {
    simFinger_.reset();
    for (Finger& g : fingers_) {
      if (!g.ended) {
        f = &g;
        simFinger_ = g.id;
        break;
      }
    }
  }
  if (f) {
    pointerPosition_ = f->position;
    simHeld_ = !f->ended;
    simChangeTime_ = f->ended ? f->upTime : f->downTime;
  } else {
    simHeld_ = false;
  }
}

void Input::BeginFrame(float dt) {
  // time_ accumulates, so a single NaN would spoil every later multi-tap check.
  if (!std::isfinite(dt) || dt < 0.0f) {
    Log::Warningf("Input: frame time {} is invalid; taken as 0", dt);
    dt = 0.0f;
  }
  time_ += dt;

  // Touches reported as finished last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
  });
  // Must run before the events apply: framePosition keeps last frame's position for the delta, and
  // a began flag left set would make ApplyTouchEvent defer the finger's events again.
  for (Finger& f : fingers_) {
    f.framePosition = f.position;
    f.sinceChange += dt;
    f.began = false;
  }

  bool changed[kMouseButtonCount] = {};
  bool pointerBlocked = false;
  blockedFingers_.clear();
  deferred_.clear();
  // Touches wait per finger: with Down 1, Up 1, Down 2 queued, finger 1's Up waits while finger 2
  // goes down now. Events after a blocked one wait too, and the swap below puts them ahead of
  // newly pushed ones, so order holds.
  for (const Event& e : queue_) {
    if (e.type == EventType::Touch) {
      const bool blocked =
          std::find(blockedFingers_.begin(), blockedFingers_.end(), e.id) != blockedFingers_.end();
      if (blocked || !ApplyTouchEvent(e)) {
        deferred_.push_back(e);
        if (!blocked) blockedFingers_.push_back(e.id);
      }
    } else if (pointerBlocked || !ApplyPointerEvent(e, changed)) {
      // Later pointer events wait too, so the position stays in step with the buttons.
      deferred_.push_back(e);
      pointerBlocked = true;
    }
  }
  queue_.swap(deferred_);

  touches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.tapCount = f.tapCount;
    if (f.began) {
      f.phase = TouchPhase::Began;
    } else if (!f.ended) {
      f.phase = f.position != f.framePosition ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    t.phase = f.phase;
    if (!f.began) {
      t.deltaPosition = f.position - f.framePosition;
      // Time since the finger began or last reported Moved: still for two frames of 0.02 and
      // moving in the third gives 0.06.
      t.deltaTime = f.sinceChange;
    }
    if (f.phase == TouchPhase::Moved) f.sinceChange = 0.0f;
    if (f.ended) t.pressTime = Between(f.downTime, f.upTime);
    touches_.push_back(t);
  }

  UpdateSimulatedPointer();
  for (int b = 0; b < kMouseButtonCount; ++b) {
    // The real mouse and the simulating finger share button 0: it goes down with the first and up
    // when neither holds it.
    const bool now = realHeld_[b] || (b == 0 && simHeld_);
    down_[b] = now && !held_[b];
    up_[b] = !now && held_[b];
    held_[b] = now;
    // The time of whichever side made this frame's change.
    const double changeTime = changed[b] ? realChangeTime_[b] : b == 0 ? simChangeTime_ : kUntimed;
    if (down_[b]) pressStartTime_[b] = changeTime;
    // Present just in the frame of the release. Event times make a press at 10.00 and release at
    // 10.05 give 0.05 even when the release was deferred a frame.
    pressTime_[b] = up_[b] ? Between(pressStartTime_[b], changeTime) : std::nullopt;
  }
  mouseDelta_ = pointerPosition_ - mousePosition_;
  mousePosition_ = pointerPosition_;
}

void Input::Reset() {
  // The fresh Input drops queued events and held buttons without reporting releases; the
  // simulation switch is a setting, so it is carried over.
  const bool simulate = simulateMouseWithTouches_;
  *this = Input();
  simulateMouseWithTouches_ = simulate;
}

bool Input::GetMouseButtonDown(int button) const {
  // The check comes first so that a bad index never reaches the array.
  return CheckQueriedButton(button) && down_[button];
}

bool Input::GetMouseButton(int button) const { return CheckQueriedButton(button) && held_[button]; }

bool Input::GetMouseButtonUp(int button) const { return CheckQueriedButton(button) && up_[button]; }

std::optional<float> Input::GetMouseButtonPressTime(int button) const {
  if (!CheckQueriedButton(button)) return std::nullopt;
  return pressTime_[button];
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Errorf("Input.GetTouch: index {} is out of range ({} touches)", index, touchCount());
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::IsAnyDown() const {
  if (std::any_of(std::begin(held_), std::end(held_), [](bool h) { return h; })) return true;
  // Counts fingers even with mouse simulation off; a finger that ended this frame is still listed,
  // hence the test.
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.ended; });
}

}  // namespace fw
