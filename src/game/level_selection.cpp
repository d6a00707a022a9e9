#include "game/level_selection.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/log/log.h"
#include "engine/random/random.h"
#include "bomb/bomb_info.h"

namespace fw {

BombFacts BombFactsOf(const BombInfo& info, std::string templateName) {
  BombFacts f;
  f.templateName = std::move(templateName);
  f.sublevelIndex = info.m_SublevelIndex;
  f.moduleCount = info.ModuleCount();
  f.modulesToSolve = info.modulesToSolve;
  f.fixedModuleOrder = info.fixedModuleOrder;
  f.mandatoryModulesID = info.mandatoryModulesID;
  for (int i = 0; i < f.moduleCount; ++i) {
    const ModuleClass* m = info._modules[static_cast<size_t>(i)];
    if (m && m->specialEventModule) f.specialEventModules.push_back(i);
  }
  return f;
}

std::vector<int> AutoSetRankXP(const std::vector<Level>& levels) {
  std::vector<int> ranksXP;
  ranksXP.reserve(levels.size());
  int total = 0;
  for (const auto& level : levels) {
    total += static_cast<int>(level.sub_levels.size());
    ranksXP.push_back(total);
  }
  return ranksXP;
}

bool IsMaxRankLevel(const std::vector<int>& ranksXP, int levelIndex) {
  return static_cast<std::int64_t>(ranksXP.size()) - 1 < levelIndex;
}

MaxRankPools AutoSetMaxLevelPackage(const std::vector<BombFacts>& allBombsInfo,
                                    const std::vector<Level>& levels) {
  std::set<int> listed;
  for (const auto& level : levels) listed.insert(level.sub_levels.begin(), level.sub_levels.end());
  MaxRankPools pools;
  pools.allBombs.reserve(allBombsInfo.size());
  for (const auto& bomb : allBombsInfo) {
    pools.allBombs.push_back(bomb.templateName);
    if (listed.count(bomb.sublevelIndex)) pools.configLevelsBombs.push_back(bomb.templateName);
  }
  return pools;
}

std::vector<std::string> DrawMaxRankBombs(const std::vector<std::string>& pool, int bombsCount,
                                          int levelId) {
  const int poolSize = static_cast<int>(pool.size());
  const int n = std::max(0, std::min(poolSize, bombsCount));
  Random rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(levelId) + 1234));
  std::vector<bool> drawn(pool.size(), false);
  std::vector<std::string> bombs;
  bombs.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int index;
    do index = rng.Range(0, poolSize);
    while (drawn[static_cast<size_t>(index)]);
    drawn[static_cast<size_t>(index)] = true;
    bombs.push_back(pool[static_cast<size_t>(index)]);
  }
  return bombs;
}

const Level* ChooseLevel(const std::vector<Level>& levels, int levelId, Random& rng) {
  if (levels.empty()) return nullptr;
  const std::int64_t number = static_cast<std::int64_t>(levelId) + 1;
  for (const auto& level : levels)
    if (level.level_number == number) return &level;
  return &levels[static_cast<size_t>(rng.Range(0, static_cast<int>(levels.size())))];
}

std::vector<std::string> BombsForSubLevels(const std::vector<BombFacts>& allBombsInfo,
                                           const Level& level) {
  std::vector<std::string> bombs;
  bombs.reserve(level.sub_levels.size());
  for (int s : level.sub_levels) {
    auto it = std::find_if(allBombsInfo.begin(), allBombsInfo.end(),
                           [s](const BombFacts& b) { return b.sublevelIndex == s; });
    if (it == allBombsInfo.end()) {
      Log::Errorf("{}: level {}: sub-level {} belongs to no bomb; it is left out", kLevelsFile,
                  level.level_number, s);
      continue;
    }
    bombs.push_back(it->templateName);
  }
  return bombs;
}

std::vector<std::string> SelectBombPackage(int levelId, bool isMaxRank, const Config& config,
                                           const MaxRankPools& pools,
                                           const std::vector<BombFacts>& allBombsInfo,
                                           const std::vector<Level>& levels, Random& rng) {
  std::vector<std::string> bombs;
  if (isMaxRank) {
    const auto& pool =
        config.useAllSubLevelsForRandomizing ? pools.allBombs : pools.configLevelsBombs;
    bombs = DrawMaxRankBombs(pool, config.m_BombsCount, levelId);
  } else if (const Level* level = ChooseLevel(levels, levelId, rng)) {
    bombs = BombsForSubLevels(allBombsInfo, *level);
  }
  if (bombs.empty()) Log::Errorf("level index {}: no bombs to play", levelId);
  return bombs;
}

