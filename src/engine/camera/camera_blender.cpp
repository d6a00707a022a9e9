#include "engine/camera/camera_blender.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace fw {

VirtualCamera* CameraBlender::LiveCamera() const {
  return live_.get();
}

void CameraBlender::Blend(float duration) {
  StartGlide(
      {defaultBlend.style == CameraBlendStyle::Cut ? CameraBlendStyle::Linear : defaultBlend.style,
       duration < 0.f ? defaultBlendDuration : duration});
}

void CameraBlender::StartGlide(const CameraBlendDefinition& blend) {
  active_ = blend;
  from_ = shownPose_;
  blendDuration = blend.IsCut() ? 0.f : blend.time;
  blendTime = 0.f;
  blending_ = blendDuration > 0.f;
}

// The clock runs before the frame's routines, so they see the glide's
// progress of this frame.
void CameraBlender::Update() {
  if (!blending_) return;
  blendTime += world().time().deltaTime;
  if (blendTime >= blendDuration) {
    blendTime = blendDuration;
    blending_ = false;
  }
}

void CameraBlender::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live(world());
  if (live != live_.get() || (!live && hadLive_)) {
    // A change of shot, also when the live camera died or was switched off:
    // the next glide starts from what is on screen now.
    const std::string to = live ? live->gameObject().name() : std::string();
    if (!live) {
      blending_ = false;  // nothing to glide to: the camera stays where it is
    } else if (!shown_) {
      StartGlide({CameraBlendStyle::Cut, 0.f});  // the first shot is not glided into
    } else {
      StartGlide(customBlends.Lookup(hadLive_ ? std::string_view(liveName_) : std::string_view(),
                                     to, defaultBlend));
    }
    live_ = live ? live->ref<VirtualCamera>() : Ref<VirtualCamera>();
    liveName_ = to;
    hadLive_ = live != nullptr;
  }
  if (!live) return;
  const CameraPose target = live->State();
  Show(blending_ ? CameraPose::Lerp(from_, target, active_.Weight(blendTime)) : target);
}

void CameraBlender::Show(const CameraPose& pose) {
  shown_ = true;
  shownPose_ = pose;
  Transform& t = transform();
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation * glm::angleAxis(glm::radians(pose.lens.dutch), glm::vec3(0, 0, 1)));
  if (auto* camera = gameObject().GetComponent<Camera>()) {
    camera->fieldOfView = pose.lens.fieldOfView;
    camera->orthographicSize = pose.lens.orthographicSize;
    camera->nearClipPlane = pose.lens.nearClipPlane;
    camera->farClipPlane = pose.lens.farClipPlane;
    camera->orthographic = pose.lens.orthographic;
  }
}

}  // namespace fw
