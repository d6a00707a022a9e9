// The window's loop: application pause on focus loss, particle billboards.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_input.h"
#include "engine/backend/sdl_gl/sdl_runner.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/camera/camera.h"
#include "engine/render/mesh_renderer.h"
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
  WithoutSplash();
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

TEST_F(RunnerTest, AFrameRepeatingTheBackgroundAloneIsNotDrawnAgainButAnyChangeIs) {
  Open(360, 640);  // the boot scene: its camera and nothing to draw
  WithoutSplash();
  World& w = game->world();
  sdl_gl::Renderer& r = game->renderer();
  Camera* camera = Camera::main(w);
  ASSERT_NE(camera, nullptr);
  r.Redraw();
  ASSERT_TRUE(r.RenderChanged(w, 360, 640));
  struct Case {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  GameObject* box = nullptr;
  const std::vector<Case> cases{
      {"the same frame", [] {}, false},
      {"another size", [&] { r.RenderChanged(w, 360, 641); }, true},  // back at 360 x 640 below
      {"another background colour", [&] { camera->backgroundColor = {0.9f, 0.2f, 0.2f, 1.f}; }, true},
      {"the same again", [] {}, false},
      // An overlay camera draws no background: the window's own colour shows.
      {"the camera made an overlay", [&] { camera->overlay = true; }, true},
      {"the camera a plain one again", [&] { camera->overlay = false; }, true},
      {"an expose or a capture", [&] { r.Redraw(); }, true},
      {"a mesh in view",
       [&] {
         box = w.CreateObject("Box");
         box->AddComponent<MeshRenderer>();
       },
       true},
      {"the mesh still there", [] {}, true},
      {"the mesh gone", [&] { box->SetActive(false); }, true},
      {"the background alone once more", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(r.RenderChanged(w, 360, 640), c.drawn);
  }

  // Frames that were not drawn again leave the shown picture; a capture
  // draws its frame whatever the last one was.
  Frames(3);
  const sdl_gl::Image shot = Shot();
  const std::uint8_t* px = shot.At(180, 320);
  EXPECT_GT(px[0], px[2]);  // the red background, not a stale or empty buffer
}

}  // namespace
}  // namespace fw::test
