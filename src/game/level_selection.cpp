/*
 * Turns bomb templates and the level list into what a level plays: which bombs, which of their
 * modules are required and in what order, and how many seconds they get. BombFactsOf copies a
 * built template into plain facts; the rank table and max-rank pools derive from the levels and
 * those facts, and SelectBombPackage takes either a seeded draw from a pool or the level's own
 * sub-levels. The checks reuse the selection's helpers, so a rule changed in one of those changes
 * the findings too. No state is kept between calls: randomness comes from the caller's generator,
 * except in the max-rank draw, which seeds its own.
 */
#include "game/level_selection.h"

#include <fmt/format.h>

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
    if (m && m->isBlockedByPanel) f.crateModules.push_back(i);
    // A missing module still gets an entry, so that moduleTimes[i] belongs to _modules[i];
    // CheckBomb names entries by that index.
    f.moduleTimes.push_back(m ? m->moduleTime : 0.f);
  }
  f.useExtraTime = info.useExtraTime;
  f.extraTime = info.extraTime;
  f.penaltyDeltaTime = info.m_PenaltyDeltaTime;
  // A panel without a ModuleClass leaves the time unset, which CheckBomb takes as nothing to
  // check.
  if (info.blockingPanel)
    if (const auto* panel = info.blockingPanel->GetComponent<ModuleClass>()) f.blockingPanelTime = panel->moduleTime;
  if (info.specialEvent) {
    f.hasCrate = true;
    // Null entries do not count, so a crate whose list holds only missing modules ends with 0
    // locks, and CheckCrate reports it as one that nothing opens.
    for (const ModuleClass* lock : info.specialEvent->modules) f.crateLocks += lock ? 1 : 0;
  }
  return f;
}

// A running total of the sub-level counts: levels with 3, 2 and 4 sub-levels give 3, 5, 9. A
// sub-level that matches no bomb is counted as well.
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
  // The size is made signed before the subtraction, so an empty table gives -1 instead of wrapping
  // round, and level index 0 is then already max rank. With 3 ranks, index 2 is the last regular
  // level and index 3 the first max-rank one.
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
    // Bombs that share a listed sub-level all enter this pool, whereas BombsForSubLevels takes
    // only the first of them.
    if (listed.count(bomb.sublevelIndex)) pools.configLevelsBombs.push_back(bomb.templateName);
  }
  return pools;
}

std::vector<std::string> DrawMaxRankBombs(const std::vector<std::string>& pool, int bombsCount,
                                          int levelId) {
  const int poolSize = static_cast<int>(pool.size());
  // The cap at the pool size is what lets the redraw loop below end: an undrawn index is left for
  // each of the n picks. A pool of 2 with a count of 3 gives 2; a negative count or an empty pool
  // gives 0.
  const int n = std::max(0, std::min(poolSize, bombsCount));
  // The seed depends on levelId alone (level index 7 seeds 1241) and is widened first so that the
  // addition cannot overflow an int. The picks are positions in the pool, so reordering or
  // resizing the pool changes which bombs a level index gets.
  Random rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(levelId) + 1234));
  std::vector<bool> drawn(pool.size(), false);
  std::vector<std::string> bombs;
  bombs.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int index;
    // An index already drawn is thrown again. Distinct means distinct positions: a name that
    // stands in the pool twice can be drawn twice.
    do index = rng.Range(0, poolSize);
    while (drawn[static_cast<size_t>(index)]);
    drawn[static_cast<size_t>(index)] = true;
    bombs.push_back(pool[static_cast<size_t>(index)]);
  }
  return bombs;
}

const Level* ChooseLevel(const std::vector<Level>& levels, int levelId, Random& rng) {
  if (levels.empty()) return nullptr;
  // levelId counts from 0 and level_number from 1; 64 bits keep the + 1 from overflowing at the
  // largest int.
  const std::int64_t number = static_cast<std::int64_t>(levelId) + 1;
  for (const auto& level : levels)
    if (level.level_number == number) return &level;
  // Reached when no entry carries the number, for instance through a gap in the numbering or an
  // index past the end. The generator advances only on this path. The pointer returned leads into
  // `levels`, so it is good only while that vector stays unchanged.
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
      // Skipping makes the result shorter than sub_levels; if no sub-level matches, it is empty
      // and SelectBombPackage logs that as well.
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
  // The caller's rng plays no part in the max-rank branch, which is repeatable from levelId and
  // the pool. The regular branch uses it only when no level has the wanted number.
  if (isMaxRank) {
    const auto& pool =
        config.useAllSubLevelsForRandomizing ? pools.allBombs : pools.configLevelsBombs;
    bombs = DrawMaxRankBombs(pool, config.m_BombsCount, levelId);
  } else if (const Level* level = ChooseLevel(levels, levelId, rng)) {
    bombs = BombsForSubLevels(allBombsInfo, *level);
  }
  // An empty package is logged but still returned, so the caller has to cope with having no bombs.
  if (bombs.empty()) Log::Errorf("level index {}: no bombs to play", levelId);
  return bombs;
}

