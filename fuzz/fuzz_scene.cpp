// Object templates and scenes as the engine's loader builds them, with every
// component type the composition root registers and the services it hands
// out. The first byte picks the kind: even, a template built in place; odd,
// a scene file loaded as the only scene. What loads is run for a few frames
// and thrown away.
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "fuzz/fuzz_support.h"
#include "root/game_app.h"

namespace {

namespace fs = std::filesystem;

// The shipped assets, with a scenes folder of our own next to them.
fs::path MakeAssets() {
  const fs::path shipped = fw::fuzz::ShippedAssets();
  const fs::path dir = fw::fuzz::ScratchDir() / "assets";
  fs::create_directories(dir / "scenes");
  for (const char* entry : {"config", "templates", "icons", "settings.json"})
    fs::create_symlink(shipped / entry, dir / entry);
  for (const auto& scene : fs::directory_iterator(shipped / "scenes"))
    fs::create_symlink(scene.path(), dir / "scenes" / scene.path().filename());
  fw::fuzz::WriteFile(dir / "scenes/Empty.json", R"({"objects": []})");
  return dir;
}

struct Game {
  fs::path assets = MakeAssets();
  fw::ManualClock clock;
  fw::SeededRandomSource random{1};
  fw::MemoryPreferences prefs;
  fw::World world{fw::WorldServices{.clock = &clock, .random = &random, .preferences = &prefs}};
  fw::GameApp app{world, assets.string()};
  std::set<fw::GameObject*> kept;  // what the boot made to last

  Game() {
    prefs.SetInt("tutorial", 1);
    std::vector<std::string> errors;
    if (!app.Boot(&errors, "Empty")) std::abort();
    for (fw::GameObject* root : world.RootObjects()) kept.insert(root);
  }

  void Clear() {
    world.LoadSceneNow("Empty", fw::LoadSceneMode::Single);
    for (fw::GameObject* root : world.RootObjects())
      if (!kept.count(root)) world.DestroyImmediate(root);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw;
  static Game* game = (fuzz::QuietLog(), new Game);
  if (size == 0) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  bool built = false;
  std::string error;
  if (data[0] % 2 == 0) {
    JsonParseResult parsed = ParseJson(text, "templates/fuzz.json");
    if (!parsed || !parsed.value.is_object()) return 0;  // the template loader refuses these
    ObjectTemplate tpl{"fuzz", "templates/fuzz.json", std::move(parsed.value)};
    built = game->app.assets().Instantiate(game->world, tpl, nullptr, &error) != nullptr;
  } else {
    fuzz::WriteFile(game->assets / "scenes/Fuzz.json", text);
    built = game->world.LoadSceneNow("Fuzz", LoadSceneMode::Single, &error);
  }
  if (built)
    for (int i = 0; i < 3; ++i) game->world.Frame(1.f / 30.f);
  game->Clear();
  return 0;
}
