/*
 * Turns command-line flags into a run of the game without a window and reports what happened. Run
 * opens a session in the given data folder or a temporary one, then takes one of three paths: it
 * checks the data and stops, boots and hands over to ProveBombs, or boots and steps frames with an
 * optional bot. A listener added before the boot counts analytics events; those counts, the
 * captured errors and the manager's state fill the report and the summary. The order of
 * declarations in Run matters, since the event sinks and the temporary folder must outlive the
 * session.
 */
#include "sim/sim_app.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "ads/tolmar_ads_analytics.h"
#include "common/asset_lookup.h"
#include "common/cli_flags.h"
#include "common/game_session.h"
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
#include "sim/prove.h"

namespace fw::sim {

namespace {

// Wrong flags exit with 2 and broken data or unwritable files with 3, so a script can tell them
// apart from the 1 of a failed proof.
constexpr int kExitUsage = 2;
constexpr int kExitData = 3;

// mkdtemp writes the final name over the X's in the string's own buffer, so tmpl names the real
// folder afterwards. An empty result means failure, and TempFolder then has nothing to seed or
// remove.
std::string MakeTempDataDir() {
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "fuseworks-sim-XXXXXX").string();
  if (ec || !mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// Where a run in a folder of its own keeps what later runs can read back
// (the bomb facts, checked against the templates and the build when read):
// the user's cache folder, or nowhere.
std::filesystem::path UserCacheFolder() {
  // Only absolute paths are taken: an empty or relative XDG_CACHE_HOME falls through to HOME. With
  // HOME=/home/u the result is /home/u/.cache/fuseworks.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "fuseworks";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".cache" / "fuseworks";
  return {};
}

// Relative to the run's data folder; the user's cache folder keeps the file directly, without the
// cache/ part.
constexpr const char* kFactsCacheFile = "cache/bomb_facts.json";

// Declared before the session so that it goes after it (and its database).
struct TempFolder {
  // Stays empty when --data-dir is given, and the destructor then touches nothing.
  std::string path;
  std::filesystem::path keep;  // the user's cache folder, when there is one

  // A fresh folder starts from the facts an earlier run built.
  void Seed() {
    namespace fs = std::filesystem;
    // Seeding is a best effort: file errors end up in ec and are not reported, so a missing cache
    // does not stop the run.
    std::error_code ec;
    if (path.empty() || keep.empty() || !fs::is_regular_file(keep / "bomb_facts.json", ec)) return;
    const fs::path to = fs::path(path) / kFactsCacheFile;
    // A fresh folder has no cache subfolder yet, and copy_file does not create one.
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(keep / "bomb_facts.json", to, fs::copy_options::overwrite_existing, ec);
  }
  // Hands the facts back to the user's cache first and deletes the folder last, since the copy
  // reads from it. The error_code overloads report file errors without throwing, which would end
  // the process inside a destructor.
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return;
    // Handed on whole or not at all: copied beside, then renamed over.
    const fs::path built = fs::path(path) / kFactsCacheFile;
    if (!keep.empty() && fs::is_regular_file(built, ec)) {
      // The process id keeps two runs that end together from writing the same temporary file.
      const fs::path tmp = keep / ("bomb_facts.json.tmp" + std::to_string(::getpid()));
      // The comma makes ec the test instead of the result of create_directories, which is false
      // when the folder already exists.
      if (fs::create_directories(keep, ec), !ec && fs::copy_file(built, tmp, fs::copy_options::overwrite_existing, ec))
        fs::rename(tmp, keep / "bomb_facts.json", ec);
      // A failed copy or rename can leave the temporary file behind in the user's folder.
      if (ec) fs::remove(tmp, ec);
    }
    fs::remove_all(path, ec);
  }
};

// Looks the name up without inserting it; an event that was never sent counts as 0.
int Count(const std::map<std::string, int>& counts, const std::string& name) {
  const auto it = counts.find(name);
  return it == counts.end() ? 0 : it->second;
}

// Only 1 takes the singular, so 0 gives "0 rewarded videos".
std::string Plural(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a person wants to know after a run, without reading JSON.
void PrintSummary(std::ostream& out, const nlohmann::ordered_json& report,
                  const std::map<std::string, int>& events) {
  // Starts and shows are separate events: 3 starts with 2 shows read as "3 rewarded videos (2
  // watched to the end)".
  const int rewarded = Count(events, "rewarded_start"), watched = Count(events, "rewarded_show");
  const int interstitials = Count(events, "interstitial_start");
  std::string ads = rewarded + interstitials == 0 ? std::string("none")
                                                   : Plural(rewarded, "rewarded video", "rewarded videos") +
                                                         " (" + std::to_string(watched) + " watched to the end), " +
                                                         Plural(interstitials, "interstitial", "interstitials");
  // The report is const here, so operator[] cannot add a missing key; Run must have set every key
  // this function reads.
  const auto& errors = report["errors"];
  const double coins = report["coins"].get<double>();
  // Formats to one decimal without changing the number format of the caller's stream.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", report["seconds"].get<double>());
  // The level in the report counts from zero, so index 4 prints as level 5. Coins are rounded
  // down: 12.9 shows as 12.
  out << "fuseworks-sim: played " << seconds << " s of game time (" << report["frames"].get<std::int64_t>()
      << " frames) in scene '" << report["scene"].get<std::string>() << "', seed "
      << report["seed"].get<std::uint64_t>() << (report["autoplay"].get<bool>() ? ", the bot playing" : "")
      << "\n"
      << "  levels completed  " << report["levels_completed"].get<int>() << " (now on level "
      << report["level"].get<int>() + 1 << ")\n"
      << "  bombs defused     " << report["bombs_defused"].get<int>() << "\n"
      << "  coins             " << static_cast<long long>(std::floor(coins)) << "\n"
      << "  ads seen          " << ads << "\n"
      << "  errors            " << (errors.empty() ? std::string("none") : std::to_string(errors.size())) << "\n";
  for (const auto& e : errors) out << "    " << e.get<std::string>() << "\n";
}

}  // namespace

std::optional<int> ParseArgs(int argc, char** argv, SimOptions* o, std::ostream& out, std::ostream& err) {
  CLI::App app{"fuseworks-sim: the game without a window"};
  app.add_option("--data-dir", o->dataDir, "folder of the player's data (default: a fresh temporary folder)");
  app.add_option("--assets", o->assetsDir, "assets folder (default: found beside the program)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--settings", o->settingsFile, "settings file overriding assets/settings.json")
      ->check(CLI::ExistingFile);
  app.add_option("--scene", o->scene, "scene to start (default: the settings' start scene)");
  // Parsed into a local so that o->seed stays unset without the flag; the option's count tells
  // --seed 0 from no seed at all.
  std::uint64_t seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "random seed (default: from the clock)");
  // The lower bound also keeps dt above zero, which the division in Run's frame count relies on.
  app.add_option("--dt", o->dt, "frame step in seconds")->check(CLI::Range(0.0001, 0.25));
  auto* framesOpt = app.add_option("--frames", o->frames, "frames to run")->check(ZeroOrMore());
  auto* secondsOpt = app.add_option("--seconds", o->seconds, "game seconds to run")->check(ZeroOrMore());
  // Both flags set the length of the run, so a command line with the two together is refused.
  framesOpt->excludes(secondsOpt);
  AddPlayerStartFlags(app, &o->start);
  app.add_flag("--autoplay", o->autoplay, "a bot plays through the input layer");
  app.add_option("--time-outs", o->timeOutShare,
                 "with --autoplay: share of bombs the bot leaves to run out of time (default 0.2)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_flag("--verbose", o->verbose, "print debug lines as well as warnings and errors");
  app.add_flag("--validate", o->validate,
               "check every data file (settings, configuration, templates, scenes), then stop");
  app.add_flag("--prove", o->prove,
               "the bot plays every bomb for each choice of required modules; fails when one cannot be "
               "defused or leaves under 25% of its countdown");
  app.add_option("--prove-choices", o->proveChoices,
                 "with --prove: every choice of modules up to this many, else this many seeded ones (20)")
      ->check(CLI::Range(1, 1000));
  app.add_option("--clock-offset", o->clockOffsetSeconds, "moves the wall clock by this many seconds");
  app.add_option("--report", o->reportFile, "write a JSON summary here");
  app.add_option("--events-out", o->eventsOutFile, "write every analytics event here, one JSON line each");
  // CallForHelp is itself a ParseError, so it has to be caught first; the other way round, --help
  // would print as an error and exit with kExitUsage.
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
  // The finite test is needed besides the range: NaN compares false with every limit and would
  // pass the second test.
  if (!std::isfinite(o->clockOffsetSeconds) || std::abs(o->clockOffsetSeconds) > kMaxClockOffsetSeconds) {
    err << "fuseworks-sim: --clock-offset must lie within +-" << kMaxClockOffsetSeconds
        << " seconds (the clock cannot show times further away)\n";
    return kExitUsage;
  }
  return std::nullopt;
}

int Run(const SimOptions& o, std::ostream& out, std::ostream& err) {
  LogCapture capture(LogLevel::Error);  // the report lists the errors; the rest would only grow
  Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Warning);

