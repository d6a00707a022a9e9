/*
 * Works out what a camera sees from its transform, its fields and the world's screen size, afresh
 * on each call, so changed fields take effect at once. HalfExtentAt is the shared base: both the
 * projection matrix and the viewport conversions use it, which keeps drawing and picking in
 * agreement. Screen conversions go through viewport space, and rays start from
 * ViewportToWorldPoint. A registry per world lists the enabled cameras: Awake hands out the order,
 * OnEnable inserts, OnDisable removes, and the two static lookups read it.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/world.h"

namespace fw {

// The enabled cameras of one world in waking order, so that looking up the
// main camera costs a scan of a few cameras instead of every component, and
// holds no pointer that could outlive its camera.
class CameraRegistry {
 public:
  static CameraRegistry& Of(World& world) {
    return world.OwnedService<CameraRegistry>([] { return std::make_shared<CameraRegistry>(); });
  }

  // Numbers start at 1, so 0 marks a camera that has not woken.
  std::uint64_t NextWakeOrder() { return ++wakes_; }

  void Add(Camera* c) {
    if (c->registry_) return;
    c->registry_ = this;
    // Inserting by wake order puts a camera that was switched off and on back in its old place:
    // with 1 and 3 listed, 2 lands between them. Toggling therefore does not change which camera
    // main prefers.
    auto at = std::upper_bound(
        cameras_.begin(), cameras_.end(), c,
        [](const Camera* a, const Camera* b) { return a->wakeOrder_ < b->wakeOrder_; });
    cameras_.insert(at, c);
  }

  void Remove(Camera* c) {
    if (c->registry_ != this) return;
    std::erase(cameras_, c);
    c->registry_ = nullptr;
  }

  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  std::vector<Camera*> cameras_;
  std::uint64_t wakes_ = 0;
};

namespace {

// Destruction requested this frame only unregisters at the frame's end.
bool Usable(const Camera* c) { return c->isActiveAndEnabled(); }

}  // namespace

Camera* Camera::main(World& world) {
  // Looks the registry up without creating it; there is none until a first camera wakes.
  auto* registry = world.GetService<CameraRegistry>();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (Usable(c) && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
  std::vector<Camera*> out;
  auto* registry = world.GetService<CameraRegistry>();
  if (!registry) return out;
  for (Camera* c : registry->cameras())
    if (Usable(c)) out.push_back(c);
  // The sort must be stable: cameras of equal depth keep the registry's waking order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// Has to run before OnEnable, since Add sorts by this number.
void Camera::Awake() { wakeOrder_ = CameraRegistry::Of(world()).NextWakeOrder(); }
void Camera::OnEnable() { CameraRegistry::Of(world()).Add(this); }
void Camera::OnDisable() {
  if (registry_) registry_->Remove(this);
}

// ---- screen ----------------------------------------------------------------

int Camera::pixelWidth() const { return std::max(world().screen().width, 1); }
// At least 1, so aspect never divides by zero.
int Camera::pixelHeight() const { return std::max(world().screen().height, 1); }

glm::vec4 Camera::pixelRect() const {
  return {0.f, 0.f, static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// ---- projection ------------------------------------------------------------

// Values a projection cannot be built from are held to the nearest usable
// ones rather than producing infinities.
float Camera::Near() const {
  return std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-5f) : 0.3f;
}
float Camera::Far() const {
  const float n = Near();
  // Far stays strictly beyond near, or the projection would divide by zero: near 1000 with far 10
  // gives about 1000.1. The small constant keeps a gap when near itself is tiny.
  return std::isfinite(farClipPlane) ? std::max(farClipPlane, n * 1.0001f + 1e-5f) : 1000.f;
}

float FitFieldOfView(float verticalFov, float framedAspect, float aspect) {
  // Written as !(x > 0) so that NaN also falls through to the unchanged angle.
  if (!(framedAspect > 0.f) || !(aspect > 0.f) || !std::isfinite(framedAspect) || !std::isfinite(aspect) ||
      aspect >= framedAspect)
    return verticalFov;
  // Same horizontal half-tangent: tan(v'/2) * aspect = tan(v/2) * framedAspect.
  const float halfTan = std::tan(glm::radians(verticalFov) * 0.5f) * framedAspect / aspect;
  // For example, 60 degrees framed at aspect 2 on a square screen gives a half-tangent of 0.577 *
  // 2 = 1.155, so about 98.2 degrees. The cap keeps very narrow screens short of 180, where the
  // tangent blows up.
  return std::min(glm::degrees(2.f * std::atan(halfTan)), 179.f);
}

float Camera::EffectiveFieldOfView() const {
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1e-4f, 179.f) : 60.f;
  return FitFieldOfView(fov, fitAspect, aspect());
}

// Orthographic views ignore dist. In perspective the extent grows linearly with it: 60 degrees at
// distance 10 gives a half height of about 5.77, and a negative dist gives negative extents, so
// points behind the camera come out mirrored in the viewport.
glm::vec2 Camera::HalfExtentAt(float dist) const {
  float h;
  if (orthographic) {
    h = std::isfinite(orthographicSize) ? std::max(std::abs(orthographicSize), 1e-6f) : 5.f;
  } else {
    h = dist * std::tan(glm::radians(EffectiveFieldOfView()) * 0.5f);
  }
  return {h * aspect(), h};
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  const glm::mat4 pose = glm::translate(glm::mat4(1.f), transform().position()) *
                         glm::mat4_cast(transform().rotation());
  // The object looks along +Z but eye space looks down -Z, so z is flipped before the pose
  // applies: eye point (0, 0, -5) lands 5 units in front.
  return pose * glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const glm::vec2 e = HalfExtentAt(0.f);
    return glm::orthoRH_NO(-e.x, e.x, -e.y, e.y, Near(), Far());
  }
  // At distance 1 the half height equals the tangent of half the angle, so atan recovers the
  // effective field of view.
  const glm::vec2 e = HalfExtentAt(1.f);
  return glm::perspectiveRH_NO(2.f * std::atan(e.y), aspect(), Near(), Far());
}

// ---- conversions -----------------------------------------------------------

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& p) const {
  const Transform& t = transform();
  const glm::vec3 local = glm::inverse(t.rotation()) * (p - t.position());
  // Taking the extent at the point's own depth does the perspective divide.
  const glm::vec2 e = HalfExtentAt(local.z);
  return {0.5f + 0.5f * local.x / e.x, 0.5f + 0.5f * local.y / e.y, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  const glm::vec2 e = HalfExtentAt(v.z);
  // Viewport 0..1 becomes -1..1 of the half extent: x = 0.75 is halfway from the centre to the
  // right edge.
  const glm::vec3 local((v.x * 2.f - 1.f) * e.x, (v.y * 2.f - 1.f) * e.y, v.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
  const glm::vec4 r = pixelRect();
  return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  const glm::vec4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
  return ViewportToScreenPoint(WorldToViewportPoint(p));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
  // Near() is at least 1e-5, so in perspective this point differs from the camera's position and
  // the subtraction below yields a direction. Orthographic rays are parallel and take the forward
  // axis instead.
  const glm::vec3 origin = ViewportToWorldPoint({v.x, v.y, Near()});
  if (orthographic) return Ray(origin, transform().forward());
  return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace fw
