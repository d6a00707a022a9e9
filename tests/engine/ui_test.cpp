// Interface rectangles, canvas scaling, draw order and UI ray casts.
#include <gtest/gtest.h>

#include "engine/ui/ui_scroll_view.h"

#include "engine/ui/ui_slider.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/ui_button.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {
namespace {

// Size is the anchor span times the parent's size plus sizeDelta, and the pivot point sits at
// anchoredPosition from the anchors. For the stretched case the width is 1000 - 40 = 960 and the
// pivot lies at x = 600, so the left edge is 600 - 480 = 120.
TEST(RectTransformTest, PlacesByAnchorsPivotAndPosition) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 min, size;
  };
  // Given as minimum corner and size, with y growing upwards: an anchor of y = 1 is the parent's
  // top edge, here 2200.
  const UiRect parent{{100.f, 200.f}, {1000.f, 2000.f}};
  const Case cases[] = {
      {"centred fixed size",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200.f, 100.f},
       {0.f, 0.f},
       {500.f, 1150.f},
       {200.f, 100.f}},
      {"top-left corner, pivot at its own top-left",
       {0.f, 1.f},
       {0.f, 1.f},
       {0.f, 1.f},
       {300.f, 120.f},
       {20.f, -30.f},
       {120.f, 2050.f},
       {300.f, 120.f}},
      {"stretched across with a margin",
       {0.f, 0.f},
       {1.f, 0.f},
       {0.5f, 0.f},
       {-40.f, 150.f},
       {0.f, 10.f},
       {120.f, 210.f},
       {960.f, 150.f}},
      {"full stretch",
       {0.f, 0.f},
       {1.f, 1.f},
       {0.5f, 0.5f},
       {0.f, 0.f},
       {0.f, 0.f},
       {100.f, 200.f},
       {1000.f, 2000.f}},
      {"negative size clamps to empty",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {-10.f, 50.f},
       {0.f, 0.f},
       {600.f, 1175.f},
       {0.f, 50.f}},
  };
  for (const Case& c : cases) {
    // A bare component is enough, with no World or object, because Place works from the parent
    // rectangle it is given.
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    const UiRect r = rt.Place(parent);
    EXPECT_NEAR(r.min.x, c.min.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.min.y, c.min.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.size.x, c.size.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.size.y, c.size.y, 1e-3f) << c.what;
  }
}

TEST(CanvasTest, ScalesFromTheReferenceResolution) {
  Canvas canvas;  // 1080x1920, half width half height
  Screen screen;
  screen.Resize(540, 960);
  EXPECT_NEAR(canvas.ScaleFactor(screen), 0.5f, 1e-5f);
  EXPECT_NEAR(canvas.Size(screen).x, 1080.f, 1e-2f);
  // A wider screen: the blend of width and height in log space.
  screen.Resize(1080 * 2, 1920 / 2);
  // The width ratio is 2 and the height ratio 0.5. Their logarithms cancel out and give 1, where a
  // plain average would give 1.25.
  EXPECT_NEAR(canvas.ScaleFactor(screen), 1.f, 1e-5f);
  canvas.matchWidthOrHeight = 0.f;
  EXPECT_NEAR(canvas.ScaleFactor(screen), 2.f, 1e-5f);
  canvas.matchWidthOrHeight = 1.f;
  EXPECT_NEAR(canvas.ScaleFactor(screen), 0.5f, 1e-5f);
  screen.Resize(0, 0);
  EXPECT_EQ(canvas.ScaleFactor(screen), 1.f);  // no screen yet: no division by zero
}

