/*
 * Builds a small game on disk, boots it without a window and plays it through scripted taps.
 * WriteAssets has to come first, since Boot creates the app on the folder it fills. After Boot a
 * test can enter play, tap the parts of the modules and leave the victory screen. The taps go
 * through the runner's script and the camera like a player's, and the events the game sends are
 * collected for the tests to count.
 */
#include "support/game_fixture.h"
#include "support/feature_tables.h"

#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fw::test {

// Each inner list of levels holds the sublevels of one level as indices into bombs, so {{0}} is
// one level made of the first bomb.
void GameFixture::WriteAssets(const std::vector<BombSpec>& bombs, const std::vector<std::vector<int>>& levels,
                              const std::string& configJson) {
  using J = nlohmann::ordered_json;
  J names = J::array();
  for (size_t i = 0; i < bombs.size(); ++i) {
    // The name serves twice: with folder and extension it is the template's path, and bare it is
    // the entry in the bomb list.
    const std::string name = "bombs/b" + std::to_string(i);
    dir.Write("templates/" + name + ".json", BombTemplateJson(bombs[i]));
    names.push_back(name);
  }
  J levelList = J::array();
  for (size_t i = 0; i < levels.size(); ++i)
    levelList.push_back(J{{"level_number", static_cast<int>(i) + 1}, {"sub_levels", levels[i]}});
  dir.Write("config/levels.json", J{{"levels", levelList}}.dump());
  dir.Write("config/level_bombs.json", J::array({J{{"m_LevelNumber", 1}, {"bombs", names}}}).dump());
  dir.Write("config/max_rank_bombs.json", R"({"bombs": []})");
  dir.Write("config/config.json", configJson);
  dir.Write("config/game_config.json", "{}");
  dir.Write("config/soft_money.json", R"({"softMoney": [100.0, 150.0, 200.0]})");
  dir.Write("config/multipliers.json", R"({"m_LevelMultipliersItems": [{"level": 1, "multipliers": [2]}]})");
  dir.Write("config/gifts.json", R"({"m_GiftsResourcesGroups": []})");
  dir.Write("config/album.json", R"({"AlbumItemsDatas": []})");
  // With no wheel and no gifts, a won level can go from the result screen to the lobby without
  // another window in between.
  dir.Write("config/wheel.json", kNoWheelJson);
  dir.Write("config/post_level_gifts.json", kNoGiftsJson);
  // These tables are taken from the shipped assets. copy_file creates no folders, so it relies on
  // config being there from the writes above; overwriting lets a test write its assets twice.
  for (const char* table : {"config/workshop.json", "config/cash_machine.json", "config/coefficients.json",
                            "config/periodic_reward.json"})
    std::filesystem::copy_file(std::string(FW_SOURCE_DIR "/assets/") + table, dir.path() / table,
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directories(dir.path() / "scenes");
  std::filesystem::copy_file(FW_SOURCE_DIR "/assets/scenes/Core.json",
                             dir.path() / "scenes/Core.json",
                             std::filesystem::copy_options::overwrite_existing);
  // The scene builds its overlay interface from the shipped view templates.
  std::filesystem::create_directories(dir.path() / "templates/ui");
  std::filesystem::copy(FW_SOURCE_DIR "/assets/templates/ui", dir.path() / "templates/ui",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void GameFixture::Boot(bool tutorial) {
  Reset();
  // The preferences are filled before the app is created, so it finds them from the start.
  if (!tutorial) prefs.SetInt("tutorial", 1);
  if (consentGiven) prefs.SetInt("IsGdprAccepted", 1);
  world = std::make_unique<World>(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
  app = std::make_unique<GameApp>(*world, dir.str());
  // The bomb templates name TapModule as a component type, so it has to be registered before Boot
  // loads anything that uses them.
  RegisterTapModule(app->registry());
  runner = std::make_unique<headless::HeadlessRunner>(*world, kDt);
  events.clear();
  // Subscribed before the app boots, so events sent during the boot are recorded too; the list was
  // cleared just before to drop those of an earlier boot.
  app->analytics().OnEventSent.Add(
      [this](const std::string& name, const Json& params, AnalyticsType mask) {
        events.push_back({name, mask, params});
      });
  // The test's last chance to change the app before the scene is loaded.
  if (beforeBoot) beforeBoot(*app);
  std::vector<std::string> errors;
  // A failed ASSERT leaves only this function, so code after the call in the same caller still
  // runs.
  ASSERT_TRUE(app->Boot(&errors, GameApp::kGameScene)) << (errors.empty() ? "" : errors.front());
  ASSERT_NE(app->manager(), nullptr);
  Frames(1);  // Start runs: the first level is set up
}

// Projects the part's position through the main camera and drops the depth, which gives the point
// a tap has to hit.
glm::vec2 GameFixture::ScreenPointOf(GameObject* part) {
  const glm::vec3 p = Camera::main(*world)->WorldToScreenPoint(part->transform().position());
  return {p.x, p.y};
}

// The template lists the modules by their index in the spec; at() throws for an index outside the
// list.
ModuleClass* GameFixture::Module(int index) { return gm().currentBomb->_modules.at(static_cast<size_t>(index)); }

void GameFixture::EnterPlay() {
  if (gm().instructionsShown) gm().OnInstructionsClick();
  // Each round taps, lets the script finish and gives the game a frame to change state. The limit
  // of 10 turns a game that never reaches Play into a failure below instead of an endless loop.
  for (int i = 0; i < 10 && gm().currentGameState != GameState::Play; ++i) {
    // Low on the left edge: clear of the bomb, the lobby's banner and the buttons.
    runner->script().Tap({20.f, 400.f});
    runner->UntilScriptIdle();
    Frames(1);
  }
  ASSERT_EQ(gm().currentGameState, GameState::Play);
  Frames(1);  // modules take taps from the frame after play starts
}

// Counts exact name matches since the last boot; a test that cares about one step compares with a
// count taken before it.
int GameFixture::EventCount(const std::string& name) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const SentEvent& e) { return e.name == name; }));
}

void GameFixture::TapPart(int moduleIndex) {
  runner->script().Tap(ScreenPointOf(Part(moduleIndex)));
  // The tap may take several frames, so the script runs to its end first, and one more frame lets
  // the game react.
  runner->UntilScriptIdle();
  Frames(1);
}

void GameFixture::LeaveVictoryScreen() {
  ASSERT_NE(gm().m_ResultUIScreen, nullptr);
  ResultVictoryUIManager* win = gm().m_ResultUIScreen->m_ResultVictoryUIManager;
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(win->gameObject().activeInHierarchy());
  // From a multiplier of 2 on, the screen shows the multiplied offer instead of the menu button,
  // so the way out is to decline it. The handlers are called directly because the decline button
  // appears only some time after the offer.
  if (win->multiplier() >= 2)
    win->OnMultiplierAdNoThanksButtonClicked();
  else
    win->OnToMenuButtonClicked();
  Frames(150);  // the coins fly, then the lobby a second later
}

}  // namespace fw::test
