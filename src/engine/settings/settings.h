#pragma once
// Application settings: defaults from a JSON file shipped with the assets,
// optionally overridden member by member by a second file. Values are read by
// dotted paths ("ads.rewarded_unit_id"). Settings may hold keys and
// identifiers, so this class never logs a value.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_finding.h"

namespace fw {

class Settings {
 public:
  using Json = nlohmann::ordered_json;

  Settings() = default;
  explicit Settings(Json values) : values_(std::move(values)) {}

  // Loads `defaultsPath` and merges `overridePath` (if not empty) over it.
  static std::optional<Settings> Load(const std::string& defaultsPath, const std::string& overridePath,
                                      std::string* error);

  // Objects merge member by member; anything else replaces.
  static void Merge(Json& base, const Json& over);

  const Json* Find(std::string_view dottedPath) const;
  std::string GetString(std::string_view path, std::string_view fallback = "") const;
  double GetNumber(std::string_view path, double fallback = 0.0) const;
  bool GetBool(std::string_view path, bool fallback = false) const;
  const Json& values() const { return values_; }

 private:
  Json values_ = Json::object();
};

// What kind of value a setting the game reads must hold. The getters fall
// back to their default on a value of the wrong kind, so a mistyped setting
// would be ignored without a word; the check names it instead.
struct SettingKind {
  enum class Kind { String, Number, Bool, Object };
  std::string path;  // dotted; "ads.*" stands for every member of "ads"
  Kind kind = Kind::String;
};

// Faults for every present setting of `expected` whose value is of another
// kind; `file` names the settings in the findings. Absent settings are fine
// (the defaults hold).
DataFindings CheckSettingKinds(const Settings& settings, std::string_view file,
                               const std::vector<SettingKind>& expected);

}  // namespace fw
