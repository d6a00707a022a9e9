/*
 * Loads the game's tables from JSON, answers lookups on them and checks the values they hold. The
 * loaders work in two layers: the one taking a reader parses the tables and cross-checks bomb
 * names and gift ids, and the one taking an AssetLibrary calls it and then looks for the icon
 * pictures. Both fill a local GameConfigData and hand it over only if nothing failed. The Check
 * functions are separate: they take records already read and return findings, and the loaders do
 * not call them. Some of their limits mirror the lookups, such as level numbers that count from 1.
 */
#include "game/level_config.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <fmt/format.h>

#include "album/album_items.h"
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

// Levels past the end of the table earn its last entry: with three entries, index 7 reads entry 2.
// The negative test has to come before the cast, which would turn -1 into a huge size and so pick
// the last entry.
double LevelSoftMoneyProfit::GetLevelRawProfit(int levelIndex) const {
  if (levelIndex < 0 || softMoney.empty()) return 0.0;
  const size_t i = std::min(static_cast<size_t>(levelIndex), softMoney.size() - 1);
  return softMoney[i];
}

// Takes the item listed for the level or, past the highest listed level, a random item on every
// m_showWheelEachLevel-th level. A result of 1 leaves the reward as it is. The generator is used
// only in the random case, so calls for listed levels do not disturb its sequence.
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
    // The test for a step below 1 above keeps this from dividing by zero. With a highest level of
    // 10 and a step of 5, levels 15 and 20 get an item and 16 gets 1.
    if ((levelNumber - maxLevel) % m_showWheelEachLevel != 0) return 1;
    const int pick = rng.Range(0, static_cast<int>(m_LevelMultipliersItems.size()));
    item = &m_LevelMultipliersItems[static_cast<size_t>(pick)];
  }
  if (item->multipliers.empty()) return 1;
  const int last = static_cast<int>(item->multipliers.size()) - 1;
  // tryIndex moves along the item's list and stays on the last entry: with {2, 3, 5}, tries 0, 1
  // and 4 give 2, 3 and 5. A negative try reads the first.
  const int attempt = std::clamp(tryIndex, 0, last);
  return std::max(1, item->multipliers[static_cast<size_t>(attempt)]);
}

namespace {

std::string Index(std::string_view list, size_t i) { return fmt::format("{}[{}]", list, i); }

// Seconds and other amounts the game counts down or adds: a negative one has
// no meaning; with `positive`, zero has none either.
void CheckAmount(DataFindings& out, std::string_view file, std::string_view entry, float value,
                 bool positive, std::string_view what) {
  // Zero passes only without `positive`: it is accepted for m_TutorAutoShowHintDelay but reported
  // for m_ReviveTimerDuration.
  if (value > 0.f || (!positive && value == 0.f)) return;
  out.push_back(DataFault(std::string(file), std::string(entry),
                          fmt::format("{} {}; {} must be {}", value,
                                      value < 0.f ? "is negative" : "is zero", what,
                                      positive ? "more than 0" : "0 or more")));
}

}  // namespace

