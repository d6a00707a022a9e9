#pragma once
// A world holds every object of one running game: the scenes and their
// objects, time, input, the routine scheduler and the platform services. Every
// backend drives it through Frame(dt); tests build a fresh one per case.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/reactive/frame_timers.h"
#include "engine/reactive/signal_bus.h"
#include "engine/routines/delayed_calls.h"
#include "engine/routines/routine_scheduler.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace fw {

// Fixed places in World::Frame for work from outside the objects, run in
// this order. Each slot has one purpose, so the order of two kinds of work
// never depends on which was set up first; hooks in one slot run in the order
// they were added.
enum class FrameSlot {
  ScriptedInput,      // scripted gestures handed to the input before it is read
  PlatformCallbacks,  // platform services (ad network, store) answer on the main thread,
                      // also before the input is read
  Tools,              // tools steering a running game (previews), after Update, routines
                      // and delayed calls, before LateUpdate
  Animation,          // tweens, after LateUpdate
  Render,             // drawing the frame
  EndOfFrame,         // after end-of-frame routines, before deferred destruction
};
inline constexpr size_t kFrameSlotCount = static_cast<size_t>(FrameSlot::EndOfFrame) + 1;

struct WorldServices {
  // Any left empty gets a default owned by the world.
  IClock* clock = nullptr;
  IRandomSource* random = nullptr;
  IPreferences* preferences = nullptr;  // default: in memory
};

class World {
 public:
  explicit World(WorldServices services = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame: input, Start/Update, routines, delayed calls and timers, LateUpdate,
  // animation, render, end-of-frame routines, deferred destruction.
  void Frame(float dt);

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Destruction happens at the end of the frame (or after `delay` seconds).
  void Destroy(GameObject* object, float delay = 0.f);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);
  // Tears down every object now (OnDisable/OnDestroy run), e.g. before the
  // services the objects use go away.
  void DestroyAllObjects();

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (const TypeIndex* index = IndexOf<T>()) {
      for (Component* c : index->items)
        if (!c->DestroyRequested() && (includeInactive || c->gameObject().activeInHierarchy()))
          return static_cast<T*>(c);
      return nullptr;
    }
    for (Component* c : components_)
      if (c && !c->DestroyRequested() && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = ComponentCast<T>(c)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if (const TypeIndex* index = IndexOf<T>()) {
      for (Component* c : index->items)
        if (!c->DestroyRequested() && (includeInactive || c->gameObject().activeInHierarchy()))
          out.push_back(static_cast<T*>(c));
      return out;
    }
    for (Component* c : components_)
      if (c && !c->DestroyRequested() && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    return out;
  }
  // Keeps the components of T (and its subclasses) in a list of their own
  // from now on, in creation order, so the two finds above cost what exists
  // of T instead of every component: for types looked up every frame (the
  // renderer's meshes and lights, the canvases of a ray cast). Calling it
  // again costs a lookup.
  template <typename T>
  void IndexType() {
    const size_t slot = TypeIndexSlot<T>();
    if (slot < indexes_.size() && indexes_[slot]) return;
    if (slot >= indexes_.size()) indexes_.resize(slot + 1);
    auto index = std::make_unique<TypeIndex>();
    index->matches = [](const Component* c) { return ComponentCast<T>(const_cast<Component*>(c)) != nullptr; };
    for (Component* c : components_)
      if (c && index->matches(c)) index->items.push_back(c);
    indexes_[slot] = std::move(index);
    indexList_.push_back(indexes_[slot].get());
  }
  std::vector<GameObject*> RootObjects(const Scene* scene = nullptr) const;
  int ObjectCount() const;
  // How many components the frame visits for Update and for LateUpdate: only
  // those whose class has the step and that are active and enabled.
  size_t UpdateListSize() const;
  size_t LateUpdateListSize() const;

  // Scenes. LoadScene takes effect at the start of the next frame, as on a
  // device; LoadSceneNow builds at once (boot code and tools). A failed load
  // is logged, or handed to the caller through `error` instead.
  void SetSceneSource(ISceneSource* source) { sceneSource_ = source; }
  void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string* error = nullptr);
  void UnloadScene(std::string_view name);
  Scene* activeScene() const { return activeScene_; }
  Scene* GetSceneByName(std::string_view name) const;
  std::vector<Scene*> LoadedScenes() const;
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;
  // A requested load that could not build its scene (name, error).
  Event<const std::string&, const std::string&> sceneLoadFailed;
  // Raised right before a component's Awake: the place where the composition
  // root hands services to objects built from data.
  Event<Component&> componentAwaking;

