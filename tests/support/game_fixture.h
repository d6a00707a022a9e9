#pragma once
// A whole game booted headless from a small asset folder made per test:
// bombs of tap modules, a level table, the main scene copied from the shipped
// assets. Fixed frame step, fixed seed, in-memory preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/tolmar_ads_analytics.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "root/game_app.h"
#include "game/bomb_game_manager.h"
#include "bomb/bomb_info.h"
#include "support/tap_module.h"
#include "support/bomb_template_json.h"
#include "support/temp_dir.h"

namespace fw::test {


class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void TearDown() override { Reset(); }
  void Reset() {
    runner.reset();
    app.reset();
    world.reset();
  }
  // Writes the assets; `levels` lists sub-level indices per level.
  void WriteAssets(const std::vector<BombSpec>& bombs, const std::vector<std::vector<int>>& levels,
                   const std::string& configJson = "{}");
  // Boots the game (not on the tutorial level unless asked); `beforeBoot`, when
  // set, runs on the new app before its scene loads.
  void Boot(bool tutorial = false);
  std::function<void(GameApp&)> beforeBoot;
  // The privacy consent is stored as given before each boot unless cleared.
  bool consentGiven = true;

  BombGameManager& gm() { return *app->manager(); }
  void Frames(int n) { runner->Frames(n); }
  glm::vec2 ScreenPointOf(GameObject* part);
  // The n-th module of the current bomb and its first part.
  ModuleClass* Module(int index);
  GameObject* Part(int index) { return Module(index)->InteractablePart(0); }
  // Closes the instructions and presses the screen until the game is in Play.
  void EnterPlay();
  void TapPart(int moduleIndex);
  // Declines the victory screen's multiplier (or presses its menu button when
  // none is offered) and runs until the lobby has set up the next level.
  void LeaveVictoryScreen();

  // Every analytics event sent since Boot, with its final parameters.
  struct SentEvent {
    std::string name;
    AnalyticsType mask;
    Json params;
  };
  std::vector<SentEvent> events;
  int EventCount(const std::string& name) const;
  TolmarAdsAnalytics& hub() { return *TolmarAdsAnalytics::Instance(*world); }

  TempDir dir;
  MemoryPreferences prefs;
  SeededRandomSource random{42};
  ManualClock clock;
  std::unique_ptr<World> world;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<headless::HeadlessRunner> runner;
};

}  // namespace fw::test
