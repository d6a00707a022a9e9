#include "engine/animation/animator.h"

#include <algorithm>

namespace fw {

void Animator::SetTrigger(std::string_view name) {
  triggers_[std::string(name)] = true;
  journal_.push_back("trigger:" + std::string(name));
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_[std::string(name)] = false;
  journal_.push_back("reset:" + std::string(name));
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

void Animator::Play(std::string_view state, int, float) {
  currentState_ = std::string(state);
  journal_.push_back("play:" + currentState_);
}

int Animator::TriggerCount(std::string_view name) const {
  const std::string entry = "trigger:" + std::string(name);
  return static_cast<int>(std::count(journal_.begin(), journal_.end(), entry));
}

}  // namespace fw
