#pragma once
// Behaviour attached to a game object. The world calls the life-cycle steps in
// this order: Awake (once, when first active), OnEnable, Start (once, before
// the first Update), Update, LateUpdate (every frame while active and
// enabled), OnDisable, OnDestroy.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object_ref.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_scheduler.h"

namespace fw {

class GameObject;
class Transform;
class World;

// Gives a component class its registered type name.
#define FW_COMPONENT(TypeName)                                          \
 public:                                                                \
  static constexpr std::string_view kTypeName = #TypeName;              \
  std::string_view typeName() const override { return kTypeName; }      \
                                                                        \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual std::string_view typeName() const = 0;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T = Component>
  Ref<T> ref() {
    return Ref<T>(static_cast<T*>(this), token());
  }

  // Routines hosted by this component: they stop when it is destroyed or its
  // object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // Stops the routine remembered by `handle` (if still running) and starts
  // `routine` in its place.
  void RestartRoutine(RoutineHandle& handle, Routine routine);
  bool IsRunning(RoutineHandle handle) const;

  // Delayed calls by operation name. Operations are registered once, usually
  // in the constructor.
  void Invoke(std::string_view op, float delay);
  void InvokeRepeating(std::string_view op, float delay, float repeatRate);
  void CancelInvoke(std::string_view op = {});
  bool IsInvoking(std::string_view op = {}) const;
  void RegisterOperation(std::string name, std::function<void()> fn);
  bool HasOperation(std::string_view op) const;
  // Calls a registered operation now; unknown names are logged, not fatal.
  void CallOperation(std::string_view op);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waiting in the world's start list
  size_t worldSlot_ = 0;      // place in the world's component list
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  std::unordered_map<std::string, std::function<void()>> operations_;
};

}  // namespace fw
