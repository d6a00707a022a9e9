#pragma once
// The workshop's tables: room levels, cash machine levels (some hand out a
// character), income coefficients, and the scenery rows of upgradable spots.
//
// Files (relative to the assets folder, each required):
//   config/workshop.json      WorkshopConfig     {"Levels": [{"m_level": 1, "m_price": 0, ...}],
//                                                  "MinIncomeValue": 10, ...}
//   config/cash_machine.json  CashMachineConfig  {"Levels": [{"m_level": 1, "m_upgradeCost": 0, ...,
//                                                  "m_characterItem": null or {"m_id": ..., "characterItem":
//                                                  {"m_incomeValue": 5, "m_incomePeriod": 1, "characterRare": "rare"}}}]}
//   config/coefficients.json  CoefficientConfig  {"Levels": [{"m_coefficient": 1.0, "m_price": 0, "m_adUpdate": false}]}
// Level rows must run 1, 2, 3 ... without gaps: the status questions take the
// next row by level and by position alike.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_finding.h"
#include "engine/json/json.h"
#include "workshop/character.h"

namespace fw {

inline constexpr std::string_view kWorkshopFile = "config/workshop.json";
inline constexpr std::string_view kCashMachineFile = "config/cash_machine.json";
inline constexpr std::string_view kCoefficientFile = "config/coefficients.json";

class WorkshopConfig {
 public:
  struct LevelItem {
    int m_level = 0;
    int m_price = 0;  // 0: free
    int m_incomeValue = 0;
    int m_incomePeriod = 1;  // minutes, positive
    int m_incomeCap = 0;     // carried, not read
    bool m_adUpdate = false;
  };
  std::vector<LevelItem> Levels;
  int MinIncomeValue = 1;  // at least 1
  int UpgradeWorkshopWatchAdPeriodMinutes = 0;
  int UpgradeRewardWatchAdPeriodMinutes = 0;

  // The one row of that level; null (with an error logged) when none or
  // several match, which aborts the asking operation.
  const LevelItem* GetLevel(int level) const;
  // False with no error when no row matches; several matches are the failure above.
  bool TryGetLevel(int level, const LevelItem** item) const;
};

class CashMachineConfig {
 public:
  struct LevelItem {
    int m_level = 0;
    int m_upgradeCost = 0;  // 0: free
    int m_incomeValue = 0;
    int m_incomePeriod = 1;
    int m_incomeCap = 0;
    bool m_adUpdate = false;
    std::shared_ptr<CharacterGiftConfig> m_characterItem;  // none for most rows
  };
  std::vector<LevelItem> Levels;

  const LevelItem* GetLevel(int level) const;
  bool TryGetLevel(int level, const LevelItem** item) const;
};

class CoefficientConfig {
 public:
  struct LevelCoefficient {
    float m_coefficient = 1.f;
    int m_price = 0;
    bool m_adUpdate = false;
  };
  std::vector<LevelCoefficient> Levels;  // by position; entry 0 is never current
};

class UpdatingEnvironmentConfig {
 public:
  struct LevelItem {
    int m_level = 0;
    std::string m_model;  // the scene-object asset shown from that level on
    template <typename Fields>
    static void Describe(Fields& f) {
      f.Field("m_level", &LevelItem::m_level).Field("m_model", &LevelItem::m_model);
    }
  };
  std::vector<LevelItem> levelItems;  // ascending m_level
  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("levelItems", &UpdatingEnvironmentConfig::levelItems);
  }
};

// The three tables, read and checked together.
struct WorkshopTables {
  WorkshopConfig workshop;
  CashMachineConfig cashMachine;
  CoefficientConfig coefficients;
};

// Each reader fills `out` and returns true, or returns false with one line per
// fault in `errors` ("config/workshop.json: Levels[3].m_price: ...").
// A character gift of the gift catalogue ({"name", "m_id", "characterItem"});
// null with the faults, prefixed by `where`, in `errors`.
std::shared_ptr<CharacterGiftConfig> ReadCharacterGiftConfig(const Json& config, const std::string& where,
                                                              std::vector<std::string>* errors);
bool ReadWorkshopConfig(const Json& j, std::string_view file, WorkshopConfig* out, std::vector<std::string>* errors);
bool ReadCashMachineConfig(const Json& j, std::string_view file, CashMachineConfig* out,
                           std::vector<std::string>* errors);
bool ReadCoefficientConfig(const Json& j, std::string_view file, CoefficientConfig* out,
                           std::vector<std::string>* errors);
bool ReadUpdatingEnvironmentConfig(const Json& j, std::string_view file, UpdatingEnvironmentConfig* out,
                                   std::vector<std::string>* errors);

using WorkshopFileReader = std::function<bool(std::string_view path, Json* out, std::string* error)>;
bool LoadWorkshopTables(const WorkshopFileReader& read, WorkshopTables* out, std::vector<std::string>* errors);

}  // namespace fw
