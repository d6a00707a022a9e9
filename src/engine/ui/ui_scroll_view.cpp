/*
 * Moves the content along x, first by dragging and then by inertia, through MoveTo, which holds
 * the position between -Slack() and 0. Update latches a press in dragging_, follows the pointer
 * until release even outside the viewport, and glides on velocity_ in later frames.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"

namespace fw {

float UiScrollView::Slack() const {
  UiRect view, inner;
  if (!content || !UiCanvasRect(gameObject(), &view) || !UiCanvasRect(content->gameObject(), &inner)) return 0.f;
  // Content 1500 wide in a viewport 1000 wide gives 500, so its x may run from -500 to 0.
  return std::max(0.f, inner.size.x - view.size.x);
}

void UiScrollView::MoveTo(float x) {
  if (content) content->anchoredPosition.x = std::clamp(x, -Slack(), 0.f);
}

float UiScrollView::horizontalNormalizedPosition() const {
  const float slack = Slack();
  return slack > 0.f && content ? -content->anchoredPosition.x / slack : 0.f;
}

void UiScrollView::SetHorizontalNormalizedPosition(float t) {
  // A glide still running would carry the content away from the position set here.
  velocity_ = 0.f;
  MoveTo(-std::clamp(t, 0.f, 1.f) * Slack());
}

void UiScrollView::OnDisable() {
  // A drag cut short by disabling still gets its end event, at the last pointer position seen.
  if (dragging_) onEndDrag(last_);
  dragging_ = false;
  velocity_ = 0.f;
}

void UiScrollView::Update() {
  if (!content) return;
  const Input& input = world().input();
  const glm::vec2 p = input.mousePosition();
  const float dt = static_cast<float>(world().time().unscaledDeltaTime);
  if (input.GetMouseButtonDown(0) && IsUiUnder(gameObject(), p)) {
    dragging_ = true;
    velocity_ = 0.f;
    last_ = p;
    onBeginDrag(p);
  }
  if (dragging_) {
    // Pixels to the canvas's units, looked up only while a drag moves.
    const Canvas* canvas = nullptr;
    UiCanvasRect(gameObject(), nullptr, &canvas);
    // At a scale factor of 2, a 10 pixel move shifts the content by 5 units.
    const float toUnits = canvas ? 1.f / std::max(canvas->ScaleFactor(world().screen()), 1e-6f) : 1.f;
    const float dx = (p.x - last_.x) * toUnits;
    if (dx != 0.f) {
      MoveTo(content->anchoredPosition.x + dx);
      if (dt > 0.f) velocity_ = dx / dt;
      onDrag(p);
    }
    last_ = p;
    if (input.GetMouseButtonUp(0)) {
      dragging_ = false;
      if (!inertia) velocity_ = 0.f;
      onEndDrag(p);
    }
    return;
  }
  if (velocity_ != 0.f && dt > 0.f) {
    const float before = content->anchoredPosition.x;
    MoveTo(before + velocity_ * dt);
    // The power of dt makes the slowdown independent of frame rate: at 0.135, half a second keeps
    // about 0.37 of the velocity.
    velocity_ *= std::pow(decelerationRate, dt);
    // Stopped by an end, or too slow to see.
    if (content->anchoredPosition.x == before || std::abs(velocity_) < 1.f) velocity_ = 0.f;
  }
}

}  // namespace fw
