#include <gtest/gtest.h>

#include "engine/ui/ui_elements.h"
#include "engine/ui/rect_transform.h"
#include "instructions/tool_buttons.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

class ToolsTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0}}, {{0}});
    Boot();
  }
  GameObject* Picture(const char* name) { return world->CreateObject(name); }
};

TEST_F(ToolsTest, TheUnlockPictureShowsTheNewToolOnlyWhenTheGameUsesTools) {
  auto* unlock = world->CreateObject("Unlock")->AddComponent<ToolUnlockScript>();
  unlock->cutter = Picture("Cutter");
  unlock->screwdriver = Picture("Screwdriver");
  gm().useTools = false;
  unlock->SetTool(Tool::Cutter);
  EXPECT_FALSE(unlock->cutter->activeSelf());
  EXPECT_FALSE(unlock->screwdriver->activeSelf());
  gm().useTools = true;
  unlock->SetTool(Tool::Screwdriver);
  EXPECT_TRUE(unlock->screwdriver->activeSelf());
  EXPECT_FALSE(unlock->cutter->activeSelf());
  unlock->SetTool(Tool::Hand);  // changes nothing
  EXPECT_TRUE(unlock->screwdriver->activeSelf());
  unlock->SetAllToolsOff();
  EXPECT_FALSE(unlock->screwdriver->activeSelf());
}

TEST_F(ToolsTest, ASecondFlashEndsWithTheFirstOnesScheduledStop) {
  auto* button = world->CreateObject("Button")->AddComponent<ToolChangeButtonInfo>();
  button->flashObject = Picture("Flash");
  button->flashObject->SetActive(false);
  button->flashDuration = 0.5f;
  button->FlashTool();
  Frames(15);  // a quarter of a second
  button->FlashTool();
  EXPECT_TRUE(button->flashObject->activeSelf());
  Frames(20);  // past the first flash's end
  EXPECT_FALSE(button->flashObject->activeSelf());
}

TEST_F(ToolsTest, TheToolBarAppearsWithToolsAndAPressOnAButtonPicksItsTool) {
  GameObject* strip = world->Find("Tool Strip");
  EXPECT_EQ(strip, nullptr);  // hidden: the game uses no tools
  gm().useTools = true;
  gm().AddNewTool(Tool::Cutter);
  gm().AddNewTool(Tool::Screwdriver);
  gm().OnInstructionsClick();  // the instructions cover the screen until closed
  Frames(1);
  GameObject* cutter = world->Find("Cutter Button");
  ASSERT_NE(cutter, nullptr);
  UiRect r;
  ASSERT_TRUE(UiScreenRect(*cutter, &r));
  runner->script().Tap(r.center(), /*useTouch=*/false);
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_EQ(gm().tool, Tool::Cutter);
  EXPECT_TRUE(cutter->GetComponent<ToolChangeButtonInfo>()->selectedGraphics->activeSelf());
  EXPECT_FALSE(world->Find("Hand Button")->GetComponent<ToolChangeButtonInfo>()->selectedGraphics->activeSelf());
  // The press was on the interface: play has not started.
  EXPECT_NE(gm().currentGameState, GameState::Play);
}

// Tools come in at a later level than the one the game started on: the
// player must have them there, or no wire can be cut and no screw turned.
class ToolsFromALaterLevelTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}, {0}}, R"({"m_UseToolsFromLevel": 1})");
    Boot();
  }
};

TEST_F(ToolsFromALaterLevelTest, TheLevelThatBringsInToolsHandsThemOut) {
  EXPECT_FALSE(gm().useTools);
  EXPECT_FALSE(gm().HasTool(Tool::Cutter));
  EnterPlay();
  TapPart(0);
  Frames(170);
  ASSERT_EQ(gm().currentGameState, GameState::RankUp);
  LeaveVictoryScreen();
  ASSERT_EQ(gm().currentLevel, 1);
  EXPECT_TRUE(gm().useTools);
  EXPECT_TRUE(gm().HasTool(Tool::Cutter));
  EXPECT_TRUE(gm().HasTool(Tool::Screwdriver));
  EXPECT_EQ(gm().tool, Tool::Hand);
}

}  // namespace
}  // namespace fw
