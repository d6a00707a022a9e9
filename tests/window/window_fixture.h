#pragma once
// The real game in an offscreen window (SDL_VIDEODRIVER=offscreen, Mesa's
// software GL), booted from the shipped assets with a fixed seed and a
// fresh data folder, stepping with a fixed frame time.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/backend/sdl_gl/image_io.h"
#include "support/temp_dir.h"
#include "window/window_app.h"

namespace fw::test {

class WindowFixture : public ::testing::Test {
 protected:
  void TearDown() override { game.reset(); }

  // Opens the game in a window of `width` x `height` pixels.
  void Open(int width, int height) { OpenWith(width, height, 1.f / 60.f); }
  // With frame times measured from the clock, as when a person plays.
  void OpenMeasured(int width, int height) { OpenWith(width, height, 0.f); }
  void OpenWith(int width, int height, float fixedDt);
  // Closes the instructions shown before each bomb, so the bomb is in view.
  void CloseInstructions();
  void Frames(int n);
  // Frames until the boot scenes have handed over to the game and its first
  // bomb is on screen.
  void UntilBomb();
  // Takes the boot's splash away at once (UntilBomb does it too), for tests
  // that use the boot scene as a bare stage.
  void WithoutSplash();
  // Where a world point shows on screen, in engine pixels (origin bottom-left).
  glm::vec2 ScreenPoint(const glm::vec3& world);
  sdl_gl::Image Shot();

  TempDir dir;
  std::unique_ptr<window::WindowGame> game;
};

}  // namespace fw::test
