/*
 * Walks the children in order and writes anchors, pivot and position into each one's
 * RectTransform, using a running offset for rows and columns or a cell index for grids. Inactive
 * children and those without a RectTransform take no place, so the others close up.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace fw {

void LayoutGroup::Rebuild() {
  float at = padding;
  const bool centredRow = centred && !vertical && gridColumns <= 0;
  // The start of a centred row depends on its full width, so this pass must skip the same children
  // as the placing loop below.
  if (centredRow) {
    float width = 0.f;
    int shown = 0;
    for (Transform* child : transform().children()) {
      auto* rect = child->gameObject().GetComponent<RectTransform>();
      if (!child->gameObject().activeSelf() || !rect) continue;
      width += rect->sizeDelta.x;
      ++shown;
    }
    if (shown > 1) width += spacing * static_cast<float>(shown - 1);
    // Three children 100 wide with spacing 10 make 320, so the row starts at -160 from the centre
    // anchor.
    at = -0.5f * width;
  }
  int index = 0;
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (!object.activeSelf() || !rect) continue;
    if (gridColumns > 0) {
      // With 3 columns, index 4 lands in column 1, row 1.
      const int col = index % gridColumns, row = index / gridColumns;
      rect->anchorMin = rect->anchorMax = {0.f, 1.f};
      rect->pivot = {0.f, 1.f};
      rect->sizeDelta = cellSize;
      rect->anchoredPosition = {padding + static_cast<float>(col) * (cellSize.x + spacing),
                                -padding - static_cast<float>(row) * (cellSize.y + spacing)};
    } else if (vertical) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1.f};
      rect->pivot = {0.5f, 1.f};
      rect->anchoredPosition = {0.f, -at};
      at += rect->sizeDelta.y + spacing;
    } else {
      rect->anchorMin = rect->anchorMax = {centredRow ? 0.5f : 0.f, 0.5f};
      rect->pivot = {0.f, 0.5f};
      rect->anchoredPosition = {at, 0.f};
      at += rect->sizeDelta.x + spacing;
    }
    ++index;
  }
}

}  // namespace fw
