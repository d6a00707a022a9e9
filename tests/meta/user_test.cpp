/*
 * Exercises the player's item list, equipped list, time bonus and record replacement through a
 * User that runs on a hand-moved clock and hand-ticked frame timers. The fixture seeds coins at
 * 100 and crystals at 0, and time passes when a test moves it. The bonus has two time sources that
 * can drift apart: the wall clock says whether it still runs, while a frame timer prompts the
 * check that drops the observable flag. Some tests swap the whole UserModel, so a reference taken
 * from user.UserModel() before a swap still means the old record.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/log/log.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/currency.h"
#include "meta/user.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

// A coins subclass: exact-class lookups must not take it for coins.
class BonusCoins : public CoinsCurrency {};

// A non-currency item with a free choice of id, so a test can collide with "Coins" on purpose or
// add something unrelated.
class TestItem : public Item {
 public:
  explicit TestItem(std::string id) : Item(std::move(id)) {}
  std::string_view TypeFullName() const override { return "Test.TestItem"; }
};

template <typename T>
std::shared_ptr<T> Make(double value, std::optional<std::string> id = std::nullopt) {
  auto item = std::make_shared<T>();
  if (id) item->SetId(id);
  item->SetValue(value);
  return item;
}

class UserTest : public ::testing::Test {
 protected:
  // Fills the list directly, without AddItem, so no merging takes part in the starting state.
  UserTest() { user.UserModel().Items = {Make<CoinsCurrency>(100), Make<CrystalsCurrency>(0)}; }
  // One second of frames, with the wall clock moving alongside.
  void Run(std::chrono::seconds s) {
    for (int i = 0; i < s.count(); ++i) {
      // The clock moves before the tick, so a timer due in this frame sees the new second. The
      // other way round, a bonus ending now would be checked against a clock one second behind.
      clock.Advance(1s);
      timers.Tick(1.f, 1.f);
    }
  }

  // Clock and timers stay declared before user: it is built from both and must be destroyed first.
  ManualClock clock;
  FrameTimers timers;
  User user{clock, timers};
};

TEST_F(UserTest, AddItemMergesByIdWhateverTheClassAndOtherwiseAppendsThatObject) {
  // Taken before the merge: reading 150 (100 + 50) through this pointer shows that the stored
  // object was changed in place, not replaced by the added one.
  auto coins = user.GetItem<CoinsCurrency>();
  auto more = Make<CoinsCurrency>(50);
  user.AddItem(more);
  EXPECT_EQ(user.UserModel().Items.size(), 2u);
  EXPECT_EQ(coins->Value(), 150);
  EXPECT_EQ(coins->ReactiveValue().Value(), 150);
  // The merge goes by id: an item of another class with the coins id adds to coins.
  user.AddItem(std::make_shared<TestItem>("Coins"));
  EXPECT_EQ(user.UserModel().Items.size(), 2u);

  auto hat = std::make_shared<TestItem>("hat");
  user.AddItem(hat);
  ASSERT_EQ(user.UserModel().Items.size(), 3u);
  EXPECT_EQ(user.UserModel().Items.back(), hat);
  EXPECT_EQ(user.GetItem("hat"), hat);
  EXPECT_EQ(user.GetItem("Hat"), nullptr);  // ordinal

  // A null item is refused with one error, and the list keeps its three entries.
  LogCapture log;
  user.AddItem(std::shared_ptr<IItem>());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(user.UserModel().Items.size(), 3u);
}

TEST_F(UserTest, LookupsByClassMatchTheExactClassOnly) {
  // The separate id makes AddItem append this item; under the coins id it would be merged into
  // them.
  auto bonus = Make<BonusCoins>(5, "bonus");
  user.AddItem(bonus);
  EXPECT_EQ(user.GetItem<AbstractCurrency>(), nullptr);
  EXPECT_EQ(user.GetItem<CoinsCurrency>()->Value(), 100);
  EXPECT_EQ(user.GetItem<BonusCoins>(), bonus);
  EXPECT_EQ(user.GetItems<CoinsCurrency>().size(), 1u);
  // Three items are in the list, but none has exactly Item as its class.
  EXPECT_TRUE(user.GetItems<Item>().empty());

  user.EquipItem("bonus");
  // The equipped bonus derives from CoinsCurrency, and still a lookup for coins must not return
  // it.
  EXPECT_EQ(user.GetEquippedItem<CoinsCurrency>(), nullptr);
  EXPECT_EQ(user.GetEquippedItem(typeid(BonusCoins)), bonus);
}

TEST_F(UserTest, EquipTwiceGivesTwoEntriesAndOneUnequipRemovesBoth) {
  user.AddItem(std::make_shared<TestItem>("hat"));
  // A reference to the live list, so the equips and unequips below show through it.
  auto& equipped = user.UserModel().EquippedItems;
  for (const char* ignored : {"", "   ", "\t\n", "missing"}) user.EquipItem(ignored);
  EXPECT_TRUE(equipped.empty());

  user.EquipItem("hat");
  user.EquipItem("hat");
  ASSERT_EQ(equipped.size(), 2u);
  user.UnequipItem("hat");
  EXPECT_TRUE(equipped.empty());

  user.EquipItem("hat");
  user.EquipItem("hat");
  // Items still holds the hat, so the pointer stays valid while both equipped entries are erased.
  user.UnequipItem(equipped.front().get());  // one of the removed entries itself
  EXPECT_TRUE(equipped.empty());
  // The cast selects the pointer overload over the id one; the call only has to return quietly.
  user.UnequipItem(static_cast<const IItem*>(nullptr));
}

TEST_F(UserTest, CoinsObserversHearChangesOnlyAndNegativeAmountsStand) {
  auto coins = user.GetItem<CoinsCurrency>();
  std::vector<double> heard;
  // Subscribing delivers the current value at once, which is the 100 in the result. Setting 100
  // again is no change, and 100 - 130 = -30 arrives without being clamped to zero.
  Disposable sub = coins->ReactiveValue().Subscribe([&](double v) { heard.push_back(v); });
  coins->SetValue(100);
  coins->SetValue(coins->Value() - 130);
  EXPECT_EQ(heard, (std::vector<double>{100, -30}));
  EXPECT_EQ(coins->Value(), -30);
  sub.Dispose();
  EXPECT_EQ(coins->ToString(), "[CoinsCurrency Id=Coins Value=-30]");
  EXPECT_EQ(user.GetItem<CrystalsCurrency>()->ToString(), "Model.Item.Currency.CrystalsCurrency");
}

TEST_F(UserTest, BonusTimeLengthensTheCountdownUntilItsEndAndTheFlagFallsThen) {
  UserModel& model = user.UserModel();
  std::vector<bool> flag;
  Disposable sub = model.IsBonusTimeActive().Subscribe([&](bool v) { flag.push_back(v); });
  model.SetBonusTime(20.f, 1.0);
  EXPECT_TRUE(model.FirstBonusTimeReceived);
  // 20 percent on top: 60 * 1.2 = 72.
  EXPECT_FLOAT_EQ(model.GetBonusTime(60.f), 72.f);
  EXPECT_EQ(model.GetBonusTimeLeft(), TickDuration(60s));
  Run(59s);
  EXPECT_TRUE(model.IsBonusTimeActive().Value());
  Run(1s);
  EXPECT_FLOAT_EQ(model.GetBonusTime(60.f), 60.f);
  EXPECT_EQ(model.GetBonusTimeLeft(), TickDuration::zero());
  // The first false is the value delivered on subscribing; the other two are the start and the end
  // of the bonus.
  EXPECT_EQ(flag, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(timers.ActiveCount(), 0u);
  sub.Dispose();
}

TEST_F(UserTest, BonusEndTimerWaitsForTheClockWhenFramesRunAhead) {
  UserModel& model = user.UserModel();
  model.SetBonusTime(30.f, 1.0);
  // The timer's 60 seconds are used up here, but the clock still has the full minute left, so the
  // flag has to wait for the clock.
  timers.Tick(60.f, 60.f);  // frames ran a minute, the wall clock did not move
  EXPECT_TRUE(model.IsBonusTimeActive().Value());
  Run(59s);
  EXPECT_TRUE(model.IsBonusTimeActive().Value());
  Run(1s);
  EXPECT_FALSE(model.IsBonusTimeActive().Value());
}

TEST_F(UserTest, ZeroMinuteBonusStaysInactiveAndStartsNoTimer) {
  UserModel& model = user.UserModel();
  model.SetBonusTime(50.f, 0.0);
  EXPECT_TRUE(model.FirstBonusTimeReceived);
  EXPECT_FALSE(model.IsBonusTimeActive().Value());
  EXPECT_FALSE(model.GetIsBonusTimeActive());
  EXPECT_EQ(timers.ActiveCount(), 0u);
  // The end time equals the present, so the 50 percent is not applied.
  EXPECT_FLOAT_EQ(model.GetBonusTime(60.f), 60.f);
}

TEST_F(UserTest, InstallingARecordRefreshesTheBonusFlagAndRefusesOtherRecords) {
  const std::int64_t now = *ToTicks(clock.UtcNow());
  struct Case {
    // A bonus runs only while its end lies strictly after now: an end equal to now already counts
    // as over.
    std::int64_t endTime;
    bool active;
  } cases[] = {{0, false}, {now - 1, false}, {now, false}, {now + TickDuration(10s).count(), true}};
  // The active case must stay last: its record remains installed, and the ten-second run after the
  // loop relies on it.
  for (const Case& c : cases) {
    auto record = std::make_shared<UserModel>();
    record->CurrentTimeBonus = {25.f, c.endTime};
    ASSERT_TRUE(user.SetPersistence(record));
    EXPECT_EQ(&user.UserModel(), record.get());
    EXPECT_EQ(user.Persistence(), record);
    EXPECT_EQ(record->IsBonusTimeActive().Value(), c.active) << c.endTime;
  }
  // A bonus still running at load falls when it ends.
  Run(10s);
  EXPECT_FALSE(user.UserModel().IsBonusTimeActive().Value());

  // A complete record of the wrong type, so the type alone is the reason for the refusal.
  class OtherRecord : public PersistentRecord {
    std::shared_ptr<PersistentRecord> MakeEmpty() const override { return std::make_shared<OtherRecord>(); }
    Json ToJson() const override { return Json::object(); }
    void ReadJson(const JsonFieldReader&, const RecordReadContext&) override {}
  };
  LogCapture log;
  UserModel* before = &user.UserModel();
  EXPECT_FALSE(user.SetPersistence(std::make_shared<OtherRecord>()));
  EXPECT_FALSE(user.SetPersistence(nullptr));
  user.SetUserModel(nullptr);
  EXPECT_EQ(&user.UserModel(), before);
  // One error for each refusal: the wrong type, the null record and the null user model.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(UserTest, PlainReplacementSkipsTheRefreshAndAReplacedRecordStopsItsTimer) {
  user.UserModel().SetBonusTime(10.f, 1.0);
  // Holds on to the replaced record so that its flag can still be read after the swap.
  auto old = std::static_pointer_cast<UserModel>(user.Persistence());
  auto fresh = std::make_shared<UserModel>();
  fresh->CurrentTimeBonus.EndTime = *ToTicks(clock.UtcNow()) + TickDuration(1h).count();
  user.SetUserModel(fresh);
  EXPECT_FALSE(fresh->IsBonusTimeActive().Value());  // no post-load step
  // Computed from the end time, so it is right even though the observable flag was not refreshed.
  EXPECT_TRUE(fresh->GetIsBonusTimeActive());
  EXPECT_EQ(timers.ActiveCount(), 0u);
  // With its timer stopped, nothing lowers the old record's flag any more.
  EXPECT_TRUE(old->IsBonusTimeActive().Value());
}

}  // namespace
}  // namespace fw
