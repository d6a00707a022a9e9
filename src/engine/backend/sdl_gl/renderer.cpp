/*
 * Draws a World through OpenGL or OpenGL ES: Init builds the shaders, vertex layouts, glyph atlas
 * and shadow targets, and after it each call of Render draws one frame. A frame has a fixed order:
 * shadow maps, a kept copy of the still meshes, the other meshes, world texts, particles, glows,
 * vignette, the interface, and last the overlay cameras. The passes share caches filled on first
 * use (meshes, mesh shaders, sprites, glyphs), and digests of their inputs tell whether the shadow
 * maps and the copy still hold. GL state carries over from pass to pass, so the order of calls
 * matters.
 */
#include "engine/backend/sdl_gl/renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "engine/assets/asset_library.h"
#include "engine/backend/sdl_gl/image_io.h"
#include "engine/backend/sdl_gl/procedural_mesh.h"
#include "engine/backend/sdl_gl/shaders.h"
#include "engine/backend/sdl_gl/text_layout.h"
#include "engine/backend/sdl_gl/ui_cover.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/text_translator.h"
#include "engine/ui/ui_text.h"

namespace fw::sdl_gl {
namespace {

// Meshes unused for this many frames may go once the cache is large.
constexpr std::size_t kMeshCacheSoftLimit = 512;


// The mask keeps the shift within the 32 bits of an int: layer 33 tests bit 1, as layer 1 does.
bool Visible(const GameObject& object, int layers) {
  return object.activeInHierarchy() && (layers & (1 << (object.layer() & 31))) != 0;
}

// Data colours are sRGB; the mesh shader lights in linear light.
glm::vec3 ToLinear(const glm::vec3& c) {
  // Negative channels are raised to zero first, since pow of a negative base is undefined. The
  // power 2.2 approximates the sRGB curve: 0.5 becomes about 0.22.
  return glm::pow(glm::max(c, glm::vec3(0.f)), glm::vec3(2.2f));
}

// Moves each channel the share t of its way to white: 0.2 with t = 0.28 gives 0.2 + 0.8 * 0.28 =
// 0.424.
glm::vec3 Lighten(const glm::vec3& c, float t) {
  return c + (glm::vec3(1.f) - c) * t;
}

// A digest of what a cached target was drawn from (FNV-1a over the bytes).
struct Digest {
  // The state runs through every Add, so the order of the Adds counts as much as the values. Two
  // digests can be compared only when they were built by the same sequence of calls.
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value. Values that compare equal but differ in bytes, such as 0.f
  // and -0.f, give different digests, which costs a redraw but does not keep an outdated picture.
  template <typename T>
  void Add(const T& v) {
    // Keeps out types such as std::vector, whose own bytes are pointers and sizes rather than the
    // contents.
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  // The length goes in before the characters, so that neighbouring strings cannot run together:
  // "ab" then "c" differs from "a" then "bc". For a std::string this overload is preferred to the
  // template.
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

// What a mesh is drawn as and where: the shape that Mesh() builds and the
// model matrix.
void AddMesh(Digest& d, const MeshRenderer& mr, const glm::mat4& model) {
  d.Add(mr.mesh);
  d.Add(mr.transform().lossyScale());
  // Rounding is built into the vertices, so a new radius changes the shape while the model matrix
  // stays the same; it has to be hashed on its own.
  d.Add(mr.cornerRadius);
  d.Add(model);
}

// Without a light only the default direction from KeyLight is hashed. Each light value that the
// shadow or mesh passes read belongs in this list: one left out could change while the cached maps
// or the copy of the room still show the old look.
void AddLight(Digest& d, const Light* l, const glm::vec3& toLight) {
  d.Add(toLight);
  if (!l) return;
  d.Add(l->color);
  d.Add(l->intensity);
  d.Add(l->ambientSkyColor);
  d.Add(l->ambientGroundColor);
  d.Add(l->rimColor);
  d.Add(l->rimIntensity);
  d.Add(l->fillColor);
  d.Add(l->fillIntensity);
  d.Add(l->environmentIntensity);
  d.Add(l->shadows);
  d.Add(l->shadowCenter);
  d.Add(l->shadowRadius);
  d.Add(l->shadowStrength);
}

// Which mesh shader a surface takes: bit 0 the scene's shadowed pass, bit 1
// a surface pattern. Few kinds: a software rasteriser compiles each when it
// is first drawn, which holds up that frame.
int MeshVariant(bool shadowed, bool patterned) {
  // The results run from 0 to 3. MeshProgram takes the same two bits apart again to write the
  // shader's defines, so both places must agree on the meaning of each bit.
  return (shadowed ? 1 : 0) | (patterned ? 2 : 0);
}

// Opaque, not cut off and marked still: drawn into the copy of the room.
bool InBackdrop(MeshRenderer& mr) {
  // BackdropKey hashes the meshes this test accepts, and DrawMeshes splits the scene by it into
  // Still and Moving. All must use the same test, or a mesh could be drawn twice, be missing, or
  // change without the copy being redrawn.
  if (!mr.still) return false;
  const Material& mat = mr.GetMaterial();
  const float cutoff = mat.GetFloat("_Cutoff", 0.f);
  return mat.color.a >= 0.999f && !(cutoff > 0.f && mat.color.a < cutoff);
}

// The depth format of a renderbuffer that a blit from it into `target`
// accepts (the formats must match), or 0.
GLenum MatchingDepthFormat(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The default framebuffer (0) names its buffers differently from a framebuffer object, and a
  // query with the wrong kind of name is an error.
  const GLenum depth = target == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  const GLenum stencil = target == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  // The target has no depth buffer, so there is nothing to match; DrawBackdrop takes the 0 as a
  // reason to give up the copy.
  if (type == GL_NONE) return 0;
  GLint depthBits = 0, stencilBits = 0, component = GL_UNSIGNED_NORMALIZED;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
  GLint stencilType = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, stencil, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencilType);
  if (stencilType != GL_NONE)
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, stencil, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  // Several errors can be pending at once, hence the loop. Errors raised by the queries are
  // dropped here so that a later glGetError does not report them as its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  const bool floating = component == GL_FLOAT;
  if (floating && depthBits == 32) return stencilBits == 8 ? GL_DEPTH32F_STENCIL8 : stencilBits == 0 ? GL_DEPTH_COMPONENT32F : 0;
  if (floating) return 0;
  // Only exact pairs are accepted: 24 depth bits with 8 stencil bits give GL_DEPTH24_STENCIL8, 24
  // with none give GL_DEPTH_COMPONENT24, and 24 with any other stencil size gives 0.
  if (depthBits == 24) return stencilBits == 8 ? GL_DEPTH24_STENCIL8 : stencilBits == 0 ? GL_DEPTH_COMPONENT24 : 0;
  if (depthBits == 16 && stencilBits == 0) return GL_DEPTH_COMPONENT16;
  return 0;
}

// The copy of the room's colour format for `target`: without alpha when the
// target has none (a page's canvas without alpha takes a copy from an RGBA
// buffer without an error and without a pixel). RGBA where the target does
// not say.
GLenum MatchingColourFormat(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // Starts at 8 because a failed query leaves the variable untouched; such a target then counts as
  // one with alpha and gets GL_RGBA8.
  GLint alpha = 8;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  while (glGetError() != GL_NO_ERROR) {
  }
  return alpha == 0 ? GL_RGB8 : GL_RGBA8;
}

}  // namespace

Renderer::Renderer() = default;

// Needs the GL context of Init to be current still. Deleting the name 0 is ignored by GL, so
// sprites that failed to load need no test of their own. Without a finished Init the body makes no
// GL call.
Renderer::~Renderer() {
  if (!ready_) return;
  for (auto& [key, m] : meshes_) FreeMesh(m);
  for (auto& [name, t] : sprites_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &atlasTexture_);
  GLuint maps[] = {shadowTexture_, contactTexture_};
  glDeleteTextures(2, maps);
  GLuint fbos[] = {shadowFbo_, contactFbo_};
  glDeleteFramebuffers(2, fbos);
  // These objects exist only once DrawBackdrop has had a target to match.
  if (backdrop_.fbo) {
    glDeleteFramebuffers(1, &backdrop_.fbo);
    GLuint buffers[] = {backdrop_.color, backdrop_.depth};
    glDeleteRenderbuffers(2, buffers);
  }
  GLuint vaos[] = {emptyVao_, quadVao_, textVao_, particleVao_};
  glDeleteVertexArrays(4, vaos);
  GLuint vbos[] = {quadVbo_, textVbo_, particleVbo_};
  glDeleteBuffers(3, vbos);
}

// Runs once, whether called ahead of Init or by it; the flag is set first, so a failed load is not
// tried again. The cache folder and the extra glyphs must be set before the first call, as later
// changes to them are not looked at here. It only fills the atlas in memory; UploadAtlas carries
// it to the GPU.
void Renderer::PrepareFonts() {
  if (fontsPrepared_) return;
  fontsPrepared_ = true;
  std::string fontError;
  if (!fonts_.Load(&fontError))
    Log::Warning("Renderer: " + fontError + "; those texts are not drawn");
  // Every English interface text and every character of the game's other
  // languages, ready before the first frame; anything else is made when
  // first drawn.
  std::string ascii;
  // The printable ASCII characters, 32 to 126: 95 of them.
  for (char c = 32; c < 127; ++c) ascii += c;
  const std::string beyond = textGlyphs_ + "✓";
  const std::pair<FontFace, std::string> glyphSet[] = {{FontFace::Bold, ascii},
                                                       {FontFace::Bold, beyond},
                                                       {FontFace::Regular, ascii},
                                                       {FontFace::Regular, beyond},
                                                       {FontFace::Segments, "0123456789:-. "}};
  // Rasterising the distance fields is most of a start's work: they are kept
  // in the data folder and made again only when the fonts or the set change.
  std::string setText;
  // Each face and its characters become one line of the text behind the key, so adding a glyph or
  // moving it to another face gives another key, and an atlas kept under the old key is not taken.
  for (const auto& [face, text] : glyphSet) setText += std::to_string(static_cast<int>(face)) + ":" + text + "\n";
  const std::uint64_t key = fonts_.CacheKey(setText);
  const std::string cacheFile = cacheDir_.empty() ? std::string() : cacheDir_ + "/cache/glyph_atlas.bin";
  // With no cache folder the glyphs are rasterised at each start. A failed write is only worth a
  // debug line, since the atlas in memory is complete by then.
  if (cacheFile.empty() || !fonts_.ReadCache(cacheFile, key)) {
    for (const auto& [face, text] : glyphSet) fonts_.Prepare(face, text);
    if (!cacheFile.empty() && !fonts_.WriteCache(cacheFile, key))
      Log::Debug("Renderer: the glyph atlas could not be kept in " + cacheFile);
  }
}

// Needs a current GL context. A shader that does not build ends it with false and a reason in
// `error`, and ready_ stays unset, so Render does nothing. Missing fonts or shadow targets are
// only logged, and drawing goes on without them.
bool Renderer::Init(bool gles, std::string* error) {
  gles_ = gles;
  // One fragment source compiled two ways: DrawUiElement takes the plain kind for images with
  // neither a sprite nor a partial radial fill. Both strings must outlive the loop below, because
  // `sources` holds only their c_str() pointers.
  const std::string kUiFull = std::string("#define FILLED_OR_TEXTURED 1\n") + shaders::kUiFragment;
  const std::string kUiPlain = std::string("#define FILLED_OR_TEXTURED 0\n") + shaders::kUiFragment;
  struct Source {
    GlProgram* program;
    const char* name;
    const char* vs;
    const char* fs;
  } sources[] = {
      {&backgroundProgram_, "background", shaders::kBackgroundVertex, shaders::kBackgroundFragment},
      {&textProgram_, "text", shaders::kTextVertex, shaders::kTextFragment},
      {&uiProgram_, "ui", shaders::kUiVertex, kUiFull.c_str()},
      {&uiPlainProgram_, "plain ui", shaders::kUiVertex, kUiPlain.c_str()},
      {&particleProgram_, "particle", shaders::kParticleVertex, shaders::kParticleFragment},
      {&depthProgram_, "depth", shaders::kDepthVertex, shaders::kDepthFragment},
      {&vignetteProgram_, "vignette", shaders::kBackgroundVertex, shaders::kVignetteFragment},
  };
  for (const Source& s : sources) {
    std::string why;
    if (!s.program->Build(gles, s.vs, s.fs, &why)) {
      if (error) *error = std::string("the ") + s.name + " shader does not build: " + why;
      return false;
    }
  }
  // The fullest mesh shader proves the source; the other kinds are subsets
  // of it, built when first drawn.
  {
    auto full = std::make_unique<GlProgram>();
    std::string why;
    const int variant = MeshVariant(true, true);
    if (!full->Build(gles, shaders::kMeshVertex,
                     "#define SHADOWED 1\n#define PATTERNED 1\n" +
                         std::string(shaders::kMeshFragment),
                     &why)) {
      if (error) *error = "the mesh shader does not build: " + why;
      return false;
    }
    // Stored under its variant number, 3, where MeshProgram finds it without building it a second
    // time.
    meshPrograms_[variant] = std::move(full);
  }
  PrepareFonts();

  // A core profile refuses to draw without a vertex array bound, even when no attribute is read.
  // The background and the vignette draw their three vertices with this empty one.
  glGenVertexArrays(1, &emptyVao_);

  // Two triangles over the unit square, two floats a vertex. DrawUiElement gives the rectangle of
  // each image as a uniform, so this buffer is filled once and left alone.
  const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textVbo_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  glEnableVertexAttribArray(0);
  // The two attributes follow the order in which AppendQuads fills a TextVertex: three floats of
  // position, then two of atlas coordinates starting at byte 12. A change to that struct has to be
  // made in all three places.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(3 * sizeof(float)));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Ten floats a vertex, 40 bytes: centre (0 to 2), corner (3 and 4), size (5), colour (6 to 9).
  // DrawParticles and DrawGlows append their vertices in this order and divide by 10 to get the
  // vertex count.
  const GLsizei stride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  UploadAtlas();

  // Depth targets of the shadow passes. Without them the scene is drawn
  // unshadowed rather than not at all.
  auto depthTarget = [](GLuint* texture, GLuint* fbo, int size, bool compare) {
    // Makes a square 16-bit depth texture and a framebuffer that writes to it, and tells whether
    // the framebuffer is complete. It leaves its own objects bound, so the bindings are reset
    // after the last use.
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Compared depths filter (four comparisons a tap); raw depths do not.
    const GLint filter = compare ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compare) {
      // Sampling then returns the result of a comparison instead of a depth: 1 where the reference
      // is no farther from the light than the stored depth, 0 where something nearer was stored.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *texture, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; some desktop GL
    // versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  // If the first target fails, the second is not tried: shadows need both maps, and shadowsReady_
  // then keeps DrawShadowMaps and the shadowed shader kinds out of use.
  shadowsReady_ = depthTarget(&shadowTexture_, &shadowFbo_, kShadowSize, true) &&
                  depthTarget(&contactTexture_, &contactFbo_, kContactSize, false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!shadowsReady_) Log::Warning("Renderer: no depth targets for shadows; the scene is drawn without them");
  ready_ = true;
  return true;
}

// Builds a kind of mesh shader on first use from the bits set by MeshVariant: variant 2 gives
// SHADOWED 0 and PATTERNED 1. A failed build is stored as a null pointer, so it is tried and
// logged once, and the caller has to accept null; DrawMeshes skips the mesh then.
GlProgram* Renderer::MeshProgram(int variant) {
  auto it = meshPrograms_.find(variant);
  if (it != meshPrograms_.end()) return it->second.get();
  const std::string defines = "#define SHADOWED " + std::to_string(variant & 1) +
                              "\n#define PATTERNED " + std::to_string((variant >> 1) & 1) + "\n";
  auto program = std::make_unique<GlProgram>();
  ++stats_.shadersBuilt;
  std::string why;
  if (!program->Build(gles_, shaders::kMeshVertex, defines + shaders::kMeshFragment, &why)) {
    Log::Errorf("Renderer: the mesh shader (variant {}) does not build: {}", variant, why);
    program.reset();
  }
  return (meshPrograms_[variant] = std::move(program)).get();
}

// The version comparison makes repeated calls cheap, so DrawText can call this before each draw.
// When the versions differ, the whole atlas is sent again, and its size is kept for the shader,
// since it may have changed too.
void Renderer::UploadAtlas() {
  if (fonts_.version() == atlasVersion_) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Rows are packed one byte a pixel. With GL's default alignment of 4, a width that is not a
  // multiple of 4 would make each row start at the wrong byte.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts_.width(), fonts_.height(), 0, GL_RED,
               GL_UNSIGNED_BYTE, fonts_.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasVersion_ = fonts_.version();
  atlasWidth_ = fonts_.width();
  atlasHeight_ = fonts_.height();
}

// Returns the GPU copy of a shape, building it on first use. The key comes from MeshKey, so
// objects of different scale share a mesh where the shape does not depend on the scale. Building
// binds vertex arrays and buffers, so callers bind the mesh they draw after this call.
Renderer::GpuMesh* Renderer::Mesh(const std::string& shape, const glm::vec3& scale,
                                  float cornerRadius) {
  std::string name = shape;
  if (!IsKnownMesh(name)) {
    // insert reports a new entry only the first time, which limits the warning to one for each
    // unknown name.
    if (warned_.insert("mesh:" + name).second)
      Log::Warningf("Renderer: unknown mesh '{}'; drawn as a box", name);
    name = "box";
  }
  // The key is made after the fallback, so unknown shapes share the entries of the box.
  const std::string key = MeshKey(name, scale, cornerRadius);
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    if (meshes_.size() >= kMeshCacheSoftLimit) {
      for (auto i = meshes_.begin(); i != meshes_.end();) {
        // An entry last used in frame 10 goes from frame 13 on, as 10 + 2 < 13. Whatever this
        // frame or the two before it used is kept, even if the cache then stays above the limit;
        // the meshes already fetched for this frame depend on that.
        if (i->second.lastUsed + 2 < frame_) {
          FreeMesh(i->second);
          i = meshes_.erase(i);
        } else {
          ++i;
        }
      }
    }
    const MeshData data = BuildMesh(name, scale, cornerRadius);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so it has to be made while m.vao is
    // bound, and the vertex array has to be released before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    it = meshes_.emplace(key, m).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void Renderer::FreeMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

// Draws one frame into the framebuffer that is bound on entry. Before Init, or for an empty size,
// it returns at once and leaves the frame counter and the statistics as they were.
void Renderer::Render(World& world, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  ++frame_;
  stats_ = {};
  GlProgram::ForgetCurrent();
  // The shadow passes and the copy of the room draw into their own targets
  // and come back here.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glViewport(0, 0, width, height);
  // Clears obey both the scissor rectangle and the depth mask. State left by other code could
  // otherwise confine the clears below to a part of the frame or keep the old depths.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  // What a frame draws is looked up by type every frame: keep those types
  // in lists of their own rather than scanning every component.
  world.IndexType<MeshRenderer>();
  world.IndexType<Light>();
  world.IndexType<TextMesh>();
  world.IndexType<ParticleSystem>();
  Camera* camera = Camera::main(world);
  // Overlay cameras show their layers over the interface; the scene's own
  // pass leaves those layers out so nothing is drawn twice.
  std::vector<Camera*> overlays;
  int overlayLayers = 0;
  for (Camera* c : Camera::allCameras(world))
    if (c->overlay) {
      overlays.push_back(c);
      overlayLayers |= c->cullingMask;
    }
  // Overlay cameras have their turn after the interface, so one that is also the main camera does
  // not serve for the scene; the frame then gets a background only.
  if (camera && camera->overlay) camera = nullptr;
  // An opaque interface image over the whole screen (a loading screen) hides
  // the scene and the interface beneath it: none of that is drawn.
  const std::vector<UiElement> elements = CollectUiElements(world);
  std::size_t firstUi = 0;
  bool sceneHidden = false;
  // Searches from the topmost element down and stops at the first that covers the screen. If
  // element 6 of 10 does, the interface is drawn from 6 on and 0 to 5 are skipped. With no
  // elements the loop does not run.
  for (std::size_t i = elements.size(); i-- > 0 && !sceneHidden;)
    if (HidesScreen(elements[i], width, height)) {
      firstUi = i;
      sceneHidden = true;
    }
  if (sceneHidden) camera = nullptr;
  // A camera mask of 0111 and overlays showing 0100 leave 0011 for the scene. Without a camera no
  // layer is left.
  const int layers = camera ? camera->cullingMask & ~overlayLayers : 0;
  shadowsThisFrame_ = false;
  if (camera) {
    shadowsThisFrame_ = DrawShadowMaps(world, layers);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }
  // True means that the target already holds the background and the still meshes, with their
  // depths. Clearing it or drawing the background again would wipe them, so only the Moving set
  // follows.
  const bool fromBackdrop =
      camera && DrawBackdrop(world, *camera, layers, static_cast<GLuint>(target), width, height);
  if (!fromBackdrop && !sceneHidden) {
    glClearColor(0.1f, 0.1f, 0.12f, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBackground(camera, width, height);
  }
  if (camera) {
    // Opaque meshes write the depths that texts, particles and glows are tested against, so they
    // come first. The vignette multiplies all that is there by then; the interface follows it and
    // is not darkened.
    DrawMeshes(world, *camera, layers, true, fromBackdrop ? MeshSet::Moving : MeshSet::All);
    DrawWorldTexts(world, *camera, layers);
    DrawParticles(world, *camera, layers);
    DrawGlows(world, *camera, layers);
    DrawVignette(*camera);
  }
  DrawUi(world, elements, firstUi, width, height);
  for (Camera* c : overlays) {
    // The depth clear obeys the mask, so the mask is opened first. Colours stay, while fresh
    // depths keep the scene and earlier overlays from hiding what this camera shows.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawMeshes(world, *c, c->cullingMask, false);
    DrawWorldTexts(world, *c, c->cullingMask);
    DrawParticles(world, *c, c->cullingMask);
  }
  glBindVertexArray(0);
}

// Tells whether a frame would show the background alone. The interface elements are collected only
// after the lookups by type have found nothing, as && stops at the first false.
bool Renderer::BackgroundOnly(World& world) {
  world.IndexType<MeshRenderer>();
  world.IndexType<TextMesh>();
  world.IndexType<ParticleSystem>();
  return !world.FindObjectOfType<MeshRenderer>() && !world.FindObjectOfType<TextMesh>() &&
         !world.FindObjectOfType<ParticleSystem>() && CollectUiElements(world).empty();
}

// Render for callers that can keep the last picture: returns false, with nothing drawn, when the
// frame would again be the same plain background. A world with meshes, texts, particles or
// interface elements is drawn at every call. Render itself does not touch shown_, so the
// comparison covers only frames drawn through here.
bool Renderer::RenderChanged(World& world, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return false;
  BackgroundFrame now;
  if (BackgroundOnly(world)) {
    // The camera whose background Render draws: an overlay camera draws none.
    const Camera* camera = Camera::main(world);
    if (camera && camera->overlay) camera = nullptr;
    now = {.valid = true,
           .camera = camera != nullptr,
           .colour = camera ? glm::vec3(camera->backgroundColor) : glm::vec3(0.f),
           .width = width,
           .height = height};
    if (shown_.valid && now == shown_) return false;
  }
  Render(world, width, height);
  // After a frame with content `now` is still invalid, so the next plain background is drawn
  // whatever its colour.
  shown_ = now;
  return true;
}

void Renderer::DrawBackground(const Camera* camera, int width, int height) {
  // Shades are derived from one colour: a channel of 0.5 becomes 0.64 at the top, 0.36 at the
  // bottom, and 0.75 * 0.18 = 0.135 for the glow. Without a camera a fixed blue stands in for it.
  const glm::vec3 bg = camera ? glm::vec3(camera->backgroundColor) : glm::vec3(0.17f, 0.23f, 0.33f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  backgroundProgram_.Use();
  backgroundProgram_.SetVec3(backgroundProgram_.Uniform("uTop"), Lighten(bg, 0.28f));
  backgroundProgram_.SetVec3(backgroundProgram_.Uniform("uBottom"), bg * 0.72f);
  backgroundProgram_.SetVec3(backgroundProgram_.Uniform("uGlow"), Lighten(bg, 0.5f) * 0.18f);
  backgroundProgram_.SetFloat(backgroundProgram_.Uniform("uAspect"),
                              static_cast<float>(width) / static_cast<float>(height));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

// Picks the first enabled light and gives the direction towards it, the reverse of the way it
// faces. Without one it returns null and a default direction, so `toLight` is set in both cases.
// DrawMeshes repeats this choice and these numbers; they must stay equal, or the shading and the
// shadows would disagree.
const Light* Renderer::KeyLight(World& world, glm::vec3* toLight) {
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->enabled()) {
      *toLight = -glm::normalize(l->transform().forward());
      return l;
    }
  *toLight = glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));
  return nullptr;
}

// Returns whether both maps are good for this frame, drawn now or kept from before. It also sets
// the matrices and ranges that DrawMeshes hands to the shaders, so it has to run first. After
// drawing, its own framebuffer and viewport are still set; Render puts them back.
bool Renderer::DrawShadowMaps(World& world, int layers) {
  glm::vec3 toLight;
  const Light* key = KeyLight(world, &toLight);
  if (!shadowsReady_ || !key || !key->shadows) return false;
  const Light& light = *key;
  const float r = std::max(light.shadowRadius, 0.1f);
  const glm::vec3 c = light.shadowCenter;
  // The light's view: an orthographic box round the centre, the whole depth
  // of the radius in front of it and behind.
  const glm::vec3 up = std::abs(toLight.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With a radius of 10 the eye stands 20 from the centre and sees depths 0 to 40: everything from
  // 20 in front of the centre to 20 behind it, in a square 20 wide.
  const glm::mat4 lightView = glm::lookAt(c + toLight * (2.f * r), c, up);
  const glm::mat4 lightProjection = glm::ortho(-r, r, -r, r, 0.f, 4.f * r);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  // From straight below, for the contact map: the lowest point of each column.
  const glm::mat4 belowView = glm::lookAt(c - glm::vec3(0, 2.f * r, 0), c, glm::vec3(0, 0, 1));
  const glm::mat4 belowViewProjection = glm::ortho(-r, r, -r, r, 0.f, 4.f * r) * belowView;
  // Maps clip space, -1 to 1, to texture space, 0 to 1: the scale halves first, then the shift
  // adds 0.5, so -1 becomes 0 and 1 becomes 1.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
  shadowMatrix_ = toTexture * lightViewProjection;
  contactMatrix_ = belowViewProjection;
  // The height at depth 0 and the height spanned, which turn a stored depth back into a world
  // height. For a centre at y = 0 and a radius of 10 they are -20 and 40, so a depth of 0.5 is -20
  // + 0.5 * 40 = 0, the centre's own height.
  contactDepth_ = {c.y - 2.f * r, 4.f * r};
  shadowTexel_ = 1.f / static_cast<float>(kShadowSize);
  shadowSphere_ = glm::vec4(c, r);

  // Casters: the opaque shapes; patterned surfaces (the room) only take shadows.
  struct Caster {
    MeshRenderer* renderer;
    glm::mat4 model;
    // Stays null until the digest shows that the maps must be drawn; a frame that keeps them
    // fetches no meshes here.
    GpuMesh* mesh = nullptr;
  };
  std::vector<Caster> casters;
  Digest digest;
  AddLight(digest, &light, toLight);
  digest.Add(layers);
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers)) continue;
    const Material& mat = mr->GetMaterial();
    // Shapes left out here are left out of the digest as well, so moving a translucent, patterned
    // or glowing shape does not cause the maps to be drawn again.
    if (mat.color.a < 0.999f || mat.GetFloat("_Pattern") != 0.f || mat.GetFloat("_Emission") > 0.f) continue;
    casters.push_back({mr, mr->transform().localToWorldMatrix()});
    AddMesh(digest, *mr, casters.back().model);
  }
  stats_.shadowCasters = static_cast<int>(casters.size());
  // Nothing that casts or lights moved: the maps drawn before still hold.
  if (shadowMapsValid_ && digest.h == shadowKey_) return true;
  // Fetched before the first pass, because building a mesh changes GL bindings. The cache does not
  // evict what this frame has used, so both passes can work from these pointers.
  for (Caster& k : casters)
    k.mesh = Mesh(k.renderer->mesh, k.renderer->transform().lossyScale(), k.renderer->cornerRadius);
  depthProgram_.Use();
  const GLint uTransform = depthProgram_.Uniform("uTransform");
  glEnable(GL_DEPTH_TEST);
  // Keeps the surface nearest to the eye: for the light's view the first one the light meets, for
  // the view from below the lowest one in each column.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // open and mirrored shapes cast whole
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  auto pass = [&](GLuint fbo, int size, const glm::mat4& viewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Caster& k : casters) {
      const glm::mat4 t = viewProjection * k.model;
      depthProgram_.SetMat4(uTransform, t);
      glBindVertexArray(k.mesh->vao);
      glDrawElements(GL_TRIANGLES, k.mesh->count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
  };
  // Pushes the stored depths a little away from the light, more on steep faces, so that a lit face
  // does not shadow itself. The contact map is drawn without it, since its depths are read as
  // heights and would come out shifted.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  pass(shadowFbo_, kShadowSize, lightViewProjection);
  glDisable(GL_POLYGON_OFFSET_FILL);
  pass(contactFbo_, kContactSize, belowViewProjection);
  // The colour mask holds for every framebuffer, so without this line the rest of the frame would
  // write no colour.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  shadowKey_ = digest.h;
  shadowMapsValid_ = true;
  stats_.shadowMapsDrawn = true;
  return true;
}

// Hashes what the copy of the room is drawn from: size, layers, camera, light, shadows and each
// still mesh with its material. Something new that affects how a still mesh looks must be added
// here, or the copy goes on showing the old picture.
std::uint64_t Renderer::BackdropKey(World& world, const Camera& camera, int layers, int width,
                                    int height) {
  Digest d;
  d.Add(width);
  d.Add(height);
  d.Add(layers);
  d.Add(camera.projectionMatrix());
  d.Add(camera.worldToCameraMatrix());
  d.Add(camera.transform().position());
  d.Add(camera.backgroundColor);
  glm::vec3 toLight;
  const Light* light = KeyLight(world, &toLight);
  AddLight(d, light, toLight);
  d.Add(shadowsThisFrame_);
  // Shadows of moving objects fall on still ones, so a new shadow map also makes the copy out of
  // date. The key is the one set by DrawShadowMaps earlier in the same frame.
  if (shadowsThisFrame_) d.Add(shadowKey_);
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers) || !InBackdrop(*mr)) continue;
    AddMesh(d, *mr, mr->transform().localToWorldMatrix());
    const Material& mat = mr->GetMaterial();
    d.Add(mat.color);
    d.Add(mat.lit);
    // All named values are hashed, not just those that DrawMeshes reads today, so a further
    // material value needs no change here.
    for (const auto& [name, value] : mat.floats) {
      d.Add(name);
      d.Add(value);
    }
  }
  return d.h;
}

