/*
 * Times loading and saving a filled player record, with the preferences in memory or in an SQLite
 * file. PlayerStore ties a user and its storage to the preferences it is given, which must outlive
 * it. The load benchmark saves the record once beforehand under the same key, so that there is
 * something to read.
 */
#include <benchmark/benchmark.h>

#include "engine/prefs/memory_preferences.h"
#include "engine/prefs/sqlite_preferences.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "meta/currency.h"
#include "meta/storage.h"
#include "meta/user_commands.h"
#include "support/temp_dir.h"

namespace {

// A player record as the game stores it: both currencies, a couple of
// equipped items and a running bonus.
struct PlayerStore {
  // Members are built in the order declared: itemTypes must stay above storage, and clock and
  // timers above user, since each is handed on by reference or value here.
  explicit PlayerStore(fw::IPreferences& prefs) : storage(prefs, itemTypes) {
    fw::CreateNewUserCommand(storage, user).Execute();
    user.GetItem<fw::CoinsCurrency>()->SetValue(123456.0);
    user.UserModel().EquippedItems = {user.GetItem("Coins"), user.GetItem("Crystals")};
    user.UserModel().SetBonusTime(20.f, 30.0);
  }
  fw::ManualClock clock;
  fw::FrameTimers timers;
  fw::ItemTypes itemTypes;
  fw::Storage storage;
  fw::User user{clock, timers};
};

void BM_LoadPlayerRecord(benchmark::State& state) {
  fw::MemoryPreferences prefs;
  PlayerStore store(prefs);
  store.storage.Save(store.user, "User");
  for (auto _ : state) {
    bool ok = false;
    // The callback writes to a local of this pass, so it must not run after the pass ends.
    store.storage.Load(store.user, "User").Subscribe([&](bool r) { ok = r; });
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LoadPlayerRecord);

void BM_SavePlayerRecordInMemory(benchmark::State& state) {
  fw::MemoryPreferences prefs;
  PlayerStore store(prefs);
  for (auto _ : state) store.storage.Save(store.user, "User");
}
BENCHMARK(BM_SavePlayerRecordInMemory);

// A save as the game makes it: one committed write to the preferences file.
void BM_SavePlayerRecordToDisk(benchmark::State& state) {
  fw::test::TempDir dir;
  std::string error;
  // Opened after dir is made, so the preferences are closed before dir is destroyed.
  auto prefs = fw::SqlitePreferences::Open((dir.path() / "preferences.db").string(), &error);
  if (!prefs) {
    state.SkipWithError(error.c_str());
    return;
  }
  PlayerStore store(*prefs);
  fw::SaveUserCommand save(store.storage, store.user);
  for (auto _ : state) save.Execute();
}
BENCHMARK(BM_SavePlayerRecordToDisk);

}  // namespace
