#pragma once
#include "engine/physics/collider.h"

namespace fw {

// A box in the object's local space: it turns, scales (also unevenly) and
// shears with its transform exactly.
class BoxCollider : public Collider {
  FW_COMPONENT(BoxCollider)
 public:
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};  // full edge lengths; the sign is ignored

  Bounds bounds() const override;

 protected:
  bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace fw
