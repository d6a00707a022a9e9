#include <gtest/gtest.h>

#include "album/album_module.h"
#include "engine/ui/ui_button.h"
#include "frame/modules_controller.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

// The game screen's way into the album is there only between bombs: leaving
// for the album during play would hold the bomb's clock.
class AlbumEntryTest : public GameFixture {};

TEST_F(AlbumEntryTest, TheEntryShowsBeforeABombIsStartedAndGoesWhilePlayRuns) {
  WriteAssets({{.sublevel = 0, .modules = 3, .modulesToSolve = 2}}, {{0}});
  Boot();
  auto* entry = world->FindObjectOfType<AlbumEntryButton>();
  ASSERT_NE(entry, nullptr);
  if (gm().instructionsShown) {
    Frames(1);
    EXPECT_FALSE(entry->shown());  // the instructions come first
    gm().OnInstructionsClick();
  }
  Frames(1);
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  EXPECT_TRUE(entry->shown());
  EXPECT_TRUE(entry->face->activeInHierarchy());

  EnterPlay();
  Frames(1);
  EXPECT_FALSE(entry->shown());
  EXPECT_FALSE(entry->face->activeInHierarchy());
  EXPECT_FALSE(entry->button->interactable);
  entry->Open();  // refused: the game stays
  EXPECT_TRUE(gm().gameObject().activeInHierarchy());
  EXPECT_EQ(gm().currentGameState, GameState::Play);
}

}  // namespace
}  // namespace fw
