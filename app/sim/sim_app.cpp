#include "sim/sim_app.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

#include "engine/assets/asset_library.h"
#include "engine/assets/engine_components.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/settings/settings.h"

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

  std::string error;
  const std::string defaults = o.assetsDir + "/settings.json";
  auto settings = Settings::Load(defaults, o.settingsFile, &error);
  if (!settings) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitData;
  }

  std::string dataDir = o.dataDir;
  if (dataDir.empty()) dataDir = MakeTempDataDir();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (dataDir.empty() || !std::filesystem::is_directory(dataDir)) {
    err << "fuseworks-sim: cannot use data folder '" << dataDir << "'\n";
    return kExitData;
  }

  SystemClock clock(std::chrono::milliseconds(static_cast<std::int64_t>(o.clockOffsetSeconds * 1000.0)));
  const std::uint64_t seed =
      o.seed ? *o.seed
             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  SeededRandomSource random(seed);

  auto preferences = SqlitePreferences::Open(dataDir + "/preferences.db", &error);
  if (!preferences) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitData;
  }

  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  AssetLibrary library(o.assetsDir, registry);
  AssetSceneSource sceneSource(library);

  World world(WorldServices{.clock = &clock, .random = &random, .preferences = preferences.get()});
  world.SetSceneSource(&sceneSource);
  world.time().maximumDeltaTime = std::max(world.time().maximumDeltaTime, o.dt);

  const std::string scene = o.scene.empty() ? settings->GetString("start_scene", "Boot") : o.scene;
  if (!world.LoadSceneNow(scene, LoadSceneMode::Single, &error)) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitData;
  }

  headless::HeadlessRunner runner(world, o.dt);
  if (o.frames >= 0)
    runner.Frames(o.frames);
  else if (o.seconds >= 0)
    runner.Seconds(o.seconds);
  else
    runner.Seconds(10.0);

  nlohmann::ordered_json report;
  report["frames"] = world.time().frameCount;
  report["seconds"] = world.time().time;
  report["seed"] = seed;
  report["scene"] = scene;
  report["autoplay"] = o.autoplay;
  report["state"] = "None";
  report["level"] = 0;
  report["bombs_defused"] = 0;
  report["levels_completed"] = 0;
  report["coins"] = 0.0;
  report["events"] = nlohmann::ordered_json::object();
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
    if (!f) {
      err << "fuseworks-sim: cannot write events " << o.eventsOutFile << "\n";
      return kExitData;
    }
  }
  out << "fuseworks-sim: ran " << world.time().frameCount << " frames of scene '" << scene << "'\n";
  return 0;
}

}  // namespace fw::sim
