#pragma once
// The root of a user interface: its children are laid out in reference units
// on a canvas of `referenceResolution`, scaled to the real screen so that a
// layout made for 1080x1920 keeps its proportions on any phone.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/screen.h"

namespace fw {

class Canvas final : public Component {
  FW_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1080.f, 1920.f};
  // 0 scales with the screen width, 1 with its height, between blends the two
  // (in log space, so that halving one and doubling the other cancel out).
  float matchWidthOrHeight = 0.5f;
  // Instead of the match: the whole reference canvas stays on screen, scaled
  // by the tighter side, and the canvas grows along the other one (a tall
  // phone gets a taller canvas of the full reference width).
  bool expand = false;
  int sortingOrder = 0;  // canvases with a larger order draw on top

  // Screen pixels per reference unit.
  float ScaleFactor(const Screen& screen) const;
  // The canvas size in reference units on this screen.
  glm::vec2 Size(const Screen& screen) const;
};

}  // namespace fw
