#include <gtest/gtest.h>

#include "engine/prefs/sqlite_preferences.h"
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/prefs/sqlite_preferences.h"
#include "sim/sim_app.h"
#include "support/temp_dir.h"

namespace fw::sim {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), "fuseworks-sim");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  SimOptions options;
  std::ostringstream out, err;
  if (auto code = ParseArgs(static_cast<int>(argv.size()), argv.data(), &options, out, err))
    return {*code, out.str(), err.str()};
  const int code = Run(options, out, err);
  return {code, out.str(), err.str()};
}

TEST(SimTest, RunsTheStartSceneAndWritesTheReport) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--seconds", "1", "--dt", "0.02", "--seed", "7",
                       "--data-dir", dir.str() + "/data", "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frames"], 50);
  EXPECT_EQ(j["seed"], 7);
  for (const char* key : {"state", "level", "bombs_defused", "levels_completed", "coins", "events", "errors"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_TRUE(j["errors"].empty());
}

TEST(SimTest, EventsOutHoldsEveryEventTheReportCountsAndTheBackEndsKeepTheirOutboxes) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json", events = dir.str() + "/events.jsonl";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--seconds", "20", "--seed", "5",
                       "--data-dir", dir.str() + "/data", "--report", report, "--events-out", events});
  ASSERT_EQ(o.code, 0) << o.err;
  std::map<std::string, int> counted;
  int lines = 0, milestones = 0;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line); ++lines) {
    auto e = nlohmann::json::parse(line);
    ASSERT_EQ(e.size(), 3u) << line;
    if (e["mask"] == 12) {
      // User-acquisition milestones: measurement and attribution back-ends, no parameters.
      EXPECT_TRUE(e["params"].empty()) << line;
      ++milestones;
      ++counted[e["name"].get<std::string>()];
      continue;
    }
    EXPECT_EQ(e["mask"], 2) << line;
    for (const char* key : {"event_timestamp", "level_number", "session_id", "stage_number", "coins", "secs_in_game"})
      EXPECT_TRUE(e["params"].contains(key)) << line;
    EXPECT_EQ(e["params"]["session_id"], "1");
    ++counted[e["name"].get<std::string>()];
  }
  std::ifstream r(report);
  auto j = nlohmann::json::parse(r);
  EXPECT_GT(counted["sublevel_complete"], 0);
  // The first start asks for the consent once; the bot reads the terms, then accepts.
  EXPECT_EQ(counted["gdpr_popup_show"], 1);
  EXPECT_EQ(counted["gdpr_popup_terms"], 1);
  EXPECT_EQ(counted["gdpr_popup_accept"], 1);
  EXPECT_EQ(j["consent_accepts"], 1);
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(j["events"].get<Counts>(), counted);
  EXPECT_EQ(counted["sessions_start_1"], 1);
  // The game's events went out through the app-usage back-end, the milestones
  // through the measurement back-end.
  auto linesOf = [&](const char* file) {
    int n = 0;
    std::ifstream box(dir.path() / "data/analytics" / file);
    for (std::string line; std::getline(box, line);) ++n;
    return n;
  };
  EXPECT_EQ(linesOf("appmetrica.jsonl"), lines - milestones);
  EXPECT_EQ(linesOf("firebase.jsonl"), milestones);
}

// Between bombs the bot opens the album once it can pay for an unlock, buys
// one for coins, presses the won cell and goes back: the stored player owns
// what the report says was bought and wears one knife.
TEST(SimTest, AutoplayBuysAlbumUnlocksForCoinsAndEquipsTheLastOneWon) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--seconds", "200", "--seed", "5",
                       "--data-dir", dir.str() + "/data", "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  const int unlocks = j["album_unlocks"].get<int>();
  EXPECT_GE(unlocks, 1);
  EXPECT_EQ(j["events"].value("knife_buy", 0), unlocks);
  std::string error;
  auto prefs = SqlitePreferences::Open(dir.str() + "/data/preferences.db", &error);
  ASSERT_NE(prefs, nullptr) << error;
  const auto user = nlohmann::json::parse(prefs->ReadString("User").value);
  int knives = 0;
  for (const auto& item : user["Items"]) knives += item.value("Id", "").rfind("knife_", 0) == 0 ? 1 : 0;
  // A purchase whose highlight was still running at the end is owned already.
  EXPECT_GE(knives, unlocks);
  EXPECT_LE(knives, unlocks + 1);
  int equippedKnives = 0;  // (the workshop's character may be worn beside it)
  for (const auto& item : user["EquippedItems"]) equippedKnives += item.value("Id", "").rfind("knife_", 0) == 0 ? 1 : 0;
  EXPECT_EQ(equippedKnives, 1);
}

