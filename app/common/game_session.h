#pragma once
// What every way of running the game sets up the same: the settings (shipped
// defaults plus an override file), the data folder, the durable preferences,
// the wall clock (optionally moved), the seeded random source, the world and
// the game's composition root. The window starts here; the simulator builds
// the same pieces itself around its event stream.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/random/random.h"
#include "engine/settings/settings.h"
#include "engine/time/clock.h"
#include "root/game_app.h"

namespace fw {

struct SessionOptions {
  std::string dataDir;  // must be given; created when missing
  std::string assetsDir = "assets";
  std::string settingsFile;           // empty: the defaults only
  std::optional<std::uint64_t> seed;  // none: from the clock
  double clockOffsetSeconds = 0.0;
};

class GameSession {
 public:
  // Null with the reason in `error` (bad settings, unusable data folder,
  // preferences that cannot be opened).
  static std::unique_ptr<GameSession> Open(const SessionOptions& options, std::string* error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  World& world() { return *world_; }
  GameApp& game() { return *game_; }
  const Settings& settings() const { return settings_; }
  std::uint64_t seed() const { return seed_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  GameSession() = default;

  Settings settings_;
  std::string dataDir_;
  std::uint64_t seed_ = 0;
  std::unique_ptr<SystemClock> clock_;
  std::unique_ptr<SeededRandomSource> random_;
  std::unique_ptr<SqlitePreferences> preferences_;
  std::unique_ptr<World> world_;
  std::unique_ptr<GameApp> game_;
};

}  // namespace fw
