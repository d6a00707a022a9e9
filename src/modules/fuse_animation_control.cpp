/*
 * Waits each frame for the module on the same or an assigned object to become active, then starts
 * its fuse animation once, with `active` blocking any further start.
 */
#include "modules/fuse_animation_control.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "bomb/round_view.h"
#include "modules/removable_parts_scripts.h"

namespace fw {

void FuseAnimationControl::Awake() {
  if (!anim) anim = gameObject().GetComponent<Animator>();
  if (!moduleScript) moduleScript = gameObject().GetComponent<RemovablePartsScripts>();
}

void FuseAnimationControl::Update() {
  if (active || !moduleScript || !moduleScript->moduleActive) return;
  RoundView* round = RoundView::Of(world());
  // Without a round the time is -1, which gives speed 0 below; a level time of 120 gives 1/120,
  // about 0.0083.
  const float levelTime = round ? round->LevelTime() : -1.f;
  // An untimed bomb has no time to burn down over: the fuse stays whole.
  animSpeed = levelTime > 0.f ? 1.f / levelTime : 0.f;
  if (anim) {
    anim->SetFloat("fuseSpeed", animSpeed);
    anim->SetTrigger("activateModule");
  }
  active = true;
}

}  // namespace fw
