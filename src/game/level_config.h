#pragma once
// Level and bomb configuration records, and loading them from the config
// files under the assets folder.
//
// File layout (all paths relative to the assets folder, every file required):
//   config/levels.json          LevelsConfig      {"levels": [{"level_number": 1,
//                                                   "sub_levels": [0, 1, 2]}, ...]}
//   config/config.json          Config            {"m_BombsCount": 3, ...}
//   config/game_config.json     GameConfig        {"rateUsLevel": 4}
//   config/level_bombs.json     [BombsLevelConfig] [{"m_LevelNumber": 1, "m_levelIcon":
//                                                   "icons/level_01", "bombs": ["bombs/bomb_01"]}]
//   config/max_rank_bombs.json  BombsLevelConfig  (its bombs are replaced at start)
//   config/soft_money.json      LevelSoftMoneyProfit {"softMoney": [100.0, 150.0]}
//   config/multipliers.json     LevelMultipliers  {"m_LevelMultipliersItems": [{"level": 1,
//                                                   "multipliers": [2, 3]}],
//                                                   "m_showWheelEachLevel": 3}
//   config/gifts.json           GiftsResources    {"m_GiftsResourcesGroups": [{"giftResourcesDatas":
//                                                   [{"giftConfig": {...}, "giftIconSprite": ...}]}]}
//   config/album.json           AlbumConfig       {"AlbumItemsDatas": [{"tabName": ..., "AlbumItems":
//                                                   [{"giftConfig": <gift name>, ...}]}]}
// Members left out keep their defaults; unknown members are errors (typos).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "album/album_config.h"
#include "engine/assets/data_finding.h"
#include "engine/assets/field_codec.h"
#include "gifts/gifts_config.h"
#include "meta/gifts.h"
#include "wheel/wheel_config.h"
#include "workshop/workshop_config.h"

namespace fw {

class AssetLibrary;
class Random;

inline constexpr std::string_view kLevelsFile = "config/levels.json";
inline constexpr std::string_view kConfigFile = "config/config.json";
inline constexpr std::string_view kGameConfigFile = "config/game_config.json";
inline constexpr std::string_view kLevelBombsFile = "config/level_bombs.json";
inline constexpr std::string_view kMaxRankBombsFile = "config/max_rank_bombs.json";
inline constexpr std::string_view kSoftMoneyFile = "config/soft_money.json";
inline constexpr std::string_view kMultipliersFile = "config/multipliers.json";

// One entry of the level list: the sub-level indices of its bombs, in play order.
struct Level {
  int level_number = 0;  // counted from 1
  std::vector<int> sub_levels;

  std::string ToString() const;

  static void Describe(RecordFields<Level>& f) {
    f.Field("level_number", &Level::level_number).Field("sub_levels", &Level::sub_levels);
  }
};

struct LevelsConfig {
  std::vector<Level> levels;

  static void Describe(RecordFields<LevelsConfig>& f) { f.Field("levels", &LevelsConfig::levels); }
};

// A pair of ints, written {"x": 2, "y": 6}.
struct Vector2Int {
  int x = 0;
  int y = 0;

  bool operator==(const Vector2Int&) const = default;

  static void Describe(RecordFields<Vector2Int>& f) {
    f.Field("x", &Vector2Int::x).Field("y", &Vector2Int::y);
  }
};

struct Config {
  bool useAllSubLevelsForRandomizing = true;
  float m_ReviveShowDelay = 2.f;
  float m_ReviveTimerDuration = 5.f;
  float m_ReviveTimeOutBonusTime = 15.f;
  float m_ReviveFailStepBonusTime = 10.f;
  float m_ReviveShowNoThanksBtnDelay = 2.f;
  int m_BombsCount = 3;
  float m_TutorAutoShowHintDelay = 5.f;
  Vector2Int m_SelectTimerLevelsRange{2, 6};
  int m_minStartLevelForBonusTimeRv = 10;
  float m_bonusTimePercent = 30.f;
  float m_bonusTimeDurationMonutes = 30.f;
  // The zero-based level from which wires need the cutter and screws the
  // screwdriver; -1 leaves it to the scene's useTools flag.
  int m_UseToolsFromLevel = -1;

