#pragma once
// Keyframed clips that pose an object tree: each curve drives one transform
// channel (or the active flag, or the alpha of a CanvasGroup) of the
// animator's object or of a descendant named by path. Keys are (seconds, value) pairs, linearly interpolated and
// held beyond the first and last key. A clip that drives any Euler angle of
// an object sets its whole local rotation (axes without a curve are 0).
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/core/object_ref.h"

namespace fw {

class GameObject;
class Transform;

struct AnimationCurve {
  std::string path;      // "" for the animator's own object, else "Child/Grandchild"
  // "localPosition.x", "localScale.y", "localEulerAngles.z", "active", "alpha", ...
  std::string property;  // ... "active", "alpha" (CanvasGroup), "color.r" .. "color.a"
  std::vector<glm::vec2> keys;

  float Evaluate(float seconds) const;
  // False for a property this system cannot drive.
  static bool IsKnownProperty(const std::string& property);

  static void Describe(RecordFields<AnimationCurve>& f) {
    f.Field("path", &AnimationCurve::path).Field("property", &AnimationCurve::property).Field("keys", &AnimationCurve::keys);
  }
};

struct AnimationClip;

// What a clip's curves drive under one root, found once and kept for the next
// samples of the same clip: the objects its paths name (held by handles, and
// looked up again once gone or moved elsewhere in the tree) and the channel
// each curve's property names.
struct AnimationBindings {
  struct Binding {
    Ref<GameObject> target;  // null: not found (looked up again at each sample)
    int depth = 0;          // parents from the target up to the root
    std::int8_t channel = -1;
    std::int8_t axis = 0;
  };
  const AnimationClip* clip = nullptr;
  const AnimationCurve* firstCurve = nullptr;  // tells a clip rebuilt in place
  const Transform* root = nullptr;
  std::vector<Binding> curves;
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  // Playback rate of the state: 0 for a clip that only stands where Play puts
  // it (a gauge scrubbed by game code).
  float speed = 1.f;
  std::vector<AnimationCurve> curves;
  // Operations called on the animator's object when the clip reaches its end
  // (components register them by name, as for delayed calls).
  std::vector<std::string> endEvents;

  // Poses `root` and its descendants as the clip stands at `seconds`.
  void Sample(Transform& root, float seconds) const;
  // The same, with the targets kept in `bindings` from one sample to the next.
  // Without `transforms` only the channels that switch objects, fade groups or
  // tint leave the positions, scales and rotations as they are.
  void Sample(Transform& root, float seconds, AnimationBindings& bindings, bool transforms = true) const;

  static void Describe(RecordFields<AnimationClip>& f) {
    f.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("speed", &AnimationClip::speed)
        .Field("curves", &AnimationClip::curves)
        .Field("endEvents", &AnimationClip::endEvents);
  }
};

// What an animator does while no one can see its world: AlwaysAnimate poses
// every channel; CullUpdateTransforms runs its states, times and end events
// and the channels that switch, fade or tint as ever, and poses positions,
// scales and rotations once its world is seen again.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };
template <>
struct EnumNames<AnimatorCullingMode> {
  static constexpr std::array<std::pair<std::string_view, AnimatorCullingMode>, 2> values{{
      {"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
      {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
  }};
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<ConditionMode> {
  static constexpr std::array<std::pair<std::string_view, ConditionMode>, 6> values{{
      {"If", ConditionMode::If},
      {"IfNot", ConditionMode::IfNot},
      {"Greater", ConditionMode::Greater},
      {"Less", ConditionMode::Less},
      {"Equals", ConditionMode::Equals},
      {"NotEqual", ConditionMode::NotEqual},
  }};
};

// A test of one parameter: If/IfNot read a bool, the others compare an int or
// a float (whichever the parameter was set as) with `threshold`.
struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.f;

  static void Describe(RecordFields<AnimatorCondition>& f) {
    f.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

// Plays `state` from its start when `trigger` fires (or, without a trigger,
// as soon as the conditions hold), from `from` only if it is named, and only
// while every condition holds.
struct AnimatorTransition {
  std::string trigger;
  std::string state;
  std::string from;
  std::vector<AnimatorCondition> conditions;

  static void Describe(RecordFields<AnimatorTransition>& f) {
    f.Field("trigger", &AnimatorTransition::trigger)
        .Field("state", &AnimatorTransition::state)
        .Field("from", &AnimatorTransition::from)
        .Field("conditions", &AnimatorTransition::conditions);
  }
};

}  // namespace fw
