// An overlay camera draws its layers over the interface, and the scene's own
// camera leaves those layers out while the overlay camera is on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

constexpr int kOverlayLayer = 9;

bool IsColor(const std::uint8_t* p, int r, int g, int b) {
  return std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30;
}

class OverlayCameraTest : public WindowFixture {
 protected:
  GameObject* Cube(const char* name, const glm::vec3& at, float size, glm::vec4 color) {
    GameObject* o = game->world().CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(glm::vec3(size));
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->GetMaterial().color = color;
    mr->GetMaterial().lit = false;
    o->SetLayer(kOverlayLayer);
    return o;
  }
  // A camera far from the scene, looking along +Z, that draws only the layer.
  Camera* OverlayCamera() {
    GameObject* o = game->world().CreateObject("Overlay Camera");
    o->transform().SetPosition({0.f, 500.f, 0.f});
    auto* cam = o->AddComponent<Camera>();
    cam->overlay = true;
    cam->cullingMask = 1 << kOverlayLayer;
    cam->depth = 10.f;
    return cam;
  }
  const std::uint8_t* At(const sdl_gl::Image& im, glm::vec2 screen) {
    return im.At(static_cast<int>(screen.x), im.height - 1 - static_cast<int>(screen.y));
  }
};

TEST_F(OverlayCameraTest, DrawsItsLayerOverTheInterfaceWithoutClearingIt) {
  Open(270, 480);
  UntilBomb();
  GameObject* canvas = game->world().CreateObject("Veil Canvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 100;
  GameObject* veil = game->world().CreateObject("Veil", &canvas->transform());
  auto* rt = veil->AddComponent<RectTransform>();
  rt->anchorMin = {0.f, 0.f};
  rt->anchorMax = {1.f, 1.f};
  rt->sizeDelta = {0.f, 0.f};
  veil->AddComponent<UiImage>()->color = {1.f, 0.f, 0.f, 1.f};
  OverlayCamera();
  // Straight ahead of the overlay camera: the middle of the screen.
  Cube("Prize", {0.f, 500.f, 6.f}, 1.f, {0.f, 1.f, 0.f, 1.f});
  Frames(2);
  const sdl_gl::Image im = Shot();
  EXPECT_TRUE(IsColor(At(im, {135.f, 240.f}), 0, 255, 0));  // the cube over the veil
  // The veil kept around it (beside the cube: the bottom edge may hold the ad banner by now).
  EXPECT_TRUE(IsColor(At(im, {20.f, 240.f}), 255, 0, 0));
}

TEST_F(OverlayCameraTest, TheSceneCameraLeavesOutTheLayersAnOverlayCameraDraws) {
  Open(270, 480);
  UntilBomb();
  CloseInstructions();
  Camera* main = Camera::main(game->world());
  ASSERT_TRUE(main);
  // In front of the scene's camera, out of the overlay camera's sight.
  const glm::vec3 at = main->transform().position() + main->transform().forward() * 2.f;
  Cube("Stray", at, 0.6f, {1.f, 0.f, 1.f, 1.f});
  Camera* overlay = OverlayCamera();
  Frames(2);
  const glm::vec2 p = ScreenPoint(at);
  EXPECT_FALSE(IsColor(At(Shot(), p), 255, 0, 255));  // the overlay's layer, not drawn by the scene

  overlay->gameObject().SetActive(false);
  Frames(2);
  EXPECT_TRUE(IsColor(At(Shot(), p), 255, 0, 255));  // without the overlay camera the scene draws it
}

}  // namespace
}  // namespace fw::test
