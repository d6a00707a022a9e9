/*
 * Checks the rules that turn level configuration into play: rank thresholds, coins and multipliers
 * per level, the choice of bombs, the module order and the countdown. It then covers loading the
 * JSON files and validating what they hold. The early tests call plain functions on small
 * hand-made records; the loading tests write real files to a temporary directory; the validation
 * tests spoil otherwise sound data and compare the complete findings. Random draws use fixed
 * seeds, so a failure repeats. Level indices count from 0, while configured level numbers count
 * from 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/assets/asset_library.h"
#include "engine/assets/component_registry.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "game/bomb_catalogue.h"
#include "game/level_config.h"
#include "game/level_selection.h"
#include "support/temp_dir.h"
#include "support/feature_tables.h"

namespace fw {
namespace {

using test::kNoGiftsJson;
using test::kNoWheelJson;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// By default the bomb has four modules of which three must be solved, in random order, with no
// mandatory or special-event modules, so a test sets just the facts it is about.
BombFacts Bomb(std::string name, int sublevel, int modules = 4, int toSolve = 3) {
  BombFacts b;
  b.templateName = std::move(name);
  b.sublevelIndex = sublevel;
  b.moduleCount = modules;
  b.modulesToSolve = toSolve;
  return b;
}

// Five bombs; levels 1..3 list sub-levels 0..2 (sub-level 1 twice), 3 and 4 are unlisted.
struct Catalogue {
  std::vector<BombFacts> bombs{Bomb("bombs/a", 0), Bomb("bombs/b", 1), Bomb("bombs/c", 2),
                               Bomb("bombs/d", 3), Bomb("bombs/e", 4)};
  std::vector<Level> levels{{1, {0, 1}}, {2, {1, 1, 2}}, {3, {2, 0}}};
  // Members are initialised in the order they are declared, so the pools must stay below the bombs
  // and levels they are built from.
  MaxRankPools pools = AutoSetMaxLevelPackage(bombs, levels);
};

TEST(LevelRecordsTest, LevelTextAndRankTable) {
  EXPECT_EQ((Level{4, {7, 8, 9}}).ToString(), "[Level level_number=4 sub_levels=7, 8, 9]");
  EXPECT_EQ((Level{1, {}}).ToString(), "[Level level_number=1 sub_levels=]");

  const std::vector<Level> levels{{1, {0, 1, 2}}, {2, {3, 4, 5, 6}}, {3, {7, 8, 9, 10, 11}}};
  // Running totals of the sub-level counts: 3, then 3 + 4 = 7, then 7 + 5 = 12.
  const std::vector<int> ranks = AutoSetRankXP(levels);
  EXPECT_THAT(ranks, ElementsAre(3, 7, 12));
  // Index 2 is the last of the three ranks; index 3 lies past the table and counts as max rank.
  // With an empty table, even index 0 does.
  EXPECT_FALSE(IsMaxRankLevel(ranks, 2));
  EXPECT_TRUE(IsMaxRankLevel(ranks, 3));
  EXPECT_TRUE(IsMaxRankLevel({}, 0));
}

TEST(LevelRecordsTest, CoinsTable) {
  const LevelSoftMoneyProfit coins{{100, 150, 200}};
  // Past the end the last amount repeats, so levels beyond the table keep paying 200. A negative
  // index pays nothing rather than the first amount.
  const std::vector<std::pair<int, double>> cases{{0, 100},       {1, 150}, {2, 200},  {3, 200},
                                                  {1000000, 200}, {-1, 0},  {-1000, 0}};
  for (auto [index, paid] : cases) EXPECT_EQ(coins.GetLevelRawProfit(index), paid) << index;
  EXPECT_EQ(LevelSoftMoneyProfit{}.GetLevelRawProfit(0), 0);
}

TEST(LevelRecordsTest, Multipliers) {
  LevelMultipliers m;
  // The second item holds values below 1 and the fourth holds none. The fourth is also out of
  // level order: the last level with an item is 10, not the 6 at the end of the list.
  m.m_LevelMultipliersItems = {{1, {2, 3, 5}}, {4, {0, -2}}, {10, {7}}, {6, {}}};
  Random rng(1);
  struct Case {
    int levelIndex, tryIndex, expected;
  };
  // The index is one less than the level number, so index 3 finds the item of level 4 and index 5
  // that of level 6. The try index picks an entry of the item and is held within its list.
  const std::vector<Case> cases{
      {0, 0, 2},  {0, 1, 3},  {0, 2, 5},  {0, 9, 5},   // beyond the list: the last entry
      {0, -3, 2},                                      // before it: the first
      {3, 0, 1},  {3, 1, 1},                           // configured 0 and -2 count as 1
      {5, 0, 1},                                       // an item without multipliers
      {1, 0, 1},  {8, 0, 1},                           // no item up to the last level
      {10, 0, 1}, {11, 0, 1}, {13, 0, 1}, {14, 0, 1},  // levels 11, 12, 14, 15
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.GetLevelMultiplier(c.levelIndex, c.tryIndex, rng), c.expected)
        << c.levelIndex << "/" << c.tryIndex;

  // Levels 13, 16, 19 draw a random item; try index 0 tells the items apart.
  std::set<int> seen;
  // Past level 10 a draw comes at each third level: 13, 16 and 19 are 3, 6 and 9 levels on. Try 0
  // of the four items gives 2, 1 (from 0), 7 and 1 (from the empty list), so three distinct values
  // appear. Sixty draws per level make missing one of them practically impossible.
  for (int levelIndex : {12, 15, 18})
    for (int i = 0; i < 60; ++i) seen.insert(m.GetLevelMultiplier(levelIndex, 0, rng));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 7}));

  LevelMultipliers noWheel = m;
  // An interval of 0 cannot space out any draws; the answer is then 1.
  noWheel.m_showWheelEachLevel = 0;
  EXPECT_EQ(noWheel.GetLevelMultiplier(12, 0, rng), 1);
  EXPECT_EQ(LevelMultipliers{}.GetLevelMultiplier(0, 0, rng), 1);
  // The largest int as an index: the level number, one higher, does not fit an int, yet the result
  // must still be a usable multiplier.
  EXPECT_GE(m.GetLevelMultiplier(2147483647, 0, rng), 1);
}

TEST(BombPackageTest, MaxRankDrawIsSeededAndDistinct) {
  Catalogue c;
  Config config;
  Random rng(5);
  const int maxRankIndex = static_cast<int>(c.levels.size());
  ASSERT_TRUE(IsMaxRankLevel(AutoSetRankXP(c.levels), maxRankIndex));

  std::set<std::vector<std::string>> packages;
  for (int levelId = maxRankIndex; levelId < maxRankIndex + 20; ++levelId) {
    const auto bombs = SelectBombPackage(levelId, true, config, c.pools, c.bombs, c.levels, rng);
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_EQ(std::set<std::string>(bombs.begin(), bombs.end()).size(), 3u) << levelId;
    // The same rng is passed again, yet the level gives the same bombs in the same order. The draw
    // must not depend on earlier use of the generator, or a level would change its bombs when set
    // up twice.
    EXPECT_EQ(SelectBombPackage(levelId, true, config, c.pools, c.bombs, c.levels, rng), bombs);
    packages.insert(bombs);
  }
  EXPECT_GT(packages.size(), 5u);  // the seed follows the level index

  // A pool smaller than the bomb count: every pool bomb once.
  config.m_BombsCount = 7;
  EXPECT_THAT(DrawMaxRankBombs(c.pools.allBombs, config.m_BombsCount, 3),
              UnorderedElementsAre("bombs/a", "bombs/b", "bombs/c", "bombs/d", "bombs/e"));
  EXPECT_TRUE(DrawMaxRankBombs({}, 3, 3).empty());
  EXPECT_TRUE(DrawMaxRankBombs(c.pools.allBombs, -1, 3).empty());
}

TEST(BombPackageTest, ConfigLevelPoolNeverHoldsUnlistedBombs) {
  Catalogue c;
  EXPECT_THAT(c.pools.allBombs, ElementsAre("bombs/a", "bombs/b", "bombs/c", "bombs/d", "bombs/e"));
  EXPECT_THAT(c.pools.configLevelsBombs, ElementsAre("bombs/a", "bombs/b", "bombs/c"));
  Config config;
  // With the flag off, the draw uses the pool of bombs whose sub-levels some configured level
  // lists. Sub-levels 3 and 4 are in none, so d and e stay out over 197 levels.
  config.useAllSubLevelsForRandomizing = false;
  Random rng(5);
  std::set<std::string> drawn;
  for (int levelId = 3; levelId < 200; ++levelId)
    for (const auto& b : SelectBombPackage(levelId, true, config, c.pools, c.bombs, c.levels, rng))
      drawn.insert(b);
  EXPECT_EQ(drawn, (std::set<std::string>{"bombs/a", "bombs/b", "bombs/c"}));
}

TEST(BombPackageTest, ConfiguredLevelsAndFallback) {
  Catalogue c;
  c.bombs.push_back(Bomb("bombs/b2", 1));  // a later bomb of sub-level 1 is never chosen
  Config config;
  Random rng(9);
  // Index 1 is level number 2, whose sub-levels 1, 1, 2 give b, b, c: a repeated sub-level repeats
  // its bomb, and the order is kept.
  EXPECT_THAT(SelectBombPackage(1, false, config, c.pools, c.bombs, c.levels, rng),
              ElementsAre("bombs/b", "bombs/b", "bombs/c"));

  // No level numbered 8: a random configured level, each one reachable.
  std::set<std::vector<std::string>> chosen;
  for (int i = 0; i < 60; ++i)
    chosen.insert(SelectBombPackage(7, false, config, c.pools, c.bombs, c.levels, rng));
  EXPECT_EQ(chosen, (std::set<std::vector<std::string>>{{"bombs/a", "bombs/b"},
                                                        {"bombs/b", "bombs/b", "bombs/c"},
                                                        {"bombs/c", "bombs/a"}}));

  LogCapture log;
  // An unknown sub-level is logged and skipped, so the level is played with its remaining bombs in
  // order.
  EXPECT_THAT(BombsForSubLevels(c.bombs, Level{4, {0, 17, 2}}), ElementsAre("bombs/a", "bombs/c"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "config/levels.json: level 4: sub-level 17 belongs to no bomb"));
  EXPECT_TRUE(SelectBombPackage(0, false, config, c.pools, c.bombs, {}, rng).empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "level index 0: no bombs to play"));
}

// The facts read with the configuration serve the controller only for the
// same templates in the same order; anything else is read again.
TEST(BombPackageTest, KeptFactsAnswerOnlyForTheirPackages) {
  auto packages = [](std::vector<std::vector<std::string>> lists) {
    std::vector<BombsLevelConfig> out;
    for (auto& l : lists) out.push_back({.bombs = l});
    return out;
  };
  BombCatalogue catalogue;
  EXPECT_EQ(catalogue.For(packages({{"bombs/a"}})), nullptr);
  catalogue.Keep(packages({{"bombs/a", "bombs/b"}, {"bombs/c"}}), {Bomb("bombs/a", 0), Bomb("bombs/b", 1)});
  // Both listings read a, b, c when joined, split 2 + 1 when kept and 1 + 2 when asked for. The
  // two facts come back as kept, although three templates are listed: a bomb without facts does
  // not spoil the match.
  const std::vector<BombFacts>* same = catalogue.For(packages({{"bombs/a"}, {"bombs/b", "bombs/c"}}));
  ASSERT_NE(same, nullptr);  // the listing is what counts, not how it is split
  EXPECT_EQ(same->size(), 2u);
  // The same names in another order, a, c, b, do not match, and below neither does a shorter
  // listing that is only the beginning of the kept one.
  EXPECT_EQ(catalogue.For(packages({{"bombs/a", "bombs/c"}, {"bombs/b"}})), nullptr);
  EXPECT_EQ(catalogue.For(packages({{"bombs/a", "bombs/b"}})), nullptr);
}

TEST(ModuleOrderTest, MandatoryModulesAndShuffle) {
  std::set<std::vector<int>> orders;
  std::map<int, int> firstPosition;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    Random rng(seed);
    // Asks for four of six modules, with 5 and 2 mandatory. They must be among the four, but may
    // stand in any position.
    const auto order = RandomizeModuleOrder(4, 6, {5, 2}, rng);
    ASSERT_EQ(order.size(), 4u);
    ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 4u);
    for (int id : order) ASSERT_TRUE(id >= 0 && id < 6);
    EXPECT_NE(std::find(order.begin(), order.end(), 5), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), 2), order.end());
    orders.insert(order);
    ++firstPosition[order[0]];
  }
  EXPECT_GT(orders.size(), 50u);
  EXPECT_EQ(firstPosition.size(), 6u);  // every module leads sometimes, mandatory ones included

  Random rng(3);
  // More mandatory modules than required: the first ones in list order.
  auto order = RandomizeModuleOrder(2, 6, {4, 1, 3}, rng);
  EXPECT_THAT(order, UnorderedElementsAre(4, 1));
  // Out-of-range counts are limited to 1..moduleCount; bad and repeated ids are ignored.
  EXPECT_EQ(RandomizeModuleOrder(0, 6, {}, rng).size(), 1u);
  // Nine is cut to the three modules there are. Of the mandatory list, 7 and -1 name no module and
  // the second 1 repeats, which leaves each module once.
  EXPECT_THAT(RandomizeModuleOrder(9, 3, {7, -1, 1, 1}, rng), UnorderedElementsAre(0, 1, 2));
  EXPECT_TRUE(RandomizeModuleOrder(2, 0, {0}, rng).empty());
  EXPECT_THAT(FixedModuleOrder(3), ElementsAre(0, 1, 2));
  EXPECT_EQ(ClampModulesToSolve(9, 4), 4);
  EXPECT_EQ(ClampModulesToSolve(-2, 4), 1);
}

TEST(LevelTimeTest, Countdown) {
  // The base 10 plus 3 for the blocking panel plus 3 for each of three modules: 10 + 3 + 9 = 22.
  EXPECT_FLOAT_EQ(ComputeLevelTime(true, true, false, 10.f, 3.f, {3.f, 3.f, 3.f}), 22.f);
  // A bomb without a blocking panel adds nothing for it: 10 + 3 + 4.5 = 17.5.
  EXPECT_FLOAT_EQ(ComputeLevelTime(true, true, false, 10.f, std::nullopt, {3.f, 4.5f}), 17.5f);
  struct Case {
    bool useExtraTime, useBombsExtraTime, tutorial;
  };
  // The countdown needs both flags on and no tutorial. Each case breaks one of these conditions
  // and gets kNoCountdown, whatever seconds are passed.
  for (const auto& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}})
    EXPECT_EQ(ComputeLevelTime(c.useExtraTime, c.useBombsExtraTime, c.tutorial, 10.f, 3.f, {3.f}),
              kNoCountdown);
}

// Writes a sound set of config files; a test then spoils one.
class ConfigFilesTest : public ::testing::Test {
 protected:
  ConfigFilesTest() : assets_(dir_.str(), registry_) {
    // Held in memory until Load writes them, so a test can replace one text and leave the others
    // sound.
    files_ = {
        {"config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0, 1]},
                                              {"level_number": 2, "sub_levels": [1, 2, 2]}]})"},
        {"config/config.json", R"({"m_BombsCount": 4, "m_SelectTimerLevelsRange": {"x": 3, "y": 8},
                                   "useAllSubLevelsForRandomizing": false})"},
        {"config/game_config.json", R"({"rateUsLevel": 6})"},
        {"config/level_bombs.json", R"([{"m_LevelNumber": 1, "m_levelIcon": "icons/l1",
                                        "bombs": ["bombs/bomb_01", "bombs/bomb_02"]}])"},
        {"config/max_rank_bombs.json", R"({"m_levelIcon": "icons/max"})"},
        {"config/soft_money.json", R"({"softMoney": [100, 150.5]})"},
        {"config/multipliers.json",
         R"({"m_LevelMultipliersItems": [{"level": 1, "multipliers": [2, 3]}], "m_showWheelEachLevel": 4})"},
        {"config/gifts.json", R"({"m_GiftsResourcesGroups": []})"},
        {"config/album.json", R"({"AlbumItemsDatas": []})"},
        {"config/album.json", R"({"AlbumItemsDatas": []})"},
        {"config/workshop.json", R"({"Levels": [{"m_level": 1}]})"},
        {"config/cash_machine.json", R"({"Levels": [{"m_level": 1}]})"},
        {"config/coefficients.json", R"({"Levels": [{"m_coefficient": 1}, {"m_coefficient": 1}]})"},
        {"config/wheel.json", kNoWheelJson},
        {"config/post_level_gifts.json", kNoGiftsJson},
    };
  }
  // Writes every file again on each call, so a change or a repair in files_ takes effect at the
  // next Load. It also checks for each test that the returned flag agrees with the error list:
  // success exactly when there are no errors.
  std::vector<std::string> Load(GameConfigData* data) {
    for (const auto& [path, text] : files_) dir_.Write(path, text);
    std::vector<std::string> errors;
    const bool ok = LoadGameConfigData(assets_, data, &errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
  }

  // The directory and the registry are declared before the library that is built from them, so
  // they exist when it is constructed and are still there when it is destroyed.
  test::TempDir dir_;
  ComponentRegistry registry_;
  AssetLibrary assets_;
  std::map<std::string, std::string> files_;
};

TEST_F(ConfigFilesTest, AWheelGiftTheCatalogueLacksIsALocatedFault) {
  // The gift catalogue in files_ has no groups, so any gift_id is unknown. The finding locates the
  // gift by its path of indices, not just by file.
  files_["config/wheel.json"] =
      R"({"configs": [{"postLevelsWheels": [{"level_number": 3, "gifts": [{"weight": 1, "gift_id": "coins_huge"}]}]}]})";
  GameConfigData data;
  EXPECT_THAT(Load(&data), ElementsAre("config/wheel.json: configs[0].postLevelsWheels[0].gifts[0].gift_id: "
                                       "'coins_huge' is no gift of config/gifts.json"));
}

TEST_F(ConfigFilesTest, LoadsEveryRecord) {
  GameConfigData data;
  ASSERT_THAT(Load(&data), ElementsAre());
  ASSERT_EQ(data.levelsConfig.levels.size(), 2u);
  EXPECT_THAT(data.levelsConfig.levels[1].sub_levels, ElementsAre(1, 2, 2));
  EXPECT_EQ(data.config.BombsCount(), 4);
  EXPECT_EQ(data.config.SelectTimerLevelsRange(), (Vector2Int{3, 8}));
  EXPECT_FALSE(data.config.useAllSubLevelsForRandomizing);
  EXPECT_EQ(data.config.ReviveTimeOutBonusTime(), 15.f);  // left out: the default
  EXPECT_EQ(data.config.BonusTimePercent(), 30.f);
  EXPECT_EQ(data.gameConfig.rateUsLevel, 6);
  ASSERT_EQ(data.levelBombs.size(), 1u);
  EXPECT_THAT(data.levelBombs[0].GetBombsArray(), ElementsAre("bombs/bomb_01", "bombs/bomb_02"));
  EXPECT_EQ(data.maxRankBombPackage.m_levelIcon, "icons/max");
  EXPECT_THAT(data.softMoneyProfit.softMoney, ElementsAre(100.0, 150.5));
  EXPECT_EQ(data.levelMultipliers.m_showWheelEachLevel, 4);
  EXPECT_THAT(data.levelMultipliers.m_LevelMultipliersItems[0].GetClone().multipliers,
              ElementsAre(2, 3));
}

TEST_F(ConfigFilesTest, ErrorsNameFileAndField) {
  struct Case {
    std::string file, text, expected;
  };
  const std::vector<Case> cases{
      {"config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0, "x"]}]})",
       "config/levels.json field 'levels[0].sub_levels[1]': expected a whole number, got a string"},
      {"config/levels.json", R"({"levels": [{"levelNumber": 1}]})",
       "config/levels.json field 'levels[0].levelNumber': unknown field"},
      {"config/config.json", R"({"m_SelectTimerLevelsRange": {"x": 2, "y": 1.5}})",
       "config/config.json field 'm_SelectTimerLevelsRange.y': expected a whole number, got 1.5"},
      {"config/level_bombs.json", R"({"bombs": []})",
       "config/level_bombs.json: expected an array, got an object"},
      {"config/level_bombs.json", R"([{"bombs": ["bombs/ok"]}, {"bombs": ["../secret"]}])",
       "config/level_bombs.json field '[1].bombs[0]': '../secret' is not a valid template name"},
      {"config/multipliers.json",
       R"({"m_LevelMultipliersItems": [{"level": 1, "multipliers": [true]}]})",
       "config/multipliers.json field 'm_LevelMultipliersItems[0].multipliers[0]': expected a "
       "whole "
       "number, got a boolean"},
      {"config/soft_money.json", R"({"softMoney": [1, 2)", "config/soft_money.json:1:"},
      {"config/gifts.json", R"({"m_GiftsResourcesGroups": {}})",
       "config/gifts.json: m_GiftsResourcesGroups: an array of groups is needed"},
      {"config/gifts.json",
       R"({"m_GiftsResourcesGroups": [{"giftResourcesDatas": [{"giftConfig": {"type": "CoinsGiftConfig",
           "m_id": "Coins", "m_value": 5}, "giftIconSprite": "icons/none"}]}]})",
       "config/gifts.json: m_GiftsResourcesGroups[0].giftResourcesDatas[0].giftIconSprite: 'icons/none' names no "
       "picture (no icons/none.png)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.text);
    const std::string saved = files_[c.file];
    files_[c.file] = c.text;
    GameConfigData data;
    // The sound game_config.json holds 6, so finding 99 afterwards shows that a fault in another
    // file keeps this value from being written.
    data.gameConfig.rateUsLevel = 99;
    EXPECT_THAT(Load(&data), Contains(HasSubstr(c.expected)));
    EXPECT_EQ(data.gameConfig.rateUsLevel, 99);  // nothing half-loaded
    files_[c.file] = saved;
  }

  // Both steps are needed. Earlier loads left the file on disk, and Load would write it again as
  // long as files_ holds it.
  std::filesystem::remove(dir_.path() / "config/multipliers.json");
  files_.erase("config/multipliers.json");
  GameConfigData data;
  EXPECT_THAT(Load(&data), ElementsAre(HasSubstr("config/multipliers.json: cannot open")));
}

// Findings as text with their severity, as --validate prints them.
std::vector<std::string> Lines(const DataFindings& findings) {
  std::vector<std::string> out;
  // The severity goes into the text so that a comparison also fails when a fault turns into a
  // warning or the reverse.
  for (const auto& f : findings) out.push_back((f.IsFault() ? "fault: " : "warning: ") + f.Text());
  return out;
}

// Sound data: three levels over the catalogue's bombs, a coins table, one multiplier item.
GameConfigData SoundData() {
  GameConfigData data;
  data.levelsConfig.levels = Catalogue{}.levels;
  // Names the same five templates as the catalogue, so that levels, packages and bomb facts agree
  // before a test spoils one.
  data.levelBombs = {{1, "icons/l1", {"bombs/a", "bombs/b", "bombs/c", "bombs/d", "bombs/e"}}};
  data.softMoneyProfit.softMoney = {100};
  data.levelMultipliers.m_LevelMultipliersItems = {{1, {2}}};
  return data;
}

TEST(ValidateGameConfigTest, SoundDataPasses) {
  Catalogue c;
  GameConfigData data = SoundData();
  EXPECT_THAT(Lines(ValidateGameConfig(data, c.bombs)), ElementsAre());

  // A special-event module that is never required is fine.
  BombFacts fixed = Bomb("bombs/crate", 0, 4, 3);
  // The fixed order requires modules 0, 1 and 2 of four, so the special-event module 3 is never
  // reached.
  fixed.fixedModuleOrder = true;
  fixed.specialEventModules = {3};
  BombFacts covered = Bomb("bombs/covered", 1, 4, 2);
  // The order is random here, but two mandatory modules fill both places to solve, so neither 2
  // nor 3 can be drawn.
  covered.mandatoryModulesID = {0, 1};
  covered.specialEventModules = {2, 3};
  data.levelBombs = {{1, "", {"bombs/crate", "bombs/covered", "bombs/c"}}};
  EXPECT_THAT(Lines(ValidateGameConfig(data, {fixed, covered, Bomb("bombs/c", 2)})), ElementsAre());
}

// One spoiled value per case, on otherwise sound data: the one finding it gives.
TEST(ValidateGameConfigTest, EachBadValueNamesItsFileAndEntry) {
  struct Case {
    std::function<void(GameConfigData&, std::vector<BombFacts>&)> spoil;
    std::string expected;
  };
  // Hands out a reference into the case's own list, so a change to the first bomb reaches the
  // validator. Returning by value would spoil a copy.
  auto bombA = [](std::vector<BombFacts>& b) -> BombFacts& { return b[0]; };
  // The messages state the consequence as well as the value. In the warnings here the game carries
  // on with a replacement, such as 5 bombs for a billion or 1 for a multiplier of 0, and the text
  // names that replacement.
  const std::vector<Case> cases{
      // The countdown-highlight level range.
      {[](auto& d, auto&) { d.config.m_SelectTimerLevelsRange = {6, 2}; },
       "fault: config/config.json: m_SelectTimerLevelsRange: levels 6..2 are inverted (x must not exceed y), so "
       "no level's countdown is highlighted"},
      {[](auto& d, auto&) { d.config.m_SelectTimerLevelsRange = {-3, 4}; },
       "fault: config/config.json: m_SelectTimerLevelsRange: levels -3..4: the levels whose countdown is "
       "highlighted cannot be negative"},
      // Seconds, percents and levels of the second chance, the hint and bonus time.
      {[](auto& d, auto&) { d.config.m_ReviveTimeOutBonusTime = -15.f; },
       "fault: config/config.json: m_ReviveTimeOutBonusTime: -15 is negative; the seconds a second chance grants "
       "must be more than 0"},
      {[](auto& d, auto&) { d.config.m_ReviveTimerDuration = 0.f; },
       "fault: config/config.json: m_ReviveTimerDuration: 0 is zero; the seconds the second-chance offer stays "
       "open must be more than 0"},
      {[](auto& d, auto&) { d.config.m_ReviveShowNoThanksBtnDelay = -1.f; },
       "fault: config/config.json: m_ReviveShowNoThanksBtnDelay: -1 is negative; the delay before the offer can "
       "be refused must be 0 or more"},
      {[](auto& d, auto&) { d.config.m_TutorAutoShowHintDelay = -5.f; },
       "fault: config/config.json: m_TutorAutoShowHintDelay: -5 is negative; the idle seconds before a tutorial "
       "hint must be 0 or more"},
      {[](auto& d, auto&) { d.config.m_bonusTimePercent = -30.f; },
       "fault: config/config.json: m_bonusTimePercent: -30 is negative; the bonus-time percent of extra "
       "countdown must be 0 or more"},
      {[](auto& d, auto&) { d.config.m_bonusTimeDurationMonutes = -1.5f; },
       "fault: config/config.json: m_bonusTimeDurationMonutes: -1.5 is negative; the minutes bonus time lasts "
       "must be 0 or more"},
      {[](auto& d, auto&) { d.config.m_minStartLevelForBonusTimeRv = -1; },
       "fault: config/config.json: m_minStartLevelForBonusTimeRv: -1 is negative; the first level of the "
       "bonus-time offer must be 0 or more"},
      {[](auto& d, auto&) { d.gameConfig.rateUsLevel = -4; },
       "fault: config/game_config.json: rateUsLevel: -4 is negative; the level of the rating prompt must be 0 "
       "or more"},
      // Max-rank bomb count: none is meaningless, more than the pool is clamped.
      {[](auto& d, auto&) { d.config.m_BombsCount = 0; },
       "fault: config/config.json: m_BombsCount: 0 leaves max-rank levels without bombs (must be at least 1)"},
      {[](auto& d, auto&) { d.config.m_BombsCount = 1000000000; },
       "warning: config/config.json: m_BombsCount: 1000000000 is more than the 5 bombs max-rank levels draw "
       "from; they get 5"},
      {[](auto& d, auto&) {
         // The narrower pool holds three bombs, a to c, so 4 is too many here although five bombs
         // exist.
         d.config.useAllSubLevelsForRandomizing = false;
         d.config.m_BombsCount = 4;
       },
       "warning: config/config.json: m_BombsCount: 4 is more than the 3 bombs max-rank levels draw from; they "
       "get 3"},
      // Levels.
      {[](auto& d, auto&) { d.levelsConfig.levels.clear(); },
       "fault: config/levels.json: levels: the level list is empty"},
      {[](auto& d, auto&) { d.levelsConfig.levels[1].sub_levels.clear(); },
       "fault: config/levels.json: levels[1].sub_levels: level 2 has no bombs"},
      {[](auto& d, auto&) { d.levelsConfig.levels[2].sub_levels = {2, 17, 17}; },
       "fault: config/levels.json: levels[2].sub_levels[1]: level 3: sub-level 17 belongs to no bomb of "
       "config/level_bombs.json"},
      // Bomb packages: an emptied one is named, not the levels that miss its bombs.
      {[](auto& d, auto& b) {
         // The second package is empty and bomb a, of sub-level 0, is taken away. Levels 1 and 3
         // list that sub-level, yet they add no findings of their own beside the empty package.
         d.levelBombs.push_back({2, "", {}});
         b.erase(b.begin());
       },
       "fault: config/level_bombs.json: [1].bombs: the package lists no bombs"},
      {[](auto& d, auto& b) {
         d.levelBombs.clear();
         b.clear();
       },
       "fault: config/level_bombs.json: no bomb packages are listed"},
      // Coins and multipliers.
      {[](auto& d, auto&) { d.softMoneyProfit.softMoney.clear(); },
       "fault: config/soft_money.json: softMoney: the coins table is empty"},
      {[](auto& d, auto&) { d.softMoneyProfit.softMoney = {100, -150, 200}; },
       "fault: config/soft_money.json: softMoney[1]: -150 coins is negative; a level pays 0 or more"},
      {[](auto& d, auto&) { d.levelMultipliers.m_LevelMultipliersItems.clear(); },
       "fault: config/multipliers.json: m_LevelMultipliersItems: the list is empty, so no level offers a reward "
       "multiplier"},
      {[](auto& d, auto&) { d.levelMultipliers.m_LevelMultipliersItems.push_back({5, {}}); },
       "fault: config/multipliers.json: m_LevelMultipliersItems[1].multipliers: level 5 has no multipliers"},
      {[](auto& d, auto&) { d.levelMultipliers.m_LevelMultipliersItems.push_back({0, {2}}); },
       "fault: config/multipliers.json: m_LevelMultipliersItems[1].level: 0 names no level (levels count from "
       "1)"},
      {[](auto& d, auto&) { d.levelMultipliers.m_LevelMultipliersItems[0].multipliers = {2, 0}; },
       "warning: config/multipliers.json: m_LevelMultipliersItems[0].multipliers[1]: 0 is less than 1; the game "
       "offers 1"},
      {[](auto& d, auto&) { d.levelMultipliers.m_showWheelEachLevel = 0; },
       "fault: config/multipliers.json: m_showWheelEachLevel: 0 must be at least 1"},
      // Bomb templates.
      {[&](auto&, auto& b) { bombA(b).extraTime = -10.f; },
       "fault: templates/bombs/a.json: BombInfo.extraTime: -10 is negative; the base countdown must be 0 or "
       "more"},
      {[&](auto&, auto& b) { bombA(b).penaltyDeltaTime = -3.f; },
       "fault: templates/bombs/a.json: BombInfo.m_PenaltyDeltaTime: -3 is negative; the seconds a wrong step "
       "costs must be 0 or more"},
      {[&](auto&, auto& b) { bombA(b).moduleTimes = {3.f, -2.f, 3.f, 3.f}; },
       "fault: templates/bombs/a.json: BombInfo._modules[1].moduleTime: -2 is negative; the seconds a module "
       "adds to the countdown must be 0 or more"},
      {[&](auto&, auto& b) { bombA(b).blockingPanelTime = -1.f; },
       "fault: templates/bombs/a.json: BombInfo.blockingPanel.moduleTime: -1 is negative; the seconds the "
       "blocking panel adds to the countdown must be 0 or more"},
      {[&](auto&, auto& b) { bombA(b).modulesToSolve = 5; },
       "fault: templates/bombs/a.json: BombInfo.modulesToSolve: 5 is out of range 1..4 for the random module "
       "order"},
      {[&](auto&, auto& b) { bombA(b).modulesToSolve = 0; },
       "fault: templates/bombs/a.json: BombInfo.modulesToSolve: 0 is out of range 1..4 for the random module "
       "order"},
      {[&](auto&, auto& b) {
         // In a fixed order a count outside the range is limited, 1000 to 4 and in the next case 0
         // to 1, so it is a warning. With the random order the same 0 was a fault above.
         bombA(b).fixedModuleOrder = true;
         bombA(b).modulesToSolve = 1000;
       },
       "warning: templates/bombs/a.json: BombInfo.modulesToSolve: 1000 is outside 1..4; the fixed module order "
       "requires 4"},
      {[&](auto&, auto& b) {
         bombA(b).fixedModuleOrder = true;
         bombA(b).modulesToSolve = 0;
       },
       "warning: templates/bombs/a.json: BombInfo.modulesToSolve: 0 is outside 1..4; the fixed module order "
       "requires 1"},
      {[&](auto&, auto& b) { bombA(b).mandatoryModulesID = {1, 4}; },
       "fault: templates/bombs/a.json: BombInfo.mandatoryModulesID[1]: 4 names no module (the bomb has 4)"},
      {[&](auto&, auto& b) { bombA(b).mandatoryModulesID = {1, 1}; },
       "fault: templates/bombs/a.json: BombInfo.mandatoryModulesID[1]: module 1 is listed twice"},
      {[&](auto&, auto& b) { bombA(b).moduleCount = 0; },
       "fault: templates/bombs/a.json: BombInfo._modules: the bomb has no modules"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + ": " + cases[i].expected);
    // Fresh sound data for each case, so spoiled values do not add up. The comparison below also
    // fails when the spoiled value gives a second finding or none.
    GameConfigData data = SoundData();
    std::vector<BombFacts> bombs = Catalogue{}.bombs;
    cases[i].spoil(data, bombs);
    EXPECT_THAT(Lines(ValidateGameConfig(data, bombs)), ElementsAre(cases[i].expected));
  }
}

TEST(ValidateGameConfigTest, SpecialEventModulesThatMustBeRequiredAreFaults) {
  GameConfigData data = SoundData();
  // The fixed order requires modules 0, 1 and 2. Special-event module 1 is among them; module 3 is
  // not, so the finding names only 1.
  BombFacts fixedSpecial = Bomb("bombs/a", 0, 4, 3);
  fixedSpecial.fixedModuleOrder = true;
  fixedSpecial.specialEventModules = {1, 3};
  // Mandatory modules are required in any draw, so a special-event module among them blocks the
  // bomb. The finding points to position 1 of the mandatory list, where module 2 stands.
  BombFacts mandatorySpecial = Bomb("bombs/b", 1, 4, 2);
  mandatorySpecial.mandatoryModulesID = {0, 2};
  mandatorySpecial.specialEventModules = {2};
  // Three ordinary modules remain for two places, so a draw can go well or badly; the text says
  // the bomb may be impossible, not that it is.
  BombFacts maySpecial = Bomb("bombs/c", 2, 5, 2);
  maySpecial.specialEventModules = {0, 4};
  // One ordinary module, 0, remains for two places, so at least one special-event module is drawn
  // whatever the shuffle.
  BombFacts mustSpecial = Bomb("bombs/d", 3, 3, 2);
  mustSpecial.specialEventModules = {1, 2};
  EXPECT_THAT(
      Lines(ValidateGameConfig(data, {fixedSpecial, mandatorySpecial, maySpecial, mustSpecial, Bomb("bombs/e", 4)})),
      ElementsAre("fault: templates/bombs/a.json: BombInfo._modules[1]: a special-event module is among the "
                  "first 3 required modules; the bomb cannot be defused",
                  "fault: templates/bombs/b.json: BombInfo.mandatoryModulesID[1]: module 2 is a special-event "
                  "module; the bomb cannot be defused",
                  "fault: templates/bombs/c.json: BombInfo.modulesToSolve: the random module order may draw "
                  "special-event module(s) 0, 4 as required; the bomb may be impossible to defuse",
                  "fault: templates/bombs/d.json: BombInfo.modulesToSolve: the random module order must draw 2 "
                  "modules from only 1 that are not special-event modules; the bomb cannot be defused"));
}

}  // namespace
}  // namespace fw