// Goes through all the fields instead of stopping at the first finding, so one run shows the
// problems of the whole record. maxRankPoolSize is the number of bombs max-rank levels can draw
// from; 0 or less skips the comparison with it.
DataFindings CheckConfig(const Config& c, int maxRankPoolSize) {
  DataFindings out;
  const std::string file(kConfigFile);
  CheckAmount(out, file, "m_ReviveTimerDuration", c.m_ReviveTimerDuration, true,
              "the seconds the second-chance offer stays open");
  CheckAmount(out, file, "m_ReviveTimeOutBonusTime", c.m_ReviveTimeOutBonusTime, true,
              "the seconds a second chance grants");
  CheckAmount(out, file, "m_ReviveShowNoThanksBtnDelay", c.m_ReviveShowNoThanksBtnDelay, false,
              "the delay before the offer can be refused");
  CheckAmount(out, file, "m_TutorAutoShowHintDelay", c.m_TutorAutoShowHintDelay, false,
              "the idle seconds before a tutorial hint");
  CheckAmount(out, file, "m_bonusTimePercent", c.m_bonusTimePercent, false,
              "the bonus-time percent of extra countdown");
  CheckAmount(out, file, "m_bonusTimeDurationMonutes", c.m_bonusTimeDurationMonutes, false,
              "the minutes bonus time lasts");
  if (c.m_minStartLevelForBonusTimeRv < 0)
    out.push_back(DataFault(file, "m_minStartLevelForBonusTimeRv",
                            fmt::format("{} is negative; the first level of the bonus-time offer "
                                        "must be 0 or more",
                                        c.m_minStartLevelForBonusTimeRv)));
  if (c.m_UseToolsFromLevel < -1)
    out.push_back(DataFault(file, "m_UseToolsFromLevel",
                            fmt::format("{} is below -1; give the first level that needs tools "
                                        "(0 or more) or -1 to leave it to the scene",
                                        c.m_UseToolsFromLevel)));
  const Vector2Int range = c.m_SelectTimerLevelsRange;
  // The branches are exclusive, so {5, -1} is reported as negative and not also as inverted. Equal
  // bounds such as {4, 4} pass.
  if (range.x < 0 || range.y < 0)
    out.push_back(DataFault(file, "m_SelectTimerLevelsRange",
                            fmt::format("levels {}..{}: the levels whose countdown is highlighted "
                                        "cannot be negative",
                                        range.x, range.y)));
  else if (range.x > range.y)
    out.push_back(DataFault(file, "m_SelectTimerLevelsRange",
                            fmt::format("levels {}..{} are inverted (x must not exceed y), so no "
                                        "level's countdown is highlighted",
                                        range.x, range.y)));
  // A count below 1 is a fault, while one above the pool is only a warning: 12 with a pool of 8 is
  // reported as giving 8.
  if (c.m_BombsCount < 1)
    out.push_back(DataFault(file, "m_BombsCount",
                            fmt::format("{} leaves max-rank levels without bombs (must be at least 1)",
                                        c.m_BombsCount)));
  else if (maxRankPoolSize > 0 && c.m_BombsCount > maxRankPoolSize)
    out.push_back(DataWarning(
        file, "m_BombsCount",
        fmt::format("{} is more than the {} bombs max-rank levels draw from; they get {}",
                    c.m_BombsCount, maxRankPoolSize, maxRankPoolSize)));
  return out;
}

DataFindings CheckGameConfig(const GameConfig& g) {
  DataFindings out;
  if (g.rateUsLevel < 0)
    out.push_back(DataFault(std::string(kGameConfigFile), "rateUsLevel",
                            fmt::format("{} is negative; the level of the rating prompt must be 0 "
                                        "or more",
                                        g.rateUsLevel)));
  return out;
}

DataFindings CheckLevels(const LevelsConfig& config) {
  DataFindings out;
  const std::string file(kLevelsFile);
  if (config.levels.empty()) out.push_back(DataFault(file, "levels", "the level list is empty"));
  // The entry gives the position in the list, counted from 0, and the message gives the
  // level_number stored there; the two need not agree.
  for (size_t i = 0; i < config.levels.size(); ++i)
    if (config.levels[i].sub_levels.empty())
      out.push_back(DataFault(file, Index("levels", i) + ".sub_levels",
                              fmt::format("level {} has no bombs", config.levels[i].level_number)));
  return out;
}

DataFindings CheckLevelBombs(const std::vector<BombsLevelConfig>& levelBombs) {
  DataFindings out;
  if (levelBombs.empty())
    out.push_back(DataFault(std::string(kLevelBombsFile), "", "no bomb packages are listed"));
  for (size_t i = 0; i < levelBombs.size(); ++i)
    if (levelBombs[i].bombs.empty())
      out.push_back(DataFault(std::string(kLevelBombsFile), Index("", i) + ".bombs",
                              "the package lists no bombs"));
  return out;
}