  // Every event, from the first on, is counted and (with --events-out)
  // written as it is sent, so a run that stops early keeps what it sent.
  // Both outlive the world that sends them.
  std::ofstream eventsOut;
  // Opened before anything plays, so a path that cannot be written fails at once and not after a
  // long run.
  if (!o.eventsOutFile.empty()) {
    eventsOut.open(o.eventsOutFile, std::ios::binary | std::ios::trunc);
    if (!eventsOut) {
      err << "fuseworks-sim: cannot write events to '" << o.eventsOutFile
          << "'; give --events-out a file in a folder you can write to\n";
      return kExitData;
    }
  }
  std::map<std::string, int> eventCounts;

  // Without --data-dir the run plays in a folder of its own, removed after.
  TempFolder temp;
  if (o.dataDir.empty()) {
    temp.path = MakeTempDataDir();
    temp.keep = UserCacheFolder();
    // Must come before the session opens, so that the facts are in place when the game looks for
    // them.
    temp.Seed();
  }
  std::string error;
  auto session = GameSession::Open({.dataDir = o.dataDir.empty() ? temp.path : o.dataDir,
                                    .assetsDir = o.assetsDir,
                                    .settingsFile = o.settingsFile,
                                    .seed = o.seed,
                                    .clockOffsetSeconds = o.clockOffsetSeconds,
                                    .clockFollowsFrames = true,
                                    .start = o.start,
                                    .notices = &out},
                                   &error);
  if (!session) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitData;
  }
  // Checked only now because it needs the assets folder the session settled on. A bad name is the
  // caller's mistake, hence the usage code.
  if (!o.scene.empty() && !CheckSceneFlag(session->assetsDir(), o.scene, &error)) {
    err << "fuseworks-sim: " << error << "\n";
    return kExitUsage;
  }
  World& world = session->world();
  // Nothing draws the simulator's world.
  world.SetSeen(false);
  GameApp& game = session->game();
  const Settings* settings = &session->settings();
  const std::uint64_t seed = session->seed();
  // Raises the longest allowed frame step when --dt is larger, so that a step of 0.25 s is not cut
  // short.
  world.time().maximumDeltaTime = std::max(world.time().maximumDeltaTime, o.dt);
  RunFaults runFaults(game);

