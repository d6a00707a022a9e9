// The window's loop: application pause on focus loss, particle billboards.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_input.h"
#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/particle_system.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

class RunnerTest : public WindowFixture {
 protected:
  void PostWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = game->window().id();
    e.window.event = event;
    SDL_PushEvent(&e);
  }
};

TEST_F(RunnerTest, LosingTheFocusPausesTheGameMutesItAndLetsGoOfTouches) {
  OpenMeasured(360, 640);
  Frames(3);
  World& w = game->world();
  bool pausedSeen = false;
  Application::Of(w).pauseChanged.Add([&](bool p) { pausedSeen |= p; });
  sdl_gl::PostMouseButton(game->window(), {100.f, 100.f}, 0, true);
  Frames(2);
  ASSERT_TRUE(w.input().GetMouseButton(0));

  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const auto frames = w.time().frameCount;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(game->runner().Step());  // ~0.4 s away
  EXPECT_TRUE(game->runner().paused());
  EXPECT_TRUE(Application::Of(w).isPaused());
  EXPECT_TRUE(pausedSeen);
  EXPECT_TRUE(AudioListener::Of(w).pause);
  EXPECT_EQ(w.time().frameCount, frames);  // the game stands still

  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(2);
  EXPECT_FALSE(Application::Of(w).isPaused());
  EXPECT_FALSE(AudioListener::Of(w).pause);
  EXPECT_GT(w.time().frameCount, frames);
  // No jump over the ~0.4 s pause (it would reach the 1/3 s clamp); a loaded
  // machine may still take longer than 0.1 s for one frame.
  EXPECT_LT(w.time().deltaTime, 0.25f);
  EXPECT_FALSE(w.input().GetMouseButton(0));  // the press was let go
}

TEST_F(RunnerTest, ParticlesAreDrawnAsBillboardsUntilCleared) {
  Open(360, 640);
  World& w = game->world();
  GameObject* o = w.CreateObject("Sparks");
  o->transform().SetPosition({0.f, 1.7f, -1.f});
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->startColor = {1.f, 0.f, 1.f, 1.f};
  ps->startSpeed = 0.f;
  ps->gravity = glm::vec3(0.f);
  ps->startSize = 0.25f;
  ps->startLifetime = 30.f;
  ps->emissionRate = 0.f;
  ps->burst = 20;
  ps->duration = 30.f;
  ps->Play();
  Frames(2);
  auto magenta = [&](const sdl_gl::Image& im) {
    const glm::vec2 p = ScreenPoint(o->transform().position());
    int n = 0;
    for (int y = -8; y <= 8; ++y)
      for (int x = -8; x <= 8; ++x) {
        const std::uint8_t* px =
            im.At(static_cast<int>(p.x) + x, im.height - 1 - (static_cast<int>(p.y) + y));
        if (px[0] > 150 && px[1] < 110 && px[2] > 150) ++n;
      }
    return n;
  };
  const sdl_gl::Image with = Shot();
  EXPECT_GE(game->renderer().stats().particles, 20);
  EXPECT_GT(magenta(with), 100);

  ps->Clear();
  const sdl_gl::Image without = Shot();
  EXPECT_EQ(game->renderer().stats().particles, 0);
  EXPECT_EQ(magenta(without), 0);
}

}  // namespace
}  // namespace fw::test
