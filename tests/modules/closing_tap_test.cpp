// The press that closes the instructions list belongs to the list: the hold
// button or the part under the finger does not take it, on the first list of
// a bomb or on the list reopened during play; the next press works them.
#include <gtest/gtest.h>

#include "instructions/instructions_panel.h"
#include "modules/button_module_script.h"
#include "modules/buttons_fixture.h"
#include "modules/removable_parts_scripts.h"

namespace fw {
namespace {

using test::ButtonModuleFixture;

class ClosingTapTest : public ButtonModuleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void Start(bool play) {
    enterPlay = play;
    BootWith({{ShippedModule("hold_button_blue"), "ButtonModuleScript"},
              {ShippedModule("part_button_red"), "RemovablePartsScripts"}});
    hold = &M<ButtonModuleScript>(0);
    part = &M<RemovablePartsScripts>(1);
    CountReports(*hold);
    CountReports(*part);
  }
  bool ListUp() { return gm().instructionsPanel->gameObject().activeInHierarchy(); }
  // A still press and release on `object`'s place, by finger or mouse.
  void TapThrough(GameObject* object) {
    const glm::vec2 p = At(object);
    Press(p, GetParam());
    EXPECT_FALSE(hold->usedState->activeSelf()) << "the hold button took the closing press";
    Release(p, GetParam());
  }
  void ExpectUntouched() {
    EXPECT_FALSE(ListUp());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(hold->completed);
    EXPECT_FALSE(part->completed);
    EXPECT_EQ(part->numberOfTapsNeeded, static_cast<int>(part->partState.size()));
  }
  ButtonModuleScript* hold = nullptr;
  RemovablePartsScripts* part = nullptr;
};

TEST_P(ClosingTapTest, TheFirstListsClosingPressReachesNoModule) {
  Start(false);
  ASSERT_TRUE(ListUp());
  TapThrough(&hold->gameObject());
  ExpectUntouched();
  Frames(2);
  TapThrough(&part->gameObject());  // the list is gone: this press starts play
  Frames(2);
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

TEST_P(ClosingTapTest, TheReopenedListsClosingPressReachesNoModule) {
  Start(true);
  Frames(2);
  ASSERT_TRUE(hold->moduleActive);
  for (GameObject* under : {&hold->gameObject(), &part->gameObject()}) {
    SCOPED_TRACE(under->name());
    gm().currentInstructionsChecksAvailable = 1;
    gm().OnInstructionsButtonClick();
    Frames(1);
    ASSERT_TRUE(ListUp());
    TapThrough(under);
    ExpectUntouched();
    Frames(2);
  }
  // The list closed, a press works the bomb again: the part under it gives.
  for (int i = 0; i < 3 && part->numberOfTapsNeeded == static_cast<int>(part->partState.size()); ++i) {
    TapThrough(&part->gameObject());
    Frames(1);
  }
  EXPECT_LT(part->numberOfTapsNeeded, static_cast<int>(part->partState.size()));
}

INSTANTIATE_TEST_SUITE_P(Hands, ClosingTapTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

}  // namespace
}  // namespace fw
