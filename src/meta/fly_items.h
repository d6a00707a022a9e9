#pragma once
// Reward icons that pop up around a start point and fly on curved paths into
// the coin counter (or another target); the caller pays when the first icon
// lands. The flight is worked out in world space: icons spawn on a plane
// facing the start camera and fly to where the target is seen on that plane.
// An icon that is an interface element is drawn where the start camera sees
// its world point.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/physics/ray.h"

namespace fw {

class Animator;
class Camera;
class Canvas;
class GameObject;

enum class EFlyItemStartPositionType : std::int32_t { fixedPosition = 0, transformAnchor = 1, spawnerPosition = 2 };
enum class EFlyItemFinishPositionType : std::int32_t { rectAnchor = 0, coinsCounter = 1, finishPosition = 2 };

template <>
struct EnumNames<EFlyItemStartPositionType> {
  static constexpr std::array<std::pair<std::string_view, EFlyItemStartPositionType>, 3> values{
      {{"fixedPosition", EFlyItemStartPositionType::fixedPosition},
       {"transformAnchor", EFlyItemStartPositionType::transformAnchor},
       {"spawnerPosition", EFlyItemStartPositionType::spawnerPosition}}};
};
template <>
struct EnumNames<EFlyItemFinishPositionType> {
  static constexpr std::array<std::pair<std::string_view, EFlyItemFinishPositionType>, 3> values{
      {{"rectAnchor", EFlyItemFinishPositionType::rectAnchor},
       {"coinsCounter", EFlyItemFinishPositionType::coinsCounter},
       {"finishPosition", EFlyItemFinishPositionType::finishPosition}}};
};

namespace VectorExtension {
// The point at t of the quadratic Bezier curve through a, control c, b.
glm::vec3 GetBezierCurvePoint(const glm::vec3& a, const glm::vec3& c, const glm::vec3& b, float t);
// The curve's control point from p to f: half way, moved sideways by (a, b)
// in the frame whose rows are side, direction and the viewing axis.
glm::vec3 FlyControlPoint(const glm::vec3& p, const glm::vec3& f, const glm::vec3& viewForward, float a, float b);
}  // namespace VectorExtension

// One flying icon.
class FlyItemToUI : public Component {
  FW_COMPONENT(FlyItemToUI)
 public:
  Animator* animator = nullptr;  // optional: trigger "show_item", floats below
  std::function<void(FlyItemToUI*)> OnPrevFinished;  // fired once
  glm::vec3 start{0.f}, control{0.f}, finish{0.f};   // the last flight's points, world space
  // The camera an interface icon is drawn through; unset for a world object.
  Ref<Camera> viewCamera;

  void ShowAppearanceAnimation(float delay, float duration);
  void ShowFlyAnimation(Camera* gameCamera, const glm::vec3& finishPosition, const glm::vec4& flyOffsetPositions,
                        float delay, float duration, std::function<void(FlyItemToUI*)> onFinished);
  // The icon's world point.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);

 protected:
  void OnDestroy() override;

 private:
  Routine Appear(float delay, float duration);
  Routine Fly(float delay, float duration);
  void Finish();
  RoutineHandle appear_, fly_;
  glm::vec3 flyForward_{0.f, 0.f, 1.f};
  glm::vec3 worldPosition_{0.f};  // of an interface icon, whose transform only lays it out
};

class FlyItemsSpawner : public Component {
  FW_COMPONENT(FlyItemsSpawner)
 public:
  GameObject* icon = nullptr;  // the template, kept inactive
  // The start side's camera (its forward axis is the spawn plane's normal)
  // and the target side's; either may be left unset for the world's main one.
  Ref<Camera> m_StartCamera, m_FinishCamera;
  // The target's canvas: a target on a canvas is projected as a screen
  // point. Unset, the canvas the target element is under is taken.
  Canvas* m_Canvas = nullptr;
  EFlyItemStartPositionType eFlyItemStartPositionType = EFlyItemStartPositionType::transformAnchor;
  glm::vec3 StartPosition{0.f};
  GameObject* StartPositionTransformAnchor = nullptr;
  float m_SpawnMaxOffset = 60.f;
  int m_SpawnItemsCount = 10;
  glm::vec3 m_Scale{2.508708f, 0.550318f, 2.508708f};
  float m_AppearanceDelay = 0.2f, m_AppearanceDuration = 0.5f;
  glm::vec2 m_FlyDelay{0.2f, 0.28f};
  glm::vec2 m_FlyDuration{0.35f, 0.7f};
  glm::vec4 m_FlyOffsetPositions{-200.f, -100.f, 200.f, 100.f};
  EFlyItemFinishPositionType eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
  GameObject* UITargetElement = nullptr;
  glm::vec3 FinishFixedPosition{0.f};
  std::vector<Ref<FlyItemToUI>> m_FlyItemToUI;
  bool IsPlaying = false;

  // Spawns the icons and flies them. When nothing can fly (no target found,
  // no icons to spawn) both callbacks run at once, first then last, so a
  // caller that pays on them always pays.
  void Play(std::function<void()> onPlayFirstElementFinished, std::function<void()> onPlayLastElementFinished,
            bool notUseRay = false, bool notChangeLayer = false);
  // Drops every icon in flight without landing it.
  void Clear();

  // The world point of `object` as `camera` sees it: an interface element
  // (every canvas is drawn over the screen) lies on the plane in front of
  // the camera where one world unit spans one reference unit of its canvas.
  static glm::vec3 WorldPoint(const GameObject& object, const Camera& camera);
  // Where `ray` meets the plane through `point` with `normal`, trying the
  // reversed ray when it misses; the distance along the ray that hit (0
  // when neither does), with `ray` turned round when the reversed one hit.
  static float IntersectSpawnPlane(Ray* ray, const glm::vec3& point, const glm::vec3& normal);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnLanded(FlyItemToUI* item, std::uint64_t play);
  std::function<void()> onFirst_, onLast_;
  Ref<FlyItemToUI> first_;
  std::uint64_t play_ = 0;
  Event<bool>::Token pauseToken_ = 0;
};

}  // namespace fw
