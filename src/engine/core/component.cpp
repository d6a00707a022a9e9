/*
 * Implements the parts of a component that need its object or its world. Routines and delayed
 * calls are forwarded to the world's schedulers with the component as their owner, which is how
 * the calls that stop or cancel everything find what belongs to it. Named operations stay in the
 * component's own map. Most calls reach the world through the game object, so they need the
 * component to be attached first.
 */
#include "engine/core/component.h"

#include <mutex>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

size_t Component::ClassSlotOf(const std::type_info& type) {
  // The mutex guards a table shared by all components; `ClassSlot` caches the result, so an object
  // normally locks just once.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, size_t> slots;
  std::lock_guard lock(mutex);
  const std::type_index key(type);
  if (auto it = slots.find(key); it != slots.end()) return it->second;
  // The size is read before the insertion, so slots count up from 0 without gaps.
  return slots.emplace(key, slots.size()).first->second;
}

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !DestroyRequested();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored even when nothing else can happen yet.
  if (!gameObject_ || DestroyRequested()) return;
  World& w = world();
  w.RefreshLive(this);
  if (enabled) {
    if (gameObject_->activeInHierarchy() && w.batchDepth_ == 0) w.ActivateComponent(this);
  } else if (enabledCalled_) {
    // Cleared before the callback, so toggling the component inside `OnDisable` cannot deliver it
    // twice for one `OnEnable`.
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || DestroyRequested()) {
    Log::Errorf("Routine couldn't be started because the game object '{}' is inactive!",
                gameObject_ ? gameObject_->name() : std::string("?"));
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) { world().routines().Stop(handle); }
void Component::StopAllRoutines() { world().routines().StopAll(this); }

void Component::RestartRoutine(RoutineHandle& handle, Routine routine) {
  // The old routine stops even if the new one is refused; the handle is then empty.
  StopRoutine(handle);
  handle = StartRoutine(std::move(routine));
}

bool Component::IsRunning(RoutineHandle handle) const { return world().routines().IsRunning(handle); }

void Component::RegisterOperation(std::string name, std::function<void()> fn) {
  // Registering a name again replaces its function.
  operations_[std::move(name)] = std::move(fn);
}

bool Component::HasOperation(std::string_view op) const {
  return operations_.find(std::string(op)) != operations_.end();
}

CallId Component::Invoke(std::function<void()> fn, float delay) {
  return world().delayedCalls().Add(this, std::move(fn), delay);
}

CallId Component::InvokeRepeating(std::function<void()> fn, float delay, float repeatRate) {
  return world().delayedCalls().Add(this, std::move(fn), delay, repeatRate);
}

void Component::CancelInvoke(CallId id) { world().delayedCalls().Cancel(id); }
void Component::CancelInvoke() { world().delayedCalls().CancelAll(this); }
bool Component::IsInvoking(CallId id) const { return world().delayedCalls().IsPending(id); }
bool Component::IsInvoking() const { return world().delayedCalls().AnyPending(this); }

void Component::CallOperation(std::string_view op) {
  auto it = operations_.find(std::string(op));
  if (it == operations_.end()) {
    Log::Errorf("Trying to Invoke method: {}.{} couldn't be called.", typeName(), op);
    return;
  }
  auto fn = it->second;  // the operation may register or remove operations
  fn();
}

}  // namespace fw
