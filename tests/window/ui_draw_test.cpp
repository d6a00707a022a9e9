// Interface widgets as drawn: rounded rectangles, radial fills, outlined and
// seven-segment texts, at the canvas scale of the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl_gl/renderer.h"
#include "engine/backend/sdl_gl/ui_cover.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

class UiDrawTest : public WindowFixture {
 protected:
  GameObject* Element(const char* name, glm::vec2 pos, glm::vec2 size) {
    World& w = game->world();
    if (!canvas_) {
      canvas_ = w.CreateObject("Test Canvas");
      canvas_->AddComponent<Canvas>()->sortingOrder = 100;
    }
    GameObject* o = w.CreateObject(name, &canvas_->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.f, 0.f};
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return o;
  }
  // The colour at a point given in reference units of the 1080x1920 canvas.
  const std::uint8_t* At(const sdl_gl::Image& im, glm::vec2 ref) {
    const float s = static_cast<float>(im.width) / 1080.f;
    return im.At(static_cast<int>(ref.x * s), im.height - 1 - static_cast<int>(ref.y * s));
  }
  static bool IsColor(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(UiDrawTest, ImagesFillsAndTextsLandWhereTheirRectanglesAre) {
  Open(540, 960);
  // A rounded green panel.
  auto* panel = Element("Panel", {100.f, 1500.f}, {400.f, 300.f})->AddComponent<UiImage>();
  panel->color = {0.1f, 0.8f, 0.2f, 1.f};
  panel->cornerRadius = 80.f;
  // A quarter of a radial fill from the top, clockwise: the upper right.
  auto* ring = Element("Ring", {600.f, 1500.f}, {300.f, 300.f})->AddComponent<UiImage>();
  ring->color = {1.f, 0.85f, 0.f, 1.f};
  ring->fillMethod = FillMethod::Radial360;
  ring->fillAmount = 0.25f;
  // A half-transparent red veil over the panel's lower half.
  auto* veil = Element("Veil", {100.f, 1500.f}, {400.f, 100.f})->AddComponent<UiImage>();
  veil->color = {1.f, 0.f, 0.f, 0.5f};
  // A sprite that does not exist is drawn as its colour.
  auto* missing = Element("Missing", {100.f, 1200.f}, {200.f, 200.f})->AddComponent<UiImage>();
  missing->color = {0.f, 0.4f, 1.f, 1.f};
  missing->sprite = "icons/no_such_icon";
  // Texts: an outlined label and a seven-segment clock.
  auto* label = Element("Label", {100.f, 900.f}, {880.f, 200.f})->AddComponent<UiText>();
  label->text = "BOOM";
  label->fontSize = 160.f;
  label->color = {1.f, 1.f, 1.f, 1.f};
  label->outlineColor = {0.f, 0.f, 0.f, 1.f};
  label->outlineWidth = 0.08f;
  auto* clock = Element("Clock", {100.f, 600.f}, {880.f, 220.f})->AddComponent<UiText>();
  clock->text = "08:88";
  clock->font = "segments";
  clock->fontSize = 200.f;
  clock->color = {1.f, 0.1f, 0.1f, 1.f};
  Frames(2);
  const sdl_gl::Image im = Shot();

  EXPECT_TRUE(IsColor(At(im, {300.f, 1700.f}), 26, 204, 51));   // the panel's upper middle
  EXPECT_FALSE(IsColor(At(im, {104.f, 1796.f}), 26, 204, 51));  // its rounded corner is cut away
  EXPECT_TRUE(IsColor(At(im, {300.f, 1550.f}), 140, 102, 25));  // red veil blended over green

  EXPECT_TRUE(IsColor(At(im, {820.f, 1720.f}), 255, 217, 0));   // upper right quarter filled
  EXPECT_FALSE(IsColor(At(im, {680.f, 1720.f}), 255, 217, 0));  // upper left not
  EXPECT_FALSE(IsColor(At(im, {820.f, 1580.f}), 255, 217, 0));  // lower right not
  EXPECT_TRUE(IsColor(At(im, {200.f, 1300.f}), 0, 102, 255));

  // The label: white glyph pixels and black outline pixels in its box.
  int white = 0, black = 0, red = 0;
  for (float y = 900.f; y < 1100.f; y += 4.f)
    for (float x = 100.f; x < 980.f; x += 4.f) {
      const std::uint8_t* p = At(im, {x, y});
      white += IsColor(p, 255, 255, 255);
      black += IsColor(p, 0, 0, 0);
    }
  for (float y = 600.f; y < 820.f; y += 4.f)
    for (float x = 100.f; x < 980.f; x += 4.f) red += IsColor(At(im, {x, y}), 255, 26, 26);
  EXPECT_GT(white, 150);
  EXPECT_GT(black, 60);
  EXPECT_GT(red, 150);
}

TEST(UiCoverTest, OnlyAPlainOpaqueImageReachingEveryEdgeHidesTheScreen) {
  const UiRect screen{{0.f, 0.f}, {540.f, 960.f}};
  struct Case {
    const char* what;
    sdl_gl::UiPaint paint;
    bool hides;
  };
  const Case cases[] = {
      {"plain and opaque, exactly the screen", {.rect = screen}, true},
      {"larger than the screen", {.rect = {{-10.f, -10.f}, {600.f, 1000.f}}}, true},
      {"a pixel short at the top", {.rect = {{0.f, 0.f}, {540.f, 959.f}}}, false},
      {"off to the right", {.rect = {{1.f, 0.f}, {540.f, 960.f}}}, false},
      {"see-through", {.colour = {1.f, 1.f, 1.f, 0.99f}, .rect = screen}, false},
      {"rounded corners", {.cornerRadius = 4.f, .rect = screen}, false},
      {"a soft edge", {.softness = 2.f, .rect = screen}, false},
      {"a sprite, which may be see-through", {.textured = true, .rect = screen}, false},
      {"a radial fill short of the whole", {.partialFill = true, .rect = screen}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl_gl::HidesScreen(c.paint, 540, 960), c.hides) << c.what;
  EXPECT_FALSE(sdl_gl::HidesScreen({.rect = screen}, 0, 0)) << "no screen";
}

TEST_F(UiDrawTest, WhatAnOpaqueFullScreenImageHidesIsNotDrawnAndShowsAgainWhenItFades) {
  Open(360, 640);
  WithoutSplash();
  World& w = game->world();
  // Something of the scene in front of the camera.
  GameObject* sparks = w.CreateObject("Sparks");
  sparks->transform().SetPosition({0.f, 1.7f, -1.f});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->startSpeed = 0.f;
  ps->gravity = glm::vec3(0.f);
  ps->startLifetime = 30.f;
  ps->emissionRate = 0.f;
  ps->burst = 20;
  ps->duration = 30.f;
  ps->Play();
  // A loading screen over all of it, and a mark drawn on top of that.
  auto* cover = Element("Cover", {-20.f, -20.f}, {1120.f, 1960.f})->AddComponent<UiImage>();
  cover->color = {0.2f, 0.3f, 0.8f, 1.f};
  auto* mark = Element("Mark", {400.f, 800.f}, {200.f, 200.f})->AddComponent<UiImage>();
  mark->color = {1.f, 0.9f, 0.f, 1.f};
  Frames(2);
  sdl_gl::Image im = Shot();
  EXPECT_EQ(game->renderer().stats().particles, 0);
  EXPECT_TRUE(IsColor(At(im, {100.f, 100.f}), 51, 77, 204));   // the cover, edge to edge
  EXPECT_TRUE(IsColor(At(im, {1070.f, 1910.f}), 51, 77, 204));
  EXPECT_TRUE(IsColor(At(im, {500.f, 900.f}), 255, 230, 0));  // what lies above it still shows

  cover->color.a = 0.5f;  // fading: the scene shows through
  im = Shot();
  EXPECT_GE(game->renderer().stats().particles, 20);
  EXPECT_FALSE(IsColor(At(im, {100.f, 100.f}), 51, 77, 204));
  EXPECT_TRUE(IsColor(At(im, {500.f, 900.f}), 255, 230, 0));
}

}  // namespace
}  // namespace fw::test
