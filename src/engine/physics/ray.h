#pragma once
#include <cmath>
#include <glm/glm.hpp>

namespace fw {

class Collider;
class Transform;

// A half-line in world space. The direction is kept at unit length so that ray
// parameters are distances in world units.
struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};

  Ray() = default;
  // A zero or non-finite direction is kept as zero; casts along it hit nothing.
  Ray(const glm::vec3& origin_, const glm::vec3& direction_)
      : origin(origin_), direction(Unit(direction_)) {}

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

  static glm::vec3 Unit(const glm::vec3& v) {
    const float len = glm::length(v);
    return (std::isfinite(len) && len > 0.f) ? v / len : glm::vec3(0.f);
  }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};  // unit length, pointing out of the surface that was hit
  float distance = 0.f;
};

// The ray a cast may follow, with a unit direction, or false when there is
// none: the direction is zero or the origin, direction or reach is not a
// usable number. Callers may have written `direction` by hand, so it is
// normalised again here.
inline bool PrepareCast(const Ray& ray, float maxDistance, Ray* out) {
  if (std::isnan(maxDistance) || maxDistance < 0.f) return false;
  const glm::vec3& o = ray.origin;
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) return false;
  const glm::vec3 d = Ray::Unit(ray.direction);
  if (d == glm::vec3(0.f)) return false;
  out->origin = o;
  out->direction = d;
  return true;
}

}  // namespace fw