  float ReviveShowDelay() const { return m_ReviveShowDelay; }
  float ReviveTimerDuration() const { return m_ReviveTimerDuration; }
  float ReviveTimeOutBonusTime() const { return m_ReviveTimeOutBonusTime; }
  float ReviveFailStepBonusTime() const { return m_ReviveFailStepBonusTime; }
  float ReviveShowNoThanksBtnDelay() const { return m_ReviveShowNoThanksBtnDelay; }
  int BombsCount() const { return m_BombsCount; }
  float TutorAutoShowHintDelay() const { return m_TutorAutoShowHintDelay; }
  Vector2Int SelectTimerLevelsRange() const { return m_SelectTimerLevelsRange; }
  int MinStartLevelForBonusTimeRv() const { return m_minStartLevelForBonusTimeRv; }
  float BonusTimePercent() const { return m_bonusTimePercent; }
  float BonusTimeDurationMonutes() const { return m_bonusTimeDurationMonutes; }

  static void Describe(RecordFields<Config>& f) {
    f.Field("useAllSubLevelsForRandomizing", &Config::useAllSubLevelsForRandomizing)
        .Field("m_ReviveShowDelay", &Config::m_ReviveShowDelay)
        .Field("m_ReviveTimerDuration", &Config::m_ReviveTimerDuration)
        .Field("m_ReviveTimeOutBonusTime", &Config::m_ReviveTimeOutBonusTime)
        .Field("m_ReviveFailStepBonusTime", &Config::m_ReviveFailStepBonusTime)
        .Field("m_ReviveShowNoThanksBtnDelay", &Config::m_ReviveShowNoThanksBtnDelay)
        .Field("m_BombsCount", &Config::m_BombsCount)
        .Field("m_TutorAutoShowHintDelay", &Config::m_TutorAutoShowHintDelay)
        .Field("m_SelectTimerLevelsRange", &Config::m_SelectTimerLevelsRange)
        .Field("m_minStartLevelForBonusTimeRv", &Config::m_minStartLevelForBonusTimeRv)
        .Field("m_bonusTimePercent", &Config::m_bonusTimePercent)
        .Field("m_bonusTimeDurationMonutes", &Config::m_bonusTimeDurationMonutes)
        .Field("m_UseToolsFromLevel", &Config::m_UseToolsFromLevel);
  }
};

struct GameConfig {
  int rateUsLevel = 4;

  static void Describe(RecordFields<GameConfig>& f) {
    f.Field("rateUsLevel", &GameConfig::rateUsLevel);
  }
};

// A set of bomb templates, referenced by asset name ("bombs/bomb_01").
struct BombsLevelConfig {
  int m_LevelNumber = 0;
  std::string m_levelIcon;
  std::vector<std::string> bombs;

  int LevelNumber() const { return m_LevelNumber; }
  const std::vector<std::string>& Bombs() const { return bombs; }
  const std::vector<std::string>& GetBombsArray() const { return bombs; }
  void SetBombsArray(std::vector<std::string> array) { bombs = std::move(array); }

  static void Describe(RecordFields<BombsLevelConfig>& f) {
    f.Field("m_LevelNumber", &BombsLevelConfig::m_LevelNumber)
        .Field("m_levelIcon", &BombsLevelConfig::m_levelIcon)
        .Field("bombs", &BombsLevelConfig::bombs);
  }
};

// Coins for completing the level with a given zero-based index.
struct LevelSoftMoneyProfit {
  std::vector<double> softMoney;

  // Past the end of the table the last value holds; a negative index or an
  // empty table pays nothing.
  double GetLevelRawProfit(int levelIndex) const;

