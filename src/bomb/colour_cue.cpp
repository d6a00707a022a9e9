/*
 * Answers whether colour names are shown: a stored 0 or 1 wins, otherwise the default holds. On
 * reads the preference at each call, so a choice made through Set counts from the next query.
 */
#include "bomb/colour_cue.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/settings/settings.h"

namespace fw {

bool ColourCue::DefaultFrom(const Settings* settings) {
  return settings ? settings->GetBool(kSettingsPath, true) : true;
}

bool ColourCue::On() const {
  if (!prefs_) return default_;
  const PreferenceRead<int> read = prefs_->ReadInt(kPreferenceKey);
  if (read.status == PreferenceStatus::kAbsent) return default_;
  if (read && (read.value == 0 || read.value == 1)) return read.value == 1;
  // The flag is mutable so that this const query logs a bad value once and not at each call; Set
  // arms it again.
  if (!warned_) {
    warned_ = true;
    Log::Warning("preferences: " + std::string(kPreferenceKey) + " holds " +
                 (read ? std::to_string(read.value) : read.stored) +
                 ", not 0 or 1; the colour cue follows the settings default (" + (default_ ? "on" : "off") + ")");
  }
  return default_;
}

void ColourCue::Set(bool on) {
  if (!prefs_) {
    // Without a store the choice lives in default_, so Default() returns it too and it ends with
    // this object.
    default_ = on;
    return;
  }
  prefs_->SetInt(kPreferenceKey, on ? 1 : 0);
  warned_ = false;
}

bool ColourCue::OnIn(World& world) {
  const ColourCue* cue = world.GetService<ColourCue>();
  return cue ? cue->On() : true;
}

}  // namespace fw
