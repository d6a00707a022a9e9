#pragma once
// A camera looks along its object's +Z with +Y up. Screen points are pixels
// with the origin at the bottom-left of the world's screen and y up; viewport
// points are the same in 0..1. In both, z is the distance in world units in
// front of the camera, measured along its view axis.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/ray.h"

namespace fw {

class CameraRegistry;

// The vertical field of view (degrees) that keeps a view framed at
// `framedAspect` (width / height) whole on a screen of `aspect`: unchanged
// where the screen is at least as wide, widened where it is narrower so the
// framed horizontal extent still fits. Bad inputs keep `verticalFov`.
float FitFieldOfView(float verticalFov, float framedAspect, float aspect);

class Camera : public Component {
  FW_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  // The width / height of the screen the view was framed on. On narrower
  // screens (tall phones) the view widens so that the framed width stays in
  // sight; wider screens see the framing as set. 0 keeps the vertical field.
  float fitAspect = 0.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height in world units
  float depth = 0.f;             // cameras with a larger depth draw later
  int cullingMask = ~0;
  // Drawn over the interface, into a cleared depth buffer, showing only its
  // cullingMask's layers; the main camera then leaves those layers out.
  bool overlay = false;
  glm::vec4 backgroundColor{0.192f, 0.302f, 0.475f, 0.f};
  // Darkening towards the corners of what this camera draws (0 none, 1 the
  // corners black), under the interface.
  float vignette = 0.f;

  // The first enabled camera, in the order cameras first woke, on an active
  // object tagged "MainCamera"; null if there is none.
  static Camera* main(World& world);
  // Enabled cameras on active objects, by depth (then waking order).
  static std::vector<Camera*> allCameras(World& world);

  float aspect() const;         // width / height of pixelRect
  // The vertical field of view drawn with: fieldOfView fitted to the screen.
  float EffectiveFieldOfView() const;
  glm::vec4 pixelRect() const;  // x, y, width, height: the whole screen
  int pixelWidth() const;
  int pixelHeight() const;

  // For a renderer. worldToCameraMatrix maps world space (left-handed) to the
  // right-handed eye space of OpenGL: x right, y up, the camera looking down
  // -Z; the scale of the camera's transform is ignored. projectionMatrix maps
  // eye space to GL clip space, where after the divide by w x, y and z all
  // run -1..1 (z = -1 on the near plane, +1 on the far plane).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  glm::mat4 projectionMatrix() const;

  // Undefined for points on the plane through the camera perpendicular to
  // its view axis (z = 0) in perspective.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  // Rays start on the near plane; z of the point is ignored.
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const {
    return ViewportPointToRay(glm::vec3(viewport, 0.f));
  }
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const {
    return ScreenPointToRay(glm::vec3(screen, 0.f));
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRegistry;
  // Half the view size at distance `dist` along the view axis.
  glm::vec2 HalfExtentAt(float dist) const;
  float Near() const;
  float Far() const;

  std::uint64_t wakeOrder_ = 0;
  CameraRegistry* registry_ = nullptr;  // set while registered
};

}  // namespace fw
