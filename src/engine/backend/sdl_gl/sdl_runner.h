#pragma once
// The window's main loop: SDL events into Input, one World::Frame per
// iteration with the measured and clamped frame time, drawing through the
// world's Render hook, sound upkeep, buffer swap, frame pacing from
// Time::targetFrameRate and Time::vSyncCount, pause and resume when the
// window is minimised or loses the focus.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/backend/sdl_gl/image_io.h"
#include "engine/backend/sdl_gl/sdl_input.h"
#include "engine/core/world.h"

namespace fw::sdl_gl {

class Renderer;
class SdlAudio;
class SdlWindow;

class SdlRunner {
 public:
  // `audio` may be null (no sound at all).
  SdlRunner(World& world, SdlWindow& window, Renderer& renderer, SdlAudio* audio);
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Fixed steps: every frame advances by `dt`, without waiting between frames
  // and without pausing on focus loss. Screenshots and tests use it so that
  // what is captured does not depend on the machine's speed.
  void UseFixedStep(float dt) {
    fixedDt_ = dt;
    input_.SetEventTimes(dt <= 0.f);
  }

  // One iteration. False once the player closed the window.
  bool Step();
  // Steps until the window closes or, with frames >= 0, that many frames ran.
  // Returns the frames run.
  std::int64_t Run(std::int64_t frames = -1);

  // The frame just drawn (taken before the buffers swap) on the next Step.
  void CaptureNextFrame() { capture_ = true; }
  const Image& captured() const { return captured_; }

  SdlInput& input() { return input_; }
  bool paused() const { return paused_; }
  bool quitRequested() const { return quit_; }

 private:
  void HandleWindowEvent(int event);
  void SetPaused(bool paused);
  void ApplyFramePacing(bool swapped);

  World& world_;
  SdlWindow& window_;
  Renderer& renderer_;
  SdlAudio* audio_;
  SdlInput input_;
  World::HookId renderHook_ = 0;
  std::uint64_t lastCounter_ = 0;
  float fixedDt_ = 0.f;
  bool paused_ = false;
  bool minimised_ = false;
  bool unfocused_ = false;
  bool quit_ = false;
  bool capture_ = false;
  bool drawn_ = false;  // this step drew a frame to present
  Image captured_;
  int appliedVSync_ = -1;
  double nextFrameAt_ = 0.0;
};

}  // namespace fw::sdl_gl
