/*
 * Boots small games from assets written by the test and checks the instructions list from its
 * building to its closing. One fixture leaves the assets to each test and can make loose modules,
 * which are fed straight to single entries to see how they are drawn; the other boots the same
 * three-step bomb for tests of opening, closing and timing. Assets must be written before Boot,
 * and a second setup in the same test needs Reset first. Time moves by Frames, at sixty to the
 * second, so waits are given as frame counts.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "bomb/bomb_info.h"
#include "bomb/colour_cue.h"
#include "game/game_screen.h"
#include "instructions/instruction_step_item.h"
#include "instructions/instruction_ui_helper.h"
#include "instructions/instructions_panel.h"
#include "modules/button_module_script.h"
#include "modules/clock_script.h"
#include "modules/covered_button_module_script.h"
#include "modules/pressure_meter_module.h"
#include "modules/removable_parts_scripts.h"
#include "modules/toggle_switch_module_script.h"
#include "modules/wire_script.h"
#include "screens/extra_life_window.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

// Finds the one item an entry displays. Slots may be null, because an entry builds items only for
// kinds it has shown. Returns null if nothing is shown; a second shown item fails the test.
InstructionStepItem* Shown(InstructionUIHelper& entry) {
  InstructionStepItem* shown = nullptr;
  for (InstructionStepItem* item : entry.itens)
    if (item && item->gameObject().activeSelf()) {
      EXPECT_EQ(shown, nullptr) << "two items shown";
      shown = item;
    }
  return shown;
}

// Reads the numbers as drawn, not the positions in the list, so a number taken by a crate entry
// shows up as a gap.
std::vector<std::string> Numbers(const InstructionsPanel& panel) {
  std::vector<std::string> out;
  for (InstructionUIHelper* step : panel.Steps()) out.push_back(step->number->text);
  return out;
}

// A covered step is still an active entry; the cover is a separate object on top of it, so this
// differs from the entry being switched off.
bool Covered(InstructionUIHelper* step) { return step->hideElement->activeSelf(); }

class InstructionsPanelTest : public GameFixture {
 protected:
  // Valid after Boot, since it goes through the running game.
  InstructionsPanel& panel() { return *gm().instructionsPanel; }
  // Modules made off the bomb, under a switched-off holder so they stay inert.
  template <typename T>
  T* Make(ModuleType kind) {
    // The holder is made on the first call and shared by later ones in the same test. It is
    // switched off before a module is added, so no module is active in the hierarchy even for a
    // moment.
    if (!holder_) {
      holder_ = world->CreateObject("Loose Modules");
      holder_->SetActive(false);
    }
    auto* m = world->CreateObject("Loose", &holder_->transform())->AddComponent<T>();
    m->moduleType = kind;
    return m;
  }
  GameObject* holder_ = nullptr;
};

TEST_F(InstructionsPanelTest, StepsAreNumberedInOrderAndACrateEntryTakesANumber) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3}}, {{0}});
  Boot();
  EXPECT_EQ(Numbers(panel()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(panel().Crates().empty());
  for (InstructionUIHelper* step : panel().Steps()) {
    EXPECT_FALSE(Covered(step));  // all shown together by default
    ASSERT_NE(Shown(*step), nullptr);
    EXPECT_EQ(Shown(*step)->moduleType, ModuleType::Button);
  }
  // A new bomb starts from 1 again and the old entries are gone.
  gm().SetupInstructions();
  Frames(1);
  EXPECT_EQ(Numbers(panel()), (std::vector<std::string>{"1", "2", "3"}));
  // Entries left over from the first list would make this count larger than 3, even though Numbers
  // reads correctly.
  EXPECT_EQ(panel().instructionsStepsPanel->transform().children().size(), 3u);

  // Module 1 sits in a crate that module 0 opens.
  Reset();
  WriteAssets({{.sublevel = 0, .modules = 2, .modulesToSolve = 2, .crateGroup = {0}, .blocked = {1}}}, {{0}});
  Boot();
  // Module 0 has number 1, the crate entry takes 2, and module 1 follows with 3.
  EXPECT_EQ(Numbers(panel()), (std::vector<std::string>{"1", "3"}));
  ASSERT_EQ(panel().Crates().size(), 1u);
  InstructionUIHelper* crate = panel().Crates()[0];
  EXPECT_TRUE(gm().currentBomb->specialEvent->usedInstructions);
  // The crate entry comes first; the steps wait for the crate to open.
  Frames(1);
  EXPECT_TRUE(crate->gameObject().activeSelf());
  for (InstructionUIHelper* step : panel().Steps()) EXPECT_FALSE(step->gameObject().activeSelf());
  ASSERT_EQ(crate->CrateInstructionStepItems().size(), 1u);
  EXPECT_EQ(crate->CrateInstructionStepItems()[0]->caption(), "MODULE 0");
  // The trigger counts mark both ends of the swap: End fires when the crate opens, Intro when the
  // steps take the crate entry's place.
  auto* stepsAnimator = panel().instructionsStepsPanel->GetComponent<Animator>();

  EnterPlay();
  TapPart(0);  // opens the crate
  EXPECT_EQ(stepsAnimator->TriggerCount("End"), 1);
  Frames(27);  // 0.45 s: not yet
  EXPECT_FALSE(panel().Steps()[0]->gameObject().activeSelf());
  // That makes 33 frames, or 0.55 s, so the swap has to fall between 0.45 s and 0.55 s after the
  // tap.
  Frames(6);
  EXPECT_EQ(stepsAnimator->TriggerCount("Intro"), 1);
  for (InstructionUIHelper* step : panel().Steps()) EXPECT_TRUE(step->gameObject().activeSelf());
  EXPECT_FALSE(crate->gameObject().activeSelf());
}

TEST_F(InstructionsPanelTest, EachModuleKindIsDrawnByItsItemWithItsDetail) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  const glm::vec4 orange{1.f, 0.5f, 0.f, 1.f};
  // The make callback delays creating a module until its case runs. The item field is the kind of
  // item expected, which can differ from the module's own type. An empty tint or picture means
  // that it is not checked, not that there is none.
  struct Case {
    const char* what;
    std::function<ModuleClass*()> make;
    ModuleType item;
    std::string caption;
    std::optional<glm::vec4> tint;
    std::string picture;
  };
  // Captions follow the kind: hour 7 is padded to 07:00, a meter's label is put in capitals, and a
  // switch's label keeps its case.
  const std::vector<Case> cases = {
      {"clock at 7", [&] { auto* c = Make<ClockScript>(ModuleType::Clock); c->desiredHour = 7; return c; },
       ModuleType::Clock, "07:00", {}, ""},
      {"plain part", [&] {
         // Without the toy flag a removable part borrows the coloured button's item and takes the
         // part's colour.
         auto* p = Make<RemovablePartsScripts>(ModuleType::RemovablePart);
         p->imageColor = orange;
         p->instructionImage = "icons/colored_button";
         return p;
       }, ModuleType::ColoredButton, "", orange, "icons/colored_button"},
      {"toy part", [&] {
         // A toy part keeps the removable part's own item and is recognised by its picture, so no
         // tint is expected.
         auto* p = Make<RemovablePartsScripts>(ModuleType::RemovablePart);
         p->toyPart = true;
         p->instructionImage = "icons/toy_duck";
         return p;
       }, ModuleType::RemovablePart, "", {}, "icons/toy_duck"},
      {"wire", [&] { auto* w = Make<WireScript>(ModuleType::Wire); w->color = orange; return w; },
       ModuleType::Wire, "", orange, ""},
      {"meter", [&] { auto* m = Make<PressureMeterModule>(ModuleType::PressureMeter); m->pressureLabel = "Beta"; return m; },
       ModuleType::PressureMeter, "BETA", {}, ""},
      {"switch", [&] { auto* s = Make<ToggleSwitchModuleScript>(ModuleType::Switch); s->switchLabel = "Power"; return s; },
       ModuleType::Switch, "Power", {}, ""},  // as written
      {"covered", [&] {
         auto* c = Make<CoveredButtonModuleScript>(ModuleType::CoveredButton);
         c->instructionsName = "Red Alert";
         return c;
       }, ModuleType::CoveredButton, "Red Alert", {}, ""},
      {"hold", [&] { auto* b = Make<ButtonModuleScript>(ModuleType::HoldButton); b->colorName = "yellow"; return b; },
       ModuleType::HoldButton, "yellow", {}, ""},
      {"empty slot", [] { return nullptr; }, ModuleType::Screws, "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstructionUIHelper* entry = panel().InstantiateInstruction();
    ASSERT_NE(entry, nullptr);
    // The last case passes null: SetupInfo must accept an empty module slot and fall back to the
    // screws item.
    entry->SetupInfo(c.make(), 0);
    InstructionStepItem* item = Shown(*entry);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->moduleType, c.item);
    EXPECT_EQ(item->caption(), c.caption);
    // Without a caption the text object is switched off, not just left blank.
    EXPECT_EQ(item->text->gameObject().activeSelf(), !c.caption.empty());
    if (c.tint) {
      EXPECT_EQ(item->imageToColor->color, *c.tint);
    }
    if (!c.picture.empty()) {
      EXPECT_EQ(item->image->sprite, c.picture);
    }
  }
}

// A step builds only the items it shows, each where the template has it;
// the slots of the other kinds stay empty.
TEST_F(InstructionsPanelTest, AStepBuildsOnlyTheItemsItShowsEachInItsPlace) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  InstructionUIHelper* entry = panel().InstantiateInstruction();
  ASSERT_NE(entry, nullptr);
  // These are the template's own items, one per kind. An entry's list has the same length and
  // order, so the same index means the same kind in both.
  const std::vector<InstructionStepItem*>& kinds =
      panel().stepInstruction->GetComponent<InstructionUIHelper>()->itens;
  ASSERT_EQ(entry->itens.size(), kinds.size());
  // The entry is set up twice on purpose. The clock item stays built but switched off when the
  // wire item replaces it, so two slots end up filled while one item is shown.
  entry->SetupInfo(Make<ClockScript>(ModuleType::Clock), 0);
  entry->SetupInfo(Make<WireScript>(ModuleType::Wire), 0);
  InstructionStepItem* wire = Shown(*entry);
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->moduleType, ModuleType::Wire);
  EXPECT_TRUE(wire->transform().IsChildOf(&entry->transform()));
  EXPECT_TRUE(wire->image->transform().IsChildOf(&wire->transform()));
  std::vector<std::string> expected, built;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const bool shownKind = kinds[i]->moduleType == ModuleType::Wire || kinds[i]->moduleType == ModuleType::Clock;
    EXPECT_EQ(entry->itens[i] != nullptr, shownKind) << kinds[i]->gameObject().name();
    if (shownKind) expected.push_back(kinds[i]->gameObject().name());
  }
  // The clock was built first, yet siblings must come in the template's order. An item simply
  // appended on creation would fail here if the template has the wire before the clock.
  for (Transform* t : wire->transform().parent()->children()) built.push_back(t->gameObject().name());
  EXPECT_EQ(built, expected);
}

// With the colour cue on, an entry whose colour decides the step also names
// the colour and the letter the bomb shows; off, it reads as without a cue.
TEST_F(InstructionsPanelTest, TheColourCueNamesTheColourInTheEntryWhileItIsOn) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  ColourCue* cue = world->GetService<ColourCue>();
  ASSERT_NE(cue, nullptr);
  EXPECT_TRUE(cue->On());  // on by default
  // A wire has no caption of its own, so whatever text appears comes from the cue.
  auto wire = [&] {
    auto* w = Make<WireScript>(ModuleType::Wire);
    w->colourCue = "RED (R)";
    return w;
  };
  // A hold button already names its colour, which shows whether the cue replaces that name or is
  // added to it.
  auto hold = [&] {
    auto* b = Make<ButtonModuleScript>(ModuleType::HoldButton);
    b->colorName = "BLUE";
    b->colourCue = "BLUE (B)";
    return b;
  };
  // For the hold button the cue stands in for the name: BLUE (B) when on, plain BLUE when off, and
  // not both together.
  struct Case {
    bool on;
    std::function<ModuleClass*()> make;
    std::string caption;
  } cases[] = {{true, wire, "RED (R)"}, {false, wire, ""}, {true, hold, "BLUE (B)"}, {false, hold, "BLUE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption + (c.on ? " on" : " off"));
    // The cue is switched before the entry is set up, because the caption is read straight after
    // SetupInfo with no frame in between.
    cue->Set(c.on);
    InstructionUIHelper* entry = panel().InstantiateInstruction();
    ASSERT_NE(entry, nullptr);
    entry->SetupInfo(c.make(), 0);
    InstructionStepItem* item = Shown(*entry);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption(), c.caption);
    // The verb gives the caption the lower half of the item.
    auto* verb = item->normalText->gameObject().GetComponent<RectTransform>();
    // An anchor minimum of 0.5 lifts the verb's lower edge to mid-height; at 0 the verb reaches
    // the bottom of the item.
    EXPECT_EQ(verb->anchorMin.y, c.caption.empty() ? 0.f : 0.5f);
  }
}

TEST_F(InstructionsPanelTest, GroupedCrateSwitchesShareOneItemWithTheirLabelsJoined) {
  WriteAssets({{.sublevel = 0}}, {{0}});
  Boot();
  GameObject* holder = world->CreateObject("Crate Group");
  holder->SetActive(false);
  auto* event = holder->AddComponent<ModuleCompletionSpecialEvent>();
  auto* a = Make<ToggleSwitchModuleScript>(ModuleType::Switch);
  a->switchLabel = "Alpha";
  // Only the first switch carries the flag; the second joins its item, while the clock, another
  // kind, gets one of its own.
  a->groupInfo = true;
  auto* b = Make<ToggleSwitchModuleScript>(ModuleType::Switch);
  b->switchLabel = "Beta";
  auto* c = Make<ClockScript>(ModuleType::Clock);
  c->label = "Clock";
  event->modules = {a, b, c};
  InstructionUIHelper* crate = panel().InstantiateCrateInstruction();
  crate->SetupOpenCrate(*event);
  const auto& slots = crate->CrateInstructionStepItems();
  ASSERT_EQ(slots.size(), 3u);
  ASSERT_NE(slots[0], nullptr);
  // Labels are joined without a separator and put in capitals.
  EXPECT_EQ(slots[0]->caption(), "ALPHABETA");
  // The slot of a module that joined another's item stays null, so slot positions still match the
  // event's module list.
  EXPECT_EQ(slots[1], nullptr);
  ASSERT_NE(slots[2], nullptr);
  EXPECT_NE(slots[2], slots[0]);
  EXPECT_EQ(slots[2]->caption(), "CLOCK");
  EXPECT_EQ(slots[2]->moduleType, ModuleType::Clock);
  // One crate entry per event.
  crate->SetupOpenCrate(*event);
  // The two children are the shared switch item and the clock item. A second setup that built them
  // again would raise the count.
  EXPECT_EQ(crate->openCrate->transform().children().size(), 2u);
}

TEST_F(InstructionsPanelTest, ATickedStepShrinksAwayInHalfASecondWhileTheOthersCloseUp) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3}}, {{0}});
  Boot();
  Frames(1);
  // Looks the transform up afresh on each call, by position in Steps, where a finished entry keeps
  // its place.
  auto rect = [&](int i) { return panel().Steps()[static_cast<size_t>(i)]->gameObject().GetComponent<RectTransform>(); };
  const float height = rect(0)->sizeDelta.y;
  const float secondY = rect(1)->anchoredPosition.y;
  // Positions run downwards from 0, so the second entry starts about one entry height below the
  // first.
  ASSERT_LT(secondY, -height + 1.f);
  EnterPlay();
  TapPart(0);
  InstructionUIHelper* first = panel().Steps()[0];
  EXPECT_TRUE(first->checkMark->activeSelf());
  Frames(12);  // part way: the size and the scale shrink together, the next entry follows
  // Progress is read back from the scale instead of being worked out from time, so the checks
  // below hold whatever the easing. Twelve frames are 0.2 s of the 0.5 s, and the wide bounds
  // merely confirm that it is under way.
  const float done = 1.f - first->transform().localScale().x;
  EXPECT_GT(done, 0.2f);
  EXPECT_LT(done, 0.8f);
  EXPECT_NEAR(rect(0)->sizeDelta.y, height * (1.f - done), 0.5f);
  // With a height of 100 and 0.4 done, the first entry is 60 tall and the second has moved up by
  // 40, leaving no gap between them.
  EXPECT_NEAR(rect(1)->anchoredPosition.y, secondY + height * done, 0.5f);
  Frames(18);  // half a second after the tick
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_NEAR(rect(1)->anchoredPosition.y, 0.f, 0.01f);
  EXPECT_FALSE(first->shrinking());
}

TEST_F(InstructionsPanelTest, ARevealFarRightScrollsTheListByOneEntry) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3}}, {{0}});
  Boot();
  // Covers the steps after index 0, so that the reveals below have something to uncover.
  panel().HideNextSteps(0);
  EXPECT_FALSE(Covered(panel().Steps()[0]));
  EXPECT_TRUE(Covered(panel().Steps()[1]));
  // Writes the position directly. No frame runs between placing and revealing, so the list's own
  // layout gets no chance to move the entry back.
  auto placeAt = [&](int i, float x) {
    panel().Steps()[static_cast<size_t>(i)]->gameObject().GetComponent<RectTransform>()->anchoredPosition.x = x;
  };
  placeAt(1, 499.f);
  panel().ShowNextInstructionStep(1, false);
  EXPECT_FALSE(Covered(panel().Steps()[1]));
  EXPECT_FLOAT_EQ(panel().PanelX(), 0.f);
  // The threshold includes 500 itself: at 499 the list stayed at 0, and here it moves left by 120.
  placeAt(2, 500.f);
  panel().ShowNextInstructionStep(2, false);
  EXPECT_FLOAT_EQ(panel().PanelX(), -120.f);
  // A completion in the same step shifts later reveals and ticks.
  panel().ShowInstructionCheckMark(0, true);
  // The call before was flagged as a skip, so index 1 less one skipped tick lands on step 0.
  panel().ShowInstructionCheckMark(1, false);
  EXPECT_TRUE(panel().Steps()[0]->checkMark->activeSelf());
  panel().ClearInstructions();
  // Clearing must undo both the scroll and the skipped count, or the next list would start
  // shifted.
  EXPECT_FLOAT_EQ(panel().PanelX(), 0.f);
  EXPECT_EQ(panel().checkMarksSkipped, 0);
}

class InstructionsFlowTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 3}}, {{0}});
    Boot();
  }
  InstructionsPanel& panel() { return *gm().instructionsPanel; }
  // Checks the whole hierarchy, so the panel also counts as closed when a parent is switched off.
  bool PanelShown() { return panel().gameObject().activeInHierarchy(); }
};

TEST_F(InstructionsFlowTest, APressOnTheTouchAreaClosesTheListAndTheNextPressStartsPlay) {
  Frames(1);
  ASSERT_TRUE(PanelShown());
  const float before = gm().m_TimeLeft;
  Frames(120);  // reading the list costs no time
  EXPECT_FLOAT_EQ(gm().m_TimeLeft, before);
  UiRect area;
  ASSERT_TRUE(UiScreenRect(panel().instructionsTouchScreen->gameObject(), &area));
  runner->script().Tap({area.center().x, area.min.y + 300.f});  // above the banner
  // Tap only queues the press; the script has to play out, and one more frame lets the game react
  // before the state is read.
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_FALSE(PanelShown());
  // The press that closes the list is used up by it: the game is Ready, and play needs another
  // press.
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EnterPlay();
  Frames(60);
  // Sixty frames are one second, with a tenth allowed for the start of play.
  EXPECT_LT(gm().m_TimeLeft, before - 0.9f);
}

TEST_F(InstructionsFlowTest, TheListReopensOncePerBombWithTheClockRunningAndTheButtonFades) {
  EnterPlay();
  GameObject* button = gm().showInstructionButton;
  ASSERT_TRUE(button->activeInHierarchy());
  EXPECT_FLOAT_EQ(button->GetComponent<CanvasGroup>()->alpha, 1.f);
  // Counted after play has begun once, so the later check sees just the start sent on returning
  // from the list.
  const int starts = EventCount("sublevel_start");
  UiRect r;
  ASSERT_TRUE(UiScreenRect(*button, &r));
  runner->script().Tap(r.center(), /*useTouch=*/false);
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_TRUE(gm().inGameInstructions);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(gm().currentGameState, GameState::Play);
  // The number of reopenings left, already used up while the list is still open.
  EXPECT_EQ(gm().instructionsChecksText->text, "0");
  const float open = gm().m_TimeLeft;
  Frames(60);
  EXPECT_LT(gm().m_TimeLeft, open - 0.9f);  // the clock runs while it is open
  // Closing leaves Play for Ready, although the clock ran while the list was open, so play has to
  // be entered again.
  gm().OnInstructionsClick();
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_FLOAT_EQ(button->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EnterPlay();
  EXPECT_EQ(EventCount("sublevel_start"), starts + 1);
  // Calls the handler directly, so the refusal must come from the game itself and not from the
  // faded button.
  gm().OnInstructionsButtonClick();  // none left
  EXPECT_FALSE(gm().inGameInstructions);
  EXPECT_FALSE(PanelShown());
}

