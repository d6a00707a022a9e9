/*
 * Runs a state machine driven by named parameters and poses the object tree from the clip that
 * shares the current state's name. SetTrigger tries the transitions that wait for its trigger at
 * once, while Update polls those without one, and only when changes_ or the number of transitions
 * differs from the last check that played nothing. Both routes end in Play, which sets state and
 * time, poses and then tells onStateEnter. Update also moves the normalised time on and calls the
 * clip's end events on the step that reaches 1.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/world.h"

namespace fw {

void Animator::SetTrigger(std::string_view name) {
  ++changes_;
  Journal("trigger:" + std::string(name));
  if (auto it = triggerCounts_.find(name); it != triggerCounts_.end())
    ++it->second;
  else
    triggerCounts_.emplace(std::string(name), 1);
  // The first match in list order wins, and later transitions on the same trigger are not looked
  // at.
  for (const AnimatorTransition& t : transitions)
    if (t.trigger == name && Holds(t)) {
      // A transition consumes its trigger.
      triggers_[std::string(name)] = false;
      Play(t.state);
      return;
    }
  triggers_[std::string(name)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  ++changes_;
  triggers_[std::string(name)] = false;
  Journal("reset:" + std::string(name));
}

bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void Animator::Play(std::string_view state, int, float normalizedTime) {
  ++changes_;
  currentState_ = std::string(state);
  normalizedTime_ = normalizedTime;
  Journal("play:" + currentState_);
  // While disabled, only the state and time are recorded; OnEnable poses them later.
  if (isActiveAndEnabled()) Pose();
  // A listener may call Play again and overwrite currentState_, so the event is given a copy.
  const std::string entered = currentState_;
  onStateEnter(entered);
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  if (!t.from.empty() && t.from != currentState_) return false;
  for (const AnimatorCondition& c : t.conditions) {
    // A float wins over an int of the same name. A name set as neither reads as 0, so Less with a
    // threshold of 1 holds for it.
    const float v = HasFloat(c.parameter) ? GetFloat(c.parameter) : static_cast<float>(GetInteger(c.parameter));
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = GetBool(c.parameter); break;
      case ConditionMode::IfNot: ok = !GetBool(c.parameter); break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::OnEnable() {
  ++changes_;
  // A state played while disabled, or kept over the disable, is not replaced by the default.
  if (currentState_.empty() && !defaultState.empty()) {
    currentState_ = defaultState;
    normalizedTime_ = 0.f;
  }
  Pose();
}

void Animator::OnDisable() {
  if (keepAnimatorStateOnDisable) return;
  ++changes_;
  triggers_.clear();
  bools_.clear();
  ints_.clear();
  floats_.clear();
  currentState_ = defaultState;
  normalizedTime_ = 0.f;
}

void Animator::Update() {
  if (checkedAt_ != changes_ || checkedTransitions_ != transitions.size()) {
    bool played = false;
    // A transition into the current state is skipped, or a condition that stays true would restart
    // its clip on every check.
    for (const AnimatorTransition& t : transitions)
      if (t.trigger.empty() && !t.conditions.empty() && t.state != currentState_ && Holds(t)) {
        Play(t.state);
        played = true;
        break;
      }
    // After a play the new state's transitions are looked at next frame.
    if (!played) checkedAt_ = changes_, checkedTransitions_ = transitions.size();
  }
  const AnimationClip* clip = FindClip(currentState_);
  // A finished or standing state needs no more steps, but a pose taken unseen still owes its
  // positions, rotations and scales.
  if (!clip || normalizedTime_ >= 1.f || clip->speed <= 0.f) {
    if (transformsBehind_ && world().seen()) Pose();
    return;
  }
  // At speed 2 and length 4, a frame of 0.1 s adds 0.1 * 2 / 4 = 0.05. A clip without length ends
  // at once.
  normalizedTime_ = clip->length > 0.f ? std::min(1.f, normalizedTime_ + clip->speed *
                                                                            static_cast<float>(world().time().deltaTime) /
                                                                            clip->length)
                                       : 1.f;
  Pose();
  // The return above for finished clips makes this run once per play; a Play straight to time 1
  // does not get here.
  if (normalizedTime_ >= 1.f && !clip->endEvents.empty()) {
    // Copied: an event may play another state and change the clip.
    const std::vector<std::string> events = clip->endEvents;
    for (const std::string& op : events)
      for (const auto& c : gameObject().components())
        if (c.get() != this && !c->DestroyRequested() && c->HasOperation(op)) c->CallOperation(op);
  }
}

void Animator::Pose() {
  const AnimationClip* clip = FindClip(currentState_);
  if (!clip) return;
  transformsBehind_ = cullingMode == AnimatorCullingMode::CullUpdateTransforms && !world().seen();
  // Play stores its time unchecked, hence the clamp: 0.5 of a 4 s clip samples at 2 s.
  clip->Sample(transform(), std::clamp(normalizedTime_, 0.f, 1.f) * clip->length, bindings_, !transformsBehind_);
}

int Animator::TriggerCount(std::string_view name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Journal(std::string entry) {
  // Dropping the oldest half at twice the bound keeps the cost per step constant.
  if (journal_.size() >= 2 * kJournalKeep)
    journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(journal_.size() - kJournalKeep));
  journal_.push_back(std::move(entry));
}

}  // namespace fw