// While expanding, the smaller of the two ratios is the scale, so neither side of the canvas falls
// below the reference. For 1920x1080 the ratios are 1.78 and 0.5625; dividing by 0.5625 gives
// 3413.33 by 1920.
TEST(CanvasTest, ExpandKeepsTheWholeReferenceCanvasOnEveryScreen) {
  Canvas canvas;
  canvas.expand = true;
  canvas.matchWidthOrHeight = 1.f;  // ignored while expanding
  struct Case {
    int width, height;
    glm::vec2 size;  // in reference units
  } cases[] = {
      {720, 1280, {1080.f, 1920.f}},   // the reference shape: as framed
      {1080, 2340, {1080.f, 2340.f}},  // a tall phone: full width, taller
      {1440, 1920, {1440.f, 1920.f}},  // a tablet: full height, wider
      {1920, 1080, {3413.33f, 1920.f}},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Resize(c.width, c.height);
    const glm::vec2 size = canvas.Size(screen);
    EXPECT_NEAR(size.x, c.size.x, 0.05f) << c.width << "x" << c.height;
    EXPECT_NEAR(size.y, c.size.y, 0.05f) << c.width << "x" << c.height;
  }
}

// The screen is half the reference resolution, so one canvas unit is half a pixel in these tests.
// Box sizes and positions are in units, while pointer and ray cast positions are in pixels; the
// canvas centre is (540, 960) in units and (270, 480) in pixels.
class UiTreeTest : public ::testing::Test {
 protected:
  UiTreeTest() { world.screen().Resize(540, 960); }
  // The trailing underscore keeps the method from hiding the Canvas type, which its own body
  // names.
  GameObject* Canvas_(int order) {
    GameObject* o = world.CreateObject("Canvas");
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // The anchors and pivot keep their defaults, which centre the box on its parent, so pos is the
  // offset between the two centres. The image makes it a target for presses unless a test turns
  // that off.
  GameObject* Box(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = world.CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    o->AddComponent<UiImage>();
    return o;
  }
  World world;
};

// The canvas with the higher order is created first, so creation order alone would give the wrong
// answer. Within a canvas a parent is drawn before its children, and inactive objects are left
// out.
TEST_F(UiTreeTest, DrawOrderFollowsSortingOrderThenTheTree) {
  GameObject* top = Canvas_(5);
  GameObject* bottom = Canvas_(0);
  GameObject* a = Box(top, "a", {}, {100.f, 100.f});
  GameObject* a1 = Box(a, "a1", {}, {50.f, 50.f});
  Box(bottom, "b", {}, {100.f, 100.f});
  GameObject* hidden = Box(bottom, "hidden", {}, {100.f, 100.f});
  hidden->SetActive(false);
  std::vector<std::string> order;
  for (const UiElement& e : CollectUiElements(world)) order.push_back(e.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "a1"}));

  // Screen rectangles are in pixels: half the reference size on this screen.
  UiRect r;
  ASSERT_TRUE(UiScreenRect(*a1, &r));
  EXPECT_NEAR(r.size.x, 25.f, 1e-3f);
  EXPECT_NEAR(r.center().x, 270.f, 1e-3f);
}

// Siblings are drawn in creation order, so the later box lies on top. Switching off its
// raycastTarget lets the press fall through to the one beneath, although it is still drawn.
TEST_F(UiTreeTest, RaycastAnswersTheTopmostElementThatCatchesPresses) {
  GameObject* canvas = Canvas_(0);
  GameObject* under = Box(canvas, "under", {}, {400.f, 400.f});
  GameObject* over = Box(canvas, "over", {}, {400.f, 400.f});
  const glm::vec2 centre{270.f, 480.f};
  EXPECT_EQ(UiRaycast(world, centre), over);
  over->GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(UiRaycast(world, centre), under);
  // 400 units are 200 pixels, so both boxes cover x 170 to 370.
  EXPECT_EQ(UiRaycast(world, {5.f, 5.f}), nullptr);  // outside every rectangle
  under->SetActive(false);
  EXPECT_EQ(UiRaycast(world, centre), nullptr);
}

