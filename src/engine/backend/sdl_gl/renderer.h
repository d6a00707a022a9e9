#pragma once
// Draws a world as its main camera sees it: a gradient background, every
// active MeshRenderer (lit by the scene's Light: key light with filtered
// shadows, contact shadows on patterned surfaces, fill, rim and a studio
// reflection), world-space TextMesh texts, particle billboards, the glow of
// emissive parts, the camera's vignette, and on top the user interface of
// every canvas. Keeps
// GPU copies of meshes, the glyph atlas and sprites; World itself knows
// nothing of GL. Needs a current GLES 3.0 (or GL 3.3 core) context.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl_gl/font_atlas.h"
#include "engine/backend/sdl_gl/gl.h"
#include "engine/backend/sdl_gl/gl_program.h"

namespace fw {
struct UiElement;
class Camera;
class Light;
class World;
}  // namespace fw

namespace fw::sdl_gl {

struct RenderStats {
  int meshes = 0;
  int texts = 0;  // world texts and interface texts
  int particles = 0;
  int uiImages = 0;
  int drawCalls = 0;
  int shadowCasters = 0;  // meshes drawn into the shadow map this frame
  int glows = 0;          // emissive parts and lit displays given a halo
  bool shadowMapsDrawn = false;  // false when last frame's maps still held
  bool backdropDrawn = false;    // the still room drawn again into its copy
  bool backdropReused = false;   // the frame began from the copy of the still room
  int shadersBuilt = 0;          // mesh shader kinds met for the first time
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // `gles`: the context is OpenGL ES (else desktop core). False with the
  // fault in `error` when a shader does not build.
  bool Init(bool gles, std::string* error);
  // Loads the fonts and the glyph atlas (from the cache when it has them)
  // without touching GL, so it may run on another thread while the window
  // and its context are made; Init does it when nobody did before.
  void PrepareFonts();
  // Sprites are read from here ("<dir>/<sprite>.png").
  void SetAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
  // Where Init keeps the glyph atlas between starts (none when empty).
  void SetCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
  // Characters beyond ASCII that the game's texts use (its Chinese texts),
  // rasterised ahead with the rest; set before Init.
  void SetTextGlyphs(std::string utf8) { textGlyphs_ = std::move(utf8); }

  // Draws into the current framebuffer of `width` x `height` pixels.
  void Render(World& world, int width, int height);
  // As Render, for a window that keeps showing its last frame: a frame that
  // would only repeat the last one drawn here (the background alone, of the
  // same colour and size, as under a loading camera) is not drawn again and
  // false is returned, so that the caller need not present it.
  bool RenderChanged(World& world, int width, int height);
  // The next RenderChanged draws whatever it finds (after an expose, or for
  // a capture of the frame).
  void Redraw() { shown_.valid = false; }
  // The still room (opaque meshes marked `still`) is drawn into a target of
  // its own, colour and depth, and copied under each frame for as long as
  // nothing it shows changed: camera, light, shadow casters, its own
  // meshes. On by default; off draws every mesh every frame (the yardstick
  // the copy is compared with).
  void SetBackdropCache(bool on) {
    backdropEnabled_ = on;
    backdrop_.valid = false;
  }

  const RenderStats& stats() const { return stats_; }
  FontAtlas& fonts() { return fonts_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
  };
  struct TextVertex {
    float x, y, z, u, v;
  };

  // What the last frame RenderChanged drew showed, when it was the
  // background alone.
  struct BackgroundFrame {
    bool valid = false;
    bool camera = false;
    glm::vec3 colour{0.f};
    int width = 0, height = 0;
    bool operator==(const BackgroundFrame&) const = default;
  };
  BackgroundFrame shown_;
  bool BackgroundOnly(World& world);

