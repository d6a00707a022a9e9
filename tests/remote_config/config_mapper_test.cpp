/*
 * Feeds text values from a map through the remote configuration layer and checks what reaches the
 * config structs. Markers turn a text into a typed value or refuse it; the mapper writes accepted
 * values through an asset's bindings and reports keys as applied, refused or missing. The gift,
 * level and wheel adapters write into configs they only point to, so results are read from those
 * configs. Several tests reuse state from an earlier step, because a refused value must leave the
 * last accepted one in place.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/level_remote_config.h"
#include "gifts/gifts_remote_config.h"
#include "remote_config/config_mapper.h"
#include "remote_config/firebase_manager.h"
#include "remote_config/remote_field.h"
#include "support/remote_support.h"
#include "wheel/wheel_remote_config.h"

namespace fw {
namespace {

using test::MapValues;

// A text must be valid as a whole: "45.0", "0x10" and "3x" are refused, not cut at the first odd
// character. Spaces around a value are tolerated (" +7 " gives 7). Letter case is ignored for
// bools but counts for enum names, so "FALSE" converts and "cutter" does not.
TEST(RemoteFieldTest, EachMarkerConvertsItsOwnTextsAndRefusesTheRest) {
  struct Case {
    std::shared_ptr<RemoteField> marker;
    std::string text;
    // An empty optional stands for a refusal, so one comparison covers both outcomes.
    std::optional<RemoteValue> expected;
  };
  auto b = std::make_shared<RemoteBoolField>("b");
  auto i = std::make_shared<RemoteIntField>("i");
  auto f = std::make_shared<RemoteFloatField>("f");
  // Converts to the name itself as a string, not to its position in the list.
  auto e = std::make_shared<RemoteEnumField>("e", "Tool", std::vector<std::string>{"Hand", "Cutter"});
  auto l = std::make_shared<RemoteIntListField>("l");
  auto j = std::make_shared<RemoteJSONField>("j", "List<Level>");
  // The large numbers probe the range checks: 2147483648 is one more than a 32-bit int holds,
  // 4294967296 is 2^32 and would wrap to 0 if merely narrowed, and 1e99 is beyond a float.
  const std::vector<Case> cases = {
      {b, "true", RemoteValue(true)},      {b, "FALSE", RemoteValue(false)}, {b, "True ", RemoteValue(true)},
      {b, "yes", std::nullopt},            {b, "1", std::nullopt},           {b, "", std::nullopt},
      {i, "45", RemoteValue(45)},          {i, "-3", RemoteValue(-3)},       {i, " +7 ", RemoteValue(7)},
      {i, "45.0", std::nullopt},           {i, "2147483648", std::nullopt},  {i, "0x10", std::nullopt},
      {i, "", std::nullopt},               {i, "++1", std::nullopt},         {f, "2.5", RemoteValue(2.5f)},
      {f, "nan", std::nullopt},            {f, "1e99", std::nullopt},        {f, "3x", std::nullopt},
      {e, "Cutter", RemoteValue(std::string("Cutter"))},                     {e, "cutter", std::nullopt},
      {l, "[1, -2, 3]", RemoteValue(std::vector<int>{1, -2, 3})},            {l, "[1.5]", std::nullopt},
      {l, "[4294967296]", std::nullopt},   {l, "", std::nullopt},            {j, "", std::nullopt},
      {j, "[{\"a\":1}]", RemoteValue(Json::parse("[{\"a\":1}]"))},           {j, "[{", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.marker->GetConvertedValue(c.text), c.expected) << c.marker->Name << " '" << c.text << "'";
  }
}

// A small asset with one field of each scalar kind, in declaration order.
struct Tuning final : FirebaseConfig {
  // The defaults differ from the values the tests send, so a kept field can be told from a written
  // one.
  bool show = false;
  int count = 2;
  float interval = 30.f;
  // The bindings point into this object, so it must outlive their use. The tests expect reported
  // keys in this order, count before interval. The trailing 0 is the lowest value allowed, itself
  // included. The interval is read as integer text and stored as a float: "45" becomes 45.0f.
  std::vector<RemoteBinding> RemoteFields() override {
    return {BindBool("show", "show", &show), BindInt("count", "count", &count, 0),
            BindIntToFloat("interval", "interval", &interval, 0)};
  }
};

TEST(ConfigMapperTest, AnIntegerKeySetsAFloatFieldAndABadValueIsRefusedWhileTheOthersApply) {
  Tuning t;
  MapValues v;
  // The bad value belongs to the first binding, which shows that a refusal does not end the pass
  // for the bindings after it.
  v.values = {{"interval", "45"}, {"show", "yes"}, {"count", "5"}};
  LogCapture log;
  RemapReport r = ConfigMapper::SetRemappedData(t, v);
  EXPECT_FLOAT_EQ(t.interval, 45.0f);
  EXPECT_EQ(t.count, 5);
  EXPECT_FALSE(t.show);
  EXPECT_EQ(r.applied, (std::vector<std::string>{"count", "interval"}));
  EXPECT_EQ(r.refused, std::vector<std::string>{"show"});
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"show\" = \"yes\" refused")) << log.Texts(LogLevel::Error).front();
}

TEST(ConfigMapperTest, OutOfRangeValuesAreRefusedAndUnknownScalarKeysOnlyLeaveADebugLine) {
  Tuning t;
  MapValues v;
  // Both texts are well-formed integers, so it is the range check that refuses them and not the
  // conversion.
  v.values = {{"count", "-1"}, {"interval", "-5"}};  // "show" unknown to the service
  LogCapture log;
  RemapReport r = ConfigMapper::SetRemappedData(t, v);
  EXPECT_EQ(t.count, 2);
  EXPECT_FLOAT_EQ(t.interval, 30.f);
  EXPECT_EQ(r.refused, (std::vector<std::string>{"count", "interval"}));
  EXPECT_EQ(r.missing, std::vector<std::string>{"show"});
  // One error for each refused key; the missing one must not add a third.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"count\" = \"-1\" refused: out of range (0 or more)"));
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "no value for \"show\""));
}

TEST(ConfigMapperTest, NothingChangesBeforeTheServiceIsReady) {
  Tuning t;
  MapValues v;
  v.ready = false;
  // The value is valid and in range, so only the ready flag can keep the count at 2.
  v.values = {{"count", "9"}};
  ConfigMapper::SetRemappedData(t, v);
  EXPECT_EQ(t.count, 2);
}

TEST(RemoteAssetsTest, TheGiftTableIsReplacedWholeAndABrokenTableIsRefused) {
  GiftsConfig gifts;
  gifts.m_gifts.push_back(std::make_shared<CoinsGiftConfig>());
  // Three rows to begin with and two in the remote table: a merge by row or by level would leave a
  // size other than 2.
  gifts.postLevelsGifts = {{3, 1, true}, {6, 2, false}, {9, 1, false}};
  GiftsRemoteConfig remote(&gifts);
  MapValues v;
  v.values = {{"config_postlevel_gifts",
               R"([{"level_number": 2, "max_gifts_count": 3, "is_free": true}, {"level_number": 5, "max_gifts_count": 1}])"},
              {"gift_show_in_random_levels", "4"}};
  ConfigMapper::SetRemappedData(remote, v);
  ASSERT_EQ(gifts.postLevelsGifts.size(), 2u);
  EXPECT_EQ(gifts.postLevelsGifts[0].level_number, 2);
  EXPECT_EQ(gifts.postLevelsGifts[0].max_gifts_count, 3);
  EXPECT_TRUE(gifts.postLevelsGifts[0].is_free);
  // The second row has no "is_free"; leaving it out counts as false.
  EXPECT_FALSE(gifts.postLevelsGifts[1].is_free);
  EXPECT_EQ(gifts.giftShowAfterRandomLevel, 4);

  // Rows the file's checks refuse: level 0, no gift, a typo; and text that is no JSON.
  for (const char* bad : {R"([{"level_number": 0, "max_gifts_count": 1}])",
                          R"([{"level_number": 4, "max_gifts_count": 0}])",
                          R"([{"level_number": 4, "max_gift_count": 1}])", R"({"level_number": 4})", "[{"}) {
    // A new capture for each bad text, so an error from the round before cannot satisfy this
    // round's check.
    LogCapture log;
    v.values = {{"config_postlevel_gifts", bad}};
    ConfigMapper::SetRemappedData(remote, v);
    // The bad lists hold one row each, so a wrongly accepted one would show up as size 1.
    EXPECT_EQ(gifts.postLevelsGifts.size(), 2u) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"config_postlevel_gifts\" = ")) << bad;
  }
}

TEST(RemoteAssetsTest, AMissingTableKeyLogsTheConverterErrorOnceAndKeepsTheTable) {
  LevelsConfig levels;
  levels.levels = {{1, {0, 1}}, {2, {2}}};
  LevelsRemoteConfig remote(&levels, nullptr);
  MapValues v;
  // The table's key is absent while another key is present. A missing table is reported as an
  // error, unlike a missing scalar, which leaves only a debug line.
  v.values = {{"rate_us_show_after", "3"}};
  LogCapture log;
  ConfigMapper::SetRemappedData(remote, v);
  EXPECT_EQ(levels.levels.size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Converter not implemented for type List<Level>..."));
}

TEST(RemoteAssetsTest, LevelListsMustPassTheLevelChecksAndTheGamesOwnCheck) {
  LevelsConfig levels;
  levels.levels = {{1, {0, 1}}};
  // The callback is given the new table before it is kept, and a fault it returns refuses the
  // whole list. Here sub-levels up to 5 pass, so 2, 3 and 4 are accepted and 9 is not.
  LevelsRemoteConfig remote(&levels, [](const LevelsConfig& c) {
    DataFindings out;
    for (const Level& l : c.levels)
      for (int s : l.sub_levels)
        if (s > 5) out.push_back(DataFault("config/levels.json", "levels", "sub-level " + std::to_string(s) + " belongs to no bomb"));
    return out;
  });
  MapValues v;
  v.values = {{"config_levels", R"([{"level_number": 1, "sub_levels": [2, 3]}, {"level_number": 2, "sub_levels": [4]}])"}};
  ConfigMapper::SetRemappedData(remote, v);
  ASSERT_EQ(levels.levels.size(), 2u);
  EXPECT_EQ(levels.levels[0].sub_levels, (std::vector<int>{2, 3}));

  // In order: no levels, a level without sub-levels, a sub-level that only the callback objects
  // to, and a level number of the wrong type.
  for (const char* bad : {"[]", R"([{"level_number": 1, "sub_levels": []}])", R"([{"level_number": 1, "sub_levels": [9]}])",
                          R"([{"level_number": "one", "sub_levels": [1]}])"}) {
    LogCapture log;
    v.values = {{"config_levels", bad}};
    ConfigMapper::SetRemappedData(remote, v);
    EXPECT_EQ(levels.levels.size(), 2u) << bad;
    // One bad list gives one error line, whichever check refused it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
  }
}

TEST(RemoteAssetsTest, WheelKeysAreCheckedAgainstTheSegmentsAndTheCatalogue) {
  WheelTables tables;
  // Four segments and a wheel listing two gifts: the segment count may not drop below 2 until a
  // shorter list replaces that wheel.
  tables.fortune.wheelSegmentsCount = 4;
  tables.configs.resize(1);
  tables.configs[0].postLevelsWheels = {{3, true, {{1, 0, "coins"}, {1, 0, "coins"}}}};
  GiftsResources catalogue;  // knows no gifts: every named gift is refused
  WheelFortuneRemoteConfig fortune(&tables);
  WheelGiftRemoteConfig wheel(&tables, 0, nullptr);
  // All three adapters write to the same tables. Without a catalogue, gift names go unchecked, so
  // "a" passes through the second adapter; this third one looks the names up.
  WheelGiftRemoteConfig checkedWheel(&tables, 0, &catalogue);
  MapValues v;
  struct Case {
    const char* key;
    const char* text;
    bool applied;
  };
  // The order of rows matters, since an accepted row changes what later rows are checked against.
  // Segment count 6 replaces 4, and the last row's seven gifts are then measured against 6.
  const std::vector<Case> cases = {
      {"wheel_segment_count", "0", false},  {"wheel_segment_count", "1", false},  // below the 2 gifts listed
      {"wheel_segment_count", "65", false}, {"wheel_segment_count", "6", true},
      {"wheel_spin_count", "-1", false},    {"wheel_spin_count", "0", true},
      {"wheel_show_in_random_levels", "-2", false}, {"wheel_show_in_random_levels", "9", true},
      {"config_postlevel_wheels", R"([{"level_number": 2, "gifts": [{"weight": 1, "gift_id": "a"}]}])", true},
      {"config_postlevel_wheels",
       R"([{"level_number": 2, "gifts": [{"weight": 1, "gift_id": "a"}]}, {"level_number": 2, "gifts": [{"weight": 1, "gift_id": "a"}]}])",
       false},  // levels must rise
      {"config_postlevel_wheels",
       R"([{"level_number": 2, "gifts": [{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"},{"weight":1,"gift_id":"a"}]}])",
       false},  // seven gifts on six segments
  };
  for (const Case& c : cases) {
    v.values = {{c.key, c.text}};
    RemapReport fr = ConfigMapper::SetRemappedData(fortune, v);
    RemapReport wr = ConfigMapper::SetRemappedData(wheel, v);
    // A key is bound in one of the two adapters and is missing for the other, so either report may
    // hold the success.
    const bool applied = !fr.applied.empty() || !wr.applied.empty();
    EXPECT_EQ(applied, c.applied) << c.key << " = " << c.text;
  }
  EXPECT_EQ(tables.fortune.wheelSegmentsCount, 6);
  EXPECT_EQ(tables.configs[0].m_maxTurnWheelCount, 0);
  EXPECT_EQ(tables.configs[0].showIntervalInRandomLevels, 9);
  ASSERT_EQ(tables.configs[0].postLevelsWheels.size(), 1u);
  EXPECT_EQ(tables.configs[0].postLevelsWheels[0].level_number, 2);

  // One gift fits on six segments and the level is valid, so only the catalogue can refuse this
  // row. The level stays 2 and does not become 8.
  v.values = {{"config_postlevel_wheels", R"([{"level_number": 8, "gifts": [{"weight": 1, "gift_id": "nope"}]}])"}};
  LogCapture log;
  ConfigMapper::SetRemappedData(checkedWheel, v);
  EXPECT_EQ(tables.configs[0].postLevelsWheels[0].level_number, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'nope' is no gift of the catalogue"));
}

// Entry i of the path list belongs to entry i of the asset list. Adding "a" again neither replaces
// &a nor appends; removing "b" from the middle must drop it from both lists, or "c" would end up
// paired with &b.
TEST(FirebaseConfigsManagerTest, PathsAndAssetsStayIndexAligned) {
  Tuning a, b, c;
  FirebaseConfigsManager m;
  m.AddConfig("a", &a);
  m.AddConfig("b", &b);
  m.AddConfig("a", &c);  // listed already
  m.AddConfig("c", &c);
  EXPECT_TRUE(m.RemoveConfig("b"));
  EXPECT_FALSE(m.RemoveConfig("b"));
  EXPECT_EQ(m.m_configsPathes, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(m.FirebaseConfigs(), (std::vector<FirebaseConfig*>{&a, &c}));
}

}  // namespace
}  // namespace fw
