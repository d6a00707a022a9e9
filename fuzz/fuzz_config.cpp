// The configuration tables under assets/config: the first byte picks the
// table the rest of the input stands for, the others are the shipped ones.
// Read and checked as the composition root does; tables that pass the checks
// must then serve every level the controller asks for.
#include <array>
#include <map>

#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/random/random.h"
#include "fuzz/fuzz_support.h"
#include "game/bomb_catalogue.h"
#include "game/level_config.h"
#include "game/level_selection.h"
#include "root/game_app.h"

namespace {

constexpr std::array<std::string_view, 11> kTables = {
    fw::kLevelsFile,        fw::kConfigFile,     fw::kGameConfigFile, fw::kLevelBombsFile,
    fw::kMaxRankBombsFile,  fw::kSoftMoneyFile,  fw::kMultipliersFile, fw::kGiftsFile,
    fw::kWorkshopFile,      fw::kCashMachineFile, fw::kCoefficientFile};

struct Game {
  fw::World world;
  fw::GameApp app{world, fw::fuzz::ShippedAssets()};
  std::map<std::string, std::vector<fw::BombFacts>> factsByBomb;  // building a bomb is slow: once each

  std::vector<fw::BombFacts> FactsOf(const std::vector<fw::BombsLevelConfig>& packages) {
    std::vector<fw::BombFacts> all;
    for (const auto& package : packages) {
      for (const std::string& bomb : package.bombs) {
        auto it = factsByBomb.find(bomb);
        if (it == factsByBomb.end()) {
          fw::BombsLevelConfig one;
          one.bombs = {bomb};
          it = factsByBomb.emplace(bomb, fw::CollectBombInfos(world, app.assets(), {one}, nullptr)).first;
        }
        all.insert(all.end(), it->second.begin(), it->second.end());
      }
    }
    return all;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw;
  static Game* game = (fuzz::QuietLog(), new Game);
  if (size == 0) return 0;
  const std::string_view table = kTables[data[0] % kTables.size()];
  const std::string_view text = fuzz::AsText(data + 1, size - 1);

  const JsonFileReader read = [&](std::string_view path, Json* out, std::string* error) {
    if (path != table) return game->app.assets().ReadJson(path, out, error);
    JsonParseResult parsed = ParseJson(text, path);
    if (!parsed) {
      *error = parsed.error;
      return false;
    }
    *out = std::move(parsed.value);
    return true;
  };
  GameConfigData config;
  std::vector<std::string> errors;
  if (!LoadGameConfigData(read, &config, &errors)) return 0;
  const std::vector<BombFacts> facts = game->FactsOf(config.levelBombs);
  if (!ValidateGameConfig(config, facts).empty()) return 0;

  // What the controller does with tables that passed: rank thresholds, the
  // max-rank pools, and each level's bombs, a little past the last level too.
  const std::vector<Level>& levels = config.levelsConfig.levels;
  const std::vector<int> ranks = AutoSetRankXP(levels);
  const MaxRankPools pools = AutoSetMaxLevelPackage(facts, levels);
  Random rng(3);
  const int last = static_cast<int>(std::min<size_t>(levels.size(), 50)) + 3;
  for (int level = 0; level < last; ++level) {
    (void)SelectBombPackage(level, IsMaxRankLevel(ranks, level), config.config, pools, facts, levels, rng);
    (void)config.softMoneyProfit.GetLevelRawProfit(level);
    for (int attempt = 0; attempt < 3; ++attempt) (void)config.levelMultipliers.GetLevelMultiplier(level, attempt, rng);
  }
  for (const BombFacts& bomb : facts)
    (void)RandomizeModuleOrder(bomb.modulesToSolve, bomb.moduleCount, bomb.mandatoryModulesID, rng);
  return 0;
}
