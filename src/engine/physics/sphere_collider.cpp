#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace fw {

glm::vec3 SphereCollider::worldCenter() const { return MulPoint(pose().localToWorld, center); }

float SphereCollider::worldRadius() const {
  const glm::vec3 s = glm::abs(pose().lossyScale);
  return std::max(radius, 0.f) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const { return {worldCenter(), glm::vec3(worldRadius())}; }

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const float r = worldRadius();
  if (!(r > 0.f)) return false;
  const glm::vec3 c = worldCenter();
  const glm::vec3 oc = ray.origin - c;
  if (glm::dot(oc, oc) < r * r) return false;  // the origin is inside
  const float b = glm::dot(oc, ray.direction);
  if (b > 0.f) return false;  // outside and heading away
  // Squared distance of the centre from the line, taken from the
  // perpendicular part of oc: b*b - |oc|^2 + r^2 would lose r for small
  // spheres far from the origin.
  const glm::vec3 perpendicular = oc - b * ray.direction;
  const float h = r * r - glm::dot(perpendicular, perpendicular);
  if (h < 0.f) return false;
  const float t = std::max(-b - std::sqrt(h), 0.f);
  if (t > maxDistance) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = Ray::Unit(hit.point - c);
  return true;
}

}  // namespace fw
