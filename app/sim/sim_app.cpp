#include "sim/sim_app.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "ads/tolmar_ads_analytics.h"
#include "common/run_faults.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/json/json_writer.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/settings/settings.h"
#include "engine/time/clock.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "meta/currency.h"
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

namespace {

// A count or a length of time: 0 or more. (CLI11's own check would print the
// largest double, all 309 digits of it, as the upper bound.)
CLI::Validator ZeroOrMore() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0.0;
        try {
          size_t used = 0;
          v = std::stod(text, &used);
          if (used != text.size()) return "'" + text + "' is not a number; give 0 or more";
        } catch (const std::exception&) {
          return "'" + text + "' is not a number; give 0 or more";
        }
        if (!std::isfinite(v) || v < 0.0) return text + " is below 0; give 0 or more";
        return {};
      },
      "NUMBER >= 0");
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
  auto* framesOpt = app.add_option("--frames", o->frames, "frames to run")->check(ZeroOrMore());
  auto* secondsOpt = app.add_option("--seconds", o->seconds, "game seconds to run")->check(ZeroOrMore());
  framesOpt->excludes(secondsOpt);
  app.add_flag("--autoplay", o->autoplay, "a bot plays through the input layer");
  app.add_option("--time-outs", o->timeOutShare,
                 "with --autoplay: share of bombs the bot leaves to run out of time (default 0.2)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_flag("--verbose", o->verbose, "print debug lines as well as warnings and errors");
  app.add_flag("--validate", o->validate,
               "check every data file (settings, configuration, templates, scenes), then stop");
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
  if (!std::isfinite(o->clockOffsetSeconds) || std::abs(o->clockOffsetSeconds) > kMaxClockOffsetSeconds) {
    err << "fuseworks-sim: --clock-offset must lie within +-" << kMaxClockOffsetSeconds
        << " seconds (the clock cannot show times further away)\n";
    return kExitUsage;
  }
  return std::nullopt;
}

int Run(const SimOptions& o, std::ostream& out, std::ostream& err) {
  LogCapture capture;
  Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);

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
    err << "fuseworks-sim: cannot use data folder '" << dataDir << "'" << (ec ? ": " + ec.message() : "") << "\n";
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

  // Every event, from the first on, is counted and (with --events-out)
  // written as it is sent, so a run that stops early keeps what it sent.
  // Both outlive the world that sends them.
  std::ofstream eventsOut;
  if (!o.eventsOutFile.empty()) {
    eventsOut.open(o.eventsOutFile, std::ios::binary | std::ios::trunc);
    if (!eventsOut) {
      err << "fuseworks-sim: cannot write events " << o.eventsOutFile << "\n";
      return kExitData;
    }
  }
  std::map<std::string, int> eventCounts;

  World world(WorldServices{.clock = &clock, .random = &random, .preferences = preferences.get()});
  world.time().maximumDeltaTime = std::max(world.time().maximumDeltaTime, o.dt);
  GameApp game(world, o.assetsDir, GameAppOptions{.dataDir = dataDir, .settings = &*settings});
  RunFaults runFaults(game);

  std::vector<std::string> faults;
  if (o.validate) {
    // Each finding on its own line, faults first: they are what stops the game.
    const DataFindings findings =
        game.ValidateData(o.settingsFile.empty() ? "settings.json" : "settings.json with " + o.settingsFile);
    size_t faultCount = 0;
    for (const auto& f : findings)
      if (f.IsFault()) err << "error: " << f.Text() << "\n", ++faultCount;
    for (const auto& f : findings)
      if (!f.IsFault()) err << "warning: " << f.Text() << "\n";
    const size_t warningCount = findings.size() - faultCount;
    if (faultCount > 0) {
      err << "fuseworks-sim: " << faultCount << " fault(s) and " << warningCount << " warning(s) in the data\n";
      return kExitData;
    }
    out << "fuseworks-sim: the data is consistent";
    if (warningCount > 0) out << " (" << warningCount << " warning(s): values the game clamps)";
    out << "\n";
    return 0;
  }
  auto onEvent = [&](const std::string& name, const Json& params, AnalyticsType mask) {
    ++eventCounts[name];
    if (!eventsOut.is_open()) return;
    Json line = Json::object();
    line["name"] = name;
    line["mask"] = static_cast<int>(mask);
    line["params"] = params;
    eventsOut << WriteJson(line, /*indented=*/false) << '\n';
  };
  game.analytics().OnEventSent.Add(onEvent);

  const std::string scene = o.scene.empty() ? settings->GetString("start_scene", GameApp::kStartScene) : o.scene;
  if (!game.Boot(&faults, scene)) {
    for (auto& f : faults) err << "fuseworks-sim: " << f << "\n";
    return kExitData;
  }

  headless::HeadlessRunner runner(world, o.dt);
  std::optional<AutoplayBot> bot;
  if (o.autoplay) {
    bot.emplace(world, runner);
    bot->timeOutShare = o.timeOutShare;
  }
  const std::int64_t frames =
      o.frames >= 0 ? o.frames
                    : static_cast<std::int64_t>(std::ceil((o.seconds >= 0 ? o.seconds : 10.0) / o.dt - 1e-4));
  for (std::int64_t i = 0; i < frames && !runFaults.any(); ++i) {
    runner.Frame();
    if (bot) bot->Step();
  }

  BombGameManager* gm = game.manager();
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
  const auto coins = game.user().GetItem<CoinsCurrency>();
  report["coins"] = coins ? coins->Value() : 0.0;
  report["events"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : eventCounts) report["events"][name] = count;
  if (bot) report["autoplay_taps"] = bot->taps();
  if (bot) report["instructions_reopened"] = bot->instructionReopens();
  if (bot) report["multiplier_presses"] = bot->multiplierPresses();
  if (bot) report["no_thanks_presses"] = bot->noThanksPresses();
  // The ad steps and second chances of the run, apart from the other events.
  report["ad_events"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : eventCounts)
    for (const char* prefix : {"rewarded_", "interstitial_", "banner_", "revive_"})
      if (name.rfind(prefix, 0) == 0) report["ad_events"][name] = count;
  report["errors"] = capture.Texts(LogLevel::Error);

  if (!o.reportFile.empty()) {
    std::ofstream f(o.reportFile, std::ios::binary | std::ios::trunc);
    f << WriteJson(report) << "\n";
    if (!f) {
      err << "fuseworks-sim: cannot write report " << o.reportFile << "\n";
      return kExitData;
    }
  }
  if (eventsOut.is_open() && !eventsOut.flush()) {
    err << "fuseworks-sim: cannot write events " << o.eventsOutFile << "\n";
    return kExitData;
  }
  if (runFaults.any()) {
    // The report above keeps what the run did up to here.
    for (const std::string& f : runFaults.list()) err << "fuseworks-sim: " << f << "\n";
    err << "fuseworks-sim: stopped after " << world.time().frameCount << " frames: the game data is broken\n";
    return kExitData;
  }
  out << "fuseworks-sim: ran " << world.time().frameCount << " frames of scene '" << scene << "'\n";
  return 0;
}

}  // namespace fw::sim