TEST_F(InstructionsFlowTest, WithoutAllTogetherOnlyTheFirstStepShowsAndTheCrateRevealsTheNext) {
  gm().allInstructionsTogether = false;
  // SetUp has already built the list with the flag on, so it must be built again for the change to
  // count.
  gm().SetupInstructions();
  ASSERT_EQ(panel().Steps().size(), 3u);
  EXPECT_FALSE(Covered(panel().Steps()[0]));
  EXPECT_TRUE(Covered(panel().Steps()[1]));
  EXPECT_TRUE(Covered(panel().Steps()[2]));
  // Opening a crate reveals the second step.
  gm().BoxOpened(2);
  EXPECT_FALSE(Covered(panel().Steps()[1]));
  EXPECT_TRUE(Covered(panel().Steps()[2]));
  EXPECT_EQ(panel().instructionsNotShown, -1);
}

TEST_F(InstructionsFlowTest, ATimeOutUnderTheReopenedListPutsTheOfferInView) {
  EnterPlay();
  gm().OnInstructionsButtonClick();
  ASSERT_TRUE(PanelShown());
  // Three frames' worth of time, so the five frames below run past zero while the list is open.
  gm().m_TimeLeft = 0.05f;
  Frames(5);
  EXPECT_EQ(gm().currentGameState, GameState::ExtraEventTimeOut);
  // The list must close by itself here; left open, it would cover the extra life offer.
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(gm().inGameInstructions);
  EXPECT_TRUE(gm().gameScreen->extraLifeWindow->gameObject().activeInHierarchy());
}

TEST_F(InstructionsPanelTest, ABombsOwnInstructionShowsWithItOnly) {
  // The empty text runs second and checks that the line is switched off, not shown blank.
  for (const std::string& extra : {std::string("Mind the red wire"), std::string()}) {
    SCOPED_TRACE(extra);
    // Drops the game booted before this pass, so the second text cannot pass on what the first
    // left behind.
    Reset();
    WriteAssets({{.sublevel = 0, .modules = 2, .modulesToSolve = 2, .extraInstructions = extra}}, {{0}});
    Boot();
    UiText* line = gm().extraInstructionsText;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, extra);
    EXPECT_EQ(line->gameObject().activeSelf(), !extra.empty());
  }
}

}  // namespace
}  // namespace fw
