/*
 * Decides whether a player's store already holds a game, and writes the three level counters so
 * play begins at a chosen level.
 */
#include "game/level_start.h"

#include <algorithm>

#include "game/bomb_game_manager.h"
#include "meta/user_commands.h"

namespace fw {

// The header spells the cap as a literal, so a changed kMaxProgress stops the build here.
static_assert(kLastLevelNumber == BombGameManager::kMaxProgress + kFirstLevelNumber);

bool HoldsSavedGame(const IPreferences& prefs) {
  return prefs.HasKey(LoadUserCommand::USER_KEY) || prefs.HasKey(BombGameManager::kProgressKey) ||
         prefs.HasKey(BombGameManager::kLevelProgressionKey);
}

void WriteStartAtLevel(IPreferences& prefs, int levelNumber) {
  // Level 5 gives progress 4; numbers outside the range land on its nearest end.
  const int progress = std::clamp(levelNumber - kFirstLevelNumber, 0, BombGameManager::kMaxProgress);
  // The same keys and values LevelUp leaves after the previous level.
  prefs.SetInt(BombGameManager::kProgressKey, progress);
  prefs.SetInt(BombGameManager::kLevelProgressionKey, 0);
  prefs.SetInt(BombGameManager::kAttemptsKey, 0);
  prefs.SetInt(BombGameManager::kRevivesKey, 0);
}

}  // namespace fw
