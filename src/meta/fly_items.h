#pragma once
// Reward icons that pop up around a start point and fly on curved paths into
// the coin counter (or another target); the caller pays when the first icon
// lands. Icons live in the interface: points are the spawner's local
// reference units, measured from the bottom-left of its rectangle.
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

namespace fw {

class Animator;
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
  glm::vec3 start{0.f}, control{0.f}, finish{0.f};   // the last flight's points

  void ShowAppearanceAnimation(float delay, float duration);
  void ShowFlyAnimation(const glm::vec3& finishPosition, const glm::vec4& flyOffsetPositions, float delay,
                        float duration, std::function<void(FlyItemToUI*)> onFinished);
  // The icon's point in its spawner's local units.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);

 protected:
  void OnDestroy() override;

 private:
  Routine Appear(float delay, float duration);
  Routine Fly(float delay, float duration);
  void Finish();
  RoutineHandle appear_, fly_;
};

class FlyItemsSpawner : public Component {
  FW_COMPONENT(FlyItemsSpawner)
 public:
  GameObject* icon = nullptr;  // the template, kept inactive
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

  // A point of `object` in this spawner's local units; false off any canvas.
  bool LocalPoint(const GameObject& object, glm::vec3* out) const;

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
