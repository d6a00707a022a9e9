#pragma once
// Lays the active children of an element out one after another, each keeping
// its own rectangle size: top to bottom (centred) or left to right (from the
// left edge, or as one centred row with `centred`); or, with `gridColumns` > 0, in a grid of `cellSize` cells
// filled row by row from the top left. Runs every frame after the game's
// updates; call Rebuild to see the new places at once (a list closing up
// while an entry shrinks).
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace fw {

class LayoutGroup : public Component {
  FW_COMPONENT(LayoutGroup)
 public:
  bool vertical = true;
  float spacing = 0.f;
  float padding = 0.f;  // before the first child
  bool centred = false;  // left to right: the row centred on the element (padding ignored)
  int gridColumns = 0;
  glm::vec2 cellSize{100.f};

  void Rebuild();

 protected:
  void LateUpdate() override { Rebuild(); }
};

}  // namespace fw
