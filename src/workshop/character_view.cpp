/*
 * Brings a hidden workshop figure into view and keeps it walking between points, idling and
 * dancing. Setup places it at a spawn point and starts the wandering logic, whose walk routine
 * ends by scheduling the next walk and leaves the turn on arrival to a second routine. View and
 * logic meet in the animator's parameters: the view publishes the walk clip's speed, the logic
 * derives a multiplier from it, and the view's update applies that to the clip. The speed must
 * therefore be published before the logic starts.
 */
#include "workshop/character_view.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/random/array_ext.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "workshop/navigation.h"

namespace fw {

// The upper bound is exclusive, hence the + 1: n = 3 draws from Range(1, 4), giving 1 to 3, and n
// = 0 draws from Range(1, 2), giving 1.
int DrawAnimationIndex(Random& random, int n) { return random.Range(1, std::max(n, 1) + 1); }

namespace {

float DrawDelay(Random& random, const glm::vec2& range) { return random.Range(range.x, range.y); }

}  // namespace

// ---- wandering --------------------------------------------------------------

Random& CharacterDefaultLogic::random() const { return host_->world().random(); }

// False as well before StartLogic has set the host, which lets OnEnable start a logic that Setup
// created while the figure was inactive.
bool CharacterDefaultLogic::IsWalkRunning() const { return host_ && host_->IsRunning(walk_); }
bool CharacterDefaultLogic::IsTurnRunning() const { return host_ && host_->IsRunning(turn_); }

CharacterDefaultLogic::~CharacterDefaultLogic() {
  if (Component* host = host_.get()) {
    host->StopRoutine(walk_);
    host->StopRoutine(turn_);
  }
}

// Works on a copy of the data, so later edits to the view's fields take effect at the next start.
// The queue is kept, so a restarted figure goes on with the points left in its round.
void CharacterDefaultLogic::StartLogic(const CharacterLogicData& data, Component& host) {
  data_ = data;
  host_ = host.ref<Component>();
  animator_ = data.characterAnimator ? data.characterAnimator->ref<Animator>() : Ref<Animator>();
  agent_ = data.navMeshAgent ? data.navMeshAgent->ref<NavMeshAgent>() : Ref<NavMeshAgent>();
  if (Animator* a = animator_.get()) a->SetBool(CharacterAnimatorParameters::IsCashbox, false);
  StartWalk(DrawDelay(random(), data_.waypointIdleDelayRange));
}

// Reusing the one handle replaces a pending walk, so two walks never steer the agent together.
void CharacterDefaultLogic::StartWalk(float delay) {
  Component* host = host_.get();
  if (!host) return;
  host->RestartRoutine(walk_, WalkRoutine(delay));
}

Routine CharacterDefaultLogic::WalkRoutine(float delay) {
  if (delay > 0.f) co_await Wait::Seconds(delay);
  // Fetched after the delay, since the objects may have gone meanwhile. If one is missing the
  // chain of walks ends here until StartLogic is called again.
  Component* host = host_.get();
  Animator* anim = animator_.get();
  NavMeshAgent* agent = agent_.get();
  if (!host || !anim || !agent) co_return;
  // An unfinished turn would go on setting the rotation while the agent steers it.
  host->StopRoutine(turn_);
  // The clip's own speed divides: an unset one would make the pace infinite.
  float s = anim->GetFloat(CharacterAnimatorParameters::WalkAnimationSpeed);
  // Written as a negation so that NaN falls back to 1 too.
  if (!(s > 0.f)) s = 1.f;
  anim->SetFloat(CharacterAnimatorParameters::WalkAnimationMultiplier, data_.animMoveSpeed / s);
  anim->SetBool(CharacterAnimatorParameters::IsWalk, true);

  // A new shuffled round begins once the last is used up, so each point is taken once per round,
  // though one may end a round and open the next.
  if (m_TargetPointsQueue.empty()) {
    for (const CharacterPointItem& p : ArrayExt::Shuffle(data_.characterPointItems, random()))
      m_TargetPointsQueue.push_back(p);
  }
  if (m_TargetPointsQueue.empty()) {
    // Nowhere to go: the figure stands and idles.
    anim->SetBool(CharacterAnimatorParameters::IsWalk, false);
    // No further walk is scheduled on this path.
    co_return;
  }
  const CharacterPointItem point = m_TargetPointsQueue.front();
  m_TargetPointsQueue.pop_front();
  current_ = point;
  hasCurrent_ = true;
  using Type = CharacterPointItem::ECharacterPointItemType;
  // An undefined point matches neither test and keeps the idle set of the point before it.
  if (point.eCharacterPointItemType == Type::waypoint) anim->SetBool(CharacterAnimatorParameters::IsCashbox, false);
  if (point.eCharacterPointItemType == Type::cashbox) anim->SetBool(CharacterAnimatorParameters::IsCashbox, true);

  const std::optional<glm::vec3> near = NavMesh::Of(host->world()).SamplePosition(point.position, 1.f);
  if (near && agent->SetDestination(*near)) {
    agent->updateRotation = true;
    // Same ratio as the animation multiplier: animMoveSpeed 3 over a clip speed of 2 gives 1.5,
    // and a coefficient of 2 makes the agent's speed 3.
    agent->speed = (data_.animMoveSpeed / s) * data_.moveSpeedCoeff;
    agent->isStopped = false;
    // Checked from the next frame on. (A plain loop: a lambda holding a Ref in
    // the awaited expression is destroyed twice by this compiler's coroutines.)
    do {
      co_await Wait::NextFrame();
    } while (agent_ && agent_->remainingDistance() > data_.stopRemainingDistance);
    // Pointers taken before the frame waits may be stale, so both are fetched again.
    anim = animator_.get();
    agent = agent_.get();
    if (!anim || !agent) co_return;
    agent->isStopped = true;
    // The index is set before IsWalk drops, so the idle that follows finds its new number.
    const bool cashbox = anim->GetBool(CharacterAnimatorParameters::IsCashbox);
    anim->SetInteger(CharacterAnimatorParameters::IdleAnimationIndex,
                     DrawAnimationIndex(random(), cashbox ? data_.idleCashboxAnimationsCount
                                                          : data_.idleWaypointAnimationsCount));
    anim->SetBool(CharacterAnimatorParameters::IsWalk, false);
    // From here the turn routine owns the rotation. It runs alongside the idle delay started
    // below.
    agent->updateRotation = false;
    host->RestartRoutine(turn_, TurnRoutine(point.Rotation(), data_.stopDuration));
  } else {
    // Skipped: the figure stays where it is and does not walk on the spot.
    anim->SetBool(CharacterAnimatorParameters::IsWalk, false);
  }
  // A skipped point waits as well, which keeps a run of unreachable points from being tried back
  // to back.
  StartWalk(DrawDelay(random(), point.eCharacterPointItemType == Type::cashbox ? data_.cashboxIdleDelayRange
                                                                                : data_.waypointIdleDelayRange));
}

// Blends from the rotation at the start, not from the current one, so the turn is even. With a
// duration of 0.5 and frames of 0.125 s the weights are 0, 0.25, 0.5 and 0.75, then the target is
// set exactly. A duration of 0 or less snaps at once.
Routine CharacterDefaultLogic::TurnRoutine(glm::quat target, float duration) {
  NavMeshAgent* agent = agent_.get();
  if (!agent) co_return;
  const glm::quat from = agent->transform().rotation();
  float elapsed = 0.f;
  while (elapsed < duration) {
    agent = agent_.get();
    if (!agent) co_return;
    // A quaternion and its negative are the same rotation; flipping the sign on a negative dot
    // product takes the shorter way round.
    agent->transform().SetRotation(glm::normalize(glm::lerp(from, glm::dot(from, target) < 0.f ? -target : target,
                                                            elapsed / duration)));
    co_await Wait::NextFrame();
    elapsed += static_cast<float>(host_ ? host_->world().time().deltaTime : 0.f);
  }
  if ((agent = agent_.get())) agent->transform().SetRotation(target);
}

// ---- the figure -------------------------------------------------------------

void CharacterView::CollectRenderers() {
  // Awake, Setup and the appearance routine may each come first. The list is gathered once, so
  // renderers added later, such as those of a created effect, are not switched with the figure.
  if (collected_) return;
  collected_ = true;
  // Meshes first; the engine has one renderer kind, so the list is the
  // mesh renderers of the model and its children.
  m_MeshRenderers = gameObject().GetComponentsInChildren<MeshRenderer>(true);
}

void CharacterView::SetRenderersOn(bool on) {
  for (MeshRenderer* r : m_MeshRenderers)
    if (r) r->SetEnabled(on);
}

void CharacterView::Awake() {
  CollectRenderers();
  if (!shown_) SetRenderersOn(false);
  // The operations hold a Ref instead of this, and do nothing once it yields no view.
  Ref<CharacterView> self = ref<CharacterView>();
  RegisterOperation("loop_state", [self] {
    if (CharacterView* v = self.get())
      if (Animator* a = v->m_CharacterLogicData.characterAnimator) a->Play(a->currentState());
  });
  RegisterOperation("idle_done", [self] {
    if (CharacterView* v = self.get()) v->OnIdleEnd();
  });
  RegisterOperation("dance_done", [self] {
    if (CharacterView* v = self.get()) v->OnDanceEnd();
  });
}

void CharacterView::PublishWalkSpeed() {
  if (Animator* a = m_CharacterLogicData.characterAnimator)
    a->SetFloat(CharacterAnimatorParameters::WalkAnimationSpeed, m_WalkClipSpeed);
}

void CharacterView::OnEnable() {
  PublishWalkSpeed();
  // Routines stop while the room is hidden: a figure shown again takes up
  // its wandering (and an appearance asked for meanwhile) afresh.
  if (m_CharacterDefaultLogic && !m_CharacterDefaultLogic->IsWalkRunning())
    m_CharacterDefaultLogic->StartLogic(m_CharacterLogicData, *this);
  // The original delay is not kept: a postponed appearance plays as soon as the figure is enabled.
  if (appearancePending_) {
    appearancePending_ = false;
    ShowAppearanceFX(0.f);
  }
}

void CharacterView::Setup() {
  CollectRenderers();
  if (!m_SpawnPositions.empty()) {
    const CharacterPointItem& spawn =
        m_SpawnPositions[static_cast<size_t>(world().random().Range(0, static_cast<int>(m_SpawnPositions.size())))];
    // An agent keeps its own position on the mesh, so it is enabled and warped rather than having
    // its transform moved beneath it.
    if (NavMeshAgent* agent = m_CharacterLogicData.navMeshAgent) {
      if (!agent->enabled()) agent->SetEnabled(true);
      agent->Warp(spawn.position);
    } else {
      transform().SetPosition(spawn.position);
    }
    transform().SetRotation(spawn.Rotation());
  }
  PublishWalkSpeed();
  // On a repeated Setup the old logic's destructor stops its routines before the new one starts.
  m_CharacterDefaultLogic = std::make_unique<CharacterDefaultLogic>();
  if (gameObject().activeInHierarchy()) m_CharacterDefaultLogic->StartLogic(m_CharacterLogicData, *this);
}

void CharacterView::ShowAppearanceFX(float delay) {
  if (!gameObject().activeInHierarchy()) {
    appearancePending_ = true;
    return;
  }
  // A second request before the delay is over replaces the first.
  RestartRoutine(appearance_, AppearanceRoutine(delay));
}

Routine CharacterView::AppearanceRoutine(float delay) {
  if (delay > 0.f) co_await Wait::Seconds(delay);
  CollectRenderers();
  SetRenderersOn(true);
  shown_ = true;
  // The model's own effect takes precedence over the template. The reference is kept, so later
  // appearances replay the same object; a failed build is logged, leaves the figure visible and is
  // tried again next time.
  if (!appearanceFx_ && m_AppearanceEffect) appearanceFx_ = m_AppearanceEffect->gameObject().ref();
  if (!appearanceFx_ && !m_AppearanceFx.empty()) {
    if (AssetLibrary* assets = world().GetService<AssetLibrary>()) {
      std::string error;
      if (GameObject* fx = assets->Instantiate(world(), m_AppearanceFx, &transform(), &error))
        appearanceFx_ = fx->ref();
      else
        Log::Errorf("CharacterView '{}': the appearance effect '{}' cannot be built: {}", gameObject().name(),
                    m_AppearanceFx, error);
    }
  }
  if (GameObject* fx = appearanceFx_.get())
    if (auto* ps = fx->GetComponentInChildren<ParticleSystem>(true)) {
      ps->Clear();
      ps->Play();
    }
}

void CharacterView::Update() {
  // The walk state's pace follows "walk_animation_multiplier".
  Animator* a = m_CharacterLogicData.characterAnimator;
  if (!a) return;
  for (AnimationClip& clip : a->clips) {
    if (clip.name != m_WalkState) continue;
    // Stored before the first overwrite, as scaling clip.speed itself would compound: a pace of 2
    // with multiplier 0.5 stays at 1, instead of falling to 1, 0.5, 0.25. The negative start value
    // marks it as unread.
    if (walkClipPace_ < 0.f) walkClipPace_ = clip.speed;
    const float m = a->GetFloat(CharacterAnimatorParameters::WalkAnimationMultiplier);
    clip.speed = walkClipPace_ * (m > 0.f ? m : 1.f);
  }
}

void CharacterView::OnIdleEnd() {
  Animator* a = m_CharacterLogicData.characterAnimator;
  // A walk that has already begun takes precedence over replaying an idle.
  if (!a || a->GetBool(CharacterAnimatorParameters::IsWalk)) return;
  if (!m_DanceState.empty() && a->FindClip(m_DanceState) && world().random().Chance(m_DanceChance)) {
    a->Play(m_DanceState);
    return;
  }
  a->Play(a->currentState());  // the idle again
}

void CharacterView::OnDanceEnd() {
  Animator* a = m_CharacterLogicData.characterAnimator;
  if (!a || a->GetBool(CharacterAnimatorParameters::IsWalk)) return;
  const bool cashbox = a->GetBool(CharacterAnimatorParameters::IsCashbox);
  // An index not drawn yet would name state 0, so it is raised to 1. At the cash machine with
  // index 2 and the default prefix this plays "cashbox_idle_2".
  const int index = std::max(1, a->GetInteger(CharacterAnimatorParameters::IdleAnimationIndex));
  a->Play((cashbox ? m_CashboxIdlePrefix : m_IdlePrefix) + std::to_string(index));
}

// ---- dances -----------------------------------------------------------------

void CharacterRandomDance::Awake() {
  Animator* a = animator ? animator : gameObject().GetComponent<Animator>();
  if (!a) return;
  // Remembered so that OnDestroy unsubscribes from this very animator even if the public field has
  // changed. The handler captures this, so it must not outlive the component.
  subscribed_ = a->ref<Animator>();
  token_ = a->onStateEnter.Add([this](const std::string& state) {
    if (state == m_StateName) OnStateEnter();
  });
}

void CharacterRandomDance::OnDestroy() {
  if (Animator* a = subscribed_.get()) a->onStateEnter.Remove(token_);
}

void CharacterRandomDance::OnStateEnter() {
  Animator* a = subscribed_.get();
  if (!a) return;
  // The index first: the trigger's transitions read it at once.
  a->SetInteger(CharacterAnimatorParameters::DanceAnimationIndex,
                DrawAnimationIndex(world().random(), m_DanceAnimationsCount));
  a->SetTrigger(CharacterAnimatorParameters::DanceTrigger);
}

}  // namespace fw
