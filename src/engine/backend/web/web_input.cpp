/*
 * Turns touch and mouse events on one page element into calls on the InputMapper. The browser
 * calls OnTouch or OnMouse with the WebInput as user pointer; these hand each position to Touch or
 * Mouse, where Map converts it using the last SetSizes. The callbacks hold the object's raw
 * address from Attach until the destructor clears them, so it must not move or die in between
 * without that cleanup. Gesture runs inside the same handlers, since browsers allow sound only in
 * direct answer to the player.
 */
#include "engine/backend/web/web_input.h"

#include <emscripten/html5.h>

namespace fw::web {
namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  const TouchEventKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchEventKind::Down
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchEventKind::Move
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchEventKind::Up
                                                                   : TouchEventKind::Cancel;
  // The list also holds fingers that merely rest on the screen. Without the isChanged test, a
  // second finger landing would send another Down for the first.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    in->Touch(kind, t.identifier, static_cast<double>(t.targetX), static_cast<double>(t.targetY), e->timestamp);
  }
  // Browsers count a lifted finger as the player's answer (sound may start).
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) in->Gesture();
  return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* in = static_cast<WebInput*>(user);
  const int change = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 1 : type == EMSCRIPTEN_EVENT_MOUSEUP ? -1 : 0;
  in->Mouse(e->button, change, static_cast<double>(e->targetX), static_cast<double>(e->targetY), e->timestamp);
  if (change != 0) in->Gesture();
  // Presses and releases are consumed; plain moves keep the browser's default handling.
  return change != 0 ? EM_TRUE : EM_FALSE;
}

// Browser buttons: 0 main, 1 middle, 2 secondary; the engine's 0 primary, 1 secondary, 2 middle.
int EngineButton(int b) {
  switch (b) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    case 4: return 4;
    default: return -1;
  }
}

}  // namespace

WebInput::~WebInput() {
  // An empty target means Attach never ran, so there is nothing to unregister.
  if (target_.empty()) return;
  const char* t = target_.c_str();
  emscripten_set_touchstart_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(t, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(t, nullptr, EM_FALSE, nullptr);
}

void WebInput::Attach(const std::string& target) {
  target_ = target;
  const char* t = target_.c_str();
  emscripten_set_touchstart_callback(t, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(t, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(t, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(t, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(t, this, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(t, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(t, this, EM_FALSE, OnMouse);
}

void WebInput::SetSizes(glm::vec2 css, glm::ivec2 pixels) {
  // At least 1 on each axis, because Map divides by the CSS size.
  css_ = glm::max(css, glm::vec2(1.f));
  pixels_ = glm::max(pixels, glm::ivec2(1));
}

glm::vec2 WebInput::Map(double x, double y) const {
  // With a CSS size of 400x800 and 1200x2400 drawn pixels, k is 3, so a touch at (100, 200)
  // becomes (300, 1800): y is flipped in CSS pixels first, then scaled.
  const glm::vec2 k = glm::vec2(pixels_) / css_;
  return {static_cast<float>(x) * k.x, (css_.y - static_cast<float>(y)) * k.y};
}

// The events' timeStamp (milliseconds) times a press by the moments the
// browser saw it, however long the frames in between took.
void WebInput::Touch(TouchEventKind kind, long browserId, double x, double y, double timeStampMs) {
  mapper_.Finger(browserId, kind, Map(x, y), timeStampMs / 1000.0);
}

void WebInput::Mouse(int browserButton, int change, double x, double y, double timeStampMs) {
  const glm::vec2 p = Map(x, y);
  // A move passes on neither button nor time, so the browser's button value does not matter here.
  if (change == 0)
    mapper_.MouseMove(p);
  else
    mapper_.MouseButton(EngineButton(browserButton), change > 0, p, timeStampMs / 1000.0);
}

void WebInput::Gesture() {
  if (!firstGesture_) return;
  // The callback is taken out and the member cleared before the call, so it runs once, and a new
  // one set from inside it is not wiped afterwards.
  auto f = std::move(firstGesture_);
  firstGesture_ = nullptr;
  f();
}

}  // namespace fw::web
