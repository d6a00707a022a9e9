#include "game/level_start.h"

#include <algorithm>

#include "game/bomb_game_manager.h"
#include "meta/user_commands.h"

namespace fw {

static_assert(kLastLevelNumber == BombGameManager::kMaxProgress + kFirstLevelNumber);

bool HoldsSavedGame(const IPreferences& prefs) {
  return prefs.HasKey(LoadUserCommand::USER_KEY) || prefs.HasKey("PlayerOverallProgress") ||
         prefs.HasKey("currentLevelProgression");
}

void WriteStartAtLevel(IPreferences& prefs, int levelNumber) {
  const int progress = std::clamp(levelNumber - kFirstLevelNumber, 0, BombGameManager::kMaxProgress);
  // The same keys and values LevelUp leaves after the previous level.
  prefs.SetInt("PlayerOverallProgress", progress);
  prefs.SetInt("currentLevelProgression", 0);
  prefs.SetInt("attemptsCounter", 0);
  prefs.SetInt("reviveCounter", 0);
}

}  // namespace fw
