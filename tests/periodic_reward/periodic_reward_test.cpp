// The periodic reward as plain state: its sequence, its stored record, the
// once-a-second schedule and the commands that load, save and signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/reactive/signal_bus.h"
#include "meta/storage.h"
#include "periodic_reward/periodic_reward.h"
#include "periodic_reward/periodic_reward_commands.h"

namespace fw {
namespace {

// The three ranges share one type, so swapped arguments would still compile; the order is delay,
// life, count.
PeriodicRewardItem Item(int id, Index2D delay, Index2D life, Index2D count, bool cycle = false) {
  return PeriodicRewardItem{id, delay, life, count, cycle};
}

// A (delay 5-10), B (cycling), C.
PeriodicRewardConfig ThreeItems(bool bCycles = false) {
  PeriodicRewardConfig c;
  // Max is left out of a draw, so a range one wide gives a fixed value: item 7 lives 3 and pays
  // 150, item 8 waits 2. Only item 7's delay and the counts of items 8 and 9 vary.
  c.PeriodicRewardItemDatas = {Item(7, {5, 10}, {3, 4}, {150, 151}), Item(8, {2, 3}, {2, 3}, {40, 60}, bCycles),
                               Item(9, {1, 2}, {1, 2}, {10, 20})};
  return c;
}

// Drives the schedule by hand, one NextStep at a time. It works on the fixture's own config,
// reward and random and reads tutorial and now through callbacks, so a test changes the situation
// by setting those fields between steps. The log in seen holds both the showing of an item and the
// -1 that hides it.
class ScheduleTest : public ::testing::Test {
 protected:
  // The config goes into the member first, because the schedule is given its address and the
  // parameter is gone when Make returns. Each call adds another handler to the same reward, and
  // token remembers only the newest.
  void Make(PeriodicRewardConfig c) {
    config = std::move(c);
    PeriodicRewardSchedule::Services s;
    s.config = &config;
    s.reward = &reward;
    s.random = &random;
    s.tutorialStep = [this] { return tutorial; };
    s.realtime = [this] { return now; };
    schedule = std::make_unique<PeriodicRewardSchedule>(std::move(s));
    // The values are copied inside the handler, so they are those at the moment of the change, not
    // at the end of the step.
    token = reward.Data().OnCurrentRewardChanged.Add([this] {
      seen.push_back({reward.Data().CurrentRewardId(), reward.Data().RewardCount, reward.Data().LifeTime});
    });
  }
  PeriodicRewardData& d() { return reward.Data(); }
  // The ids shown over `steps` steps, in order.
  std::vector<int> ShownIds(int steps) {
    for (int i = 0; i < steps; ++i) schedule->NextStep(false);
    std::vector<int> ids;
    // An id of -1 marks a hiding and is skipped, while 0 is a valid item id.
    for (const Seen& s : seen)
      if (s.id >= 0) ids.push_back(s.id);
    return ids;
  }

