// The colour-cue preference: the player's stored choice wins; without one (or
// with one this version cannot use) the settings' default holds.
#include <gtest/gtest.h>

#include <optional>

#include "bomb/colour_cue.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/settings/settings.h"

namespace fw {
namespace {

TEST(ColourCueTest, TheStoredChoiceWinsOverTheSettingsDefault) {
  struct Case {
    const char* what;
    std::optional<bool> settingsDefault;  // absent: no accessibility block
    std::optional<int> stored;            // absent: no choice stored
    bool on;
  } cases[] = {
      {"a new player, no setting", std::nullopt, std::nullopt, true},
      {"a new player, setting off", false, std::nullopt, false},
      {"a new player, setting on", true, std::nullopt, true},
      {"turned off over the default", true, 0, false},
      {"turned on over a setting off", false, 1, true},
      {"a stored 7 is no choice", false, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings settings;
    if (c.settingsDefault)
      settings = Settings(Settings::Json{{"accessibility", {{"colour_cue", *c.settingsDefault}}}});
    MemoryPreferences prefs;
    if (c.stored) prefs.SetInt(ColourCue::kPreferenceKey, *c.stored);
    const ColourCue cue(&prefs, ColourCue::DefaultFrom(&settings));
    EXPECT_EQ(cue.On(), c.on);
  }
}

TEST(ColourCueTest, AChoiceIsKeptUnderItsOwnKeyAndAValueOfAnotherTypeIsLeftAsItIs) {
  MemoryPreferences prefs;
  prefs.SetString("User", "{\"a\":1}");
  ColourCue cue(&prefs, true);
  cue.Set(false);
  EXPECT_FALSE(cue.On());
  EXPECT_EQ(prefs.GetInt(ColourCue::kPreferenceKey, -1), 0);
  EXPECT_EQ(prefs.GetString("User"), "{\"a\":1}");  // the player record is not touched

  prefs.SetString(ColourCue::kPreferenceKey, "yes");
  EXPECT_TRUE(cue.On());  // the default
  EXPECT_EQ(prefs.GetString(ColourCue::kPreferenceKey), "yes");
  // A mistyped setting falls back to on (the validator names it).
  const Settings typo(Settings::Json{{"accessibility", {{"colour_cue", "off"}}}});
  EXPECT_TRUE(ColourCue::DefaultFrom(&typo));
  EXPECT_TRUE(ColourCue::DefaultFrom(nullptr));
}

}  // namespace
}  // namespace fw
