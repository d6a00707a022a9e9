#include "engine/camera/camera_blender.h"

#include "engine/core/world.h"

namespace fw {

void CameraBlender::Update() {
  if (!blending_) return;
  blendTime += world().time().deltaTime;
  if (blendTime >= blendDuration) {
    blendTime = blendDuration;
    blending_ = false;
  }
}

}  // namespace fw