  std::vector<std::string> faults;
  // This path returns before Boot, so validation starts no scene and writes no report.
  if (o.validate) {
    // Each finding on its own line, faults first: they are what stops the game.
    const DataFindings findings =
        game.ValidateData(o.settingsFile.empty() ? "settings.json" : "settings.json with " + o.settingsFile);
    // The comma below puts the count under the same if as the print, so only faults add to it:
    // five findings with two faults leave three warnings.
    size_t faultCount = 0;
    for (const auto& f : findings)
      if (f.IsFault()) err << "error: " << f.Text() << "\n", ++faultCount;
    for (const auto& f : findings)
      if (!f.IsFault()) err << "warning: " << f.Text() << "\n";
    const size_t warningCount = findings.size() - faultCount;
    // One fault is enough for kExitData; warnings alone still exit with 0.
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
    // Counting comes before this return because the report and summary need the numbers even
    // without --events-out.
    if (!eventsOut.is_open()) return;
    Json line = Json::object();
    line["name"] = name;
    line["mask"] = static_cast<int>(mask);
    line["params"] = params;
    eventsOut << WriteJson(line, /*indented=*/false) << '\n';
  };
  // Added before Boot, so that events sent while booting are counted too.
  game.analytics().OnEventSent.Add(onEvent);

  // The proof plays bombs, not the first-run tutorial.
  if (o.prove) {
    IPreferences& prefs = world.preferences();
    // Raises the stored step to at least 1 and leaves a later one alone: 0 becomes 1, 3 stays 3.
    // It is written before Boot so that the first scene already sees it.
    prefs.SetInt("tutorial", std::max(prefs.GetInt("tutorial", 0), 1));
  }
  // The flag wins over the settings, and kStartScene is the fallback when the settings name no
  // scene.
  const std::string scene = o.scene.empty() ? settings->GetString("start_scene", GameApp::kStartScene) : o.scene;
  if (!game.Boot(&faults, scene)) {
    for (auto& f : faults) err << "fuseworks-sim: " << f << "\n";
    return kExitData;
  }