DataFindings CheckSoftMoney(const LevelSoftMoneyProfit& s) {
  DataFindings out;
  const std::string file(kSoftMoneyFile);
  if (s.softMoney.empty()) out.push_back(DataFault(file, "softMoney", "the coins table is empty"));
  for (size_t i = 0; i < s.softMoney.size(); ++i)
    if (s.softMoney[i] < 0.0)
      out.push_back(DataFault(file, Index("softMoney", i),
                              fmt::format("{} coins is negative; a level pays 0 or more", s.softMoney[i])));
  return out;
}

DataFindings CheckLevelMultipliers(const LevelMultipliers& m) {
  DataFindings out;
  const std::string file(kMultipliersFile);
  const auto& items = m.m_LevelMultipliersItems;
  if (items.empty())
    out.push_back(DataFault(file, "m_LevelMultipliersItems",
                            "the list is empty, so no level offers a reward multiplier"));
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string entry = Index("m_LevelMultipliersItems", i);
    // GetLevelMultiplier compares this number with levelIndex + 1, so an item with level 0 or less
    // is never matched by an index from 0 up.
    if (items[i].level < 1)
      out.push_back(DataFault(file, entry + ".level",
                              fmt::format("{} names no level (levels count from 1)", items[i].level)));
    if (items[i].multipliers.empty())
      out.push_back(DataFault(file, entry + ".multipliers",
                              fmt::format("level {} has no multipliers", items[i].level)));
    // Only a warning, since GetLevelMultiplier raises a value below 1 to 1.
    for (size_t k = 0; k < items[i].multipliers.size(); ++k)
      if (items[i].multipliers[k] < 1)
        out.push_back(DataWarning(file, entry + Index(".multipliers", k),
                                  fmt::format("{} is less than 1; the game offers 1",
                                              items[i].multipliers[k])));
  }
  // With a value below 1, GetLevelMultiplier gives 1 for every level without an item of its own.
  if (m.m_showWheelEachLevel < 1)
    out.push_back(DataFault(file, "m_showWheelEachLevel",
                            fmt::format("{} must be at least 1", m.m_showWheelEachLevel)));
  return out;
}

namespace {

// Reads one file and converts it into a record. When the reader fails, its own message is passed
// on, or a general one if it left none; once the JSON is there, ReadRecord is given the error list
// to add to.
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
    // `where` ends inside an open quote that this text closes: for package 2 and bomb 1 the entry
    // reads '[2].bombs[1]'.
    errors->push_back(where + "bombs[" + std::to_string(i) + "]': '" + config.bombs[i] +
                      "' is not a valid template name");
    ok = false;
  }
  return ok;
}

}  // namespace

