#include "engine/physics/box_collider.h"

#include <cmath>
#include <limits>
#include <utility>

namespace fw {

Bounds BoxCollider::bounds() const {
  const glm::mat4& m = pose().localToWorld;
  const glm::vec3 half = glm::abs(size) * 0.5f;
  Bounds b;
  b.center = MulPoint(m, center);
  // Each world extent sums the projections of the three scaled box axes.
  for (int i = 0; i < 3; ++i)
    b.extents[i] =
        std::abs(m[0][i]) * half.x + std::abs(m[1][i]) * half.y + std::abs(m[2][i]) * half.z;
  return b;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Pose& p = pose();
  if (!p.invertible) return false;  // a flat box has no inside to enter
  // In local space the box is axis-aligned. The map is affine, so the ray
  // parameter is unchanged by it: local t is the world distance.
  const glm::vec3 o = MulPoint(p.worldToLocal, ray.origin);
  const glm::vec3 d = MulVector(p.worldToLocal, ray.direction);
  const glm::vec3 half = glm::abs(size) * 0.5f;
  const glm::vec3 lo = center - half;
  const glm::vec3 hi = center + half;

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-20f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;  // parallel and outside the slab
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i];
    float t2 = (hi[i] - o[i]) / d[i];
    float entrySide = -1.f;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      entrySide = 1.f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = entrySide;
    }
    if (t2 < tFar) tFar = t2;
    if (tNear > tFar) return false;
  }
  // No entry face, or an entry behind the origin: the origin is inside (or the
  // box lies behind it).
  if (axis < 0 || tNear < 0.f || tNear > maxDistance) return false;

  glm::vec3 localNormal(0.f);
  localNormal[axis] = side;
  // Normals go through the inverse transpose so they stay perpendicular to
  // faces under uneven scale and shear.
  hit.normal = glm::normalize(glm::transpose(glm::mat3(p.worldToLocal)) * localNormal);
  hit.distance = tNear;
  hit.point = ray.GetPoint(tNear);
  return true;
}

}  // namespace fw
