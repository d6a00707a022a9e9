// A fetched remote configuration document: read as the service reads its
// source, then every key's text converted and checked as the game applies it
// to its tables. Whatever the text, an applied value keeps the tables sound.
#include <cstdlib>
#include <map>

#include "ads/tolmar_ads_config.h"
#include "fuzz/fuzz_support.h"
#include "game/level_remote_config.h"
#include "gifts/gifts_remote_config.h"
#include "meta/gifts.h"
#include "remote_config/config_mapper.h"
#include "sdk/remote_config/remote_config_sdk.h"
#include "wheel/wheel_remote_config.h"

namespace {

// Serves the parsed document from a map. A missing key reads as empty text, the same as a key
// whose text is empty; KnowsKey tells the two apart.
class Values final : public fw::IRemoteValues {
 public:
  std::map<std::string, std::string> values;
  bool IsReadyNow() const override { return true; }
  std::string GetConfigText(const std::string& key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  bool KnowsKey(const std::string& key) const override { return values.count(key) > 0; }
};

}  // namespace

// Each input is written to a file, read into a map, and applied to small tables built afresh for
// the run. A broken rule calls abort, which the fuzzer reports as a crash; a refused document
// simply ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fw;
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  static const auto file = fuzz::ScratchDir() / "remote.json";
  fuzz::WriteFile(file, fuzz::AsText(data, size));

  Values v;
  if (!sdk::RemoteConfigService::ReadSource(file.string(), 1.0, &v.values).ok) return 0;

  Config config;
  GameConfig game;
  LevelsConfig levels;
  // The tables are filled with starting rows that meet the checks below, so a failed check points
  // to an applied value.
  levels.levels = {{1, {0, 1}}};
  WheelTables wheel;
  // Two entries, because the wheel gift configs below address indexes 0 and 1.
  wheel.configs.resize(2);
  GiftsConfig gifts;
  gifts.m_gifts.push_back(std::make_shared<CoinsGiftConfig>());
  gifts.postLevelsGifts = {{3, 1, true}};
  GiftsResources catalogue;
  ConfigRemoteConfig c(&config);
  GameRemoteConfig g(&game);
  LevelsRemoteConfig l(&levels, nullptr);
  WheelFortuneRemoteConfig wf(&wheel);
  // One is given no catalogue and the other an empty one, so both cases run on every input.
  WheelGiftRemoteConfig w0(&wheel, 0, nullptr), w1(&wheel, 1, &catalogue);
  GiftsRemoteConfig gi(&gifts);
  // The wheel's segment count is applied before the two gift tables, whose rows are measured
  // against it at the end.
  for (FirebaseConfig* asset : std::initializer_list<FirebaseConfig*>{&c, &g, &l, &wf, &w0, &w1, &gi})
    ConfigMapper::SetRemappedData(*asset, v);

  if (game.rateUsLevel < 0 || levels.levels.empty()) std::abort();
  if (wheel.fortune.wheelSegmentsCount < 1 || wheel.fortune.wheelSegmentsCount > 64) std::abort();
  for (const auto& cfg : wheel.configs) {
    if (cfg.m_maxTurnWheelCount < 0 || cfg.showIntervalInRandomLevels < 0) std::abort();
    // With 8 segments a row may hold 1 to 8 gifts; an empty row or one of 9 aborts.
    for (const auto& row : cfg.postLevelsWheels)
      if (row.gifts.empty() || static_cast<int>(row.gifts.size()) > wheel.fortune.wheelSegmentsCount) std::abort();
  }
  for (const auto& row : gifts.postLevelsGifts)
    if (row.level_number < 1 || row.max_gifts_count < 1) std::abort();
  // Zero is accepted even with no rows, but a positive value needs at least one row to draw on.
  if (gifts.giftShowAfterRandomLevel < 0 || (gifts.giftShowAfterRandomLevel > 0 && gifts.postLevelsGifts.empty()))
    std::abort();
  return 0;
}