size_t PreparedBombsBound(const Config& config, const std::vector<Level>& levels) {
  // Raising the count to 1 before the cast also keeps a negative m_BombsCount from becoming a huge
  // size_t. With a count of 3 and a largest level of 5 sub-levels the bound is 10.
  size_t largest = static_cast<size_t>(std::max(config.m_BombsCount, 1));
  for (const Level& level : levels) largest = std::max(largest, level.sub_levels.size());
  return 2 * largest;
}

int ClampModulesToSolve(int modulesToSolve, int moduleCount) {
  // This must come before the clamp, whose lower limit may not exceed its upper one. For 4
  // modules, a modulesToSolve of 0 gives 1 and one of 9 gives 4.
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
    // The limit is tested first, so later ids are dropped even when valid. With 4 modules and 2
    // required, the ids 2, 9, 2, 0 give 2, 0: 9 names no module and the second 2 is a repeat.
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
  // Draws without replacement. The taken ids and the candidates together are the moduleCount
  // distinct indices, and required is at most moduleCount, so the loop ends with exactly
  // `required` modules. With 5 modules, 3 required and module 4 mandatory, two more come from 0 to
  // 3.
  while (static_cast<int>(taken.size()) < required && !candidates.empty()) {
    const int pick = rng.Range(0, static_cast<int>(candidates.size()));
    taken.push_back(candidates[static_cast<size_t>(pick)]);
    candidates.erase(candidates.begin() + pick);
  }
  // Shuffles by sorting on one random key per id, so a mandatory module can land at any position.
  // Ids 4, 0, 2 with keys 0.7, 0.2, 0.5 come out as 0, 2, 4. An added or removed rng call here or
  // above changes the orders that a given generator state yields.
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
  // Any one of the three conditions turns the countdown off. The -1 returned differs from a sum of
  // 0, which is a countdown without seconds.
  if (!useExtraTime || !useBombsExtraTime || isTutorialLevel) return kNoCountdown;
  // An extraTime of 20, a panel of 5 and required modules of 10 and 15 give 50 seconds.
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

// The name "bombs/bomb_01" becomes "templates/bombs/bomb_01.json".
std::string BombFile(const BombFacts& b) { return "templates/" + b.templateName + ".json"; }

// The special-event rules follow how the required modules are chosen: a
// special-event module's completion never counts, so a bomb that requires one
// cannot be defused.
void CheckSpecialModules(const BombFacts& b, DataFindings& out) {
  if (b.specialEventModules.empty()) return;
  const std::string file = BombFile(b);
  const int required = ClampModulesToSolve(b.modulesToSolve, b.moduleCount);
  auto isSpecial = [&b](int id) {
    return std::find(b.specialEventModules.begin(), b.specialEventModules.end(), id) !=
           b.specialEventModules.end();
  };
  // The fixed order runs 0, 1, 2 and so on, so the required modules are the lowest indices: with 3
  // required, a special-event module at index 2 is a fault and one at index 3 is not.
  if (b.fixedModuleOrder) {
    for (int s : b.specialEventModules)
      if (s < required)
        out.push_back(DataFault(file, fmt::format("BombInfo._modules[{}]", s),
                                fmt::format("a special-event module is among the first {} required "
                                            "modules; the bomb cannot be defused",
                                            required)));
    return;
  }
  // The same helper that RandomizeModuleOrder uses, so the ids judged here are those that play
  // would take. Ids that are invalid, repeated or past the limit raise nothing at this point.
  const std::vector<int> taken = TakeMandatory(b.mandatoryModulesID, required, b.moduleCount);
  for (int id : taken) {
    if (!isSpecial(id)) continue;
    // Skipped ids shift positions in `taken`, so the id is looked up again to name its entry in
    // the configured list.
    const auto at = std::find(b.mandatoryModulesID.begin(), b.mandatoryModulesID.end(), id);
    out.push_back(DataFault(file, fmt::format("BombInfo.mandatoryModulesID[{}]", at - b.mandatoryModulesID.begin()),
                            fmt::format("module {} is a special-event module; the bomb cannot be defused", id)));
  }
  const int toDraw = required - static_cast<int>(taken.size());
  // The mandatory modules fill each required place, so nothing is left to chance.
  if (toDraw <= 0) return;
  std::vector<int> specialCandidates;
  for (int s : b.specialEventModules)
    if (std::find(taken.begin(), taken.end(), s) == taken.end()) specialCandidates.push_back(s);
  if (specialCandidates.empty()) return;
  // With 5 modules, 1 taken and 2 special candidates, 2 others remain. If 3 must be drawn, a
  // special one is certain to be among them; if 2 or fewer, it is only possible, which still
  // counts as a fault.
  const int otherCandidates =
      b.moduleCount - static_cast<int>(taken.size()) - static_cast<int>(specialCandidates.size());
  if (otherCandidates < toDraw) {
    out.push_back(DataFault(file, "BombInfo.modulesToSolve",
                            fmt::format("the random module order must draw {} modules from only {} "
                                        "that are not special-event modules; the bomb cannot be "
                                        "defused",
                                        toDraw, otherCandidates)));
  } else {
    out.push_back(DataFault(file, "BombInfo.modulesToSolve",
                            fmt::format("the random module order may draw special-event module(s) "
                                        "{} as required; the bomb may be impossible to defuse",
                                        JoinInts(specialCandidates))));
  }
}

void CheckSeconds(DataFindings& out, const std::string& file, const std::string& entry, float value,
                  std::string_view what) {
  if (value < 0.f)
    out.push_back(DataFault(file, entry, fmt::format("{} is negative; {} must be 0 or more", value, what)));
}

// A module in a crate is reached only by opening the crate, and the crate
// entry of the instructions is what tells the player how: a module marked as
// waiting in a crate on a bomb without one, or a crate nothing opens, leaves
// the player with a step they cannot take and no word why.
void CheckCrate(const BombFacts& b, DataFindings& out) {
  const std::string file = BombFile(b);
  if (!b.hasCrate) {
    for (int i : b.crateModules)
      out.push_back(DataFault(file, fmt::format("BombInfo._modules[{}]", i),
                              "the module is marked isBlockedByPanel (it waits in a crate), but the bomb has no "
                              "crate (BombInfo.specialEvent): no crate entry tells the player how to reach it; "
                              "add a crate or drop the mark"));
    return;
  }
  if (b.crateLocks == 0)
    out.push_back(DataFault(file, "ModuleCompletionSpecialEvent.modules",
                            "the crate has no lock: no module opens it, so the modules inside can never be "
                            "reached; list the lock module (a key or a pin with specialEventModule)"));
}

}  // namespace

