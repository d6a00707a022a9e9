/*
 * Plays a first level of two bombs from boot to completion and checks the analytics events sent on
 * the way. The test keeps hold of the coin currency it hands to the game, so it can change the
 * balance midway and see which value each event carries. Event order, level numbers and stage
 * numbers are compared with a fixed list.
 */
#include <gtest/gtest.h>

#include "meta/currency.h"
#include "support/game_fixture.h"

namespace fw {
namespace {

class GameAnalyticsTest : public test::GameFixture {};

TEST_F(GameAnalyticsTest, EventsCarryTheLevelTheBombAndTheMirroredCoins) {
  std::shared_ptr<CoinsCurrency> coins = std::make_shared<CoinsCurrency>();
  coins->SetValue(40);
  beforeBoot = [&](GameApp& game) { game.user().AddItem(coins); };
  WriteAssets({{.sublevel = 0, .modules = 1, .modulesToSolve = 1},
               {.sublevel = 1, .modules = 1, .modulesToSolve = 1}},
              {{0, 1}, {0}});
  Boot();
  EXPECT_EQ(hub().Coins, 40);
  coins->SetValue(1234.5);
  EXPECT_EQ(hub().Coins, 1234.5);

  EnterPlay();
  TapPart(0);
  Frames(170);  // the first bomb is defused and the second set up
  EnterPlay();
  TapPart(0);
  Frames(170);
  ASSERT_EQ(EventCount("level_completed"), 1);

  // (event, level_number, stage_number) in the order sent.
  std::vector<std::tuple<std::string, std::string, std::string>> seen;
  for (const auto& e : events) {
    if (e.name.rfind("banner_", 0) == 0) continue;  // the lobby's banner loads meanwhile
    EXPECT_EQ(e.mask, AnalyticsType::AppMetrica) << e.name;
    // The first level_start goes out at balance 40, before the change to 1234.5; later events
    // carry that value rounded to a whole number, 1235.
    EXPECT_EQ(e.params["coins"], e.name == "level_start" && seen.empty() ? "40" : "1235") << e.name;
    seen.emplace_back(e.name, e.params["level_number"], e.params["stage_number"]);
  }
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"level_start", "1", "1"},       {"sublevel_start", "1", "1"},
      {"sublevel_complete", "1", "1"}, {"sublevel_start", "1", "2"},
      {"sublevel_complete", "1", "2"}, {"level_completed", "1", "2"},
  };
  // Events after the first six are ignored.
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(std::vector(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(hub().LevelNumber, 2);
  EXPECT_EQ(hub().SubLevelNumber, 0);
}

}  // namespace
}  // namespace fw
