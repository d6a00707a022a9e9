#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "frame/game_app.h"
#include "game/bomb_game_manager.h"
#include "game/bomb_info.h"
#include "support/bomb_template_json.h"
#include "support/temp_dir.h"

namespace {

// One frame of play with a bomb of 12 active modules: the controller's step,
// every module's tap check, routines and delayed calls.
void BM_PlayFrameWith12Modules(benchmark::State& state) {
  fw::test::TempDir dir;
  dir.Write("templates/bombs/b.json", fw::test::BombTemplateJson({.modules = 12, .modulesToSolve = 12}));
  dir.Write("config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0]}]})");
  dir.Write("config/level_bombs.json", R"([{"bombs": ["bombs/b"]}])");
  dir.Write("config/max_rank_bombs.json", "{}");
  dir.Write("config/config.json", "{}");
  dir.Write("config/game_config.json", "{}");
  dir.Write("config/soft_money.json", R"({"softMoney": [100.0]})");
  dir.Write("config/multipliers.json", "{}");
  std::filesystem::create_directories(dir.path() / "scenes");
  std::filesystem::copy_file(FW_SOURCE_DIR "/assets/scenes/Core.json", dir.path() / "scenes/Core.json");

  fw::MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  fw::World world(fw::WorldServices{.preferences = &prefs});
  fw::GameApp app(world, dir.str());
  if (!app.Boot(nullptr, fw::GameApp::kGameScene)) {
    state.SkipWithError("boot failed");
    return;
  }
  world.Frame(1.f / 60.f);
  auto* gm = app.manager();
  gm->OnInstructionsClick();
  world.input().PushPointerButton(0, true, {5, 5});
  world.Frame(1.f / 60.f);
  world.input().PushPointerButton(0, false, {5, 5});
  world.Frame(1.f / 60.f);
  if (gm->currentGameState != fw::GameState::Play) {
    state.SkipWithError("not in play");
    return;
  }
  for (auto _ : state) world.Frame(1.f / 60.f);
  state.counters["modules"] = static_cast<double>(gm->currentBomb->ModuleCount());
}
BENCHMARK(BM_PlayFrameWith12Modules);

}  // namespace