DataFindings CheckBomb(const BombFacts& b) {
  DataFindings out;
  const std::string file = BombFile(b);
  if (b.moduleCount <= 0) {
    out.push_back(DataFault(file, "BombInfo._modules", "the bomb has no modules"));
    // Without modules the checks below would speak of a range 1..0, so this one fault stands
    // alone.
    return out;
  }
  const bool inRange = b.modulesToSolve >= 1 && b.modulesToSolve <= b.moduleCount;
  // An out-of-range count is a warning for the fixed order, which goes by the clamped value, and a
  // fault for the random one. The mandatory ids are checked only for the random order, as the
  // fixed order does not use them.
  if (b.fixedModuleOrder) {
    if (!inRange)
      out.push_back(DataWarning(file, "BombInfo.modulesToSolve",
                                fmt::format("{} is outside 1..{}; the fixed module order requires {}",
                                            b.modulesToSolve, b.moduleCount,
                                            ClampModulesToSolve(b.modulesToSolve, b.moduleCount))));
  } else {
    if (!inRange)
      out.push_back(DataFault(file, "BombInfo.modulesToSolve",
                              fmt::format("{} is out of range 1..{} for the random module order",
                                          b.modulesToSolve, b.moduleCount)));
    std::vector<int> seen;
    for (size_t i = 0; i < b.mandatoryModulesID.size(); ++i) {
      const int id = b.mandatoryModulesID[i];
      const std::string entry = fmt::format("BombInfo.mandatoryModulesID[{}]", i);
      if (id < 0 || id >= b.moduleCount) {
        out.push_back(DataFault(file, entry,
                                fmt::format("{} names no module (the bomb has {})", id, b.moduleCount)));
      } else if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
        out.push_back(DataFault(file, entry, fmt::format("module {} is listed twice", id)));
      } else {
        // Only the first listing is remembered, so the ids 1, 1, 1 give two faults, at entries 1
        // and 2.
        seen.push_back(id);
      }
    }
  }
  CheckSeconds(out, file, "BombInfo.extraTime", b.extraTime, "the base countdown");
  CheckSeconds(out, file, "BombInfo.m_PenaltyDeltaTime", b.penaltyDeltaTime, "the seconds a wrong step costs");
  for (size_t i = 0; i < b.moduleTimes.size(); ++i)
    CheckSeconds(out, file, fmt::format("BombInfo._modules[{}].moduleTime", i), b.moduleTimes[i],
                 "the seconds a module adds to the countdown");
  if (b.blockingPanelTime)
    CheckSeconds(out, file, "BombInfo.blockingPanel.moduleTime", *b.blockingPanelTime,
                 "the seconds the blocking panel adds to the countdown");
  // Both calls may follow a modulesToSolve fault: CheckSpecialModules clamps the count itself, and
  // CheckCrate does not read it.
  CheckSpecialModules(b, out);
  CheckCrate(b, out);
  return out;
}

