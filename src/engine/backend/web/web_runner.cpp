#include "engine/backend/web/web_runner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_output.h"
#include "engine/backend/sdl_gl/gl.h"
#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/web/web_audio.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"

// The renderer behind WebGL (browsers hide it from GL_RENDERER).
EM_JS(char*, fw_unmasked_renderer, (), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  var ext = gl && gl.getExtension('WEBGL_debug_renderer_info');
  var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : '';
  var size = lengthBytesUTF8(name) + 1;
  var out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});

// The same, from a WebGL 2 context of a throwaway canvas, let go at once: a
// canvas keeps the attributes of its first context for good (asking it again
// returns that context), so whether to multisample must be known before the
// game's canvas is asked for one. Empty when there is no WebGL 2.
EM_JS(char*, fw_probe_renderer, (), {
  var gl = document.createElement('canvas').getContext('webgl2');
  if (!gl) return 0;
  var ext = gl.getExtension('WEBGL_debug_renderer_info');
  var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : '';
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  var size = lengthBytesUTF8(name) + 1;
  var out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});

namespace fw::web {
namespace {

std::string Owned(char* name) {
  std::string out = name ? name : "";
  std::free(name);
  return out;
}

std::string UnmaskedRenderer() { return Owned(fw_unmasked_renderer()); }

// CPU rasterisers (a browser without a GPU): multisampling would double the
// cost of a frame there, as the window finds on the desktop.
bool IsSoftwareRenderer(const std::string& name) {
  for (const char* soft : {"SwiftShader", "llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string* error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  // Unused, but a browser keeps depth and stencil together behind a
  // depth-only buffer while it reports depth alone, and then refuses the
  // renderer's copy of the still room (a depth copy wants the same format
  // on both sides): asked for, the buffer says what it is.
  a.stencil = EM_TRUE;
  std::unique_ptr<WebCanvas> c(new WebCanvas());
  c->selector_ = selector;
  c->software_ = IsSoftwareRenderer(Owned(fw_probe_renderer()));
  a.antialias = c->software_ ? EM_FALSE : EM_TRUE;
  a.premultipliedAlpha = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  c->FitToPage();
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector.c_str(), &a);
  if (ctx <= 0) {
    if (error) *error = "this browser gives no WebGL 2 context for " + selector;
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::string renderer = UnmaskedRenderer();
  if (!c->software_ && IsSoftwareRenderer(renderer)) {
    // The probe saw another renderer (or none): the canvas's multisampling
    // stays, but a software rasteriser still draws at one pixel per CSS pixel.
    c->software_ = true;
    c->FitToPage();
  }
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  c->samples_ = samples;
  c->context_ = static_cast<int>(ctx);
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  c->description_ = str(GL_VERSION) + " on " + (renderer.empty() ? str(GL_RENDERER) : renderer);
  return c;
}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::FitToPage() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(selector_.c_str(), &w, &h);
  // A software rasteriser draws every pixel on the CPU: at a phone's ratio
  // of 3 a frame takes so long that taps (judged by their duration) are
  // missed, so it draws one pixel per CSS pixel and the page scales it up.
  dpr_ = software_ ? 1.0 : std::max(emscripten_get_device_pixel_ratio(), 0.25);
  css_ = {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
  const glm::ivec2 px(std::max(1, static_cast<int>(std::lround(w * dpr_))),
                      std::max(1, static_cast<int>(std::lround(h * dpr_))));
  if (px == pixels_) return false;
  pixels_ = px;
  emscripten_set_canvas_element_size(selector_.c_str(), px.x, px.y);
  return true;
}

namespace {

void Loop(void* runner) { static_cast<WebRunner*>(runner)->Step(); }

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebRunner*>(user)->SetPaused(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

WebRunner::WebRunner(World& world, WebCanvas& canvas, sdl_gl::Renderer& renderer, WebAudio* audio)
    : world_(world), canvas_(canvas), renderer_(renderer), audio_(audio), input_(world.input()) {
  input_.Attach(canvas_.selector());
  if (audio_) input_.OnFirstGesture([this] { audio_->Start(); });
  Resize();
  renderHook_ = world_.AddFrameHook(FrameSlot::Render, [this](float) {
    const glm::ivec2 size = canvas_.pixels();
    renderer_.RenderChanged(world_, size.x, size.y);
  });
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
}

WebRunner::~WebRunner() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_cancel_main_loop();
  world_.RemoveFrameHook(renderHook_);
}

void WebRunner::Resize() {
  canvas_.FitToPage();
  const glm::ivec2 px = canvas_.pixels();
  world_.screen().Resize(px.x, px.y);
  input_.SetSizes(canvas_.css(), px);
}

void WebRunner::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) input_.ReleaseAll();
  AudioListener::Of(world_).pause = paused;
  if (audio_) audio_->Update(world_);
  Application::Of(world_).SetFocused(!paused);
  Application::Of(world_).SetPaused(paused);
  last_ = emscripten_get_now();  // no jump in game time over the pause
}

void WebRunner::Start() {
  last_ = emscripten_get_now();
  // 0 frames per second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(Loop, this, 0, EM_FALSE);
}

void WebRunner::Step() {
  if (paused_) return;
  {
    // The page may have been resized or turned, or moved to another screen.
    const glm::ivec2 before = canvas_.pixels();
    canvas_.FitToPage();
    if (canvas_.pixels() != before) {
      Resize();
      renderer_.Redraw();
    }
  }
  const double now = emscripten_get_now();
  const float dt = std::clamp(static_cast<float>((now - last_) / 1000.0), 0.f, world_.time().maximumDeltaTime);
  last_ = now;
  world_.Frame(dt);
  if (audio_) audio_->Update(world_);
  const double work = emscripten_get_now() - now;
  ++stats_.frames;
  ++stats_.measured;
  stats_.lastWorkMs = work;
  stats_.totalWorkMs += work;
  stats_.maxWorkMs = std::max(stats_.maxWorkMs, work);
  if (onFrame_) onFrame_();
}

}  // namespace fw::web
