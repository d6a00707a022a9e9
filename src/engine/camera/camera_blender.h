#pragma once
// Shows the live virtual camera through the Camera on its own object: every
// late step it sets the object's pose and the camera's lens from the shot.
// When the live camera changes it glides from the pose it showed last to the
// new shot over the blend its settings choose; while a glide runs,
// `blendTime` grows from 0 to `blendDuration` with the frame's time. Others
// follow the glide (the workshop scales the bomb along with it). With no
// virtual camera it leaves the camera alone.
#include <string>
#include <utility>

#include "engine/camera/camera_blend.h"
#include "engine/core/component.h"

namespace fw {

class VirtualCamera;

class CameraBlender : public Component {
  FW_COMPONENT(CameraBlender)
 public:
  float defaultBlendDuration = 1.f;  // seconds, for Blend() without a duration
  // The blend between cameras that no custom blend names.
  CameraBlendDefinition defaultBlend;
  // Blends for pairs of cameras, by camera object name.
  CameraBlenderSettings customBlends;

  const CameraBlenderSettings& CustomBlends() const { return customBlends; }
  // Takes effect from the next change of the live camera; a running glide keeps its blend.
  void SetCustomBlends(CameraBlenderSettings settings) { customBlends = std::move(settings); }

  // Starts a glide of `duration` seconds (the default when negative) from the
  // pose shown last to the live camera, in the default blend's style (linear
  // when that is a cut: a timed blend was asked for).
  void Blend(float duration = -1.f);
  bool IsBlending() const { return blending_; }
  float blendTime = 0.f;
  float blendDuration = 0.f;

  // The camera the blender shows or glides to; null when there is none.
  VirtualCamera* LiveCamera() const;
  // The blend of the running glide (or of the last one).
  const CameraBlendDefinition& activeBlend() const { return active_; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void StartGlide(const CameraBlendDefinition& blend);
  void Show(const CameraPose& pose);

  bool blending_ = false;
  Ref<VirtualCamera> live_;
  std::string liveName_;  // kept, so a camera that died still names the start of the next blend
  bool hadLive_ = false;
  bool shown_ = false;  // a pose was shown since the start
  CameraPose shownPose_;
  CameraPose from_;
  CameraBlendDefinition active_{CameraBlendStyle::Cut, 0.f};
};

}  // namespace fw
