#pragma once
// The visible travel of a module's pressed part: a cap pushed in that springs
// back, a lever that flips over, a look that settles into place. It moves
// only the look it sits on (never a collider the taps are judged on), always
// about the rest pose it found first, so quick repeated presses do not creep.
// It is feedback only: nothing here tells a module what a press meant.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/tweens.h"
#include "engine/core/component.h"

namespace fw {

class GameObject;

class PartMotion : public Component {
  FW_COMPONENT(PartMotion)
 public:
  static constexpr float kPressSeconds = 0.18f;
  static constexpr float kSettleSeconds = 0.14f;
  static constexpr float kPopOffSeconds = 0.3f;

  // Pushes `part` by `offset` (local units) and lets it spring back to rest;
  // it shrinks a little on the way in, which reads as depth when seen head-on.
  static void Press(GameObject* part, glm::vec3 offset, float seconds = kPressSeconds);
  // Presses every child of `button` (the looks under a collider that stays put).
  static void PressChildren(GameObject* button, glm::vec3 offset, float seconds = kPressSeconds);
  // Puts `part` at its rest pose moved by `offset` and turned by `degrees`
  // (local Euler) and eases it back to rest: a lever flipping from the other
  // side, a cap settling in, a key turning on to its next position.
  static void Settle(GameObject* part, glm::vec3 offset, glm::vec3 degrees = glm::vec3(0.f),
                     float seconds = kSettleSeconds);

  // Settles `part` from the pose `from` rests in (a sibling look in the same
  // frame): the lever from the other side, the key from its last position.
  static void SettleFrom(GameObject* part, const GameObject* from, float seconds = kSettleSeconds);

  // Pops `part` off: it swells a little, flies by `offset` and shrinks away,
  // then is hidden (back at its rest pose, for a look shown again later).
  static void PopOff(GameObject* part, glm::vec3 offset, float seconds = kPopOffSeconds);
  // The popped part's scale at `progress` (0..1): up to a little over its
  // own, then down to nothing.
  static float PopOffScale(float progress);

  bool moving() const;

  // The pose the part returns to, taken when it first moves; copied with the
  // part, so a copy made mid-travel still knows where home is.
  glm::vec3 restPosition{0.f};
  glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 restScale{1.f};

 private:
  static PartMotion* On(GameObject* part);
  void Run(float seconds, glm::vec3 offset, glm::vec3 degrees, bool springBack);
  void Pose(glm::vec3 offset, glm::vec3 degrees, float squash = 0.f);

  // Owned by the part: a part destroyed mid-travel ends its tween with it.
  Tweens::Id tween_ = 0;
};

}  // namespace fw
