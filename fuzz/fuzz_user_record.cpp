// The stored player record ("User" in the preferences), read by the game's
// own load command through the composition root's store and item classes.
// A record the store accepts must write back and read again unchanged.
#include "engine/core/world.h"
#include "engine/json/json_writer.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "fuzz/fuzz_support.h"
#include "meta/user_commands.h"
#include "root/game_app.h"

namespace {

struct Game {
  fw::ManualClock clock;
  fw::SeededRandomSource random{1};
  fw::MemoryPreferences prefs;
  fw::World world{fw::WorldServices{.clock = &clock, .random = &random, .preferences = &prefs}};
  fw::GameApp app{world, fw::fuzz::ShippedAssets()};
  const fw::UtcTime start = clock.UtcNow();

  std::string LoadAndSave() {
    app.loadUserCommandFactory().Create()->Execute();
    app.saveUserCommandFactory().Create()->Execute();
    return prefs.GetString(fw::LoadUserCommand::USER_KEY);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game* game = (fw::fuzz::QuietLog(), new Game);
  game->clock.Set(game->start);
  game->prefs.DeleteAll();
  game->prefs.SetString(fw::LoadUserCommand::USER_KEY, fw::fuzz::AsText(data, size));
  const std::string saved = game->LoadAndSave();
  // Whatever was installed (the stored player or a new one) is the saved text:
  // reading it again and saving it must give the same text.
  if (game->LoadAndSave() != saved) __builtin_trap();
  // The bonus-time timer the record may have started runs down.
  game->clock.Advance(std::chrono::hours(24 * 400));
  game->world.Frame(1.f / 60.f);
  game->clock.Set(game->start);
  game->world.Frame(1.f / 60.f);
  return 0;
}
