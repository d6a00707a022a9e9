// The preferences database file (preferences.db in the data folder): opened
// by the durable store, its values read the way the game reads them, the
// player record loaded, and a value written and saved.
#include <filesystem>

#include "engine/reactive/frame_timers.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/time/clock.h"
#include "fuzz/fuzz_support.h"
#include "meta/item_types.h"
#include "meta/storage.h"
#include "meta/user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw;
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  static const auto path = fuzz::ScratchDir() / "preferences.db";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix);
  fuzz::WriteFile(path, fuzz::AsText(data, size));

  std::string error;
  std::unique_ptr<SqlitePreferences> prefs = SqlitePreferences::Open(path.string(), &error);
  if (!prefs) return 0;  // refused with a reason, file left alone: fine
  for (const char* key : {"tutorial", "PlayerOverallProgress", "session_id"}) (void)prefs->GetInt(key, 0);
  (void)prefs->GetString("session_pause_time", "");
  ManualClock clock;
  FrameTimers timers;
  ItemTypes itemTypes;
  Storage storage(*prefs, itemTypes);
  User user(clock, timers);
  storage.Load(user, "User").Subscribe([](bool) {});
  storage.Save(user, "User");
  prefs->SetInt("PlayerOverallProgress", prefs->GetInt("PlayerOverallProgress", 0) + 1);
  prefs->Save();
  return 0;
}
