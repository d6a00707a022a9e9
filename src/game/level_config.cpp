#include "game/level_config.h"

#include <algorithm>
#include <cstdint>

#include "engine/assets/asset_library.h"
#include "engine/random/random.h"

namespace fw {

std::string Level::ToString() const {
  std::string list;
  for (size_t i = 0; i < sub_levels.size(); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(sub_levels[i]);
  }
  return "[Level level_number=" + std::to_string(level_number) + " sub_levels=" + list + "]";
}

double LevelSoftMoneyProfit::GetLevelRawProfit(int levelIndex) const {
  if (levelIndex < 0 || softMoney.empty()) return 0.0;
  const size_t i = std::min(static_cast<size_t>(levelIndex), softMoney.size() - 1);
  return softMoney[i];
}

int LevelMultipliers::GetLevelMultiplier(int levelIndex, int tryIndex, Random& rng) const {
  // 64-bit so that the last int level index cannot overflow.
  const std::int64_t levelNumber = static_cast<std::int64_t>(levelIndex) + 1;
  const LevelMultipliersItem* item = nullptr;
  for (const auto& it : m_LevelMultipliersItems) {
    if (it.level == levelNumber) {
      item = &it;
      break;
    }
  }
  if (!item) {
    if (m_LevelMultipliersItems.empty() || m_showWheelEachLevel < 1) return 1;
    std::int64_t maxLevel = m_LevelMultipliersItems.front().level;
    for (const auto& it : m_LevelMultipliersItems)
      maxLevel = std::max<std::int64_t>(maxLevel, it.level);
    if (levelNumber <= maxLevel) return 1;
    if ((levelNumber - maxLevel) % m_showWheelEachLevel != 0) return 1;
    const int pick = rng.Range(0, static_cast<int>(m_LevelMultipliersItems.size()));
    item = &m_LevelMultipliersItems[static_cast<size_t>(pick)];
  }
  if (item->multipliers.empty()) return 1;
  const int last = static_cast<int>(item->multipliers.size()) - 1;
  const int attempt = std::clamp(tryIndex, 0, last);
  return std::max(1, item->multipliers[static_cast<size_t>(attempt)]);
}

namespace {

template <typename T>
bool ReadFile(const JsonFileReader& read, std::string_view file, T* out,
              std::vector<std::string>* errors) {
  Json j;
  std::string error;
  if (!read(file, &j, &error)) {
    errors->push_back(error.empty() ? std::string(file) + ": cannot be read" : error);
    return false;
  }
  return ReadRecord(j, file, out, errors);
}

// Bomb templates are instantiated by name later; a name that could never be
// an asset is reported here, where the file and entry are still known.
bool CheckBombNames(const BombsLevelConfig& config, const std::string& where,
                    std::vector<std::string>* errors) {
  bool ok = true;
  for (size_t i = 0; i < config.bombs.size(); ++i) {
    if (AssetLibrary::IsSafeName(config.bombs[i])) continue;
    errors->push_back(where + "bombs[" + std::to_string(i) + "]': '" + config.bombs[i] +
                      "' is not a valid template name");
    ok = false;
  }
  return ok;
}

}  // namespace

bool LoadGameConfigData(const JsonFileReader& read, GameConfigData* out,
                        std::vector<std::string>* errors) {
  GameConfigData data;
  bool ok = ReadFile(read, kLevelsFile, &data.levelsConfig, errors);
  ok = ReadFile(read, kConfigFile, &data.config, errors) && ok;
  ok = ReadFile(read, kGameConfigFile, &data.gameConfig, errors) && ok;
  if (ReadFile(read, kLevelBombsFile, &data.levelBombs, errors)) {
    for (size_t i = 0; i < data.levelBombs.size(); ++i) {
      const std::string where =
          std::string(kLevelBombsFile) + " field '[" + std::to_string(i) + "].";
      ok = CheckBombNames(data.levelBombs[i], where, errors) && ok;
    }
  } else {
    ok = false;
  }
  if (ReadFile(read, kMaxRankBombsFile, &data.maxRankBombPackage, errors)) {
    ok = CheckBombNames(data.maxRankBombPackage, std::string(kMaxRankBombsFile) + " field '",
                        errors) &&
         ok;
  } else {
    ok = false;
  }
  ok = ReadFile(read, kSoftMoneyFile, &data.softMoneyProfit, errors) && ok;
  ok = ReadFile(read, kMultipliersFile, &data.levelMultipliers, errors) && ok;
  if (!ok) return false;
  *out = std::move(data);
  return true;
}

bool LoadGameConfigData(const AssetLibrary& assets, GameConfigData* out,
                        std::vector<std::string>* errors) {
  return LoadGameConfigData(
      [&assets](std::string_view path, Json* j, std::string* error) {
        return assets.ReadJson(path, j, error);
      },
      out, errors);
}

}  // namespace fw
