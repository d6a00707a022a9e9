#pragma once
// The figures of the owned workshop characters: each comes into view with a
// short effect, then wanders between marked points of the room on the
// navigation mesh, idles at each (a distinct idle set at the cash machine)
// and now and then dances. The animation controller of the model reads the
// parameters named in CharacterAnimatorParameters.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"

namespace fw {

class Animator;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class Random;

struct CharacterPointItem {
  enum class ECharacterPointItemType : int { undefined = 0, waypoint = 1, cashbox = 2 };

  glm::vec3 position{0.f};
  float m_AnglyY = 0.f;  // facing about the vertical axis, degrees
  ECharacterPointItemType eCharacterPointItemType = ECharacterPointItemType::waypoint;

  float AnglyY() const { return m_AnglyY; }
  glm::quat Rotation() const { return glm::angleAxis(glm::radians(m_AnglyY), glm::vec3(0, 1, 0)); }

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("position", &CharacterPointItem::position)
        .Field("m_AnglyY", &CharacterPointItem::m_AnglyY)
        .Field("eCharacterPointItemType", &CharacterPointItem::eCharacterPointItemType);
  }
};

template <>
struct EnumNames<CharacterPointItem::ECharacterPointItemType> {
  static constexpr std::array<std::pair<std::string_view, CharacterPointItem::ECharacterPointItemType>, 3> values{
      {{"undefined", CharacterPointItem::ECharacterPointItemType::undefined},
       {"waypoint", CharacterPointItem::ECharacterPointItemType::waypoint},
       {"cashbox", CharacterPointItem::ECharacterPointItemType::cashbox}}};
};

struct CharacterLogicData {
  glm::vec2 cashboxIdleDelayRange{4.f, 7.f};   // seconds standing at a cash machine point
  glm::vec2 waypointIdleDelayRange{2.f, 4.f};  // at an ordinary point, and before the first walk
  Animator* characterAnimator = nullptr;
  NavMeshAgent* navMeshAgent = nullptr;
  float animMoveSpeed = 1.f;   // the wanted walking speed of the animation
  float moveSpeedCoeff = 1.f;  // from animation speed to the agent's speed
  std::vector<CharacterPointItem> characterPointItems;
  int idleCashboxAnimationsCount = 1;
  int idleWaypointAnimationsCount = 1;
  float stopRemainingDistance = 0.1f;  // path left at which the figure has arrived
  float stopDuration = 0.4f;           // seconds to turn to the point's facing

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("cashboxIdleDelayRange", &CharacterLogicData::cashboxIdleDelayRange)
        .Field("waypointIdleDelayRange", &CharacterLogicData::waypointIdleDelayRange)
        .Field("characterAnimator", &CharacterLogicData::characterAnimator)
        .Field("navMeshAgent", &CharacterLogicData::navMeshAgent)
        .Field("animMoveSpeed", &CharacterLogicData::animMoveSpeed)
        .Field("moveSpeedCoeff", &CharacterLogicData::moveSpeedCoeff)
        .Field("characterPointItems", &CharacterLogicData::characterPointItems)
        .Field("idleCashboxAnimationsCount", &CharacterLogicData::idleCashboxAnimationsCount)
        .Field("idleWaypointAnimationsCount", &CharacterLogicData::idleWaypointAnimationsCount)
        .Field("stopRemainingDistance", &CharacterLogicData::stopRemainingDistance)
        .Field("stopDuration", &CharacterLogicData::stopDuration);
  }
};

// The animation parameters the figures' controllers read.
struct CharacterAnimatorParameters {
  static constexpr std::string_view IdleAnimationIndex = "idle_animation_index";          // int, 1..n
  static constexpr std::string_view IsCashbox = "is_cashbox";                             // bool
  static constexpr std::string_view WalkAnimationSpeed = "walk_animation_speed";          // float, read
  static constexpr std::string_view WalkAnimationMultiplier = "walk_animation_multiplier";  // float
  static constexpr std::string_view IsWalk = "is_walk";                                   // bool
  static constexpr std::string_view DanceTrigger = "dance_trigger";                       // trigger
  static constexpr std::string_view DanceAnimationIndex = "dance_animation_index";        // int, 1..n
};

// A whole number drawn uniformly from 1 ... n; a count below 1 counts as 1,
// since index 0 names no animation.
int DrawAnimationIndex(Random& random, int n);