// With every bomb left to run out, the bot meets the second chance again and
// again: it watches the video for some (each watched video revives once),
// closes some early (no revive) and declines others; the report counts the ad
// steps apart.
TEST(SimTest, AutoplayLetsBombsRunOutAnswersTheSecondChanceAndReportsTheAdSteps) {
  test::TempDir dir;
  // The bot closes about one taken video in four early; which course meets
  // one depends on every random draw of the game, so a few seeds are tried
  // and each must keep the counts right.
  int closedEarly = 0;
  for (int seed : {6, 5, 7, 8, 3}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string report = dir.str() + "/r" + std::to_string(seed) + ".json";
    Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--time-outs", "1", "--seconds", "300",
                         "--seed", std::to_string(seed), "--data-dir", dir.str() + "/data" + std::to_string(seed),
                         "--report", report});
    ASSERT_EQ(o.code, 0) << o.err;
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
    const auto& ads = j["ad_events"];
    const int offers = ads.value("revive_show", 0), revives = ads.value("revive_use", 0);
    EXPECT_GE(offers, 2);
    EXPECT_GE(revives, 1);
    EXPECT_LT(revives, offers);  // some offers were declined
    // Videos also pay result multipliers, wheel spins, gifts and the periodic reward; every video started
    // either paid or was closed.
    const int otherVideos = ads.value("rewarded_show", 0) - revives;
    EXPECT_GE(otherVideos, 0);
    EXPECT_LE(otherVideos, j["multiplier_presses"].get<int>() + j["wheel_gift_video_presses"].get<int>() +
                               j["periodic_reward_taps"].get<int>());
    // (One may still be playing when the run ends.)
    const int ended = ads.value("rewarded_show", 0) + ads.value("rewarded_closed", 0);
    EXPECT_GE(ads.value("rewarded_start", 0), ended);
    EXPECT_LE(ads.value("rewarded_start", 0), ended + 1);
    EXPECT_GE(j["levels_completed"].get<int>(), 1);  // a revived bomb is worked to the end
    for (const auto& [name, count] : ads.items()) EXPECT_EQ(j["events"][name], count) << name;
    closedEarly += ads.value("rewarded_closed", 0);
    if (closedEarly > 0) break;
  }
  EXPECT_GE(closedEarly, 1) << "no course closed a video early";
}

// The boot loads the feature scenes one a frame from about frame 32 on; a
// run that ends in the middle of that ends cleanly.
// A run in a folder of its own hands the bomb facts it built on to the next
// such run through the user's cache folder; a damaged cache file is built
// again. The runs play alike either way.
TEST(SimTest, RunsWithoutADataFolderShareTheBombFactsThroughTheUserCache) {
  test::TempDir dir;
  const std::string cache = dir.str() + "/cache", facts = cache + "/fuseworks/bomb_facts.json";
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  auto run = [&](const std::string& name) {
    const std::string report = dir.str() + "/" + name;
    Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--seconds", "2", "--seed", "5", "--report", report});
    EXPECT_EQ(o.code, 0) << o.err;
    std::ifstream in(report);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string built = run("built.json");
  ASSERT_TRUE(std::filesystem::is_regular_file(facts));
  const std::string read = run("read.json");
  std::ofstream(facts, std::ios::trunc) << "{\"key\": \"not the templates\"";
  const std::string rebuilt = run("rebuilt.json");
  if (before) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
  EXPECT_FALSE(built.empty());
  EXPECT_EQ(read, built);
  EXPECT_EQ(rebuilt, built);
  std::ifstream in(facts);
  EXPECT_EQ(nlohmann::json::parse(in, nullptr, false).is_discarded(), false) << "the damaged file was not replaced";
}

TEST(SimTest, ARunThatEndsWhileTheBootStillLoadsScenesEndsCleanly) {
  test::TempDir dir;
  for (int frames : {31, 32, 33, 34, 35, 36}) {
    Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--frames", std::to_string(frames), "--seed", "3",
                         "--data-dir", dir.str() + "/data" + std::to_string(frames)});
    EXPECT_EQ(o.code, 0) << frames << ": " << o.err;
  }
}

