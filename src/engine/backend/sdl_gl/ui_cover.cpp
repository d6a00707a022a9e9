/*
 * Tests whether one painted rectangle alone covers a screen of the given pixel size; touching the
 * edges exactly counts, an empty screen does not.
 */
#include "engine/backend/sdl_gl/ui_cover.h"

namespace fw::sdl_gl {

bool HidesScreen(const UiPaint& p, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (p.colour.a < 1.f || p.textured || p.partialFill) return false;
  if (p.cornerRadius > 0.f || p.softness > 0.f) return false;
  const glm::vec2 max = p.rect.max();
  return p.rect.min.x <= 0.f && p.rect.min.y <= 0.f && max.x >= static_cast<float>(width) &&
         max.y >= static_cast<float>(height);
}

}  // namespace fw::sdl_gl
