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
  void Open(int width, int height);
  void Frames(int n);
  // Where a world point shows on screen, in engine pixels (origin bottom-left).
  glm::vec2 ScreenPoint(const glm::vec3& world);
  sdl_gl::Image Shot();

  TempDir dir;
  std::unique_ptr<window::WindowGame> game;
};

}  // namespace fw::test