TEST_F(UiTreeTest, CanvasGroupsMultiplyAlphaDownTheTreeAndCanLetPressesThrough) {
  GameObject* canvas = Canvas_(0);
  GameObject* under = Box(canvas, "under", {}, {400.f, 400.f});
  GameObject* outer = Box(canvas, "outer", {}, {400.f, 400.f});
  GameObject* inner = Box(outer, "inner", {}, {400.f, 400.f});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  float outerAlpha = 0.f, innerAlpha = 0.f;
  for (const UiElement& e : CollectUiElements(world)) {
    if (e.object == outer) outerAlpha = e.alpha;
    if (e.object == inner) innerAlpha = e.alpha;
  }
  EXPECT_FLOAT_EQ(outerAlpha, 0.5f);
  // Each group multiplies what it inherits: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(innerAlpha, 0.25f);

  const glm::vec2 centre{270.f, 480.f};
  EXPECT_EQ(UiRaycast(world, centre), inner);
  // A see-through toast over a button must not take its press: nor its children.
  outer->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  // The inner group's own setting was left untouched, yet the outer one alone takes the whole
  // branch out of the ray cast.
  EXPECT_EQ(UiRaycast(world, centre), under);
}

TEST_F(UiTreeTest, ALocalScaleShrinksTheBranchAboutItsPivotForDrawingAndPresses) {
  GameObject* canvas = Canvas_(0);
  GameObject* box = Box(canvas, "box", {200.f, 0.f}, {400.f, 200.f});
  // Changed after the box was placed, this also moves it: the left edge, not the centre, now sits
  // at the anchored position.
  box->GetComponent<RectTransform>()->pivot = {0.f, 0.5f};  // shrinks towards its left edge
  GameObject* child = Box(box, "child", {100.f, 0.f}, {100.f, 100.f});
  box->transform().SetLocalScale(glm::vec3(0.5f));
  UiRect b, c;
  ASSERT_TRUE(UiCanvasRect(*box, &b));
  ASSERT_TRUE(UiCanvasRect(*child, &c));
  // The box's left edge (the pivot) stays at 540 + 200; it is half as wide.
  EXPECT_NEAR(b.min.x, 740.f, 1e-3f);
  EXPECT_NEAR(b.size.x, 200.f, 1e-3f);
  EXPECT_NEAR(b.size.y, 100.f, 1e-3f);
  // The child keeps its place relative to the box: half the size, half the offset.
  EXPECT_NEAR(c.size.x, 50.f, 1e-3f);
  // Unscaled, the child's centre is 300 units from the box's left edge: 200 to the middle and 100
  // beyond. Halved, that is 150, which puts it at 890.
  EXPECT_NEAR(c.center().x, 740.f + 0.5f * (200.f + 100.f), 1e-3f);
  float drawnScale = 0.f;
  for (const UiElement& e : CollectUiElements(world))
    if (e.object == child) {
      EXPECT_NEAR(e.rect.min.x, c.min.x, 1e-3f);
      drawnScale = e.scale;
    }
  EXPECT_NEAR(drawnScale, 0.25f, 1e-5f);  // half the canvas's pixels per unit: text shrinks too
  // Presses follow the drawn rectangle: the old right half no longer answers.
  EXPECT_EQ(UiRaycast(world, {(740.f + 350.f) * 0.5f, 480.f}), nullptr);
  EXPECT_EQ(UiRaycast(world, {c.center().x * 0.5f, 480.f}), child);
}

