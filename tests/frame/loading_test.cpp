#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reactive/subject.h"
#include "frame/loading/loading.h"

namespace fw {
namespace {

class NamesSceneSource : public ISceneSource {
 public:
  std::vector<std::string> known;
  bool BuildScene(World& w, Scene& scene, std::string* error) override {
    if (std::find(known.begin(), known.end(), scene.name) == known.end()) {
      *error = "no such scene";
      return false;
    }
    w.CreateObject(scene.name + " root");
    return true;
  }
};

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    source.known = {"Kavrun_Casual", "Workshop", "Album", "Other"};
    world.SetSceneSource(&source);
    factory.macroCommandsFactory = &macro;
    factory.loadSceneCommandFactory.world = &world;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.f / 60.f);
  }
  NamesSceneSource source;
  World world;
  CustomMacroCommandsFactory macro;
  InitAppCommand::Factory factory;
};

TEST_F(LoadingTest, LoadSceneCommandReportsOnTheNextLoadOfAnySceneAndFalseWhenItsSceneFails) {
  auto cmd = factory.loadSceneCommandFactory.Create({LoadSceneMode::Additive, "Workshop"});
  std::vector<bool> results;
  cmd->AddCompleted([&](ICommand&, bool r) { results.push_back(r); });
  cmd->Execute();
  EXPECT_TRUE(results.empty());  // loads happen at the start of the next frame
  world.LoadSceneNow("Other", LoadSceneMode::Additive);
  EXPECT_EQ(results, std::vector<bool>{true});  // another scene's notification counts
  Frames(1);
  EXPECT_EQ(results.size(), 1u);

  auto missing = factory.loadSceneCommandFactory.Create({LoadSceneMode::Additive, "Nowhere"});
  std::vector<bool> r2;
  missing->AddCompleted([&](ICommand&, bool r) { r2.push_back(r); });
  LogCapture capture;
  missing->Execute();
  Frames(1);
  EXPECT_EQ(r2, std::vector<bool>{false});
}

TEST_F(LoadingTest, InitAppLoadsTheUserFirstThenTheScenesInOrder) {
  std::vector<std::string> trace;
  world.sceneLoaded.Add([&](Scene& s, LoadSceneMode) { trace.push_back("scene " + s.name); });
  factory.loadUserCommandFactory = [&] {
    return std::make_shared<FunctionCommand>("LoadUserCommand", [&](std::function<void(bool)> done) {
      trace.push_back("user");
      done(true);
    });
  };
  auto init = factory.Create({{LoadSceneMode::Additive, "Workshop"}, {LoadSceneMode::Additive, "Album"}});
  std::vector<bool> results;
  init->AddCompleted([&](ICommand&, bool r) { results.push_back(r); });
  init->Execute();
  Frames(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"user", "scene Workshop", "scene Album"}));
  EXPECT_EQ(results, std::vector<bool>{true});
}

// A run may end while a scene load is still pending: the owner of the
// commands lets go of them as the world's objects go, and the world's teardown
// must then touch nothing that is already freed.
TEST_F(LoadingTest, TheWorldGoesSafelyWhileASceneLoadIsPending) {
  for (int frames = 0; frames < 4; ++frames) {
    SCOPED_TRACE(frames);
    auto w = std::make_unique<World>();
    w->SetSceneSource(&source);
    InitAppCommand::Factory f = factory;
    f.loadSceneCommandFactory.world = w.get();
    // A loader object owns the boot sequence, as in the loading scene.
    auto* meta = w->CreateObject("Loading")->AddComponent<LoadingMeta>();
    meta->m_scenes = {{LoadSceneMode::Additive, "Workshop"}, {LoadSceneMode::Additive, "Album"}};
    meta->Initialize(f);
    meta->Run();
    // And a bare command whose owner has already dropped it.
    f.loadSceneCommandFactory.Create({LoadSceneMode::Additive, "Other"})->Execute();
    for (int i = 0; i < frames; ++i) w->Frame(1.f / 60.f);
    w.reset();
  }
}

class Gate : public Waiting {
  FW_COMPONENT(Gate)
 public:
  Subject<Unit> ready;
  Observable<Unit> Create() override { return ready.AsObservable(); }
};

class CountingLoader : public Loading {
  FW_COMPONENT(CountingLoader)
 public:
  int runs = 0;
  void Run() override { ++runs; }
};

// A loading scene replaced while its loader waits for a scene (a scene file
// whose loader is unloaded by a load it did not ask for): the load that comes
// next reaches a loader that is gone, and must do so harmlessly.
TEST_F(LoadingTest, ALoaderDroppedWhileItsSceneLoadWaitsIsNotCalledBack) {
  factory.loadUserCommandFactory = [] {
    return std::make_shared<FunctionCommand>("LoadUserCommand", [](std::function<void(bool)> done) { done(true); });
  };
  std::vector<bool> results;
  {
    auto init = factory.Create({{LoadSceneMode::Additive, "Workshop"}, {LoadSceneMode::Additive, "Album"}});
    init->AddCompleted([&](ICommand&, bool r) { results.push_back(r); });
    init->Execute();
  }
  world.LoadSceneNow("Other", LoadSceneMode::Single);
  Frames(2);
  EXPECT_TRUE(results.empty());
}

TEST_F(LoadingTest, ControllerWaitsForEveryWaiterThenRunsOnlyAdditiveLoaders) {
  GameObject* root = world.CreateObject("Loading");
  auto* gate1 = root->AddComponent<Gate>();
  auto* gate2 = root->AddComponent<Gate>();
  auto* additive = root->AddComponent<CountingLoader>();
  auto* single = root->AddComponent<CountingLoader>();
  single->m_loadingMode = LoadingMode::Single;
  single->m_name = "meta";
  GameObject* cam = world.CreateObject("Loading Camera");
  auto* controller = root->AddComponent<LoadingController>();
  controller->m_waiters = {gate1, gate2};
  controller->m_loaders = {additive, single};
  controller->m_camera = cam;
  Frames(1);
  EXPECT_EQ(world.time().vSyncCount, 0);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  gate2->ready.OnCompleted();
  EXPECT_EQ(additive->runs, 0);
  gate1->ready.OnCompleted();
  EXPECT_EQ(additive->runs, 1);
  EXPECT_EQ(single->runs, 0);  // Single loaders are not run at start
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_TRUE(controller->LoadModule("meta"));
  EXPECT_EQ(single->runs, 1);
  LogCapture capture;
  EXPECT_FALSE(controller->LoadModule("nope"));

  // A second controller (the main scene loaded again) removes itself.
  Ref<LoadingController> second = world.CreateObject("Loading 2")->AddComponent<LoadingController>()->ref<LoadingController>();
  Frames(2);
  EXPECT_EQ(LoadingController::Instance(world), controller);
  EXPECT_FALSE(second);
}

TEST_F(LoadingTest, FirstSceneHandsOverToTheMainSceneAfterHalfASecond) {
  world.CreateObject("Boot")->AddComponent<Loader>();
  Frames(30);
  EXPECT_EQ(world.GetSceneByName("Kavrun_Casual"), nullptr);
  Frames(2);
  EXPECT_NE(world.GetSceneByName("Kavrun_Casual"), nullptr);
  EXPECT_EQ(world.Find("Boot"), nullptr);  // the first scene was replaced
}

}  // namespace
}  // namespace fw
