#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {
namespace {

// Records every life-cycle step as "name.Step".
class Probe : public Component {
  FW_COMPONENT(Probe)
 public:
  Probe(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  std::function<void()> onAwake;  // set inside a batch, before Awake runs
  std::function<void()> onUpdate;

 protected:
  void Awake() override {
    log_->push_back(id_ + ".Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { log_->push_back(id_ + ".OnEnable"); }
  void Start() override { log_->push_back(id_ + ".Start"); }
  void Update() override {
    log_->push_back(id_ + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_->push_back(id_ + ".LateUpdate"); }
  void OnDisable() override { log_->push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { log_->push_back(id_ + ".OnDestroy"); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

// Kinds that differ only in which per-frame steps their class has. Each logs
// Start and the steps it has.
class Logged : public Component {
 public:
  Logged(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}

 protected:
  void Start() override { Log("Start"); }
  void Log(const char* step) { log_->push_back(id_ + "." + step); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

class DataOnly : public Logged {
  FW_COMPONENT(DataOnly)
 public:
  using Logged::Logged;
};

class UpdateOnly : public Logged {
  FW_COMPONENT(UpdateOnly)
 public:
  using Logged::Logged;

 protected:
  void Update() override { Log("Update"); }
};

class LateOnly : public Logged {
  FW_COMPONENT(LateOnly)
 public:
  using Logged::Logged;

 protected:
  void LateUpdate() override { Log("LateUpdate"); }
};

// Inherits its parent's Update.
class UpdateOnlyChild : public UpdateOnly {
  FW_COMPONENT(UpdateOnlyChild)
 public:
  using UpdateOnly::UpdateOnly;
};

// Adds an Update without its own FW_COMPONENT: the world cannot tell which
// steps it has, so it visits it for both.
class UnmarkedChild : public DataOnly {
 public:
  using DataOnly::DataOnly;

 protected:
  void Update() override { Log("Update"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;
  std::vector<std::string> log;  // outlives the world, which logs on teardown
  World world;
};

TEST_F(LifecycleTest, StepsRunInDocumentedOrderAndUpdatesFollowCreationOrder) {
  GameObject* a = world.CreateObject("a");
  a->AddComponent<Probe>(&log, "a");
  GameObject* b = world.CreateObject("b");
  b->AddComponent<Probe>(&log, "b");
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();

  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                           "a.LateUpdate", "b.LateUpdate"}));
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartWaitsForIt) {
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->transform());
  parent->SetActive(false);
  child->AddComponent<Probe>(&log, "c");
  world.Frame(kDt);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  world.Frame(kDt);
  EXPECT_EQ(log[2], "c.Start");

  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));  // no second Awake
}

TEST_F(LifecycleTest, DisabledComponentSkipsStepsButObjectStaysActive) {
  GameObject* a = world.CreateObject("a");
  auto* p = a->AddComponent<Probe>(&log, "a");
  p->SetEnabled(false);
  log.clear();
  world.Frame(kDt);
  EXPECT_TRUE(log.empty());
  p->SetEnabled(true);
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  GameObject* a = world.CreateObject("a");
  GameObject* child = world.CreateObject("child", &a->transform());
  auto* pa = a->AddComponent<Probe>(&log, "a");
  child->AddComponent<Probe>(&log, "child");
  GameObject* b = world.CreateObject("b");
  b->AddComponent<Probe>(&log, "b");
  world.Frame(kDt);
  Ref<GameObject> aRef = a->ref();
  Ref<GameObject> childRef = child->ref();

  // a destroys itself in its Update; b still updates this frame, a is gone
  // only after the frame's last step.
  pa->onUpdate = [&] { world.Destroy(a); };
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "b.LateUpdate", "a.OnDisable",
                                           "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(aRef);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_EQ(world.ObjectCount(), 1);

  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, TimedDestroyAndComponentDestroy) {
  GameObject* a = world.CreateObject("a");
  auto* p = a->AddComponent<Probe>(&log, "a");
  GameObject* b = world.CreateObject("b");
  world.Destroy(b, 0.1f);
  world.Destroy(p);
  world.Frame(kDt);
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(a->IsAlive());
  EXPECT_EQ(world.ObjectCount(), 2);
  for (int i = 0; i < 6; ++i) world.Frame(kDt);
  EXPECT_EQ(world.ObjectCount(), 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* a = world.CreateObject("a");
  auto* p = a->AddComponent<Probe>(&log, "a");
  world.Frame(kDt);
  p->onUpdate = [&] {
    p->onUpdate = nullptr;
    world.CreateObject("late")->AddComponent<Probe>(&log, "late");
  };
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}));
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.LateUpdate",
                                           "late.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyClassesWithAStepAreOnItsList) {
  using Add = std::function<void(GameObject*, std::vector<std::string>*)>;
  struct Case {
    const char* kind;
    Add add;
    size_t updates, lateUpdates;
    std::vector<std::string> firstFrame;
  };
  const std::vector<Case> cases = {
      {"data only", [](GameObject* o, auto* l) { o->AddComponent<DataOnly>(l, "x"); }, 0, 0, {"x.Start"}},
      {"update only", [](GameObject* o, auto* l) { o->AddComponent<UpdateOnly>(l, "x"); }, 1, 0,
       {"x.Start", "x.Update"}},
      {"late update only", [](GameObject* o, auto* l) { o->AddComponent<LateOnly>(l, "x"); }, 0, 1,
       {"x.Start", "x.LateUpdate"}},
      {"inherited update", [](GameObject* o, auto* l) { o->AddComponent<UpdateOnlyChild>(l, "x"); }, 1,
       0, {"x.Start", "x.Update"}},
      {"subclass without the macro", [](GameObject* o, auto* l) { o->AddComponent<UnmarkedChild>(l, "x"); },
       1, 1, {"x.Start", "x.Update"}},
      {"both steps", [](GameObject* o, auto* l) { o->AddComponent<Probe>(l, "x"); }, 1, 1,
       {"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<std::string> steps;
    World w;
    // An inactive object's components are not visited; they join the lists
    // when the object is shown and leave them when it is hidden again.
    GameObject* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    c.add(hidden, &steps);
    c.add(w.CreateObject("o"), &steps);
    EXPECT_EQ(w.UpdateListSize(), c.updates);
    EXPECT_EQ(w.LateUpdateListSize(), c.lateUpdates);
    w.Frame(kDt);
    EXPECT_EQ(steps, c.firstFrame);
    hidden->SetActive(true);
    EXPECT_EQ(w.UpdateListSize(), 2 * c.updates);
    EXPECT_EQ(w.LateUpdateListSize(), 2 * c.lateUpdates);
    hidden->SetActive(false);
    w.DestroyImmediate(hidden);
    EXPECT_EQ(w.UpdateListSize(), c.updates);
    EXPECT_EQ(w.LateUpdateListSize(), c.lateUpdates);
  }
}

TEST_F(LifecycleTest, StepsFollowCreationOrderAcrossKinds) {
  world.CreateObject("a")->AddComponent<UpdateOnly>(&log, "a");
  world.CreateObject("b")->AddComponent<DataOnly>(&log, "b");
  world.CreateObject("c")->AddComponent<LateOnly>(&log, "c");
  GameObject* d = world.CreateObject("d");
  d->AddComponent<UpdateOnlyChild>(&log, "d");
  d->AddComponent<Probe>(&log, "e");
  world.CreateObject("f")->AddComponent<UnmarkedChild>(&log, "f");
  world.Frame(kDt);
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "d.Update", "e.Update", "f.Update", "c.LateUpdate",
                                           "e.LateUpdate"}));

  // Deactivating and coming back keeps the place in the order.
  d->SetActive(false);
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "f.Update", "c.LateUpdate"}));
  d->SetActive(true);
  log.clear();
  world.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "d.Update", "e.Update", "f.Update", "c.LateUpdate",
                                           "e.LateUpdate"}));
}

