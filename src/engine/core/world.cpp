/*
 * Owns the objects and scenes and drives them frame by frame. Components register here when
 * attached, take a rising sequence number, and are then awakened, enabled, started and updated in
 * an order built on it. Frame runs hooks, scene loads, starts, updates, routines and late updates
 * in a fixed order, and carries out requested destruction near its end. Callbacks can add, disable
 * or destroy things at almost any point, so lists are blanked and compacted later, flags are set
 * before callbacks, and waiting items are held by Ref.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"

namespace fw {

World::World(WorldServices services)
    : clock_(services.clock),
      random_(services.random),
      preferences_(services.preferences),
      routines_(time_),
      delayedCalls_(time_) {
  // Services passed in are borrowed; a default is made and owned only for those left null.
  if (!clock_) {
    ownedClock_ = std::make_unique<SystemClock>();
    clock_ = ownedClock_.get();
  }
  if (!random_) {
    const auto seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    ownedRandom_ = std::make_unique<SeededRandomSource>(seed);
    random_ = ownedRandom_.get();
  }
  if (!preferences_) {
    ownedPreferences_ = std::make_unique<MemoryPreferences>();
    preferences_ = ownedPreferences_.get();
  }
  // CreateObject gives parentless objects the active scene, so one has to exist from the start.
  activeScene_ = NewScene("Untitled");
  activeScene_->isLoaded = true;
}

World::~World() {
  DestroyAllObjects();
}

void World::DestroyAllObjects() {
  // Nothing waiting to start outlives this: the queue is let go in one pass,
  // not searched once per component (a world that never ran a frame, such as
  // the asset library's prototypes, has every component in it).
  for (Component* c : pendingStart_)
    if (c) c->startQueued_ = false;
  pendingStart_.clear();
  // Every object gets OnDisable/OnDestroy, roots first in creation order.
  std::vector<Ref<GameObject>> roots;
  // Held by Ref, since the callbacks of one root may destroy another before its turn.
  for (auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o->ref());
  for (auto& r : roots)
    if (GameObject* o = r.get()) DestroyTree(o);
  objects_.clear();
  deadObjects_ = 0;
  CompactComponents();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
}

size_t World::NextServiceSlot() {
  // The counter is shared by all worlds in the process, so a slot number is not handed out twice.
  static std::atomic<size_t> next{0};
  return next++;
}

size_t World::NextTypeIndexSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// ---- objects ---------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->scene_ = parent->gameObject().scene_;
    // Passing false keeps the fresh local pose, so the new object sits at its parent's origin
    // instead of the world's.
    raw->transform().SetParent(parent, false);
  } else {
    raw->scene_ = activeScene_;
  }
  return raw;
}

void World::RegisterComponent(Component* c) {
  components_.Add(c);
  // Numbers only rise, so appending keeps each type index sorted by seq_, which the binary search
  // in DestroyComponentNow relies on.
  c->seq_ = nextSeq_++;
  for (TypeIndex* index : indexList_)
    if (index->matches(c)) index->items.push_back(c);
  // Read once and kept, so RefreshLive adds to and removes from the same lists.
  c->steps_ = c->frameSteps();
  RefreshLive(c);
  c->startQueued_ = true;
  pendingStart_.push_back(c);
  if (batchDepth_ > 0) {
    batchPending_.push_back(c);
    return;
  }
  if (c->gameObject().activeInHierarchy()) ActivateComponent(c);
}

// Brings a component up as far as its state allows. Awake runs once in its life, OnEnable once per
// switch-on, and both flags are set before the call so that re-entry cannot repeat it. Start is
// only queued here.
void World::ActivateComponent(Component* c) {
  if (c->DestroyRequested()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    componentAwaking(*c);
    c->Awake();
    // Awake may have deactivated the object or disabled the component.
    if (!c->gameObject().activeInHierarchy() || c->DestroyRequested()) return;
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
  // RunStarts drops components that are switched off, so one that comes back unstarted has to
  // queue again.
  if (!c->started_ && !c->startQueued_ && !c->DestroyRequested()) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

// Routines end with deactivation, but delayed calls stay registered until the component is
// destroyed.
void World::DeactivateComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  routines_.StopAll(c);
}

void World::EndBatch() {
  // With nested batches, only the end of the outermost one wakes the waiting components.
  if (--batchDepth_ > 0) return;
  // By Ref: an Awake may destroy at once an object still waiting here.
  std::vector<Ref<Component>> pending;
  pending.reserve(batchPending_.size());
  for (Component* c : batchPending_) pending.push_back(c->ref());
  batchPending_.clear();
  for (auto& r : pending)
    if (Component* c = r.get())
      if (c->gameObject().activeInHierarchy() && !c->DestroyRequested()) ActivateComponent(c);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->DestroyRequested()) return;
  // Until the time comes the object is not marked, so it stays alive and findable; ProcessDestroys
  // makes the real request.
  if (delay > 0.f) {
    timedDestroy_.push_back({object->ref(), time_.time + delay});
    return;
  }
  // The whole subtree is on its way out from now on.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->MarkDestroyRequested();
    for (auto& c : o->components_) c->MarkDestroyRequested();
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
  // Only the top is queued. The marks below it make later requests for a descendant return early.
  pendingDestroy_.push_back(object->ref());
}

void World::Destroy(Component* component) {
  if (!component || component->DestroyRequested()) return;
  component->MarkDestroyRequested();
  pendingComponentDestroy_.push_back(component->ref());
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  DestroyTree(object);
  CompactComponents();
}

// Runs the closing callbacks and then removes the component from the World's lists, but does not
// free it; the caller does that by erasing it from its owner. A component that never woke gets no
// OnDestroy.
void World::DestroyComponentNow(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  routines_.StopAll(c);
  delayedCalls_.RemoveHost(c);
  c->MarkDestroyRequested();
  c->MarkDead();
  components_.Remove(c);
  for (TypeIndex* index : indexList_) {
    auto& items = index->items;
    // Finds the entry by sequence number, so removal needs no scan of the whole index.
    auto it = std::lower_bound(items.begin(), items.end(), c->seq_,
                               [](const Component* a, std::uint64_t seq) { return a->seq_ < seq; });
    if (it != items.end() && *it == c) items.erase(it);
  }
  if (c->live_) {
    c->live_ = false;
    if (c->steps_.update) updateList_.Remove(c);
    if (c->steps_.lateUpdate) lateUpdateList_.Remove(c);
  }
  c->steps_ = {false, false};  // gone for good: never back on the lists
  if (c->startQueued_) std::erase(pendingStart_, c);
  std::erase(batchPending_, c);
}

void World::DestroyTree(GameObject* root) {
  // Collect depth first, then tear down leaves before their parents so that
  // no transform is freed while a child still points at it.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
  // The entire tree is marked before the first callback, so no callback sees a doomed relative as
  // alive.
  for (GameObject* o : order) {
    o->MarkDestroyRequested();
    for (auto& c : o->components_) c->MarkDestroyRequested();
  }
  // All OnDisable calls come before the first OnDestroy. Clearing enabledCalled_ here keeps
  // DestroyComponentNow from calling OnDisable a second time.
  for (GameObject* o : order)
    for (auto& c : o->components_) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  for (GameObject* o : order)
    for (auto& c : o->components_) DestroyComponentNow(c.get());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    o->MarkDead();
    o->transform().DetachFromParent();
    o->components_.clear();
  }
  deadObjects_ += order.size();
  // Dead objects stay in objects_ until they exceed half of it, which spares a sweep per destroy:
  // of 100 entries, 50 dead are left and 51 trigger the sweep. Searches must therefore check
  // IsAlive.
  if (deadObjects_ * 2 > objects_.size()) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p->token()->alive; });
    deadObjects_ = 0;
  }
}

void World::ProcessDestroys() {
  // The small margin counts a time that falls just short through rounding as reached: a target of
  // 2.0 is due at 1.999995.
  for (auto& t : timedDestroy_)
    if (time_.time + 1e-5 >= t.at) {
      if (GameObject* o = t.object.get()) Destroy(o);
      t.object.reset();
    }
  std::erase_if(timedDestroy_, [](const TimedDestroy& t) { return !t.object; });

  // Destruction steps may request more destruction; loop until settled.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapping first lets callbacks queue further requests into the emptied member, which the next
    // round picks up.
    comps.swap(pendingComponentDestroy_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;  // went with its object already
      // The owner is fetched first, because the erase below frees the component.
      GameObject& owner = c->gameObject();
      DestroyComponentNow(c);
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(pendingDestroy_);
    // An object whose ancestor is also pending goes with that ancestor.
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyTree(o);
  }
  CompactComponents();
}

// The component stores its own position through slot_, which lets Remove find it without a search.
void World::ComponentList::Add(Component* c) {
  c->*slot_ = items_.size();
  items_.push_back(c);
}

void World::ComponentList::Remove(Component* c) {
  const size_t slot = c->*slot_;
  if (slot == Component::kNoSlot) return;
  c->*slot_ = Component::kNoSlot;
  if (slot < items_.size() && items_[slot] == c) {
    // Blanked instead of erased, so the positions stored in other components stay right.
    items_[slot] = nullptr;
    ++holes_;
    return;
  }
  for (auto& p : items_)
    if (p == c) {
      p = nullptr;
      ++holes_;
    }
}

void World::ComponentList::Compact() {
  // Compacts only once a quarter of the entries are holes: with 100 entries, 24 holes stay and 25
  // are removed.
  if (holes_ == 0 || holes_ * 4 < items_.size()) return;
  std::erase(items_, nullptr);
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->*slot_ = i;
  holes_ = 0;
}

// Keeps the update lists in step with the enabled and active state. Components with neither step
// never enter them, and live_ prevents adding or removing twice.
void World::RefreshLive(Component* c) {
  if (!c->steps_.update && !c->steps_.lateUpdate) return;
  const bool live = c->enabled_ && c->gameObject_ && c->gameObject_->activeInHierarchy();
  if (live == c->live_) return;
  c->live_ = live;
  if (live) {
    if (c->steps_.update) updateList_.Insert(c);
    if (c->steps_.lateUpdate) lateUpdateList_.Insert(c);
  } else {
    if (c->steps_.update) updateList_.Remove(c);
    if (c->steps_.lateUpdate) lateUpdateList_.Remove(c);
  }
}

// seqs_ and items_ run in parallel, sorted by sequence number. A removed entry keeps its number,
// so a component switched off and on again usually finds its old place without shifting the
// arrays.
void World::LiveList::Insert(Component* c) {
  const auto at = std::lower_bound(seqs_.begin(), seqs_.end(), c->seq_);
  const size_t i = static_cast<size_t>(at - seqs_.begin());
  if (at != seqs_.end() && *at == c->seq_) {
    if (!items_[i]) --holes_;
    items_[i] = c;  // back in its old place
  } else {
    seqs_.insert(at, c->seq_);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), c);
  }
  // Tells a running WalkLive that its index may no longer fit.
  grew = true;
}

void World::LiveList::Remove(Component* c) {
  const auto at = std::lower_bound(seqs_.begin(), seqs_.end(), c->seq_);
  const size_t i = static_cast<size_t>(at - seqs_.begin());
  if (at == seqs_.end() || *at != c->seq_ || items_[i] != c) return;
  items_[i] = nullptr;
  ++holes_;
}

void World::LiveList::Compact() {
  if (holes_ == 0 || holes_ * 4 < items_.size()) return;
  size_t k = 0;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]) {
      // Both arrays move together and in order, which keeps the numbers sorted for the binary
      // searches.
      items_[k] = items_[i];
      seqs_[k] = seqs_[i];
      ++k;
    }
  items_.resize(k);
  seqs_.resize(k);
  holes_ = 0;
}

size_t World::LiveList::After(std::uint64_t seq) const {
  return static_cast<size_t>(std::upper_bound(seqs_.begin(), seqs_.end(), seq) - seqs_.begin());
}

void World::CompactComponents() {
  if (inFrame_) return;  // ProcessDestroys compacts once the walks are done
  components_.Compact();
  updateList_.Compact();
  lateUpdateList_.Compact();
}

void World::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  applicationPause(paused);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves to the kept scene, even when a child was passed, because scenes are
  // destroyed by their roots.
  GameObject* root = &object->transform().root()->gameObject();
  if (!keepScene_) {
    keepScene_ = NewScene("DontDestroyOnLoad");
    keepScene_->isLoaded = true;
  }
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = keepScene_;
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
}

// Searches in creation order, so among equal names the oldest active object wins.
GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

// A null scene means the roots of all scenes.
std::vector<GameObject*> World::RootObjects(const Scene* scene) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->IsAlive() && !o->transform().parent() && (!scene || o->scene_ == scene))
      out.push_back(o.get());
  return out;
}

size_t World::UpdateListSize() const { return updateList_.Count(); }
size_t World::LateUpdateListSize() const { return lateUpdateList_.Count(); }

int World::ObjectCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(),
                                        [](const auto& o) { return o->IsAlive(); }));
}

// ---- scenes ----------------------------------------------------------------

Scene* World::NewScene(std::string name) {
  auto s = std::make_unique<Scene>();
  s->name = std::move(name);
  s->handle = ++nextSceneHandle_;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  return raw;
}

Scene* World::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->isLoaded && s->name == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->isLoaded && s.get() != keepScene_) out.push_back(s.get());
  return out;
}

void World::LoadScene(std::string name, LoadSceneMode mode) {
  // Only queued; the load happens in the next ProcessSceneLoads, before that frame's starts and
  // updates.
  sceneRequests_.push_back({std::move(name), mode});
}

void World::DestroyScene(Scene* scene) {
  for (GameObject* r : RootObjects(scene)) DestroyTree(r);
  // The Scene record itself stays in scenes_, since LoadSceneNow calls this while walking that
  // list.
  scene->isLoaded = false;
  sceneUnloaded(*scene);
}

// Loads at once instead of waiting for the frame. On failure the half-built objects and the new
// scene record are removed, the former active scene is restored, and the failure event is raised.
bool World::LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string* error) {
  if (!sceneSource_) {
    const std::string msg = "no scene source to load scene '" + std::string(name) + "'";
    Log::Error(msg);
    if (error) *error = msg;
    sceneLoadFailed(std::string(name), msg);
    return false;
  }
  Scene* scene = NewScene(std::string(name));
  Scene* previousActive = activeScene_;
  activeScene_ = scene;  // objects built now belong to the new scene
  std::string err;
  bool ok;
  {
    // The old scene goes only once the new one has built, so a failed load
    // loses nothing; the new objects wake after the old ones are gone.
    LifecycleBatch batch(*this);
    ok = sceneSource_->BuildScene(*this, *scene, &err);
    if (!ok) {
      for (GameObject* r : RootObjects(scene)) DestroyTree(r);
    } else if (mode == LoadSceneMode::Single) {
      for (auto& s : scenes_)
        if (s->isLoaded && s.get() != keepScene_ && s.get() != scene) DestroyScene(s.get());
    }
  }
  CompactComponents();
  if (!ok) {
    const std::string msg = "Scene '" + std::string(name) + "' failed to load: " + err;
    // A caller that takes the error reports it itself; logging it as well
    // would show the same fault twice.
    if (error) *error = msg;
    else Log::Error(msg);
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    activeScene_ = previousActive;
    sceneLoadFailed(std::string(name), msg);
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    // The new scene is not marked loaded yet; being the active one is what keeps it from being
    // erased here.
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) {
      return !s->isLoaded && s.get() != activeScene_;
    });
  }
  scene->isLoaded = true;
  if (mode == LoadSceneMode::Additive && previousActive && previousActive->isLoaded)
    activeScene_ = previousActive;  // additive loads leave the active scene alone
  sceneLoaded(*scene, mode);
  return true;
}

void World::UnloadScene(std::string_view name) {
  if (Scene* s = GetSceneByName(name)) {
    DestroyScene(s);
    CompactComponents();
    if (activeScene_ == s) {
      auto loaded = LoadedScenes();
      // Falls back to the first scene still loaded, or to a new empty one, so that new objects
      // have a scene to belong to.
      activeScene_ = loaded.empty() ? nullptr : loaded.front();
      if (!activeScene_) {
        activeScene_ = NewScene("Untitled");
        activeScene_->isLoaded = true;
      }
    }
  }
}

void World::ProcessSceneLoads() {
  std::vector<SceneRequest> requests;
  // A load requested while these run waits for the next frame.
  requests.swap(sceneRequests_);
  for (auto& r : requests) LoadSceneNow(r.name, r.mode);
}

// ---- frame -----------------------------------------------------------------

World::HookId World::AddFrameHook(FrameSlot slot, std::function<void(float)> fn) {
  hooks_[static_cast<size_t>(slot)].push_back({++nextHook_, std::move(fn)});
  return nextHook_;
}

void World::RemoveFrameHook(HookId id) {
  // Only the function is cleared, as RunHooks may be walking the slot by index; Frame erases the
  // empty entries at its end.
  for (auto& slot : hooks_)
    for (auto& h : slot)
      if (h.id == id) h.fn = nullptr;
}

void World::RunHooks(FrameSlot slot, float dt) {
  std::vector<Hook>& hooks = hooks_[static_cast<size_t>(slot)];
  // Hooks added to this slot meanwhile run from the next frame on.
  const size_t n = hooks.size();
  for (size_t i = 0; i < n; ++i)
    if (hooks[i].fn) {
      auto fn = hooks[i].fn;  // a copy: the hook may remove itself
      fn(dt);
    }
}

void World::RunStarts() {
  // Start runs once, before a component's first Update, only while it is
  // active and enabled; the rest wait. Components added by a Start are
  // started in the same pass.
  // Switched-off components leave the list (activation queues them again), so
  // a scene with many hidden objects does not pay for them every frame.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled() || !c->awoken_) {
      c->startQueued_ = false;
      pendingStart_[i] = nullptr;
      continue;
    }
    c->started_ = true;
    c->startQueued_ = false;
    pendingStart_[i] = nullptr;
    c->Start();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

// Visits components numbered below end. With 3, 7 and 9 listed, if the step at 7 switches on 5 and
// 8, After(7) leads to 8 next, while 5 has been passed and waits for the next walk.
template <typename Step>
void World::WalkLive(LiveList& list, std::uint64_t end, Step step) {
  // In creation order as a walk over every component would go: one that comes
  // alive later in the order during the walk is still visited, one made
  // during the walk waits for the next frame.
  for (size_t i = 0; i < list.size();) {
    Component* c = list[i];
    const std::uint64_t seq = list.seq(i);
    if (seq >= end) break;
    list.grew = false;
    if (c && c->started_ && c->isActiveAndEnabled()) step(c);
    i = list.grew ? list.After(seq) : i + 1;
  }
}

// Advances the world by one step. The order matters: scenes load before starts, starts come before
// updates, and destruction waits until the render and end-of-frame work is done.
void World::Frame(float dt) {
  time_.Advance(dt);
  const float step = time_.deltaTime;

  RunHooks(FrameSlot::ScriptedInput, step);
  RunHooks(FrameSlot::PlatformCallbacks, step);
  input_.BeginFrame(time_.unscaledDeltaTime);
  ProcessSceneLoads();

  RunStarts();
  // Components added from here on first tick next frame, after their Start.
  inFrame_ = true;
  // Both walks share this limit, so a component created during Update does not get LateUpdate
  // before its Start.
  const std::uint64_t end = nextSeq_;
  WalkLive(updateList_, end, [](Component* c) { c->Update(); });

  routines_.ResumeFrame();
  delayedCalls_.RunDue();
  timers_.Tick(time_.deltaTime, time_.unscaledDeltaTime);
  RunHooks(FrameSlot::Tools, step);

  WalkLive(lateUpdateList_, end, [](Component* c) { c->LateUpdate(); });
  inFrame_ = false;

  RunHooks(FrameSlot::Animation, step);
  RunHooks(FrameSlot::Render, step);
  routines_.ResumeEndOfFrame();
  RunHooks(FrameSlot::EndOfFrame, step);

  // Runs after inFrame_ is cleared, as CompactComponents would otherwise return without doing
  // anything.
  ProcessDestroys();
  routines_.Collect();
  for (auto& slot : hooks_) std::erase_if(slot, [](const Hook& h) { return !h.fn; });
}

}  // namespace fw
