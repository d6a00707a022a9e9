#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
