/*
 * Drives the world from SDL's event queue, one Step at a time. A step drains events, then either
 * idles while paused or measures the frame time, runs the world's frame, updates sound, presents
 * and paces. Drawing happens inside the world's frame through a hook, which records in drawn_
 * whether there is something new to present. Window events set the minimised and unfocused flags,
 * and either one pauses the loop. A fixed step replaces the measured time and turns off both
 * pausing and waiting.
 */
#include "engine/backend/sdl_gl/sdl_runner.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_audio.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"

namespace fw::sdl_gl {

SdlRunner::SdlRunner(World& world, SdlWindow& window, Renderer& renderer, SdlAudio* audio)
    : world_(world), window_(window), renderer_(renderer), audio_(audio), input_(world.input()) {
  // Without a touch screen the mouse doubles as the first finger.
  input_.SetMouseActsAsTouch(SDL_GetNumTouchDevices() == 0);
  input_.SetSizes(window_.windowSize(), window_.drawableSize());
  const glm::ivec2 d = window_.drawableSize();
  world_.screen().Resize(d.x, d.y);
  // The hook captures `this`, so the destructor must remove it before the runner goes away.
  renderHook_ = world_.AddFrameHook(FrameSlot::Render, [this](float) {
    const glm::ivec2 size = window_.drawableSize();
    drawn_ = renderer_.RenderChanged(world_, size.x, size.y);
  });
  lastCounter_ = SDL_GetPerformanceCounter();
}

SdlRunner::~SdlRunner() {
  world_.RemoveFrameHook(renderHook_);
}

void SdlRunner::SetPaused(bool paused) {
  if (fixedDt_ > 0.f) paused = false;  // captures run to the end
  if (paused == paused_) return;
  paused_ = paused;
  // A release may go to another window while this one is in the background, so nothing is left
  // held.
  if (paused) input_.ReleaseAll();
  AudioListener::Of(world_).pause = paused;
  // Step skips its own sound update while paused, so the new pause state has to reach the mixer
  // here.
  if (audio_) audio_->Update(world_);
  Application::Of(world_).SetPaused(paused);
  // No jump in game time over the pause.
  lastCounter_ = SDL_GetPerformanceCounter();
}

void SdlRunner::HandleWindowEvent(int event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused_ = true;
      Application::Of(world_).SetFocused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused_ = false;
      Application::Of(world_).SetFocused(true);
      break;
    // The window's contents may be lost although the world hasn't changed, so a new drawing is
    // requested.
    case SDL_WINDOWEVENT_EXPOSED: renderer_.Redraw(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: {
      const glm::ivec2 d = window_.drawableSize();
      world_.screen().Resize(d.x, d.y);
      input_.SetSizes(window_.windowSize(), d);
      break;
    }
    default: break;
  }
  // Both flags must clear before the game resumes: a window restored without focus stays paused.
  SetPaused(minimised_ || unfocused_);
}

void SdlRunner::ApplyFramePacing(bool swapped) {
  const Time& t = world_.time();
  // appliedVSync_ starts at -1, so a count of 0 is also applied on the first frame.
  if (t.vSyncCount != appliedVSync_) {
    if (!window_.SetSwapInterval(std::max(t.vSyncCount, 0)) && t.vSyncCount > 0)
      Log::Debug("Window: the driver keeps its own swap interval");
    appliedVSync_ = t.vSyncCount;
  }
  if (fixedDt_ > 0.f) return;
  // A synchronised swap waits for the display; a frame not presented waits
  // as long as one would have.
  double period = 0.0;
  if (t.vSyncCount > 0) {
    if (swapped) return;
    // Assumes a 60 Hz display: a count of 2 waits 2 / 60, about 33 ms.
    period = t.vSyncCount / 60.0;
  } else {
    if (t.targetFrameRate <= 0) return;
    period = 1.0 / t.targetFrameRate;
  }
  // Wait out the rest of this frame's share of a second.
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
  // Deadlines follow one another so that small delays don't add up, but a frame more than one
  // period late starts afresh. With a 20 ms period and a deadline of 1.000, arriving at 1.005
  // gives 1.020, while arriving at 1.050 gives 1.070.
  if (nextFrameAt_ <= 0.0 || now - nextFrameAt_ > period) nextFrameAt_ = now;
  nextFrameAt_ += period;
  const double wait = nextFrameAt_ - now;
  // Sleeps to about 1 ms before the deadline, because SDL_Delay can overshoot, and the loop below
  // spins through the rest. A 15 ms wait sleeps about 14.
  if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
  while (static_cast<double>(SDL_GetPerformanceCounter()) / freq < nextFrameAt_) {
  }
}

bool SdlRunner::Step() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input_.Handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == window_.id()) HandleWindowEvent(e.window.event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        minimised_ = true;
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        SetPaused(minimised_ || unfocused_);
        break;
      case SDL_KEYDOWN:
        // The desktop stand-in for a phone's back button.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) quit_ = true;
        break;
      default: break;
    }
  }
  if (quit_) return false;
  if (paused_) {
    // With a null event pointer the event stays in the queue for the next Step to poll. The
    // timeout keeps a paused loop from spinning.
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
  }

  const std::uint64_t now = SDL_GetPerformanceCounter();
  float dt = fixedDt_;
  if (dt <= 0.f) {
    dt = static_cast<float>(static_cast<double>(now - lastCounter_) /
                            static_cast<double>(SDL_GetPerformanceFrequency()));
    // After a long stall the game advances by at most maximumDeltaTime.
    dt = std::clamp(dt, 0.f, world_.time().maximumDeltaTime);
  }
  lastCounter_ = now;
  if (capture_) renderer_.Redraw();
  // Cleared first, so a frame in which the render hook doesn't run is not presented.
  drawn_ = false;
  world_.Frame(dt);
  // Runs after the frame, so volume changes made in it are heard without a frame's delay.
  if (audio_) audio_->Update(world_);
  if (capture_) {
    // Read before the swap, after which the back buffer's contents are undefined.
    captured_ = window_.ReadPixels();
    capture_ = false;
  }
  // A frame that repeats the one on screen is not presented: the window
  // keeps showing it.
  if (drawn_) window_.Swap();
  ApplyFramePacing(drawn_);
  return true;
}

std::int64_t SdlRunner::Run(std::int64_t frames) {
  std::int64_t ran = 0;
  while (frames < 0 || ran < frames) {
    const std::int64_t before = world_.time().frameCount;
    if (!Step()) break;
    // A paused Step returns true without running a frame, so only a changed frameCount is counted.
    // A limited run therefore waits through pauses instead of using up its frames.
    if (world_.time().frameCount != before) ++ran;
  }
  return ran;
}

}  // namespace fw::sdl_gl
