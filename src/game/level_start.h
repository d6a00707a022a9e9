#pragma once
// Starting a player at a chosen level, for demos and for designers: the
// stored progress written as finishing the level before it would leave it.
#include "engine/prefs/preferences.h"

namespace fw {

// Level numbers as the player sees them: 1 is the first (progress 0).
inline constexpr int kFirstLevelNumber = 1;
inline constexpr int kLastLevelNumber = 1'000'001;  // the controller's progress cap + 1

// True when the store holds a player record or level progress that a start
// at another level would overwrite.
bool HoldsSavedGame(const IPreferences& prefs);

// Writes the progress for a player about to play `levelNumber` (within
// kFirstLevelNumber..kLastLevelNumber): the level before it finished, the
// first bomb of this one next, no attempts or revives counted yet.
void WriteStartAtLevel(IPreferences& prefs, int levelNumber);

}  // namespace fw