  struct Seen {
    int id, count, life;
  };
  PeriodicRewardConfig config;
  PeriodicReward reward;
  Random random{3};
  int tutorial = 4;
  float now = 12.5f;
  std::unique_ptr<PeriodicRewardSchedule> schedule;
  std::vector<Seen> seen;
  Event<>::Token token = 0;
};

// A blank record makes FirstStep choose item 7 and draw its wait from {5, 10}, which is 5 to 9,
// without showing anything. The seeds are fixed, so the spread of the 40 draws is repeatable.
TEST_F(ScheduleTest, FirstRunAwaitsTheFirstItemWithADelayInItsRange) {
  Make(ThreeItems());
  std::vector<int> delays;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    random.Seed(seed);
    reward.Data().CopyValuesFrom(PeriodicRewardData{});
    // The old schedule goes before Make overwrites the config it points to.
    schedule = nullptr;
    Make(ThreeItems());
    schedule->FirstStep();
    EXPECT_EQ(d().NextRewardId, 7);
    EXPECT_EQ(d().CurrentRewardId(), -1);
    EXPECT_GE(d().TimeLeft, 5);
    EXPECT_LE(d().TimeLeft, 9);  // Max is exclusive
    delays.push_back(d().TimeLeft);
  }
  // Every value of the range comes up.
  for (int v = 5; v <= 9; ++v) EXPECT_NE(std::find(delays.begin(), delays.end(), v), delays.end()) << v;
}

// TimeLeft falls by one a step even while the tutorial holds the reward back: a delay of 7 and 12
// steps end at -5. Once tutorial is above 2, the next step shows the item with no new wait.
TEST_F(ScheduleTest, NoRewardUntilTheTutorialIsPastTwoThenAtTheNextStep) {
  Make(ThreeItems());
  tutorial = 2;
  schedule->FirstStep();
  const int delay = d().TimeLeft;
  for (int i = 0; i < delay + 5; ++i) schedule->NextStep(false);
  EXPECT_EQ(d().CurrentRewardId(), -1);
  EXPECT_EQ(d().TimeLeft, -5);  // keeps falling while held back
  EXPECT_TRUE(seen.empty());
  tutorial = 3;
  now = 99.f;
  const int lifeBefore = d().LifeTime;
  schedule->NextStep(false);
  EXPECT_EQ(d().CurrentRewardId(), 7);
  EXPECT_EQ(d().RewardCount, 150);
  EXPECT_EQ(d().LifeTime, 3);
  EXPECT_FLOAT_EQ(d().ShowTime, 99.f);
  // The change handler ran before the amount and lifetime were drawn.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].count, 0);
  // The step lowers LifeTime before it shows the item, and 3 is written only after the handler has
  // run. A handler that reads RewardCount at this point still gets the old amount.
  EXPECT_EQ(seen[0].life, lifeBefore - 1);
}

// An item's successor is the next in the list, but a cycling item and the last one follow
// themselves, so item 9 is never reached when item 8 cycles.
TEST_F(ScheduleTest, TheWalkEndsOnTheLastItemOrStaysOnACyclingOne) {
  struct Case {
    bool bCycles;
    std::vector<int> expected;
  };
  for (const Case& c : {Case{false, {7, 8, 9, 9, 9}}, Case{true, {7, 8, 8, 8, 8}}}) {
    SCOPED_TRACE(c.bCycles ? "B cycles" : "no cycle");
    // Make adds a handler each time, so the previous one comes off first; with two, every change
    // would be logged twice and the ids would come out doubled.
    reward.Data().OnCurrentRewardChanged.Remove(token);
    reward.Data().CopyValuesFrom(PeriodicRewardData{});
    seen.clear();
    Make(ThreeItems(c.bCycles));
    schedule->FirstStep();
    std::vector<int> shown = ShownIds(200);
    // 200 steps give far more than five showings, so the list is cut. The min keeps a list that is
    // too short as it is, where resize would pad it with zeros.
    shown.resize(std::min<size_t>(shown.size(), 5));
    EXPECT_EQ(shown, c.expected);
  }
  // The lookups themselves, unknown id included.
  const PeriodicRewardConfig cfg = ThreeItems(true);
  // Both -1 and an id that is not in the list lead to the first item. GetConfig has no such
  // fallback and returns null.
  EXPECT_EQ(cfg.GetNextConfig(-1)->Id, 7);
  EXPECT_EQ(cfg.GetNextConfig(42)->Id, 7);
  EXPECT_EQ(cfg.GetNextConfig(7)->Id, 8);
  EXPECT_EQ(cfg.GetNextConfig(8)->Id, 8);
  EXPECT_EQ(cfg.GetNextConfig(9)->Id, 9);
  EXPECT_EQ(cfg.GetConfig(42), nullptr);
}

TEST_F(ScheduleTest, FrozenStepsKeepBothCountdowns) {
  Make(ThreeItems());
  schedule->FirstStep();
  const int delay = d().TimeLeft;
  schedule->NextStep(true);
  schedule->NextStep(true);
  EXPECT_EQ(d().TimeLeft, delay);
  // The frozen steps took nothing, so the full delay is still needed. Item 7 then has a LifeTime
  // of 3, which a frozen step leaves at 3 and a normal one lowers to 2.
  for (int i = 0; i < delay; ++i) schedule->NextStep(false);
  ASSERT_EQ(d().CurrentRewardId(), 7);
  const int life = d().LifeTime;
  schedule->NextStep(true);
  EXPECT_EQ(d().LifeTime, life);
  EXPECT_EQ(d().CurrentRewardId(), 7);
  schedule->NextStep(false);
  EXPECT_EQ(d().LifeTime, life - 1);
}

// Both draws give 0, {0, 0} through its equal bounds and {0, 1} because 1 is left out. One step
// therefore logs id 0 and then -1, and the next step logs the same pair again, four entries in
// all.
TEST_F(ScheduleTest, AZeroLifetimeShowsAndHidesWithinOneStep) {
  PeriodicRewardConfig c;
  c.PeriodicRewardItemDatas = {Item(0, {0, 0}, {0, 1}, {5, 5})};
  Make(c);
  schedule->FirstStep();  // delay 0: shown and gone at once
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, 0);
  EXPECT_EQ(seen[1].id, -1);
  EXPECT_EQ(d().CurrentRewardId(), -1);
  // The next step starts a new wait for the same (last) item.
  schedule->NextStep(false);
  EXPECT_EQ(d().NextRewardId, 0);
  EXPECT_EQ(seen.size(), 4u);
}

