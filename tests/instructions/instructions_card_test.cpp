// The instructions card holds every step of the bomb it lists and its start
// caption, on the phone the layout was drawn for and on a tall one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "bomb/bomb_info.h"
#include "root/game_app.h"
#include "instructions/instruction_step_item.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_card_layout.h"
#include "instructions/instructions_panel.h"

namespace fw {
namespace {

// The table walks Fit through its fallbacks in order. On a 1920 canvas 3 rows keep the drawn card,
// 6 and 8 make it taller, 10 make the rows lower than full height, and 11 bring the scale below 1.
// On a 2340 canvas the same 11 rows need no scaling. At 13 rows the scaled card is no longer
// readable.
TEST(InstructionsCardLayoutTest, TheCardGrowsThenItsRowsTightenAndItStaysClearOfTheEdges) {
  const InstructionsCardLayout layout;
  // The flags state what Fit should return: the card at its drawn height, rows at their full
  // height, a scale below 1, and text still large enough to read.
  struct Case {
    int rows;
    float canvasHeight;
    bool drawnHeight, fullRows, scaled, readable;
  };
  const Case cases[] = {
      {0, 1920.f, true, true, false, true},     {3, 1920.f, true, true, false, true},
      {6, 1920.f, false, true, false, true},    {8, 1920.f, false, true, false, true},
      {10, 1920.f, false, false, false, true},  {11, 1920.f, false, false, true, true},
      {11, 2340.f, false, false, false, true},  {13, 1920.f, false, false, true, false},
      {200, 1920.f, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows on a canvas " + std::to_string(int(c.canvasHeight)) + " tall");
    const CardRows fit = layout.Fit(c.rows, c.canvasHeight);
    // The comparison is exact, so where nothing has to give, Fit must hand back the layout's own
    // number and not one recomputed close to it.
    EXPECT_EQ(fit.cardHeight == layout.drawnCardHeight, c.drawnHeight) << fit.cardHeight;
    EXPECT_EQ(fit.rowHeight == layout.rowHeight, c.fullRows) << fit.rowHeight;
    EXPECT_EQ(fit.scale < 1.f, c.scaled) << fit.scale;
    EXPECT_EQ(fit.readable, c.readable) << fit.scale;
    // Rows stop shrinking at the minimum even for 200 rows; from there on the scale takes up the
    // excess. The min covers a layout whose full row height is already below that minimum.
    EXPECT_GE(fit.rowHeight, std::min(layout.minRowHeight, layout.rowHeight));
    EXPECT_GE(fit.spacing, 0.f);
    // Header, rows, gaps and footer fill no more than the card, and the card
    // as drawn lies between the top bar and the banner.
    const float used = layout.headerHeight + layout.footerHeight + float(c.rows) * fit.rowHeight +
                       float(std::max(c.rows - 1, 0)) * fit.spacing;
    // Both sides are in the card's own units before scaling, which is why the scale enters only in
    // the next step. Three rows have two gaps, and the max above keeps zero rows from counting as
    // minus one gap.
    EXPECT_LE(used, fit.cardHeight + 0.01f);
    const float half = fit.cardHeight * fit.scale * 0.5f;
    // Heights are measured from the canvas centre, upwards positive. On a 1920 canvas the top edge
    // is at 960, so the card must end at 960 less the top clearance.
    EXPECT_LE(fit.cardCentreY + half, c.canvasHeight * 0.5f - layout.topClearance + 0.01f);
    EXPECT_GE(fit.cardCentreY - half, -c.canvasHeight * 0.5f + layout.bottomClearance - 0.01f);
  }
  // A card that fits where it was drawn stays there.
  EXPECT_EQ(layout.Fit(3, 1920.f).cardCentreY, layout.drawnCentreY);
}

// Serves the failure messages. Coordinates are cut to whole units, so an overrun of a fraction may
// not show in the printed numbers.
std::string Describe(const UiRect& r) {
  return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " +
         std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

// An inner edge may stick out by up to half a unit, which absorbs rounding in the layout.
bool Inside(const UiRect& inner, const UiRect& outer) {
  const float eps = 0.5f;
  return inner.min.x >= outer.min.x - eps && inner.min.y >= outer.min.y - eps &&
         inner.max().x <= outer.max().x + eps && inner.max().y <= outer.max().y + eps;
}

// Two rectangles overlap when they share more than the slack on both axes. A row ending at y 100
// and one starting at 99.7 count as apart, since 99.7 + 0.5 is past 100.
bool Overlap(const UiRect& a, const UiRect& b) {
  const float eps = 0.5f;  // touching edges are fine
  return a.min.x + eps < b.max().x && b.min.x + eps < a.max().x && a.min.y + eps < b.max().y &&
         b.min.y + eps < a.max().y;
}

// Looks at direct children alone, not deeper, and returns the first with that name or null.
GameObject* Child(GameObject& parent, const std::string& name) {
  for (Transform* t : parent.transform().children())
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

// Every shipped bomb's list, laid out by the shipped panel as the game fills
// it: the crate entry alone while the crate is shut, then the steps.
class ShippedInstructionsCardTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    std::vector<std::string> errors;
    ASSERT_TRUE(app.LoadConfiguration(&errors)) << (errors.empty() ? "" : errors.front());
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow(GameApp::kGameScene, LoadSceneMode::Single, &error)) << error;
    world.screen().Resize(GetParam().x, GetParam().y);
    panel = world.FindObjectOfType<InstructionsPanel>(true);
    ASSERT_NE(panel, nullptr);
    // One inactive ancestor would keep the panel inactive in the hierarchy whatever its own flag
    // says, so the walk goes up to the root.
    for (Transform* t = &panel->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
  }

  // Checks the entries shown now against the card and its caption.
  void CheckShown(const std::string& phase) {
    SCOPED_TRACE(phase);
    // The fit must come before the rectangles are read, or they would belong to the entries shown
    // earlier.
    panel->FitCard();
    GameObject* card = panel->instructionStepsParent;
    ASSERT_NE(card, nullptr);
    GameObject* caption = Child(*card, "Footer");
    ASSERT_NE(caption, nullptr);
    UiRect cardRect, captionRect;
    const Canvas* canvas = nullptr;
    ASSERT_TRUE(UiCanvasRect(*card, &cardRect, &canvas) && UiCanvasRect(*caption, &captionRect));
    const glm::vec2 size = canvas->Size(world.screen());
    EXPECT_TRUE(Inside(cardRect, UiRect{{0.f, 0.f}, size})) << "card " << Describe(cardRect);
    // Here y counts from the canvas's bottom edge, unlike in the layout's centre-based numbers. On
    // a 1920 canvas the card has to stay between 150 and 1760.
    EXPECT_GE(cardRect.min.y, 150.f) << "the card lies on the banner's strip " << Describe(cardRect);
    EXPECT_LE(cardRect.max().y, size.y - 160.f) << "the card lies under the level bar " << Describe(cardRect);
    EXPECT_TRUE(Inside(captionRect, cardRect)) << "caption " << Describe(captionRect);
    // A card shrunk to a speck would pass the rectangle checks, so readability is asked for
    // separately.
    EXPECT_TRUE(panel->cardRows().readable) << "rows of " << panel->cardRows().rowHeight;
    std::vector<std::pair<std::string, UiRect>> rows;
    for (Transform* t : panel->instructionsStepsPanel->transform().children()) {
      GameObject& entry = t->gameObject();
      // Hidden entries are skipped, so the number in the name counts shown rows, not child
      // positions.
      if (!entry.activeSelf()) continue;
      UiRect r;
      ASSERT_TRUE(UiCanvasRect(entry, &r));
      const std::string name = entry.name() + " " + std::to_string(rows.size() + 1);
      EXPECT_TRUE(Inside(r, cardRect)) << name << " " << Describe(r) << " card " << Describe(cardRect);
      EXPECT_FALSE(Overlap(r, captionRect)) << name << " " << Describe(r) << " caption " << Describe(captionRect);
      // The new row is compared with those before it, which covers each pair once.
      for (const auto& [other, o] : rows) EXPECT_FALSE(Overlap(r, o)) << name << " overlaps " << other;
      // What the row shows stays within it.
      if (auto* step = entry.GetComponent<InstructionUIHelper>())
        for (InstructionStepItem* item : step->itens)
          if (item && item->gameObject().activeSelf() && item->image) {
            UiRect picture;
            ASSERT_TRUE(UiCanvasRect(item->image->gameObject(), &picture));
            EXPECT_TRUE(Inside(picture, r)) << name << " picture " << Describe(picture) << " row " << Describe(r);
          }
      rows.emplace_back(name, r);
    }
    // With no rows the loop above would pass without having checked anything.
    EXPECT_FALSE(rows.empty());
  }

  // Declared before app, which is built with a reference to it; members are destroyed in reverse
  // order, so app goes first.
  World world;
  GameApp app{world, FW_SOURCE_DIR "/assets"};
  InstructionsPanel* panel = nullptr;
};

TEST_P(ShippedInstructionsCardTest, EveryBombsStepsAndTheCaptionLieInsideTheCardApart) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(FW_SOURCE_DIR "/assets/templates/bombs"))
    names.push_back("bombs/" + e.path().stem().string());
  // Directory iteration has no fixed order; sorting makes runs repeatable.
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  int most = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    GameObject* root = app.assets().Instantiate(world, name, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* bomb = root->GetComponent<BombInfo>();
    ASSERT_NE(bomb, nullptr);
    // Asking for 5 of 3 modules lists 3, and asking for 0 lists 1. The inner max keeps the upper
    // bound from dropping below 1, which std::clamp does not allow; a bomb without modules then
    // skips the filling loop by its second condition.
    const int required = std::clamp(bomb->modulesToSolve, 1, std::max(bomb->ModuleCount(), 1));
    most = std::max(most, required);
    panel->ClearInstructions();
    InstructionUIHelper::ResetInstructionsCounter();
    ModuleCompletionSpecialEvent* crate = bomb->specialEvent;
    bool crateListed = false;
    for (int i = 0; i < required && i < bomb->ModuleCount(); ++i) {
      ModuleClass* module = bomb->_modules[static_cast<size_t>(i)];
      // The crate entry goes in once, just before the first blocked module. With modules 1 and 2
      // blocked the order is module 0, crate, module 1, module 2.
      if (module && module->isBlockedByPanel && crate && !crateListed) {
        crateListed = true;
        if (InstructionUIHelper* entry = panel->InstantiateCrateInstruction()) entry->SetupOpenCrate(*crate);
      }
      if (InstructionUIHelper* entry = panel->InstantiateInstruction()) entry->SetupInfo(module, i);
    }
    if (crateListed) {
      // Steps go off before the crate entry comes on, so the first check measures the crate entry
      // without them.
      panel->ToggleShowInstructionSteps(false, false, 0.f);
      panel->ToggleShowOpenCrateInstructions(true, false, 0.f);
      CheckShown("crate shut");
      panel->ToggleShowOpenCrateInstructions(false, false, 0.f);
    }
    panel->ToggleShowInstructionSteps(true, false, 0.f);
    CheckShown(std::to_string(required) + " steps");
    world.DestroyImmediate(root);
  }
  EXPECT_GE(most, 7);  // the long lists are among them
}

INSTANTIATE_TEST_SUITE_P(Phones, ShippedInstructionsCardTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence the x
                           // between the two sizes, as in 1080x1920.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace fw
