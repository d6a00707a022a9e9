#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// The boot loads the feature scenes one a frame from about frame 32 on; a
// run that ends in the middle of that ends cleanly.
TEST(SimTest, ARunThatEndsWhileTheBootStillLoadsScenesEndsCleanly) {
  test::TempDir dir;
  for (int frames : {31, 32, 33, 34, 35, 36}) {
    Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--frames", std::to_string(frames), "--seed", "3",
                         "--data-dir", dir.str() + "/data" + std::to_string(frames)});
    EXPECT_EQ(o.code, 0) << frames << ": " << o.err;
  }
}

// Data that breaks only once the game runs (a feature scene, an interface
// template, a scene name in a scene) ends the run as broken data, naming the
// file, instead of going on with a game that lacks it.
TEST(SimTest, BrokenDataFoundWhileBootingEndsTheRunNamingTheFile) {
  test::TempDir dir;
  const std::filesystem::path source = FW_SOURCE_DIR "/assets";
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&, const std::string& assets)> breakIt;
    std::vector<const char*> says;
  };
  const auto remove = [](const std::string& file) {
    return [file](const test::TempDir& d, const std::string& assets) {
      std::filesystem::remove(d.path() / assets / file);
    };
  };
  const auto write = [](const std::string& file, const std::string& text) {
    return [file, text](const test::TempDir& d, const std::string& assets) { d.Write(assets + "/" + file, text); };
  };
  const Case cases[] = {
      {"missing Core scene", remove("scenes/Core.json"), {"scenes/Core.json"}},
      {"broken JSON in a feature scene", write("scenes/Workshop.json", "{\"objects\": [ {\"name\": "),
       {"scenes/Workshop.json"}},
      {"unknown component type",
       write("scenes/Album.json", R"({"objects": [ {"name": "A", "components": [{"type": "Nope"}]} ]})"),
       {"scenes/Album.json", "object 'A' component 'Nope': unknown component type"}},
      {"missing interface template", remove("templates/ui/shop_window.json"),
       {"templates/ui/shop_window.json", "scenes/Core.json"}},
      {"../ in the first scene's hand-over",
       write("scenes/Boot.json",
             R"({"objects": [ {"name": "Loader", "components": [{"type": "Loader", "sceneName": "../Core"}]} ]})"),
       {"scenes/Boot.json", "field 'sceneName'", "'../Core' is not a valid scene name"}},
      {"../ in a loader's scene list",
       write("scenes/Kavrun_Casual.json",
             R"({"objects": [ {"name": "Loading", "components": [{"type": "LoadingMeta", "m_scenes": [)"
             R"({"m_mode": "Additive", "m_name": "Core/../../Core"}]}]} ]})"),
       {"scenes/Kavrun_Casual.json", "field 'm_scenes[0].m_name'", "is not a valid scene name"}},
      {"broken shipped settings", write("settings.json", "{ \"start_scene\": "), {"settings.json", "not valid JSON"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string assets = "assets" + std::to_string(++n);
    std::filesystem::copy(source, dir.path() / assets, std::filesystem::copy_options::recursive);
    c.breakIt(dir, assets);
    Outcome o = RunWith({"--assets", dir.str() + "/" + assets, "--frames", "90", "--seed", "3", "--data-dir",
                         dir.str() + "/data" + std::to_string(n)});
    EXPECT_EQ(o.code, 3) << o.out << o.err;
    for (const char* says : c.says) EXPECT_NE(o.err.find(says), std::string::npos) << "stderr: " << o.err;
  }
}

TEST(SimTest, BadFlagsAndBadDataStopWithAClearMessage) {
  test::TempDir dir;
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "assets", std::filesystem::copy_options::recursive);
  dir.Write("assets/settings.json", R"({"start_scene": "Broken"})");
  dir.Write("assets/scenes/Broken.json", R"({"objects": [ {"name": "A", "components": [{"type": "Nope"}]} ]})");
  dir.Write("bad-settings.json", "{ not json");
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "bad-config", std::filesystem::copy_options::recursive);
  dir.Write("bad-config/config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0, 99]}]})");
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
  };
  for (const Case& c : cases) {
    Outcome o = RunWith(c.args);
    EXPECT_EQ(o.code, c.code) << c.args[0];
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
  }
}

}  // namespace
}  // namespace fw::sim
