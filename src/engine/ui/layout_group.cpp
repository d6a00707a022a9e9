#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace fw {

void LayoutGroup::Rebuild() {
  float at = padding;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (!object.activeSelf() || !rect) continue;
    if (vertical) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
      rect->pivot = {0.5f, 1.f};
      rect->anchoredPosition = {0.f, -at};
      at += rect->sizeDelta.y + spacing;
    } else {
      rect->anchorMin = rect->anchorMax = {0.f, 0.5f};
      rect->pivot = {0.f, 0.5f};
      rect->anchoredPosition = {at, 0.f};
      at += rect->sizeDelta.x + spacing;
    }
  }
}

}  // namespace fw