int ClampModulesToSolve(int modulesToSolve, int moduleCount) {
  if (moduleCount <= 0) return 0;
  return std::clamp(modulesToSolve, 1, moduleCount);
}

std::vector<int> FixedModuleOrder(int moduleCount) {
  std::vector<int> order;
  for (int i = 0; i < moduleCount; ++i) order.push_back(i);
  return order;
}

namespace {

// The mandatory modules actually taken: valid, distinct, at most `required`.
std::vector<int> TakeMandatory(const std::vector<int>& mandatoryModulesID, int required,
                               int moduleCount) {
  std::vector<int> taken;
  for (int id : mandatoryModulesID) {
    if (static_cast<int>(taken.size()) >= required) break;
    if (id < 0 || id >= moduleCount) continue;
    if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
    taken.push_back(id);
  }
  return taken;
}

}  // namespace

std::vector<int> RandomizeModuleOrder(int modulesToSolve, int moduleCount,
                                      const std::vector<int>& mandatoryModulesID, Random& rng) {
  const int required = ClampModulesToSolve(modulesToSolve, moduleCount);
  std::vector<int> taken = TakeMandatory(mandatoryModulesID, required, moduleCount);
  std::vector<int> candidates;
  for (int i = 0; i < moduleCount; ++i)
    if (std::find(taken.begin(), taken.end(), i) == taken.end()) candidates.push_back(i);
  while (static_cast<int>(taken.size()) < required && !candidates.empty()) {
    const int pick = rng.Range(0, static_cast<int>(candidates.size()));
    taken.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(taken.size());
  for (int id : taken) keyed.emplace_back(rng.NextDouble(), id);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> order;
  order.reserve(keyed.size());
  for (const auto& [key, id] : keyed) order.push_back(id);
  return order;
}

float ComputeLevelTime(bool useExtraTime, bool useBombsExtraTime, bool isTutorialLevel,
                       float extraTime, std::optional<float> blockingPanelModuleTime,
                       const std::vector<float>& requiredModuleTimes) {
  if (!useExtraTime || !useBombsExtraTime || isTutorialLevel) return kNoCountdown;
  float time = extraTime;
  if (blockingPanelModuleTime) time += *blockingPanelModuleTime;
  for (float t : requiredModuleTimes) time += t;
  return time;
}

namespace {

std::string JoinInts(const std::vector<int>& values) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + std::to_string(values[i]);
  return s;
}

std::string LevelWhere(size_t i, const Level& level) {
  return std::string(kLevelsFile) + ": levels[" + std::to_string(i) + "] (level_number " +
         std::to_string(level.level_number) + "): ";
}

void ValidateLevels(const std::vector<Level>& levels, const std::vector<BombFacts>& bombs,
                    std::vector<std::string>& out) {
  if (levels.empty()) out.push_back(std::string(kLevelsFile) + ": levels: the level list is empty");
  std::set<int> known;
  for (const auto& b : bombs) known.insert(b.sublevelIndex);
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    if (level.sub_levels.empty()) out.push_back(LevelWhere(i, level) + "has no sub-levels");
    std::set<int> reported;
    for (int s : level.sub_levels) {
      if (known.count(s) || !reported.insert(s).second) continue;
      out.push_back(LevelWhere(i, level) + "sub-level " + std::to_string(s) +
                    " belongs to no bomb");
    }
  }
}

