/*
 * Moves a part's look away from its rest pose and back, with one tween per part. The static calls
 * find or create the PartMotion on a part through On, then hand over to Run, or in PopOff to a
 * tween of their own. Both paths kill the tween held in tween_ before starting another, so two
 * never write the same transform.
 */
#include "modules/part_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace fw {

// The rest pose is read only when the component is added, so a part must stand at rest the first
// time it is moved; later calls keep that pose even in mid-travel.
PartMotion* PartMotion::On(GameObject* part) {
  if (!part) return nullptr;
  if (auto* motion = part->GetComponent<PartMotion>()) return motion;
  auto* motion = part->AddComponent<PartMotion>();
  motion->restPosition = part->transform().localPosition();
  motion->restRotation = part->transform().localRotation();
  motion->restScale = part->transform().localScale();
  return motion;
}

void PartMotion::Press(GameObject* part, glm::vec3 offset, float seconds) {
  if (PartMotion* m = On(part)) m->Run(seconds, offset, glm::vec3(0.f), true);
}

void PartMotion::PressChildren(GameObject* button, glm::vec3 offset, float seconds) {
  if (!button) return;
  for (Transform* child : button->transform().children()) Press(&child->gameObject(), offset, seconds);
}

void PartMotion::Settle(GameObject* part, glm::vec3 offset, glm::vec3 degrees, float seconds) {
  if (PartMotion* m = On(part)) m->Run(seconds, offset, degrees, false);
}

void PartMotion::SettleFrom(GameObject* part, const GameObject* from, float seconds) {
  PartMotion* m = On(part);
  if (!m || !from) return;
  // A look still travelling is taken at its rest.
  const auto* fromMotion = from->GetComponent<PartMotion>();
  const glm::vec3 fromPosition = fromMotion ? fromMotion->restPosition : from->transform().localPosition();
  const glm::quat fromRotation = fromMotion ? fromMotion->restRotation : from->transform().localRotation();
  // The turn is relative to the part's own rest rotation, because Pose multiplies it onto
  // restRotation in that order.
  glm::vec3 turn = QuatToEuler(glm::inverse(m->restRotation) * fromRotation);
  // The short way round: 290 degrees one way is 70 the other.
  for (int i = 0; i < 3; ++i)
    if (turn[i] > 180.f) turn[i] -= 360.f;
  m->Run(seconds, fromPosition - m->restPosition, turn, false);
}

// Progress 0.125 gives 1.075 and 0.25 the peak of 1.15; 0.625 is halfway through the shrink, where
// QuadIn gives 0.25 and the scale is 1.15 * 0.75 = 0.8625.
float PartMotion::PopOffScale(float progress) {
  constexpr float kSwell = 0.15f, kSwellEnd = 0.25f;
  const float p = std::clamp(progress, 0.f, 1.f);
  if (p < kSwellEnd) return 1.f + kSwell * (p / kSwellEnd);
  return (1.f + kSwell) * (1.f - Tweens::Apply(Ease::QuadIn, (p - kSwellEnd) / (1.f - kSwellEnd)));
}

void PartMotion::PopOff(GameObject* part, glm::vec3 offset, float seconds) {
  PartMotion* m = On(part);
  if (!m) return;
  Tweens& tweens = Tweens::Of(m->world());
  tweens.Kill(m->tween_);
  m->tween_ = tweens.Value(
      seconds,
      [m, offset](float p) {
        Transform& t = m->transform();
        t.SetLocalPosition(m->restPosition + offset * Tweens::Apply(Ease::QuadOut, p));
        t.SetLocalRotation(m->restRotation);
        t.SetLocalScale(m->restScale * PopOffScale(p));
      },
      [m] {
        m->tween_ = 0;
        // Restored before hiding, or the part would still have scale zero when shown again.
        m->Pose(glm::vec3(0.f), glm::vec3(0.f));
        m->gameObject().SetActive(false);
      },
      Ease::Linear, 0.f, m->gameObject().ref());
}

bool PartMotion::moving() const { return Tweens::Of(world()).IsRunning(tween_); }

void PartMotion::Pose(glm::vec3 offset, glm::vec3 degrees, float squash) {
  Transform& t = transform();
  t.SetLocalPosition(restPosition + offset);
  t.SetLocalRotation(restRotation * EulerToQuat(degrees));
  t.SetLocalScale(restScale * (1.f - squash));
}

void PartMotion::Run(float seconds, glm::vec3 offset, glm::vec3 degrees, bool springBack) {
  Tweens& tweens = Tweens::Of(world());
  // A new press takes over from one still moving.
  tweens.Kill(tween_);
  // Set at once, so that a settling part is not seen at rest before the tween's first step.
  if (!springBack) Pose(offset, degrees);
  tween_ = tweens.Value(
      seconds,
      [this, offset, degrees, springBack](float p) {
        // Pressed: quickly in (the first third), then a softer return.
        // Settled: eases from the given pose back to rest.
        float amount = 1.f - p;
        // At p = 0.175 the way in is half done and QuadOut gives 0.75 of the offset; at 0.675 the
        // return is half done and 0.5 is left. A press runs on a Linear tween because it is shaped
        // here, while a settle gets its curve from CubicOut.
        if (springBack) {
          constexpr float kIn = 0.35f;
          amount = p < kIn ? Tweens::Apply(Ease::QuadOut, p / kIn)
                           : 1.f - Tweens::Apply(Ease::QuadInOut, (p - kIn) / (1.f - kIn));
        }
        constexpr float kSquash = 0.1f;
        Pose(offset * amount, degrees * amount, springBack ? kSquash * amount : 0.f);
      },
      [this] { tween_ = 0; }, springBack ? Ease::Linear : Ease::CubicOut, 0.f, gameObject().ref());
}

}  // namespace fw
