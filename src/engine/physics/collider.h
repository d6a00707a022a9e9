#pragma once
// Shapes that ray casts can hit. A collider takes part in casts while it is
// enabled, its object is active and it is not being destroyed.
#include <cstddef>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/ray.h"

namespace fw {

class Physics;

class Collider : public Component {
 public:
  // World-space box enclosing the shape.
  virtual Bounds bounds() const = 0;

  // Casts against this collider alone, whatever its layer. From inside the
  // shape the ray finds nothing, as casts against convex shapes do. `hit` may
  // be null.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // `ray.direction` is unit length and 0 <= maxDistance. Fills point, normal
  // and distance of the entry point, if there is one within reach.
  virtual bool IntersectRay(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

  // The object's pose, recomputed only when its transform (or an ancestor)
  // changed since the last cast.
  struct Pose {
    glm::mat4 localToWorld{1.f};
    glm::mat4 worldToLocal{1.f};
    glm::vec3 lossyScale{1.f};
    bool invertible = true;  // false when some scale is zero
  };
  const Pose& pose() const;
  // m * (v, 1) and m * (v, 0), spelled out: casts run these per collider, and
  // the generic matrix product is not reliably inlined.
  static glm::vec3 MulPoint(const glm::mat4& m, const glm::vec3& v) {
    return glm::vec3(m[0]) * v.x + glm::vec3(m[1]) * v.y + glm::vec3(m[2]) * v.z + glm::vec3(m[3]);
  }
  static glm::vec3 MulVector(const glm::mat4& m, const glm::vec3& v) {
    return glm::vec3(m[0]) * v.x + glm::vec3(m[1]) * v.y + glm::vec3(m[2]) * v.z;
  }

 private:
  friend class Physics;

  Physics* physics_ = nullptr;  // set while registered
  std::size_t slot_ = 0;        // index in the registry, for O(1) removal
  mutable Pose pose_;
  mutable unsigned poseVersion_ = 0;
  mutable bool poseValid_ = false;
};

}  // namespace fw