// Puts the background and the still meshes into `target`, colour and depth, from a copy redrawn
// only when BackdropKey changes. False means that the caller has to clear and draw everything
// itself. Once backdropBroken_ is set, no later frame tries again.
bool Renderer::DrawBackdrop(World& world, const Camera& camera, int layers, GLuint target,
                            int width, int height) {
  if (!backdropEnabled_ || backdropBroken_) return false;
  Backdrop& b = backdrop_;
  if (!b.sized || b.width != width || b.height != height || b.target != target) {
    // A blit into a multisampled target is not allowed; a GPU draws the room
    // fast enough anyway. Asked once per target: a page's WebGL answers a
    // query only after its GPU process has caught up with every call before.
    GLint samples = 0;
    // GL_SAMPLES describes the framebuffer bound at the moment, which Render has set back to
    // `target` after the shadow passes.
    glGetIntegerv(GL_SAMPLES, &samples);
    b.target = target;
    b.multisampled = samples > 0;
    b.width = width;
    b.height = height;
    // For a multisampled target the question is settled, so later frames skip this block and
    // return below. For others it stays false until the storage has proved complete.
    b.sized = b.multisampled;
    if (b.multisampled) return false;
    const GLenum colourFormat = MatchingColourFormat(target);
    const GLenum depthFormat = MatchingDepthFormat(target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (!depthFormat) {
      backdropBroken_ = true;
      Log::Debug("Renderer: the frame's depth buffer cannot be matched; the room is drawn every frame");
      return false;
    }
    // The names are made once; a new size or target only gives them new storage.
    if (!b.fbo) {
      glGenFramebuffers(1, &b.fbo);
      glGenRenderbuffers(1, &b.color);
      glGenRenderbuffers(1, &b.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, b.color);
    glRenderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
    // A format that packs depth and stencil together is attached at the combined point, so that
    // both parts of it are in use.
    const bool withStencil = depthFormat == GL_DEPTH24_STENCIL8 || depthFormat == GL_DEPTH32F_STENCIL8;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, b.depth);
    const GLenum colour = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (!complete) {
      backdropBroken_ = true;
      Log::Debug("Renderer: no target for the copy of the room; the room is drawn every frame");
      return false;
    }
    b.depthFormat = depthFormat;
    b.sized = true;
    // New storage has undefined contents, so the copy must be drawn whatever the key says.
    b.valid = false;
  }
  if (b.multisampled) return false;
  const std::uint64_t key = BackdropKey(world, camera, layers, width, height);
  if (!b.valid || b.key != key) {
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBackground(&camera, width, height);
    DrawMeshes(world, camera, layers, true, MeshSet::Still);
    b.key = key;
    b.valid = true;
    stats_.backdropDrawn = true;
  }
  // The frame is cleared before the copy: a page's WebGL clears a canvas it
  // has shown at the first clear or draw after, and a copy does not count,
  // so without it the room would be wiped by the first mesh drawn over it.
  // The first copy is checked: a driver may refuse it with an error, or take
  // it and leave the frame's colour as it was. The middle pixel of the frame
  // is cleared unlike the room's and must read as the room's after.
  std::uint8_t room[4] = {0, 0, 0, 0};
  const int mx = width / 2, my = height / 2;
  if (!b.checked) {
    // Drops older errors, so that the check after the blit sees only those raised from here on.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glReadPixels(mx, my, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, room);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // Each channel is cleared to its opposite: 200 becomes 55, 127 becomes 128. As 255 is odd, no
    // whole number equals its own opposite, so the pixel can read as the room's only if the copy
    // arrived.
    glClearColor((255 - room[0]) / 255.f, (255 - room[1]) / 255.f, (255 - room[2]) / 255.f, 1.f);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glClearColor(0.1f, 0.1f, 0.12f, 1.f);
  }
  glClearDepthf(1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, b.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // Source and target rectangles are equal, so no pixel is scaled; GL_NEAREST is also the one
  // filter that GL accepts when depth is copied.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  // The blit needed separate read and draw bindings; this sets both to the target, so the check
  // below reads the frame and not the copy.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  if (!b.checked) {
    std::uint8_t copied[4] = {0, 0, 0, 0};
    glReadPixels(mx, my, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, copied);
    // Alpha is left out of the comparison, since a target without an alpha channel reads as opaque
    // whatever was copied. On a mismatch Render clears the frame and draws it in full, so the test
    // colour does not stay.
    if (glGetError() != GL_NO_ERROR || copied[0] != room[0] || copied[1] != room[1] || copied[2] != room[2]) {
      backdropBroken_ = true;
      Log::Debug("Renderer: the driver refuses or drops the copy of the room; the room is drawn every frame");
      return false;
    }
    b.checked = true;
  }
  stats_.backdropReused = !stats_.backdropDrawn;
  return true;
}

// Draws the visible meshes of one camera: opaque ones near to far, then transparent ones far to
// near. `shaded` is false for overlay cameras, which get neither shadows nor environment light.
// `set` limits the pass to what DrawBackdrop keeps, to the remainder, or to nothing.
void Renderer::DrawMeshes(World& world, const Camera& camera, int layers, bool shaded, MeshSet set) {
  struct Item {
    MeshRenderer* renderer;
    glm::mat4 model;
    float distance;
  };
  std::vector<Item> opaque, transparent;
  const glm::vec3 eye = camera.transform().position();
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers)) continue;
    // Still takes the meshes that InBackdrop accepts and Moving takes the others, transparent ones
    // included, so that together they make up All.
    if (set != MeshSet::All && InBackdrop(*mr) != (set == MeshSet::Still)) continue;
    const glm::mat4& model = mr->transform().localToWorldMatrix();
    // The fourth column of the model matrix is the object's origin, so sorting goes by origins and
    // not by the nearest point of each shape.
    const float d = glm::length(glm::vec3(model[3]) - eye);
    const Material& mat = mr->GetMaterial();
    // The alpha cut-off is the whole material's: below it nothing is drawn.
    const float cutoff = mat.GetFloat("_Cutoff", 0.f);
    // A colour alpha of 0.3 with a cut-off of 0.5 leaves the whole mesh out; a cut-off of 0 turns
    // the test off.
    if (cutoff > 0.f && mat.color.a < cutoff) continue;
    (mat.color.a < 0.999f ? transparent : opaque).push_back({mr, model, d});
  }
  // Near to far, so that the depth test spares the shading of what is hidden.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Item& a, const Item& b) { return a.distance < b.distance; });
  // Far to near, because blending mixes each surface with what is behind it, which has to be in
  // the frame by then.
  std::sort(transparent.begin(), transparent.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });

  // The scene's key light, or a soft default from the upper left.
  Light* light = nullptr;
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->enabled()) {
      light = l;
      break;
    }
  Light fallback;
  const Light& L = light ? *light : fallback;
  const glm::vec3 toLight = light ? -glm::normalize(light->transform().forward())
                                  : glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));

  const bool shadows = shaded && shadowsThisFrame_;
  // Depends on the shadow targets, not on this frame's shadows: a light that stops casting keeps
  // the same shader with an empty shadow sphere, so no other kind has to be compiled in the middle
  // of a run.
  const bool shadowedKind = shaded && shadowsReady_;
  // The fill comes from the other side in x, from a fixed low height, and with z held at -0.3 or
  // less. For a key direction of (0.6, 0.7, -0.4) it is (-0.6, 0.35, -0.4) before normalising.
  const glm::vec3 toFill = glm::normalize(glm::vec3(-toLight.x, 0.35f, std::min(toLight.z, -0.3f)));
  const float environment = shaded ? std::max(L.environmentIntensity, 0.f) : 0.f;
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  // The uniforms of the whole pass, set once in each program the pass uses.
  std::vector<GlProgram*> prepared;
  auto prepare = [&](GlProgram& mp) {
    // Uniforms stay with their program, so once a pass is enough however often the draws switch
    // between programs. The program must be in use already. A short list will do, as a pass meets
    // at most two kinds: plain and patterned.
    if (std::find(prepared.begin(), prepared.end(), &mp) != prepared.end()) return;
    prepared.push_back(&mp);
    if (shadowedKind) {
      mp.SetMat4(mp.Uniform("uShadowMatrix"), shadowMatrix_);
      mp.SetMat4(mp.Uniform("uContactMatrix"), contactMatrix_);
      mp.SetVec2(mp.Uniform("uContactDepth"), glm::vec2(contactDepth_.x, contactDepth_.y));
      mp.SetVec2(mp.Uniform("uShadowTexel"), glm::vec2(shadowTexel_, shadowTexel_));
      // A light without shadows this frame: nothing lies in the shadowed space.
      mp.SetVec4(mp.Uniform("uShadowSphere"), shadows ? shadowSphere_ : glm::vec4(0.f));
      mp.SetFloat(mp.Uniform("uShadowStrength"), std::clamp(L.shadowStrength, 0.f, 1.f));
      // A texel of the shadow map spans 2 * radius * shadowTexel_ in world units, and the offset
      // is two and a half of those. The lower limit on the radius is the one in DrawShadowMaps and
      // has to stay equal to it.
      mp.SetFloat(mp.Uniform("uShadowNormalOffset"), 2.5f * std::max(L.shadowRadius, 0.1f) * shadowTexel_ * 2.f);
      mp.SetInt(mp.Uniform("uShadowMap"), 1);
      mp.SetInt(mp.Uniform("uContactMap"), 2);
    } else {
      mp.SetMat4(mp.Uniform("uShadowMatrix"), glm::mat4(1.f));
      mp.SetFloat(mp.Uniform("uShadowNormalOffset"), 0.f);
    }
    mp.SetVec3(mp.Uniform("uToFill"), toFill);
    mp.SetVec3(mp.Uniform("uFillColor"), ToLinear(glm::vec3(L.fillColor) * std::max(L.fillIntensity, 0.f)));
    mp.SetFloat(mp.Uniform("uEnvironment"), environment);
    mp.SetMat4(mp.Uniform("uViewProjection"), viewProjection);
    mp.SetVec3(mp.Uniform("uCameraPosition"), eye);
    mp.SetVec3(mp.Uniform("uToLight"), toLight);
    mp.SetVec3(mp.Uniform("uLightColor"), ToLinear(glm::vec3(L.color) * L.intensity));
    mp.SetVec3(mp.Uniform("uSkyColor"), ToLinear(glm::vec3(L.ambientSkyColor)));
    mp.SetVec3(mp.Uniform("uGroundColor"), ToLinear(glm::vec3(L.ambientGroundColor)));
    mp.SetVec3(mp.Uniform("uRimColor"), ToLinear(glm::vec3(L.rimColor)));
    mp.SetFloat(mp.Uniform("uRimIntensity"), L.rimIntensity);
  };
  // Units 1 and 2 match the numbers given to uShadowMap and uContactMap. Unit 0 is made active
  // again because creating textures and uploading the atlas bind to whichever unit is active.
  if (shadowedKind) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, contactTexture_);
    glActiveTexture(GL_TEXTURE0);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  GLenum frontFace = 0;  // none yet: the first draw sets it
  GlProgram* current = nullptr;
  // The per-draw uniforms' locations, looked up once each time the program changes.
  struct {
    GLint model, normal, color, colorLinear, gloss, metallic, emission, pattern, lit;
  } u{};
  auto draw = [&](const Item& it) {
    MeshRenderer& mr = *it.renderer;
    const Material& mat = mr.GetMaterial();
    const float gloss = mat.GetFloat("_Glossiness", 0.35f);
    int pattern = static_cast<int>(mat.GetFloat("_Pattern"));
    // The cast drops the fraction, so 2.7 draws pattern 2; numbers outside 0 to 3 are drawn plain
    // and take the shader without patterns.
    if (pattern < 0 || pattern > 3) pattern = 0;
    GlProgram* mp = MeshProgram(MeshVariant(shadowedKind, pattern != 0));
    if (!mp) return;
    if (mp != current) {
      mp->Use();
      prepare(*mp);
      current = mp;
      u = {mp->Uniform("uModel"),      mp->Uniform("uNormalMatrix"), mp->Uniform("uColor"),
           mp->Uniform("uColorLinear"), mp->Uniform("uGlossiness"),   mp->Uniform("uMetallic"),
           mp->Uniform("uEmission"),    mp->Uniform("uPattern"),      mp->Uniform("uLit")};
    }
    GpuMesh* mesh = Mesh(mr.mesh, mr.transform().lossyScale(), mr.cornerRadius);
    // The inverse transpose keeps normals at right angles to a surface that is stretched unevenly:
    // under a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), to be normalised again.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
    // Meshes wind outwards; the camera's left-to-right-handed flip turns
    // that into clockwise on screen, mirrored objects flip it back.
    const GLenum front = glm::determinant(glm::mat3(it.model)) < 0.f ? GL_CCW : GL_CW;
    if (front != frontFace) {
      glFrontFace(front);
      frontFace = front;
    }
    mp->SetMat4(u.model, it.model);
    mp->SetMat3(u.normal, normal);
    mp->SetVec4(u.color, mat.color);
    mp->SetVec3(u.colorLinear, ToLinear(glm::vec3(mat.color)));
    mp->SetFloat(u.gloss, gloss);
    mp->SetFloat(u.metallic, std::clamp(mat.GetFloat("_Metallic"), 0.f, 1.f));
    mp->SetFloat(u.emission, std::max(mat.GetFloat("_Emission"), 0.f));
    mp->SetInt(u.pattern, pattern);
    mp->SetInt(u.lit, mat.lit ? 1 : 0);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshes;
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Item& it : opaque) draw(it);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depths but leave none of their own,
  // so they do not cut away texts, particles or other transparent surfaces drawn later.
  glDepthMask(GL_FALSE);
  for (const Item& it : transparent) draw(it);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
}

