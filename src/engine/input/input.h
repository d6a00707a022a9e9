#pragma once
// Per-frame pointer and touch state that game code reads. Backends (window,
// headless, scripted) push raw events at any time; BeginFrame turns the events
// queued since the previous frame into this frame's state. Screen positions are
// pixels with the origin at the bottom-left corner, y up.
//
// Each button and each finger changes state at most once per frame: an event
// that would be its second change in the same frame waits for the next frame,
// together with every later event of that button or finger. A press and
// release inside one frame therefore shows as down in this frame and up in the
// next, so short taps are never lost.
//
// A press's length is measured between its events' own times when the
// back-end gives them (the moment the device saw the finger land and lift),
// so a slow frame between the two does not lengthen it.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

namespace fw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

enum class TouchEventKind { Down, Move, Up, Cancel };

struct Touch {
  int fingerId = -1;
  glm::vec2 position{0.0f};
  // Movement since the previous frame (zero on Began).
  glm::vec2 deltaPosition{0.0f};
  // Seconds since this touch last changed (began or moved); zero on Began. On
  // Ended this is the time since the last move, or the whole press if it never
  // moved.
  float deltaTime = 0.0f;
  TouchPhase phase = TouchPhase::Cancelled;
  // 1 for a single tap; counts up when a finger lands again quickly near the
  // place where the previous touch ended.
  int tapCount = 0;
  // On Ended and Cancelled: how long the finger was down, between the times
  // of its landing and lifting events; empty when the back-end did not time
  // both.
  std::optional<float> pressTime;
};

class Input {
 public:
  static constexpr int kMouseButtonCount = 8;
  // A touch that begins within this time and distance of the end of the
  // previous touch continues its tap count.
  static constexpr float kMultiTapTime = 0.3f;
  static constexpr float kMultiTapDistance = 25.0f;

  // An event the back-end did not time.
  static constexpr double kUntimed = std::numeric_limits<double>::quiet_NaN();

  // --- Fed by backends -----------------------------------------------------
  // `eventTime`: when the device saw the event, in seconds on the back-end's
  // own clock (any origin, the same for all its events); kUntimed when it
  // cannot tell.
  void PushPointerMove(glm::vec2 position);
  void PushPointerButton(int button, bool down, glm::vec2 position, double eventTime = kUntimed);
  void PushTouch(int fingerId, TouchEventKind kind, glm::vec2 position, double eventTime = kUntimed);

  // Applies the queued events: call once per frame before game code runs.
  void BeginFrame(float dt);
  // Forgets all state and queued events (for example on application pause).
  void Reset();

  // --- Read by game code ---------------------------------------------------
  bool GetMouseButtonDown(int button) const;  // went down this frame
  bool GetMouseButton(int button) const;      // held this frame
  bool GetMouseButtonUp(int button) const;    // went up this frame
  // On the frame the button went up: how long it was held, between the times
  // of the events that pressed and released it; empty when they were not
  // both timed.
  std::optional<float> GetMouseButtonPressTime(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mouseDelta_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order their fingers went down. An out-of-range index logs an
  // error and returns a touch with fingerId -1 in phase Cancelled.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // True while any pointer button is held or any finger is on the screen
  // (touches in phase Ended or Cancelled no longer count).
  bool IsAnyDown() const;

  // When set, the first finger on the screen also drives pointer button 0 and
  // the pointer position, so pointer code works unchanged on a phone.
  bool simulateMouseWithTouches() const { return simulateMouseWithTouches_; }
  void SetSimulateMouseWithTouches(bool on) { simulateMouseWithTouches_ = on; }

 private:
  enum class EventType : std::uint8_t { PointerMove, PointerButton, Touch };
  struct Event {
    EventType type;
    int id;  // button or finger id
    bool down;
    TouchEventKind kind;
    glm::vec2 position;
    double time;  // the back-end's event time, or kUntimed
  };
  struct Finger {
    int id;
    glm::vec2 position;
    glm::vec2 framePosition;  // position at the start of this frame
    float sinceChange;
    TouchPhase phase;
    int tapCount;
    bool began;  // went down this frame
    bool ended;  // went up or was cancelled this frame
    double downTime;  // event times of its landing and lifting
    double upTime;
  };

  Finger* FindFinger(int id);
  // Returns false when the event has to wait for the next frame.
  bool ApplyPointerEvent(const Event& e, bool (&changed)[kMouseButtonCount]);
  bool ApplyTouchEvent(const Event& e);
  void UpdateSimulatedPointer();

  std::vector<Event> queue_;
  std::vector<Event> deferred_;  // scratch, reused every frame
  std::vector<int> blockedFingers_;

  double time_ = 0.0;
  bool realHeld_[kMouseButtonCount] = {};
  double realChangeTime_[kMouseButtonCount] = {};  // event time of its last change
  double pressStartTime_[kMouseButtonCount] = {};
  std::optional<float> pressTime_[kMouseButtonCount];
  bool held_[kMouseButtonCount] = {};
  bool down_[kMouseButtonCount] = {};
  bool up_[kMouseButtonCount] = {};
  glm::vec2 pointerPosition_{0.0f};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;

  bool simulateMouseWithTouches_ = true;
  std::optional<int> simFinger_;  // finger currently driving the pointer
  bool simHeld_ = false;
  double simChangeTime_ = kUntimed;  // event time of the simulating finger's last change

  double lastTouchEndTime_ = -1.0e9;
  glm::vec2 lastTouchEndPosition_{0.0f};
  int lastTapCount_ = 0;
};

}  // namespace fw
