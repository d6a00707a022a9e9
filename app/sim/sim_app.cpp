#include "sim/sim_app.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

#include "ads/tolmar_ads_analytics.h"
#include "common/game_session.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "frame/game_app.h"
#include "game/bomb_game_manager.h"
#include "sim/autoplay.h"

namespace fw::sim {

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitData = 3;

std::string MakeTempDataDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fuseworks-sim-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

}  // namespace

std::optional<int> ParseArgs(int argc, char** argv, SimOptions* o, std::ostream& out, std::ostream& err) {
  CLI::App app{"fuseworks-sim: the game without a window"};
  app.add_option("--data-dir", o->dataDir, "folder of the player's data (default: a fresh temporary folder)");
  app.add_option("--assets", o->assetsDir, "assets folder")->check(CLI::ExistingDirectory);
  app.add_option("--settings", o->settingsFile, "settings file overriding assets/settings.json")
      ->check(CLI::ExistingFile);
  app.add_option("--scene", o->scene, "scene to start (default: the settings' start scene)");
  std::uint64_t seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "random seed (default: from the clock)");
  app.add_option("--dt", o->dt, "frame step in seconds")->check(CLI::Range(0.0001, 0.25));
  auto* framesOpt = app.add_option("--frames", o->frames, "frames to run")->check(CLI::NonNegativeNumber);
  auto* secondsOpt = app.add_option("--seconds", o->seconds, "game seconds to run")->check(CLI::NonNegativeNumber);
  framesOpt->excludes(secondsOpt);
  app.add_flag("--autoplay", o->autoplay, "a bot plays through the input layer");
  app.add_flag("--verbose", o->verbose, "print debug lines as well as warnings and errors");
  app.add_flag("--validate", o->validate, "check the configuration and the bomb templates, then stop");
  app.add_option("--clock-offset", o->clockOffsetSeconds, "moves the wall clock by this many seconds");
  app.add_option("--report", o->reportFile, "write a JSON summary here");
  app.add_option("--events-out", o->eventsOutFile, "write every analytics event here, one JSON line each");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "fuseworks-sim: " << e.what() << "\n(run with --help for the flags)\n";
    return kExitUsage;
  }
  if (seedOpt->count() > 0) o->seed = seed;
  if (!std::isfinite(o->clockOffsetSeconds) || std::abs(o->clockOffsetSeconds) > 1e10) {
    err << "fuseworks-sim: --clock-offset is out of range\n";
    return kExitUsage;
  }
  return std::nullopt;
}

int Run(const SimOptions& o, std::ostream& out, std::ostream& err) {
  LogCapture capture;
  Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);

  std::string dataDir = o.dataDir;
  if (dataDir.empty()) dataDir = MakeTempDataDir();
  std::string error;
  auto session = GameSession::Open({.dataDir = dataDir,
                                    .assetsDir = o.assetsDir,
                                    .settingsFile = o.settingsFile,
                                    .seed = o.seed,
                                    .clockOffsetSeconds = o.clockOffsetSeconds},
                                   &error);
  if (!session) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitData;
  }
  World& world = session->world();
  world.time().maximumDeltaTime = std::max(world.time().maximumDeltaTime, o.dt);
  GameApp& game = session->game();
  const Settings* settings = &session->settings();
  const std::uint64_t seed = session->seed();

  std::vector<std::string> faults;
  if (o.validate) {
    if (!game.LoadConfiguration(&faults)) {
      for (auto& f : faults) err << f << "\n";
      err << "fuseworks-sim: " << faults.size() << " fault(s) in the data\n";
      return kExitData;
    }
    out << "fuseworks-sim: the configuration and bomb templates are consistent\n";
    return 0;
  }
  const std::string scene = o.scene.empty() ? settings->GetString("start_scene", GameApp::kMainScene) : o.scene;
  if (!game.Boot(&faults, scene)) {
    for (auto& f : faults) err << "fuseworks-sim: " << f << "\n";
    return kExitData;
  }

  headless::HeadlessRunner runner(world, o.dt);
  std::optional<AutoplayBot> bot;
  if (o.autoplay) bot.emplace(world, runner);
  const std::int64_t frames =
      o.frames >= 0 ? o.frames
                    : static_cast<std::int64_t>(std::ceil((o.seconds >= 0 ? o.seconds : 10.0) / o.dt - 1e-4));
  for (std::int64_t i = 0; i < frames; ++i) {
    runner.Frame();
    if (bot) bot->Step();
  }

  BombGameManager* gm = game.manager();
  const auto& hub = TolmarAdsAnalytics::Instance(world);
  nlohmann::ordered_json report;
  report["frames"] = world.time().frameCount;
  report["seconds"] = world.time().time;
  report["seed"] = seed;
  report["scene"] = scene;
  report["autoplay"] = o.autoplay;
  report["state"] = gm ? std::string(GameStateName(gm->currentGameState)) : std::string("None");
  report["level"] = gm ? gm->currentLevel : 0;
  report["bombs_defused"] = gm ? gm->bombsDefusedThisRun : 0;
  report["levels_completed"] = gm ? gm->levelsCompletedThisRun : 0;
  report["coins"] = game.user().UserModel.coins.Value();
  report["events"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : hub.CountsByName()) report["events"][name] = count;
  if (bot) report["autoplay_taps"] = bot->taps();
  report["errors"] = capture.Texts(LogLevel::Error);

  if (!o.reportFile.empty()) {
    std::ofstream f(o.reportFile, std::ios::binary | std::ios::trunc);
    f << report.dump(2) << "\n";
    if (!f) {
      err << "fuseworks-sim: cannot write report " << o.reportFile << "\n";
      return kExitData;
    }
  }
  if (!o.eventsOutFile.empty()) {
    std::ofstream f(o.eventsOutFile, std::ios::binary | std::ios::trunc);
    for (const auto& e : hub.sent()) {
      nlohmann::ordered_json line;
      line["name"] = e.name;
      line["mask"] = static_cast<int>(e.mask);
      line["params"] = e.params;
      f << line.dump() << "\n";
    }
    if (!f) {
      err << "fuseworks-sim: cannot write events " << o.eventsOutFile << "\n";
      return kExitData;
    }
  }
  out << "fuseworks-sim: ran " << world.time().frameCount << " frames of scene '" << scene << "'\n";
  return 0;
}

}  // namespace fw::sim
