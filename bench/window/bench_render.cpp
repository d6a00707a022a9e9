// One rendered frame of the main scene at 720x1280 in an offscreen window
// (Mesa's software GL unless a GPU driver is there): the whole frame (game
// step, drawing, swap) and the drawing alone, waited for with glFinish.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/sdl_gl/gl.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/core/world.h"
#include "root/game_app.h"
#include "bomb/bomb_info.h"
#include "game/bomb_game_manager.h"
#include "support/temp_dir.h"
#include "window/window_app.h"

namespace {

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return static_cast<int>(std::thread::hardware_concurrency());
  return CPU_COUNT(&set);
}

std::unique_ptr<fw::window::WindowGame> OpenGame(const fw::test::TempDir& dir,
                                                 benchmark::State& state, int msaa,
                                                 bool instructionsOpen = false, int width = 720,
                                                 int height = 1280,
                                                 fw::PlayerStart start = {}) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  fw::window::WindowAppOptions o;
  o.dataDir = (dir.path() / "data").string();
  o.assetsDir = std::string(FW_SOURCE_DIR) + "/assets";
  o.seed = 7;
  o.width = width;
  o.height = height;
  o.fixedDt = 1.f / 60.f;
  o.msaa = msaa;
  o.start = start;
  std::string error;
  auto game = fw::window::WindowGame::Open(o, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  // Through the boot scenes to the first bomb, then a few frames so that
  // meshes, glyphs and shaders are made.
  for (int i = 0; i < 600; ++i) {
    const fw::BombGameManager* gm = game->game().manager();
    if (gm && gm->currentBomb) break;
    game->runner().Step();
  }
  if (!game->game().manager() || !game->game().manager()->currentBomb) {
    state.SkipWithError("no bomb after the boot scenes");
    return nullptr;
  }
  // The bomb in play view unless the run measures the instruction list over it.
  if (!instructionsOpen) game->game().manager()->OnInstructionsClick();
  game->runner().Run(30);
  state.SetLabel(game->window().description() + ", " + std::to_string(AvailableCores()) +
                 " cores, " + std::to_string(game->window().samples()) + "x MSAA");
  return game;
}

void BM_MainSceneFrame(benchmark::State& state) {
  fw::test::TempDir dir;
  auto game = OpenGame(dir, state, static_cast<int>(state.range(0)));
  if (!game) return;
  std::int64_t reused = 0;
  for (auto _ : state) {
    game->runner().Step();
    glFinish();
    reused += game->renderer().stats().backdropReused ? 1 : 0;
  }
  // The share of frames that began from the kept picture of the still room.
  state.counters["room_kept"] = benchmark::Counter(static_cast<double>(reused),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainSceneFrame)->Arg(-1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bomb turned a little every frame, as while the player drags it: its
// shadow moves, so the room is drawn again each frame.
void BM_MainSceneTurningFrame(benchmark::State& state) {
  fw::test::TempDir dir;
  auto game = OpenGame(dir, state, -1);
  if (!game) return;
  fw::Transform& bomb = game->game().manager()->currentBomb->transform();
  for (auto _ : state) {
    bomb.Rotate(glm::vec3(0.f, 0.5f, 0.f));
    game->runner().Step();
    glFinish();
  }
}
BENCHMARK(BM_MainSceneTurningFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainSceneDrawOnly(benchmark::State& state) {
  fw::test::TempDir dir;
  auto game = OpenGame(dir, state, static_cast<int>(state.range(0)));
  if (!game) return;
  for (auto _ : state) {
    game->renderer().Render(game->world(), 720, 1280);
    glFinish();
  }
  state.counters["draw_calls"] = game->renderer().stats().drawCalls;
}
BENCHMARK(BM_MainSceneDrawOnly)->Arg(-1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame the browser test measures on the page, here in the window: the
// first bomb of level 3 (seed 7) at the page's drawing buffer when the
// browser draws in software (one pixel per CSS pixel of a 390x844 viewport),
// no multisampling.
void BM_MainSceneFramePhonePage(benchmark::State& state) {
  fw::test::TempDir dir;
  auto game = OpenGame(dir, state, 0, false, 390, 844,
                       {.level = 3, .resetData = false, .skipTutorial = true, .acceptConsent = true});
  if (!game) return;
  for (auto _ : state) {
    game->runner().Step();
    glFinish();
  }
  state.counters["draw_calls"] = game->renderer().stats().drawCalls;
}
BENCHMARK(BM_MainSceneFramePhonePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lobby's menu and the workshop with every figure handed out, as the
// page's benchmark opens them (bench/web/page_frame.mjs, FW_WEB_SCENE), at
// the page's drawing buffer: 0 the lobby, 1 the workshop.
void BM_ScenePhonePage(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool workshop = state.range(0) == 1;
  fw::test::TempDir dir;
  fw::window::WindowAppOptions o;
  o.dataDir = (dir.path() / "data").string();
  o.assetsDir = std::string(FW_SOURCE_DIR) + "/assets";
  o.seed = 7;
  o.width = 390;
  o.height = 844;
  o.fixedDt = 1.f / 60.f;
  o.msaa = 0;
  o.preview = workshop ? "characters" : "menu";
  o.start = {.level = workshop ? 5 : 0, .resetData = false, .skipTutorial = true, .acceptConsent = true};
  std::string error;
  auto game = fw::window::WindowGame::Open(o, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Through the boot to the scene, settled (the page measures after a few
  // seconds as well).
  game->runner().Run(300);
  state.SetLabel(workshop ? "workshop" : "lobby");
  for (auto _ : state) {
    game->runner().Step();
    glFinish();
  }
  state.counters["draw_calls"] = game->renderer().stats().drawCalls;
}
BENCHMARK(BM_ScenePhonePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The instruction list drawn over the bomb (dim backdrop, card, step entries
// with their pictures), as before every bomb.
void BM_InstructionsOpenFrame(benchmark::State& state) {
  fw::test::TempDir dir;
  auto game = OpenGame(dir, state, -1, /*instructionsOpen=*/true);
  if (!game) return;
  for (auto _ : state) {
    game->runner().Step();
    glFinish();
  }
}
BENCHMARK(BM_InstructionsOpenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
