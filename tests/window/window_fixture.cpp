/*
 * Drives a complete game for the picture tests: opens it on a temporary data folder, steps it
 * frame by frame and reads back what it draws. One of the opening calls must come first, since the
 * other methods use the game it creates.
 */
#include "window/window_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "frame/loading/splash_screen.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"

namespace fw::test {

void WindowFixture::OpenWith(int width, int height, float fixedDt) {
  window::WindowAppOptions o;
  o.dataDir = (dir.path() / "data").string();
  o.assetsDir = std::string(FW_SOURCE_DIR) + "/assets";
  o.seed = 7;
  o.width = width;
  o.height = height;
  o.fixedDt = fixedDt;
  // The pictures are of the game, not of the consent dialog a first start asks with.
  o.start.acceptConsent = true;
  std::string error;
  game = window::WindowGame::Open(o, &error);
  ASSERT_TRUE(game) << error;
}

void WindowFixture::Frames(int n) {
  game->runner().Run(n);
}

// Looks for the bomb before each step, so no frame is spent if it is already there. The manager
// can be null during boot, hence the test before currentBomb. At the fixed 1/60 s step, 600 frames
// make the 10 s of the message.
void WindowFixture::UntilBomb() {
  for (int i = 0; i < 600; ++i) {
    BombGameManager* gm = game->game().manager();
    if (gm && gm->currentBomb) {
      // The boot's splash may still be fading over the game: these pictures are of the game.
      WithoutSplash();
      return;
    }
    Frames(1);
  }
  FAIL() << "no bomb after 10 s of boot";
}

// Searches again after each removal until no splash is found. Each one removed advances the game
// by a frame; with none present, no time passes.
void WindowFixture::WithoutSplash() {
  World& w = game->world();
  while (auto* splash = w.FindObjectOfType<SplashScreen>(true)) {
    GameObject& o = splash->gameObject();
    w.Destroy(&o);
    Frames(1);
  }
}

// The two frames run even when there is no manager to click.
void WindowFixture::CloseInstructions() {
  if (BombGameManager* gm = game->game().manager()) gm->OnInstructionsClick();
  Frames(2);
}

// Needs a main camera in the world; the depth in p.z is dropped.
glm::vec2 WindowFixture::ScreenPoint(const glm::vec3& world) {
  const glm::vec3 p = Camera::main(game->world())->WorldToScreenPoint(world);
  return {p.x, p.y};
}

// Goes through a PNG file and back, so the saved picture itself is what gets checked. EXPECT is
// used because ASSERT cannot leave a function that returns a value.
sdl_gl::Image WindowFixture::Shot() {
  const std::string path = (dir.path() / "shot.png").string();
  std::string error;
  EXPECT_TRUE(game->Screenshot(path, &error)) << error;
  sdl_gl::Image image;
  EXPECT_TRUE(sdl_gl::ReadPng(path, &image, &error)) << error;
  // FW_KEEP_SHOTS=DIR keeps every screenshot for a person to look at.
  if (const char* keep = std::getenv("FW_KEEP_SHOTS")) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
    // Parameterised tests have slashes in their names, which would otherwise be taken for folders.
    std::replace(name.begin(), name.end(), '/', '_');
    std::error_code ec;
    std::filesystem::create_directories(keep, ec);
    // A second shot in the same test replaces the first one's copy. Errors go into ec and are
    // ignored, so a failed copy does not fail the test.
    std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  return image;
}

}  // namespace fw::test