// Draws whatever the caller has put in textVertices_, as one call. Blending, depth and culling are
// the caller's to set, since world texts, glows and the interface need them different.
void Renderer::DrawText(const glm::mat4& transform, const glm::vec4& color,
                        const glm::vec4& outlineColor, float outline) {
  if (textVertices_.empty()) return;
  // Comes after the caller's layout, which can add glyphs to the atlas; drawn without the upload,
  // those would be missing from the texture.
  UploadAtlas();
  textProgram_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  textProgram_.SetInt(textProgram_.Uniform("uAtlas"), 0);
  textProgram_.SetVec2(
      textProgram_.Uniform("uAtlasSize"),
      glm::vec2(static_cast<float>(atlasWidth_), static_cast<float>(atlasHeight_)));
  textProgram_.SetMat4(textProgram_.Uniform("uTransform"), transform);
  textProgram_.SetVec4(textProgram_.Uniform("uColor"), color);
  textProgram_.SetVec4(textProgram_.Uniform("uOutlineColor"), outlineColor);
  textProgram_.SetFloat(textProgram_.Uniform("uOutline"), outline);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  // Replaces the whole store for each text, so the driver can hand out fresh memory instead of
  // waiting for an earlier draw that still reads the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textVertices_.size() * sizeof(TextVertex)),
               textVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices_.size()));
  ++stats_.drawCalls;
  ++stats_.texts;
}