  headless::HeadlessRunner runner(world, o.dt);
  if (o.prove) {
    // Past the boot and into the game scene first.
    for (int i = 0; i < 600 && !game.manager() && !runFaults.any(); ++i) runner.Frame();
    // Another 30 frames follow, half a second at the default step. If the manager never appeared,
    // ProveBombs says so and returns 1.
    for (int i = 0; i < 30 && !runFaults.any(); ++i) runner.Frame();
    // Only the number of choices is passed on; minSpare keeps its default of 0.25, the 25% named
    // in the help text.
    const int code = runFaults.any() ? kExitData : ProveBombs(game, world, runner, ProveOptions{.choices = o.proveChoices}, out, err);
    for (const std::string& f : runFaults.list()) err << "fuseworks-sim: " << f << "\n";
    // Asked again because a fault can also come up during the proof; it then outweighs the proof's
    // own result.
    return runFaults.any() ? kExitData : code;
  }
  // Stays empty without --autoplay, and the report then leaves out the bot's counters.
  std::optional<AutoplayBot> bot;
  if (o.autoplay) {
    bot.emplace(world, runner);
    bot->timeOutShare = o.timeOutShare;
    bot->SetAlbumConfig(&game.config().album);
  }
  // Frames win over seconds, and with neither the run lasts 10 s. The 1e-4 absorbs rounding in the
  // float dt: 0.01 is stored slightly too small, so 1 s divides to about 100.000002, which ceil
  // alone would turn into 101 frames.
  const std::int64_t frames =
      o.frames >= 0 ? o.frames
                    : static_cast<std::int64_t>(std::ceil((o.seconds >= 0 ? o.seconds : 10.0) / o.dt - 1e-4));
  // The bot acts after each frame, on the state that frame left behind. A fault ends the loop
  // early, but the report is still written.
  for (std::int64_t i = 0; i < frames && !runFaults.any(); ++i) {
    runner.Frame();
    if (bot) bot->Step();
    if (o.afterFrame) o.afterFrame(i + 1);
  }

  // Null when the run ended before the game scene came up; the report then says state "None" and
  // level 0.
  BombGameManager* gm = game.manager();
  // ordered_json keeps keys in the order they are added, so the lines below set the layout of the
  // report.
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
  // Set to an empty object first so that the key is there even when no event was sent.
  report["events"] = nlohmann::ordered_json::object();
  for (const auto& [name, count] : eventCounts) report["events"][name] = count;
  if (bot) report["autoplay_taps"] = bot->taps();
  if (bot) report["instructions_reopened"] = bot->instructionReopens();
  if (bot) report["multiplier_presses"] = bot->multiplierPresses();
  if (bot) report["wheel_presses"] = bot->wheelPresses();
  if (bot) report["gift_opens"] = bot->giftOpens();
  if (bot) report["wheel_gift_video_presses"] = bot->featureVideoPresses();
  if (bot) report["no_thanks_presses"] = bot->noThanksPresses();
  if (bot) report["workshop_visits"] = bot->workshopVisits();
  if (bot) report["consent_accepts"] = bot->consentAccepts();
  if (bot) report["workshop_upgrades"] = bot->workshopUpgrades();
  if (bot) report["album_unlocks"] = bot->albumUnlocks();
  if (bot) report["tutorial_presses"] = bot->tutorialPresses();
  report["tutorial"] = world.preferences().GetInt("tutorial", 0);
  if (bot) report["periodic_reward_taps"] = bot->periodicRewardTaps();
  if (bot) report["cash_machine_taps"] = bot->cashTaps();
  if (bot) report["cash_collections"] = bot->cashCollections();
  if (bot) report["cash_collections_tripled"] = bot->cashTriples();
  // The ad steps and second chances of the run, apart from the other events.
  report["ad_events"] = nlohmann::ordered_json::object();
  // rfind from position 0 matches only at the start of the name, so "rewarded_show" is taken and a
  // name with the prefix further in is not.
  for (const auto& [name, count] : eventCounts)
    for (const char* prefix : {"rewarded_", "interstitial_", "banner_", "revive_"})
      if (name.rfind(prefix, 0) == 0) report["ad_events"][name] = count;
  report["errors"] = capture.Texts(LogLevel::Error);

  if (!o.reportFile.empty()) {
    // If the open fails, the stream stays in its error state through the write, so the single test
    // below catches that as well.
    std::ofstream f(o.reportFile, std::ios::binary | std::ios::trunc);
    f << WriteJson(report) << "\n";
    if (!f) {
      err << "fuseworks-sim: cannot write the report to '" << o.reportFile
          << "'; give --report a file in a folder you can write to\n";
      return kExitData;
    }
  }
  // Lines may still sit in the buffer; flushing here brings out a late write error before the run
  // reports success.
  if (eventsOut.is_open() && !eventsOut.flush()) {
    err << "fuseworks-sim: cannot write events to '" << o.eventsOutFile << "' (is the disk full?)\n";
    return kExitData;
  }
  if (runFaults.any()) {
    // The report above keeps what the run did up to here.
    for (const std::string& f : runFaults.list()) err << "fuseworks-sim: " << f << "\n";
    err << "fuseworks-sim: stopped after " << world.time().frameCount << " frames: the game data is broken\n";
    return kExitData;
  }
  PrintSummary(out, report, eventCounts);
  return 0;
}

}  // namespace fw::sim
