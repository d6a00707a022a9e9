#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "root/game_app.h"
#include "engine/time/clock.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "workshop/character.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

// How many times the game is killed; FW_KILL_ROUNDS sets it (the long
// campaign of scripts/kill-campaign.sh).
int Rounds() {
  const char* env = std::getenv("FW_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 0;
  return rounds > 0 ? rounds : 50;
}

// What the saved game holds, read over a read-only connection so that the
// check folds nothing into the file: the next run starts from the file as the
// kill left it.
struct Saved {
  std::string problem;            // empty when the file is sound
  std::optional<std::string> user;  // the record's text
  std::optional<int> progress;
  int backups = 0;  // keys kept aside as unreadable
};

Saved ReadSaved(const std::string& path) {
  Saved saved;
  // Killed before the store was made (early in the start, on a loaded
  // machine): nothing saved, nothing damaged.
  if (!std::filesystem::exists(path)) return saved;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    saved.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return saved;
  }
  auto query = [&](const char* sql, auto&& onRow) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      saved.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
      return;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(s);
    if (rc != SQLITE_DONE) saved.problem = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(s);
  };
  auto text = [](sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, column)));
  };
  query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    if (text(s, 0) != "ok") saved.problem += "integrity: " + text(s, 0) + "; ";
  });
  // A database not yet made (killed before its first write) has no table.
  bool table = false;
  query("SELECT 1 FROM sqlite_schema WHERE name = 'preferences'", [&](sqlite3_stmt*) { table = true; });
  if (table && saved.problem.empty()) {
    query("SELECT key, type, value FROM preferences", [&](sqlite3_stmt* s) {
      const std::string key = text(s, 0);
      if (key == "User") {
        if (sqlite3_column_int(s, 1) == 3) saved.user = text(s, 2);
        else saved.problem += "User is not a text; ";
      } else if (key == "PlayerOverallProgress") {
        if (sqlite3_column_int(s, 1) == 1) saved.progress = sqlite3_column_int(s, 2);
        else saved.problem += "PlayerOverallProgress is not an integer; ";
      } else if (key.find(".unreadable") != std::string::npos) {
        ++saved.backups;
      }
    });
  }
  sqlite3_close(db);
  return saved;
}

// True when the record's text loads as the game loads it, without being kept aside.
bool RecordReads(const std::string& text) {
  MemoryPreferences prefs;
  prefs.SetString("User", text);
  ManualClock clock;
  FrameTimers timers;
  ItemTypes itemTypes;
  RegisterGameItemTypes(itemTypes);
  Storage storage(prefs, itemTypes);
  User user(clock, timers);
  bool loaded = false;
  storage.Load(user, "User").Subscribe([&](bool r) { loaded = r; });
  return loaded && !prefs.HasKey("User.unreadable");
}

// Starts the headless game with `args`, its output going to `log`.
pid_t StartGame(std::vector<std::string> args, const std::string& log) {
  args.insert(args.begin(), FW_SIM_EXE);
  args.insert(args.end(), {"--assets", FW_SOURCE_DIR "/assets"});
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(FW_SIM_EXE, argv.data());
    _exit(127);
  }
  return pid;
}

std::string ReadLog(const std::string& log) {
  std::ifstream in(log);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real game, killed at random points of real play again and again on
// one data folder: each relaunch must find a sound database and a readable
// player record, and go on from the progress the last run saved.
TEST(SimKillTest, KillingRealPlayNeverDamagesTheSavedGameOrTakesProgressBack) {
  test::TempDir dir;
  const std::string data = dir.str() + "/data", db = data + "/preferences.db", log = dir.str() + "/run.log";
  const int rounds = Rounds();
  std::mt19937_64 rng(20270101);
  // From the first frames of the start to well into play; every tenth run
  // plays for long, so that levels are completed even on a loaded machine.
  std::uniform_int_distribution<int> delayUs(0, 1500000);

  int crashes = 0, damaged = 0, lost = 0, regressions = 0;
  int last = 0;
  bool recordSaved = false;
  for (int round = 0; round < rounds; ++round) {
    const pid_t pid = StartGame(
        {"--autoplay", "--seconds", "3600", "--seed", std::to_string(1000 + round), "--data-dir", data}, log);
    ASSERT_GT(pid, 0);
    const int delay = delayUs(rng);
    // Every tenth run plays on for a while, longer while nothing has been
    // completed yet (a loaded machine boots slowly under the sanitizers).
    const int longRun = last == 0 ? 10000000 : 4000000;
    std::this_thread::sleep_for(std::chrono::microseconds(round % 10 == 9 ? longRun : delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      // The game stopped by itself: an error, a sanitizer's abort or a crash.
      ++crashes;
      ADD_FAILURE() << "round " << round << ": the game ended by itself (status " << status << "):\n"
                    << ReadLog(log);
      continue;
    }
    const Saved saved = ReadSaved(db);
    if (!saved.problem.empty()) {
      ++damaged;
      ADD_FAILURE() << "round " << round << ": " << saved.problem;
      continue;
    }
    if (saved.user) recordSaved = true;
    if (recordSaved && (!saved.user || !RecordReads(*saved.user) || saved.backups > 0)) {
      ++lost;
      ADD_FAILURE() << "round " << round << ": the player's record was lost or cannot be read";
    }
    const int progress = saved.progress.value_or(0);
    if (progress < last) {
      ++regressions;
      ADD_FAILURE() << "round " << round << ": progress went back from " << last << " to " << progress;
    }
    last = std::max(last, progress);
  }
  // One more run, to its end: it starts at the level the saved progress says.
  const std::string report = dir.str() + "/report.json";
  const pid_t pid = StartGame({"--seconds", "2", "--data-dir", data, "--report", report}, log);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadLog(log);
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["level"], last) << "the game did not go on from the saved progress";
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();

  std::cout << "kill campaign: " << rounds << " kills, " << crashes << " crashes, " << damaged << " damaged databases, " << lost
            << " lost or unreadable records, " << regressions << " progress regressions; progress 0 -> " << last
            << "\n";
  EXPECT_GT(last, 0) << "the kills came before any level was completed: the test played nothing";
}

}  // namespace
}  // namespace fw
