#pragma once
// Turns SDL's mouse and touch events into the engine's Input.
//
// - Fingers become touches (ids 0, 1, ... in the order they land, as phones
//   number them). Input itself makes the first touch the primary pointer
//   button, so pointer code works on a phone.
// - The mouse is the pointer. On a device without a touch screen its left
//   button also plays finger 0, so drag rotation and the modules that read
//   touches work with a mouse. The pointer then hears of one press from two
//   sides; Input merges them (button 0 is held while either holds it), so a
//   click is still one press, never two.
// - Touches never make mouse events and the mouse never makes touches inside
//   SDL (both of its emulations are switched off by the window).
//
// Positions become pixels of the drawable with the origin at the bottom-left.
#include <glm/glm.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/input.h"

union SDL_Event;

namespace fw::sdl_gl {

class SdlWindow;

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}

  void SetMouseActsAsTouch(bool on) { mouseAsTouch_ = on; }
  bool mouseActsAsTouch() const { return mouseAsTouch_; }
  // Window size (event coordinates) and drawable size (pixels).
  void SetSizes(glm::ivec2 window, glm::ivec2 drawable);

  // True when the event was pointer or touch input.
  bool Handle(const SDL_Event& event);
  // Lets go of everything held (focus lost, application paused).
  void ReleaseAll();

 private:
  int EngineFinger(std::int64_t sdlFinger, bool landing);
  glm::vec2 FromWindow(int x, int y) const;
  glm::vec2 FromNormalized(float x, float y) const;

  Input& input_;
  bool mouseAsTouch_ = true;
  bool mouseFingerDown_ = false;
  bool buttons_[Input::kMouseButtonCount] = {};
  glm::vec2 mouse_{0.f};
  glm::ivec2 window_{1, 1}, drawable_{1, 1};
  std::vector<std::pair<std::int64_t, int>> fingers_;  // SDL finger id, engine finger id
};

// Puts events into SDL's queue as a hand on the device would make them, for
// tests and tools; positions are engine screen pixels (origin bottom-left).
void PostMouseButton(const SdlWindow& window, glm::vec2 screenPoint, int button, bool down);
void PostMouseMove(const SdlWindow& window, glm::vec2 screenPoint);
void PostFinger(const SdlWindow& window, std::int64_t finger, TouchEventKind kind,
                glm::vec2 screenPoint);

}  // namespace fw::sdl_gl
