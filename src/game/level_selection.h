#pragma once
// Choosing a level's bombs, each bomb's required modules and its countdown,
// and checking the configuration for data that would break a level. These
// work on plain facts about the bombs so that they run without a world.
#include <optional>
#include <string>
#include <vector>

#include "game/level_config.h"

namespace fw {

class BombInfo;
class Random;

// What the selection and the checks need to know of one bomb template.
struct BombFacts {
  std::string templateName;  // asset name, e.g. "bombs/bomb_01"
  int sublevelIndex = 0;
  int moduleCount = 0;
  int modulesToSolve = 1;
  bool fixedModuleOrder = false;
  std::vector<int> mandatoryModulesID;
  std::vector<int> specialEventModules;  // indices of its special-event modules, ascending
};

// The facts of a built bomb template's description.
BombFacts BombFactsOf(const BombInfo& info, std::string templateName);

// Entry i is the number of bombs in levels 0..i.
std::vector<int> AutoSetRankXP(const std::vector<Level>& levels);
// A level index past the last rank is played in max-rank mode.
bool IsMaxRankLevel(const std::vector<int>& ranksXP, int levelIndex);

struct MaxRankPools {
  std::vector<std::string> allBombs;           // every bomb, in allBombsInfo order
  std::vector<std::string> configLevelsBombs;  // the bombs some level lists
};
MaxRankPools AutoSetMaxLevelPackage(const std::vector<BombFacts>& allBombsInfo,
                                    const std::vector<Level>& levels);

// min(pool size, bombsCount) distinct pool entries, drawn by a generator seeded
// from the level index, so a level index always gets the same bombs.
std::vector<std::string> DrawMaxRankBombs(const std::vector<std::string>& pool, int bombsCount,
                                          int levelId);
// The level numbered levelId + 1, else one chosen by `rng`; null when there are none.
const Level* ChooseLevel(const std::vector<Level>& levels, int levelId, Random& rng);
// The first bomb of each listed sub-level, in the level's order. A sub-level
// that belongs to no bomb is logged and skipped.
std::vector<std::string> BombsForSubLevels(const std::vector<BombFacts>& allBombsInfo,
                                           const Level& level);
// The bomb templates of the zero-based level `levelId`.
std::vector<std::string> SelectBombPackage(int levelId, bool isMaxRank, const Config& config,
                                           const MaxRankPools& pools,
                                           const std::vector<BombFacts>& allBombsInfo,
                                           const std::vector<Level>& levels, Random& rng);

// A bomb's required-module count: its modulesToSolve limited to 1..moduleCount
// (0 for a bomb without modules).
int ClampModulesToSolve(int modulesToSolve, int moduleCount);
// 0, 1, ..., moduleCount - 1.
std::vector<int> FixedModuleOrder(int moduleCount);
// The required modules in play order: the mandatory ones first (as many as
// are required), random others to fill up, then all shuffled. Mandatory ids
// that name no module or repeat one are ignored; the count is limited as in
// ClampModulesToSolve, so the result never holds fewer modules than the
// controller requires.
std::vector<int> RandomizeModuleOrder(int modulesToSolve, int moduleCount,
                                      const std::vector<int>& mandatoryModulesID, Random& rng);

inline constexpr float kNoCountdown = -1.f;
// Seconds of a bomb's countdown, or kNoCountdown.
float ComputeLevelTime(bool useExtraTime, bool useBombsExtraTime, bool isTutorialLevel,
                       float extraTime, std::optional<float> blockingPanelModuleTime,
                       const std::vector<float>& requiredModuleTimes);

// Data that would make a level unplayable or a bomb undefusable, one line per
// fault, each naming its file and entry. Empty when the data is sound.
std::vector<std::string> ValidateGameConfig(const GameConfigData& data,
                                            const std::vector<BombFacts>& allBombsInfo);

}  // namespace fw