  GpuMesh* Mesh(const std::string& shape, const glm::vec3& scale, float cornerRadius);
  void FreeMesh(GpuMesh& m);
  void DrawBackground(const Camera* camera, int width, int height);
  // Each pass draws the objects on the layers of `layers` only.
  // `shaded`: the scene's own pass, which takes shadows and the studio
  // reflection; overlay passes are lit plainly.
  // `set`: every mesh, the still room's opaque meshes alone, or the rest.
  enum class MeshSet { All, Still, Moving };
  void DrawMeshes(World& world, const Camera& camera, int layers, bool shaded,
                  MeshSet set = MeshSet::All);
  // The mesh shader for one kind of surface (see MeshVariant in the
  // source), built when first asked for; null when it does not build.
  GlProgram* MeshProgram(int variant);
  // The key light's depth map and the contact map seen from below, for the
  // objects on `layers`, drawn again only when the light or a caster
  // changed; false when the light casts no shadows.
  bool DrawShadowMaps(World& world, int layers);
  // Puts the still room, with its depth, into `target` (bound on return):
  // drawn into the copy first when what it shows changed. False, with
  // nothing drawn, where the copy cannot be used (a multisampled target, a
  // depth format the copy cannot match, the copy switched off).
  bool DrawBackdrop(World& world, const Camera& camera, int layers, GLuint target, int width,
                    int height);
  std::uint64_t BackdropKey(World& world, const Camera& camera, int layers, int width, int height);
  // The scene's first enabled light (null for the default rig) and the
  // direction towards it.
  static const Light* KeyLight(World& world, glm::vec3* toLight);
  void DrawGlows(World& world, const Camera& camera, int layers);
  void DrawVignette(const Camera& camera);
  void DrawWorldTexts(World& world, const Camera& camera, int layers);
  void DrawParticles(World& world, const Camera& camera, int layers);
  // The interface from `first` on, in draw order.
  void DrawUi(World& world, const std::vector<UiElement>& elements, std::size_t first, int width, int height);
  // One element; `cover`: it hides the screen and is drawn as a clear.
  void DrawUiElement(World& world, const UiElement& e, bool cover, const glm::mat4& screen, int width, int height);
  // An image of the interface that hides the whole screen (see ui_cover.h).
  static bool HidesScreen(const UiElement& e, int width, int height);
  void UploadAtlas();
  // Draws glyph quads already in `textVertices_`.
  void DrawText(const glm::mat4& transform, const glm::vec4& color, const glm::vec4& outlineColor,
                float outline);
  const Texture* Sprite(const std::string& name);

  bool ready_ = false;
  bool fontsPrepared_ = false;
  GlProgram backgroundProgram_, textProgram_, uiProgram_, uiPlainProgram_, particleProgram_;
  GlProgram depthProgram_, vignetteProgram_;
  bool gles_ = true;
  // Mesh shaders by variant; a null entry did not build.
  std::map<int, std::unique_ptr<GlProgram>> meshPrograms_;
  // Shadow map (filtered depth comparisons) and contact map (plain depth).
  static constexpr int kShadowSize = 512;
  static constexpr int kContactSize = 64;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  GLuint contactTexture_ = 0, contactFbo_ = 0;
  bool shadowsReady_ = false;
  bool shadowsThisFrame_ = false;
  glm::mat4 shadowMatrix_{1.f};
  glm::mat4 contactMatrix_{1.f};
  glm::vec2 contactDepth_{0.f};
  float shadowTexel_ = 0.f;
  glm::vec4 shadowSphere_{0.f};
  // What the shadow maps hold: a digest of the light and casters they were
  // drawn for.
  std::uint64_t shadowKey_ = 0;
  bool shadowMapsValid_ = false;
  struct Backdrop {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLenum depthFormat = 0;
    bool sized = false;         // made (or found multisampled) for this target and size
    GLuint target = 0;          // the frame's framebuffer it was made for
    bool multisampled = false;  // that target is: the copy cannot go there
    std::uint64_t key = 0;
    bool valid = false;    // holds the room of `key`
    bool checked = false;  // a copy into the frame has been seen to work
  };
  Backdrop backdrop_;
  bool backdropEnabled_ = true;
  bool backdropBroken_ = false;  // the driver refused the copy: drawn whole from then on
  GLuint emptyVao_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  GLuint textVao_ = 0, textVbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  GLuint atlasTexture_ = 0;
  std::uint64_t atlasVersion_ = 0;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  FontAtlas fonts_;
  std::unordered_map<std::string, GpuMesh> meshes_;
  std::map<std::string, Texture> sprites_;
  std::unordered_set<std::string> warned_;
  std::vector<TextVertex> textVertices_;
  std::vector<float> particleVertices_;
  std::string assetsDir_ = "assets";
  std::string cacheDir_;
  std::string textGlyphs_;
  std::uint64_t frame_ = 0;
  RenderStats stats_;
};

}  // namespace fw::sdl_gl
