// The fuseworks command line: flags, exit codes and the screenshot it saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl_gl/image_io.h"
#include "support/temp_dir.h"
#include "window/window_app.h"

namespace fw::window {
namespace {

// What one run gave back: the exit code, and the text it wrote to the two streams handed to it, so
// a test can check messages without starting a process.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs the command line inside the test process. When ParseArgs returns a code, that code is the
// outcome and Run is never called; otherwise Run's result is. The program's name goes in first
// because argv[0] is not a flag.
Outcome RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "fuseworks");
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must not grow or change once this loop
  // has begun.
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
  // The preferences file must land under the folder given by --data-dir, which shows that the flag
  // reached the game's storage.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "preferences.db"));
}

TEST(WindowAppTest, BadFlagsAndBadDataAreRefusedWithAClearMessage) {
  test::TempDir dir;
  // The file exists but does not parse, so its case gets past the flags and ends with 3, where a
  // refused flag ends with 2.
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
      {{"--frames", "-1"}, 2, "--frames: -1 is below 0; give 0 or more"},
      {{"--seconds", "later"}, 2, "--seconds: 'later' is not a number; give 0 or more"},
      {{"--level", "0"}, 2, "--level: 0 is below 1 (levels count from 1)"},
      {{"--scene", "Nope", "--frames", "1"}, 2, "--scene 'Nope': there is no scenes/Nope.json in"},
      // The offscreen driver the tests use shows nothing: an endless run is refused.
      {{"--data-dir", (dir.path() / "d").string()}, 2, "nobody could see this window"},
      {{"--assets", assets, "--data-dir", (dir.path() / "d").string(), "--settings",
        (dir.path() / "bad.json").string(), "--frames", "1"},
       3,
       "bad.json"},
  };
  // Each case needs both its exit code and a piece of its message in err. The fragments are
  // matched anywhere in the text, so wording around them may change freely.
  for (const Case& c : cases) {
    const Outcome r = RunWith(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunWith({"--help"}).code, 0);
}

// --seconds runs a fixed number of 1/60 s frames for a screenshot, and
// --level puts the player there, as in the simulator.
TEST(WindowAppTest, SecondsAndLevelWorkAsInTheSimulator) {
  test::TempDir dir;
  const std::string shot = (dir.path() / "s.png").string(), data = (dir.path() / "d").string();
  // Half a second at 1/60 s a frame is 30 frames. The run ends by itself, so it needs no --frames.
  Outcome r = RunWith({"--data-dir", data, "--level", "5", "--seconds", "0.5", "--width", "180", "--height",
                       "320", "--screenshot", shot});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  // This run must come second and share the data folder: the game saved there by the first run is
  // what makes --level 6 refused with 3. With a fresh folder the refusal would have no cause.
  r = RunWith({"--data-dir", data, "--level", "6", "--frames", "1"});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("holds a saved game"), std::string::npos) << r.err;
}

// Broken data ends the run with exit 3, whether it is found before the game
// runs or by the boot's loading: the message is printed and is the window's
// last picture.
TEST(WindowAppTest, BrokenDataEndsTheRunWithTheMessageOnScreen) {
  test::TempDir dir;
  struct Case {
    const char* name;
    // Damages the copied assets folder whose path it is given, before the game opens it.
    std::function<void(const std::string& assets)> breakIt;
    const char* says;
  } cases[] = {
      {"missing Core scene, found while booting",
       [](const std::string& a) { std::filesystem::remove(a + "/scenes/Core.json"); }, "scenes/Core.json"},
      {"../ in the first scene, found before the game runs",
       [&](const std::string& a) {
         // The stream is a temporary: it replaces the old file and is closed at the end of the
         // statement, so the text is on disk before the run starts.
         std::ofstream(a + "/scenes/Boot.json")
             << R"({"objects": [ {"name": "Loader", "components": [{"type": "Loader", "sceneName": "../x"}]} ]})";
       },
       "scenes/Boot.json"},
  };
  int n = 0;
  // Each case gets its own assets, data folder and picture, numbered by n: the first uses assets1,
  // d1 and fault1.png. Nothing a case breaks or saves can reach the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string assets = (dir.path() / ("assets" + std::to_string(++n))).string();
    // The damage is done to a full copy, because the shipped assets are shared with the other
    // tests.
    std::filesystem::copy(std::string(FW_SOURCE_DIR) + "/assets", assets, std::filesystem::copy_options::recursive);
    c.breakIt(assets);
    const std::string shot = (dir.path() / ("fault" + std::to_string(n) + ".png")).string();
    const Outcome r = RunWith({"--assets", assets, "--data-dir", (dir.path() / ("d" + std::to_string(n))).string(),
                               "--width", "360", "--height", "640", "--frames", "60", "--screenshot", shot,
                               "--seed", "1", "--mute"});
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // One newline in all of err means the message was printed once and nothing else was logged
    // beside it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "said once, on one line: " << r.err;
    sdl_gl::Image im;
    std::string error;
    // The picture must exist although the run failed, since the message page is the last thing the
    // window draws.
    ASSERT_TRUE(sdl_gl::ReadPng(shot, &im, &error)) << error;
    // The red band of the title near the top (beside its text), the dark page below.
    const std::uint8_t* band = im.At(8, 76);
    // Wide limits, so that only a clearly red pixel passes: red above 160 with green below 80.
    EXPECT_GT(band[0], 160);
    EXPECT_LT(band[1], 80);
    const std::uint8_t* page = im.At(180, 400);
    // The three channels together stay below 120, an average under 40 of 255.
    EXPECT_LT(page[0] + page[1] + page[2], 120);
  }
}

}  // namespace
}  // namespace fw::window
