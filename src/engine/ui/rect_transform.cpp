/*
 * Resolves an element's rectangle by recursing up to the nearest Canvas, then applying anchors and
 * local scales on the way back down. Rectangles stay unscaled during the walk, while k and o
 * gather the scales as a map k * p + o. UiCanvasRect applies that map, and UiScreenRect multiplies
 * the result by the canvas's scale factor.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace fw {

UiRect RectTransform::Place(const UiRect& parent) const {
  const glm::vec2 lo = parent.min + anchorMin * parent.size;
  const glm::vec2 hi = parent.min + anchorMax * parent.size;
  UiRect r;
  // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give 180; a sizeDelta below -200 stops
  // at zero instead of a negative size.
  r.size = glm::max(hi - lo + sizeDelta, glm::vec2(0.f));
  const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  r.min = pivotAt - pivot * r.size;
  return r;
}

namespace {

// The object's rectangle in its own reference units and the map from those
// into the canvas's (local scales above shrink a branch about each pivot).
bool LocalRect(const GameObject& object, UiRect* rect, glm::vec2* k, glm::vec2* o, const Canvas** canvasOut) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas) {
    *rect = {glm::vec2(0.f), canvas->Size(object.world().screen())};
    *k = glm::vec2(1.f);
    *o = glm::vec2(0.f);
  } else {
    const Transform* parent = object.transform().parent();
    if (!parent || !LocalRect(parent->gameObject(), rect, k, o, &canvas)) return false;
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt) *rect = rt->Place(*rect);
    const glm::vec2 s(object.transform().localScale());
    if (s != glm::vec2(1.f)) {
      // The offset keeps the pivot where it was: with k = 1, o = 0, pivot at 50 and s = 0.5, o
      // becomes 25 and 50 still maps to 50.
      const glm::vec2 pivotAt = rect->min + (rt ? rt->pivot : glm::vec2(0.5f)) * rect->size;
      *o = *o + *k * pivotAt * (1.f - s);
      *k = *k * s;
    }
  }
  if (canvasOut) *canvasOut = canvas;
  return true;
}

}  // namespace

// Either output may be null, and neither is written on false.
bool UiCanvasRect(const GameObject& object, UiRect* rect, const Canvas** canvasOut) {
  UiRect r;
  glm::vec2 k, o;
  if (!LocalRect(object, &r, &k, &o, canvasOut)) return false;
  if (rect) *rect = {k * r.min + o, r.size * k};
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
