#pragma once
// What every way of running the game sets up the same: the settings (shipped
// defaults plus an override file), the data folder, the durable preferences,
// the wall clock (optionally moved), the seeded random source, the world and
// the game's composition root. The window starts here; the simulator builds
// the same pieces itself around its event stream.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "common/cli_flags.h"
#include "engine/core/world.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/random/random.h"
#include "engine/settings/settings.h"
#include "engine/time/clock.h"
#include "root/game_app.h"

namespace fw {

struct SessionOptions {
  std::string dataDir;  // must be given; created when missing
  std::string assetsDir;  // empty: found beside the executable (see asset_lookup.h)
  std::string settingsFile;           // empty: the defaults only
  std::optional<std::uint64_t> seed;  // none: from the clock
  double clockOffsetSeconds = 0.0;
  // The wall clock starts at the machine's time (moved by the offset, on a
  // whole second) and then follows the world's frame time instead of the
  // machine: for runs faster than real time, whose results must not depend
  // on how busy the machine is.
  bool clockFollowsFrames = false;
  PlayerStart start;
  // Where a start that changes the player's data says so (--reset-data).
  std::ostream* notices = nullptr;
};

class GameSession {
 public:
  // Null with the reason in `error` (assets not found, bad settings, unusable
  // data folder, preferences that cannot be opened, a --level start over a
  // saved game).
  static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::string* error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  World& world() { return *world_; }
  GameApp& game() { return *game_; }
  const Settings& settings() const { return settings_; }
  std::uint64_t seed() const { return seed_; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& assetsDir() const { return assetsDir_; }
  SqlitePreferences& preferences() { return *preferences_; }

 private:
  GameSession() = default;

  Settings settings_;
  std::string dataDir_;
  std::string assetsDir_;
  std::uint64_t seed_ = 0;
  std::unique_ptr<IClock> clock_;
  std::unique_ptr<SeededRandomSource> random_;
  std::unique_ptr<SqlitePreferences> preferences_;
  std::unique_ptr<World> world_;
  std::unique_ptr<GameApp> game_;
};

}  // namespace fw
