#pragma once
#include <glm/glm.hpp>

#include <cmath>
#include <string>

namespace fw {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 extents{0.f};  // half the size

  glm::vec3 size() const { return extents * 2.f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  // Grows to hold `other` as well.
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
  }
  // Fields for data: {"center": [x, y, z], "extents": [x, y, z]}.
  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("center", &Bounds::center).Field("extents", &Bounds::extents, [](const glm::vec3& e) {
      const bool ok = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z) && e.x >= 0.f && e.y >= 0.f &&
                      e.z >= 0.f;
      return ok ? std::string() : std::string("extents are half sizes: finite, 0 or more");
    });
  }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

}  // namespace fw
