#pragma once
// The colour cue: whether colours that decide a step (wires, coloured parts
// and buttons, hold buttons) also carry their name, on the bomb and in the
// instructions, for players who cannot tell some hues apart. The player's
// choice is kept under its own preference key, apart from the player record;
// without a choice the settings' default holds.
#include <string>
#include <string_view>

namespace fw {

class IPreferences;
class Settings;
class World;

class ColourCue {
 public:
  static constexpr std::string_view kPreferenceKey = "ColourCue";
  static constexpr std::string_view kSettingsPath = "accessibility.colour_cue";

  // `prefs` may be null (no stored choice); the default is on unless the
  // settings say otherwise.
  explicit ColourCue(IPreferences* prefs, bool settingsDefault = true) : prefs_(prefs), default_(settingsDefault) {}
  // The settings' default (`accessibility.colour_cue`; on when absent).
  static bool DefaultFrom(const Settings* settings);

  // The player's stored choice, or the default when there is none. A stored
  // value this version cannot use (not 0 or 1, another type) is named once
  // in the log and the default holds; the value stays as it is.
  bool On() const;
  // Stores the player's choice.
  void Set(bool on);
  bool Default() const { return default_; }

  // The world's cue; on when no service is set (the default of a new player).
  static bool OnIn(World& world);

 private:
  IPreferences* prefs_ = nullptr;
  bool default_ = true;
  mutable bool warned_ = false;
};

}  // namespace fw
