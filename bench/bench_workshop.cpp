// The workshop's frame with ten figures walking the room, and the build of the
// room's navigation mesh, on the shipped assets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "frame/modules_controller.h"
#include "root/game_app.h"
#include "workshop/character_view.h"
#include "workshop/navigation.h"
#include "workshop/workshop_view.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Members are destroyed in reverse order: the app goes before the world it was built on, and the
// world before the preferences it points to. Keep that order when adding fields. The view is a
// borrowed pointer, found in the world by Boot.
struct WorkshopGame {
  fw::MemoryPreferences prefs;
  std::unique_ptr<fw::World> world;
  std::unique_ptr<fw::GameApp> app;
  fw::WorkshopView* view = nullptr;

  bool Boot() {
    // Written before the world and the app exist, so the value is already there for whatever reads
    // it during the boot.
    prefs.SetInt("tutorial", 4);
    world = std::make_unique<fw::World>(fw::WorldServices{.preferences = &prefs});
    app = std::make_unique<fw::GameApp>(*world, FW_SOURCE_DIR "/assets");
    if (!app->Boot(nullptr, fw::GameApp::kStartScene)) return false;
    // Gives up after 600 frames, ten seconds of game time at 1/60 s. It needs both modules
    // present, because the calls after the loop hide one and show the other.
    for (int i = 0; i < 600 && !view; ++i) {
      world->Frame(kDt);
      fw::ModulesController& mc = app->modulesController();
      if (mc.GetModule("Workshop") && mc.GetModule("Core")) view = world->FindObjectOfType<fw::WorkshopView>(true);
    }
    if (!view) return false;
    app->modulesController().HideModule("Core");
    app->modulesController().ShowModule("Workshop");
    for (int i = 0; i < 120; ++i) world->Frame(kDt);  // past the glide in
    return true;
  }

  // Ten figures that stand only a moment at each point: nearly always walking.
  int AddWalkers(int count) {
    // With no registrar the room is null and the figures are made without a parent.
    fw::GameObject* room = view->m_moduleRegistrar ? view->m_moduleRegistrar->m_environment : nullptr;
    int made = 0;
    for (int i = 0; i < count; ++i) {
      // The index cycles through 1, 2, 3, so ten figures use the first model four times and the
      // other two three times each.
      const std::string model = "Models/character_0" + std::to_string(1 + i % 3);
      fw::GameObject* o = app->assets().Instantiate(*world, model, room ? &room->transform() : nullptr, nullptr);
      auto* figure = o ? o->GetComponent<fw::CharacterView>() : nullptr;
      // A figure that can't be made is skipped rather than ending the loop; the caller compares
      // the returned count with what it asked for.
      if (!figure) continue;
      // The short waits are set before Setup, so it starts from them.
      figure->m_CharacterLogicData.waypointIdleDelayRange = {0.05f, 0.1f};
      figure->m_CharacterLogicData.cashboxIdleDelayRange = {0.05f, 0.1f};
      figure->Setup();
      figure->ShowAppearanceFX(0.f);
      ++made;
    }
    return made;
  }
};

void BM_WorkshopFrameTenWalkingFigures(benchmark::State& state) {
  WorkshopGame game;
  if (!game.Boot()) {
    state.SkipWithError("the workshop did not open");
    return;
  }
  // The navigation data goes in before the figures are made, so they have a mesh from their first
  // frame.
  if (auto* surface = game.world->FindObjectOfType<fw::NavMeshSurface>(true)) {
    fw::NavMesh::Of(*game.world).AddNavMeshData(surface->Data());
  }
  if (game.AddWalkers(10) != 10) {
    state.SkipWithError("the figures could not be made");
    return;
  }
  for (int i = 0; i < 180; ++i) game.world->Frame(kDt);  // all out and walking
  for (auto _ : state) game.world->Frame(kDt);
  // Counted once, after timing. A figure pausing at a point at that moment is left out, so the
  // counter can be below ten.
  int walking = 0;
  for (auto* agent : game.world->FindObjectsOfType<fw::NavMeshAgent>())
    walking += agent->hasPath() && !agent->isStopped;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_WorkshopFrameTenWalkingFigures)->Unit(benchmark::kMicrosecond);

// The baseline: the same boot without added figures or navigation data, to set against the run
// with ten.
void BM_WorkshopFrameNoFigures(benchmark::State& state) {
  WorkshopGame game;
  if (!game.Boot()) {
    state.SkipWithError("the workshop did not open");
    return;
  }
  for (auto _ : state) game.world->Frame(kDt);
}
BENCHMARK(BM_WorkshopFrameNoFigures)->Unit(benchmark::kMicrosecond);

void BM_WorkshopNavMeshBuild(benchmark::State& state) {
  WorkshopGame game;
  if (!game.Boot()) {
    state.SkipWithError("the workshop did not open");
    return;
  }
  auto* surface = game.world->FindObjectOfType<fw::NavMeshSurface>(true);
  if (!surface) {
    state.SkipWithError("no navigation surface");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  // Read after the timed builds; a surface without data reports 0.
  state.counters["polygons"] = surface->Data() ? surface->Data()->polygonCount() : 0;
}
BENCHMARK(BM_WorkshopNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
