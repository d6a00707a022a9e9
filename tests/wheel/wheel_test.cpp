/*
 * Checks the prize wheel from its arithmetic up to the screen the player sees. The first tests
 * work on plain values: stopping angle, weighted draw, levels that have a wheel, progress bar and
 * refused tables. The screen tests then boot a small game, put a wheel config into it, open the
 * victory screen and advance fixed frames of 1/60 second through offer, spin, payout and closing.
 * Their order matters: the config goes to the victory panel before Setup, and the wheel is used
 * only once it is active. A last test boots the shipped assets and looks for the wheel's loading
 * step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/tolmar_ads_manager.h"
#include "engine/animation/animator.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/time/clock.h"
#include "frame/loading/loading.h"
#include "root/game_app.h"
#include "engine/random/random.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/currency.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"
#include "engine/ui/ui_image.h"
#include "support/prize_model_checks.h"
#include "wheel/fortune_wheel.h"
#include "workshop/character.h"
#include "wheel/wheel_config.h"

namespace fw {
namespace {

using ::testing::HasSubstr;

// Builds a draw from pairs of weight and forced spin, where 0 means not forced. Keys are the
// segments' angles in steps of 45, so the entry at index 1 gets key 90. CalculateChances must run
// after the last item is added, because each range depends on the sum of the weights.
WheelDraw DrawOf(std::vector<std::pair<float, int>> weightsAndSteps) {
  WheelDraw d;
  for (size_t i = 0; i < weightsAndSteps.size(); ++i)
    d.items.push_back(WheelOdds{45.f * static_cast<float>(i + 1), weightsAndSteps[i].first, weightsAndSteps[i].second});
  d.CalculateChances();
  return d;
}

// The final angle is the full turns plus the key minus half a segment: 5 * 360 + 135 - 22.5 =
// 1912.5. Dropping the whole turns leaves 112.5, the angle at which the next spin starts. Ease
// holds at 1 for progress past the end, so a long frame cannot carry the wheel beyond its target.
TEST(WheelRotation, StopsWithTheTargetsMiddleUnderThePointerAndTheNextSpinStartsThere) {
  // Segment 2 of 8 has the key 135.
  const float final = WheelRotation::FinalAngle(135.f, 5, 8);
  EXPECT_FLOAT_EQ(final, 1912.5f);
  EXPECT_FLOAT_EQ(std::fmod(final, 360.f), 112.5f);
  EXPECT_FLOAT_EQ(WheelRotation::Ease(0.f), 0.f);
  EXPECT_FLOAT_EQ(WheelRotation::Ease(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(WheelRotation::Ease(2.f), 1.f);
}

// The weights add up to 4, so the ranges end at 1/4, 2/4 and 4/4. A draw of exactly 0.25 belongs
// to both of the first two ranges, and the earlier one wins.
TEST(WheelDraw, WeightsSplitTheUnitRangeInSegmentOrderAndAnExactBorderGoesToTheFirst) {
  const WheelDraw d = DrawOf({{1, 0}, {1, 0}, {2, 0}});
  EXPECT_FLOAT_EQ(d.items[0].chanceMin, 0.f);
  EXPECT_FLOAT_EQ(d.items[0].chanceMax, 0.25f);
  EXPECT_FLOAT_EQ(d.items[1].chanceMax, 0.5f);
  EXPECT_FLOAT_EQ(d.items[2].chanceMin, 0.5f);
  EXPECT_FLOAT_EQ(d.items[2].chanceMax, 1.f);
  EXPECT_EQ(d.PickTarget(1, 0.25f), 0);
  EXPECT_EQ(d.PickTarget(1, 0.3f), 1);
  EXPECT_EQ(d.PickTarget(1, 1.f), 2);
}

TEST(WheelDraw, AForcedGiftIsItsSpinsPrizeWhateverTheDrawAndNeverDrawnOtherwise) {
  const WheelDraw d = DrawOf({{5, 0}, {100, 1}, {5, 0}});
  // By weight alone the middle segment would cover roughly 0.05 to 0.95 of the range (5, 100 and 5
  // of 110). Draws such as 0.4 and 0.5 would therefore hit it on spin 2 if a forced item were not
  // left out.
  for (float r : {0.f, 0.4f, 0.5f, 0.99f, 1.f}) {
    EXPECT_EQ(d.PickTarget(1, r), 1) << r;
    EXPECT_NE(d.PickTarget(2, r), 1) << r;
  }
}

// Removal goes by key and recalculates the ranges: weights 1 and 2 remain, so the border moves to
// 1/3.
TEST(WheelDraw, AWonSegmentLeavesTheDrawAndTheRestSpreadOverTheWholeRange) {
  WheelDraw d = DrawOf({{1, 0}, {1, 0}, {2, 0}});
  d.Remove(90.f);  // segment 1
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_FLOAT_EQ(d.items[0].chanceMax, 1.f / 3.f);
  EXPECT_FLOAT_EQ(d.items[1].chanceMin, 1.f / 3.f);
  EXPECT_FLOAT_EQ(d.items[1].chanceMax, 1.f);
  // PickTarget returns a position in items, not a segment number. After the removal position 1
  // holds key 135, so the check compares keys.
  for (float r : {0.f, 0.3f, 0.6f, 1.f}) EXPECT_NE(d.items[static_cast<size_t>(d.PickTarget(2, r))].key, 90.f);
}

// Covers the fallbacks in turn. Only an empty draw gives -1, which a caller has to check before
// using the result as an index.
TEST(WheelDraw, ASpinWhereNothingQualifiesStillHasAPrize) {
  struct Case {
    const char* what;
    WheelDraw draw;
    int spin;
    float r;
    int expected;
  };
  WheelDraw rounding = DrawOf({{1, 0}, {3, 2}, {1, 0}});
  // With the last range ending at 0.999, a draw of 1 lies above every range. Item 1 is forced to
  // spin 2, so on spin 1 the fallback has to choose item 2.
  rounding.items[2].chanceMax = 0.999f;  // a sum that fell short of 1
  const std::vector<Case> cases = {
      {"a draw above the last range goes to the unforced item that ends last", rounding, 1, 1.f, 2},
      {"every item forced to other spins: the first item", DrawOf({{1, 3}, {1, 2}}), 1, 0.5f, 0},
      {"only zero weights: the last unforced", DrawOf({{0, 0}, {0, 0}}), 1, 0.5f, 1},
      {"nothing left", WheelDraw{}, 1, 0.5f, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.draw.PickTarget(c.spin, c.r), c.expected) << c.what;
}

// Makes a paid wheel with a single gift for each given level. The levels must be passed in rising
// order, as the table reader demands of a real file.
WheelGiftConfig WheelsAt(std::vector<int> levels, int interval) {
  WheelGiftConfig c;
  for (int l : levels) c.postLevelsWheels.push_back({l, false, {{1, 0, "coins"}}});
  c.showIntervalInRandomLevels = interval;
  return c;
}

// The last listed level, 10, is where the repeating starts: an interval of 4 gives wheels at 14,
// 18, 22, 26 and 30. An interval of 0 means no wheel after the list, so it must not be used as a
// divisor.
TEST(WheelGiftConfig, WheelLevelsAreTheListedOnesThenEveryIntervalAfterTheLast) {
  const WheelGiftConfig every4 = WheelsAt({3, 6, 10}, 4);
  const WheelGiftConfig none = WheelsAt({3, 6, 10}, 0);
  EXPECT_EQ(every4.TriggerLevel(), 10);
  for (int level = 1; level <= 30; ++level) {
    const bool listed = level == 3 || level == 6 || level == 10;
    EXPECT_EQ(every4.HasWheelForLevel(level), listed || (level > 10 && (level - 10) % 4 == 0)) << level;
    EXPECT_EQ(none.HasWheelForLevel(level), listed) << level;
  }
}

TEST(WheelGiftConfig, AnUnlistedLevelGetsARandomPaidWheelOrElseAFreeOneMadePaid) {
  WheelGiftConfig c;
  c.postLevelsWheels = {{3, true, {}}, {6, false, {}}, {10, false, {}}};
  Random random(7);
  bool saw6 = false, saw10 = false;
  // Level 14 is not listed, so each call picks at random between the paid wheels of levels 6 and
  // 10. The seed is fixed, which makes the outcome of the 50 draws the same on every run.
  for (int i = 0; i < 50; ++i) {
    const auto* w = c.ChooseWheel(14, random);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->is_free);
    saw6 |= w->level_number == 6;
    saw10 |= w->level_number == 10;
  }
  EXPECT_TRUE(saw6 && saw10);
  // A listed level gets its own wheel without a draw, even when that wheel is free.
  EXPECT_EQ(c.ChooseWheel(3, random)->level_number, 3);

  WheelGiftConfig freeOnly;
  freeOnly.postLevelsWheels = {{3, true, {}}};
  auto* w = freeOnly.ChooseWheel(20, random);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->is_free);
  EXPECT_FALSE(freeOnly.postLevelsWheels[0].is_free);  // stays paid for the run
  EXPECT_EQ(WheelGiftConfig{}.ChooseWheel(3, random), nullptr);
}

// The bar runs from the previous wheel level to the next. For level 5, between 3 and 6, it moves
// from (4 - 3) / 3 to (5 - 3) / 3.
TEST(WheelProgress, FillsTowardsTheNextWheel) {
  WheelGiftConfig c = WheelsAt({3, 6}, 4);
  c.m_openWheelLevel = 3;
  WheelProgress p;
  ASSERT_TRUE(WheelProgressFor(c, 5, &p));
  EXPECT_FLOAT_EQ(p.startFill, 1.f / 3.f);
  EXPECT_FLOAT_EQ(p.endFill, 2.f / 3.f);
  EXPECT_EQ(WheelPercentText(p.endFill), "67%");
  EXPECT_EQ(WheelPercentText(0.125f), "12%");  // a half goes to the even neighbour
  EXPECT_FALSE(WheelProgressFor(c, 2, &p));   // below the opening level
  // The next wheel after 6 comes at 6 + 4 = 10, so finishing level 10 fills the bar completely.
  ASSERT_TRUE(WheelProgressFor(c, 10, &p));   // beyond the list: every 4 levels
  EXPECT_FLOAT_EQ(p.endFill, 1.f);
  c.showIntervalInRandomLevels = 0;
  EXPECT_FALSE(WheelProgressFor(c, 7, &p));  // no further wheel exists
}

// Each entry breaks one rule, and the message must name the place of the fault. Contains lets the
// reader report further errors beside the expected one.
TEST(WheelTables, BrokenTablesAreRefusedWithTheFileAndEntry) {
  struct Case {
    const char* json;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {R"({"configs": []})", "config/wheel.json: configs: at least one wheel configuration is needed"},
      {R"({"configs": [{"postLevelsWheels": [{"level_number": 6, "gifts": [{"weight": 1, "gift_id": "a"}]},
                                             {"level_number": 3, "gifts": [{"weight": 1, "gift_id": "a"}]}]}]})",
       "configs[0].postLevelsWheels[1].level_number: level 3 after level 6: the list must rise"},
      {R"({"configs": [{"postLevelsWheels": [{"level_number": 3, "gifts": [{"weight": -1, "gift_id": "a"}]}]}]})",
       "gifts[0].weight: a weight cannot be negative"},
      {R"({"wheelSegmentsCount": 2, "configs": [{"postLevelsWheels": [{"level_number": 3, "gifts": [
            {"weight": 1, "gift_id": "a"}, {"weight": 1, "gift_id": "a"}, {"weight": 1, "gift_id": "a"}]}]}]})",
       "3 gifts on a wheel of 2 segments"},
      {R"({"configs": [{"m_maxTurnWheelCountFree": 0, "postLevelsWheels": [{"level_number": 3, "gifts": [
            {"weight": 1, "gift_id": "a"}]}]}]})",
       "a free wheel needs at least 1 spin"},
  };
  for (const Case& c : cases) {
    WheelTables out;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadWheelTables(Json::parse(c.json), kWheelFile, &out, &errors)) << c.json;
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.fault))) << c.json;
  }
}

// ---- the wheel on the victory screen ---------------------------------------------------

class WheelScreenTest : public test::GameFixture {
 protected:
  // Replaces the gift and wheel tables in the app's config once the game is up. Wheel entries
  // refer to a gift by its name, such as "c40", not by m_id, which both coin gifts share. The
  // entry {1, 1, "c40"} has weight 1 and is forced on spin 1, so the first spin's result is known
  // in advance.
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
    Boot();
    auto coins = [](const char* name, double value) {
      auto g = std::make_shared<CoinsGiftConfig>();
      g->name = name;
      g->m_id = "Coins";
      g->m_value = value;
      return GiftResourcesData{g, "icons/coin", ""};
    };
    app->config().gifts.m_GiftsResourcesGroups = {{{coins("c100", 100), coins("c40", 40)}}};
    WheelGiftConfig c;
    c.m_openWheelLevel = 1;
    c.showIntervalInRandomLevels = 4;
    c.postLevelsWheels = {{1, true, {{1, 0, "c100"}, {1, 1, "c40"}, {1, 0, "unknown"}}}};
    app->config().wheel.configs = {c};
  }
  // Reaches the wheel through the result screen's victory panel, so it may only be called after
  // Boot has created the manager.
  FortuneWheelManager& wheel() { return *gm().m_ResultUIScreen->m_ResultVictoryUIManager->m_FortuneWheelManager; }
};

// Follows one free spin from the opening bar to the closed wheel. The wait is split into stages,
// so that the stop, the payout and the closing are each checked in turn.
TEST_F(WheelScreenTest, AFreeSpinStopsOnTheForcedPrizePaysItMarksItTakenAndCloses) {
  auto coinsItem = app->user().GetItem<CoinsCurrency>();
  const double before = coinsItem ? coinsItem->Value() : 0.0;
  gm().m_ResultUIScreen->m_ResultVictoryUIManager->m_WheelGiftConfig = app->config().wheel.configs[0];
  gm().m_ResultUIScreen->Setup(0, true, 0, 1, false, true);
  Frames(90);  // the bar fills for a second, then the wheel opens
  ASSERT_TRUE(wheel().gameObject().activeInHierarchy());
  EXPECT_EQ(wheel().items().size(), 2u);  // the unknown gift leaves its segment empty
  EXPECT_EQ(wheel().m_spinButtonText->text, "SPIN!");
  EXPECT_FALSE(wheel().m_CloseButton->gameObject().activeSelf());  // a free wheel is left by spinning
  EXPECT_EQ(EventCount("wheel_show"), 1);
  wheel().TurnButton->Click();
  EXPECT_TRUE(wheel().turning());
  EXPECT_EQ(wheel().targetSegment(), 1);
  // Segment 1 has key 90, and five turns add 1800. Taking off half a segment gives 1867.5, and
  // without the full turns the next start is 67.5.
  EXPECT_FLOAT_EQ(wheel().finalAngle(), 90.f + 1800.f - 22.5f);
  wheel().TurnButton->Click();  // a press while turning does not spin again
  EXPECT_EQ(wheel().spins(), 1);
  Frames(60 * 4);
  EXPECT_FALSE(wheel().turning());
  EXPECT_FLOAT_EQ(wheel().Circle->angle(), 1867.5f);
  EXPECT_FLOAT_EQ(wheel().startAngle(), 67.5f);
  Frames(60 * 3);
  // Looked up again because the user may have had no coins item before the spin, in which case the
  // earlier pointer is null.
  coinsItem = app->user().GetItem<CoinsCurrency>();
  ASSERT_NE(coinsItem, nullptr);
  EXPECT_DOUBLE_EQ(coinsItem->Value(), before + 40);
  WheelItem* won = wheel().items()[1].get();
  ASSERT_NE(won, nullptr);
  EXPECT_TRUE(won->applied());
  ASSERT_NE(won->check(), nullptr);
  EXPECT_TRUE(won->check()->activeSelf());
  EXPECT_EQ(EventCount("wheel_collect"), 1);
  Frames(60);
  EXPECT_FALSE(wheel().gameObject().activeInHierarchy());  // the one free spin is used
}

TEST_F(WheelScreenTest, APaidSpinWithoutAVideoIsRefusedAndChangesNothing) {
  // The flag is cleared before the config is handed to the panel, so the wheel opens as a paid
  // one.
  app->config().wheel.configs[0].postLevelsWheels[0].is_free = false;
  gm().m_ResultUIScreen->m_ResultVictoryUIManager->m_WheelGiftConfig = app->config().wheel.configs[0];
  gm().m_ResultUIScreen->Setup(0, true, 0, 1, false, true);
  Frames(90);
  ASSERT_TRUE(wheel().gameObject().activeInHierarchy());
  EXPECT_TRUE(wheel().m_CloseButton->gameObject().activeSelf());  // a paid wheel may be left
  // Another video takes the network's only one: none is available now.
  TolmarAdsManagerProxy::TryShowRewardedVideo(*world, nullptr, nullptr, nullptr, nullptr, "gift");
  Frames(1);
  ASSERT_FALSE(TolmarAdsManager::Instance(*world)->IsRewardedVideoAvailable());
  int refused = 0;
  // The handler refers to a local counter, while the wheel lives on until TearDown. It is
  // therefore removed before the test ends.
  auto token = wheel().OnCantClaimEvent.Add([&] { ++refused; });
  wheel().TurnWheel();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(wheel().spins(), 0);
  EXPECT_FALSE(wheel().turning());
  EXPECT_FALSE(wheel().IsRewardVideoUnderShowing());
  EXPECT_EQ(wheel().itemsLeft(), 2u);
  wheel().OnCantClaimEvent.Remove(token);
  // Turns the delay from seconds into frames at 60 per second. The close button has to be
  // pressable before the click below can have an effect.
  Frames(static_cast<int>(60 * wheel().m_CloseButtonAppearanceDelay));  // the close button comes
  wheel().m_CloseButton->Click();  // closing hands the screen back to the victory panel
  Frames(60);
  EXPECT_FALSE(wheel().gameObject().activeInHierarchy());
  EXPECT_TRUE(gm().m_ResultUIScreen->m_ResultVictoryUIManager->defaultGroup->activeInHierarchy());
}

TEST_F(WheelScreenTest, APaidWheelsCloseButtonComesAfterItsDelayEachTimeASpinIsOffered) {
  app->config().wheel.configs[0].postLevelsWheels[0].is_free = false;
  gm().m_ResultUIScreen->m_ResultVictoryUIManager->m_WheelGiftConfig = app->config().wheel.configs[0];
  gm().m_ResultUIScreen->Setup(0, true, 0, 1, false, true);
  // Steps one frame at a time to stop on the frame the wheel opens. A fixed wait would use up an
  // unknown part of the button's delay and upset the counting below.
  for (int i = 0; i < 120 && !wheel().gameObject().activeInHierarchy(); ++i) Frames(1);
  ASSERT_TRUE(wheel().gameObject().activeInHierarchy());
  UiButton& close = *wheel().m_CloseButton;
  const int delay = static_cast<int>(60 * wheel().m_CloseButtonAppearanceDelay);
  // The helper below first runs delay - 10 frames, which has to be a positive number.
  ASSERT_GT(delay, 10);
  // Offered: the close button is there, out of sight and not pressable, until its delay has passed.
  auto waitsThenComes = [&](const char* when) {
    // Looks ten frames before the delay ends and again eleven after it, since 1 + 20 more frames
    // follow. With a delay of 120 frames that means frames 110 and 131, which leaves room for a
    // frame or two of difference.
    Frames(delay - 10);
    EXPECT_FALSE(close.interactable) << when;
    EXPECT_FALSE(wheel().closeButtonAppeared()) << when;
    EXPECT_FALSE(wheel().m_CloseButtonAnimator->GetBool("active")) << when;
    close.Click();
    Frames(1);
    EXPECT_TRUE(wheel().gameObject().activeInHierarchy()) << when;  // an early press closes nothing
    Frames(20);
    EXPECT_TRUE(close.interactable) << when;
    EXPECT_TRUE(wheel().m_CloseButtonAnimator->GetBool("active")) << when;
  };
  waitsThenComes("first offer");
  // A paid spin takes it away; once the wheel stops and offers the next spin it waits again.
  wheel().TurnWheel();
  // Checked without running a frame: the button must be blocked as soon as the spin is requested,
  // before the video has played.
  EXPECT_FALSE(close.interactable);
  EXPECT_FALSE(wheel().m_CloseButtonAnimator->GetBool("active"));
  // The spin is counted only after the video, so this waits for the count, for at most 40 seconds
  // of game time. The next loop ends on the frame the wheel stops, where the second delay starts
  // to count.
  for (int i = 0; i < 60 * 40 && wheel().spins() == 0; ++i) Frames(1);  // the video plays
  ASSERT_EQ(wheel().spins(), 1);
  for (int i = 0; i < 60 * 10 && wheel().turning(); ++i) Frames(1);
  ASSERT_FALSE(wheel().turning());
  ASSERT_EQ(wheel().itemsLeft(), 1u);
  waitsThenComes("second offer");
  close.Click();
  Frames(60);
  EXPECT_FALSE(wheel().gameObject().activeInHierarchy());
}

TEST_F(WheelScreenTest, AWonCharacterShowsAsItsModelOverTheWheelUntilTheWheelGoes) {
  // The fixture's asset folder holds only what WriteAssets made, so the models are copied in
  // before the wheel needs them.
  std::filesystem::copy(FW_SOURCE_DIR "/assets/templates/Gifts", dir.path() / "templates/Gifts",
                        std::filesystem::copy_options::recursive);  // the prizes' models
  // The wheel finds this gift by the name "robot", while m_id is the item the user owns after
  // winning it.
  auto robot = std::make_shared<CharacterGiftConfig>();
  robot->name = "robot";
  robot->m_id = "character_10";
  app->config().gifts.m_GiftsResourcesGroups[0].giftResourcesDatas.push_back({robot, "icons/gift", ""});
  app->config().wheel.configs[0].postLevelsWheels[0].gifts = {{1, 0, "c100"}, {1, 1, "robot"}};
  gm().m_ResultUIScreen->m_ResultVictoryUIManager->m_WheelGiftConfig = app->config().wheel.configs[0];
  gm().m_ResultUIScreen->Setup(0, true, 0, 1, false, true);
  Frames(90);
  ASSERT_TRUE(wheel().gameObject().activeInHierarchy());
  EXPECT_FALSE(wheel().m_Camera3DTransform->activeSelf());  // no prize, no prize camera
  wheel().TurnButton->Click();
  // 260 frames, a little over four seconds, end while the prize is still on show. The checks that
  // follow need its model and card to be active.
  Frames(60 * 3 + 60 + 20);  // the turn, the wheel steps aside, the card pops in
  ASSERT_TRUE(wheel().showingReward());
  EXPECT_NE(app->user().GetItem("character_10"), nullptr);
  EXPECT_TRUE(wheel().m_RewardCard->activeInHierarchy());
  EXPECT_EQ(&wheel().m_RewardUI3DObject->m_Camera->gameObject(), wheel().m_Camera3DTransform);
  test::ExpectPrizeModelInItsCard(*world, *wheel().m_RewardUI3DObject);
  EXPECT_FALSE(wheel().m_RewardIcon->gameObject().activeSelf());
  Frames(60 * 5);  // the one free spin is used: the wheel goes, and its prize with it
  EXPECT_FALSE(wheel().gameObject().activeInHierarchy());
}

// The start of the shipped game runs the wheel's loading step with the others.
TEST(WheelBoot, TheGamesStartRunsTheWheelsLoader) {
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  ManualClock clock;
  SeededRandomSource random{7};
  // The world is given pointers to the clock, random source and preferences, so they are declared
  // before it and outlive it. The app and runner come after the world and are destroyed first.
  World world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
  GameApp app(world, FW_SOURCE_DIR "/assets");
  headless::HeadlessRunner runner(world, 1.f / 60.f);
  std::vector<std::string> errors;
  ASSERT_TRUE(app.Boot(&errors)) << (errors.empty() ? "" : errors.front());
  // The manager appears only after some frames, so the loop runs until it exists, with a limit of
  // 90 frames in case it never does.
  for (int i = 0; i < 90 && !app.manager(); ++i) runner.Frame();
  LoadingController* loading = LoadingController::Instance(world);
  ASSERT_NE(loading, nullptr);
  LoadingFortuneWheel* wheelLoader = nullptr;
  // The loaders are held as base pointers, so the wheel's is found by its type. If it is not in
  // the list the pointer stays null and the test stops at the assertion.
  for (Loading* l : loading->m_loaders)
    if (auto* w = dynamic_cast<LoadingFortuneWheel*>(l)) wheelLoader = w;
  ASSERT_NE(wheelLoader, nullptr);
  EXPECT_TRUE(wheelLoader->ran());
  EXPECT_TRUE(loading->LoadModule(wheelLoader->Name()));  // and it can be run again by its name
}

}  // namespace
}  // namespace fw
