// The fuseworks command line: flags, exit codes and the screenshot it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl_gl/image_io.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"
#include "window/window_app.h"

namespace fw::window {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "fuseworks");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  WindowAppOptions o;
  std::ostringstream out, err;
  if (auto code = ParseArgs(static_cast<int>(argv.size()), argv.data(), &o, out, err))
    return {*code, out.str(), err.str()};
  return {Run(o, out, err), out.str(), err.str()};
}

TEST(WindowAppTest, RendersFramesAndSavesTheScreenshot) {
  test::TempDir dir;
  const std::string shot = (dir.path() / "out.png").string();
  const Outcome r = RunWith({"--assets", std::string(FW_SOURCE_DIR) + "/assets", "--data-dir",
                             (dir.path() / "data").string(), "--width", "180", "--height", "320",
                             "--frames", "3", "--screenshot", shot, "--seed", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  sdl_gl::Image im;
  std::string error;
  ASSERT_TRUE(sdl_gl::ReadPng(shot, &im, &error)) << error;
  EXPECT_EQ(im.width, 180);
  EXPECT_EQ(im.height, 320);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "preferences.db"));
}

TEST(WindowAppTest, BadFlagsAndBadDataAreRefusedWithAClearMessage) {
  test::TempDir dir;
  dir.Write("bad.json", "{ not json");
  const std::string assets = std::string(FW_SOURCE_DIR) + "/assets";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--frames", "2", "--bogus"}, 2, "bogus"},
      {{"--screenshot", "x.png"}, 2, "--frames"},
      {{"--width", "10"}, 2, "width"},
      {{"--msaa", "3"}, 2, "msaa"},
      {{"--preview", "lobby"}, 2, "preview"},
      {{"--assets", assets, "--data-dir", (dir.path() / "d").string(), "--settings",
        (dir.path() / "bad.json").string(), "--frames", "1"},
       3,
       "bad.json"},
  };
  for (const Case& c : cases) {
    const Outcome r = RunWith(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunWith({"--help"}).code, 0);
}

// Broken data ends the run with exit 3, whether it is found before the game
// runs or by the boot's loading: the message goes to the log and is the
// window's last picture.
TEST(WindowAppTest, BrokenDataEndsTheRunWithTheMessageOnScreen) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::string& assets)> breakIt;
    const char* says;
  } cases[] = {
      {"missing Core scene, found while booting",
       [](const std::string& a) { std::filesystem::remove(a + "/scenes/Core.json"); }, "scenes/Core.json"},
      {"../ in the first scene, found before the game runs",
       [&](const std::string& a) {
         std::ofstream(a + "/scenes/Boot.json")
             << R"({"objects": [ {"name": "Loader", "components": [{"type": "Loader", "sceneName": "../x"}]} ]})";
       },
       "scenes/Boot.json"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string assets = (dir.path() / ("assets" + std::to_string(++n))).string();
    std::filesystem::copy(std::string(FW_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
    c.breakIt(assets);
    const std::string shot = (dir.path() / ("fault" + std::to_string(n) + ".png")).string();
    LogCapture log;
    const Outcome r = RunWith({"--assets", assets, "--data-dir", (dir.path() / ("d" + std::to_string(n))).string(),
                               "--width", "360", "--height", "640", "--frames", "60", "--screenshot", shot,
                               "--seed", "1", "--mute"});
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The game data is broken")) << r.err;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
    sdl_gl::Image im;
    std::string error;
    ASSERT_TRUE(sdl_gl::ReadPng(shot, &im, &error)) << error;
    // The red band of the title near the top (beside its text), the dark page below.
    const std::uint8_t* band = im.At(8, 76);
    EXPECT_GT(band[0], 160);
    EXPECT_LT(band[1], 80);
    const std::uint8_t* page = im.At(180, 400);
    EXPECT_LT(page[0] + page[1] + page[2], 120);
  }
}

}  // namespace
}  // namespace fw::window