// Goes on after a failed table, so that one run collects the errors of the others too; only the
// album file is skipped when the gifts it refers to could not be read.
bool LoadGameConfigData(const JsonFileReader& read, GameConfigData* out,
                        std::vector<std::string>* errors) {
  GameConfigData data;
  bool ok = ReadFile(read, kLevelsFile, &data.levelsConfig, errors);
  // The read stands before `&& ok`: the other way round, an earlier failure would short-circuit
  // the expression and this file would not be read at all.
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
  {
    Json j;
    std::string error;
    if (!read(kGiftsFile, &j, &error)) {
      errors->push_back(error.empty() ? std::string(kGiftsFile) + ": cannot be read" : error);
      ok = false;
    } else {
      // Pairs a gift type's name with its reader. The album's pairs are appended below and must be
      // in the list before GiftsResources::Read gets it.
      GiftsResources::TypeReaders types{{"CharacterGiftConfig", [](const Json& c, const std::string& w,
                                                                   std::vector<std::string>* e) {
                                           return std::shared_ptr<GiftConfig>(ReadCharacterGiftConfig(c, w, e));
                                         }}};
      for (auto& album : AlbumGiftConfigReaders()) types.push_back(std::move(album));
      // The gifts have to be read before the album, the post-level gifts and the wheel check
      // further down, since all three take data.gifts as input.
      if (GiftsResources::Read(j, kGiftsFile, &data.gifts, errors, types)) {
        Json album;
        if (!read(kAlbumFile, &album, &error)) {
          errors->push_back(error.empty() ? std::string(kAlbumFile) + ": cannot be read" : error);
          ok = false;
        } else {
          ok = AlbumConfig::Read(album, kAlbumFile, data.gifts, &data.album, errors) && ok;
        }
      } else {
        ok = false;
      }
    }
  }
  ok = LoadWorkshopTables(read, &data.workshop, errors) && ok;
  {
    Json j;
    std::string error;
    if (!read(kWheelFile, &j, &error)) {
      errors->push_back(error.empty() ? std::string(kWheelFile) + ": cannot be read" : error);
      ok = false;
    } else {
      ok = ReadWheelTables(j, kWheelFile, &data.wheel, errors) && ok;
    }
    if (!read(kPostLevelGiftsFile, &j, &error)) {
      errors->push_back(error.empty() ? std::string(kPostLevelGiftsFile) + ": cannot be read" : error);
      ok = false;
    } else {
      ok = ReadGiftsConfig(j, kPostLevelGiftsFile, data.gifts, &data.postLevelGifts, errors) && ok;
    }
    // A wheel gift the catalogue does not know would leave its segment empty.
    for (size_t c = 0; c < data.wheel.configs.size(); ++c)
      for (size_t w = 0; w < data.wheel.configs[c].postLevelsWheels.size(); ++w) {
        const auto& gifts = data.wheel.configs[c].postLevelsWheels[w].gifts;
        for (size_t g = 0; g < gifts.size(); ++g) {
          if (data.gifts.GetGiftConfig(gifts[g].gift_id)) continue;
          errors->push_back(fmt::format("{}: configs[{}].postLevelsWheels[{}].gifts[{}].gift_id: '{}' is no gift of {}",
                                        kWheelFile, c, w, g, gifts[g].gift_id, kGiftsFile));
          ok = false;
        }
      }
  }
  // Until here only the local copy was filled, so on failure the caller's data keeps its old
  // contents.
  if (!ok) return false;
  *out = std::move(data);
  return true;
}

// Adapts AssetLibrary::ReadJson to the reader type and runs the other overload first, because the
// icon check needs its finished gift groups. A failure there returns early, so missing pictures
// are reported only when the tables themselves load.
bool LoadGameConfigData(const AssetLibrary& assets, GameConfigData* out,
                        std::vector<std::string>* errors) {
  GameConfigData data;
  if (!LoadGameConfigData(
          [&assets](std::string_view path, Json* j, std::string* error) { return assets.ReadJson(path, j, error); },
          &data, errors))
    return false;
  // A gift whose icon names no picture would show an empty box in the windows
  // that offer it.
  bool ok = true;
  const auto& groups = data.gifts.GiftsResourcesGroups();
  for (size_t g = 0; g < groups.size(); ++g) {
    const auto& datas = groups[g].giftResourcesDatas;
    for (size_t d = 0; d < datas.size(); ++d) {
      const std::string entry = std::string(kGiftsFile) + ": m_GiftsResourcesGroups[" + std::to_string(g) +
                                "].giftResourcesDatas[" + std::to_string(d) + "].";
      const std::pair<const char*, const std::string*> icons[] = {
          {"giftIconSprite", &datas[d].giftIconSprite}, {"giftSmallIconSprite", &datas[d].giftSmallIconSprite}};
      for (const auto& [field, sprite] : icons) {
        if (sprite->empty()) continue;  // the small icon is optional; the large one is checked on reading
        // With an error_code, is_regular_file returns false on a file-system error instead of
        // throwing, so such a picture counts as missing.
        std::error_code ec;
        // The name is tested before it is joined to the path, so the disk is asked only about
        // names IsSafeName accepts; "coin" is looked up as coin.png in the assets folder.
        if (AssetLibrary::IsSafeName(*sprite) &&
            std::filesystem::is_regular_file(std::filesystem::path(assets.assetsDir()) / (*sprite + ".png"), ec))
          continue;
        errors->push_back(entry + field + ": '" + *sprite + "' names no picture (no " + *sprite + ".png)");
        ok = false;
      }
    }
  }
  if (!ok) return false;
  *out = std::move(data);
  return true;
}

}  // namespace fw
