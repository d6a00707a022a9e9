#pragma once
// Behaviour attached to a game object. The world calls the life-cycle steps in
// this order: Awake (once, when first active), OnEnable, Start (once, before
// the first Update), Update, LateUpdate (every frame while active and
// enabled, for classes that override them), OnDisable, OnDestroy.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/routines/delayed_calls.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_scheduler.h"

namespace fw {

class GameObject;
class Transform;
class World;

// Which per-frame steps a component class has: the world visits a component
// for Update (LateUpdate) only if its class overrides that step.
struct FrameSteps {
  bool update = true;
  bool lateUpdate = true;
};

// Gives a component class its registered type name and tells the world which
// per-frame steps the class overrides. `&TypeName::Update` names the class
// that declares the step, so a class inheriting an override keeps ticking.
// A subclass that skips this macro is taken to have both steps.
#define FW_COMPONENT(TypeName)                                                                     \
 public:                                                                                           \
  static constexpr std::string_view kTypeName = #TypeName;                                         \
  std::string_view typeName() const override { return kTypeName; }                                 \
                                                                                                   \
 private:                                                                                          \
  ::fw::FrameSteps frameSteps() const override {                                                   \
    if (typeid(*this) != typeid(TypeName)) return {};                                              \
    return {!std::is_same_v<decltype(&TypeName::Update), void (::fw::Component::*)()>,             \
            !std::is_same_v<decltype(&TypeName::LateUpdate), void (::fw::Component::*)()>};        \
  }

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual std::string_view typeName() const = 0;

  // A small number for the object's class, the same for every component of
  // that class: casts are answered from a table indexed by it.
  size_t ClassSlot() const {
    if (classSlot_ == kNoSlot) classSlot_ = ClassSlotOf(typeid(*this));
    return classSlot_;
  }

  // The creation number: components made later have larger ones.
  std::uint64_t creationNumber() const { return seq_; }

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

  // Delayed calls: a member function of the component or a closure, run on
  // scaled time. The id cancels one call; CancelInvoke() cancels them all.
  CallId Invoke(std::function<void()> fn, float delay);
  CallId InvokeRepeating(std::function<void()> fn, float delay, float repeatRate);
  template <typename C>
  CallId Invoke(void (C::*fn)(), float delay) {
    return Invoke(MemberCall(fn), delay);
  }
  template <typename C>
  CallId InvokeRepeating(void (C::*fn)(), float delay, float repeatRate) {
    return InvokeRepeating(MemberCall(fn), delay, repeatRate);
  }
  void CancelInvoke(CallId id);
  void CancelInvoke();
  bool IsInvoking(CallId id) const;
  bool IsInvoking() const;

  // Operations by name, for data that names what to call (animation events).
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
  template <typename C>
  std::function<void()> MemberCall(void (C::*fn)()) {
    static_assert(std::is_base_of_v<Component, C>, "Invoke takes a member of the calling component");
    C* self = static_cast<C*>(this);
    return [self, fn] { (self->*fn)(); };
  }

  friend class GameObject;
  friend class World;

  // Classes without FW_COMPONENT tick as before: both steps.
  virtual FrameSteps frameSteps() const { return {}; }

  static constexpr size_t kNoSlot = static_cast<size_t>(-1);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waiting in the world's start list
  size_t worldSlot_ = kNoSlot;  // place in the world's component list
  std::uint64_t seq_ = 0;       // creation number: the order of the frame's steps
  mutable size_t classSlot_ = kNoSlot;
  static size_t ClassSlotOf(const std::type_info& type);
  FrameSteps steps_{false, false};  // the class's steps, read once at registration
  bool live_ = false;           // on the world's step lists (active and enabled)
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  std::unordered_map<std::string, std::function<void()>> operations_;
};

// dynamic_cast<T*>(c), worked out once per class of component: where a T
// sits inside an object of a given class never changes, so later casts are a
// table look-up. Lookups by type run every frame.
template <typename T>
T* ComponentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  constexpr size_t kSlots = 512;
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MAX;
  // 0: not worked out yet; else the offset, one up when not negative.
  static std::atomic<std::ptrdiff_t> table[kSlots];
  const size_t slot = c->ClassSlot();
  if (slot >= kSlots) return dynamic_cast<U*>(c);
  std::ptrdiff_t v = table[slot].load(std::memory_order_relaxed);
  if (v == 0) {
    U* t = dynamic_cast<U*>(c);
    const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    v = !t ? kNotA : offset >= 0 ? offset + 1 : offset;
    table[slot].store(v, std::memory_order_relaxed);
  }
  if (v == kNotA) return nullptr;
  return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + (v > 0 ? v - 1 : v));
}

}  // namespace fw
