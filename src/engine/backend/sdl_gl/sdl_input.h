#pragma once
// Turns SDL's mouse and touch events into the engine's Input through the
// engine's InputMapper (finger numbers, the mouse as finger 0 on a device
// without a touch screen, the first real finger ending that). Touches never
// make mouse events and the mouse never makes touches inside SDL (both of its
// emulations are switched off by the window).
//
// Positions become pixels of the drawable with the origin at the bottom-left.
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/input/input.h"
#include "engine/input/input_mapper.h"

union SDL_Event;

namespace fw::sdl_gl {

class SdlWindow;

class SdlInput {
 public:
  explicit SdlInput(Input& input) : mapper_(input) {}

  void SetMouseActsAsTouch(bool on) { mapper_.SetMouseActsAsTouch(on); }
  bool mouseActsAsTouch() const { return mapper_.mouseActsAsTouch(); }
  // Window size (event coordinates) and drawable size (pixels).
  void SetSizes(glm::ivec2 window, glm::ivec2 drawable);

  // True when the event was pointer or touch input.
  bool Handle(const SDL_Event& event);
  // Lets go of everything held (focus lost, application paused).
  void ReleaseAll() { mapper_.ReleaseAll(); }
  // Whether presses are timed by SDL's event times (the wall clock); off
  // when the game runs on fixed steps, whose presses are timed in frames.
  void SetEventTimes(bool on) { eventTimes_ = on; }

 private:
  double EventTime(std::uint32_t sdlTicks) const;

  glm::vec2 FromWindow(int x, int y) const;
  glm::vec2 FromNormalized(float x, float y) const;

  InputMapper mapper_;
  glm::ivec2 window_{1, 1}, drawable_{1, 1};
  bool eventTimes_ = true;
};

// Puts events into SDL's queue as a hand on the device would make them, for
// tests and tools; positions are engine screen pixels (origin bottom-left).
void PostMouseButton(const SdlWindow& window, glm::vec2 screenPoint, int button, bool down);
void PostMouseMove(const SdlWindow& window, glm::vec2 screenPoint);
void PostFinger(const SdlWindow& window, std::int64_t finger, TouchEventKind kind,
                glm::vec2 screenPoint);

}  // namespace fw::sdl_gl
