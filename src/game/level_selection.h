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
  bool useExtraTime = true;
  float extraTime = 0.f;
  float penaltyDeltaTime = 3.f;
  std::vector<float> moduleTimes;        // per module, 0 where a module is missing
  std::optional<float> blockingPanelTime;  // the blocking panel's module time, if it has one
  std::vector<int> crateModules;  // indices of the modules that wait in a crate (isBlockedByPanel)
  bool hasCrate = false;          // the bomb names a crate (BombInfo.specialEvent)
  int crateLocks = 0;             // the modules that open it
};

// Value checks of one bomb template, naming its file and the BombInfo entry.
DataFindings CheckBomb(const BombFacts& bomb);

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

// How many bomb templates to keep prepared: the bombs of the largest level
// (a max-rank level draws m_BombsCount) twice over, for the level played and
// the next; at least 1.
size_t PreparedBombsBound(const Config& config, const std::vector<Level>& levels);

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

// Every check of the configuration and the bomb templates: each record on its
// own and how they fit together (faults: a level unplayable, a bomb
// undefusable, a value without meaning; warnings: values the game clamps).
// `allBombsInfo` holds one entry per bomb listed in data.levelBombs that could
// be built; when some could not, their faults are already reported and the
// sub-levels they would have provided are not blamed on the level list.
DataFindings ValidateGameConfig(const GameConfigData& data,
                                const std::vector<BombFacts>& allBombsInfo);

}  // namespace fw
