/*
 * Plays the consent dialog inside a booted game, with consent still open and the region fixed.
 * Booting or restarting a level brings the dialog up until Accept has stored a 1 in the
 * preferences. The tests press its buttons or tap the screen, then read the outcome from the
 * events sent, the documents opened, the stored key and the game state.
 */
#include <gtest/gtest.h>

#include "engine/platform/url_opener.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "screens/in_game_dialog.h"
#include "screens/privacy_policy.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

class ConsentTest : public GameFixture {
 protected:
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}, {0}});
    // This flag and the hook below must be set before Boot, which already shows the dialog. The
    // fixed region code makes the event's country the same on every machine.
    consentGiven = false;
    beforeBoot = [](GameApp& a) { a.privacyPolicy().regionCode = [] { return std::string("de"); }; };
    Boot();
  }
  // Looked up on each call, so it follows the world pointer when a test boots again.
  InGameDialog& dialog() { return *world->FindObjectOfType<InGameDialog>(true); }
};

TEST_F(ConsentTest, TermsOfUseTwiceOpensTheDocumentTwiceAndAsksAgainThenAcceptIsKeptForGood) {
  ASSERT_TRUE(dialog().IsShowing());
  EXPECT_EQ(dialog().yesText->text, "Accept");
  EXPECT_EQ(dialog().noText->text, "Terms of Use");
  EXPECT_EQ(dialog().titleText->text, "Information");
  ASSERT_EQ(EventCount("gdpr_popup_show"), 1);
  for (const SentEvent& e : events)
    if (e.name == "gdpr_popup_show") EXPECT_EQ(e.params["country"], "de");

  dialog().noButton->Click();
  dialog().noButton->Click();
  EXPECT_TRUE(dialog().IsShowing());
  EXPECT_EQ(app->urlOpener().opened(),
            (std::vector<std::string>{GameApp::kDefaultDocumentUrl, GameApp::kDefaultDocumentUrl}));
  EXPECT_EQ(EventCount("gdpr_popup_terms"), 2);
  // Still one: the dialog stayed open through both presses and was not shown anew.
  EXPECT_EQ(EventCount("gdpr_popup_show"), 1);

  dialog().yesButton->Click();
  EXPECT_FALSE(dialog().IsShowing());
  EXPECT_EQ(EventCount("gdpr_popup_accept"), 1);
  EXPECT_EQ(prefs.GetInt(PrivacyPolicy::kAcceptedKey, 0), 1);
  // A press after the answer changes nothing.
  dialog().yesButton->Click();
  EXPECT_EQ(EventCount("gdpr_popup_accept"), 1);

  // The next level start asks nothing, nor does the next run.
  gm().RestartGame(false);
  EXPECT_FALSE(dialog().IsShowing());
  Boot();
  EXPECT_FALSE(dialog().IsShowing());
  // Zero and not one, because the events of the run before Boot are no longer counted.
  EXPECT_EQ(EventCount("gdpr_popup_show"), 0);
  EXPECT_TRUE(app->privacyPolicy().IsGdprAccepted);
}

TEST_F(ConsentTest, WhilePendingEveryLevelStartAsksAgainAndTheDialogHoldsPressesOffTheBomb) {
  ASSERT_TRUE(dialog().IsShowing());
  // Closes the instructions first, so that they cannot be what swallows the taps.
  if (gm().instructionsShown) gm().OnInstructionsClick();
  for (int i = 0; i < 3; ++i) {
    runner->script().Tap({20.f, 400.f});
    runner->UntilScriptIdle();
    Frames(1);
  }
  EXPECT_EQ(gm().currentGameState, GameState::Ready);  // the press went to the dialog
  // The tutorial level takes presses over the interface, but not while the dialog asks.
  prefs.SetInt("tutorial", 0);
  Boot(/*tutorial=*/true);
  ASSERT_TRUE(gm().CheckIsTutorialLevel());
  ASSERT_TRUE(dialog().IsShowing());
  if (gm().instructionsShown) gm().OnInstructionsClick();
  for (int i = 0; i < 3; ++i) {
    runner->script().Tap({20.f, 400.f});
    runner->UntilScriptIdle();
    Frames(1);
  }
  EXPECT_EQ(gm().currentGameState, GameState::Ready);
  // Later checks count from here, so they hold however many times booting asked.
  const int shows = EventCount("gdpr_popup_show");
  gm().RestartGame(false);
  EXPECT_TRUE(dialog().IsShowing());
  EXPECT_EQ(EventCount("gdpr_popup_show"), shows + 1);
  // A stored value other than 1 is no consent.
  prefs.SetInt(PrivacyPolicy::kAcceptedKey, 7);
  // With 7 stored, a test for any nonzero value would pass as consent; the second extra show
  // proves that only 1 counts.
  gm().RestartGame(false);
  EXPECT_EQ(EventCount("gdpr_popup_show"), shows + 2);
}

}  // namespace
}  // namespace fw