// Data that breaks only once the game runs (a feature scene, an interface
// template, a scene name in a scene) ends the run as broken data, naming the
// file, instead of going on with a game that lacks it.
TEST(SimTest, BrokenDataFoundWhileBootingEndsTheRunNamingTheFile) {
  test::TempDir dir;
  const std::filesystem::path source = FW_SOURCE_DIR "/assets";
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&, const std::string& assets)> breakIt;
    std::vector<const char*> says;
  };
  const auto remove = [](const std::string& file) {
    return [file](const test::TempDir& d, const std::string& assets) {
      std::filesystem::remove(d.path() / assets / file);
    };
  };
  const auto write = [](const std::string& file, const std::string& text) {
    return [file, text](const test::TempDir& d, const std::string& assets) { d.Write(assets + "/" + file, text); };
  };
  const Case cases[] = {
      {"missing Core scene", remove("scenes/Core.json"), {"scenes/Core.json"}},
      {"broken JSON in a feature scene", write("scenes/Workshop.json", "{\"objects\": [ {\"name\": "),
       {"scenes/Workshop.json"}},
      {"unknown component type",
       write("scenes/Album.json", R"({"objects": [ {"name": "A", "components": [{"type": "Nope"}]} ]})"),
       {"scenes/Album.json", "object 'A' component 'Nope': unknown component type"}},
      {"missing interface template", remove("templates/ui/shop_window.json"),
       {"templates/ui/shop_window.json", "scenes/Core.json"}},
      {"../ in the first scene's hand-over",
       write("scenes/Boot.json",
             R"({"objects": [ {"name": "Loader", "components": [{"type": "Loader", "sceneName": "../Core"}]} ]})"),
       {"scenes/Boot.json", "field 'sceneName'", "'../Core' is not a valid scene name"}},
      {"../ in a loader's scene list",
       write("scenes/Kavrun_Casual.json",
             R"({"objects": [ {"name": "Loading", "components": [{"type": "LoadingMeta", "m_scenes": [)"
             R"({"m_mode": "Additive", "m_name": "Core/../../Core"}]}]} ]})"),
       {"scenes/Kavrun_Casual.json", "field 'm_scenes[0].m_name'", "is not a valid scene name"}},
      {"broken shipped settings", write("settings.json", "{ \"start_scene\": "), {"settings.json", "not valid JSON"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string assets = "assets" + std::to_string(++n);
    std::filesystem::copy(source, dir.path() / assets, std::filesystem::copy_options::recursive);
    c.breakIt(dir, assets);
    Outcome o = RunWith({"--assets", dir.str() + "/" + assets, "--frames", "90", "--seed", "3", "--data-dir",
                         dir.str() + "/data" + std::to_string(n)});
    EXPECT_EQ(o.code, 3) << o.out << o.err;
    for (const char* says : c.says) EXPECT_NE(o.err.find(says), std::string::npos) << "stderr: " << o.err;
  }
}

TEST(SimTest, BadFlagsAndBadDataStopWithAClearMessage) {
  test::TempDir dir;
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "assets", std::filesystem::copy_options::recursive);
  dir.Write("assets/settings.json", R"({"start_scene": "Broken"})");
  dir.Write("assets/scenes/Broken.json", R"({"objects": [ {"name": "A", "components": [{"type": "Nope"}]} ]})");
  dir.Write("bad-settings.json", "{ not json");
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "bad-config", std::filesystem::copy_options::recursive);
  dir.Write("bad-config/config/levels.json", R"({"levels": [{"level_number": 1, "sub_levels": [0, 99]}]})");
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path() / "bad-rewards", std::filesystem::copy_options::recursive);
  dir.Write("bad-rewards/config/periodic_reward.json", R"({"PeriodicRewardItemDatas": [
    {"Id": 0, "DelayTime": {"Min": 30, "Max": 10}, "LifeTime": {"Min": 5, "Max": 9}, "RewardCount": {"Min": 1, "Max": 2}}]})");
  dir.Write("damaged/preferences.db", std::string(4096, 'Z'));
  sqlite3* foreign = nullptr;
  std::filesystem::create_directories(dir.path() / "foreign");
  ASSERT_EQ(sqlite3_open((dir.str() + "/foreign/preferences.db").c_str(), &foreign), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE scores (points INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(foreign);
  const std::string assets = FW_SOURCE_DIR "/assets";
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--frames", "-3"}, 2, "--frames: -3 is below 0; give 0 or more"},
      {{"--seconds", "-1"}, 2, "--seconds: -1 is below 0; give 0 or more"},
      {{"--seconds", "soon"}, 2, "'soon' is not a number"},
      {{"--frames", "10", "--seconds", "1"}, 2, "excludes"},
      {{"--dt", "0"}, 2, "--dt"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--autoplay", "--time-outs", "1.5"}, 2, "--time-outs"},
      {{"--assets", dir.str() + "/assets", "--frames", "1"}, 3, "object 'A' component 'Nope': unknown component type"},
      {{"--assets", dir.str() + "/assets", "--settings", dir.str() + "/bad-settings.json"}, 3, "not valid JSON"},
      {{"--settings", dir.str() + "/bad-settings.json"}, 3, "; mend the file or leave out --settings"},
      {{"--assets", dir.str() + "/damaged", "--frames", "1"}, 3, "there is no settings.json in it; give the game's assets folder"},
      {{"--assets", FW_SOURCE_DIR "/assets", "--scene", "Missing", "--frames", "1"}, 2,
       "--scene 'Missing': there is no scenes/Missing.json in"},
      {{"--level", "0"}, 2, "--level: 0 is below 1 (levels count from 1); give a level number from 1 to"},
      {{"--level", "two"}, 2, "--level: 'two' is not a whole number"},
      {{"--level", "99999999"}, 2, "is past the last level"},
      {{"--frames", "1", "--report", dir.str() + "/no/such/folder/r.json"}, 3,
       "give --report a file in a folder you can write to"},
      {{"--frames", "1", "--events-out", dir.str() + "/no/such/folder/e.jsonl"}, 3,
       "give --events-out a file in a folder you can write to"},
      {{"--assets", dir.str() + "/bad-config", "--validate"}, 3, "config/levels.json"},
      {{"--assets", dir.str() + "/bad-rewards", "--frames", "1"}, 3,
       "config/periodic_reward.json: PeriodicRewardItemDatas[0].DelayTime.Max: 10 is below Min 30"},
      // A saved game the game cannot use stops the start, named with what is wrong.
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/damaged"}, 3,
       "damaged/preferences.db' cannot be used: the file is damaged"},
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/foreign"}, 3,
       "foreign/preferences.db' cannot be used: it holds another program's data"},
      {{"--assets", assets, "--frames", "1", "--data-dir", dir.str() + "/bad-settings.json/data"}, 3,
       "bad-settings.json/data': Not a directory"},
  };
  for (const Case& c : cases) {
    Outcome o = RunWith(c.args);
    EXPECT_EQ(o.code, c.code) << c.args[0];
    const size_t at = o.err.find(c.message);
    EXPECT_NE(at, std::string::npos) << "stderr: " << o.err;
    // Said once: the world does not log what the program then prints.
    if (at != std::string::npos) EXPECT_EQ(o.err.find(c.message, at + 1), std::string::npos) << o.err;
  }
}