namespace {

// Turns each glyph into two triangles, six vertices. It appends without clearing, so callers empty
// the vector first. Any vertex type that can be brace-built from position and atlas coordinates in
// this order will do.
template <typename Vertex>
void AppendQuads(const std::vector<GlyphQuad>& quads, std::vector<Vertex>& out) {
  const float z = 0.f;
  for (const GlyphQuad& q : quads) {
    // Atlas rows run top down; layout runs bottom up.
    const float u0 = q.atlasMin.x, u1 = q.atlasMax.x, vTop = q.atlasMin.y, vBottom = q.atlasMax.y;
    out.push_back({q.min.x, q.min.y, z, u0, vBottom});
    out.push_back({q.max.x, q.min.y, z, u1, vBottom});
    out.push_back({q.max.x, q.max.y, z, u1, vTop});
    out.push_back({q.min.x, q.min.y, z, u0, vBottom});
    out.push_back({q.max.x, q.max.y, z, u1, vTop});
    out.push_back({q.min.x, q.max.y, z, u0, vTop});
  }
}

}  // namespace

void Renderer::DrawWorldTexts(World& world, const Camera& camera, int layers) {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  glEnable(GL_DEPTH_TEST);
  // Texts are hidden by nearer meshes but write no depth, so the empty parts of their glyph quads
  // do not hide what is drawn after them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Texts lie on the faces they label: pull them in front of the face.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  for (TextMesh* tm : world.FindObjectsOfType<TextMesh>()) {
    if (!tm->enabled() || tm->text.empty() || !Visible(tm->gameObject(), layers)) continue;
    TextStyle style;
    style.face = FontFaceByName(tm->font);
    style.size = tm->characterSize;
    // A world text has no box: it is laid out around an empty rectangle, and with wrapping off
    // only the text itself can break a line.
    style.wrap = false;
    const TextLayout layout = LayoutText(fonts_, TextTranslator::ShownIn(world, tm->text), style, UiRect{});
    textVertices_.clear();
    AppendQuads(layout.quads, textVertices_);
    DrawText(viewProjection * tm->transform().localToWorldMatrix(), tm->color, glm::vec4(0.f), 0.f);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

// Gathers the particles of all visible systems into one buffer and draws them with a single call.
// The six vertices of a particle share its centre and differ in corner values of -1 or 1; the
// camera's right and up axes go along as uniforms, so no corner is placed on the CPU.
void Renderer::DrawParticles(World& world, const Camera& camera, int layers) {
  particleVertices_.clear();
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled() || !Visible(ps->gameObject(), layers)) continue;
    // An effect on a canvas is shown by the interface, not in the world.
    if (!ps->particles().empty() && UiCanvasRect(ps->gameObject(), nullptr)) continue;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      const glm::vec4 c = ps->ColorOf(p);
      for (const auto& k : kCorners)
        particleVertices_.insert(particleVertices_.end(), {p.position.x, p.position.y, p.position.z,
                                                           k[0], k[1], p.size, c.r, c.g, c.b, c.a});
      ++stats_.particles;
    }
  }
  if (particleVertices_.empty()) return;
  particleProgram_.Use();
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  particleProgram_.SetMat4(particleProgram_.Uniform("uViewProjection"), viewProjection);
  particleProgram_.SetVec3(particleProgram_.Uniform("uRight"), camera.transform().right());
  particleProgram_.SetVec3(particleProgram_.Uniform("uUp"), camera.transform().up());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 10));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Loads a sprite on first use. A failure is kept as an entry without a texture, so the file is
