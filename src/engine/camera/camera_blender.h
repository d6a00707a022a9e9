#pragma once
// Blends between camera shots of a camera rig: while a blend runs, `blendTime`
// grows from 0 to `blendDuration` with the frame's time. Others follow the
// blend (the workshop scales the bomb along with it).
#include "engine/core/component.h"

namespace fw {

class CameraBlender : public Component {
  FW_COMPONENT(CameraBlender)
 public:
  float defaultBlendDuration = 1.f;  // seconds

  // Starts a blend of `duration` seconds (the default when negative).
  void Blend(float duration = -1.f) {
    blendDuration = duration < 0.f ? defaultBlendDuration : duration;
    blendTime = 0.f;
    blending_ = blendDuration > 0.f;
  }
  bool IsBlending() const { return blending_; }
  float blendTime = 0.f;
  float blendDuration = 0.f;

 protected:
  void Update() override;

 private:
  bool blending_ = false;
};

}  // namespace fw