  static void Describe(RecordFields<LevelSoftMoneyProfit>& f) {
    f.Field("softMoney", &LevelSoftMoneyProfit::softMoney);
  }
};

struct LevelMultipliersItem {
  int level = 0;                 // counted from 1
  std::vector<int> multipliers;  // one per offer attempt

  LevelMultipliersItem GetClone() const { return *this; }

  static void Describe(RecordFields<LevelMultipliersItem>& f) {
    f.Field("level", &LevelMultipliersItem::level)
        .Field("multipliers", &LevelMultipliersItem::multipliers);
  }
};

struct LevelMultipliers {
  std::vector<LevelMultipliersItem> m_LevelMultipliersItems;
  int m_showWheelEachLevel = 3;

  // The multiplier offered on attempt `tryIndex` of level `levelIndex`
  // (zero-based); `rng` picks the item for levels past the configured ones.
  // Always at least 1.
  int GetLevelMultiplier(int levelIndex, int tryIndex, Random& rng) const;

  static void Describe(RecordFields<LevelMultipliers>& f) {
    f.Field("m_LevelMultipliersItems", &LevelMultipliers::m_LevelMultipliersItems)
        .Field("m_showWheelEachLevel", &LevelMultipliers::m_showWheelEachLevel);
  }
};

// Everything the bomb game reads from the config files.
struct GameConfigData {
  LevelsConfig levelsConfig;
  Config config;
  GameConfig gameConfig;
  std::vector<BombsLevelConfig> levelBombs;
  BombsLevelConfig maxRankBombPackage;
  LevelSoftMoneyProfit softMoneyProfit;
  LevelMultipliers levelMultipliers;
  GiftsResources gifts;
  AlbumConfig album;  // its items are gifts of `gifts`
  WorkshopTables workshop;  // config/workshop.json, cash_machine.json, coefficients.json
  WheelTables wheel;          // config/wheel.json
  GiftsConfig postLevelGifts;  // config/post_level_gifts.json (names gifts of config/gifts.json)
};

// Value checks of each record on its own, naming the file and entry of each
// finding. Checks that need more than one file are in ValidateGameConfig.
// `maxRankPoolSize`: the number of bombs max-rank levels draw from.
DataFindings CheckConfig(const Config& config, int maxRankPoolSize);
DataFindings CheckGameConfig(const GameConfig& gameConfig);
DataFindings CheckLevels(const LevelsConfig& levels);
// The packages of config/level_bombs.json (the max-rank package is filled at
// start and is not checked).
DataFindings CheckLevelBombs(const std::vector<BombsLevelConfig>& levelBombs);
DataFindings CheckSoftMoney(const LevelSoftMoneyProfit& softMoney);
DataFindings CheckLevelMultipliers(const LevelMultipliers& multipliers);

// Reads a JSON file by its path relative to the assets folder.
using JsonFileReader = std::function<bool(std::string_view path, Json* out, std::string* error)>;

// Reads every config file. On any fault `out` is left as it was, the result is
// false and `errors` holds one line per fault, each naming the file and field.
// Read from the assets folder, every gift icon must also name a picture there.
bool LoadGameConfigData(const JsonFileReader& read, GameConfigData* out,
                        std::vector<std::string>* errors);
bool LoadGameConfigData(const AssetLibrary& assets, GameConfigData* out,
                        std::vector<std::string>* errors);

// Reads one record of type T from a parsed file; errors name `file` and the field.
template <typename T>
bool ReadRecord(const Json& j, std::string_view file, T* out, std::vector<std::string>* errors) {
  LoadContext ctx;
  ctx.file = std::string(file);
  T value{};
  const bool ok = FieldCodec<T>::Read(j, value, ctx);
  if (!ok || !ctx.ok()) {
    errors->insert(errors->end(), ctx.errors.begin(), ctx.errors.end());
    return false;
  }
  *out = std::move(value);
  return true;
}

}  // namespace fw