// tried and warned about once. Null tells the caller to draw the image in its plain colour.
const Renderer::Texture* Renderer::Sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.id ? &it->second : nullptr;
  Texture t;
  Image image;
  std::string error;
  // The name is tested before it becomes part of a path; one that is refused ends up like a file
  // that cannot be read.
  if (AssetLibrary::IsSafeName(name) && ReadPng(assetsDir_ + "/" + name + ".png", &image, &error)) {
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = image.width;
    t.height = image.height;
  } else {
    Log::Warningf("Renderer: sprite '{}' is not available; drawn as its colour", name);
  }
  auto& stored = sprites_[name] = t;
  return stored.id ? &stored : nullptr;
}

// Describes the element as a UiPaint and leaves the decision to the free function, which needs the
// namespace in the call because this method hides its name. The colour's alpha includes the
// element's own, so an image that is fading is judged as it would be drawn.
bool Renderer::HidesScreen(const UiElement& e, int width, int height) {
  if (!e.image) return false;
  const UiImage& im = *e.image;
  UiPaint paint;
  paint.colour = {im.color.r, im.color.g, im.color.b, im.color.a * e.alpha};
  paint.cornerRadius = im.cornerRadius;
  paint.softness = im.softness;
  paint.textured = !im.sprite.empty();
  paint.partialFill = im.fillMethod == FillMethod::Radial360 && im.fillAmount < 1.f;
  paint.rect = e.screenRect;
  return sdl_gl::HidesScreen(paint, width, height);
}