// A component woken or enabled by an earlier step of the same frame ticks in
// that frame when it comes later in creation order, and waits when it came
// earlier: the order of a walk over every component.
TEST_F(LifecycleTest, ComingAliveDuringTheFrameKeepsCreationOrder) {
  struct Case {
    const char* waker;
    const char* sleeper;
    std::vector<std::string> frame;
  };
  const std::vector<Case> cases = {
      {"a", "c",
       {"a.Update", "c.OnEnable", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"c", "a",
       {"b.Update", "c.Update", "a.OnEnable", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.waker) + " wakes " + c.sleeper);
    std::vector<std::string> steps;
    World w;
    std::map<std::string, Probe*> probes;
    for (const char* id : {"a", "b", "c"}) probes[id] = w.CreateObject(id)->AddComponent<Probe>(&steps, id);
    w.Frame(kDt);
    probes[c.sleeper]->SetEnabled(false);
    probes[c.waker]->onUpdate = [sleeper = probes[c.sleeper]->ref<Probe>()] {
      if (Probe* s = sleeper.get()) s->SetEnabled(true);
    };
    steps.clear();
    w.Frame(kDt);
    EXPECT_EQ(steps, c.frame);
  }
}

// Destroying at once inside an Update must neither skip nor repeat any other
// component's step that frame.
TEST_F(LifecycleTest, DestroyImmediateDuringUpdateVisitsEveryOtherComponentOnce) {
  struct Case {
    const char* destroyer;
    const char* target;
    std::vector<std::string> frame;
  };
  const std::vector<Case> cases = {
      {"a", "a",
       {"a.Update", "a.OnDisable", "a.OnDestroy", "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}},
      {"b", "a",
       {"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "c.Update", "b.LateUpdate", "c.LateUpdate"}},
      {"b", "c", {"a.Update", "b.Update", "c.OnDisable", "c.OnDestroy", "a.LateUpdate", "b.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.destroyer) + " destroys " + c.target);
    std::vector<std::string> steps;
    World w;
    std::map<std::string, Probe*> probes;
    for (const char* id : {"a", "b", "c"}) probes[id] = w.CreateObject(id)->AddComponent<Probe>(&steps, id);
    // Data-only components around them leave holes in the full list as well.
    w.CreateObject("prop")->AddComponent<DataOnly>(&steps, "prop");
    w.Frame(kDt);
    probes[c.destroyer]->onUpdate = [&w, target = w.Find(c.target)->ref()] {
      if (GameObject* o = target.get()) w.DestroyImmediate(o);
    };
    steps.clear();
    w.Frame(kDt);
    EXPECT_EQ(steps, c.frame);
    steps.clear();
    w.Frame(kDt);
    EXPECT_EQ(steps.size(), 4u);  // the two left, each Update and LateUpdate
    EXPECT_EQ(w.UpdateListSize(), 2u);
  }
}

// A deferred destruction whose object is then destroyed at once, or an
// object destroyed by an Awake while it still waits in the batch, is simply
// gone: nothing reads it afterwards.
TEST_F(LifecycleTest, DestroyImmediateOfSomethingStillQueuedIsSafe) {
  GameObject* a = world.CreateObject("a");
  auto* pa = a->AddComponent<Probe>(&log, "a");
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->transform());
  world.Frame(kDt);
  world.Destroy(pa);
  world.DestroyImmediate(a);
  world.Destroy(child);
  world.DestroyImmediate(parent);
  world.Frame(kDt);
  EXPECT_EQ(world.ObjectCount(), 0);

  log.clear();
  {
    World::LifecycleBatch batch(world);
    auto* killer = world.CreateObject("killer")->AddComponent<Probe>(&log, "killer");
    GameObject* victim = world.CreateObject("victim");
    victim->AddComponent<Probe>(&log, "victim");
    killer->onAwake = [this, victim] { world.DestroyImmediate(victim); };
  }
  EXPECT_EQ(log, (std::vector<std::string>{"killer.Awake", "killer.OnEnable"}));
  EXPECT_EQ(world.ObjectCount(), 1);
}

TEST_F(LifecycleTest, BatchDelaysAwakeUntilAllObjectsExist) {
  GameObject* a = nullptr;
  {
    World::LifecycleBatch batch(world);
    a = world.CreateObject("a");
    a->AddComponent<Probe>(&log, "a");
    world.CreateObject("b", &a->transform())->AddComponent<Probe>(&log, "b");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
  GameObject* a = world.CreateObject("Bomb");
  a->SetTag("MainCamera");
  a->AddComponent<Probe>(&log, "a");
  GameObject* hidden = world.CreateObject("Hidden");
  hidden->AddComponent<Probe>(&log, "h");
  hidden->SetActive(false);
  EXPECT_EQ(world.Find("Bomb"), a);
  EXPECT_EQ(world.Find("Hidden"), nullptr);
  EXPECT_EQ(world.FindWithTag("MainCamera"), a);
  EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 2u);
  EXPECT_EQ(a->transform().Find(""), &a->transform());
}

// Interfaces a component can carry beside its class; the second one sits at
// an offset inside the object, so a cast must move the pointer.
struct Tappable {
  virtual ~Tappable() = default;
  int taps = 0;
};
struct Labelled {
  virtual ~Labelled() = default;
  std::string label = "none";
};
class Knob : public Component, public Tappable, public Labelled {
  FW_COMPONENT(Knob)
};
class BigKnob final : public Knob {
  FW_COMPONENT(BigKnob)
};
class Plain : public Component {
  FW_COMPONENT(Plain)
};

// Lookups by type give what dynamic_cast gives, for every kind of class,
// asked many times and in any order.
TEST_F(LifecycleTest, LookupsByTypeGiveWhatACastGives) {
  GameObject* o = world.CreateObject("Panel");
  Component* plain = o->AddComponent<Plain>();
  Knob* knob = o->AddComponent<Knob>();
  BigKnob* big = o->AddComponent<BigKnob>();
  for (int round = 0; round < 2; ++round) {
    for (auto& c : o->components()) {
      EXPECT_EQ(ComponentCast<Knob>(c.get()), dynamic_cast<Knob*>(c.get()));
      EXPECT_EQ(ComponentCast<BigKnob>(c.get()), dynamic_cast<BigKnob*>(c.get()));
      EXPECT_EQ(ComponentCast<Labelled>(c.get()), dynamic_cast<Labelled*>(c.get()));
      EXPECT_EQ(ComponentCast<const Tappable>(c.get()), dynamic_cast<const Tappable*>(c.get()));
      EXPECT_EQ(ComponentCast<Plain>(c.get()), dynamic_cast<Plain*>(c.get()));
    }
    EXPECT_EQ(o->GetComponent<Labelled>(), static_cast<Labelled*>(knob));
    EXPECT_EQ(o->GetComponent<Plain>(), plain);
    EXPECT_EQ(o->GetComponent<BigKnob>(), big);
    EXPECT_EQ(o->GetComponents<Tappable>().size(), 2u);
  }
  o->GetComponent<Labelled>()->label = "volume";
  EXPECT_EQ(knob->label, "volume");
}

// A type kept in a list of its own finds what the full scan finds, in the
// same order, through additions, removals (at once and at the frame's end),
// subclasses and inactive objects, whether indexed before or after.
TEST_F(LifecycleTest, IndexedTypeFindsWhatTheScanFinds) {
  World scanned;  // the same steps, never indexed: the reference
  struct Pair {
    World& w;
    std::vector<GameObject*> objects;
  };
  Pair a{world, {}}, b{scanned, {}};
  auto names = [](const std::vector<UpdateOnly*>& found) {
    std::vector<std::string> out;
    for (UpdateOnly* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  auto expectSame = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(names(a.w.FindObjectsOfType<UpdateOnly>()), names(b.w.FindObjectsOfType<UpdateOnly>()));
    EXPECT_EQ(names(a.w.FindObjectsOfType<UpdateOnly>(true)), names(b.w.FindObjectsOfType<UpdateOnly>(true)));
    UpdateOnly* first = a.w.FindObjectOfType<UpdateOnly>();
    UpdateOnly* firstRef = b.w.FindObjectOfType<UpdateOnly>();
    EXPECT_EQ(first ? first->gameObject().name() : "", firstRef ? firstRef->gameObject().name() : "");
  };
  auto add = [&](int i) {
    for (Pair* p : {&a, &b}) {
      GameObject* o = p->w.CreateObject("o" + std::to_string(i));
      if (i % 3 == 0) o->AddComponent<UpdateOnlyChild>(&log, "c");  // a subclass counts
      if (i % 3 == 1) o->AddComponent<UpdateOnly>(&log, "u");
      o->AddComponent<LateOnly>(&log, "l");  // another type: never found
      if (i % 4 == 0) o->SetActive(false);
      p->objects.push_back(o);
    }
  };
  for (int i = 0; i < 6; ++i) add(i);
  world.IndexType<UpdateOnly>();  // some exist already
  world.IndexType<UpdateOnly>();  // a second call changes nothing
  expectSame("indexed after six objects");
  for (int i = 6; i < 14; ++i) add(i);
  expectSame("eight more");
  for (Pair* p : {&a, &b}) {
    p->w.DestroyImmediate(p->objects[1]);
    p->w.Destroy(p->objects[7]);  // listed until the frame ends, but not found
    p->objects[9]->GetComponent<UpdateOnly>()->SetEnabled(false);  // disabled is still found
  }
  expectSame("two destroyed, one waiting");
  for (Pair* p : {&a, &b}) p->w.Frame(0.016f);
  for (int i = 14; i < 18; ++i) add(i);
  expectSame("after the frame and four more");
  for (Pair* p : {&a, &b}) p->w.DestroyAllObjects();
  expectSame("all gone");
  EXPECT_TRUE(world.FindObjectsOfType<UpdateOnly>(true).empty());
}

// Scenes built from a table of names to object names.
class TableSceneSource : public ISceneSource {
 public:
  std::map<std::string, std::vector<std::string>> scenes;
  bool BuildScene(World& w, Scene& scene, std::string* error) override {
    auto it = scenes.find(scene.name);
    if (it == scenes.end()) {
      *error = "unknown scene";
      return false;
    }
    for (auto& n : it->second) w.CreateObject(n);
    return true;
  }
};

TEST_F(LifecycleTest, SceneLoadsSingleAdditiveAndKeptObjects) {
  TableSceneSource source;
  source.scenes = {{"Menu", {"menu"}}, {"Game", {"bomb", "panel"}}, {"Extra", {"extra"}}};
  world.SetSceneSource(&source);
  std::vector<std::string> loaded;
  world.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name); });

  ASSERT_TRUE(world.LoadSceneNow("Menu", LoadSceneMode::Single));
  GameObject* keeper = world.CreateObject("keeper");
  world.DontDestroyOnLoad(keeper);

  world.LoadScene("Game");  // applied at the start of the next frame
  EXPECT_NE(world.Find("menu"), nullptr);
  world.Frame(kDt);
  EXPECT_EQ(world.Find("menu"), nullptr);
  EXPECT_NE(world.Find("bomb"), nullptr);
  EXPECT_NE(world.Find("keeper"), nullptr);

  ASSERT_TRUE(world.LoadSceneNow("Extra", LoadSceneMode::Additive));
  EXPECT_NE(world.Find("bomb"), nullptr);
  EXPECT_EQ(world.activeScene()->name, "Game");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Game", "Extra"}));

  LogCapture capture;
  std::string error;
  EXPECT_FALSE(world.LoadSceneNow("Nowhere", LoadSceneMode::Additive, &error));
  EXPECT_NE(error.find("Nowhere"), std::string::npos);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);  // the caller reports it, once
  EXPECT_FALSE(world.LoadSceneNow("Nowhere", LoadSceneMode::Additive));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_NE(world.Find("bomb"), nullptr);  // a failed load loses nothing
}

}  // namespace
}  // namespace fw
