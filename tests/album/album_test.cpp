/*
 * Checks the album from its data to its screen: how a tab's items are split into pages, which of
 * them count as owned or can be won, how the configuration is read, and how the shipped scene
 * behaves under taps and drags. The early tests call the free functions on hand-made tabs and a
 * bare User. AlbumScreenTest boots the whole GameApp, swaps in the test's tabs before the album is
 * shown, and feeds input through the headless runner's script. Its tests then compare three views
 * of the same unlock: the widgets, the User in memory and the saved player in the preferences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album/album_config.h"
#include "album/album_items.h"
#include "album/album_ui_manager.h"
#include "album/album_widgets.h"
#include "album/array_ext.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "frame/modules_controller.h"
#include "meta/currency.h"
#include "meta/ui/notification_panel_view.h"
#include "root/game_app.h"

namespace fw {
namespace {

using Type = AlbumConfig::EAlbumItemType;
using Unlock = AlbumConfig::EAldumUnlockType;

// Catalogue lookup goes by name and album lookup by m_id, so both are given the same text.
std::shared_ptr<GiftConfig> Gift(const std::string& id, AlbumItemGiftConfig::EKind kind) {
  auto g = std::make_shared<AlbumItemGiftConfig>();
  g->m_id = g->name = id;
  g->m_kind = kind;
  return g;
}

// A tab of `random` unlockRandom and `selectOnly` selectOnly knives, listed
// in reverse order of their `order` so that sorting shows.
AlbumConfig::AlbumItemsData Tab(int random, int selectOnly, int undefinedItems = 0) {
  AlbumConfig::AlbumItemsData tab;
  tab.tabName = "KNIVES";
  tab.eAldumUnlockType = Unlock::softMoney;
  tab.softMoneyCount = 500;
  // Numbers run on across the three kinds so that ids stay unique: Tab(10, 3, 2) gives knife_1 to
  // knife_3 as selectOnly, knife_4 to knife_13 as unlockRandom and knife_14 and knife_15 as
  // undefined.
  int n = 0;
  auto add = [&](int count, Type type) {
    for (int i = count; i >= 1; --i)
      tab.AlbumItems.push_back({Gift("knife_" + std::to_string(++n), AlbumItemGiftConfig::EKind::knife), type, i});
  };
  // selectOnly goes in first although it is shown last, so a missing sort by kind would show as
  // well.
  add(selectOnly, Type::selectOnly);
  add(random, Type::unlockRandom);
  add(undefinedItems, Type::undefined);
  return tab;
}

TEST(AlbumPagesTest, PagesHoldNineAndTheTwoKindsNeverShareOne) {
  // 10 + 3 gives 9, 1 and 3: the page with a single unlockRandom item is not filled up with
  // selectOnly ones, because the two kinds are paged apart.
  struct Case {
    int random, selectOnly;
    std::vector<size_t> sizes;
  } cases[] = {{10, 3, {9, 1, 3}}, {9, 0, {9}}, {0, 2, {2}}, {4, 5, {4, 5}}, {19, 10, {9, 9, 1, 9, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.random << " + " << c.selectOnly);
    const auto tab = Tab(c.random, c.selectOnly, 2);  // the two undefined items are never shown
    const auto pages = BuildAlbumPages(tab);
    std::vector<size_t> sizes;
    for (const auto& p : pages) sizes.push_back(p.albumItems.size());
    EXPECT_EQ(sizes, c.sizes);
    // unlockRandom first, each kind by order, a page of one kind only.
    std::vector<std::pair<Type, int>> shown;
    for (const auto& p : pages) {
      for (const auto* item : p.albumItems) {
        EXPECT_EQ(item->eAlbumItemType, p.albumItems.front()->eAlbumItemType);
        shown.emplace_back(item->eAlbumItemType, item->order);
      }
    }
    // Pairs compare by type first and by order within a type, so one check covers both; it counts
    // on unlockRandom coming before selectOnly in the enum.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  }
}

TEST(AlbumPagesTest, ThePageGridTakesTheColumnsOfTheSmallestSquareThatHoldsItsCells) {
  // Five cells need 3 columns because a 2 x 2 square holds four. An empty page still gets one
  // column.
  const std::pair<int, int> cases[] = {{9, 3}, {5, 3}, {4, 2}, {1, 1}, {2, 2}, {3, 2}, {0, 1}};
  for (const auto& [cells, columns] : cases) EXPECT_EQ(AlbumGridColumns(cells), columns) << cells;
}

TEST(ArrayExtTest, ShuffleKeepsEveryElementAndSubArrayClipsAtTheEnd) {
  Random random(3);
  const std::vector<int> data{1, 2, 3, 4, 5, 6, 7, 8};
  auto shuffled = ArrayExt::Shuffle(data, random);
  EXPECT_NE(shuffled, data);  // with this seed the order changes
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, data);
  // From index 6 only two of the five requested elements exist, and those are returned; a start
  // beyond the end gives an empty result.
  EXPECT_EQ(ArrayExt::SubArray(data, 6, 5), (std::vector<int>{7, 8}));
  EXPECT_TRUE(ArrayExt::SubArray(data, 9, 2).empty());
}

// A player alone, without the game around it.
struct LonePlayer : ::testing::Test {
  // One coin short of 500, the price the tests try first.
  LonePlayer() : user(clock, timers) {
    auto coins = std::make_shared<CoinsCurrency>();
    coins->SetValue(499);
    user.AddItem(coins);
  }
  ManualClock clock;
  FrameTimers timers;
  // Declared after clock and timers, which its constructor takes, so that both are alive for as
  // long as it is.
  User user;
};

TEST_F(LonePlayer, AnItemOfValueZeroIsLockedAndStaysACandidate) {
  auto tab = Tab(3, 0);
  const auto pages = BuildAlbumPages(tab);
  const auto& items = pages[0].albumItems;
  auto owned = items[0]->giftConfig->GetGiftItem();
  user.AddItem(owned);
  auto zero = items[1]->giftConfig->GetGiftItem();
  // Held but worth nothing: the item is in the player's list, yet counts as locked and can still
  // be won.
  zero->SetValue(0);
  user.AddItem(zero);
  EXPECT_TRUE(IsAlbumItemOwned(*items[0], user));
  EXPECT_FALSE(IsAlbumItemOwned(*items[1], user));
  // Both the item held at zero and the one never held are left to win; the one held with a value
  // is out.
  EXPECT_THAT(AlbumUnlockCandidates(pages[0], user), testing::ElementsAre(items[1], items[2]));
  user.EquipItem(*owned->Id());
  EXPECT_TRUE(IsAlbumItemEquipped(*items[0], user));
  EXPECT_FALSE(IsAlbumItemEquipped(*items[1], user));
}

TEST_F(LonePlayer, CoinsBelowThePriceBuyNothingAndThePriceExactlyBuysTheWinner) {
  auto tab = Tab(2, 0);
  const auto& winner = tab.AlbumItems[0];
  EXPECT_FALSE(PayCoinsAndGrant(user, 500, winner));
  EXPECT_DOUBLE_EQ(user.GetItem<CoinsCurrency>()->Value(), 499);
  EXPECT_EQ(user.GetItem(winner.id()), nullptr);
  // The comparison includes equality: 499 coins pay a price of 499 and leave 0.
  EXPECT_TRUE(PayCoinsAndGrant(user, 499, winner));
  EXPECT_DOUBLE_EQ(user.GetItem<CoinsCurrency>()->Value(), 0);
  ASSERT_NE(user.GetItem(winner.id()), nullptr);
  EXPECT_NE(dynamic_cast<KnifeSkinItem*>(user.GetItem(winner.id()).get()), nullptr);
}

TEST(AlbumConfigTest, ReadsTabsOfCatalogueGiftsAndNamesEveryFaultWithItsEntry) {
  const Json giftsJson = Json::parse(R"({"m_GiftsResourcesGroups": [{"giftResourcesDatas": [
      {"giftConfig": {"type": "AlbumItemGiftConfig", "name": "k1", "m_id": "knife_01", "m_kind": "knife"},
       "giftIconSprite": "icons/album/knife_01"},
      {"giftConfig": {"type": "AlbumItemGiftConfig", "name": "t1", "m_id": "table_01", "m_kind": "table"},
       "giftIconSprite": "icons/album/table_01"}]}]})");
  GiftsResources gifts;
  std::vector<std::string> errors;
  // The album's readers teach the catalogue the AlbumItemGiftConfig type used in the JSON.
  ASSERT_TRUE(GiftsResources::Read(giftsJson, "config/gifts.json", &gifts, &errors, AlbumGiftConfigReaders()));
  EXPECT_NE(dynamic_cast<TableSkinItem*>(gifts.GetGiftConfig("t1")->GetGiftItem().get()), nullptr);

  AlbumConfig config;
  // The second tab has no price and its item no order: videos need no price, and order may be left
  // out.
  ASSERT_TRUE(AlbumConfig::Read(Json::parse(R"({"AlbumItemsDatas": [
      {"tabName": "KNIVES", "eAldumUnlockType": "softMoney", "softMoneyCount": 300,
       "AlbumItems": [{"giftConfig": "k1", "eAlbumItemType": "unlockRandom", "order": 2}]},
      {"tabName": "TABLES", "eAldumUnlockType": "adWatch",
       "AlbumItems": [{"giftConfig": "t1", "eAlbumItemType": "selectOnly"}]}]})"),
                                "config/album.json", gifts, &config, &errors))
      << errors.front();
  ASSERT_EQ(config.AlbumItemsDatas.size(), 2u);
  EXPECT_DOUBLE_EQ(config.AlbumItemsDatas[0].softMoneyCount, 300);
  // Found by the item id table_01, whereas the tab refers to the gift by its name t1.
  ASSERT_NE(config.GetAlbumItem("table_01"), nullptr);
  EXPECT_EQ(config.GetAlbumItem("table_01")->eAlbumItemType, Type::selectOnly);
  EXPECT_EQ(config.GetAlbumItem("knife_02"), nullptr);

  // Start of a valid coin tab, left open after "AlbumItems" so that each case adds its own items
  // and closing brackets.
  const char* tab = R"({"tabName": "T", "eAldumUnlockType": "softMoney", "softMoneyCount": 1, "AlbumItems": )";
  struct Case {
    std::string json;
    const char* error;
  } cases[] = {
      {std::string(R"({"AlbumItemsDatas": [)") + tab + R"([{"giftConfig": "nope", "eAlbumItemType": "unlockRandom"}]}]})",
       "config/album.json: AlbumItemsDatas[0].AlbumItems[0].giftConfig: 'nope' names no gift of config/gifts.json"},
      {std::string(R"({"AlbumItemsDatas": [)") + tab + R"([{"giftConfig": "k1", "eAlbumItemType": "random"}]}]})",
       "config/album.json: AlbumItemsDatas[0].AlbumItems[0].eAlbumItemType: 'random' is no album item type "
       "(undefined, unlockRandom, selectOnly)"},
      {std::string(R"({"AlbumItemsDatas": [)") + tab + R"([{"giftConfig": "k1", "eAlbumItemType": "undefined"}]}]})",
       "config/album.json: AlbumItemsDatas[0].AlbumItems: the tab shows no item"},
      {R"({"AlbumItemsDatas": [{"tabName": "T", "eAldumUnlockType": "softMoney", "AlbumItems": [
          {"giftConfig": "k1", "eAlbumItemType": "unlockRandom"}]}]})",
       "config/album.json: AlbumItemsDatas[0].softMoneyCount: a tab that sells unlocks for coins needs its price"},
      {std::string(R"({"AlbumItemsDatas": [)") + tab + R"([{"giftConfig": "k1", "eAlbumItemType": "unlockRandom"}]},)" +
           tab + R"([{"giftConfig": "k1", "eAlbumItemType": "selectOnly"}]}]})",
       "config/album.json: AlbumItemsDatas[1].AlbumItems[0].giftConfig: the item 'knife_01' is on an earlier tab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    errors.clear();
    // A failed read must leave its target alone, so a filled copy goes in and has to keep its two
    // tabs.
    AlbumConfig untouched = config;
    EXPECT_FALSE(AlbumConfig::Read(Json::parse(c.json), "config/album.json", gifts, &untouched, &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.front(), testing::StartsWith(c.error));
    EXPECT_EQ(untouched.AlbumItemsDatas.size(), 2u);
  }

  errors.clear();
  EXPECT_FALSE(GiftsResources::Read(Json::parse(R"({"m_GiftsResourcesGroups": [{"giftResourcesDatas": [
      {"giftConfig": {"type": "AlbumItemGiftConfig", "m_id": "knife_01", "m_kind": "spoon"}, "giftIconSprite": "x"}]}]})"),
                                    "config/gifts.json", &gifts, &errors, AlbumGiftConfigReaders()));
  EXPECT_THAT(errors, testing::ElementsAre("config/gifts.json: m_GiftsResourcesGroups[0].giftResourcesDatas[0]."
                                           "giftConfig.m_kind: 'spoon' is no album item kind (knife, table)"));
}

// The shipped album scene, shown on its own over the shipped configuration,
// with the album's tabs replaced by the test's.
class AlbumScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;
  // Brings the album up over the given tabs and coin balance. A failed ASSERT leaves only this
  // helper, not the test that called it, so ui can still be null afterwards.
  void Boot(std::vector<AlbumConfig::AlbumItemsData> tabs, double coins) {
    world = std::make_unique<World>(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
    app = std::make_unique<GameApp>(*world, FW_SOURCE_DIR "/assets");
    runner = std::make_unique<headless::HeadlessRunner>(*world, kDt);
    std::vector<std::string> errors;
    ASSERT_TRUE(app->Boot(&errors, "Album")) << (errors.empty() ? "" : errors.front());
    for (auto& tab : tabs)
      for (auto& item : tab.AlbumItems) {
        // The catalogue's own gift of that id, so that icons resolve.
        auto gift = app->config().gifts.GetGiftConfig(item.giftConfig->m_id);
        ASSERT_NE(gift, nullptr) << item.giftConfig->m_id;
        item.giftConfig = gift;
      }
    // Has to be in place before the Album module is shown and the frames run, as the screen fills
    // itself from these tabs.
    app->config().album.AlbumItemsDatas = std::move(tabs);
    auto c = std::make_shared<CoinsCurrency>();
    c->SetValue(coins);
    app->user().AddItem(c);
    // The game the back button returns to.
    toast = world->CreateObject("Toast")->AddComponent<NotificationPanelView>();
    core = world->CreateObject("Core UI");
    // Core is registered with no more than a game object, and hidden, so that the back button has
    // a module to show.
    app->modulesController().AddModule(std::make_shared<ModuleInstance>("Core", nullptr, nullptr, core));
    app->modulesController().HideModule("Core");
    app->modulesController().ShowModule("Album");
    runner->Frames(3);
    ui = world->FindObjectOfType<AlbumUIManager>();
    ASSERT_NE(ui, nullptr);
  }
  // Taps by screen position through the input script instead of calling the handler, so layout and
  // hit testing take part. An inactive button fails the test; one that is active but not
  // interactable is tapped all the same.
  void Tap(UiButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    UiRect r;
    ASSERT_TRUE(UiScreenRect(button->gameObject(), &r));
    runner->script().Tap(r.center());
    runner->UntilScriptIdle();
    runner->Frames(1);
  }
  // The division is cut to whole frames and one is added, so the run does not fall short of s; one
  // second is about 60 frames.
  void Seconds(float s) { runner->Frames(static_cast<std::int64_t>(s / kDt) + 1); }
  bool UnlockShown() const { return ui->m_UnlockButton->gameObject().activeInHierarchy(); }
  double Coins() const { return app->user().GetItem<CoinsCurrency>()->Value(); }
  // The player as saved: what a game killed now would start with.
  Json Stored() const { return Json::parse(prefs.ReadString("User").value); }
  static bool StoredHas(const Json& stored, const std::string& id) {
    for (const Json& item : stored.at("Items"))
      if (item.value("Id", "") == id) return true;
    return false;
  }
  // Only the id matters here: Boot replaces this gift with the catalogue's own of that id, which
  // brings the kind and icon along.
  static AlbumConfig::AlbumItem Item(const std::string& id, Type type, int order = 0) {
    auto g = std::make_shared<AlbumItemGiftConfig>();
    g->m_id = id;
    return {g, type, order};
  }
  static AlbumConfig::AlbumItemsData CoinTab(std::vector<AlbumConfig::AlbumItem> items, double price = 500) {
    return {"KNIVES", Unlock::softMoney, price, std::move(items)};
  }

  MemoryPreferences prefs;
  SeededRandomSource random{11};
  ManualClock clock;
  // world points to prefs, random and clock, and app and runner are built on world, so this order
  // of members gives the reverse order of destruction that they need.
  std::unique_ptr<World> world;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<headless::HeadlessRunner> runner;
  // These three are owned by world; the pointers go stale when their objects are destroyed.
  GameObject* core = nullptr;
  NotificationPanelView* toast = nullptr;
  AlbumUIManager* ui = nullptr;
};

TEST_F(AlbumScreenTest, ACoinUnlockPaysGrantsAndSavesAtOnceThenRevealsEquipsAndHidesTheButtonOnTheLastLockedItem) {
  Boot({CoinTab({Item("knife_01", Type::unlockRandom), Item("knife_02", Type::unlockRandom),
                 Item("knife_03", Type::selectOnly)})},
       1200);
  EXPECT_EQ(ui->pagesCount(), 2);
  ASSERT_TRUE(UnlockShown());
  EXPECT_EQ(ui->m_UnlockBtnPriceTitleText->text, "500");

  Tap(ui->m_UnlockButton);
  const AlbumConfig::AlbumItem* first = ui->pendingUnlock();
  // The winner is drawn at the tap; pendingUnlock names it until the highlight has ended on it.
  ASSERT_NE(first, nullptr);
  // Paid and granted in one save, before the highlight has shown anything.
  EXPECT_DOUBLE_EQ(Coins(), 700);
  const Json stored = Stored();
  EXPECT_TRUE(StoredHas(stored, first->id()));
  EXPECT_FALSE(ui->m_BackButton->interactable);
  EXPECT_TRUE(ui->highlightRunning());

  // The extra second leaves room for the reveal after delay and duration have run out.
  Seconds(ui->m_RandomUnlockSelectDelay + ui->m_RandomUnlockSelectDuration + 1.f);
  EXPECT_EQ(ui->pendingUnlock(), nullptr);
  EXPECT_TRUE(ui->CellOf(first->id())->IsAvailable());
  EXPECT_TRUE(ui->CellOf(first->id())->IsEquipped());
  ASSERT_NE(app->user().GetEquippedItem<KnifeSkinItem>(), nullptr);
  EXPECT_EQ(*app->user().GetEquippedItem<KnifeSkinItem>()->Id(), first->id());
  EXPECT_TRUE(ui->m_BackButton->interactable);
  ASSERT_TRUE(UnlockShown());  // one locked item left on the page

  // With one candidate the highlight goes straight to it after the delay.
  Tap(ui->m_UnlockButton);
  const AlbumConfig::AlbumItem* second = ui->pendingUnlock();
  ASSERT_NE(second, nullptr);
  // The first winner is owned by now and no longer a candidate, so the draw can only give the
  // other.
  EXPECT_NE(second, first);
  Seconds(ui->m_RandomUnlockSelectDelay + 0.25f);
  EXPECT_EQ(ui->pendingUnlock(), nullptr);
  EXPECT_DOUBLE_EQ(Coins(), 200);
  // The page's last locked item is won: no unlock button on it.
  EXPECT_FALSE(UnlockShown());
  EXPECT_EQ(*app->user().GetEquippedItem<KnifeSkinItem>()->Id(), second->id());
  EXPECT_FALSE(ui->CellOf(first->id())->IsEquipped());
  EXPECT_EQ(app->user().UserModel().EquippedItems.size(), 1u);
}

TEST_F(AlbumScreenTest, CoinsBelowThePriceDoNothingButSaySo) {
  Boot({CoinTab({Item("knife_01", Type::unlockRandom), Item("knife_02", Type::unlockRandom)})}, 499);
  // A marker in place of the saved player: a save at any point of the tap would overwrite it.
  prefs.SetString("User", "before");
  Tap(ui->m_UnlockButton);
  EXPECT_EQ(ui->pendingUnlock(), nullptr);
  EXPECT_FALSE(ui->highlightRunning());
  EXPECT_DOUBLE_EQ(Coins(), 499);
  EXPECT_EQ(app->user().GetItem("knife_01"), nullptr);
  EXPECT_EQ(app->user().GetItem("knife_02"), nullptr);
  EXPECT_EQ(prefs.ReadString("User").value, "before");  // nothing saved
  EXPECT_TRUE(ui->m_UnlockButton->interactable);
  EXPECT_THAT(toast->shown, testing::ElementsAre("Not enough coins"));
}

TEST_F(AlbumScreenTest, DestroyingTheScreenDuringTheHighlightKeepsThePaidItemOwnedAndEquipped) {
  Boot({CoinTab({Item("knife_01", Type::unlockRandom), Item("knife_02", Type::unlockRandom),
                 Item("knife_03", Type::unlockRandom)})},
       500);
  Tap(ui->m_UnlockButton);
  // Copied as text, because ui must not be used once the album is destroyed below.
  const std::string won = ui->pendingUnlock()->id();
  Seconds(1.f);
  ASSERT_TRUE(ui->highlightRunning());
  world->Destroy(world->Find("Album"));
  runner->Frames(2);
  EXPECT_DOUBLE_EQ(Coins(), 0);
  ASSERT_NE(app->user().GetItem(won), nullptr);
  ASSERT_NE(app->user().GetEquippedItem<KnifeSkinItem>(), nullptr);
  // The item is equipped although the reveal never got to its end.
  EXPECT_EQ(*app->user().GetEquippedItem<KnifeSkinItem>()->Id(), won);
  const Json stored = Stored();
  EXPECT_TRUE(StoredHas(stored, won));
  EXPECT_EQ(stored.at("EquippedItems").size(), 1u);
}

TEST_F(AlbumScreenTest, AVideoUnlockGrantsTheWinnerWhenTheVideoPaysAndRevealsItAfter) {
  AlbumConfig::AlbumItemsData tables{"TABLES", Unlock::adWatch, 0,
                                     {Item("table_01", Type::unlockRandom), Item("table_02", Type::unlockRandom)}};
  Boot({tables}, 0);
  // The unlock waits for a video to be there.
  ASSERT_TRUE(runner->Until([&] { return ui->m_UnlockButton->interactable; }, 600));
  Tap(ui->m_UnlockButton);
  EXPECT_EQ(ui->pendingUnlock(), nullptr);  // nothing before the video has paid
  // Up to a minute for the video to play; the grant is already in the save when the winner
  // appears.
  ASSERT_TRUE(runner->Until([&] { return ui->pendingUnlock() != nullptr; }, 60 * 60));
  const std::string won = ui->pendingUnlock()->id();
  EXPECT_TRUE(StoredHas(Stored(), won));
  ASSERT_TRUE(runner->Until([&] { return ui->pendingUnlock() == nullptr; }, 60 * 10));
  EXPECT_TRUE(ui->CellOf(won)->IsAvailable());
  ASSERT_NE(app->user().GetEquippedItem<TableSkinItem>(), nullptr);
  EXPECT_EQ(*app->user().GetEquippedItem<TableSkinItem>()->Id(), won);
  EXPECT_TRUE(UnlockShown());  // one table still locked
}

TEST_F(AlbumScreenTest, ATabOfSelectOnlyItemsHasNoUnlockButtonAndAnOwnedCellEquipsInPlaceOfTheOneEquipped) {
  AlbumConfig::AlbumItemsData tables{"TABLES", Unlock::adWatch, 0,
                                     {Item("table_01", Type::selectOnly), Item("table_02", Type::selectOnly)}};
  Boot({CoinTab({Item("knife_01", Type::unlockRandom)}), tables}, 0);
  ASSERT_EQ(ui->m_TabsControllers.size(), 2u);
  EXPECT_TRUE(UnlockShown());
  // Granted straight to the player while the knives tab is open; the cells on the tables tab have
  // to show it once that tab is tapped.
  for (const char* id : {"table_01", "table_02"}) app->user().AddItem(app->config().gifts.GetGiftConfig(id)->GetGiftItem());

  Tap(ui->m_TabsControllers[1]->m_ActiveGroupButton);
  EXPECT_EQ(ui->currentTabIndex(), 1);
  EXPECT_TRUE(ui->m_TabsControllers[1]->selected());
  // Hidden for want of anything to win on this page, not because of the tab's unlock type.
  EXPECT_FALSE(UnlockShown());

  // Nothing equipped yet: the old id is empty.
  Tap(ui->CellOf("table_01")->m_CellButton);
  EXPECT_EQ(*app->user().GetEquippedItem<TableSkinItem>()->Id(), "table_01");
  EXPECT_TRUE(ui->CellOf("table_01")->IsEquipped());
  // Equipping is exclusive within the table class, so table_01 gives way.
  Tap(ui->CellOf("table_02")->m_CellButton);
  EXPECT_EQ(*app->user().GetEquippedItem<TableSkinItem>()->Id(), "table_02");
  EXPECT_FALSE(ui->CellOf("table_01")->IsEquipped());
  EXPECT_TRUE(ui->CellOf("table_02")->IsEquipped());
  EXPECT_EQ(app->user().UserModel().EquippedItems.size(), 1u);

  // Back to the game.
  Tap(ui->m_BackButton);
  EXPECT_FALSE(app->modulesController().GetModule("Album")->IsShowed);
  EXPECT_TRUE(app->modulesController().GetModule("Core")->IsShowed);
}

TEST_F(AlbumScreenTest, PagesFollowTheDotsAndADragSnapsToTheNearestPage) {
  std::vector<AlbumConfig::AlbumItem> items;
  for (int i = 1; i <= 12; ++i) {
    char id[16];
    // Padded to two digits, as the catalogue's ids are: knife_01 to knife_12.
    std::snprintf(id, sizeof id, "knife_%02d", i);
    items.push_back(Item(id, i <= 10 ? Type::unlockRandom : Type::selectOnly, i));
  }
  Boot({CoinTab(items)}, 0);
  ASSERT_EQ(ui->pagesCount(), 3);  // 9, 1 and 2 items
  EXPECT_EQ(ui->CellsOfPage(0).size(), 9u);
  EXPECT_EQ(ui->CellsOfPage(2).size(), 2u);
  ASSERT_EQ(ui->m_PaginatorUIWidget->m_PaginatorButtonUIControllers.size(), 3u);

  Tap(ui->m_PaginatorUIWidget->m_PaginatorButtonUIControllers[2]->m_Button);
  Seconds(1.f);
  EXPECT_EQ(ui->pageIndex(), 2);
  // Three pages sit at 0, 0.5 and 1 of the scroll range.
  EXPECT_NEAR(ui->m_PagesScrollRect->horizontalNormalizedPosition(), 1.f, 1e-3f);
  EXPECT_FALSE(UnlockShown());  // a page of selectOnly items
  EXPECT_TRUE(ui->m_PaginatorUIWidget->m_PaginatorButtonUIControllers[2]->selected());

  // A drag of a bit more than half a page to the right lands on the middle page.
  UiRect view;
  ASSERT_TRUE(UiScreenRect(ui->m_PagesScrollRect->gameObject(), &view));
  // Dragging right pulls earlier pages into view. 0.6 of a page from page 2 leaves the scroll near
  // 1.4, closer to 1 than to 2.
  runner->script().Drag(view.center(), view.center() + glm::vec2(view.size.x * 0.6f, 0.f), 20);
  runner->UntilScriptIdle();
  Seconds(1.f);
  EXPECT_EQ(ui->pageIndex(), 1);
  EXPECT_NEAR(ui->m_PagesScrollRect->horizontalNormalizedPosition(), 0.5f, 1e-3f);
  // The middle page holds the tenth unlockRandom item, still locked, so the button is back.
  EXPECT_TRUE(UnlockShown());
}

}  // namespace
}  // namespace fw
