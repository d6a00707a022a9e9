#pragma once
// Starts the fuse animation of a removable part once play has activated the
// part, at a speed that burns the fuse down over the level time.
#include "engine/core/component.h"

namespace fw {

class Animator;
class RemovablePartsScripts;

class FuseAnimationControl : public Component {
  FW_COMPONENT(FuseAnimationControl)
 public:
  Animator* anim = nullptr;                     // on the same object when not set
  RemovablePartsScripts* moduleScript = nullptr;  // on the same object when not set
  float animSpeed = 0.f;
  bool active = false;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace fw
