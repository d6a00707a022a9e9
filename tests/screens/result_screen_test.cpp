/*
 * Drives the result screen inside a booted game and checks the victory panel, the lose panel, the
 * flight of the coins to the counter and the rank bar. The fixture writes a one-bomb level and
 * boots it; a test then calls Setup with the outcome and the profit, steps frames and reads the
 * panel. Stepping matters because the count-up, the late buttons and the flight are spread over
 * time. Callbacks and events are recorded in locals or in the fixture's event list, so both their
 * number and their order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/fly_items.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

using test::GameFixture;

class ResultScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    // One bomb with a single module, and one level whose only sublevel is bomb 0. The files have
    // to exist before Boot, which builds the app on the same folder.
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
    Boot();
  }
  ResultUIScreen& result() { return *gm().m_ResultUIScreen; }
  ResultVictoryUIManager& win() { return *result().m_ResultVictoryUIManager; }
  ResultLoseUIManager& lose() { return *result().m_ResultLoseUIManager; }
  // A missing button counts as not shown, and so does one whose own flag is on while a parent is
  // hidden.
  static bool Shown(UiButton* b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(ResultScreenTest, AVictoryWithoutMultiplierCountsTheProfitAndOffersOnlyTheMenu) {
  result().Setup(0, true, 150, 1, false, false);
  EXPECT_FALSE(lose().gameObject().activeInHierarchy());
  EXPECT_TRUE(Shown(win().m_ToMenuButton));
  // 30 frames have to land inside the count-up: the text must be strictly between 0 and 150, so a
  // number set in one jump fails here.
  Frames(30);
  const int halfWay = std::stoi(win().m_ProfitSoftMoneyText->text);
  EXPECT_GT(halfWay, 0);
  EXPECT_LT(halfWay, 150);
  // The buttons are looked at after every 60 frames, not just at the end, so an offer that comes
  // late and leaves again can be caught too.
  for (int second = 0; second < 6; ++second) {
    Frames(60);
    EXPECT_FALSE(Shown(win().m_MultiplierAdButton));
    EXPECT_FALSE(Shown(win().m_MultiplierAd_NoThanks_Button));
  }
  EXPECT_EQ(win().m_ProfitSoftMoneyText->text, "150");
  EXPECT_TRUE(win().plainProfitGroup->activeInHierarchy());
  EXPECT_FALSE(win().multipliedProfitGroup->activeInHierarchy());
}

TEST_F(ResultScreenTest, AVictoryWithMultiplierThreeCountsToTheTripleAndOffersNoThanksForThePlainProfit) {
  result().Setup(0, true, 150, 3, false, false);
  EXPECT_FALSE(Shown(win().m_ToMenuButton));
  EXPECT_EQ(win().m_MultiplierCoeffText->text, "x3");
  // The decline button names the plain 150, while the multiplied text counts up to 150 * 3 = 450.
  EXPECT_EQ(win().m_MultiplierAd_NoThanks_Btn_Text->text, "150");
  Frames(2);
  EXPECT_TRUE(Shown(win().m_MultiplierAdButton));  // no wheel: the offer comes at once
  EXPECT_TRUE(win().normalBadge->activeInHierarchy());
  EXPECT_FALSE(win().superBadge->activeInHierarchy());
  EXPECT_FALSE(Shown(win().m_MultiplierAd_NoThanks_Button));
  Frames(70);
  EXPECT_EQ(win().m_MultiplierProfitSoftMoneyText->text, "450");
  // The decline is held back behind the offer: it is absent after 2 frames and required after 2 +
  // 70 + 60 = 132.
  Frames(60);
  EXPECT_TRUE(Shown(win().m_MultiplierAd_NoThanks_Button));

  int declined = 0;
  Event<>::Token token = result().OnMultiplierAdNoThanksClickedEvent.Add([&] { ++declined; });
  win().m_MultiplierAd_NoThanks_Button->Click();
  win().OnMultiplierAdNoThanksButtonClicked();  // the screen forwards one decline only
  EXPECT_EQ(declined, 1);
  // A decline pays the plain profit, and that is what the panel shows now.
  EXPECT_TRUE(win().plainProfitGroup->activeInHierarchy());
  EXPECT_FALSE(win().multipliedProfitGroup->activeInHierarchy());
  EXPECT_EQ(win().m_ProfitSoftMoneyText->text, "150");
  // The handler holds a reference to the local counter, so it is removed before the screen is set
  // up for another result.
  result().OnMultiplierAdNoThanksClickedEvent.Remove(token);

  result().Setup(2, true, 100, 4, true, false);  // a super offer
  Frames(2);
  EXPECT_TRUE(win().superBadge->activeInHierarchy());
  EXPECT_FALSE(win().normalBadge->activeInHierarchy());
}

TEST_F(ResultScreenTest, WithoutProfitOrWithoutTargetBothFlightCallbacksRunAtOnceFirstThenLast) {
  // Each case takes away one thing the flight needs and leaves the other two in place. The case
  // that hides the counter stands last, because the loop itself has no call that shows it again.
  struct Case {
    const char* what;
    double profit;
    bool hideCounter;
    int icons;
  } cases[] = {{"no profit", 0, false, 10}, {"no icons to spawn", 150, false, 0}, {"no counter to fly to", 150, true, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    result().m_FlyItemsSpawner->m_SpawnItemsCount = c.icons;
    if (c.hideCounter) gm().m_CoinsPanelView->Hide();
    result().Setup(0, true, c.profit, 1, false, false);
    std::vector<std::string> calls;
    result().AnimateApplyProfit([&] { calls.push_back("first"); }, [&] { calls.push_back("last"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    EXPECT_FALSE(result().m_FlyItemsSpawner->IsPlaying);
    // The callbacks have already run inside the call; these frames prove that no delayed one
    // follows and makes the size 3 or 4.
    Frames(120);
    EXPECT_EQ(calls.size(), 2u);
  }
}

TEST_F(ResultScreenTest, TenCoinsCallFirstOnceOnTheFirstLandingAndLastOnceAfterAll) {
  // Without a visible counter the flight is skipped and both callbacks run at once, as in the test
  // above.
  gm().m_CoinsPanelView->Show();
  result().Setup(0, true, 150, 1, false, false);
  FlyItemsSpawner& spawner = *result().m_FlyItemsSpawner;
  ASSERT_EQ(spawner.m_SpawnItemsCount, 10);
  int first = 0, last = 0;
  // Filled inside the first callback with the number of coins still listed. At least one shows
  // that the first callback runs before the list is emptied.
  size_t flyingAtFirst = 0;
  result().AnimateApplyProfit(
      [&] {
        ++first;
        flyingAtFirst = spawner.m_FlyItemToUI.size();
      },
      [&] { ++last; });
  EXPECT_TRUE(spawner.IsPlaying);
  EXPECT_EQ(spawner.m_FlyItemToUI.size(), 10u);
  // A zero sum means that neither callback ran during the starting call.
  EXPECT_EQ(first + last, 0);
  // Every coin ends where the counter's reward tag is seen on the screen.
  UiRect tag;
  ASSERT_TRUE(UiScreenRect(*gm().m_CoinsPanelView->RewardTag(), &tag));
  const Camera* camera = Camera::main(*world);
  ASSERT_NE(camera, nullptr);
  for (const Ref<FlyItemToUI>& item : spawner.m_FlyItemToUI) {
    // The finish is a point in the world and the tag a rectangle on the screen, so the finish is
    // projected through the main camera before the two are compared.
    const glm::vec3 seen = camera->WorldToScreenPoint(item->finish);
    EXPECT_NEAR(seen.x, tag.center().x, 0.5f);
    EXPECT_NEAR(seen.y, tag.center().y, 0.5f);
  }
  Frames(120);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  EXPECT_GE(flyingAtFirst, 1u);
  EXPECT_TRUE(spawner.m_FlyItemToUI.empty());
  EXPECT_FALSE(spawner.IsPlaying);
}

TEST(LosePanelTest, TheFailedStageIsOneAboveTheLevelShown) {
  // The argument is reported plus one: 2 becomes stage 3. The function is static, so this test
  // needs no booted game.
  const Json p = ResultLoseUIManager::LevelFailedParams(2);
  EXPECT_EQ(p["stage_number"], 3);
  EXPECT_EQ(p["fail_type"], "timeout");
}

TEST_F(ResultScreenTest, TheLosePanelReportsTheFailedStageBeforeRaisingReplayOrMenu) {
  for (const bool replay : {true, false}) {
    result().Setup(2, false, 0, 0, false, false);
    EXPECT_TRUE(Shown(lose().m_ToReplayButton));
    EXPECT_TRUE(Shown(lose().m_ToMenuButton));
    EXPECT_FALSE(win().gameObject().activeInHierarchy());
    // No count can make -1 equal before + 1, so an event that is never raised fails the check as
    // well.
    int failedWhenRaised = -1;
    Event<>& event = replay ? result().OnToReplayButtonClickedEvent : result().OnToMenuButtonClickedEvent;
    // The handler samples the count at the moment the event is raised. It sees before + 1 only if
    // the report went out first; raising first would give it the old count.
    Event<>::Token token = event.Add([&] { failedWhenRaised = EventCount("level_failed"); });
    const int before = EventCount("level_failed");
    (replay ? lose().m_ToReplayButton : lose().m_ToMenuButton)->Click();
    EXPECT_EQ(failedWhenRaised, before + 1);
    // Calling back() on an empty list is undefined, so the test stops here when nothing was sent.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "level_failed");
    EXPECT_EQ(events.back().params["fail_type"], "timeout");
    event.Remove(token);
  }
}

TEST_F(ResultScreenTest, TheFirstBonusTimeFromTheLosePanelNeedsNoVideo) {
  result().Setup(0, false, 0, 0, false, false);
  // The free grant depends on this flag, so a profile that already had its bonus would make the
  // checks below meaningless.
  ASSERT_FALSE(app->user().UserModel().FirstBonusTimeReceived);
  lose().OnClickBonusTime();
  EXPECT_TRUE(app->user().UserModel().GetIsBonusTimeActive());
  EXPECT_EQ(EventCount("rewarded_start"), 0);
}

TEST_F(ResultScreenTest, TheRankBarMarksEachBombOfTheLevelBetweenTheLevelNumbers) {
  ProgressionBarUIHelper& bar = *gm().rankBarUI;
  // Collects the horizontal anchors of the visible markers in list order. Null and inactive
  // entries are skipped, because the list can hold more entries than the bar shows.
  auto shownMarkers = [&] {
    std::vector<float> at;
    for (const Ref<RectTransform>& m : bar.markers())
      if (m && m->gameObject().activeSelf()) at.push_back(m->anchorMin.x);
    return at;
  };
  // A level with one bomb shows no segments. The second argument counts from zero, so 0 reads as
  // levels 1 and 2, and the 6 below as 7 and 8.
  bar.SetupRankBar(1, 0);
  Frames(1);
  EXPECT_TRUE(shownMarkers().empty());
  EXPECT_FALSE(bar.m_segmentsSlider->gameObject().activeSelf());
  EXPECT_EQ(bar.currentLevelText->text, "1");
  EXPECT_EQ(bar.nextLevelText->text, "2");

  bar.SetupRankBar(4, 6);
  Frames(1);
  EXPECT_EQ(bar.markers().size(), 6u);
  const std::vector<float> at = shownMarkers();
  ASSERT_EQ(at.size(), 4u);
  // Four bombs cut the bar into five equal parts, so the markers stand at 0.2, 0.4, 0.6 and 0.8,
  // and the fill starts at the first of them.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(at[static_cast<size_t>(i)], (i + 1) / 5.f);
  EXPECT_FLOAT_EQ(bar.fill(), 0.2f);
  EXPECT_EQ(bar.currentLevelText->text, "7");
  EXPECT_EQ(bar.nextLevelText->text, "8");
  // Bombs are numbered from one here. Checking before each call shows that the completion mark
  // stays off until the last bomb is coloured; the 40 frames give the fill time to move.
  for (int bomb = 1; bomb <= 4; ++bomb) {
    EXPECT_FALSE(bar.m_completeLevelDummy->activeSelf());
    bar.SetSegmentColor(bomb);
    Frames(40);
  }
  EXPECT_NEAR(bar.fill(), 1.f, 0.02f);
  EXPECT_TRUE(bar.m_completeLevelDummy->activeSelf());
  // Index 4 is the marker expected to be defused after the call for bomb 4, although only four of
  // the six entries are visible.
  EXPECT_TRUE(bar.markers()[4]->gameObject().GetComponent<ProgressionBarSegment>()->defused());
}

}  // namespace
}  // namespace fw