  // Application pause and resume: true when the application goes to the
  // background, false when it comes back. The window backend reports them
  // through SetPaused; the event is raised only on a change.
  Event<bool> applicationPause;
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Whether anything shows this world (a window, a page, a test that looks).
  // A headless run shows nothing, and what only changes the picture may wait
  // until it is seen (AnimatorCullingMode).
  void SetSeen(bool seen) { seen_ = seen; }
  bool seen() const { return seen_; }

  // Runs the steps between object creation and Awake as one unit: components
  // added inside get Awake/OnEnable only when the outermost batch ends, once
  // all their fields and references are in place.
  class LifecycleBatch {
   public:
    explicit LifecycleBatch(World& w) : world_(w) { ++world_.batchDepth_; }
    ~LifecycleBatch() { world_.EndBatch(); }
    LifecycleBatch(const LifecycleBatch&) = delete;
    LifecycleBatch& operator=(const LifecycleBatch&) = delete;

   private:
    World& world_;
  };

  // Time and services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Screen& screen() { return screen_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  const IClock& clock() const { return *clock_; }
  Random& random() { return random_->Shared(); }
  IRandomSource& randomSource() { return *random_; }
  IPreferences& preferences() { return *preferences_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  // Timers and intervals on this world's frame clock (reactive Timer/Interval).
  FrameTimers& timers() { return timers_; }
  // The world's message bus.
  SignalBus& signals() { return signals_; }

  using HookId = std::uint64_t;
  HookId AddFrameHook(FrameSlot slot, std::function<void(float dt)> fn);
  // Safe from inside a hook: a removed hook that has not run this frame does
  // not run.
  void RemoveFrameHook(HookId id);

  // Per-world registry of the objects the game reaches by type (the one game
  // controller, managers). Not owning.
  template <typename T>
  void SetService(T* service) {
    const size_t slot = ServiceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
    services_[slot] = service;
  }
  // A service the world owns, made by `make` on first use and freed after
  // every object of the world is gone.
  template <typename T, typename Make>
  T& OwnedService(Make&& make) {
    if (T* t = GetService<T>()) return *t;
    std::shared_ptr<T> owned = make();
    ownedServices_.push_back(owned);
    SetService<T>(owned.get());
    return *owned;
  }
  // Modules and controllers ask for services every frame: a lookup is an
  // index into a small array, each type's index fixed on its first use.
  template <typename T>
  T* GetService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;

  static size_t NextServiceSlot();
  template <typename T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  struct TypeIndex {
    bool (*matches)(const Component*);
    std::vector<Component*> items;  // by creation number
  };
  static size_t NextTypeIndexSlot();
  template <typename T>
  static size_t TypeIndexSlot() {
    static const size_t slot = NextTypeIndexSlot();
    return slot;
  }
  template <typename T>
  const TypeIndex* IndexOf() const {
    const size_t slot = TypeIndexSlot<T>();
    return slot < indexes_.size() ? indexes_[slot].get() : nullptr;
  }

  void RegisterComponent(Component* c);
  void ActivateComponent(Component* c);    // Awake if due, then OnEnable if enabled
  void DeactivateComponent(Component* c);  // OnDisable if enabled, stop routines
  void EndBatch();
  void RunStarts();
  void RunHooks(FrameSlot slot, float dt);
  void ProcessSceneLoads();
  void ProcessDestroys();
  void DestroyTree(GameObject* root);
  void DestroyComponentNow(Component* c);
  void DestroyScene(Scene* scene);
  Scene* NewScene(std::string name);
  void CompactComponents();  // not while a frame walks the lists

  std::unique_ptr<IClock> ownedClock_;
  std::unique_ptr<IRandomSource> ownedRandom_;
  std::unique_ptr<IPreferences> ownedPreferences_;
  IClock* clock_;
  IRandomSource* random_;
  IPreferences* preferences_;

  Time time_;
  Screen screen_;
  Input input_;
  RoutineScheduler routines_;
  DelayedCalls delayedCalls_;
  FrameTimers timers_;
  SignalBus signals_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Dead objects still listed (every walk of the list skips them): they are
  // dropped in one pass once they are half of it, not after every teardown.
  size_t deadObjects_ = 0;
  // Components in creation order. A removal leaves a null in its slot; the
  // nulls are squeezed out once they are a quarter of the list, so removing
  // costs O(1) amortised and the order never changes.
  class ComponentList {
   public:
    explicit ComponentList(size_t Component::*slot) : slot_(slot) {}
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
    size_t size() const { return items_.size(); }  // nulls included
    size_t Count() const { return items_.size() - holes_; }
    Component* operator[](size_t i) const { return items_[i]; }
    // Spelled out: clang cannot use a deduced type in the templates above.
    std::vector<Component*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Component*>::const_iterator end() const { return items_.end(); }

   private:
    std::vector<Component*> items_;
    size_t holes_ = 0;
    size_t Component::*slot_;
  };
  ComponentList components_{&Component::worldSlot_};
  // The components whose class has Update (LateUpdate) and that are active
  // and enabled now, in creation order, so a frame costs what is live and not
  // what exists. Kept sorted by creation number: a component that comes back
  // takes its old place. A removal leaves a hole (walks go on by index).
  class LiveList {
   public:
    void Insert(Component* c);
    void Remove(Component* c);
    void Compact();
    size_t size() const { return items_.size(); }  // holes included
    size_t Count() const { return items_.size() - holes_; }
    Component* operator[](size_t i) const { return items_[i]; }
    std::uint64_t seq(size_t i) const { return seqs_[i]; }
    size_t After(std::uint64_t seq) const;  // index of the first entry made after `seq`
    bool grew = false;  // set by Insert: a walk finds its place again

   private:
    std::vector<Component*> items_;
    std::vector<std::uint64_t> seqs_;
    size_t holes_ = 0;
  };
  LiveList updateList_;
  LiveList lateUpdateList_;
  std::uint64_t nextSeq_ = 0;
  // Puts `c` on or takes it off the step lists after a change of its enabled
  // flag or its object's activity.
  void RefreshLive(Component* c);
  template <typename Step>
  void WalkLive(LiveList& list, std::uint64_t end, Step step);
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batchPending_;
  int batchDepth_ = 0;
  // While a frame walks the lists by index they are not compacted: a step that
  // destroys at once leaves a null and the walk goes on in order.
  bool inFrame_ = false;

  // Held by Ref: a DestroyImmediate may free them before the frame ends.
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroy_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keepScene_ = nullptr;  // objects kept across loads
  int nextSceneHandle_ = 0;
  ISceneSource* sceneSource_ = nullptr;
  struct SceneRequest {
    std::string name;
    LoadSceneMode mode;
  };
  std::vector<SceneRequest> sceneRequests_;

  struct Hook {
    HookId id;
    std::function<void(float)> fn;  // empty once removed; erased at the end of the frame
  };
  std::array<std::vector<Hook>, kFrameSlotCount> hooks_;
  HookId nextHook_ = 0;

  std::vector<void*> services_;  // by ServiceSlot<T>()
  std::vector<std::unique_ptr<TypeIndex>> indexes_;  // by TypeIndexSlot<T>()
  std::vector<TypeIndex*> indexList_;                // the same, for the walks at add and removal
  std::vector<std::shared_ptr<void>> ownedServices_;
  bool paused_ = false;
  bool seen_ = true;
};

}  // namespace fw
