/*
 * Binds remote keys to fields of the config records passed at construction, through plain
 * pointers, so those records must outlive the bindings. The level list gets a reader of its own,
 * which builds and checks a candidate first and hands it over only when no fault turns up.
 */
#include "game/level_remote_config.h"

namespace fw {

std::vector<RemoteBinding> ConfigRemoteConfig::RemoteFields() {
  return {BindBool("use_all_sublevels_for_randomizing", "useAllSubLevelsForRandomizing",
                   &config_->useAllSubLevelsForRandomizing)};
}

std::vector<RemoteBinding> GameRemoteConfig::RemoteFields() {
  return {BindInt("rate_us_show_after", "rateUsLevel", &config_->rateUsLevel, 0)};
}

std::vector<RemoteBinding> LevelsRemoteConfig::RemoteFields() {
  // Copied so that the reader holds no pointer to this object.
  Check check = check_;
  RemoteTableReader<std::vector<Level>> read = [check](const Json& j, std::vector<Level>* out,
                                                       std::vector<std::string>* errors) {
    LevelsConfig candidate;
    if (!j.is_array()) {
      errors->push_back("config_levels: expected an array of levels");
      return false;
    }
    // The key carries a bare array; wrapping it as in config/levels.json lets both share one
    // record reader.
    if (!ReadRecord(Json{{"levels", j}}, "config_levels", &candidate, errors)) return false;
    DataFindings faults = CheckLevels(candidate);
    if (check) Append(faults, check(candidate));
    for (const auto& f : faults)
      if (f.IsFault()) errors->push_back(f.Text());
    // Warnings are not copied to errors, so they alone do not reject the list.
    if (!errors->empty()) return false;
    *out = std::move(candidate.levels);
    return true;
  };
  return {BindJson("config_levels", "levels", "List<Level>", &config_->levels, std::move(read))};
}

}  // namespace fw
