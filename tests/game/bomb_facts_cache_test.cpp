// Bomb facts kept in the data folder between starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "bomb/bomb_components.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/engine_components.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/platform/build_identity.h"
#include "game/bomb_catalogue.h"
#include "support/bomb_template_json.h"
#include "support/tap_module.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Ties the members into one tuple so that two facts compare in a single expression. It holds
// references into f, which must outlive the result. A member missing from this list would differ
// without any test noticing.
auto Tied(const BombFacts& f) {
  return std::tie(f.templateName, f.sublevelIndex, f.moduleCount, f.modulesToSolve, f.fixedModuleOrder,
                  f.mandatoryModulesID, f.specialEventModules, f.useExtraTime, f.extraTime, f.penaltyDeltaTime,
                  f.moduleTimes, f.blockingPanelTime, f.crateModules, f.hasCrate, f.crateLocks);
}

// Each test gets its own folder with two bomb templates and a cache path inside it. Read goes
// through the cache and Built goes round it, so Built serves as the expected value for Read.
class BombFactsCacheTest : public ::testing::Test {
 protected:
  BombFactsCacheTest() {
    RegisterEngineComponents(registry_);
    RegisterBombComponents(registry_);
    RegisterTapModule(registry_);
    WriteBomb("bombs/a", {.sublevel = 0, .modules = 3, .modulesToSolve = 2});
    // This bomb has a crate module and a blocked entry that the first one lacks, so the two sets
    // of facts differ in more than their counts.
    WriteBomb("bombs/b", {.sublevel = 1, .modules = 2, .modulesToSolve = 1, .crateModules = 1, .blocked = {1}});
  }
  void WriteBomb(const std::string& name, const test::BombSpec& bomb) {
    dir_.Write("templates/" + name + ".json", test::BombTemplateJson(bomb));
  }
  // A missing file gives an empty string, as nothing can be copied from the unopened stream.
  std::string Text() const {
    std::ifstream f(cache_);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next read. It creates no folders: a Read must have made the cache folder first.
  void SetText(const std::string& text) const { std::ofstream(cache_, std::ios::trunc) << text; }
  // Reads through the cache, each time with a library of its own (a new start).
  std::vector<BombFacts> Read(std::vector<std::string>* errors) {
    World world;
    AssetLibrary assets(dir_.path().string(), registry_);
    return ReadBombInfos(world, assets, packages_, errors, cache_);
  }
  std::vector<BombFacts> Built() {
    World world;
    AssetLibrary assets(dir_.path().string(), registry_);
    return CollectBombInfos(world, assets, packages_, nullptr);
  }
  static void ExpectSame(const std::vector<BombFacts>& a, const std::vector<BombFacts>& b) {
    // This check has to be fatal because the loop indexes b by a's length. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(Tied(a[i]) == Tied(b[i])) << a[i].templateName;
  }

  test::TempDir dir_;
  ComponentRegistry registry_;
  // The first bomb is listed in both packages but is collected once: three listings give two
  // facts.
  std::vector<BombsLevelConfig> packages_{{.bombs = {"bombs/a", "bombs/b"}}, {.bombs = {"bombs/a"}}};
  // Built from dir_, so it must stay declared after it.
  std::string cache_ = (dir_.path() / "data/cache/bomb_facts.json").string();
};

TEST_F(BombFactsCacheTest, AStartReadsTheKeptFactsUntilATemplateChanges) {
  ASSERT_FALSE(BuildIdentity().empty());  // else no start would ever keep them
  std::vector<std::string> errors;
  const std::vector<BombFacts> built = Built();
  ExpectSame(Read(&errors), built);  // the first start builds and keeps them
  ASSERT_TRUE(std::filesystem::exists(cache_));
  ExpectSame(Read(&errors), built);
  EXPECT_THAT(errors, IsEmpty());

  // A later start takes them from the file, not from the templates: a
  // library that knows no component could not build a single bomb.
  {
    World world;
    ComponentRegistry none;
    AssetLibrary assets(dir_.path().string(), none);
    ExpectSame(ReadBombInfos(world, assets, packages_, &errors, cache_), built);
    EXPECT_THAT(errors, IsEmpty());
  }

  // A template that changes makes them read again, and kept anew.
  WriteBomb("bombs/a", {.sublevel = 0, .modules = 4, .modulesToSolve = 2});
  const std::vector<BombFacts> changed = Read(&errors);
  EXPECT_EQ(changed[0].moduleCount, 4);
  EXPECT_EQ(changed[0].modulesToSolve, 2);
  ExpectSame(changed, Built());
  ExpectSame(Read(&errors), changed);
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(BombFactsCacheTest, ABrokenOrStrangeFileIsReadAgainAndABrokenTemplateIsNeverKept) {
  std::vector<std::string> errors;
  const std::vector<BombFacts> built = Built();
  Read(&errors);
  Json sound = ParseJson(Text(), cache_).value;
  ASSERT_TRUE(sound.is_object());
  // Edits a copy of the sound file, so each case carries one fault and none leaks into the next.
  auto with = [&](const std::function<void(Json&)>& edit) {
    Json j = sound;
    edit(j);
    return j.dump();
  };
  // The first two texts do not parse; the others are valid JSON that must be turned down by its
  // content. Raising modulesToSolve from 2 to 3 keeps the type and stays within the bomb's three
  // modules, so only the stored sum can give it away.
  const std::vector<std::pair<std::string, std::string>> files{
      {"a half file", Text().substr(0, Text().size() / 2)},
      {"not JSON", "\x01\x02"},
      {"another key", with([](Json& j) { j["key"] = "0:old"; })},
      {"a bomb left out", with([](Json& j) { j["bombs"].erase("bombs/b"); })},
      {"a member of another kind", with([](Json& j) { j["bombs"]["bombs/a"]["moduleTimes"] = "3"; })},
      {"module times that do not match", with([](Json& j) { j["bombs"]["bombs/a"]["moduleTimes"] = Json::array(); })},
      {"a number changed in place", with([](Json& j) { j["bombs"]["bombs/a"]["modulesToSolve"] = 3; })},
      {"no sum", with([](Json& j) { j.erase("sum"); })},
  };
  for (const auto& [what, text] : files) {
    SCOPED_TRACE(what);
    SetText(text);
    ExpectSame(Read(&errors), built);
    EXPECT_EQ(ParseJson(Text(), cache_).value, sound);  // written whole again
  }
  // A bad cache file is replaced without a word: errors are for templates.
  EXPECT_THAT(errors, IsEmpty());

  // A broken template is reported at every start, however the file stands.
  dir_.Write("templates/bombs/b.json", "{");
  // Two starts, because a failure kept in the file by the first would no longer be reported by the
  // second.
  for (int start = 0; start < 2; ++start) {
    errors.clear();
    const std::vector<BombFacts> facts = Read(&errors);
    // The broken bomb still has its entry, so the list keeps its length.
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].templateName, "bombs/a");
    EXPECT_THAT(errors, ElementsAre(HasSubstr("templates/bombs/b.json")));
  }
  EXPECT_EQ(ParseJson(Text(), cache_).value, sound);  // what was kept stays as it was

  // No file name, no file.
  std::filesystem::remove(cache_);
  World world;
  AssetLibrary assets(dir_.path().string(), registry_);
  ReadBombInfos(world, assets, packages_, &errors, "");
  EXPECT_FALSE(std::filesystem::exists(cache_));
}

}  // namespace
}  // namespace fw
