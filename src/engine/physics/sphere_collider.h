#pragma once
#include "engine/physics/collider.h"

namespace fw {

// A sphere stays round under uneven scale: its world radius is `radius` times
// the largest absolute component of the lossy scale.
class SphereCollider : public Collider {
  FW_COMPONENT(SphereCollider)
 public:
  glm::vec3 center{0.f};
  float radius = 0.5f;  // negative counts as zero

  glm::vec3 worldCenter() const;
  float worldRadius() const;
  Bounds bounds() const override;

 protected:
  bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace fw