// The special-event rules follow how the required modules are chosen: a
// special-event module's completion never counts, so a bomb that requires one
// cannot be defused.
void ValidateSpecialModules(const BombFacts& b, const std::string& where,
                            std::vector<std::string>& out) {
  if (b.specialEventModules.empty()) return;
  const int required = ClampModulesToSolve(b.modulesToSolve, b.moduleCount);
  auto isSpecial = [&b](int id) {
    return std::find(b.specialEventModules.begin(), b.specialEventModules.end(), id) !=
           b.specialEventModules.end();
  };
  if (b.fixedModuleOrder) {
    for (int s : b.specialEventModules)
      if (s < required)
        out.push_back(where + "special-event module " + std::to_string(s) + " is among its first " +
                      std::to_string(required) + " required modules; the bomb cannot be defused");
    return;
  }
  const std::vector<int> taken = TakeMandatory(b.mandatoryModulesID, required, b.moduleCount);
  for (int id : taken)
    if (isSpecial(id))
      out.push_back(where + "special-event module " + std::to_string(id) +
                    " is a mandatory module; the bomb cannot be defused");
  const int toDraw = required - static_cast<int>(taken.size());
  if (toDraw <= 0) return;
  std::vector<int> specialCandidates;
  for (int s : b.specialEventModules)
    if (std::find(taken.begin(), taken.end(), s) == taken.end()) specialCandidates.push_back(s);
  if (specialCandidates.empty()) return;
  const int otherCandidates =
      b.moduleCount - static_cast<int>(taken.size()) - static_cast<int>(specialCandidates.size());
  if (otherCandidates < toDraw) {
    out.push_back(where + "the random module order must draw " + std::to_string(toDraw) +
                  " modules from only " + std::to_string(otherCandidates) +
                  " that are not special-event modules; the bomb cannot be defused");
  } else {
    out.push_back(where + "the random module order may draw special-event module(s) " +
                  JoinInts(specialCandidates) +
                  " as required; the bomb may be impossible to defuse");
  }
}

void ValidateBomb(const BombFacts& b, std::vector<std::string>& out) {
  const std::string where = "templates/" + b.templateName + ".json: BombInfo: ";
  if (b.moduleCount <= 0) {
    out.push_back(where + "the bomb has no modules");
    return;
  }
  if (!b.fixedModuleOrder) {
    if (b.modulesToSolve < 1 || b.modulesToSolve > b.moduleCount)
      out.push_back(where + "modulesToSolve " + std::to_string(b.modulesToSolve) +
                    " is out of range 1.." + std::to_string(b.moduleCount) +
                    " for the random module order");
    std::vector<int> seen;
    for (size_t i = 0; i < b.mandatoryModulesID.size(); ++i) {
      const int id = b.mandatoryModulesID[i];
      const std::string entry =
          "mandatoryModulesID[" + std::to_string(i) + "] = " + std::to_string(id);
      if (id < 0 || id >= b.moduleCount) {
        out.push_back(where + entry + " names no module (the bomb has " +
                      std::to_string(b.moduleCount) + ")");
      } else if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
        out.push_back(where + entry + " is listed twice");
      } else {
        seen.push_back(id);
      }
    }
  }
  ValidateSpecialModules(b, where, out);
}

}  // namespace

std::vector<std::string> ValidateGameConfig(const GameConfigData& data,
                                            const std::vector<BombFacts>& allBombsInfo) {
  std::vector<std::string> out;
  const auto& levels = data.levelsConfig.levels;
  ValidateLevels(levels, allBombsInfo, out);

  std::set<std::string> checked;
  for (const auto& b : allBombsInfo)
    if (checked.insert(b.templateName).second) ValidateBomb(b, out);

  const Config& config = data.config;
  if (config.m_BombsCount < 1)
    out.push_back(std::string(kConfigFile) +
                  ": m_BombsCount: " + std::to_string(config.m_BombsCount) +
                  " leaves max-rank levels without bombs (must be at least 1)");
  if (allBombsInfo.empty()) {
    out.push_back(std::string(kLevelBombsFile) + ": no bomb templates are listed");
  } else if (!config.useAllSubLevelsForRandomizing &&
             AutoSetMaxLevelPackage(allBombsInfo, levels).configLevelsBombs.empty()) {
    out.push_back(
        std::string(kConfigFile) +
        ": useAllSubLevelsForRandomizing: false, but no bomb belongs to a listed sub-level, "
        "so max-rank levels have no bombs");
  }

  const auto& items = data.levelMultipliers.m_LevelMultipliersItems;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].multipliers.empty())
      out.push_back(std::string(kMultipliersFile) + ": m_LevelMultipliersItems[" +
                    std::to_string(i) + "] (level " + std::to_string(items[i].level) +
                    "): has no multipliers");
  if (data.levelMultipliers.m_showWheelEachLevel < 1)
    out.push_back(std::string(kMultipliersFile) + ": m_showWheelEachLevel: " +
                  std::to_string(data.levelMultipliers.m_showWheelEachLevel) +
                  " must be at least 1");

  if (data.softMoneyProfit.softMoney.empty())
    out.push_back(std::string(kSoftMoneyFile) + ": softMoney: the coins table is empty");
  return out;
}

}  // namespace fw