// The ray cast walks the tree itself, top first; it must answer what the
// draw list says is on top and catches presses, wherever one presses.
TEST_F(UiTreeTest, RaycastAgreesWithTheDrawListEverywhere) {
  GameObject* back = Canvas_(0);
  GameObject* front = Canvas_(3);
  GameObject* twin = Canvas_(3);  // same order as `front`: made later, drawn later
  GameObject* panel = Box(back, "panel", {-100.f, 200.f}, {600.f, 800.f});
  Box(panel, "button", {0.f, -100.f}, {300.f, 150.f});
  GameObject* label = world.CreateObject("label", &panel->transform());
  label->AddComponent<RectTransform>()->sizeDelta = {500.f, 100.f};
  label->AddComponent<UiText>()->raycastTarget = true;
  GameObject* quiet = Box(panel, "quiet", {0.f, 0.f}, {200.f, 200.f});
  quiet->GetComponent<UiImage>()->raycastTarget = false;
  GameObject* off = Box(panel, "off", {100.f, 100.f}, {200.f, 200.f});
  off->GetComponent<UiImage>()->SetEnabled(false);
  GameObject* glass = Box(front, "glass", {0.f, 0.f}, {500.f, 500.f});
  glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Box(glass, "underGlass", {50.f, 0.f}, {300.f, 300.f});
  GameObject* scaled = Box(front, "scaled", {200.f, -400.f}, {400.f, 400.f});
  scaled->transform().SetLocalScale(glm::vec3(0.5f, 0.75f, 1.f));
  Box(scaled, "scaledChild", {100.f, 100.f}, {200.f, 200.f});
  GameObject* nested = world.CreateObject("nested", &panel->transform());
  nested->AddComponent<RectTransform>()->sizeDelta = {300.f, 300.f};
  // A canvas inside another canvas's tree, with an order of its own between back's 0 and front's
  // 3.
  nested->AddComponent<Canvas>()->sortingOrder = 1;
  Box(nested, "inNested", {0.f, 0.f}, {200.f, 200.f});
  Box(twin, "twinBox", {-300.f, -300.f}, {300.f, 300.f});
  GameObject* gone = Box(twin, "gone", {0.f, 0.f}, {1000.f, 1000.f});
  // Active, this large box would cover much of the screen in the canvas drawn last; inactive, it
  // must not answer at all.
  gone->SetActive(false);

  int hits = 0;
  // Steps of 17 and 19 pixels give 32 by 51 sample points spread over the screen.
  for (float x = 2.f; x < 540.f; x += 17.f)
    for (float y = 3.f; y < 960.f; y += 19.f) {
      const glm::vec2 p{x, y};
      GameObject* expected = nullptr;
      const std::vector<UiElement> list = CollectUiElements(world);
      // The list runs in draw order, so going backwards meets the topmost element first.
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // An element may lack an image or a text, so each pointer is checked before its flag is
        // read.
        const bool catches = it->blocksRaycasts && ((it->image && it->image->raycastTarget) ||
                                                    (it->text && it->text->raycastTarget));
        if (catches && it->screenRect.Contains(p)) {
          expected = it->object;
          break;
        }
      }
      hits += expected != nullptr;
      // Stops at the first mismatch, whose coordinates are enough to find the case.
      ASSERT_EQ(UiRaycast(world, p), expected) << "at " << x << ", " << y;
    }
  // Without this the test could pass on a tree where both sides answer null everywhere.
  EXPECT_GT(hits, 100);  // the grid presses on much of the tree
}

