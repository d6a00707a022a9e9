/*
 * Runs the equip command against a real user, storage and signal bus, with preferences held in
 * memory. The same objects serve a table of steps in order, so each step starts from what the last
 * one left equipped. After each step the user's equipped item, the latest signal and the stored
 * JSON must agree with the table.
 */
#include <gtest/gtest.h>

#include "album/equip_item.h"
#include "engine/json/json.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/item_types.h"
#include "meta/storage.h"
#include "meta/user.h"
#include "workshop/character.h"

namespace fw {
namespace {

TEST(EquipItemAlbumCommandTest, SwapsTheEquippedItemSavesAndTellsTheBus) {
  MemoryPreferences prefs;
  ItemTypes types;
  types.Register<CharacterItem>();
  Storage storage(prefs, types);
  ManualClock clock;
  FrameTimers timers;
  User user(clock, timers);
  SignalBus bus;
  for (const char* id : {"character_01", "character_02"}) {
    auto c = std::make_shared<CharacterItem>();
    c->SetId(id);
    c->SetValue(1);
    user.AddItem(c);
  }
  std::vector<EquipItemSignal> told;
  Disposable sub = bus.Subscribe<EquipItemSignal>([&](const EquipItemSignal& s) { told.push_back(s); });
  const EquipItemAlbumCommand::Factory factory{&storage, &user, &bus};

  struct Step {
    const char* oldId;
    const char* newId;
    const char* equipped;  // afterwards; "" for none
  } steps[] = {
      {"", "character_01", "character_01"},
      {"character_01", "character_02", "character_02"},
      {"character_02", "character_02", "character_02"},  // the same again: one entry, still told
      {"character_02", "not_owned", ""},  // nothing owned by that id: only the unequip
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.newId);
    auto command = factory.Create(s.oldId, s.newId);
    // Starts false, so a command that has not completed by the time Execute returns fails the
    // check; nothing here advances the clock or timers.
    bool result = false;
    command->AddCompleted([&](ICommand&, bool r) { result = r; });
    command->Execute();
    EXPECT_TRUE(result);
    auto equipped = user.GetEquippedItem<CharacterItem>();
    EXPECT_EQ(equipped ? equipped->Id().value_or("") : std::string(), s.equipped);
    EXPECT_EQ(user.UserModel().EquippedItems.size(), std::string(s.equipped).empty() ? 0u : 1u);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().oldItemId, s.oldId);
    EXPECT_EQ(told.back().newItemId, s.newId);
    // Saved at once under "User", with what is equipped now.
    const Json stored = Json::parse(prefs.ReadString("User").value);
    // Ids are joined without a separator, so a leftover entry shows up as
    // "character_01character_02", and an empty list gives "", as the last step expects.
    std::string storedEquipped;
    for (const Json& item : stored.at("EquippedItems")) storedEquipped += item.value("Id", "?");
    EXPECT_EQ(storedEquipped, s.equipped);
  }
  // One signal per step; back() alone would miss a duplicate.
  EXPECT_EQ(told.size(), 4u);
}

}  // namespace
}  // namespace fw
