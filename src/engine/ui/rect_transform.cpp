#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace fw {

UiRect RectTransform::Place(const UiRect& parent) const {
  const glm::vec2 lo = parent.min + anchorMin * parent.size;
  const glm::vec2 hi = parent.min + anchorMax * parent.size;
  UiRect r;
  r.size = glm::max(hi - lo + sizeDelta, glm::vec2(0.f));
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  r.min = pivotAt - pivot * r.size;
  return r;
}

bool UiCanvasRect(const GameObject& object, UiRect* rect, const Canvas** canvasOut) {
  UiRect r;
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas) {
    r.size = canvas->Size(object.world().screen());
  } else {
    const Transform* parent = object.transform().parent();
    if (!parent || !UiCanvasRect(parent->gameObject(), &r, &canvas)) return false;
    if (const auto* rt = object.GetComponent<RectTransform>()) r = rt->Place(r);
  }
  if (rect) *rect = r;
  if (canvasOut) *canvasOut = canvas;
  return true;
}

bool UiScreenRect(const GameObject& object, UiRect* rect) {
  UiRect r;
  const Canvas* canvas = nullptr;
  if (!UiCanvasRect(object, &r, &canvas)) return false;
  const float s = canvas->ScaleFactor(object.world().screen());
  if (rect) *rect = {r.min * s, r.size * s};
  return true;
}

}  // namespace fw
