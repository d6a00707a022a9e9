#pragma once
// The page's pointer and touch events as the engine's Input, through the
// same InputMapper as the window's SDL events (finger numbers, the mouse as
// finger 0 until the page sees a real touch). The browser's own mouse events
// made from touches never arrive (the touch handlers take the events from the
// page, which also stops scrolling and zooming the canvas).
// Positions are canvas pixels (CSS pixels times the device-pixel ratio) with
// the origin at the bottom-left, as the renderer and ray casts take them.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/input/input_mapper.h"

namespace fw::web {

class WebInput {
 public:
  explicit WebInput(Input& input) : mapper_(input) {}
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // Listens to the element's events (for example "#canvas").
  void Attach(const std::string& target);
  // Canvas size in CSS pixels and in drawn pixels.
  void SetSizes(glm::vec2 css, glm::ivec2 pixels);
  // Called inside the handler of the first press or release: what browsers
  // allow only in answer to the player (starting sound).
  void OnFirstGesture(std::function<void()> f) { firstGesture_ = std::move(f); }

  // The mapping itself, from page coordinates (CSS pixels from the element's
  // top-left), with the event's timeStamp in milliseconds.
  void Touch(TouchEventKind kind, long browserId, double x, double y, double timeStampMs);
  void Mouse(int button, int change, double x, double y, double timeStampMs);  // change: 1 down, -1 up, 0 move
  void ReleaseAll() { mapper_.ReleaseAll(); }
  void Gesture();

 private:
  glm::vec2 Map(double x, double y) const;

  InputMapper mapper_;
  std::string target_;
  glm::vec2 css_{1.f};
  glm::ivec2 pixels_{1, 1};
  std::function<void()> firstGesture_;
};

}  // namespace fw::web
