#pragma once
#include <glm/glm.hpp>

namespace fw {

// The drawable surface in pixels; origin bottom-left.
struct Screen {
  int width = 1080;
  int height = 1920;
  float dpi = 420.f;
  glm::vec4 safeArea{0.f, 0.f, 1080.f, 1920.f};  // x, y, width, height

  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.f; }
  void Resize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0.f, 0.f, static_cast<float>(w), static_cast<float>(h)};
  }
};

}  // namespace fw
