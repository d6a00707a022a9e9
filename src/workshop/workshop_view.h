#pragma once
// The workshop's view as the bomb game sees it: the camera rig that blends
// between the game and the workshop, and the start of its closing animation.
// The full view (upgrades, characters, cash machine) comes with the workshop.
#include "engine/camera/camera_blender.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class WorkshopView : public Component {
  FW_COMPONENT(WorkshopView)
 public:
  CameraBlender* cameraBlender = nullptr;
  Event<> OnStartHideAnim;
};

}  // namespace fw