TEST_F(UiTreeTest, SliderFollowsThePressedPointerAndClampsWhatCodeSets) {
  GameObject* canvas = Canvas_(0);
  // 800 units are 400 pixels, centred on x = 270.
  GameObject* bar = Box(canvas, "bar", {}, {800.f, 80.f});  // screen x 70 .. 470
  GameObject* fill = Box(bar, "fill", {}, {0.f, 0.f});
  auto* slider = bar->AddComponent<UiSlider>();
  slider->maxValue = 10.f;
  slider->wholeNumbers = true;
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> heard;
  slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
  world.Frame(0.1f);
  // Input is only queued here; the slider takes it up during the next Frame. The press is 100 of
  // 400 pixels along, so 0.25 * 10 = 2.5.
  world.input().PushPointerButton(0, true, {170.f, 480.f});  // a quarter along
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 3.f);  // 2.5 rounded
  world.input().PushPointerMove({470.f, 480.f});
  world.Frame(0.1f);
  world.input().PushPointerButton(0, false, {900.f, 480.f});  // released past the end
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 10.f);
  // The release past the end leaves the value at 10, and listeners are not told again about a
  // value that did not change.
  EXPECT_EQ(heard, (std::vector<float>{3.f, 10.f}));
  UiRect f;
  ASSERT_TRUE(UiCanvasRect(*fill, &f));
  // The fill began with no size; the slider alone has stretched it to the bar's full width.
  EXPECT_NEAR(f.size.x, 800.f, 1e-3f);
  // The value is clamped to 0 and the fill follows at once, with no frame in between, while the
  // listeners stay silent.
  slider->SetValueWithoutNotify(-4.f);
  EXPECT_FLOAT_EQ(slider->value(), 0.f);
  ASSERT_TRUE(UiCanvasRect(*fill, &f));
  EXPECT_NEAR(f.size.x, 0.f, 1e-3f);
  EXPECT_EQ(heard.size(), 2u);
  slider->interactable = false;
  // A press at the far end would set 10 if the slider still accepted input.
  world.input().PushPointerButton(0, true, {470.f, 480.f});
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(UiTreeTest, GridLayoutFillsRowsFromTheTopLeft) {
  GameObject* canvas = Canvas_(0);
  GameObject* grid = Box(canvas, "grid", {}, {600.f, 600.f});
  auto* layout = grid->AddComponent<LayoutGroup>();
  layout->gridColumns = 3;
  layout->cellSize = {100.f, 50.f};
  layout->spacing = 10.f;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box(grid, "cell", {}, {1.f, 1.f}));
  cells[1]->SetActive(false);  // inactive children take no cell
  // Called directly, so the layout is done without running a frame.
  layout->Rebuild();
  UiRect g, c;
  ASSERT_TRUE(UiCanvasRect(*grid, &g));
  ASSERT_TRUE(UiCanvasRect(*cells[4], &c));  // the fourth active one: row 2, column 1
  // The active cells 0, 2 and 3 fill the first row, which leaves cell 4 to open the second one at
  // the left edge.
  EXPECT_NEAR(c.min.x - g.min.x, 0.f, 1e-3f);
  // One row down is a cell height plus the spacing, 50 + 10. The distance is taken between top
  // edges because y grows upwards.
  EXPECT_NEAR(g.max().y - c.max().y, 60.f, 1e-3f);
  // The layout replaces the child's own 1 by 1 size with cellSize.
  EXPECT_NEAR(c.size.x, 100.f, 1e-3f);
  ASSERT_TRUE(UiCanvasRect(*cells[3], &c));
  // Third column: 2 * (100 + 10).
  EXPECT_NEAR(c.min.x - g.min.x, 220.f, 1e-3f);
}

// Holding scales the button to 0.94. On release the scale goes back to 1 before onClick fires, so
// a listener that reads or changes the scale starts from the full size. The check inside the
// listener pins that order.
TEST_F(UiTreeTest, AHeldButtonShrinksAndComesBackForItsClick) {
  GameObject* canvas = Canvas_(0);
  GameObject* b = Box(canvas, "button", {}, {400.f, 200.f});  // the screen's centre
  auto* button = b->AddComponent<UiButton>();
  int clicks = 0;
  button->onClick.Add([&] {
    ++clicks;
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.f);  // full size again when it acts
  });
  const glm::vec2 centre{world.screen().width * 0.5f, world.screen().height * 0.5f};
  world.input().PushPointerButton(0, true, centre);
  world.Frame(0.1f);
  EXPECT_TRUE(button->pressed());
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.94f);
  world.input().PushPointerButton(0, false, centre);
  world.Frame(0.1f);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.f);
  // A button that cannot be used does not move.
  button->interactable = false;
  world.input().PushPointerButton(0, true, centre);
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.f);
  world.input().PushPointerButton(0, false, centre);
  world.Frame(0.1f);
  // The press and release on the disabled button added no click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTreeTest, ACentredRowStaysCentredWhenAChildHides) {
  GameObject* canvas = Canvas_(0);
  GameObject* row = Box(canvas, "row", {}, {600.f, 100.f});
  auto* layout = row->AddComponent<LayoutGroup>();
  layout->vertical = false;
  layout->centred = true;
  layout->spacing = 10.f;
  GameObject* icon = Box(row, "icon", {}, {60.f, 60.f});
  GameObject* text = Box(row, "text", {}, {170.f, 60.f});
  UiRect r, i, t;
  layout->Rebuild();
  ASSERT_TRUE(UiCanvasRect(*row, &r));
  ASSERT_TRUE(UiCanvasRect(*icon, &i));
  ASSERT_TRUE(UiCanvasRect(*text, &t));
  // The row's contents are 60 + 10 + 170 = 240 wide, which leaves 180 on each side.
  EXPECT_NEAR(i.min.x - r.min.x, (600.f - 240.f) / 2.f, 1e-3f);
  EXPECT_NEAR(t.min.x - i.max().x, 10.f, 1e-3f);
  icon->SetActive(false);  // the text alone, centred
  layout->Rebuild();
  ASSERT_TRUE(UiCanvasRect(*text, &t));
  // A hidden child gives up its spacing as well as its width: the margin is 215, where a leftover
  // gap of 10 would shift the text.
  EXPECT_NEAR(t.min.x - r.min.x, (600.f - 170.f) / 2.f, 1e-3f);
}

