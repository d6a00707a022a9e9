#include <gtest/gtest.h>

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
  std::function<void()> onUpdate;

 protected:
  void Awake() override { log_->push_back(id_ + ".Awake"); }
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
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_NE(world.Find("bomb"), nullptr);  // a failed load loses nothing
}

}  // namespace
}  // namespace fw
