#include "engine/backend/sdl_gl/renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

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


bool Visible(const GameObject& object, int layers) {
  return object.activeInHierarchy() && (layers & (1 << (object.layer() & 31))) != 0;
}

glm::vec3 Lighten(const glm::vec3& c, float t) {
  return c + (glm::vec3(1.f) - c) * t;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (!ready_) return;
  for (auto& [key, m] : meshes_) FreeMesh(m);
  for (auto& [name, t] : sprites_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &atlasTexture_);
  GLuint maps[] = {shadowTexture_, contactTexture_};
  glDeleteTextures(2, maps);
  GLuint fbos[] = {shadowFbo_, contactFbo_};
  glDeleteFramebuffers(2, fbos);
  GLuint vaos[] = {emptyVao_, quadVao_, textVao_, particleVao_};
  glDeleteVertexArrays(4, vaos);
  GLuint vbos[] = {quadVbo_, textVbo_, particleVbo_};
  glDeleteBuffers(3, vbos);
}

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
  for (const auto& [face, text] : glyphSet) setText += std::to_string(static_cast<int>(face)) + ":" + text + "\n";
  const std::uint64_t key = fonts_.CacheKey(setText);
  const std::string cacheFile = cacheDir_.empty() ? std::string() : cacheDir_ + "/cache/glyph_atlas.bin";
  if (cacheFile.empty() || !fonts_.ReadCache(cacheFile, key)) {
    for (const auto& [face, text] : glyphSet) fonts_.Prepare(face, text);
    if (!cacheFile.empty() && !fonts_.WriteCache(cacheFile, key))
      Log::Debug("Renderer: the glyph atlas could not be kept in " + cacheFile);
  }
}

bool Renderer::Init(bool gles, std::string* error) {
  const std::string kPlainMesh = std::string("#define SHADOWED 0\n") + shaders::kMeshFragment;
  const std::string kShadowedMesh = std::string("#define SHADOWED 1\n") + shaders::kMeshFragment;
  // Most interface images are plain shapes: a program without the sprite
  // and the radial fill shades them at a fraction of the cost on a CPU
  // rasteriser, which runs both sides of a branch.
  const std::string kPlainUi = std::string("#define PLAIN 1\n") + shaders::kUiFragment;
  struct Source {
    GlProgram* program;
    const char* name;
    const char* vs;
    const char* fs;
  } sources[] = {
      {&meshProgram_, "mesh", shaders::kMeshVertex, kPlainMesh.c_str()},
      {&shadowedMeshProgram_, "shadowed mesh", shaders::kMeshVertex, kShadowedMesh.c_str()},
      {&backgroundProgram_, "background", shaders::kBackgroundVertex, shaders::kBackgroundFragment},
      {&textProgram_, "text", shaders::kTextVertex, shaders::kTextFragment},
      {&uiProgram_, "ui", shaders::kUiVertex, shaders::kUiFragment},
      {&plainUiProgram_, "plain ui", shaders::kUiVertex, kPlainUi.c_str()},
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
  PrepareFonts();

  glGenVertexArrays(1, &emptyVao_);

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
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(3 * sizeof(float)));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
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
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  shadowsReady_ = depthTarget(&shadowTexture_, &shadowFbo_, kShadowSize, true) &&
                  depthTarget(&contactTexture_, &contactFbo_, kContactSize, false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!shadowsReady_) Log::Warning("Renderer: no depth targets for shadows; the scene is drawn without them");
  ready_ = true;
  return true;
}

