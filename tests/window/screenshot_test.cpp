// The main scene rendered offscreen, checked against what a player must see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "bomb/module_class.h"
#include "window/window_fixture.h"

namespace fw::test {
namespace {

struct Px {
  int r, g, b;
};

Px At(const sdl_gl::Image& im, int x, int yFromBottom) {
  const std::uint8_t* p = im.At(std::clamp(x, 0, im.width - 1),
                                std::clamp(im.height - 1 - yFromBottom, 0, im.height - 1));
  return {p[0], p[1], p[2]};
}

int Diff(Px a, Px b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Share of the pixels in a screen box (engine pixels) that satisfy `pred`.
template <typename Pred>
double Share(const sdl_gl::Image& im, glm::vec2 lo, glm::vec2 hi, Pred pred) {
  int hit = 0, all = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      ++all;
      if (pred(At(im, x, y), x, y)) ++hit;
    }
  return all ? static_cast<double>(hit) / all : 0.0;
}

class ScreenshotTest : public WindowFixture {
 protected:
  GameObject* AddLabel(const std::string& text, glm::vec2 anchoredPosition) {
    World& w = game->world();
    if (!canvas_) {
      canvas_ = w.CreateObject("Test Canvas");
      canvas_->AddComponent<Canvas>()->sortingOrder = 100;
    }
    GameObject* o = w.CreateObject("Label " + text, &canvas_->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
    rt->pivot = {0.5f, 1.f};
    rt->sizeDelta = {900.f, 150.f};
    rt->anchoredPosition = anchoredPosition;
    auto* t = o->AddComponent<UiText>();
    t->text = text;
    t->fontSize = 120.f;
    t->color = {1.f, 1.f, 1.f, 1.f};
    return o;
  }
  GameObject* canvas_ = nullptr;
};

TEST_F(ScreenshotTest, MainSceneShowsTheBombItsButtonsAndItsTexts) {
  Open(540, 960);
  UntilBomb();
  CloseInstructions();
  GameObject* english = AddLabel("DEFUSE", {0.f, -60.f});
  GameObject* chinese = AddLabel("失误 ", {0.f, -240.f});
  Frames(20);
  const sdl_gl::Image im = Shot();
  ASSERT_EQ(im.width, 540);
  ASSERT_EQ(im.height, 960);
  const glm::vec2 size(im.width, im.height);

  // Not blank: the picture has real contrast.
  double sum = 0, sum2 = 0;
  for (int y = 0; y < im.height; y += 4)
    for (int x = 0; x < im.width; x += 4) {
      const Px p = At(im, x, y);
      const double l = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      sum += l;
      sum2 += l * l;
    }
  const double n = (im.height / 4.0) * (im.width / 4.0);
  EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 12.0);

  // The bomb's silhouette fills the middle third: most of it differs from
  // the background at the screen's edge on the same row, and it sits
  // centred left to right.
  auto notBackground = [&](Px p, int, int y) { return Diff(p, At(im, 2, y)) > 45; };
  EXPECT_GT(Share(im, size / 3.f, size * 2.f / 3.f, notBackground), 0.7);
  double cx = 0;
  int count = 0;
  for (int y = im.height / 3; y < im.height * 2 / 3; y += 2)
    for (int x = 0; x < im.width; x += 2)
      if (notBackground(At(im, x, y), x, y)) {
        cx += x;
        ++count;
      }
  ASSERT_GT(count, 0);
  EXPECT_NEAR(cx / count, im.width / 2.0, im.width * 0.05);

  // The red button is red where its module is.
  BombGameManager* gm = game->game().manager();
  ASSERT_TRUE(gm && gm->currentBomb);
  GameObject* redPart = nullptr;
  for (ModuleClass* m : gm->currentBomb->_modules)
    if (m->label.find("red") != std::string::npos) redPart = m->InteractablePart(0);
  ASSERT_TRUE(redPart);
  const glm::vec2 red = ScreenPoint(redPart->transform().position());
  EXPECT_GT(Share(im, red - 6.f, red + 6.f,
                  [](Px p, int, int) { return p.r > 150 && p.g < 90 && p.b < 90; }),
            0.9);

  // World text: the bomb's serial plate shows amber glyphs on a dark plate.
  GameObject* serial = nullptr;
  for (TextMesh* t : game->world().FindObjectsOfType<TextMesh>())
    if (t->text == "FW-001") serial = &t->gameObject();
  ASSERT_TRUE(serial);
  const glm::vec3 c = serial->transform().position();
  const glm::vec2 lo = ScreenPoint(c - glm::vec3(0.22f, 0.07f, 0.f));
  const glm::vec2 hi = ScreenPoint(c + glm::vec3(0.22f, 0.07f, 0.f));
  const glm::vec2 boxLo = glm::min(lo, hi), boxHi = glm::max(lo, hi);
  auto amber = [](Px p, int, int) { return p.r > 170 && p.g > 120 && p.b < 110; };
  auto dark = [](Px p, int, int) { return p.r + p.g + p.b < 150; };
  EXPECT_GT(Share(im, boxLo, boxHi, amber), 0.08);
  EXPECT_GT(Share(im, boxLo, boxHi, dark), 0.3);

  // Interface texts, Latin and Chinese: white glyph pixels inside their
  // rectangles, none in the gap between them.
  auto white = [](Px p, int, int) { return p.r > 225 && p.g > 225 && p.b > 225; };
  for (GameObject* label : {english, chinese}) {
    UiRect r;
    ASSERT_TRUE(UiScreenRect(*label, &r));
    const double s = Share(im, r.min, r.max(), white);
    EXPECT_GT(s, 0.015) << label->name();
    EXPECT_LT(s, 0.6) << label->name();  // glyphs, not a filled box
  }
  UiRect a, b;
  UiScreenRect(*english, &a);
  UiScreenRect(*chinese, &b);
  EXPECT_LT(Share(im, {a.min.x, b.max().y + 2.f}, {a.max().x, a.min.y - 2.f}, white), 0.005);
}

}  // namespace
}  // namespace fw::test
