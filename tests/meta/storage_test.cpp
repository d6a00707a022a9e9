#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/currency.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "support/temp_dir.h"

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

// The "User" row as other or older versions may have left it in the file:
// what this version can read as the record's text is loaded; anything else is
// kept aside, row as it was, before the new player's record is written.
TEST(StoredRecordTypesTest, EveryStoredTypeOfTheRecordIsLoadedOrKeptAside) {
  const std::string record =
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, tolmar-meta", "Id": "Coins", "Value": 7}]})";
  struct Case {
    const char* what;
    int type;           // the type code column
    const char* value;  // an SQL expression; ?1 is the record's text
    bool loads;         // the player's record is read from it
  } cases[] = {
      {"text", 3, "?1", true},
      {"text as a blob", 3, "CAST(?1 AS BLOB)", true},
      {"integer", 1, "42", false},
      {"integer beyond 32 bits", 1, "9999999999", false},
      {"float", 2, "1.5", false},
      {"integer under the text code", 3, "42", false},
      {"blob that is no text", 3, "x'00ff10'", false},
      {"unknown type code", 9, "?1", false},
      {"unknown type code, null", 0, "NULL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = (dir.path() / "preferences.db").string();
    { auto made = SqlitePreferences::Open(path, nullptr); ASSERT_TRUE(made); }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql, const std::string& text) {
      sqlite3_stmt* s = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      if (sql.find("?1") != std::string::npos) sqlite3_bind_text(s, 1, text.c_str(), -1, SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db);
      sqlite3_finalize(s);
    };
    exec("INSERT INTO preferences (key, type, value) VALUES ('User', " + std::to_string(c.type) + ", " +
             c.value + ")",
         record);
    // What the row holds, for comparison with its backup later.
    auto row = [&](const char* key) -> std::optional<std::string> {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT type, typeof(value), quote(value) FROM preferences WHERE key = ?1", -1, &s,
                         nullptr);
      sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
      std::optional<std::string> out;
      if (sqlite3_step(s) == SQLITE_ROW) {
        out = std::to_string(sqlite3_column_int(s, 0)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      }
      sqlite3_finalize(s);
      return out;
    };
    const std::optional<std::string> before = row("User");
    ASSERT_TRUE(before);

    LogCapture log;
    {
      auto prefs = SqlitePreferences::Open(path, nullptr);
      ASSERT_TRUE(prefs);
      ManualClock clock;
      FrameTimers timers;
      ItemTypes itemTypes;
      Storage storage{*prefs, itemTypes};
      User user{clock, timers};
      CreateNewUserCommand::Factory createFactory{&storage, &user};
      LoadUserCommand::Factory loadFactory{&storage, &user, createFactory};
      bool loaded = false;
      auto command = loadFactory.Create();
      command->AddCompleted([&](ICommand&, bool r) { loaded = r; });
      command->Execute();
      ASSERT_TRUE(loaded) << "the game must go on";
      const double coins = user.GetItem<CoinsCurrency>()->Value();
      EXPECT_EQ(coins, c.loads ? 7.0 : 0.0);
      SaveUserCommand(storage, user).Execute();
    }
    // What the next run finds on disk.
    if (c.loads) {
      EXPECT_FALSE(row("User.unreadable"));
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    } else {
      EXPECT_EQ(row("User.unreadable"), before) << "the stored record was not kept as it was";
      EXPECT_TRUE(log.Contains(LogLevel::Error, "User.unreadable"));
      EXPECT_EQ(row("User").value_or("").substr(0, 7), "3 text ") << "the new player's record was not written";
    }
    sqlite3_close(db);
  }
}

}  // namespace
}  // namespace fw
