#pragma once
// A camera shot: the pose is its object's transform, moved each frame by an
// optional body stage (where to stand) and aim stage (where to look), plus a
// lens. A CameraBlender shows the live shot: the enabled virtual camera on an
// active object with the highest priority, the one enabled last on a tie.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/assets/field_codec.h"
#include "engine/camera/camera_blend.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace fw {

class VirtualCameraRegistry;

enum class AimKind { None, Composer };
enum class BodyKind { None, Transposer };

template <>
struct EnumNames<AimKind> {
  static constexpr std::pair<std::string_view, AimKind> values[] = {
      {"None", AimKind::None}, {"Composer", AimKind::Composer}};
};
template <>
struct EnumNames<BodyKind> {
  static constexpr std::pair<std::string_view, BodyKind> values[] = {
      {"None", BodyKind::None}, {"Transposer", BodyKind::Transposer}};
};

// "None" keeps the transform's rotation; "Composer" turns to the look-at
// target so that it shows `screenOffset` (viewport units, 0 is the centre)
// away from the centre of the view.
struct AimStage {
  AimKind kind = AimKind::None;
  float damping = 0.5f;  // seconds to close 99% of a turn; 0 turns at once
  glm::vec2 screenOffset{0.f};

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("kind", &AimStage::kind)
        .Field("damping", &AimStage::damping, NotNegative)
        .Field("screenOffset", &AimStage::screenOffset);
  }
  static std::string NotNegative(float v) { return v >= 0.f ? "" : "damping is not negative"; }
};

// "None" keeps the transform's position; "Transposer" sits at the follow
// target's position plus `followOffset` (world axes).
struct BodyStage {
  BodyKind kind = BodyKind::None;
  glm::vec3 followOffset{0.f, 0.f, -10.f};
  float damping = 1.f;  // seconds to close 99% of the way; 0 moves at once

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("kind", &BodyStage::kind)
        .Field("followOffset", &BodyStage::followOffset)
        .Field("damping", &BodyStage::damping, AimStage::NotNegative);
  }
};

class VirtualCamera : public Component {
  FW_COMPONENT(VirtualCamera)
 public:
  int priority = 10;
  LensSettings lens;
  // Targets are held by handle: a destroyed target reads as none.
  Ref<GameObject> lookAt;
  Ref<GameObject> follow;
  AimStage aim;
  BodyStage body;

  // The live camera of `world`, or null when no virtual camera is usable.
  static VirtualCamera* Live(World& world);

  Transform* lookAtTarget() const;
  Transform* followTarget() const;
  void SetLookAt(GameObject* target) { lookAt = target ? target->ref() : Ref<GameObject>(); }
  void SetFollow(GameObject* target) { follow = target ? target->ref() : Ref<GameObject>(); }

  // Makes this camera hold the same pose and framing as `source`: the aim and
  // body settings where the stage kinds match (stages of another kind are
  // left alone), the look-at target, the whole lens, then the world position
  // and Euler angles.
  void CopyFrom(const VirtualCamera& source);

  // Runs the stages once for this frame (later calls in the same frame do
  // nothing) and returns the shot. The blender calls it before it reads a
  // shot, so the order of the frame's late steps does not matter.
  CameraPose State();

 protected:
  void LateUpdate() override { State(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VirtualCameraRegistry;
  void Step(float dt);

  std::uint64_t enableOrder_ = 0;
  VirtualCameraRegistry* registry_ = nullptr;  // set while enabled
  std::int64_t steppedFrame_ = -1;
  bool settled_ = false;  // false until the stages ran once since enabling: the first run snaps
};

}  // namespace fw