// With Max exclusive, {4, 4} holds no value at all, so equal bounds are a case of their own that
// gives Min.
TEST(Index2DTest, DrawsMinInclusiveMaxExclusiveAndPrints) {
  Random random(5);
  EXPECT_EQ(Index2DExt::GetRandomValue({4, 4}, random), 4);
  EXPECT_EQ(Index2DExt::GetRandomValue({4, 5}, random), 4);
  EXPECT_EQ(Index2D(3, 8).ToString(), "[3, 8]");
}

TEST(PeriodicRewardConfigTest, ReadsTheShippedShapeAndNamesEveryFault) {
  PeriodicRewardConfig out;
  std::vector<std::string> errors;
  // Id 0, equal LifeTime bounds and a missing IsCycle are all valid.
  const Json good = Json::parse(R"({"PeriodicRewardItemDatas": [
      {"Id": 0, "DelayTime": {"Min": 5, "Max": 10}, "LifeTime": {"Min": 3, "Max": 3}, "RewardCount": {"Min": 1, "Max": 2}},
      {"Id": 1, "DelayTime": {"Min": 5, "Max": 10}, "LifeTime": {"Min": 3, "Max": 4}, "RewardCount": {"Min": 1, "Max": 2},
       "IsCycle": true}]})");
  ASSERT_TRUE(ReadPeriodicRewardConfig(good, "f.json", &out, &errors)) << errors.front();
  ASSERT_EQ(out.PeriodicRewardItemDatas.size(), 2u);
  EXPECT_EQ(out.PeriodicRewardItemDatas[0].DelayTime, Index2D(5, 10));
  EXPECT_TRUE(out.PeriodicRewardItemDatas[1].IsCycle);

  // Valid ranges for the texts whose fault lies elsewhere, so no second fault can be reported
  // first.
  const std::string range = R"("DelayTime": {"Min": 5, "Max": 10}, "LifeTime": {"Min": 3, "Max": 4}, "RewardCount": {"Min": 1, "Max": 2})";
  struct Case {
    std::string text, expected;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"PeriodicRewardItemDatas": []})", "f.json: PeriodicRewardItemDatas: no reward items"},
           {R"({"PeriodicRewardItemDatas": [{"Id": -1, )" + range + "}]}", "f.json: PeriodicRewardItemDatas[0].Id: -1 is negative"},
           {R"({"PeriodicRewardItemDatas": [{"Id": 2, )" + range + R"(}, {"Id": 2, )" + range + "}]}",
            "f.json: PeriodicRewardItemDatas[1].Id: 2 is used by an earlier item"},
           {R"({"PeriodicRewardItemDatas": [{"Id": 0, "DelayTime": {"Min": 9, "Max": 3}, "LifeTime": {"Min": 3, "Max": 4},
              "RewardCount": {"Min": 1, "Max": 2}}]})", "f.json: PeriodicRewardItemDatas[0].DelayTime.Max: 3 is below Min 9"},
           {R"({"PeriodicRewardItemDatas": [{"Id": 0, "DelayTime": {"Min": 5, "Max": 10}, "LifeTime": {"Min": -2, "Max": 4},
              "RewardCount": {"Min": 1, "Max": 2}}]})", "f.json: PeriodicRewardItemDatas[0].LifeTime.Min: -2 is negative"},
           {R"({"PeriodicRewardItemDatas": [{"Id": 0, "DelayTime": {"Min": 5, "Max": 10}, "LifeTime": {"Min": 3, "Max": 4}}]})",
            "f.json: PeriodicRewardItemDatas[0].RewardCount"},
           {R"({"PeriodicRewardItemDatas": [{"Id": 0, "Cycle": true, )" + range + "}]}",
            "f.json: PeriodicRewardItemDatas[0].Cycle: unknown field"},
       }) {
    SCOPED_TRACE(c.text);
    errors.clear();
    PeriodicRewardConfig kept = out;
    EXPECT_FALSE(ReadPeriodicRewardConfig(Json::parse(c.text), "f.json", &kept, &errors));
    ASSERT_FALSE(errors.empty());
    // Searching back from position 0 can match only at the start, so this tests a prefix; the
    // missing RewardCount case fixes just the path and leaves the reason open.
    EXPECT_EQ(errors.front().rfind(c.expected, 0), 0u) << errors.front();
    EXPECT_EQ(kept.PeriodicRewardItemDatas.size(), 2u);  // left as it was
  }
}

