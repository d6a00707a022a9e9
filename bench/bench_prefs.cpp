#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/sqlite_preferences.h"

namespace {

namespace fs = std::filesystem;

enum class WriteKind { Int, String };

// One committed write, as the game does for a counter or a small record. The
// folder is under TMPDIR, so point it at the storage you want to measure.
void BM_PreferenceWrite(benchmark::State& state, WriteKind kind) {
  std::string dir = (fs::temp_directory_path() / "fw-bench-prefs-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  {
    std::string error;
    auto prefs = fw::SqlitePreferences::Open(dir + "/prefs.db", &error);
    if (!prefs) {
      state.SkipWithError(error.c_str());
    } else {
      std::string record(256, 'r');
      int n = 0;
      for (auto _ : state) {
        if (kind == WriteKind::Int) {
          prefs->SetInt("counter", ++n);
        } else {
          record[0] = static_cast<char>('a' + (++n % 26));
          prefs->SetString("record", record);
        }
      }
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK_CAPTURE(BM_PreferenceWrite, SetInt, WriteKind::Int)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PreferenceWrite, SetString, WriteKind::String)->Unit(benchmark::kMicrosecond);

}  // namespace
