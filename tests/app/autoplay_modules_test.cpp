#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "sim/sim_app.h"
#include "support/temp_dir.h"

namespace fw::sim {
namespace {

// The bot works the button, keypad, clock, meter, switch and pin bombs as a
// person would, through screen points: every kind is completed and none of
// them is ever failed (a hold long enough, the clue's code, the named hour,
// a full gauge, a pull past the limit).
TEST(AutoplayModulesTest, TheBotDefusesTheButtonAndDialBombsWithoutAFailedModule) {
  test::TempDir dir;
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "assets", std::filesystem::copy_options::recursive);
  // The tutorial level first, then the bombs that bring in each of these kinds.
  dir.Write("assets/config/levels.json", R"({"levels": [
      {"level_number": 1, "sub_levels": [0, 1]},
      {"level_number": 2, "sub_levels": [10, 14, 16]},
      {"level_number": 3, "sub_levels": [18, 20, 22]},
      {"level_number": 4, "sub_levels": [24, 26, 28]},
      {"level_number": 5, "sub_levels": [30, 11, 17]}]})");
  const std::string report = dir.str() + "/r.json";
  std::vector<std::string> args = {"fuseworks-sim", "--assets", dir.str() + "/assets", "--autoplay", "--seconds",
                                   "400", "--seed", "11", "--data-dir", dir.str() + "/data", "--report", report};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  SimOptions options;
  std::ostringstream out, err;
  ASSERT_FALSE(ParseArgs(static_cast<int>(argv.size()), argv.data(), &options, out, err)) << err.str();
  LogCapture capture;
  ASSERT_EQ(sim::Run(options, out, err), 0) << err.str();

  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  EXPECT_GE(j["levels_completed"].get<int>(), 5);
  ASSERT_GT(capture.Count(LogLevel::Debug), 0);  // module reports are debug lines
  EXPECT_FALSE(capture.Contains("Module Failed"));
  std::map<std::string, int> completed;
  for (const char* kind : {"Press Button", "Hold Button", "Covered Button", "Keypad", "Key Button", "Clock",
                           "Pressure Meter", "Switch", "Toggle", "Pull Pin"})
    for (const LogLine& line : capture.Lines())
      if (line.text.rfind(std::string("Module Completed: ") + kind, 0) == 0) ++completed[kind];
  for (const char* kind : {"Press Button", "Hold Button", "Covered Button", "Keypad", "Key Button", "Clock",
                           "Pressure Meter", "Switch", "Toggle", "Pull Pin"})
    EXPECT_GT(completed[kind], 0) << kind;
}

}  // namespace
}  // namespace fw::sim