class PeriodicRewardStoreTest : public ::testing::Test {
 protected:
  // The handler writes to locals of this method, so it is added before Execute and must report
  // exactly once before Execute returns.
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
  // Fields are built in the order they are declared: storage needs prefs and itemTypes, and the
  // load factory takes the create factory, so the order must stay.
  MemoryPreferences prefs;
  ItemTypes itemTypes;
  Storage storage{prefs, itemTypes};
  PeriodicReward reward;
  CreatePeriodicRewardCommand::Factory createFactory{&storage, &reward};
  LoadPeriodicRewardCommand::Factory loadFactory{&storage, &reward, createFactory};
};

TEST_F(PeriodicRewardStoreTest, FirstStartWritesTheSixMembersInOrderAndLoadsKeepHandlers) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(prefs.GetString("PeriodicReward"), R"({
  "CurrentRewardId": -1,
  "RewardCount": 0,
  "LifeTime": 0,
  "ShowTime": 0.0,
  "NextRewardId": -1,
  "TimeLeft": 0
})");
  int changes = 0;
  // Added before the second load, so the count shows that loading is silent and the later
  // assignments show that the handler survived it.
  reward.Data().OnCurrentRewardChanged.Add([&] { ++changes; });
  // Extra is skipped by the load and dropped by the save. A negative TimeLeft is valid, since the
  // wait runs below zero while the tutorial holds a reward back.
  prefs.SetString("PeriodicReward", R"({"CurrentRewardId": 2, "RewardCount": 150, "LifeTime": 7, "ShowTime": 3.5,
    "NextRewardId": 2, "TimeLeft": -4, "Extra": 1})");
  ASSERT_TRUE(Load());
  EXPECT_EQ(reward.Data().CurrentRewardId(), 2);
  EXPECT_EQ(reward.Data().RewardCount, 150);
  EXPECT_EQ(reward.Data().TimeLeft, -4);
  EXPECT_FLOAT_EQ(reward.Data().ShowTime, 3.5f);
  EXPECT_EQ(changes, 0);  // a load is no assignment
  // The handler stays on the record that is in use.
  reward.Data().SetCurrentRewardId(2);
  reward.Data().SetCurrentRewardId(2);
  EXPECT_EQ(changes, 2);  // every assignment, changed or not
  SavePeriodicRewardCommand::Factory{&storage, &reward}.Create()->Execute();
  EXPECT_EQ(Json::parse(prefs.GetString("PeriodicReward")).at("LifeTime"), 7);
  EXPECT_FALSE(Json::parse(prefs.GetString("PeriodicReward")).contains("Extra"));
}

// The texts hold an id below -1, a string in place of a number and broken JSON. Each time the text
// is kept unchanged under a second key, so it is not lost when the load fails.
TEST_F(PeriodicRewardStoreTest, AnUnreadableRecordFailsTheLoadAndIsKeptAside) {
  for (const char* text : {R"({"CurrentRewardId": -7})", R"({"TimeLeft": "soon"})", "{nope"}) {
    SCOPED_TRACE(text);
    prefs.DeleteAll();
    reward.Data().CopyValuesFrom(PeriodicRewardData{});
    prefs.SetString("PeriodicReward", text);
    EXPECT_FALSE(Load());
    EXPECT_EQ(reward.Data().CurrentRewardId(), -1);
    EXPECT_EQ(prefs.GetString("PeriodicReward.unreadable"), text);
  }
}

// The commands run in list order, so heard shows that each flag reaches the right signal. Only
// true results are counted, so 4 means that every command reported success.
TEST(PeriodicRewardCommandsTest, ShowAndOpenFireTheirSignalsAndComplete) {
  SignalBus bus;
  std::vector<std::string> heard;
  auto a = bus.Subscribe<ShowRewardSignal>([&](const ShowRewardSignal& s) { heard.push_back(s.IsShowReward ? "show" : "hide"); });
  auto b = bus.Subscribe<OpenRewardSignal>([&](const OpenRewardSignal& s) { heard.push_back(s.IsOpening ? "open" : "close"); });
  int completed = 0;
  for (CommandPtr c : std::vector<CommandPtr>{ShowPeriodicRewardCommand::Factory{&bus}.Create(true),
                                              OpenPeriodicRewardCommand::Factory{&bus}.Create(true),
                                              OpenPeriodicRewardCommand::Factory{&bus}.Create(false),
                                              ShowPeriodicRewardCommand::Factory{&bus}.Create(false)}) {
    c->AddCompleted([&](ICommand&, bool r) { completed += r ? 1 : 0; });
    c->Execute();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"show", "open", "close", "hide"}));
  EXPECT_EQ(completed, 4);
}

}  // namespace
}  // namespace fw
