/*
 * Wraps each shape's own ray test in the shared checks and result fields, ties registration to
 * enabling and disabling, and caches the matrices those tests read.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace fw {

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) {
  if (!isActiveAndEnabled()) return false;
  Ray unit;
  if (!PrepareCast(ray, maxDistance, &unit)) return false;
  RaycastHit h;
  if (!IntersectRay(unit, maxDistance, h)) return false;
  if (hit) {
    h.collider = this;
    h.transform = &transform();
    *hit = h;
  }
  return true;
}

void Collider::OnEnable() { Physics::Of(world()).Register(this); }

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(this);
}

const Collider::Pose& Collider::pose() const {
  const Transform& t = transform();
  if (!poseValid_ || poseVersion_ != t.version()) {
    pose_.localToWorld = t.localToWorldMatrix();
    const float det = glm::determinant(glm::mat3(pose_.localToWorld));
    // A scale of 0.0001 on all three axes gives a determinant near 1e-12, so about that size and
    // below counts as flat, and the inverse falls back to identity.
    pose_.invertible = std::isfinite(det) && std::abs(det) > 1e-12f;
    pose_.worldToLocal = pose_.invertible ? glm::inverse(pose_.localToWorld) : glm::mat4(1.f);
    pose_.lossyScale = t.lossyScale();
    poseVersion_ = t.version();
    poseValid_ = true;
  }
  return pose_;
}

}  // namespace fw
