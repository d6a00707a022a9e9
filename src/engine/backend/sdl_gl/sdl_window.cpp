#include "engine/backend/sdl_gl/sdl_window.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/sdl_gl/gl.h"
#include "engine/log/log.h"

namespace fw::sdl_gl {
namespace {

// Mesa's llvmpipe and softpipe and other CPU rasterisers.
bool IsSoftwareRenderer() {
  const GLubyte* r = glGetString(GL_RENDERER);
  if (!r) return false;
  const std::string name(reinterpret_cast<const char*>(r));
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Touches stay touches and the mouse stays a mouse: the input mapping
  // decides itself what doubles as what.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");

  std::unique_ptr<SdlWindow> w(new SdlWindow());
  struct Attempt {
    bool gles;
    int samples;
    bool probe = false;  // kept only on a software renderer, which gets no multisampling
  };
  const bool automatic = o.samples < 0;
  const int wanted = automatic ? 4 : (o.samples > 1 ? o.samples : 0);
  std::vector<Attempt> attempts;
  for (bool gles : {true, false}) {
    // Automatic multisampling asks first for the plain context a software
    // renderer keeps: a context is the slowest part of a start, and one made
    // only to be dropped again would double it.
    if (automatic) attempts.push_back({gles, 0, true});
    if (wanted > 0) attempts.push_back({gles, wanted});
    attempts.push_back({gles, 0});
  }
  std::string last;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        a.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!win) {
      last = SDL_GetError();
      continue;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
      last = SDL_GetError();
      SDL_DestroyWindow(win);
      continue;
    }
    if (a.probe && !IsSoftwareRenderer()) {
      SDL_GL_DeleteContext(ctx);
      SDL_DestroyWindow(win);
      continue;  // a GPU: the multisampled context comes next
    }
    if (automatic && a.samples > 0 && IsSoftwareRenderer()) {
      SDL_GL_DeleteContext(ctx);
      SDL_DestroyWindow(win);
      continue;  // the same context without multisampling comes next
    }
    w->window_ = win;
    w->context_ = ctx;
    w->gles_ = a.gles;
    break;
  }
  if (!w->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (error) *error = "no OpenGL ES 3.0 or GL 3.3 context: " + last;
    return nullptr;
  }
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  w->samples_ = samples;
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  w->description_ = str(GL_VERSION) + " on " + str(GL_RENDERER);
  if (!w->gles_) Log::Debug("Window: no OpenGL ES 3.0 context; using desktop GL 3.3 core");
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::uint32_t SdlWindow::id() const {
  return SDL_GetWindowID(window_);
}

glm::ivec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool SdlWindow::SetSwapInterval(int interval) {
  return SDL_GL_SetSwapInterval(interval) == 0;
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::ShowBlank(float r, float g, float b) {
  const glm::ivec2 size = drawableSize();
  glViewport(0, 0, size.x, size.y);
  glClearColor(r, g, b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

Image SdlWindow::ReadPixels() const {
  const glm::ivec2 size = drawableSize();
  Image image;
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL rows run bottom up; images top down.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &image.rgba[static_cast<std::size_t>(size.y - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending leaves partial alpha where transparent things were drawn; a
  // screenshot shows what the screen shows, which is opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace fw::sdl_gl
