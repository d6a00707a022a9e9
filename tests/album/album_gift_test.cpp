#include <gtest/gtest.h>

#include <memory>

#include "album/album_items.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "meta/currency.h"
#include "meta/item_types.h"
#include "meta/storage.h"
#include "meta/user.h"
#include "meta/user_commands.h"

namespace fw {
namespace {

// The wheel and the gift box hand out album items through this gift: the
// item joins the player, is saved, and reads back as its own class.
TEST(GetAlbumItemGiftTest, AnAlbumGiftIsAddedSavedAndReadBackAsItsKindAndOtherGiftsAreRefused) {
  World world;
  ItemTypes types;
  RegisterAlbumItemTypes(types);
  Storage storage(world.preferences(), types);
  User user(world.clock(), world.timers());
  auto* give = world.CreateObject("Gift")->AddComponent<GetAlbumItemGift>();
  give->m_user = &user;
  give->m_saveUserCommandFactory = {&storage, &user};

  AlbumItemGiftConfig table;
  table.m_id = "table_03";
  table.m_kind = AlbumItemGiftConfig::EKind::table;
  give->Apply(table, "wheel");
  give->Apply(table, "gift_box");  // a second copy only raises the amount
  ASSERT_NE(user.GetItem("table_03"), nullptr);
  EXPECT_DOUBLE_EQ(user.GetItem("table_03")->Value(), 2);
  EXPECT_EQ(user.GetItems<TableSkinItem>().size(), 1u);

  User again(world.clock(), world.timers());
  bool loaded = false;
  storage.Load(again, "User").Subscribe([&](bool r) { loaded = r; });
  ASSERT_TRUE(loaded);
  ASSERT_EQ(again.GetItems<TableSkinItem>().size(), 1u);
  EXPECT_DOUBLE_EQ(again.GetItem("table_03")->Value(), 2);

  LogCapture log;
  CoinsGiftConfig coins;
  coins.m_value = 100;
  give->Apply(coins);
  EXPECT_EQ(user.GetItem<CoinsCurrency>(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace fw
