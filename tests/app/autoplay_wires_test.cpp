// The bot plays the shipped wire, battery, removable-part and panel bombs
// through taps alone, with and without tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "modules/blocking_panel_script.h"
#include "modules/object_visual_removal.h"
#include "sim/autoplay.h"
#include "support/temp_dir.h"

namespace fw {
namespace {

using J = nlohmann::ordered_json;

J ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  return J::parse(in);
}

// A copy of the shipped assets whose levels are those of the first campaign
// levels after the tutorial (wires, batteries, parts and the first screwed
// panels: sub-levels 2 to 15), with the scene's tool switch set.
void WriteWiresOnlyAssets(const test::TempDir& dir, bool useTools) {
  std::filesystem::copy(FW_SOURCE_DIR "/assets", dir.path(), std::filesystem::copy_options::recursive);
  J levels = ReadJson(dir.path() / "config/levels.json");
  J kept = J::array();
  for (const J& level : levels["levels"]) {
    bool wires = !level["sub_levels"].empty();
    for (const J& s : level["sub_levels"]) wires = wires && s.get<int>() >= 2 && s.get<int>() <= 15;
    if (!wires) continue;
    J l = level;
    l["level_number"] = static_cast<int>(kept.size()) + 1;
    kept.push_back(l);
  }
  ASSERT_GE(kept.size(), 7u);
  levels["levels"] = kept;
  // The level index from which tools are needed is the scene's to set here.
  J config = ReadJson(dir.path() / "config/config.json");
  config.erase("m_UseToolsFromLevel");
  dir.Write("config/config.json", config.dump(2));
  dir.Write("config/levels.json", levels.dump(2));

  J scene = ReadJson(dir.path() / "scenes/Core.json");
  bool set = false;
  std::function<void(J&)> visit = [&](J& node) {
    if (node.is_object()) {
      if (node.contains("useTools")) {
        node["useTools"] = useTools;
        set = true;
      }
      for (auto& [k, v] : node.items()) visit(v);
    } else if (node.is_array()) {
      for (J& v : node) visit(v);
    }
  };
  visit(scene);
  ASSERT_TRUE(set) << "the scene's controller has no useTools";
  dir.Write("scenes/Core.json", scene.dump(2));
}

TEST(AutoplayModulesTest, TheBotDefusesEveryWiresBombThroughTapsUnscrewingPanelsFirst) {
  for (bool useTools : {true, false}) {
    SCOPED_TRACE(testing::Message() << "useTools=" << useTools);
    test::TempDir dir;
    WriteWiresOnlyAssets(dir, useTools);
    if (testing::Test::HasFatalFailure()) return;

    MemoryPreferences prefs;
    prefs.SetInt("tutorial", 1);
    SeededRandomSource random(11);
    ManualClock clock;
    World world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
    GameApp app(world, dir.str());
    std::vector<std::string> errors;
    ASSERT_TRUE(app.Boot(&errors)) << (errors.empty() ? "" : errors.front());
    headless::HeadlessRunner runner(world, 1.f / 60.f);
    // The start scene loads the player, then the feature scenes with the game.
    for (int i = 0; i < 600 && !app.manager(); ++i) runner.Frame();
    ASSERT_NE(app.manager(), nullptr);
    AutoplayBot bot(world, runner);
    BombGameManager& gm = *app.manager();

    std::set<int> played, platesOff;
    std::map<int, bool> hasPanel;
    int maxFailed = 0;
    for (int frame = 0; frame < 60 * 400 && gm.levelsCompletedThisRun < 7; ++frame) {
      runner.Frame();
      bot.Step();
      maxFailed = std::max(maxFailed, gm.failedSteps);
      if (!gm.currentBomb) continue;
      const int sub = gm.currentBomb->SublevelIndex();
      played.insert(sub);
      GameObject* panelObject = gm.currentBomb->blockingPanel;
      hasPanel[sub] = panelObject != nullptr;
      if (!panelObject) continue;
      auto* panel = panelObject->GetComponent<BlockingPanelScript>();
      ASSERT_NE(panel, nullptr);
      auto* flight = panel->panel->GetComponent<ObjectVisualRemoval>();
      if (flight->removing || !panel->panel->activeSelf()) platesOff.insert(sub);
    }
    EXPECT_EQ(gm.levelsCompletedThisRun, 7);
    EXPECT_EQ(maxFailed, 0);  // never a module that was not asked for
    EXPECT_EQ(played, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // Every panel of these bombs stands in front of a module the bomb always asks for.
    std::set<int> withPanel;
    for (auto [sub, has] : hasPanel)
      if (has) withPanel.insert(sub);
    EXPECT_EQ(withPanel, (std::set<int>{12, 13, 15}));
    EXPECT_EQ(platesOff, withPanel);
  }
}

}  // namespace
}  // namespace fw
