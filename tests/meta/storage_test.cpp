#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/currency.h"
#include "meta/storage.h"
#include "meta/user_commands.h"

namespace fw {
namespace {

// The exact text a first start stores for a new player.
constexpr const char* kNewPlayerRecord = R"({
  "Items": [
    {
      "$type": "Model.Item.Currency.CoinsCurrency, tolmar-meta",
      "Id": "Coins",
      "ReactiveValue": {
        "Value": 0.0,
        "HasValue": true
      },
      "Value": 0.0
    },
    {
      "$type": "Model.Item.Currency.CrystalsCurrency, tolmar-meta",
      "Id": "Crystals",
      "ReactiveValue": {
        "Value": 0.0,
        "HasValue": true
      },
      "Value": 0.0
    }
  ],
  "EquippedItems": [],
  "FailsCount": 0,
  "CurrentTimeBonus": {
    "AddPercentes": 0.0,
    "EndTime": 0
  },
  "IsBonusTimeActive": {
    "Value": false,
    "HasValue": true
  },
  "Id": "TestUserId",
  "FirstBonusTimeReceived": false,
  "SoundEnabled": true,
  "VibrationEnabled": true
})";

class StorageTest : public ::testing::Test {
 protected:
  // Runs LoadUserCommand as the boot does; returns its one result.
  bool LoadUser() {
    auto command = loadFactory.Create();
    int reports = 0;
    bool result = false;
    command->AddCompleted([&](ICommand&, bool r) {
      ++reports;
      result = r;
    });
    command->Execute();
    EXPECT_EQ(reports, 1);
    return result;
  }
  std::string Stored() const { return prefs.GetString("User"); }
  void Save() { SaveUserCommand(storage, user).Execute(); }
  double Coins() const { return user.GetItem<CoinsCurrency>()->Value(); }

  ManualClock clock;
  FrameTimers timers;
  MemoryPreferences prefs;
  ItemTypes itemTypes;
  Storage storage{prefs, itemTypes};
  User user{clock, timers};
  CreateNewUserCommand::Factory createFactory{&storage, &user};
  LoadUserCommand::Factory loadFactory{&storage, &user, createFactory};
};

TEST_F(StorageTest, FirstStartWritesTheExactNewPlayerRecordAndLoadsItBack) {
  EXPECT_TRUE(LoadUser());
  EXPECT_EQ(Stored(), kNewPlayerRecord);
  EXPECT_EQ(user.UserModel().Id, "TestUserId");
  EXPECT_EQ(Coins(), 0.0);
  // An empty text is no record: a new player is made again.
  prefs.SetString("User", "");
  bool has = true;
  storage.HasProperty("User").Subscribe([&](bool h) { has = h; });
  EXPECT_FALSE(has);
  EXPECT_TRUE(LoadUser());
  EXPECT_EQ(Stored(), kNewPlayerRecord);
}

TEST_F(StorageTest, StoredRecordsKeepTheirFormAcrossLoadsAndSaves) {
  ASSERT_TRUE(LoadUser());
  user.GetItem<CoinsCurrency>()->SetValue(1500);
  user.UserModel().EquippedItems.push_back(user.GetItem("Crystals"));
  user.UserModel().FailsCount = 3;
  Save();
  const std::string first = Stored();
  Save();
  EXPECT_EQ(Stored(), first);  // no change, no difference
  EXPECT_NE(first.find(R"("Value": 1500.0,
        "HasValue": true
      },
      "Value": 1500.0)"),
            std::string::npos);

  ASSERT_TRUE(LoadUser());
  EXPECT_EQ(Coins(), 1500.0);
  EXPECT_EQ(user.GetItem<CoinsCurrency>()->ReactiveValue().Value(), 1500.0);
  EXPECT_EQ(user.UserModel().FailsCount, 3);
  // An equipped item comes back as an object of its own, found by id.
  ASSERT_EQ(user.UserModel().EquippedItems.size(), 1u);
  EXPECT_NE(user.UserModel().EquippedItems[0], user.GetItem("Crystals"));
  EXPECT_EQ(user.GetEquippedItem<CrystalsCurrency>()->Id(), "Crystals");
  Save();
  EXPECT_EQ(Stored(), first);
}

TEST_F(StorageTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreDropped) {
  prefs.SetString("User", R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, tolmar-meta",
      "Id": "Coins", "Value": 7, "Colour": "red"}], "Id": null, "Nickname": "bob",
      "IsBonusTimeActive": {"Value": true, "HasValue": true}, "VibrationEnabled": false})");
  ASSERT_TRUE(LoadUser());
  EXPECT_TRUE(user.UserModel().SoundEnabled);
  EXPECT_FALSE(user.UserModel().VibrationEnabled);
  EXPECT_FALSE(user.UserModel().Id.has_value());
  EXPECT_FALSE(user.UserModel().IsBonusTimeActive().Value());  // recomputed, not trusted
  EXPECT_EQ(Coins(), 7.0);
  Save();
  const std::string saved = Stored();
  EXPECT_EQ(saved.find("Nickname"), std::string::npos);
  EXPECT_EQ(saved.find("Colour"), std::string::npos);
  EXPECT_EQ(saved.find("\"Id\": null"), std::string::npos);  // nulls are left out
  EXPECT_EQ(saved.find("\"Id\": \"TestUserId\""), std::string::npos);
}

// A record that cannot be read must not be overwritten by the new player the
// game then starts with: its text is kept under a backup key.
TEST_F(StorageTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsWithANewPlayer) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"malformed text", R"({"Items": [)"},
      {"unknown item class", R"({"Items": [{"$type": "Model.Item.Gem, tolmar-meta", "Value": 1}]})"},
      {"item without class", R"({"Items": [{"Id": "Coins", "Value": 1}]})"},
      {"wrong member type", R"({"FailsCount": "many"})"},
      {"not an object", R"([1, 2])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs.DeleteAll();
    prefs.SetString("User", c.text);
    LogCapture log;
    EXPECT_TRUE(LoadUser());
    EXPECT_EQ(prefs.GetString("User.unreadable"), c.text);
    EXPECT_EQ(Stored(), kNewPlayerRecord);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "User.unreadable"));
  }
  // A later, different unreadable text does not replace the earlier backup;
  // the same text met again is not kept twice.
  prefs.SetString("User", "garbage");
  EXPECT_TRUE(LoadUser());
  prefs.SetString("User", "garbage");
  EXPECT_TRUE(LoadUser());
  EXPECT_EQ(prefs.GetString("User.unreadable"), "[1, 2]");
  EXPECT_EQ(prefs.GetString("User.unreadable.2"), "garbage");
  EXPECT_FALSE(prefs.HasKey("User.unreadable.3"));
}

TEST_F(StorageTest, LoadReportsFalseWithoutInstallingAndWritesNothingBackButTheBackup) {
  prefs.SetString("User", "{");
  UserModel* before = &user.UserModel();
  bool loaded = true;
  storage.Load(user, "User").Subscribe([&](bool r) { loaded = r; });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(&user.UserModel(), before);
  EXPECT_EQ(Stored(), "{");
  // Nothing stored: nothing to read, nothing to keep.
  storage.Load(user, "Workshop").Subscribe([&](bool r) { loaded = r; });
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(prefs.HasKey("Workshop.unreadable"));
}

}  // namespace
}  // namespace fw