DataFindings ValidateGameConfig(const GameConfigData& data, const std::vector<BombFacts>& allBombsInfo) {
  DataFindings out;
  const auto& levels = data.levelsConfig.levels;
  Append(out, CheckLevels(data.levelsConfig));
  Append(out, CheckLevelBombs(data.levelBombs));

  // A package emptied or a template that failed to build hides sub-levels;
  // their faults are reported at the package or template, not the levels.
  size_t listed = 0;
  bool emptyPackage = false;
  for (const auto& p : data.levelBombs) {
    listed += p.bombs.size();
    emptyPackage |= p.bombs.empty();
  }
  // Compares totals: 5 listed bombs with 4 built ones leave the sub-level check out. A bomb listed
  // in two packages counts twice in `listed`, so allBombsInfo needs an entry for each listing.
  const bool catalogueComplete = !emptyPackage && !allBombsInfo.empty() && listed == allBombsInfo.size();
  if (catalogueComplete) {
    std::set<int> known;
    for (const auto& b : allBombsInfo) known.insert(b.sublevelIndex);
    for (size_t i = 0; i < levels.size(); ++i) {
      std::set<int> reported;
      for (size_t k = 0; k < levels[i].sub_levels.size(); ++k) {
        const int s = levels[i].sub_levels[k];
        // Reports an unknown sub-level once per level, at its first position: sub_levels of 7, 7
        // gives one fault, at index 0. Another level listing 7 gets its own.
        if (known.count(s) || !reported.insert(s).second) continue;
        out.push_back(DataFault(std::string(kLevelsFile), fmt::format("levels[{}].sub_levels[{}]", i, k),
                                fmt::format("level {}: sub-level {} belongs to no bomb of {}",
                                            levels[i].level_number, s, kLevelBombsFile)));
      }
    }
  }

  // A template listed more than once has several entries here; going by its name keeps its
  // findings from being repeated.
  std::set<std::string> checked;
  for (const auto& b : allBombsInfo)
    if (checked.insert(b.templateName).second) Append(out, CheckBomb(b));

  const MaxRankPools pools = AutoSetMaxLevelPackage(allBombsInfo, levels);
  // This choice must match the one in SelectBombPackage, or the size given to CheckConfig would
  // not be that of the pool drawn from.
  const auto& pool = data.config.useAllSubLevelsForRandomizing ? pools.allBombs : pools.configLevelsBombs;
  Append(out, CheckConfig(data.config, static_cast<int>(pool.size())));
  // With no bombs built at all, the pool is empty whatever the flag says, so the flag is not
  // blamed.
  if (!allBombsInfo.empty() && !data.config.useAllSubLevelsForRandomizing && pool.empty()) {
    out.push_back(DataFault(std::string(kConfigFile), "useAllSubLevelsForRandomizing",
                            "false, but no bomb belongs to a listed sub-level, so max-rank levels "
                            "have no bombs"));
  }
  Append(out, CheckGameConfig(data.gameConfig));
  Append(out, CheckSoftMoney(data.softMoneyProfit));
  Append(out, CheckLevelMultipliers(data.levelMultipliers));
  return out;
}

}  // namespace fw
