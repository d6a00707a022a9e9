/*
 * Checks the gifts given after won levels, from the rules in the configuration to the window the
 * player sees. The plain tests cover which levels give gifts, the order in which gifts are handed
 * out and the errors for broken tables. The fixture tests boot a game, put a small catalogue and
 * gift sequence into its configuration, open the result screen and click through the window. They
 * then compare the player's items, the sent events and the stored sequence index, which moves on
 * with each gift handed out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "ads/tolmar_ads_manager.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "gifts/gifts_config.h"
#include "gifts/gifts_manager.h"
#include "meta/currency.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "support/game_fixture.h"
#include "engine/ui/ui_image.h"
#include "support/prize_model_checks.h"
#include "workshop/character.h"

namespace fw {
namespace {

using ::testing::HasSubstr;

// The name is what a gift table refers to, while the id is the same for every coin gift, whatever
// its amount.
std::shared_ptr<CoinsGiftConfig> Coins(const char* name, double value) {
  auto g = std::make_shared<CoinsGiftConfig>();
  g->name = name;
  g->m_id = "Coins";
  g->m_value = value;
  return g;
}

std::shared_ptr<CharacterGiftConfig> Character(const char* name, const char* id) {
  auto g = std::make_shared<CharacterGiftConfig>();
  g->name = name;
  g->m_id = id;
  return g;
}

// Level 3 gives up to two free gifts and level 10 one that is not free. The period sets how often
// gifts recur after level 10.
GiftsConfig Table(int period) {
  GiftsConfig c;
  c.postLevelsGifts = {{3, 2, true}, {10, 1, false}};
  c.giftShowAfterRandomLevel = period;
  return c;
}

TEST(GiftsConfig, GiftLevelsAreTheTablesThenEveryPeriodAfterItsLastLevel) {
  struct Case {
    int period;
    int level;  // 1-based
    bool window;
    int maxGifts;  // 0: no row
    bool free;
  };
  // With period 7, levels 17 and 24 are 10 + 7 and 10 + 14, while 11 falls between. With period 0
  // nothing follows the table, so 17 gives no gift.
  const std::vector<Case> cases = {
      {7, 3, true, 2, true},    {7, 10, true, 1, false}, {7, 17, true, 1, false}, {7, 24, true, 1, false},
      {7, 11, false, 0, false}, {7, 4, false, 0, false}, {0, 3, true, 2, true},    {0, 10, true, 1, false},
      {0, 17, false, 0, false},
  };
  Random random(3);
  for (const Case& c : cases) {
    const GiftsConfig t = Table(c.period);
    // The table counts levels from 1 and the calls take a zero-based index, hence the minus one.
    EXPECT_EQ(t.CanShowGiftWindow(c.level - 1), c.window) << c.period << " " << c.level;
    const PostLevelGifts* row = t.FindRow(c.level - 1, random);
    EXPECT_EQ(row ? row->max_gifts_count : 0, c.maxGifts) << c.period << " " << c.level;
    if (row) EXPECT_EQ(row->is_free, c.free) << c.level;
  }
}

TEST(GiftsConfig, TheSequenceIsHandedOutInOrderThenRepeatsItsFirstGift) {
  GiftsConfig c;
  c.m_gifts = {Coins("a", 10), Coins("b", 20)};
  MemoryPreferences prefs;
  std::vector<std::string> got;
  // Stored indexes 0 and 1 give a and b; 2 and 3 lie past the end and give the first gift again,
  // not a second round of the sequence. The index still grows, to 4.
  for (int i = 0; i < 4; ++i) got.push_back(c.TakeNextGift(prefs)->name);
  EXPECT_THAT(got, ::testing::ElementsAre("a", "b", "a", "a"));
  EXPECT_EQ(prefs.GetInt(GiftsConfig::kIndexKey), 4);
  prefs.SetInt(GiftsConfig::kIndexKey, -5);  // a stored value this game never writes
  // A negative index is taken as the start: the first gift comes out and 1 is stored.
  EXPECT_EQ(c.TakeNextGift(prefs)->name, "a");
  EXPECT_EQ(prefs.GetInt(GiftsConfig::kIndexKey), 1);
}

TEST(GiftsConfig, BrokenTablesAreRefusedWithTheFileAndEntry) {
  GiftsResources catalogue;
  catalogue.m_GiftsResourcesGroups = {{{{Coins("coins_small", 100), "icons/coin", ""}}}};
  struct Case {
    const char* json;
    const char* fault;
  };
  // The second entry names no period, so its error also relies on the default being above 0.
  const std::vector<Case> cases = {
      {R"({"m_gifts": ["coins_smal"], "postLevelsGifts": [{"level_number": 3, "max_gifts_count": 1}]})",
       "config/post_level_gifts.json: m_gifts[0]: 'coins_smal' is no gift of the catalogue"},
      {R"({"m_gifts": ["coins_small"], "postLevelsGifts": []})",
       "postLevelsGifts: the level table is empty while giftShowAfterRandomLevel is above 0"},
      {R"({"m_gifts": ["coins_small"], "postLevelsGifts": [{"level_number": 3, "max_gifts_count": 0}]})",
       "postLevelsGifts[0].max_gifts_count: 0: a gift window gives at least 1 gift"},
  };
  for (const Case& c : cases) {
    GiftsConfig out;
    std::vector<std::string> errors;
    EXPECT_FALSE(ReadGiftsConfig(Json::parse(c.json), kPostLevelGiftsFile, catalogue, &out, &errors)) << c.json;
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr(c.fault))) << c.json;
  }
}

// ---- the gift window after a won level -----------------------------------------------

class GiftWindowTest : public test::GameFixture {
 protected:
  // The assets and prize models are on disk before the boot, while the gift settings are replaced
  // afterwards in the running app's configuration.
  void SetUp() override {
    WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1}}, {{0}});
    std::filesystem::copy(FW_SOURCE_DIR "/assets/templates/Gifts", dir.path() / "templates/Gifts",
                          std::filesystem::copy_options::recursive);  // the prizes' models
    Boot();
    auto coins = Coins("coins_small", 100);
    auto robot = Character("robot", "character_10");
    app->config().gifts.m_GiftsResourcesGroups = {{{{coins, "icons/coin", ""}, {robot, "icons/gift", ""}}}};
    GiftsConfig& c = app->config().postLevelGifts;
    // This assignment replaces the whole configuration, so the gift sequence has to be filled in
    // after it.
    c = Table(7);
    c.m_gifts = {coins, robot};
  }
  GiftsManager& gifts() { return *gm().m_ResultUIScreen->m_GiftsManager; }
  // Searches from the newest event backwards, so after two gifts it finds the second one's event.
  // Gives null when no event has that name.
  const SentEvent* Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
};

TEST_F(GiftWindowTest, TwoFreeGiftsInARowPayCoinsThenGiveEquipAndSaveAnItem) {
  // A player without a coins item counts as having 0, so the later check measures just the 100
  // gained.
  const double before = app->user().GetItem<CoinsCurrency>() ? app->user().GetItem<CoinsCurrency>()->Value() : 0.0;
  // Index 2 is level 3, whose row allows two free gifts.
  gm().m_ResultUIScreen->Setup(2, true, 0, 1, false, false);  // after the 3rd level
  ASSERT_TRUE(gifts().windowShown());
  EXPECT_FALSE(gm().m_ResultUIScreen->m_ResultVictoryUIManager->gameObject().activeInHierarchy());
  EXPECT_EQ(gifts().m_OpenFreeButtonText->text, "OPEN!");
  EXPECT_EQ(EventCount("gift_show"), 1);

  gifts().m_OpenFreeButton->Click();
  Frames(60 * 3);  // the box opens, the coins fly and land
  EXPECT_DOUBLE_EQ(app->user().GetItem<CoinsCurrency>()->Value(), before + 100);
  EXPECT_EQ(app->user().GetItems<CoinsCurrency>().size(), 1u);  // merged into the one coins item
  ASSERT_NE(Last("gift_collect"), nullptr);
  EXPECT_EQ(Last("gift_collect")->params["index"], 1.0);
  ASSERT_TRUE(gifts().m_OpenFreeButton->gameObject().activeInHierarchy());
  EXPECT_EQ(gifts().m_OpenFreeButtonText->text, "ONE MORE!");

  gifts().m_OpenFreeButton->Click();
  Frames(60);
  const SentEvent* collect = Last("gift_collect");
  ASSERT_NE(collect, nullptr);
  // The type is checked separately because an integer 2 would also compare equal to 2.0.
  EXPECT_TRUE(collect->params["index"].is_number_float());
  EXPECT_EQ(collect->params["index"], 2.0);
  EXPECT_EQ(collect->params["value"], "character_10");
  EXPECT_NE(app->user().GetItem("character_10"), nullptr);
  bool equipped = false;
  // Empty slots are skipped before their id is read.
  for (const auto& e : app->user().UserModel().EquippedItems) equipped |= e && e->Id() == "character_10";
  EXPECT_TRUE(equipped);
  // Saved at once: the index has moved on, so a gift not written now would be lost.
  EXPECT_THAT(prefs.GetString("User"), HasSubstr("character_10"));
  EXPECT_EQ(prefs.GetInt(GiftsConfig::kIndexKey), 2);
  // The item shows as its turning model over the interface, in place of its icon.
  test::ExpectPrizeModelInItsCard(*world, *gifts().m_RewardView);
  EXPECT_FALSE(gifts().m_RewardIcon->gameObject().activeSelf());

  Frames(60 * 4);  // two gifts were the row's limit: the window closes, the victory panel follows
  EXPECT_FALSE(gifts().windowShown());
  EXPECT_TRUE(gm().m_ResultUIScreen->m_ResultVictoryUIManager->gameObject().activeInHierarchy());
}

TEST_F(GiftWindowTest, AVideoGiftWithoutAVideoShowsTheNoticeAndOffersTheButtonAgain) {
  // Index 9 is level 10, whose row is not free, so the video button shows instead of the free one.
  gm().m_ResultUIScreen->Setup(9, true, 0, 1, false, false);  // after the 10th level: one video gift
  ASSERT_TRUE(gifts().windowShown());
  EXPECT_FALSE(gifts().m_OpenFreeButton->gameObject().activeSelf());
  ASSERT_TRUE(gifts().m_OpenButton->gameObject().activeSelf());
  int refused = 0;
  auto token = gifts().OnCantClaimEvent.Add([&] { ++refused; });
  // Another video takes the network's only one: none is available now.
  TolmarAdsManagerProxy::TryShowRewardedVideo(*world, nullptr, nullptr, nullptr, nullptr, "wheel_spin");
  Frames(1);
  // Without this precondition the click could start a video and the refusal would go untested.
  ASSERT_FALSE(TolmarAdsManager::Instance(*world)->IsRewardedVideoAvailable());
  gifts().m_OpenButton->Click();
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(gifts().m_OpenButton->gameObject().activeSelf());
  EXPECT_EQ(prefs.GetInt(GiftsConfig::kIndexKey), 0);  // nothing handed out
  // The handler holds a reference to the local counter, so it is removed before that counter goes
  // out of scope.
  gifts().OnCantClaimEvent.Remove(token);
}

}  // namespace
}  // namespace fw
