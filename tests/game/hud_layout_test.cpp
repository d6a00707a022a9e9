// The game screen's controls as a player meets them on a bomb, on the phone
// the layout was drawn for and on a tall one: every control is on screen,
// none covers another or the ad banner's strip along the bottom, and the
// settings card holds its own close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "instructions/tool_buttons.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::BombSpec;
using test::GameFixture;

struct Placed {
  std::string name;
  UiRect rect;
  const GameObject* object;
};

bool Overlap(const UiRect& a, const UiRect& b) {
  const float eps = 0.5f;  // touching edges are fine
  return a.min.x + eps < b.max().x && b.min.x + eps < a.max().x && a.min.y + eps < b.max().y &&
         b.min.y + eps < a.max().y;
}

bool IsAncestor(const GameObject* maybeParent, const GameObject* o) {
  for (const Transform* t = o->transform().parent(); t; t = t->parent())
    if (&t->gameObject() == maybeParent) return true;
  return false;
}

std::string Describe(const UiRect& r) {
  return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " +
         std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

class HudLayoutTest : public GameFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    WriteAssets({BombSpec{.sublevel = 0, .modules = 2, .modulesToSolve = 1}}, {{0}, {0}, {0}});
    Boot();
    world->screen().Resize(GetParam().x, GetParam().y);
    Frames(2);  // the safe areas refit
    EnterPlay();
  }

  // Shows what play can show at once: the tool bar, its buttons and the
  // instructions button appear on bombs that need them.
  void ShowEveryPlayControl() {
    for (const char* name : {"Tool Strip", "Hand Button", "Cutter Button", "Screwdriver Button", "Show Instructions Button"})
      for (RectTransform* r : world->FindObjectsOfType<RectTransform>(true))
        if (r->gameObject().name() == name) r->gameObject().SetActive(true);
    // No frame runs before the measuring: the tool bar would hide what the
    // bomb does not need again.
  }

  // Every control a press can reach, and the HUD read-outs a control must
  // not hide, with their screen rectangles.
  std::vector<Placed> Controls() {
    std::vector<Placed> out;
    auto add = [&](const GameObject& o) {
      UiRect r;
      if (o.activeInHierarchy() && UiScreenRect(o, &r)) out.push_back({o.name(), r, &o});
    };
    for (UiButton* b : world->FindObjectsOfType<UiButton>()) add(b->gameObject());
    for (ToolChangeButtonInfo* t : world->FindObjectsOfType<ToolChangeButtonInfo>()) add(t->gameObject());
    for (const char* name : {"Clock Panel", "Rank Bar"})
      if (GameObject* o = world->Find(name)) add(*o);
    return out;
  }
};

TEST_P(HudLayoutTest, PlayControlsStayOnScreenApartAndClearOfTheBanner) {
  ShowEveryPlayControl();
  const glm::vec2 screen(GetParam());
  GameObject* banner = nullptr;
  for (RectTransform* r : world->FindObjectsOfType<RectTransform>(true))
    if (r->gameObject().name() == "Banner Ad") banner = &r->gameObject();
  ASSERT_TRUE(banner);
  UiRect strip;
  ASSERT_TRUE(UiScreenRect(*banner, &strip));
  EXPECT_NEAR(strip.size.x, screen.x, 1.f);

  const std::vector<Placed> controls = Controls();
  std::vector<std::string> names;
  for (const Placed& c : controls) names.push_back(c.name);
  for (const char* expected : {"Settings Button", "Hand Button", "Cutter Button", "Screwdriver Button",
                               "Show Instructions Button", "Clock Panel", "Rank Bar"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is not on screen";

  for (size_t i = 0; i < controls.size(); ++i) {
    const Placed& a = controls[i];
    EXPECT_GE(a.rect.min.x, -0.5f) << a.name << " " << Describe(a.rect);
    EXPECT_GE(a.rect.min.y, -0.5f) << a.name << " " << Describe(a.rect);
    EXPECT_LE(a.rect.max().x, screen.x + 0.5f) << a.name << " " << Describe(a.rect);
    EXPECT_LE(a.rect.max().y, screen.y + 0.5f) << a.name << " " << Describe(a.rect);
    EXPECT_FALSE(Overlap(a.rect, strip)) << a.name << " " << Describe(a.rect) << " lies on the banner "
                                         << Describe(strip);
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Placed& b = controls[j];
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      EXPECT_FALSE(Overlap(a.rect, b.rect))
          << a.name << " " << Describe(a.rect) << " overlaps " << b.name << " " << Describe(b.rect);
    }
  }
}

TEST_P(HudLayoutTest, TheSettingsCardHoldsItsCloseButtonAndItsTitleClearOfIt) {
  GameObject* window = nullptr;
  for (RectTransform* r : world->FindObjectsOfType<RectTransform>(true))
    if (r->gameObject().name() == "Settings Window") window = &r->gameObject();
  ASSERT_TRUE(window);
  window->SetActive(true);
  Frames(1);
  GameObject* card = nullptr;
  GameObject* close = nullptr;
  GameObject* title = nullptr;
  for (const Transform* t : window->transform().children())
    if (t->gameObject().name() == "Card") card = &t->gameObject();
  ASSERT_TRUE(card);
  for (const Transform* t : card->transform().children()) {
    if (t->gameObject().name() == "Close") close = &t->gameObject();
    if (t->gameObject().name() == "Title") title = &t->gameObject();
  }
  ASSERT_TRUE(close && title);
  UiRect c, x, h;
  ASSERT_TRUE(UiScreenRect(*card, &c) && UiScreenRect(*close, &x) && UiScreenRect(*title, &h));
  const glm::vec2 screen(GetParam());
  EXPECT_TRUE(c.min.x >= 0.f && c.min.y >= 0.f && c.max().x <= screen.x && c.max().y <= screen.y)
      << "card " << Describe(c);
  EXPECT_TRUE(c.Contains(x.min) && c.Contains(x.max())) << "close " << Describe(x) << " card " << Describe(c);
  EXPECT_FALSE(Overlap(x, h)) << "close " << Describe(x) << " title " << Describe(h);
}

INSTANTIATE_TEST_SUITE_P(Phones, HudLayoutTest, ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 2340)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace fw