// The wandering of one figure: walk to the next point, turn to its facing,
// idle, wait, walk on. Its routines run on the host component.
class CharacterDefaultLogic {
 public:
  CharacterDefaultLogic() = default;
  CharacterDefaultLogic(const CharacterDefaultLogic&) = delete;
  CharacterDefaultLogic& operator=(const CharacterDefaultLogic&) = delete;
  // Its routines read it: they end with it.
  ~CharacterDefaultLogic();
  void StartLogic(const CharacterLogicData& data, Component& host);
  const std::deque<CharacterPointItem>& TargetPointsQueue() const { return m_TargetPointsQueue; }
  // The point walked to (or skipped) last.
  const CharacterPointItem* CurrentPoint() const { return hasCurrent_ ? &current_ : nullptr; }
  bool IsWalkRunning() const;
  bool IsTurnRunning() const;

 private:
  Routine WalkRoutine(float delay);
  Routine TurnRoutine(glm::quat target, float duration);
  void StartWalk(float delay);
  Random& random() const;

  CharacterLogicData data_;
  Ref<Component> host_;
  Ref<Animator> animator_;
  Ref<NavMeshAgent> agent_;
  std::deque<CharacterPointItem> m_TargetPointsQueue;
  CharacterPointItem current_;
  bool hasCurrent_ = false;
  RoutineHandle walk_, turn_;
};

class CharacterView : public Component {
  FW_COMPONENT(CharacterView)
 public:
  std::vector<CharacterPointItem> m_SpawnPositions;
  CharacterLogicData m_CharacterLogicData;
  std::string m_AppearanceFx;  // template of the appearance effect, made once on first use
  ParticleSystem* m_AppearanceEffect = nullptr;  // or an effect the model brings; either may be unset
  // The distance the walk clip covers per second at its own pace, published
  // as "walk_animation_speed".
  float m_WalkClipSpeed = 1.f;
  std::string m_WalkState = "walk";  // the state whose pace follows "walk_animation_multiplier"
  std::string m_DanceState = "dance";  // entered now and then at the end of an idle
  float m_DanceChance = 0.3f;          // share of idle ends that turn into a dance
  // After a dance the idle of the current index comes back: "idle_<n>", or
  // "cashbox_idle_<n>" at the cash machine.
  std::string m_IdlePrefix = "idle_";
  std::string m_CashboxIdlePrefix = "cashbox_idle_";

  const std::vector<CharacterPointItem>& SpawnPositions() const { return m_SpawnPositions; }
  const CharacterLogicData& CharacterLogicDataRef() const { return m_CharacterLogicData; }

  // Stands the figure at a random spawn point and starts its wandering.
  void Setup();
  // Shows the figure after `delay` seconds with its appearance effect.
  void ShowAppearanceFX(float delay);

  CharacterDefaultLogic* Logic() const { return m_CharacterDefaultLogic.get(); }
  const std::vector<MeshRenderer*>& Renderers() const { return m_MeshRenderers; }
  bool IsShown() const { return shown_; }
  GameObject* AppearanceEffect() const { return appearanceFx_.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void CollectRenderers();
  void SetRenderersOn(bool on);
  void PublishWalkSpeed();
  Routine AppearanceRoutine(float delay);
  void OnIdleEnd();
  void OnDanceEnd();

  std::vector<MeshRenderer*> m_MeshRenderers;
  bool collected_ = false;
  std::unique_ptr<CharacterDefaultLogic> m_CharacterDefaultLogic;
  Ref<GameObject> appearanceFx_;
  RoutineHandle appearance_;
  bool shown_ = false;
  bool appearancePending_ = false;  // asked for while the figure was inactive
  float walkClipPace_ = -1.f;       // the walk clip's own playback speed, read once
};

// Run when its animation state is entered: picks one of the dances.
class CharacterRandomDance : public Component {
  FW_COMPONENT(CharacterRandomDance)
 public:
  int m_DanceAnimationsCount = 1;
  std::string m_StateName = "dance";  // the state it is attached to
  Animator* animator = nullptr;       // the figure's; its own object's when unset

  void OnStateEnter();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Animator> subscribed_;
  Event<const std::string&>::Token token_ = 0;
};

}  // namespace fw
