// Numbers in a stored player record are brought into their valid range where
// they are read, so no later arithmetic on them can overflow.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/json/json_time.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/currency.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "engine/log/log.h"

namespace fw {
namespace {

// A player whose record is loaded from `record` as the boot loads it.
struct LoadedPlayer {
  explicit LoadedPlayer(const std::string& record) {
    prefs.SetString("User", record);
    loadFactory.Create()->Execute();
  }
  ManualClock clock;
  FrameTimers timers;
  MemoryPreferences prefs;
  ItemTypes itemTypes;
  Storage storage{prefs, itemTypes};
  User user{clock, timers};
  CreateNewUserCommand::Factory createFactory{&storage, &user};
  LoadUserCommand::Factory loadFactory{&storage, &user, createFactory};
};

TEST(StoredNumbersTest, OutOfRangeRecordNumbersAreClampedAndLogged) {
  struct Case {
    const char* what;
    std::string record;
    int fails;
    float percent;
    std::int64_t endTime;
  } cases[] = {
      {"percent far too large, fails at the limit",
       R"({"FailsCount": 2147483647, "CurrentTimeBonus": {"AddPercentes": 1e38, "EndTime": 5}})",
       std::numeric_limits<int>::max(), kMaxBonusPercent, 5},
      {"negative numbers",
       R"({"FailsCount": -4, "CurrentTimeBonus": {"AddPercentes": -30, "EndTime": -9223372036854775807}})", 0, 0.f,
       0},
      {"an end past the last instant", R"({"CurrentTimeBonus": {"AddPercentes": 30, "EndTime": 9223372036854775807}})",
       0, 30.f, kMaxTicks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture capture;
    LoadedPlayer player(c.record);
    User& user = player.user;
    EXPECT_EQ(user.UserModel().FailsCount, c.fails);
    EXPECT_EQ(user.UserModel().CurrentTimeBonus.AddPercentes, c.percent);
    EXPECT_EQ(user.UserModel().CurrentTimeBonus.EndTime, c.endTime);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "User."));
    // A countdown stretched by the stored bonus stays a finite, sane time.
    user.UserModel().CurrentTimeBonus.EndTime = kMaxTicks;
    const float stretched = user.UserModel().GetBonusTime(60.f);
    EXPECT_LE(stretched, 60.f * (1.f + kMaxBonusPercent / 100.f));
    EXPECT_GE(stretched, 60.f);
  }
}

TEST(StoredNumbersTest, ANegativeStoredAmountCountsAsNone) {
  LogCapture capture;
  LoadedPlayer player(R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, tolmar-meta",
      "Id": "Coins", "Value": -250}]})");
  User& user = player.user;
  ASSERT_NE(user.GetItem<CoinsCurrency>(), nullptr);
  EXPECT_EQ(user.GetItem<CoinsCurrency>()->Value(), 0.0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "-250"));
}

}  // namespace
}  // namespace fw
