#pragma once
// The game's window and its GL context. Asks for OpenGL ES 3.0 (the API the
// renderer is written for, as on phones) and falls back to desktop GL 3.3
// core; tries 4x multisampling first (on GPUs). With SDL_VIDEODRIVER=offscreen it
// renders through Mesa's software GL without any display.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/sdl_gl/image_io.h"

struct SDL_Window;

namespace fw::sdl_gl {

struct WindowOptions {
  std::string title = "Fuseworks";
  int width = 720;  // portrait, as on a phone
  int height = 1280;
  // Multisampling wanted; less is taken when unavailable. -1: 4x on a GPU,
  // none on a software rasteriser, where it doubles the cost of a frame.
  int samples = -1;
  bool resizable = true;
};

class SdlWindow {
 public:
  // Null with the reason in `error` when no window or context can be made.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool gles() const { return gles_; }
  int samples() const { return samples_; }
  const std::string& description() const { return description_; }  // GL version and renderer
  std::uint32_t id() const;
  glm::ivec2 windowSize() const;    // in window coordinates (events use these)
  glm::ivec2 drawableSize() const;  // in pixels
  SDL_Window* handle() const { return window_; }

  // 0 off, 1 every refresh, ...; false when the driver refuses.
  bool SetSwapInterval(int interval);
  void Swap();
  // Clears the whole window to one colour and shows it: a first frame on
  // screen before the slow parts of a start (shaders, glyphs, the game).
  void ShowBlank(float r, float g, float b);
  // The back buffer as drawn so far (call before Swap), rows top to bottom.
  Image ReadPixels() const;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = true;
  int samples_ = 0;
  std::string description_;
};

}  // namespace fw::sdl_gl
