#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace fw {

// The enabled virtual cameras of one world, with the order they were enabled
// in, so the live camera is a scan of a few shots and no pointer outlives its
// camera.
class VirtualCameraRegistry {
 public:
  static VirtualCameraRegistry& Of(World& world) {
    return world.OwnedService<VirtualCameraRegistry>(
        [] { return std::make_shared<VirtualCameraRegistry>(); });
  }
  void Add(VirtualCamera* c) {
    c->enableOrder_ = ++enables_;
    if (c->registry_) return;
    c->registry_ = this;
    cameras_.push_back(c);
  }
  void Remove(VirtualCamera* c) {
    if (c->registry_ != this) return;
    std::erase(cameras_, c);
    c->registry_ = nullptr;
  }
  VirtualCamera* Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras_) {
      if (!c->isActiveAndEnabled()) continue;  // destruction requested this frame
      if (!best || c->priority > best->priority ||
          (c->priority == best->priority && c->enableOrder_ > best->enableOrder_))
        best = c;
    }
    return best;
  }

 private:
  std::vector<VirtualCamera*> cameras_;
  std::uint64_t enables_ = 0;
};

VirtualCamera* VirtualCamera::Live(World& world) {
  auto* registry = world.GetService<VirtualCameraRegistry>();
  return registry ? registry->Live() : nullptr;
}

void VirtualCamera::OnEnable() {
  settled_ = false;
  VirtualCameraRegistry::Of(world()).Add(this);
}

void VirtualCamera::OnDisable() {
  if (registry_) registry_->Remove(this);
}

Transform* VirtualCamera::lookAtTarget() const {
  GameObject* o = lookAt.get();
  return o && !o->DestroyRequested() ? &o->transform() : nullptr;
}

Transform* VirtualCamera::followTarget() const {
  GameObject* o = follow.get();
  return o && !o->DestroyRequested() ? &o->transform() : nullptr;
}

void VirtualCamera::CopyFrom(const VirtualCamera& source) {
  if (&source == this) return;
  if (aim.kind == source.aim.kind) aim = source.aim;
  if (body.kind == source.body.kind) body = source.body;
  lookAt = source.lookAt;
  lens = source.lens;
  transform().SetPosition(source.transform().position());
  transform().SetEulerAngles(source.transform().eulerAngles());
}

CameraPose VirtualCamera::State() {
  const std::int64_t frame = world().time().frameCount;
  if (steppedFrame_ != frame) {
    steppedFrame_ = frame;
    Step(world().time().deltaTime);
  }
  return {transform().position(), transform().rotation(), lens};
}

namespace {

// The share of the remaining gap to close this step: 99% of it in `damping`
// seconds, whatever the frame rate.
float DampShare(float damping, float dt, bool snap) {
  if (snap || damping <= 0.f) return 1.f;
  return 1.f - std::exp(std::log(0.01f) * dt / damping);
}

// The rotation that looks along `dir` with +Y up (the transform's LookAt).
glm::quat LookRotation(const glm::vec3& dir) {
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

// The shortest turn that takes `from` to `to` (both of unit length).
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 axis = glm::cross(from, to);
  const float s = glm::length(axis);
  if (s < 1e-6f) return glm::quat(1.f, 0.f, 0.f, 0.f);  // offsets stay well inside the view
  return glm::angleAxis(std::atan2(s, glm::dot(from, to)), axis / s);
}

}  // namespace

void VirtualCamera::Step(float dt) {
  const bool snap = !settled_;
  settled_ = true;
  Transform& t = transform();
  if (body.kind == BodyKind::Transposer) {
    if (Transform* target = followTarget()) {
      const glm::vec3 want = target->position() + body.followOffset;
      t.SetPosition(glm::mix(t.position(), want, DampShare(body.damping, dt, snap)));
    }
  }
  if (aim.kind == AimKind::Composer) {
    if (Transform* target = lookAtTarget()) {
      const glm::vec3 toTarget = target->position() - t.position();
      if (glm::length(toTarget) > 1e-5f) {
        // Seen from the camera, the target lies along `offsetDir`; turn so
        // that direction points at it.
        const int w = std::max(world().screen().width, 1), h = std::max(world().screen().height, 1);
        const float tanV = std::tan(glm::radians(std::clamp(lens.fieldOfView, 1.f, 179.f)) * 0.5f);
        const float tanH = tanV * static_cast<float>(w) / static_cast<float>(h);
        const glm::vec3 offsetDir = glm::normalize(
            glm::vec3(aim.screenOffset.x * 2.f * tanH, aim.screenOffset.y * 2.f * tanV, 1.f));
        const glm::quat want =
            LookRotation(toTarget) * glm::inverse(FromTo(glm::vec3(0, 0, 1), offsetDir));
        t.SetRotation(
            glm::normalize(glm::slerp(t.rotation(), want, DampShare(aim.damping, dt, snap))));
      }
    }
  }
}

}  // namespace fw