void Renderer::UploadAtlas() {
  if (fonts_.version() == atlasVersion_) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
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

Renderer::GpuMesh* Renderer::Mesh(const std::string& shape, const glm::vec3& scale,
                                  float cornerRadius) {
  std::string name = shape;
  if (!IsKnownMesh(name)) {
    if (warned_.insert("mesh:" + name).second)
      Log::Warningf("Renderer: unknown mesh '{}'; drawn as a box", name);
    name = "box";
  }
  const std::string key = MeshKey(name, scale, cornerRadius);
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    if (meshes_.size() >= kMeshCacheSoftLimit) {
      for (auto i = meshes_.begin(); i != meshes_.end();) {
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

void Renderer::Render(World& world, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  ++frame_;
  stats_ = {};
  GlProgram::ForgetCurrent();
  // The shadow passes draw into their own targets and come back here.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  glViewport(0, 0, width, height);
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
  if (camera && camera->overlay) camera = nullptr;
  // An opaque interface image over the whole screen (a loading screen) hides
  // the scene and the interface beneath it: none of that is drawn.
  const std::vector<UiElement> elements = CollectUiElements(world);
  std::size_t firstUi = 0;
  bool sceneHidden = false;
  for (std::size_t i = elements.size(); i-- > 0 && !sceneHidden;)
    if (HidesScreen(elements[i], width, height)) {
      firstUi = i;
      sceneHidden = true;
    }
  if (sceneHidden) {
    camera = nullptr;
  } else {
    glClearColor(0.1f, 0.1f, 0.12f, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  shadowsThisFrame_ = false;
  if (camera) {
    // The shadow maps first, then back to the frame being drawn.
    shadowsThisFrame_ = DrawShadowMaps(world, camera->cullingMask & ~overlayLayers);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }
  if (!sceneHidden) DrawBackground(camera, width, height);
  if (camera) {
    const int layers = camera->cullingMask & ~overlayLayers;
    DrawMeshes(world, *camera, layers, true);
    DrawWorldTexts(world, *camera, layers);
    DrawParticles(world, *camera, layers);
    DrawGlows(world, *camera, layers);
    DrawVignette(*camera);
  }
  DrawUi(world, elements, firstUi, width, height);
  for (Camera* c : overlays) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawMeshes(world, *c, c->cullingMask, false);
    DrawWorldTexts(world, *c, c->cullingMask);
    DrawParticles(world, *c, c->cullingMask);
  }
  glBindVertexArray(0);
}

bool Renderer::BackgroundOnly(World& world) {
  world.IndexType<MeshRenderer>();
  world.IndexType<TextMesh>();
  world.IndexType<ParticleSystem>();
  return !world.FindObjectOfType<MeshRenderer>() && !world.FindObjectOfType<TextMesh>() &&
         !world.FindObjectOfType<ParticleSystem>() && CollectUiElements(world).empty();
}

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
  shown_ = now;
  return true;
}

void Renderer::DrawBackground(const Camera* camera, int width, int height) {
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

const Light* Renderer::KeyLight(World& world, glm::vec3* toLight) {
  for (Light* l : world.FindObjectsOfType<Light>())
    if (l->enabled()) {
      *toLight = -glm::normalize(l->transform().forward());
      return l;
    }
  *toLight = glm::normalize(glm::vec3(-0.4f, 0.6f, -0.7f));
  return nullptr;
}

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
  const glm::mat4 lightView = glm::lookAt(c + toLight * (2.f * r), c, up);
  const glm::mat4 lightProjection = glm::ortho(-r, r, -r, r, 0.f, 4.f * r);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  // From straight below, for the contact map: the lowest point of each column.
  const glm::mat4 belowView = glm::lookAt(c - glm::vec3(0, 2.f * r, 0), c, glm::vec3(0, 0, 1));
  const glm::mat4 belowViewProjection = glm::ortho(-r, r, -r, r, 0.f, 4.f * r) * belowView;
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
  shadowMatrix_ = toTexture * lightViewProjection;
  contactMatrix_ = belowViewProjection;
  contactDepth_ = {c.y - 2.f * r, 4.f * r};
  shadowTexel_ = 1.f / static_cast<float>(kShadowSize);
  shadowSphere_ = glm::vec4(c, r);

  // Casters: the opaque shapes; patterned surfaces (the room) only take shadows.
  struct Caster {
    GpuMesh* mesh;
    glm::mat4 model;
  };
  std::vector<Caster> casters;
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers)) continue;
    const Material& mat = mr->GetMaterial();
    if (mat.color.a < 0.999f || mat.GetFloat("_Pattern") != 0.f || mat.GetFloat("_Emission") > 0.f) continue;
    casters.push_back({Mesh(mr->mesh, mr->transform().lossyScale(), mr->cornerRadius),
                       mr->transform().localToWorldMatrix()});
  }
  depthProgram_.Use();
  const GLint uTransform = depthProgram_.Uniform("uTransform");
  glEnable(GL_DEPTH_TEST);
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
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  pass(shadowFbo_, kShadowSize, lightViewProjection);
  glDisable(GL_POLYGON_OFFSET_FILL);
  pass(contactFbo_, kContactSize, belowViewProjection);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  stats_.shadowCasters = static_cast<int>(casters.size());
  return true;
}

void Renderer::DrawMeshes(World& world, const Camera& camera, int layers, bool shaded) {
  struct Item {
    MeshRenderer* renderer;
    glm::mat4 model;
    float distance;
  };
  std::vector<Item> opaque, transparent;
  const glm::vec3 eye = camera.transform().position();
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->enabled() || !Visible(mr->gameObject(), layers)) continue;
    const glm::mat4& model = mr->transform().localToWorldMatrix();
    const float d = glm::length(glm::vec3(model[3]) - eye);
    const Material& mat = mr->GetMaterial();
    // The alpha cut-off is the whole material's: below it nothing is drawn.
    const float cutoff = mat.GetFloat("_Cutoff", 0.f);
    if (cutoff > 0.f && mat.color.a < cutoff) continue;
    (mat.color.a < 0.999f ? transparent : opaque).push_back({mr, model, d});
  }
  // Near to far, so that the depth test spares the shading of what is hidden.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Item& a, const Item& b) { return a.distance < b.distance; });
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
  GlProgram& mp = shadows ? shadowedMeshProgram_ : meshProgram_;
  mp.Use();
  if (shadows) {
    mp.SetMat4(mp.Uniform("uShadowMatrix"), shadowMatrix_);
    mp.SetMat4(mp.Uniform("uContactMatrix"), contactMatrix_);
    mp.SetVec2(mp.Uniform("uContactDepth"), glm::vec2(contactDepth_.x, contactDepth_.y));
    mp.SetVec2(mp.Uniform("uShadowTexel"), glm::vec2(shadowTexel_, shadowTexel_));
    mp.SetVec4(mp.Uniform("uShadowSphere"), shadowSphere_);
    mp.SetFloat(mp.Uniform("uShadowStrength"), std::clamp(L.shadowStrength, 0.f, 1.f));
    mp.SetFloat(mp.Uniform("uShadowNormalOffset"),
                2.5f * std::max(L.shadowRadius, 0.1f) * shadowTexel_ * 2.f);
  } else {
    mp.SetMat4(mp.Uniform("uShadowMatrix"), glm::mat4(1.f));
    mp.SetFloat(mp.Uniform("uShadowNormalOffset"), 0.f);
  }
  if (shadows) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    mp.SetInt(mp.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, contactTexture_);
    mp.SetInt(mp.Uniform("uContactMap"), 2);
    glActiveTexture(GL_TEXTURE0);
  }
  const glm::vec3 toFill = glm::normalize(glm::vec3(-toLight.x, 0.35f, std::min(toLight.z, -0.3f)));
  mp.SetVec3(mp.Uniform("uToFill"), toFill);
  mp.SetVec3(mp.Uniform("uFillColor"), glm::vec3(L.fillColor) * std::max(L.fillIntensity, 0.f));
  mp.SetFloat(mp.Uniform("uEnvironment"), shaded ? std::max(L.environmentIntensity, 0.f) : 0.f);
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  mp.SetMat4(mp.Uniform("uViewProjection"), viewProjection);
  mp.SetVec3(mp.Uniform("uCameraPosition"), eye);
  mp.SetVec3(mp.Uniform("uToLight"), toLight);
  mp.SetVec3(mp.Uniform("uLightColor"), glm::vec3(L.color) * L.intensity);
  mp.SetVec3(mp.Uniform("uSkyColor"), glm::vec3(L.ambientSkyColor));
  mp.SetVec3(mp.Uniform("uGroundColor"), glm::vec3(L.ambientGroundColor));
  mp.SetVec3(mp.Uniform("uRimColor"), glm::vec3(L.rimColor));
  mp.SetFloat(mp.Uniform("uRimIntensity"), L.rimIntensity);
  const GLint uModel = mp.Uniform("uModel");
  const GLint uNormal = mp.Uniform("uNormalMatrix");
  const GLint uColor = mp.Uniform("uColor");
  const GLint uLit = mp.Uniform("uLit");
  const GLint uGloss = mp.Uniform("uGlossiness");
  const GLint uMetallic = mp.Uniform("uMetallic");
  const GLint uEmission = mp.Uniform("uEmission");
  const GLint uPattern = mp.Uniform("uPattern");

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  GLenum frontFace = 0;  // none yet: the first draw sets it
  auto draw = [&](const Item& it) {
    MeshRenderer& mr = *it.renderer;
    const Material& mat = mr.GetMaterial();
    GpuMesh* mesh = Mesh(mr.mesh, mr.transform().lossyScale(), mr.cornerRadius);
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(it.model));
    // Meshes wind outwards; the camera's left-to-right-handed flip turns
    // that into clockwise on screen, mirrored objects flip it back.
    const GLenum front = glm::determinant(glm::mat3(it.model)) < 0.f ? GL_CCW : GL_CW;
    if (front != frontFace) {
      glFrontFace(front);
      frontFace = front;
    }
    mp.SetMat4(uModel, it.model);
    mp.SetMat3(uNormal, normal);
    mp.SetVec4(uColor, mat.color);
    mp.SetInt(uLit, mat.lit ? 1 : 0);
    mp.SetFloat(uGloss, mat.GetFloat("_Glossiness", 0.35f));
    mp.SetFloat(uMetallic, std::clamp(mat.GetFloat("_Metallic"), 0.f, 1.f));
    mp.SetFloat(uEmission, std::max(mat.GetFloat("_Emission"), 0.f));
    mp.SetInt(uPattern, static_cast<int>(mat.GetFloat("_Pattern")));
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
  glDepthMask(GL_FALSE);
  for (const Item& it : transparent) draw(it);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
}

