#pragma once
// The rectangle of a user-interface element inside its parent's rectangle.
// Anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1
// top-right); with both anchors at one point the element has the fixed
// `sizeDelta`, with spread anchors it stretches and `sizeDelta` is added to
// the anchored span. `anchoredPosition` places the pivot relative to the
// anchor point. Units are the canvas's reference units, y up.
//
// Objects under a canvas without a RectTransform fill their parent's
// rectangle, so plain grouping objects need none.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace fw {

class Canvas;
class GameObject;

struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 size{0.f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform final : public Component {
  FW_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.f};
  glm::vec2 anchoredPosition{0.f};

  // This element's rectangle given its parent's.
  UiRect Place(const UiRect& parent) const;
};

// The rectangle of `object` in reference units of its canvas, and the canvas.
// False when the object is under no canvas.
bool UiCanvasRect(const GameObject& object, UiRect* rect, const Canvas** canvas = nullptr);
// The same rectangle in screen pixels (origin bottom-left).
bool UiScreenRect(const GameObject& object, UiRect* rect);

}  // namespace fw
