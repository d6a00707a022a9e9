#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "sim/sim_app.h"
#include "support/temp_dir.h"

namespace fw::sim {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "fuseworks-sim");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  SimOptions options;
  std::ostringstream out, err;
  if (auto code = ParseArgs(static_cast<int>(argv.size()), argv.data(), &options, out, err))
    return {*code, out.str(), err.str()};
  const int code = Run(options, out, err);
  return {code, out.str(), err.str()};
}

TEST(SimTest, RunsTheStartSceneAndWritesTheReport) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--seconds", "1", "--dt", "0.02", "--seed", "7",
                       "--data-dir", dir.str() + "/data", "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frames"], 50);
  EXPECT_EQ(j["seed"], 7);
  for (const char* key : {"state", "level", "bombs_defused", "levels_completed", "coins", "events", "errors"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_TRUE(j["errors"].empty());
}

TEST(SimTest, EventsOutHoldsEveryEventTheReportCountsAndTheBackEndsKeepTheirOutboxes) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json", events = dir.str() + "/events.jsonl";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--seconds", "20", "--seed", "5",
                       "--data-dir", dir.str() + "/data", "--report", report, "--events-out", events});
  ASSERT_EQ(o.code, 0) << o.err;
  std::map<std::string, int> counted;
  int lines = 0;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line); ++lines) {
    auto e = nlohmann::json::parse(line);
    ASSERT_EQ(e.size(), 3u) << line;
    EXPECT_EQ(e["mask"], 2) << line;
    for (const char* key : {"event_timestamp", "level_number", "session_id", "stage_number", "coins", "secs_in_game"})
      EXPECT_TRUE(e["params"].contains(key)) << line;
    EXPECT_EQ(e["params"]["session_id"], "1");
    ++counted[e["name"].get<std::string>()];
  }
  std::ifstream r(report);
  auto j = nlohmann::json::parse(r);
  EXPECT_GT(counted["sublevel_complete"], 0);
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(j["events"].get<Counts>(), counted);
  // Every event of this run went out through the app-usage back-end only.
  int outbox = 0;
  std::ifstream box(dir.path() / "data/analytics/appmetrica.jsonl");
  for (std::string line; std::getline(box, line);) ++outbox;
  EXPECT_EQ(outbox, lines);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "data/analytics/firebase.jsonl"), 0u);
}

// With every bomb left to run out, the bot meets the second chance again and
// again: it watches the video for some (each watched video revives once),
// closes one early (no revive) and declines others; the report counts the ad
// steps apart.
TEST(SimTest, AutoplayLetsBombsRunOutAnswersTheSecondChanceAndReportsTheAdSteps) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--time-outs", "1", "--seconds", "300",
                       "--seed", "5", "--data-dir", dir.str() + "/data", "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  const auto& ads = j["ad_events"];
  const int offers = ads.value("revive_show", 0), revives = ads.value("revive_use", 0);
  EXPECT_GE(offers, 2);
  EXPECT_GE(revives, 1);
  EXPECT_LT(revives, offers);  // some offers were declined
  EXPECT_EQ(ads.value("rewarded_show", 0), revives);
  EXPECT_GE(ads.value("rewarded_closed", 0), 1);
  EXPECT_EQ(ads.value("rewarded_start", 0), revives + ads.value("rewarded_closed", 0));
  EXPECT_GE(j["levels_completed"].get<int>(), 1);  // a revived bomb is worked to the end
  for (const auto& [name, count] : ads.items()) EXPECT_EQ(j["events"][name], count) << name;
}

TEST(SimTest, BadFlagsAndBadDataStopWithAClearMessage) {
  test::TempDir dir;
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "assets", std::filesystem::copy_options::recursive);
  dir.Write("assets/settings.json", R"({"start_scene": "Broken"})");
  dir.Write("assets/scenes/Broken.json", R"({"objects": [ {"name": "A", "components": [{"type": "Nope"}]} ]})");
  dir.Write("bad-settings.json", "{ not json");
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "bad-config", std::filesystem::copy_options::recursive);
  dir.Write("bad-config/config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0, 99]}]})");
  dir.Write("damaged/preferences.db", std::string(4096, 'Z'));
  sqlite3* foreign = nullptr;
  std::filesystem::create_directories(dir.path() / "foreign");
  ASSERT_EQ(sqlite3_open((dir.str() + "/foreign/preferences.db").c_str(), &foreign), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE scores (points INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(foreign);
  const std::string assets = FW_SOURCE_DIR "/assets";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--frames", "-3"}, 2, "--frames"},
      {{"--frames", "10", "--seconds", "1"}, 2, "excludes"},
      {{"--dt", "0"}, 2, "--dt"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--autoplay", "--time-outs", "1.5"}, 2, "--time-outs"},
      {{"--assets", dir.str() + "/assets", "--frames", "1"}, 3, "object 'A' component 'Nope': unknown component type"},
      {{"--assets", dir.str() + "/assets", "--settings", dir.str() + "/bad-settings.json"}, 3, "not valid JSON"},
      {{"--assets", FW_SOURCE_DIR "/assets", "--scene", "Missing", "--frames", "1"}, 3, "scenes/Missing.json"},
      {{"--assets", dir.str() + "/bad-config", "--validate"}, 3, "config/levels.json"},
      // A saved game the game cannot use stops the start, named with what is wrong.
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/damaged"}, 3,
       "damaged/preferences.db' cannot be used: the file is damaged"},
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/foreign"}, 3,
       "foreign/preferences.db' cannot be used: it holds another program's data"},
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/bad-settings.json/data"}, 3,
       "bad-settings.json/data': Not a directory"},
  };
  for (const Case& c : cases) {
    Outcome o = RunWith(c.args);
    EXPECT_EQ(o.code, c.code) << c.args[0];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
  }
}

}  // namespace
}  // namespace fw::sim
