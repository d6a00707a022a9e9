/*
 * Builds a running game from SessionOptions and stops at the first step that fails, returning
 * null. Open settles the assets, settings, data folder, clock, random source and preferences,
 * applies the start flags to those preferences, and only then creates the world and the GameApp.
 * The order matters because the world and the game are handed raw pointers to services the session
 * owns, so those must exist first and go last.
 */
#include "common/game_session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "common/asset_lookup.h"
#include "engine/platform/device_region.h"
#include "game/level_start.h"

namespace fw {
namespace {

bool ApplyLevel(const SessionOptions& o, IPreferences& prefs, const std::string& dataDir, std::string* error);

// --reset-data, then --level, then --skip-tutorial and --accept-consent: all before the game reads anything.
bool ApplyPlayerStart(const SessionOptions& o, IPreferences& prefs, const std::string& dataDir,
                      std::string* error) {
  if (o.start.resetData) {
    if (o.notices) *o.notices << "Removing the player's saved game from '" << dataDir << "'\n";
    // Has to come before ApplyLevel: with the stored keys gone, HoldsSavedGame no longer stops a
    // --level start.
    prefs.DeleteAll();
    prefs.Save();
  }
  if (!ApplyLevel(o, prefs, dataDir, error)) return false;
  // std::max keeps progress that is already further on: a stored 2 becomes 4, a stored 5 stays 5.
  if (o.start.skipTutorial) {
    // After the --level check, which takes any stored key for a saved game.
    prefs.SetInt(kTutorialKey, std::max(prefs.GetInt(kTutorialKey, 0), kTutorialDoneStep));
    prefs.Save();
  }
  if (o.start.acceptConsent) {
    prefs.SetInt(kConsentKey, 1);
    prefs.Save();
  }
  return true;
}

// Refuses to write over a saved game instead of merging with it; with no level asked for it
// succeeds and leaves the preferences alone.
bool ApplyLevel(const SessionOptions& o, IPreferences& prefs, const std::string& dataDir, std::string* error) {
  if (o.start.level <= 0) return true;
  if (HoldsSavedGame(prefs)) {
    if (error)
      *error = "--level " + std::to_string(o.start.level) + ": the data folder '" + dataDir +
               "' holds a saved game that this would overwrite; add --reset-data to remove it first, "
               "or give --data-dir an empty folder";
    return false;
  }
  WriteStartAtLevel(prefs, o.start.level);
  prefs.Save();
  return true;
}

}  // namespace

std::unique_ptr<GameSession> GameSession::Open(const SessionOptions& o, std::string* error) {
  std::unique_ptr<GameSession> s(new GameSession());
  std::string why;
  s->assetsDir_ = o.assetsDir.empty() ? FindAssetsDir(&why) : o.assetsDir;
  if (s->assetsDir_.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  std::error_code ec;
  // Only a folder the caller named is tested here; FindAssetsDir returns a folder only after
  // finding settings.json in it.
  if (!o.assetsDir.empty() && !std::filesystem::is_regular_file(s->assetsDir_ + "/settings.json", ec)) {
    if (error)
      *error = "--assets '" + o.assetsDir +
               "': there is no settings.json in it; give the game's assets folder (assets/ in the source "
               "tree, or <prefix>/share/fuseworks/assets when installed)";
    return nullptr;
  }
  auto settings = Settings::Load(s->assetsDir_ + "/settings.json", o.settingsFile, &why);
  // The hint about --settings depends on the message containing the override file's path as it was
  // given, so a change to the wording of load errors can lose it.
  if (!settings) {
    // The override file is the user's to mend; a broken shipped file is the game's.
    const bool theirs = !o.settingsFile.empty() && why.find(o.settingsFile) != std::string::npos;
    if (error) *error = why + (theirs ? "; mend the file or leave out --settings" : "");
    return nullptr;
  }
  s->settings_ = std::move(*settings);

  s->dataDir_ = o.dataDir;
  if (!s->dataDir_.empty()) std::filesystem::create_directories(s->dataDir_, ec);
  if (s->dataDir_.empty() || !std::filesystem::is_directory(s->dataDir_)) {
    if (error)
      *error = "cannot use data folder '" + s->dataDir_ + "'" + (ec ? ": " + ec.message() : "") +
               "; give --data-dir a folder you can write to";
    return nullptr;
  }

  // Converting NaN or a value outside the 64-bit range to an integer is undefined, so both tests
  // must come before the cast below.
  if (!std::isfinite(o.clockOffsetSeconds) || std::abs(o.clockOffsetSeconds) > kMaxClockOffsetSeconds) {
    if (error) *error = "the clock offset must lie within +-" + std::to_string(kMaxClockOffsetSeconds) + " seconds";
    return nullptr;
  }
  // Fractions of a millisecond are cut off: 1.2345 seconds becomes 1234 ms.
  const std::chrono::milliseconds offset(static_cast<std::int64_t>(o.clockOffsetSeconds * 1000.0));
  // Borrowed pointer to the clock that clock_ will own as a plain IClock. It stays null for the
  // system clock and is needed again once the world exists.
  FrameClock* frameClock = nullptr;
  if (o.clockFollowsFrames) {
    // On a whole second, so that what reads the clock's milliseconds sees
    // only the frames' share of it.
    auto owned = std::make_unique<FrameClock>(
        std::chrono::floor<std::chrono::seconds>(SystemClock(offset).UtcNow()));
    frameClock = owned.get();
    s->clock_ = std::move(owned);
  } else {
    s->clock_ = std::make_unique<SystemClock>(offset);
  }
  // Kept in the session so that seed() reports the value in use even when it came from the clock.
  s->seed_ =
      o.seed
          ? *o.seed
          : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  s->random_ = std::make_unique<SeededRandomSource>(s->seed_);
  s->preferences_ = SqlitePreferences::Open(s->dataDir_ + "/preferences.db", &why);
  if (!s->preferences_) {
    if (error) *error = why;
    return nullptr;
  }
  // On failure the half-built session is destroyed; game_ and world_ are still null then, and
  // resetting them does nothing.
  if (!ApplyPlayerStart(o, *s->preferences_, s->dataDir_, error)) return nullptr;
  s->world_ = std::make_unique<World>(WorldServices{
      .clock = s->clock_.get(), .random = s->random_.get(), .preferences = s->preferences_.get()});
  // The world points to the clock and the clock reads a field inside the world, so neither can be
  // replaced on its own.
  if (frameClock) frameClock->Follow(&s->world_->time().realtimeSinceStartup);
  // settings_ lives inside the heap-allocated session, so its address stays good when the returned
  // unique_ptr is moved.
  s->game_ = std::make_unique<GameApp>(*s->world_, s->assetsDir_,
                                       GameAppOptions{.dataDir = s->dataDir_,
                                                      .settings = &s->settings_,
                                                      .deviceLanguage = DeviceLanguageCode()});
  return s;
}

// Reverse member order would already give this sequence, as game_ and world_ are declared last;
// the explicit resets keep it if the members are ever rearranged.
GameSession::~GameSession() {
  // The game and its objects go before the services they use.
  game_.reset();
  world_.reset();
}

}  // namespace fw
