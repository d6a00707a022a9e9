#pragma once
// The page's main loop: one World::Frame per animation frame of the browser
// (requestAnimationFrame through Emscripten), the frame time measured and
// clamped, drawing through the world's Render hook into a WebGL 2 context of
// the canvas, sound upkeep. The canvas's drawing buffer follows its CSS size
// times the device-pixel ratio (sharp on a phone's screen, resized with the
// page); the game pauses while the page is hidden (visibilitychange) and
// resumes without a jump in game time.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/web/web_input.h"
#include "engine/core/world.h"

namespace fw::sdl_gl {
class Renderer;
}

namespace fw::web {

class WebAudio;

// The canvas's WebGL 2 context (the renderer's GLES 3.0 with GLSL ES 300).
class WebCanvas {
 public:
  // Null with the reason in `error` when the browser gives no WebGL 2.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string* error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Sets the drawing buffer to the CSS size times the device-pixel ratio;
  // true when it changed.
  bool FitToPage();
  glm::ivec2 pixels() const { return pixels_; }
  glm::vec2 css() const { return css_; }
  double devicePixelRatio() const { return dpr_; }
  const std::string& selector() const { return selector_; }
  const std::string& description() const { return description_; }
  // Samples a pixel of the drawing buffer holds (0: not multisampled).
  int samples() const { return samples_; }

 private:
  WebCanvas() = default;
  std::string selector_;
  int context_ = 0;
  glm::ivec2 pixels_{0, 0};
  glm::vec2 css_{0.f};
  double dpr_ = 1.0;
  bool software_ = false;  // no GPU: drawn at one pixel per CSS pixel, not multisampled
  int samples_ = 0;
  std::string description_;
};

struct FrameStats {
  std::int64_t frames = 0;
  double lastWorkMs = 0.0;   // World::Frame with its drawing, last frame
  double totalWorkMs = 0.0;  // the same, summed since ResetStats
  std::int64_t measured = 0;
  double maxWorkMs = 0.0;
};

class WebRunner {
 public:
  // `audio` may be null (muted).
  WebRunner(World& world, WebCanvas& canvas, sdl_gl::Renderer& renderer, WebAudio* audio);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // Hands the loop to the browser; returns at once.
  void Start();
  // One iteration (the browser calls it each animation frame).
  void Step();
  // Called after every frame (the page's state for tests and tools).
  void OnFrame(std::function<void()> f) { onFrame_ = std::move(f); }

  WebInput& input() { return input_; }
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  const FrameStats& stats() const { return stats_; }
  void ResetStats() { stats_ = FrameStats{stats_.frames}; }

 private:
  void Resize();

  World& world_;
  WebCanvas& canvas_;
  sdl_gl::Renderer& renderer_;
  WebAudio* audio_;
  WebInput input_;
  World::HookId renderHook_ = 0;
  double last_ = 0.0;
  bool paused_ = false;
  FrameStats stats_;
  std::function<void()> onFrame_;
};

}  // namespace fw::web
