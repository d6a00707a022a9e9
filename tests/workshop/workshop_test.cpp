/*
 * Checks how the workshop's saved record, its price tables and its upgrade rules behave, using
 * in-memory preferences and no running game. The store tests push a record through save and load
 * commands and compare the stored text as well as the values in memory. The table tests feed JSON
 * to the loader through a reader callback, first broken samples and then the real asset files. The
 * rules tests fill small tables by hand, then ask a status object what may be bought and let an
 * upgrade object change the levels, the coins and the saved multiplier. Within a fixture the
 * helpers share one workshop and one set of preferences, so the order of calls in a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/json/json.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "frame/commands/command.h"
#include "meta/currency.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "workshop/character.h"
#include "workshop/workshop.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_config.h"
#include "workshop/workshop_status.h"

namespace fw {
namespace {

// 2026-03-01T10:20:30.5Z in ticks.
TickTime Instant() { return *ParseIsoDate("2026-03-01T10:20:30.5Z"); }

// Compared as plain text, so key order, indentation and number format all count, and a change to
// the writer that keeps the values can still fail. The three outer times are those of Instant(),
// while the cash machine keeps the year 1 times of a default tick value.
constexpr const char* kDefaultRecord = R"({
  "CashMachine": {
    "Id": 0,
    "Level": 1,
    "ProduceTime": "0001-01-01T00:00:00",
    "StartProduceTime": "0001-01-01T00:00:00"
  },
  "Level": {
    "Value": 1,
    "HasValue": true
  },
  "LevelCoefficient": {
    "Value": 1,
    "HasValue": true
  },
  "StartProduceTime": "2026-03-01T10:20:30.5Z",
  "UpgradeWorkshopWatchAdTime": "2026-03-01T10:20:30.5Z",
  "UpgradeRewardWatchAdTime": "2026-03-01T10:20:30.5Z"
})";

// Members are built in the order they are declared: the storage needs the preferences and item
// types, and the factories take pointers to the storage and the workshop. Keep that order when
// adding members.
class WorkshopStoreTest : public ::testing::Test {
 protected:
  // Runs one load and returns the result its command reported. The callback writes to locals of
  // this function, so the load has to complete inside Execute; a late or repeated report shows up
  // as a count other than 1.
  bool Load() {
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

  MemoryPreferences prefs;
  ItemTypes itemTypes;
  Storage storage{prefs, itemTypes};
  Workshop workshop;
  CreateWorkshopCommand::Factory createFactory{&storage, &workshop};
  LoadWorkshopCommand::Factory loadFactory{&storage, &workshop, createFactory};
};

TEST_F(WorkshopStoreTest, FirstStartAndEmptyTextSaveTheDefaultRecordInItsExactForm) {
  // The cast gives both entries the type const char*; a bare nullptr beside a string literal would
  // leave the loop's list without a common type. A null entry means that no key is stored at all.
  for (const char* stored : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(stored ? "empty text" : "no key");
    prefs.DeleteAll();
    if (stored) prefs.SetString("Workshop", stored);
    // A record built from a fixed instant makes the times in the saved text predictable.
    workshop.SetData(std::make_shared<WorkshopData>(Instant()));
    ASSERT_TRUE(Load());
    EXPECT_EQ(prefs.GetString("Workshop"), kDefaultRecord);
    EXPECT_EQ(workshop.Level(), 1);
    EXPECT_EQ(workshop.Data().LevelCoefficient().Value(), 1);
    EXPECT_EQ(workshop.Data().CashMachine.Level, 1);
    EXPECT_EQ(workshop.Data().StartProduceTime, Instant());
  }
}

// Levels are raised to values unlike the defaults, saved, loaded into a blank record and saved
// again. Equal text from both saves shows that nothing was lost or reformatted on the way.
TEST_F(WorkshopStoreTest, ARaisedRecordRoundTripsAndFiresItsObservers) {
  workshop.SetData(std::make_shared<WorkshopData>(Instant()));
  workshop.Data().Level().SetValue(7);
  workshop.Data().LevelCoefficient().SetValue(3);
  workshop.Data().CashMachine.Level = 5;
  SaveWorkshopCommand::Factory{&storage, &workshop}.Create()->Execute();
  const std::string saved = prefs.GetString("Workshop");

  // The raised record is swapped for a new one, so the values checked below can come only from the
  // stored text.
  workshop.SetData(std::make_shared<WorkshopData>());
  int heard = 0;
  ASSERT_TRUE(Load());
  // Subscribing happens after the load and nothing changes the level afterwards, so hearing 7
  // shows that a new observer is handed the current value at once.
  workshop.Data().Level().Subscribe([&](int v) { heard = v; });
  EXPECT_EQ(heard, 7);
  EXPECT_EQ(workshop.Data().LevelCoefficient().Value(), 3);
  EXPECT_EQ(workshop.Data().CashMachine.Level, 5);
  EXPECT_EQ(workshop.Data().UpgradeRewardWatchAdTime, Instant());
  SaveWorkshopCommand(storage, workshop).Execute();
  EXPECT_EQ(prefs.GetString("Workshop"), saved);
}

// The samples cover text that is no JSON, a level of 0, a word where a number belongs, a negative
// cash machine level and a date with month 13. Each must fail the whole load, not just the field
// at fault.
TEST_F(WorkshopStoreTest, BrokenStoredValuesFailTheLoadAndAreKeptAside) {
  const struct {
    const char* text;
  } cases[] = {
      {"not json"},
      {R"({"Level": {"Value": 0, "HasValue": true}})"},
      {R"({"LevelCoefficient": {"Value": "two"}})"},
      {R"({"CashMachine": {"Level": -3}})"},
      {R"({"StartProduceTime": "2026-13-40T00:00:00Z"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing everything also removes the copy kept aside by the previous sample, which could
    // otherwise hide a load that kept nothing.
    prefs.DeleteAll();
    prefs.SetString("Workshop", c.text);
    workshop.SetData(std::make_shared<WorkshopData>(Instant()));
    // Level 4 differs from both the default 1 and the values in the samples, so a partial read or
    // a fallback to defaults would be noticed.
    workshop.Data().Level().SetValue(4);
    EXPECT_FALSE(Load());
    EXPECT_EQ(workshop.Level(), 4);  // the record in memory is untouched
    EXPECT_EQ(prefs.GetString("Workshop.unreadable"), c.text);
  }
}

TEST_F(WorkshopStoreTest, TheLoadingStepLoadsTheRecordBeforeItsScenesAndReportsABrokenOne) {
  CustomMacroCommandsFactory macros;
  InitWorkshopCommand::Factory init{&macros, loadFactory, {}};
  bool result = false;
  auto command = init.Create({});
  command->AddCompleted([&](ICommand&, bool r) { result = r; });
  command->Execute();
  EXPECT_TRUE(result);
  // Nothing was stored before, so the key can exist only if the step ran the load and that load
  // saved a default record.
  EXPECT_TRUE(prefs.HasKey("Workshop"));

  prefs.SetString("Workshop", "{\"Level\": []}");
  auto again = init.Create({});
  // The result is still true from the first run, so the false expected below has to come from this
  // command's own report.
  again->AddCompleted([&](ICommand&, bool r) { result = r; });
  again->Execute();
  EXPECT_FALSE(result);
  EXPECT_EQ(prefs.GetString("Workshop.unreadable"), "{\"Level\": []}");
}

TEST_F(WorkshopStoreTest, ARecordOfAnotherClassIsRefused) {
  // A bare record whose class is the only thing that matters: it writes an empty object and reads
  // nothing.
  class Other final : public PersistentRecord {
   public:
    std::shared_ptr<PersistentRecord> MakeEmpty() const override { return std::make_shared<Other>(); }
    Json ToJson() const override { return Json::object(); }
    void ReadJson(const JsonFieldReader&, const RecordReadContext&) override {}
  };
  workshop.Data().Level().SetValue(2);
  EXPECT_FALSE(workshop.SetPersistence(std::make_shared<Other>()));
  EXPECT_EQ(workshop.Level(), 2);
}

// ---- tables -------------------------------------------------------------------

Json RoomTable(int rows) {
  // Builds rows numbered from 1 without gaps, as the loader demands, priced at 100 times the
  // level: two rows cost 100 and 200. Other fields are left out and take the loader's defaults.
  Json levels = Json::array();
  for (int i = 1; i <= rows; ++i) levels.push_back({{"m_level", i}, {"m_price", 100 * i}});
  return Json{{"Levels", levels}};
}

// Each case breaks one file while the other two stay valid, so exactly one error is expected. Its
// text gives the file, then the path to the field with indices from 0: Levels[1] is the second
// row.
TEST(WorkshopTablesTest, FaultsNameTheFileAndEntry) {
  const struct {
    const char* file;
    const char* text;
    const char* error;
  } cases[] = {
      {"config/workshop.json", R"({"Levels": []})", "config/workshop.json: Levels: the room table is empty"},
      {"config/workshop.json", R"({"Levels": [{"m_level": 1}, {"m_level": 3}]})",
       "config/workshop.json: Levels[1].m_level: level 3 where level 2 belongs: rows must run 1, 2, 3 ... without "
       "gaps"},
      {"config/workshop.json", R"({"Levels": [{"m_level": 1, "m_incomePeriod": 0}]})",
       "config/workshop.json: Levels[0].m_incomePeriod: 0 minutes: the income period must be at least 1 (income is "
       "coins per period)"},
      // At 0 an empty machine, or a clock set back, would be offered.
      {"config/workshop.json", R"({"Levels": [{"m_level": 1}], "MinIncomeValue": 0})",
       "config/workshop.json: MinIncomeValue: 0: the least income offered must be at least 1 coin"},
      {"config/workshop.json", R"({"Levels": [{"m_level": 1, "m_prise": 5}]})",
       "config/workshop.json: Levels[0].m_prise: unknown field"},
      {"config/cash_machine.json", R"({"Levels": [{"m_level": 1, "m_upgradeCost": -5}]})",
       "config/cash_machine.json: Levels[0].m_upgradeCost: -5 is negative; a price must be 0 or more"},
      {"config/cash_machine.json",
       R"({"Levels": [{"m_level": 1, "m_characterItem": {"m_id": "c1", "characterItem": {"characterRare": "mythic"}}}]})",
       "config/cash_machine.json: Levels[0].m_characterItem.characterItem.characterRare: 'mythic' is no rarity "
       "(undefined, common, rare, epic)"},
      {"config/coefficients.json", R"({"Levels": [{"m_coefficient": 1}]})",
       "config/coefficients.json: Levels: 1 entries: at least 2 are needed (entry 1 is the starting state)"},
      {"config/coefficients.json", R"({"Levels": [{"m_coefficient": 1}, {"m_coefficient": -2}]})",
       "config/coefficients.json: Levels[1].m_coefficient: -2 is no multiplier of a reward (0 or more)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const WorkshopFileReader read = [&](std::string_view path, Json* out, std::string*) {
      // The broken text is matched first, so it replaces the valid stand-by for that file. The
      // reader itself succeeds each time, which leaves the loader's own checks as the source of
      // the error.
      if (path == c.file)
        *out = Json::parse(c.text);
      else if (path == kWorkshopFile)
        *out = RoomTable(2);
      else if (path == kCashMachineFile)
        *out = Json::parse(R"({"Levels": [{"m_level": 1}]})");
      else
        *out = Json::parse(R"({"Levels": [{"m_coefficient": 1}, {"m_coefficient": 1.5}]})");
      return true;
    };
    WorkshopTables tables;
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadWorkshopTables(read, &tables, &errors));
    // Stops the test here if the count is wrong, because the next line reads the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.error);
  }
}

// Ties the real asset files to the features the game relies on, with lower bounds instead of exact
// counts, so the tables can be rebalanced without touching this test.
TEST(WorkshopTablesTest, TheShippedTablesLoadWithCharactersVideoAndFreeLevels) {
  const WorkshopFileReader read = [](std::string_view path, Json* out, std::string* error) {
    std::ifstream in(std::string(FW_SOURCE_DIR) + "/assets/" + std::string(path));
    std::stringstream text;
    text << in.rdbuf();
    if (!in) *error = std::string(path) + ": missing";
    *out = Json::parse(text.str());
    return static_cast<bool>(in);
  };
  WorkshopTables tables;
  std::vector<std::string> errors;
  // The message after the macro is evaluated only when the check fails, so front() isn't called on
  // the empty list of a successful load.
  ASSERT_TRUE(LoadWorkshopTables(read, &tables, &errors)) << errors.front();
  EXPECT_GE(tables.workshop.Levels.size(), 10u);
  EXPECT_GE(tables.cashMachine.Levels.size(), 8u);
  EXPECT_GE(tables.coefficients.Levels.size(), 8u);
  int characters = 0;
  // The comparison adds 1 for a row that names a character and 0 for one that doesn't.
  for (const auto& row : tables.cashMachine.Levels) characters += row.m_characterItem != nullptr;
  EXPECT_GE(characters, 2);
  auto count = [](const auto& rows, auto pred) { return std::count_if(rows.begin(), rows.end(), pred); };
  const auto video = [](const auto& r) { return r.m_adUpdate; };
  EXPECT_GT(count(tables.workshop.Levels, video), 0);
  EXPECT_GT(count(tables.cashMachine.Levels, video), 0);
  EXPECT_GT(count(tables.coefficients.Levels, video), 0);
  // Free rises beyond the starting rows.
  EXPECT_GT(count(tables.workshop.Levels, [](const auto& r) { return r.m_level > 1 && r.m_price == 0; }), 0);
  EXPECT_GT(count(tables.cashMachine.Levels, [](const auto& r) { return r.m_level > 1 && r.m_upgradeCost == 0; }), 0);
  // Lookup goes by level number, counted from 1, so level 3 is the row at index 2. The result
  // points into the table itself.
  EXPECT_EQ(tables.workshop.GetLevel(3), &tables.workshop.Levels[2]);
  const WorkshopConfig::LevelItem* none = nullptr;
  EXPECT_FALSE(tables.workshop.TryGetLevel(99, &none));
  EXPECT_EQ(none, nullptr);
}

// ---- status questions and upgrades ---------------------------------------------

class WorkshopRulesTest : public ::testing::Test {
 protected:
  // Room levels 1 to 4 cost 100 to 400 and cash machine levels 1 to 3 cost 50 to 150. The
  // coefficient table is indexed from 0 by the stored level, which starts at 1, so the first raise
  // goes to index 2: multiplier 1.25 for 200 coins.
  WorkshopRulesTest() {
    for (int i = 1; i <= 4; ++i) tables.workshop.Levels.push_back({i, 100 * i, 1, 1, 0, false});
    for (int i = 1; i <= 3; ++i) tables.cashMachine.Levels.push_back({i, 50 * i, 1, 1, 0, false, nullptr});
    tables.coefficients.Levels = {{1.f, 0, false}, {1.f, 0, false}, {1.25f, 200, false}, {1.5f, 300, false}};
    auto coins = std::make_shared<CoinsCurrency>();
    auto model = std::make_shared<UserModel>();
    model->Items = {coins};
    user.SetUserModel(model);
  }
  // Dereferences the coin item without a check, which relies on the constructor having put one
  // into the user's model.
  void SetCoins(double v) { user.GetItem<CoinsCurrency>()->SetValue(v); }
  double Coins() const { return user.GetItem<CoinsCurrency>()->Value(); }

  ManualClock clock;
  FrameTimers timers;
  MemoryPreferences prefs;
  User user{clock, timers};
  Workshop workshop;
  WorkshopTables tables;
  bool video = false;
  // The status object works on the fixture's live state: the constructor body fills the tables
  // after this member is built, and the callback reads the video flag at each question. Tests can
  // therefore change tables, coins or the flag midway.
  WorkshopStatusManager status{workshop, user, tables, [this] { return video; }};
  WorkshopUpgrades upgrades{status, prefs};
};

// The two kinds of table end differently. Level 4 is the last of four room rows, whereas the
// coefficient ends at 3 with four entries, because its levels are indices from 0.
TEST_F(WorkshopRulesTest, MaximumQuestionsAtTheLastAndNextToLastRows) {
  workshop.Data().Level().SetValue(3);  // N - 1 of 4 rows
  workshop.Data().CashMachine.Level = 2;
  EXPECT_FALSE(status.IsMaxWorkshop());
  EXPECT_FALSE(status.IsMaxCashMachine());
  EXPECT_FALSE(status.IsMaxCoefficient());  // K = 1 of 4 entries
  workshop.Data().Level().SetValue(4);
  workshop.Data().CashMachine.Level = 3;
  workshop.Data().LevelCoefficient().SetValue(3);  // N - 1 entries
  EXPECT_TRUE(status.IsMaxWorkshop());
  EXPECT_TRUE(status.IsMaxCashMachine());
  EXPECT_TRUE(status.IsMaxCoefficient());
  // With coins to spare and a video at hand, the maximum is the only reason left to refuse.
  SetCoins(1e9);
  video = true;
  for (auto family : {WorkshopFamily::Room, WorkshopFamily::CashMachine, WorkshopFamily::Coefficient}) {
    EXPECT_EQ(status.NextPrice(family), std::nullopt);  // no price is looked up at the maximum
    EXPECT_EQ(upgrades.Upgrade(family).outcome, WorkshopUpgrades::Outcome::AtMaximum);
  }
  EXPECT_FALSE(status.IsCanUpgradeWorkshop());
  EXPECT_FALSE(status.IsCanUpgradeCashMachine());
  EXPECT_FALSE(status.IsCanUpgradeCoefficient());
}

// With two entries the last index is 1, which is also the starting level, so there is nothing to
// buy.
TEST_F(WorkshopRulesTest, ATwoEntryCoefficientTableIsAtItsMaximumFromTheStart) {
  tables.coefficients.Levels.resize(2);
  EXPECT_TRUE(status.IsMaxCoefficient());
  SetCoins(1e9);
  EXPECT_FALSE(status.IsCanUpgradeCoefficient());
  EXPECT_EQ(upgrades.Upgrade(WorkshopFamily::Coefficient).outcome, WorkshopUpgrades::Outcome::AtMaximum);
  // A refused upgrade must not write the multiplier.
  EXPECT_FALSE(prefs.HasKey("reward_coef"));
}

TEST_F(WorkshopRulesTest, VideoFlaggedLevelsWithoutAVideoAreBoughtWithCoins) {
  // The flags go on the rows that would be bought next: index 1 is level 2 of the room and the
  // cash machine, but the coefficient moves from 1 to index 2.
  tables.workshop.Levels[1].m_adUpdate = true;
  tables.cashMachine.Levels[1].m_adUpdate = true;
  tables.coefficients.Levels[2].m_adUpdate = true;
  SetCoins(99);
  EXPECT_FALSE(status.IsCanUpgradeWorkshop());  // 200 needed, no video
  video = true;
  EXPECT_TRUE(status.IsRewardVideoWorkshop());
  EXPECT_TRUE(status.IsCanUpgradeWorkshop());  // the video buys it with no coins
  // Asking for a video changes nothing yet; the level rises on this path only through
  // OnVideoSuccess.
  EXPECT_EQ(upgrades.Upgrade(WorkshopFamily::Room).outcome, WorkshopUpgrades::Outcome::AskVideo);
  EXPECT_EQ(workshop.Level(), 1);

  video = false;
  // One purse pays for all three raises: 1000 less 200 for the room, 100 for the cash machine and
  // 200 for the coefficient leaves 800, 700 and then 500.
  SetCoins(1000);
  EXPECT_FALSE(status.IsRewardVideoWorkshop());
  auto room = upgrades.Upgrade(WorkshopFamily::Room);
  ASSERT_EQ(room.outcome, WorkshopUpgrades::Outcome::Raised);
  EXPECT_EQ(workshop.Level(), 2);
  EXPECT_EQ(Coins(), 800);
  auto cash = upgrades.Upgrade(WorkshopFamily::CashMachine);
  ASSERT_EQ(cash.outcome, WorkshopUpgrades::Outcome::Raised);
  EXPECT_EQ(Coins(), 700);
  auto coef = upgrades.Upgrade(WorkshopFamily::Coefficient);
  ASSERT_EQ(coef.outcome, WorkshopUpgrades::Outcome::Raised);
  EXPECT_EQ(Coins(), 500);
}

// A price of 0 must count as affordable with an empty purse and no video.
TEST_F(WorkshopRulesTest, FreeLevelsCanAlwaysBeUpgraded) {
  tables.workshop.Levels[1].m_price = 0;
  tables.cashMachine.Levels[1].m_upgradeCost = 0;
  tables.coefficients.Levels[2].m_price = 0;
  SetCoins(0);
  EXPECT_TRUE(status.IsCanUpgradeWorkshop());
  EXPECT_TRUE(status.IsCanUpgradeCashMachine());
  EXPECT_TRUE(status.IsCanUpgradeCoefficient());
  auto r = upgrades.Upgrade(WorkshopFamily::Room);
  ASSERT_EQ(r.outcome, WorkshopUpgrades::Outcome::Raised);
  // A free raise takes the coin path: it is reported with no coins spent and not as a video
  // reward.
  EXPECT_EQ(r.event->coinsMinus, 0);
  EXPECT_FALSE(r.event->upgradeByRv);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(WorkshopRulesTest, UpgradeFarmFieldsOnBothPaths) {
  SetCoins(150);
  const struct {
    WorkshopFamily family;
    const char* word;
    int coinPrice;
  } families[] = {{WorkshopFamily::Room, "room", 200},
                  {WorkshopFamily::CashMachine, "cashbox", 100},
                  {WorkshopFamily::Coefficient, "cash", 200}};
  // Each family has its own level starting at 1, so each pass raises it to 2 with coins and then
  // to 3 by video.
  for (const auto& f : families) {
    SCOPED_TRACE(f.word);
    // The purse holds exactly the price, which shows that an equal amount is enough and leaves 0
    // for the video half.
    SetCoins(f.coinPrice);
    auto coins = upgrades.Upgrade(f.family);
    ASSERT_EQ(coins.outcome, WorkshopUpgrades::Outcome::Raised);
    // The reported level is the one reached, not the one left, and the video flag is sent as the
    // word "true" or "false" rather than a JSON boolean.
    EXPECT_EQ(coins.event->Parameters(), (Json{{"coins_minus", f.coinPrice},
                                               {"upgrade_type", f.word},
                                               {"upgrade_level", 2},
                                               {"upgrade_by_rv", "false"}}));
    EXPECT_EQ(Coins(), 0);
    // Short of coins: a video is asked for and pays out.
    EXPECT_EQ(upgrades.Upgrade(f.family).outcome, WorkshopUpgrades::Outcome::AskVideo);
    // Stands for the end of a watched video: the level rises without a charge, and the instant
    // passed in is the one checked after the loop.
    auto byVideo = upgrades.OnVideoSuccess(f.family, Instant());
    ASSERT_EQ(byVideo.outcome, WorkshopUpgrades::Outcome::Raised);
    EXPECT_EQ(byVideo.event->Parameters(),
              (Json{{"coins_minus", 0}, {"upgrade_type", f.word}, {"upgrade_level", 3}, {"upgrade_by_rv", "true"}}));
    EXPECT_EQ(Coins(), 0);
  }
  // The watch instants are stamped for the room and the coefficient, whose rows were not video-flagged.
  EXPECT_EQ(workshop.Data().UpgradeWorkshopWatchAdTime, Instant());
  EXPECT_EQ(workshop.Data().UpgradeRewardWatchAdTime, Instant());
}

// What is saved is the multiplier itself, not the level: 1.25 on reaching level 2 by coins, then
// 1.5 on reaching level 3 by video, which is the last entry.
TEST_F(WorkshopRulesTest, RewardCoefIsTheNewEntryOnBothPaths) {
  SetCoins(200);
  ASSERT_EQ(upgrades.Upgrade(WorkshopFamily::Coefficient).outcome, WorkshopUpgrades::Outcome::Raised);
  EXPECT_EQ(workshop.Data().LevelCoefficient().Value(), 2);
  EXPECT_FLOAT_EQ(prefs.GetFloat("reward_coef", 0.f), 1.25f);  // entry K + 1 of K = 1
  ASSERT_EQ(upgrades.OnVideoSuccess(WorkshopFamily::Coefficient, Instant()).outcome,
            WorkshopUpgrades::Outcome::Raised);
  EXPECT_FLOAT_EQ(prefs.GetFloat("reward_coef", 0.f), 1.5f);
  EXPECT_TRUE(status.IsMaxCoefficient());
}

// Follows a character from the table row through the upgrade to the player's items and the saved
// file. The upgrade only returns the gift; applying it is a separate step that adds, equips and
// saves.
TEST_F(WorkshopRulesTest, ACashMachineLevelNamingACharacterHandsItOut) {
  auto gift = std::make_shared<CharacterGiftConfig>();
  gift->m_id = "character_07";
  gift->characterItem->m_incomeValue = 6;
  gift->characterItem->characterRare = CharacterItem::ECharacterRare::epic;
  tables.cashMachine.Levels[1].m_characterItem = gift;
  SetCoins(100);
  auto r = upgrades.Upgrade(WorkshopFamily::CashMachine);
  ASSERT_EQ(r.character, gift);

  ItemTypes types;
  // The storage is given the character class by registration, since the saved player is read back
  // below and its item must come out as that class.
  types.Register<CharacterItem>();
  MemoryPreferences store;
  Storage storage{store, types};
  GetCharacterGift apply;
  apply.m_user = &user;
  apply.m_saveUserCommandFactory = {&storage, &user};
  apply.Apply(*r.character);
  auto owned = user.GetItem("character_07");
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(user.GetEquippedItem<CharacterItem>(), owned);
  // The income period was not set above, so the 1 shown here is the item's default.
  EXPECT_EQ(owned->ToString(),
            "[CharacterItem Id=character_07 Value=1 m_incomeValue=6 m_incomePeriod=1 characterRare=epic]");
  // The player was saved with the character, and reads back.
  User back{clock, timers};
  bool loaded = false;
  // The flag is checked right after this line, so the load has to answer during Subscribe.
  storage.Load(back, "User").Subscribe([&](bool ok) { loaded = ok; });
  ASSERT_TRUE(loaded);
  auto read = std::dynamic_pointer_cast<CharacterItem>(back.GetItem("character_07"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_incomeValue, 6);
  EXPECT_EQ(read->characterRare, CharacterItem::ECharacterRare::epic);
  // A second character replaces the first as the equipped one.
  auto second = std::make_shared<CharacterGiftConfig>();
  second->m_id = "character_08";
  apply.Apply(*second);
  EXPECT_EQ(user.GetEquippedItem<CharacterItem>(), user.GetItem("character_08"));
  EXPECT_EQ(second->GetGiftItem(), second->GetGiftItem());
}

// The stored level 2 has its row; the one missing is level 3, the next to buy. Rows 1, 2 and 4
// remain, so a lookup by position would wrongly find level 4, and with three rows level 2 is not
// yet the maximum. The expected outcome is therefore a failure.
TEST_F(WorkshopRulesTest, ATableThatLacksTheStoredLevelFailsAndChangesNothing) {
  workshop.Data().Level().SetValue(2);
  tables.workshop.Levels.erase(tables.workshop.Levels.begin() + 2);  // no row for level 3
  SetCoins(1e6);
  EXPECT_FALSE(status.IsCanUpgradeWorkshop());
  EXPECT_EQ(upgrades.Upgrade(WorkshopFamily::Room).outcome, WorkshopUpgrades::Outcome::Failed);
  // The video path must fail the same way, leaving both the level and the coins as they were.
  EXPECT_EQ(upgrades.OnVideoSuccess(WorkshopFamily::Room, Instant()).outcome, WorkshopUpgrades::Outcome::Failed);
  EXPECT_EQ(workshop.Level(), 2);
  EXPECT_EQ(Coins(), 1e6);
}

}  // namespace
}  // namespace fw
