/*
 * Turns the screen's pixel size into one uniform scale, and divides the screen by it to get the
 * canvas size in reference units.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace fw {

float Canvas::ScaleFactor(const Screen& screen) const {
  if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0.f ||
      referenceResolution.y <= 0.f)
    return 1.f;
  const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  const float lw = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
  if (expand) return std::exp2(std::min(lw, lh));
  // A 2160x1920 screen against 1080x1920 gives lw = 1 and lh = 0, so a match of 0.5 scales by
  // exp2(0.5), about 1.41.
  return std::exp2(lw + (lh - lw) * match);
}

glm::vec2 Canvas::Size(const Screen& screen) const {
  return glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) /
         ScaleFactor(screen);
}

}  // namespace fw
