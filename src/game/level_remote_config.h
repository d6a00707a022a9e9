#pragma once
// The bomb game's fields that remote keys override: Config
// ("use_all_sublevels_for_randomizing"), GameConfig ("rate_us_show_after",
// 0 or more) and LevelsConfig ("config_levels", checked as config/levels.json
// is and against the other tables by `check`).
#include <functional>

#include "engine/assets/data_finding.h"
#include "game/level_config.h"
#include "remote_config/config_mapper.h"

namespace fw {

class ConfigRemoteConfig final : public FirebaseConfig {
 public:
  explicit ConfigRemoteConfig(Config* config) : config_(config) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  Config* config_;
};

class GameRemoteConfig final : public FirebaseConfig {
 public:
  explicit GameRemoteConfig(GameConfig* config) : config_(config) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  GameConfig* config_;
};

class LevelsRemoteConfig final : public FirebaseConfig {
 public:
  // The faults a candidate level list would bring with the game's other
  // tables; empty: the list is sound.
  using Check = std::function<DataFindings(const LevelsConfig& candidate)>;
  LevelsRemoteConfig(LevelsConfig* config, Check check) : config_(config), check_(std::move(check)) {}
  std::vector<RemoteBinding> RemoteFields() override;

 private:
  LevelsConfig* config_;
  Check check_;
};

}  // namespace fw