// --level N starts where a player who finished level N-1 would be; over a
// saved game only with --reset-data, which says whose data it removes.
TEST(SimTest, LevelStartsAtTheAskedLevelAndNeverOverASavedGameUnasked) {
  test::TempDir dir;
  const std::string data = dir.str() + "/data", report = dir.str() + "/r.json";
  auto levelIn = [&] {
    std::ifstream in(report);
    return nlohmann::json::parse(in)["level"].get<int>();
  };
  Outcome o = RunWith({"--level", "17", "--frames", "60", "--data-dir", data, "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(levelIn(), 16);  // the controller counts from 0
  EXPECT_NE(o.out.find("now on level 17"), std::string::npos) << o.out;

  o = RunWith({"--level", "3", "--frames", "1", "--data-dir", data});
  EXPECT_EQ(o.code, 3);
  EXPECT_NE(o.err.find("--level 3: the data folder '" + data + "' holds a saved game"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("add --reset-data"), std::string::npos) << o.err;

  o = RunWith({"--level", "3", "--reset-data", "--frames", "60", "--data-dir", data, "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("Removing the player's saved game from '" + data + "'"), std::string::npos) << o.out;
  EXPECT_EQ(levelIn(), 2);

  // Without --level, the saved level goes on.
  o = RunWith({"--frames", "60", "--data-dir", data, "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(levelIn(), 2);
}

// From the fifth level on the bot goes into the workshop at each level's
// start, buys what its coins reach and comes back to play; the upgrades are
// in the stored workshop record.
TEST(SimTest, AutoplayVisitsTheWorkshopUpgradesAndComesBack) {
  test::TempDir dir;
  const std::string data = dir.str() + "/data", report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--level", "5", "--seconds", "150", "--seed",
                       "3", "--data-dir", data, "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  const int visits = j["workshop_visits"].get<int>();
  EXPECT_GE(visits, 2);
  EXPECT_GE(j["workshop_upgrades"].get<int>(), 1);
  EXPECT_EQ(j["events"].value("upgrade_farm", 0), j["workshop_upgrades"].get<int>());
  // Every visit but perhaps the one the run ended in went back to play.
  EXPECT_GE(j["events"].value("play_button_tap", 0), visits - 1);
  EXPECT_GE(j["levels_completed"].get<int>(), 2);
  // From level index 4 the lobby itself opens the workshop after each level.
  EXPECT_GE(visits, j["levels_completed"].get<int>());
}

// A first run without --skip-tutorial: the bot is guided as a new player is,
// by the first wire's hint, the workshop's upgrade hint at its first visit and
// the cash machine's at a later one, and the tutorial ends done.
TEST(SimTest, AutoplayPlaysTheTutorialThroughToItsLastStep) {
  test::TempDir dir;
  const std::string report = dir.str() + "/r.json";
  Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--autoplay", "--seconds", "240", "--seed", "5",
                       "--data-dir", dir.str() + "/data", "--report", report});
  ASSERT_EQ(o.code, 0) << o.err;
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in);
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  EXPECT_EQ(j["tutorial"], 4);
  EXPECT_EQ(j["tutorial_presses"], 3);
  for (const char* e : {"tut_1_wire_dimmed", "tut_2_wire_snipped", "tut_5_location_upgrade_dimmed",
                        "tut_6_location_upgrade_tapped", "tut_7_cashbox_dimmed", "tut_8_cashbox_tapped"})
    EXPECT_EQ(j["events"].value(e, 0), 1) << e;
  // The menu's workshop-button hint never shows: the workshop's own moved the key past it.
  EXPECT_EQ(j["events"].value("tut_3_workshop_button_dimmed", 0), 0);
  EXPECT_GE(j["cash_collections"].get<int>(), 1);  // the tutorial's free triple
}

// After a run the simulator says in plain words what happened.
TEST(SimTest, SummarySaysLevelsBombsCoinsAdsAndErrors) {
  Outcome o = RunWith({"--autoplay", "--seconds", "120", "--seed", "5"});
  ASSERT_EQ(o.code, 0) << o.err;
  for (const char* line : {"played 120.0 s of game time (7200 frames)", "seed 5, the bot playing",
                           "levels completed  ", "bombs defused     ", "coins             ",
                           "ads seen          ", "errors            none"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
}

TEST(SimTest, TheClockMovesAsFarAsItCanShowAndNoFurther) {
  struct Case {
    const char* offset;
    int code;
  } cases[] = {{"5e9", 0}, {"-5e9", 0}, {"7e9", 2}, {"-9.3e9", 2}, {"1e10", 2}};
  for (const Case& c : cases) {
    test::TempDir dir;
    Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--frames", "120", "--seed", "3", "--clock-offset",
                         c.offset, "--data-dir", dir.str() + "/data"});
    EXPECT_EQ(o.code, c.code) << c.offset << ": " << o.err;
    if (c.code == 2) {
      EXPECT_NE(o.err.find("--clock-offset"), std::string::npos) << o.err;
    }
  }
}

// The workshop earns while the game is closed: a run on the same data folder
// with the clock three hours on is offered what the room and the cash machine
// earned meanwhile, and the bot collects it.
TEST(SimTest, AReturnRunIsOfferedTheIncomeEarnedMeanwhile) {
  test::TempDir dir;
  const std::string data = dir.str() + "/data", events = dir.str() + "/events.jsonl";
  auto incomeEvents = [&] {
    std::vector<nlohmann::json> found;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["name"].get<std::string>().rfind("offline_income", 0) == 0) found.push_back(j);
    }
    return found;
  };
  Outcome o = RunWith({"--skip-tutorial", "--level", "5", "--autoplay", "--seconds", "40", "--seed", "5",
                       "--data-dir", data, "--events-out", events});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_TRUE(incomeEvents().empty());  // seconds of wall clock: below the minimum

  o = RunWith({"--clock-offset", "10800", "--autoplay", "--seconds", "60", "--seed", "5", "--data-dir", data,
               "--events-out", events});
  ASSERT_EQ(o.code, 0) << o.err;
  const auto found = incomeEvents();
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0]["name"], "offline_income_show");
  EXPECT_EQ(found[0]["params"]["trigger"], "workshop_open");
  EXPECT_EQ(found[1]["name"], "offline_income_get");
  // At least the first levels' 3 coins a minute for 180 minutes (tripled when a video paid).
  EXPECT_GE(found[1]["params"]["amount"].get<int>(), 540);
}

