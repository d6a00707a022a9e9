#pragma once
// Whether an interface image hides the whole screen: a plain, opaque
// rectangle (no rounded corners, no soft edge, no sprite, no partial fill)
// reaching every edge. What lies beneath such an image is not drawn, and the
// image itself is a clear of the screen in its colour.
#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace fw::sdl_gl {

struct UiPaint {
  glm::vec4 colour{1.f};  // with the alpha of the canvas groups above
  float cornerRadius = 0.f;
  float softness = 0.f;
  bool textured = false;
  bool partialFill = false;  // a radial fill short of the whole
  UiRect rect;               // pixels
};

bool HidesScreen(const UiPaint& paint, int width, int height);

}  // namespace fw::sdl_gl
