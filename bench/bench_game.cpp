#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "engine/ui/ui_elements.h"
#include "support/bomb_template_json.h"
#include "support/feature_tables.h"
#include "support/tap_module.h"
#include "support/temp_dir.h"

namespace {

// A booted game on a bomb of `modules` tap modules (12 unless told), all required.
struct BombGame {
  fw::test::TempDir dir;
  fw::MemoryPreferences prefs;
  std::unique_ptr<fw::World> world;
  std::unique_ptr<fw::GameApp> app;

  bool Boot(int modules = 12) {
    dir.Write("templates/bombs/b.json", fw::test::BombTemplateJson({.modules = modules, .modulesToSolve = modules}));
    dir.Write("config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0]}]})");
    dir.Write("config/level_bombs.json", R"([{"bombs": ["bombs/b"]}])");
    dir.Write("config/max_rank_bombs.json", "{}");
    dir.Write("config/config.json", "{}");
    dir.Write("config/game_config.json", "{}");
    dir.Write("config/soft_money.json", R"({"softMoney": [100.0]})");
    dir.Write("config/multipliers.json", R"({"m_LevelMultipliersItems": [{"level": 1, "multipliers": [2]}]})");
    dir.Write("config/gifts.json", R"({"m_GiftsResourcesGroups": []})");
    // The features the game scene boots with, empty or as shipped.
    dir.Write("config/album.json", R"({"AlbumItemsDatas": []})");
    dir.Write("config/wheel.json", fw::test::kNoWheelJson);
    dir.Write("config/post_level_gifts.json", fw::test::kNoGiftsJson);
    for (const char* table : {"config/workshop.json", "config/cash_machine.json", "config/coefficients.json",
                              "config/periodic_reward.json"})
      std::filesystem::copy_file(std::string(FW_SOURCE_DIR "/assets/") + table, dir.path() / table);
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::copy_file(FW_SOURCE_DIR "/assets/scenes/Core.json", dir.path() / "scenes/Core.json");
    std::filesystem::copy(FW_SOURCE_DIR "/assets/templates/ui", dir.path() / "templates/ui",
                          std::filesystem::copy_options::recursive);
    prefs.SetInt("tutorial", 1);
    world = std::make_unique<fw::World>(fw::WorldServices{.preferences = &prefs});
    app = std::make_unique<fw::GameApp>(*world, dir.str());
    fw::RegisterTapModule(app->registry());
    if (!app->Boot(nullptr, fw::GameApp::kGameScene)) return false;
    world->Frame(1.f / 60.f);
    return true;
  }
};

// One frame of play with a bomb of N active modules: the controller's step,
// every module's tap check, routines and delayed calls. The cost should grow
// no faster than the modules do.
void BM_PlayFrame(benchmark::State& state) {
  BombGame game;
  if (!game.Boot(static_cast<int>(state.range(0)))) {
    state.SkipWithError("boot failed");
    return;
  }
  fw::World& world = *game.world;
  auto* gm = game.app->manager();
  gm->OnInstructionsClick();
  world.input().PushPointerButton(0, true, {5, 5});
  world.Frame(1.f / 60.f);
  world.input().PushPointerButton(0, false, {5, 5});
  world.Frame(1.f / 60.f);
  if (gm->currentGameState != fw::GameState::Play) {
    state.SkipWithError("not in play");
    return;
  }
  // Long runs must stay in play: the clock would run out after the bomb's time.
  gm->m_TimeLeft = 1e9f;
  const int modules = gm->currentBomb->ModuleCount();
  for (auto _ : state) world.Frame(1.f / 60.f);
  if (gm->currentGameState != fw::GameState::Play) state.SkipWithError("play ended during the run");
  state.counters["modules"] = static_cast<double>(modules);
  // How many of the scene's components the frame visits for Update and LateUpdate.
  state.counters["updating"] = static_cast<double>(world.UpdateListSize());
  state.counters["lateUpdating"] = static_cast<double>(world.LateUpdateListSize());
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_PlayFrame)->ArgName("modules")->Arg(1)->Arg(12)->Arg(96);

// A bomb of 12 modules made as at a bomb start and torn down: built from its
// parsed template (0), or copied from the prototype built once (1).
void BM_BombStart(benchmark::State& state) {
  BombGame game;
  if (!game.Boot()) {
    state.SkipWithError("boot failed");
    return;
  }
  fw::World& world = *game.world;
  fw::AssetLibrary& assets = game.app->assets();
  const bool prepared = state.range(0) == 1;
  for (auto _ : state) {
    fw::GameObject* bomb = prepared ? assets.InstantiatePrepared(world, "bombs/b", nullptr, nullptr)
                                    : assets.Instantiate(world, "bombs/b", nullptr, nullptr);
    if (!bomb) {
      state.SkipWithError("no bomb");
      return;
    }
    world.DestroyImmediate(bomb);
  }
}
BENCHMARK(BM_BombStart)->ArgName("prepared")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Building the instruction list of a 12-step bomb (old entries cleared, 12
// entries copied from the template and filled), as at every bomb start.
void BM_SetupInstructions12Steps(benchmark::State& state) {
  BombGame game;
  if (!game.Boot()) {
    state.SkipWithError("boot failed");
    return;
  }
  auto* gm = game.app->manager();
  for (auto _ : state) {
    gm->SetupInstructions();
    game.world->Frame(1.f / 60.f);  // the cleared entries go at the frame's end
  }
  state.SetLabel("with one frame");
}
BENCHMARK(BM_SetupInstructions12Steps)->Unit(benchmark::kMicrosecond);

// The interface tree walked for drawing and ray casts with the 12-step list open.
void BM_CollectUiWithInstructionsOpen(benchmark::State& state) {
  BombGame game;
  if (!game.Boot()) {
    state.SkipWithError("boot failed");
    return;
  }
  game.world->screen().Resize(720, 1280);
  size_t elements = 0;
  for (auto _ : state) {
    auto list = fw::CollectUiElements(*game.world);
    elements = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_CollectUiWithInstructionsOpen)->Unit(benchmark::kMicrosecond);

// One press's ray cast with the same tree: every button, pointer handler and
// the over-the-interface check asks it on a press. Points down the middle of
// the screen, on and off the interface.
void BM_UiRaycastWithInstructionsOpen(benchmark::State& state) {
  BombGame game;
  if (!game.Boot()) {
    state.SkipWithError("boot failed");
    return;
  }
  game.world->screen().Resize(720, 1280);
  int i = 0, hits = 0;
  for (auto _ : state) {
    const glm::vec2 p{360.f, static_cast<float>((i++ * 97) % 1280)};
    hits += fw::UiRaycast(*game.world, p) != nullptr;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_UiRaycastWithInstructionsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
