/*
 * Translates between SDL pointer events and the engine's screen space, in both directions. Handle
 * takes a polled event, converts its position, button and time, and passes the result to the
 * mapper. The Post functions do the reverse and push events into SDL's queue, so they take effect
 * once the queue is polled and Handle sees them. Both directions depend on the window and drawable
 * sizes, which Handle takes from the last SetSizes call and the Post functions read from the
 * window.
 */
#include "engine/backend/sdl_gl/sdl_input.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/backend/sdl_gl/sdl_window.h"

namespace fw::sdl_gl {
namespace {

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 extra; the engine
// 0 primary, 1 secondary, 2 middle, then the extras.
int EngineButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    // Other buttons are passed on to the mapper as -1.
    default: return -1;
  }
}

Uint8 SdlButton(int b) {
  switch (b) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    case 3: return SDL_BUTTON_X1;
    // Anything outside 0 to 3 becomes the second extra button, negative numbers included.
    default: return SDL_BUTTON_X2;
  }
}

}  // namespace

void SdlInput::SetSizes(glm::ivec2 window, glm::ivec2 drawable) {
  // Sizes of at least 1 keep FromWindow from dividing by zero.
  window_ = glm::max(window, glm::ivec2(1));
  drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 SdlInput::FromWindow(int x, int y) const {
  const glm::vec2 k = glm::vec2(drawable_) / glm::vec2(window_);
  // Scales and flips y. With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200,
  // 1100).
  return {static_cast<float>(x) * k.x, static_cast<float>(window_.y - y) * k.y};
}

glm::vec2 SdlInput::FromNormalized(float x, float y) const {
  // SDL gives finger positions as fractions from the top-left: (0.25, 0.25) on 1600x1200 becomes
  // (400, 900).
  return {x * static_cast<float>(drawable_.x), (1.f - y) * static_cast<float>(drawable_.y)};
}

double SdlInput::EventTime(std::uint32_t sdlTicks) const {
  // SDL ticks are milliseconds, so 1500 becomes 1.5 seconds.
  return eventTimes_ ? static_cast<double>(sdlTicks) / 1000.0 : Input::kUntimed;
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Mouse events that SDL derives from touches are swallowed, since the finger events already
      // report them. They still count as handled.
      if (e.motion.which != SDL_TOUCH_MOUSEID) mapper_.MouseMove(FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        mapper_.MouseButton(EngineButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                            FromWindow(e.button.x, e.button.y), EventTime(e.button.timestamp));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchEventKind kind = e.type == SDL_FINGERDOWN     ? TouchEventKind::Down
                                  : e.type == SDL_FINGERMOTION ? TouchEventKind::Move
                                                               : TouchEventKind::Up;
      mapper_.Finger(e.tfinger.fingerId, kind, FromNormalized(e.tfinger.x, e.tfinger.y),
                     EventTime(e.tfinger.timestamp));
      return true;
    }
    default: return false;
  }
}

namespace {

// The inverse of FromWindow, rounded to whole window units: (200, 1100) on the sizes above returns
// to (100, 50).
glm::ivec2 ToWindow(const SdlWindow& w, glm::vec2 p) {
  const glm::vec2 k =
      glm::vec2(w.windowSize()) / glm::vec2(glm::max(w.drawableSize(), glm::ivec2(1)));
  return {static_cast<int>(std::lround(p.x * k.x)),
          static_cast<int>(std::lround(w.windowSize().y - p.y * k.y))};
}

}  // namespace

void PostMouseButton(const SdlWindow& window, glm::vec2 p, int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window.id();
  // Marks a real mouse rather than SDL_TOUCH_MOUSEID, which Handle would ignore.
  e.button.which = 0;
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  const glm::ivec2 w = ToWindow(window, p);
  e.button.x = w.x;
  e.button.y = w.y;
  // SDL copies the event and stamps it with the current ticks, which EventTime later reads.
  SDL_PushEvent(&e);
}

void PostMouseMove(const SdlWindow& window, glm::vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window.id();
  const glm::ivec2 w = ToWindow(window, p);
  e.motion.x = w.x;
  e.motion.y = w.y;
  SDL_PushEvent(&e);
}

void PostFinger(const SdlWindow& window, std::int64_t finger, TouchEventKind kind, glm::vec2 p) {
  SDL_Event e{};
  e.type = kind == TouchEventKind::Down   ? SDL_FINGERDOWN
           : kind == TouchEventKind::Move ? SDL_FINGERMOTION
                                          : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  const glm::vec2 size = glm::vec2(glm::max(window.drawableSize(), glm::ivec2(1)));
  e.tfinger.x = p.x / size.x;
  // Undoes the flip in FromNormalized: y 900 of 1200 gives 0.25.
  e.tfinger.y = 1.f - p.y / size.y;
  e.tfinger.pressure = 1.f;
  e.tfinger.windowID = window.id();
  SDL_PushEvent(&e);
}

}  // namespace fw::sdl_gl