TEST_F(UiTreeTest, ScrollViewDragsItsContentWithinTheViewportAndGlidesAfterAFlick) {
  GameObject* canvas = Canvas_(0);
  GameObject* view = Box(canvas, "view", {}, {800.f, 300.f});  // screen x 70 .. 470
  GameObject* strip = Box(view, "strip", {}, {2000.f, 300.f});
  auto* rt = strip->GetComponent<RectTransform>();
  // Anchored and pivoted at the view's left edge, the strip's x is simply its scroll offset: 0 at
  // the start and 800 - 2000 = -1200 at the far end.
  rt->anchorMin = rt->anchorMax = {0.f, 0.5f};
  rt->pivot = {0.f, 0.5f};
  // The strip covers the view, so it must not catch the press itself; the press then lands on the
  // view, which holds the scroll component.
  strip->GetComponent<UiImage>()->raycastTarget = false;
  auto* scroll = view->AddComponent<UiScrollView>();
  scroll->content = rt;
  int begins = 0, ends = 0;
  scroll->onBeginDrag.Add([&](glm::vec2) { ++begins; });
  scroll->onEndDrag.Add([&](glm::vec2) { ++ends; });
  const float dt = 1.f / 60.f;
  world.input().PushPointerButton(0, true, {400.f, 480.f});
  world.Frame(dt);
  world.input().PushPointerMove({350.f, 480.f});  // 50 px left = 100 units
  world.Frame(dt);
  EXPECT_NEAR(rt->anchoredPosition.x, -100.f, 1e-3f);
  world.input().PushPointerMove({100.f, 480.f});  // far left: held at the right end
  world.Frame(dt);
  // Unlimited, this would carry the strip to -1600: 800 pixels left of the press are 1600 units.
  world.input().PushPointerMove({-400.f, 480.f});
  world.Frame(dt);
  EXPECT_NEAR(rt->anchoredPosition.x, -1200.f, 1e-3f);
  // The normalised position runs from 0 at the start to 1 at the far end.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-5f);
  // A flick to the right, released: it glides on and slows down.
  world.input().PushPointerMove({-390.f, 480.f});
  world.Frame(dt);
  world.input().PushPointerButton(0, false, {-390.f, 480.f});
  world.Frame(dt);
  // Taken after the release frame, so the distance measured next comes from gliding alone.
  const float released = rt->anchoredPosition.x;
  for (int i = 0; i < 30; ++i) world.Frame(dt);
  EXPECT_GT(rt->anchoredPosition.x, released + 20.f);
  for (int i = 0; i < 600; ++i) world.Frame(dt);
  // An exact comparison: after ten seconds the glide must have come to a full stop, not just be
  // very slow.
  EXPECT_EQ(scroll->velocity(), 0.f);
  EXPECT_LE(rt->anchoredPosition.x, 0.f);
  // Four pointer moves in one hold are a single drag, and the glide after the release raises no
  // further events.
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace fw
