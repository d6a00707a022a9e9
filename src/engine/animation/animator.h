#pragma once
// Animation controller parameters and states, driven by name. Every trigger
// fired and every state played is kept in a journal, so behaviour that is
// expressed as animation can be checked headless.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

class Animator : public Component {
  FW_COMPONENT(Animator)
 public:
  std::string controller;  // name of the controller asset
  // Without it, switching the object off forgets the parameters and goes back
  // to the entry state, as a freshly shown element expects.
  bool keepAnimatorStateOnDisable = false;
  std::string defaultState;  // the entry state
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  // States that pose the object tree: a state plays the clip of its name.
  std::vector<AnimationClip> clips;
  std::vector<AnimatorTransition> transitions;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool v) {
    bools_[std::string(name)] = v;
    ++changes_;
  }
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int v) {
    ints_[std::string(name)] = v;
    ++changes_;
  }
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float v) {
    floats_[std::string(name)] = v;
    ++changes_;
  }
  float GetFloat(std::string_view name) const;
  // Jumps to a state at a normalised time (0 start, 1 end of its clip). A
  // state with a clip is posed at once and then runs on while enabled.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);

  const AnimationClip* FindClip(std::string_view name) const;
  const std::string& currentState() const { return currentState_; }
  // Told the name of every state entered (state-enter behaviours).
  Event<const std::string&> onStateEnter;
  float normalizedTime() const { return normalizedTime_; }
  // "trigger:Name", "reset:Name", "play:State" in the order they happened:
  // at least the latest kJournalKeep, so that a long session does not keep
  // every step it ever took.
  static constexpr size_t kJournalKeep = 16;
  const std::vector<std::string>& journal() const { return journal_; }
  // How often a trigger was fired, over the whole life of the animator.
  int TriggerCount(std::string_view name) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Pose();
  void Journal(std::string entry);
  bool Holds(const AnimatorTransition& t) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::string currentState_;
  float normalizedTime_ = 0.f;
  std::vector<std::string> journal_;
  // The objects the playing clip drives, found once per clip.
  AnimationBindings bindings_;
  std::map<std::string, int, std::less<>> triggerCounts_;
  // The last pose left out the transforms: they are posed once the world is seen.
  bool transformsBehind_ = false;
  // Counts changes of the parameters and the state: the transitions without a
  // trigger hold or fail as they did at the last check until one comes.
  std::uint64_t changes_ = 0;
  std::uint64_t checkedAt_ = ~std::uint64_t{0};
  size_t checkedTransitions_ = 0;
};

}  // namespace fw
