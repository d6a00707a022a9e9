// The key light's shadow as the renderer draws it, in a tiny scene of its
// own (a box on a floor, seen from above) in an offscreen window: the floor
// behind the box is darker than the floor beside it, a light without
// shadows leaves it lit (and switching compiles nothing), and a room kept
// from an earlier frame looks as the room drawn whole, also after the box
// or the light changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/sdl_window.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace fw::test {
namespace {

constexpr int kShadowSceneSize = 128;

class ShadowDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl_gl::WindowOptions o;
    o.width = o.height = kShadowSceneSize;
    o.samples = 0;
    o.resizable = false;
    std::string why;
    window_ = sdl_gl::SdlWindow::Open(o, &why);
    if (!window_) GTEST_SKIP() << "no GL context can be made here: " << why;
    renderer_ = std::make_unique<sdl_gl::Renderer>();
    ASSERT_TRUE(renderer_->Init(window_->gles(), &why)) << why;
    size_ = window_->drawableSize();
    world_ = std::make_unique<World>();
    world_->screen().Resize(size_.x, size_.y);

    GameObject* cam = world_->CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 8.f, 0.f});
    cam->transform().LookAt({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    cam->AddComponent<Camera>()->fieldOfView = 40.f;

    // From above and behind (-z): the box's shadow falls towards +z.
    GameObject* sun = world_->CreateObject("Key Light");
    sun->transform().SetEulerAngles({50.f, 0.f, 0.f});
    light_ = sun->AddComponent<Light>();
    light_->shadows = true;
    light_->shadowCenter = {0.f, 0.f, 0.f};
    light_->shadowRadius = 3.f;
    light_->shadowStrength = 1.f;

    GameObject* floor = world_->CreateObject("Floor");
    floor->transform().SetPosition({0.f, -0.05f, 0.f});
    floor->transform().SetLocalScale({6.f, 0.1f, 6.f});
    auto* floorMesh = floor->AddComponent<MeshRenderer>();
    floorMesh->GetMaterial().color = {0.8f, 0.8f, 0.8f, 1.f};
    floorMesh->still = true;

    box_ = world_->CreateObject("Box");
    box_->transform().SetPosition({0.f, 0.5f, 0.f});
    box_->AddComponent<MeshRenderer>()->GetMaterial().color = {0.3f, 0.4f, 0.9f, 1.f};
  }
  void TearDown() override {
    world_.reset();
    renderer_.reset();
    window_.reset();
  }

  sdl_gl::Image Draw() {
    renderer_->Render(*world_, size_.x, size_.y);
    return window_->ReadPixels();
  }
  // Brightness (sum of red, green and blue) where a floor point shows.
  int FloorAt(const sdl_gl::Image& im, glm::vec3 p) {
    const glm::vec3 s = Camera::main(*world_)->WorldToScreenPoint(p);
    const std::uint8_t* px = im.At(static_cast<int>(s.x), im.height - 1 - static_cast<int>(s.y));
    return px[0] + px[1] + px[2];
  }
  static int LargestDifference(const sdl_gl::Image& a, const sdl_gl::Image& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
      most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return a.rgba.size() == b.rgba.size() ? most : 255;
  }

  std::unique_ptr<sdl_gl::SdlWindow> window_;
  std::unique_ptr<sdl_gl::Renderer> renderer_;
  std::unique_ptr<World> world_;
  glm::ivec2 size_{0};
  Light* light_ = nullptr;
  GameObject* box_ = nullptr;
  // Floor points just behind the box (in its shadow) and as far to its side.
  const glm::vec3 behind_{0.f, 0.f, 0.85f};
  const glm::vec3 beside_{1.6f, 0.f, 0.85f};
};

TEST_F(ShadowDrawTest, TheBoxShadowsTheFloorBehindItOnlyWhileTheLightCastsShadows) {
  sdl_gl::Image im = Draw();
  EXPECT_EQ(renderer_->stats().shadowCasters, 2);
  const int shaded = FloorAt(im, behind_), lit = FloorAt(im, beside_);
  EXPECT_LT(shaded, lit * 3 / 4) << "shadowed " << shaded << ", lit " << lit;

  // Without shadows: lit alike, and no shader to compile for it (a software
  // rasteriser would hold that frame up for a second or more).
  light_->shadows = false;
  im = Draw();
  EXPECT_EQ(renderer_->stats().shadowCasters, 0);
  EXPECT_EQ(renderer_->stats().shadersBuilt, 0);
  EXPECT_NEAR(FloorAt(im, behind_), FloorAt(im, beside_), 12);
  EXPECT_GT(FloorAt(im, behind_), shaded + 60);

  light_->shadows = true;
  im = Draw();
  EXPECT_EQ(renderer_->stats().shadersBuilt, 0);
  EXPECT_LT(FloorAt(im, behind_), FloorAt(im, beside_) * 3 / 4);
}

TEST_F(ShadowDrawTest, TheKeptRoomLooksAsTheRoomDrawnWholeAndFollowsTheShadowsOnIt) {
  renderer_->SetBackdropCache(false);
  const sdl_gl::Image whole = Draw();
  renderer_->SetBackdropCache(true);
  Draw();
  EXPECT_TRUE(renderer_->stats().backdropDrawn);
  const sdl_gl::Image kept = Draw();
  EXPECT_TRUE(renderer_->stats().backdropReused);
  EXPECT_FALSE(renderer_->stats().shadowMapsDrawn);  // nothing moved
  EXPECT_LE(LargestDifference(whole, kept), 1);

  // The box moves: its shadow on the kept floor must move with it.
  box_->transform().SetPosition({-1.f, 0.5f, 0.f});
  const sdl_gl::Image moved = Draw();
  EXPECT_TRUE(renderer_->stats().shadowMapsDrawn);
  EXPECT_TRUE(renderer_->stats().backdropDrawn);
  renderer_->SetBackdropCache(false);
  EXPECT_LE(LargestDifference(Draw(), moved), 1);
  EXPECT_GT(FloorAt(moved, behind_), FloorAt(whole, behind_) + 60);  // no longer in the shadow

  // So must a change of light, with nothing else moved.
  renderer_->SetBackdropCache(true);
  Draw();
  light_->intensity = 0.5f;
  const sdl_gl::Image dimmer = Draw();
  EXPECT_TRUE(renderer_->stats().backdropDrawn);
  EXPECT_LT(FloorAt(dimmer, beside_), FloorAt(moved, beside_) - 30);
}

}  // namespace
}  // namespace fw::test