// Draws the elements from `first` on in list order, so later ones lie on top. Render passes the
// topmost element that covers the screen, or 0 when there is none.
void Renderer::DrawUi(World& world, const std::vector<UiElement>& elements, std::size_t first, int width,
                      int height) {
  if (first >= elements.size()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets factors of its own so that an opaque frame stays opaque: half-transparent colour
  // over alpha 1 gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would be 0.5 * 0.5 + 0.5 =
  // 0.75, and a page or window that uses alpha would show through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 screen =
      glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
  // Asked again because `first` is 0 both when element 0 covers the screen and when nothing does;
  // only in the first case may the element become a clear.
  const bool covered = HidesScreen(elements[first], width, height);
  for (std::size_t i = first; i < elements.size(); ++i)
    DrawUiElement(world, elements[i], covered && i == first, screen, width, height);
  glDisable(GL_BLEND);
}

void Renderer::DrawUiElement(World& world, const UiElement& e, bool cover, const glm::mat4& screen, int width,
                             int height) {
  if (cover) {
    // Nothing shows through it: a clear in its colour costs least.
    glClearColor(e.image->color.r, e.image->color.g, e.image->color.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    ++stats_.uiImages;
    return;
  }
  // The image is looked at first: the text of an element is reached only when the element has no
  // image.
  if (e.image) {
    const UiImage& im = *e.image;
    const glm::vec4 color{im.color.r, im.color.g, im.color.b, im.color.a * e.alpha};
    if (color.a <= 0.f || e.screenRect.size.x <= 0.f || e.screenRect.size.y <= 0.f) return;
    if (im.fillMethod == FillMethod::Radial360 && im.fillAmount <= 0.f) return;
    // A radial fill of 1 or more is a whole image and takes the ordinary path; a fill of 0 or less
    // has already returned.
    const bool radial = im.fillMethod == FillMethod::Radial360 && im.fillAmount < 1.f;
    const Texture* sprite = im.sprite.empty() ? nullptr : Sprite(im.sprite);
    GlProgram& program = radial || sprite ? uiProgram_ : uiPlainProgram_;
    program.Use();
    // Softness, corner radius and font size are lengths in canvas units; the element's scale turns
    // them into pixels of the frame, so a radius of 8 at scale 1.5 becomes 12.
    const float soft = std::max(im.softness, 0.f) * e.scale;
    program.SetVec4(program.Uniform("uRect"),
                    glm::vec4(e.screenRect.min.x, e.screenRect.min.y, e.screenRect.size.x, e.screenRect.size.y));
    program.SetFloat(program.Uniform("uExpand"), soft + 1.f);
    program.SetVec2(program.Uniform("uScreen"), glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    program.SetVec4(program.Uniform("uColor"), color);
    program.SetFloat(program.Uniform("uRadius"), std::max(im.cornerRadius, 0.f) * e.scale);
    program.SetFloat(program.Uniform("uSoftness"), soft);
    program.SetInt(program.Uniform("uFill"), radial ? 1 : 0);
    program.SetFloat(program.Uniform("uFillAmount"), std::clamp(im.fillAmount, 0.f, 1.f));
    // Angles count clockwise from the top. fillOrigin is clamped into the table, and the start
    // angle is added in radians: origin 1 (right) with 90 degrees gives pi / 2 + pi / 2 = pi, the
    // bottom.
    static constexpr float kStart[4] = {std::numbers::pi_v<float>, std::numbers::pi_v<float> * 0.5f, 0.f,
                                        std::numbers::pi_v<float> * 1.5f};  // bottom, right, top, left
    program.SetFloat(program.Uniform("uFillStart"),
                     kStart[std::clamp(im.fillOrigin, 0, 3)] + im.fillStartAngle * (std::numbers::pi_v<float> / 180.f));
    program.SetFloat(program.Uniform("uFillDirection"), im.fillClockwise ? 1.f : -1.f);
    program.SetInt(program.Uniform("uTextured"), sprite ? 1 : 0);
    if (sprite) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, sprite->id);
      program.SetInt(program.Uniform("uSprite"), 0);
    }
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
    ++stats_.uiImages;
  } else if (e.text && !e.text->text.empty() && e.text->color.a * e.alpha > 0.f) {
    const UiText& t = *e.text;
    TextStyle style;
    style.face = FontFaceByName(t.font);
    style.size = t.fontSize * e.scale;
    style.alignment = t.alignment;
    style.wrap = t.wrap;
    style.lineSpacing = t.lineSpacing;
    const TextLayout layout = LayoutText(fonts_, TextTranslator::ShownIn(world, t.text), style, e.screenRect);
    textVertices_.clear();
    AppendQuads(layout.quads, textVertices_);
    // Outline width as a fraction of the line height, in distance-field units.
    const float outlinePx = std::max(t.outlineWidth, 0.f) * FontAtlas::kBaseSize;
    // The width is held one unit under the padding kept around a glyph, since an outline has no
    // more room than that in the atlas. Dividing by 255 gives the 0 to 1 range in which the shader
    // reads the one-byte texture.
    const float outline = std::min(outlinePx, static_cast<float>(FontAtlas::kPadding) - 1.f) *
                          FontAtlas::kDistanceScale / 255.f;
    const glm::vec4 color{t.color.r, t.color.g, t.color.b, t.color.a * e.alpha};
    const glm::vec4 outlineColor{t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                                 t.outlineColor.a * e.alpha};
    DrawText(screen, color, outlineColor, t.outlineColor.a > 0.f ? outline : 0.f);
  }
}

// Adds light around lit texts and emissive shapes. It follows DrawWorldTexts because it only adds
// to strokes already in the frame. Both halves are tested against the scene's depth and write
// none.
void Renderer::DrawGlows(World& world, const Camera& camera, int layers) {
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const glm::vec3 eye = camera.transform().position();
  // Lit displays: their strokes again, softened and added.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  for (TextMesh* tm : world.FindObjectsOfType<TextMesh>()) {
    if (tm->glow <= 0.f || !tm->enabled() || tm->text.empty() || !Visible(tm->gameObject(), layers)) continue;
    TextStyle style;
    style.face = FontFaceByName(tm->font);
    style.size = tm->characterSize;
    style.wrap = false;
    const TextLayout layout = LayoutText(fonts_, tm->text, style, UiRect{});
    textVertices_.clear();
    AppendQuads(layout.quads, textVertices_);
    textProgram_.Use();
    // DrawText uses the same program, so the value set here holds for its draw. It has to go back
    // to 0 afterwards, or the following texts, the interface's among them, would be drawn as
    // glows.
    textProgram_.SetFloat(textProgram_.Uniform("uGlow"), std::min(tm->glow, 4.f));
    DrawText(viewProjection * tm->transform().localToWorldMatrix(), tm->color, glm::vec4(0.f), 0.f);
    textProgram_.SetFloat(textProgram_.Uniform("uGlow"), 0.f);
    ++stats_.glows;
  }
  // Emissive shapes: a soft halo each, a little in front of the shape so
  // that the face it sits on does not cut it.
  particleVertices_.clear();
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers)) continue;
    const Material& mat = mr->GetMaterial();
    const float emission = mat.GetFloat("_Emission");
    if (emission <= 0.f || mat.color.a <= 0.f) continue;
    const Bounds b = mr->bounds();
    // The halo grows with the largest extent: 0.1 gives a size of 0.8, and the centre then moves
    // 0.8 * 0.3 = 0.24 towards the eye.
    const float size = std::max({b.extents.x, b.extents.y, b.extents.z}) * 8.f;
    glm::vec3 p = b.center;
    p += glm::normalize(eye - p) * (size * 0.3f);
    // Strength travels in alpha: an emission of 1 gives 0.55, and from about 1.82 on it stays at
    // 1.
    const glm::vec4 col{mat.color.r, mat.color.g, mat.color.b, std::min(0.55f * emission, 1.f)};
    for (const auto& k : kCorners)
      particleVertices_.insert(particleVertices_.end(),
                               {p.x, p.y, p.z, k[0], k[1], size, col.r, col.g, col.b, col.a});
    ++stats_.glows;
  }
  if (!particleVertices_.empty()) {
    particleProgram_.Use();
    particleProgram_.SetMat4(particleProgram_.Uniform("uViewProjection"), viewProjection);
    particleProgram_.SetVec3(particleProgram_.Uniform("uRight"), camera.transform().right());
    particleProgram_.SetVec3(particleProgram_.Uniform("uUp"), camera.transform().up());
    // Halos and particles share one program, so the switch is turned off again after the draw;
    // otherwise the next particles would come out as halos.
    particleProgram_.SetInt(particleProgram_.Uniform("uHalo"), 1);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 10));
    particleProgram_.SetInt(particleProgram_.Uniform("uHalo"), 0);
    ++stats_.drawCalls;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

// Darkens the finished scene by multiplying it: where the shader gives 1 the pixel keeps its
// colour, and lower values dim it. A strength of 0 or less skips the pass, and more than 1 counts
// as 1.
void Renderer::DrawVignette(const Camera& camera) {
  if (camera.vignette <= 0.f) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_ZERO);  // multiplies what is there
  vignetteProgram_.Use();
  vignetteProgram_.SetFloat(vignetteProgram_.Uniform("uStrength"), std::min(camera.vignette, 1.f));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
}

}  // namespace fw::sdl_gl