void Renderer::DrawText(const glm::mat4& transform, const glm::vec4& color,
                        const glm::vec4& outlineColor, float outline) {
  if (textVertices_.empty()) return;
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
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textVertices_.size() * sizeof(TextVertex)),
               textVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices_.size()));
  ++stats_.drawCalls;
  ++stats_.texts;
}

namespace {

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
    style.wrap = false;
    const TextLayout layout = LayoutText(fonts_, TextTranslator::ShownIn(world, tm->text), style, UiRect{});
    textVertices_.clear();
    AppendQuads(layout.quads, textVertices_);
    DrawText(viewProjection * tm->transform().localToWorldMatrix(), tm->color, glm::vec4(0.f), 0.f);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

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

const Renderer::Texture* Renderer::Sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.id ? &it->second : nullptr;
  Texture t;
  Image image;
  std::string error;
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

void Renderer::DrawUi(World& world, const std::vector<UiElement>& elements, std::size_t first, int width,
                      int height) {
  if (first >= elements.size()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 screen =
      glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height), -1.f, 1.f);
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
  if (e.image) {
    const UiImage& im = *e.image;
    const glm::vec4 color{im.color.r, im.color.g, im.color.b, im.color.a * e.alpha};
    if (color.a <= 0.f || e.screenRect.size.x <= 0.f || e.screenRect.size.y <= 0.f) return;
    if (im.fillMethod == FillMethod::Radial360 && im.fillAmount <= 0.f) return;
    const bool radial = im.fillMethod == FillMethod::Radial360 && im.fillAmount < 1.f;
    const Texture* sprite = im.sprite.empty() ? nullptr : Sprite(im.sprite);
    GlProgram& program = radial || sprite ? uiProgram_ : plainUiProgram_;
    program.Use();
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
    const float outline = std::min(outlinePx, static_cast<float>(FontAtlas::kPadding) - 1.f) *
                          FontAtlas::kDistanceScale / 255.f;
    const glm::vec4 color{t.color.r, t.color.g, t.color.b, t.color.a * e.alpha};
    const glm::vec4 outlineColor{t.outlineColor.r, t.outlineColor.g, t.outlineColor.b,
                                 t.outlineColor.a * e.alpha};
    DrawText(screen, color, outlineColor, t.outlineColor.a > 0.f ? outline : 0.f);
  }
}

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
    const float size = std::max({b.extents.x, b.extents.y, b.extents.z}) * 8.f;
    glm::vec3 p = b.center;
    p += glm::normalize(eye - p) * (size * 0.3f);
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