// The game reads the wall clock (passive income, bonus time, event stamps):
// in the simulator it moves with the frames, so two runs of one seed agree
// however long each took, and the events are stamped across the time played.
TEST(SimTest, TheClockMovesWithTheFramesSoRunsOfOneSeedAgree) {
  test::TempDir dir;
  auto run = [&](const std::string& name) {
    Outcome o = RunWith({"--skip-tutorial", "--level", "5", "--autoplay", "--seconds", "240", "--seed", "5",
                         "--data-dir", dir.str() + "/" + name, "--report", dir.str() + "/" + name + ".json",
                         "--events-out", dir.str() + "/" + name + ".jsonl"});
    EXPECT_EQ(o.code, 0) << o.err;
  };
  run("a");
  run("b");
  std::ifstream a(dir.str() + "/a.json"), b(dir.str() + "/b.json");
  const auto first = nlohmann::json::parse(a), second = nlohmann::json::parse(b);
  EXPECT_EQ(first, second);
  EXPECT_GE(first["levels_completed"].get<int>(), 1);

  std::vector<long long> stamps;
  std::ifstream events(dir.str() + "/a.jsonl");
  for (std::string line; std::getline(events, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["params"].contains("event_timestamp"))
      stamps.push_back(std::stoll(j["params"]["event_timestamp"].get<std::string>()));
  }
  ASSERT_GE(stamps.size(), 2u);
  ASSERT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
  // Minutes of play apart, though the run itself took seconds.
  EXPECT_GE(stamps.back() - stamps.front(), 150'000);
  EXPECT_LE(stamps.back() - stamps.front(), 241'000);
}

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --validate on a copy of the shipped assets with one file broken at a time:
// a value without meaning or data that contradicts itself stops with exit 3
// and a line naming the file and entry; a value the game clamps is a warning
// (exit 0). Each case replaces one piece of text in one file.
TEST(SimTest, ValidateNamesTheFileAndEntryOfEachBrokenValue) {
  test::TempDir dir;
  const std::filesystem::path assets = dir.path() / "assets";
  std::filesystem::copy(FW_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
  struct Case {
    std::string file, from, to;
    int code;
    std::string line;    // a whole line of stderr
    std::string absent;  // text stderr must not hold
  } cases[] = {
      {"config/config.json", R"("x": 2)", R"("x": 9)", 3,
       "error: config/config.json: m_SelectTimerLevelsRange: levels 9..6 are inverted (x must not exceed y), so "
       "no level's countdown is highlighted"},
      {"config/config.json", R"("x": 2)", R"("x": -2)", 3,
       "error: config/config.json: m_SelectTimerLevelsRange: levels -2..6: the levels whose countdown is "
       "highlighted cannot be negative"},
      {"config/config.json", R"("m_BombsCount": 3)", R"("m_BombsCount": 3, "m_ReviveTimeOutBonusTime": -15)", 3,
       "error: config/config.json: m_ReviveTimeOutBonusTime: -15 is negative; the seconds a second chance grants "
       "must be more than 0"},
      {"config/config.json", R"("m_BombsCount": 3)", R"("m_BombsCount": 1000000000)", 0,
       "warning: config/config.json: m_BombsCount: 1000000000 is more than the 76 bombs max-rank levels draw "
       "from; they get 76"},
      {"config/soft_money.json", "150.0", "-150.0", 3,
       "error: config/soft_money.json: softMoney[1]: -150 coins is negative; a level pays 0 or more"},
      {"config/soft_money.json", "", R"({"softMoney": []})", 3,
       "error: config/soft_money.json: softMoney: the coins table is empty"},
      {"config/multipliers.json", "", R"({"m_LevelMultipliersItems": []})", 3,
       "error: config/multipliers.json: m_LevelMultipliersItems: the list is empty, so no level offers a reward "
       "multiplier"},
      {"config/gifts.json", R"("m_value": 250)", R"("m_value": -250)", 3,
       "error: config/gifts.json: m_GiftsResourcesGroups[0].giftResourcesDatas[1].giftConfig.m_value: a number of "
       "coins, 0 or more, is needed"},
      {"config/gifts.json", R"("giftIconSprite": "icons/gift")", R"("giftIconSprite": "icons/gfit")", 3,
       "error: config/gifts.json: m_GiftsResourcesGroups[0].giftResourcesDatas[2].giftIconSprite: 'icons/gfit' "
       "names no picture (no icons/gfit.png)"},
      {"config/coefficients.json", R"("m_coefficient": 1.1,)", R"("m_coefficient": -1.1,)", 3,
       "error: config/coefficients.json: Levels[2].m_coefficient: -1.1 is no multiplier of a reward (0 or more)"},
      {"config/workshop.json", R"("m_level": 5,)", R"("m_level": 6,)", 3,
       "error: config/workshop.json: Levels[4].m_level: level 6 where level 5 belongs: rows must run 1, 2, 3 ... "
       "without gaps"},
      {"config/levels.json", "", R"({"levels": []})", 3, "error: config/levels.json: levels: the level list is empty"},
      {"config/localization.json", R"("TAP THE WIRE TO CUT IT": { "en": )", R"("TAP THE WIRE TO CUT IT": { "de": )", 3,
       "error: config/localization.json: terms.TAP THE WIRE TO CUT IT: has no text in en"},
      {"scenes/Workshop.json", R"("term": "YOUR WORKSHOP EARNED COINS! TAP THE CASHBOX")", R"("term": "tutorial_cashbx")", 0,
       "warning: scenes/Workshop.json: object 'Workshop/Workshop UI/Tutorial Hint 4/Caption/Text' component "
       "'LocalizedText' field 'term': 'tutorial_cashbx' is not in config/localization.json; the text stays as drawn"},
      {"config/levels.json", "\"sub_levels\": [\n        0,", "\"sub_levels\": [\n        77,", 3,
       "error: config/levels.json: levels[0].sub_levels[0]: level 1: sub-level 77 belongs to no bomb of "
       "config/level_bombs.json"},
      {"config/level_bombs.json", "\"bombs/bomb_01\",\n      \"bombs/bomb_02\"", "", 3,
       "error: config/level_bombs.json: [0].bombs: the package lists no bombs", "config/levels.json"},
      {"templates/bombs/bomb_01.json", R"("extraTime": 20.0)", R"("extraTime": -20.0)", 3,
       "error: templates/bombs/bomb_01.json: BombInfo.extraTime: -20 is negative; the base countdown must be 0 "
       "or more"},
      {"templates/bombs/bomb_04.json", R"("modulesToSolve": 2)", R"("modulesToSolve": 50)", 3,
       "error: templates/bombs/bomb_04.json: BombInfo.modulesToSolve: 50 is out of range 1..6 for the random "
       "module order"},
      {"templates/bombs/bomb_01.json", R"("modulesToSolve": 1)", R"("modulesToSolve": 1000)", 0,
       "warning: templates/bombs/bomb_01.json: BombInfo.modulesToSolve: 1000 is outside 1..3; the fixed module "
       "order requires 3"},
      {"templates/bombs/bomb_01.json", R"("modulesToSolve": 1)", R"("modulesToSolve": 0)", 0,
       "warning: templates/bombs/bomb_01.json: BombInfo.modulesToSolve: 0 is outside 1..3; the fixed module "
       "order requires 1"},
      {"templates/bombs/bomb_33.json",
       "\"fixedModuleOrder\": false,\n      \"specialEvent\": {\n        \"path\": \".\",\n        "
       "\"component\": \"ModuleCompletionSpecialEvent\"\n      }",
       "\"fixedModuleOrder\": false", 3,
       "error: templates/bombs/bomb_33.json: BombInfo._modules[4]: the module is marked isBlockedByPanel (it "
       "waits in a crate), but the bomb has no crate (BombInfo.specialEvent): no crate entry tells the player how "
       "to reach it; add a crate or drop the mark"},
      {"templates/bombs/bomb_33.json",
       "\"modules\": [\n        {\n          \"ref\": \"lock\",\n          \"component\": \"KeyButtonScript\"\n"
       "        }\n      ]",
       "\"modules\": []", 3,
       "error: templates/bombs/bomb_33.json: ModuleCompletionSpecialEvent.modules: the crate has no lock: no "
       "module opens it, so the modules inside can never be reached; list the lock module (a key or a pin with "
       "specialEventModule)"},
      {"settings.json", R"("colour_cue": true)", R"("colour_cue": "on")", 3,
       "error: settings.json: accessibility.colour_cue: expected true or false, got a string"},
      {"templates/modules/clock.json", R"("type": "ClockScript",)", R"("type": "ClockScript", "moduleTime": -4,)", 3,
       "error: templates/modules/clock.json: object 'Clock' component 'ClockScript' field 'moduleTime': -4 is "
       "negative; the seconds a module adds to the countdown must be 0 or more"},
      {"templates/ui/shop_item.json", R"({ "type": "ShopItemView" })", R"({ "type": "ShopItemViw" })", 3,
       "error: templates/ui/shop_item.json: object 'Shop Item' component 'ShopItemViw': unknown component type"},
      {"scenes/Core.json", R"("ui/shop_window" ])", R"("ui/shop_window", "ui/shop_item" ])", 3,
       "error: scenes/Core.json: object 'UI' component 'UIManager' field 'views[3]': template 'ui/shop_item' "
       "has no view on its root object"},
      {"scenes/Boot.json", R"("sceneName": "Kavrun_Casual")", R"("sceneName": "Kavrun")", 3,
       "error: scenes/Boot.json: object 'Loader' component 'Loader' field 'sceneName': names no scene (no "
       "scenes/Kavrun.json)"},
      {"scenes/Kavrun_Casual.json", R"("m_name": "Album")", R"("m_name": "Albun")", 3,
       "error: scenes/Kavrun_Casual.json: object 'Loading' component 'LoadingAlbum' field 'm_scenes[0].m_name': "
       "names no scene (no scenes/Albun.json)"},
      {"scenes/Workshop.json", R"("m_name": "Workshop")", R"("m_name": "Workshops")", 3,
       "error: scenes: ModuleRegistrar: no scene registers the feature module 'Workshop' that the game shows "
       "and hides"},
      {"scenes/Album.json", "\"objects\"", "\"object\"", 3,
       "error: scenes/Album.json: a scene file is an object with an \"objects\" array"},
      {"settings.json", R"("start_scene": "Boot")", R"("start_scene": "Bot")", 3,
       "error: settings.json: start_scene: names no scene (no scenes/Bot.json)"},
      {"settings.json", R"("bundle_id": "com.fuseworks.game")", R"("bundle_id": 7)", 3,
       "error: settings.json: ads.bundle_id: expected a string, got a number"},
      {"settings.json", R"("fill": 0.9)", R"("fill": 1.5)", 3,
       "error: settings.json: ad_network.rewarded.fill: expected 0..1"},
      {"settings.json", R"("terms_url": "https://fuseworks.example/terms")",
       R"("terms_url": "http://fuseworks.example/terms")", 3,
       "error: settings.json: documents.terms_url: must be an https:// address without spaces or quotes; the game "
       "opens no other kind"},
      {"config/localization.json", R"("Accept": { "en": "ACCEPT",)", R"("Accept": { "en": 1,)", 3,
       "error: config/localization.json: terms.Accept.en: must be a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.to);
    const std::filesystem::path file = assets / c.file;
    const std::string original = ReadText(file);
    std::string broken = c.to;
    if (!c.from.empty()) {
      const size_t at = original.find(c.from);
      ASSERT_NE(at, std::string::npos) << "the shipped file no longer holds " << c.from;
      broken = original;
      broken.replace(at, c.from.size(), c.to);
    }
    dir.Write("assets/" + c.file, broken);
    const Outcome o = RunWith({"--assets", assets.string(), "--validate"});
    EXPECT_EQ(o.code, c.code) << o.err;
    std::vector<std::string> lines;
    std::istringstream err(o.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << "stderr:\n" << o.err;
    if (!c.absent.empty()) {
      EXPECT_EQ(o.err.find(c.absent), std::string::npos) << "stderr:\n" << o.err;
    }
    dir.Write("assets/" + c.file, original);
  }
}

TEST(SimTest, ValidateFindsNothingInTheShippedData) {
  const Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--validate"});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");  // no faults and no clamped values either
  EXPECT_EQ(o.out, "fuseworks-sim: the data is consistent\n");
}

// The solvability proof: the shipped campaign passes; a bomb planted so that
// the bot cannot defuse it in time fails the run and is named.
TEST(SimProveTest, ShippedBombsAreDefusedWithTimeToSpare) {
  test::TempDir dir;
  const Outcome o = RunWith({"--assets", FW_SOURCE_DIR "/assets", "--prove", "--data-dir", dir.str()});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("0 failing"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("bombs/bomb_01 "), std::string::npos) << o.out;
}

TEST(SimProveTest, APlantedUnsolvableBombFailsTheProofAndIsNamed) {
  struct Edit {
    std::string file, from, to;
  };
  struct Case {
    std::string bomb;
    std::vector<Edit> edits;
    std::string why;
  } cases[] = {
      // The crate's lid never opens: the module inside it cannot be reached.
      {"bomb_33", {{"templates/bombs/bomb_33.json", R"("trigger": "Crate_Open")", R"("trigger": "Crate_Stuck")"}},
       "the countdown ran out"},
      // A fifth of a second for the bomb: shorter than the bot needs.
      {"bomb_01",
       {{"templates/bombs/bomb_01.json", R"("extraTime": 20.0)", R"("extraTime": 0.2)"},
        {"templates/modules/wire_red.json", R"("type": "WireScript",)", R"("type": "WireScript", "moduleTime": 0.0,)"}},
       "the countdown ran out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bomb);
    test::TempDir dir;
    const std::filesystem::path assets = dir.path() / "assets";
    std::filesystem::copy(FW_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    for (const Edit& e : c.edits) {
      std::string text = ReadText(assets / e.file);
      const size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.file << " no longer holds " << e.from;
      text.replace(at, e.from.size(), e.to);
      dir.Write("assets/" + e.file, text);
    }
    // One level of the planted bomb keeps the run short.
    const int sub = std::stoi(c.bomb.substr(5)) - 1;
    dir.Write("assets/config/levels.json",
              "{\"levels\": [{\"level_number\": 1, \"sub_levels\": [" + std::to_string(sub) + "]}]}");
    dir.Write("assets/config/level_bombs.json", "[{\"bombs\": [\"bombs/" + c.bomb + "\"]}]");
    const Outcome o = RunWith({"--assets", assets.string(), "--prove", "--prove-choices", "2", "--data-dir",
                               dir.str() + "/data"});
    EXPECT_EQ(o.code, 1) << o.out << o.err;
    EXPECT_NE(o.err.find("--prove: bombs/" + c.bomb + ": not defused"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace fw::sim
