// The heap after a long session: the simulator's bot plays a returning
// player (a saved game from a first 10 minutes of play) for 8 hours of game
// time, and the heap in use is read after its first 10 minutes and at the
// end. A session whose memory is flat ends within a MiB of the 10-minute
// figure; the counters give both figures and the growth, and the growth of
// the heap's floor (its least value over the first and the last half hour),
// which the level on screen at either reading does not sway.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "sim/sim_app.h"
#include "support/temp_dir.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Bytes the allocator has handed out and not had back (small blocks and
// mapped ones alike).
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Resident pages of the process.
double Resident() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0;
}

fw::sim::SimOptions Play(const std::string& dataDir, double seconds) {
  fw::sim::SimOptions o;
  o.dataDir = dataDir;
  o.seed = 5;
  o.autoplay = true;
  o.seconds = seconds;
  return o;
}

void BM_HeapAfterLongRun(benchmark::State& state) {
  const double hours = static_cast<double>(state.range(0));
  for (auto _ : state) {
    fw::test::TempDir data;
    std::ostringstream out, err;
    // The saved game the returning player comes back to.
    if (fw::sim::Run(Play(data.str(), 600.0), out, err) != 0) {
      state.SkipWithError(("the first session failed: " + err.str()).c_str());
      return;
    }
    fw::sim::SimOptions o = Play(data.str(), hours * 3600.0);
    const std::int64_t tenMinutes = static_cast<std::int64_t>(600.0 / o.dt);
    const std::int64_t last = static_cast<std::int64_t>(o.seconds / o.dt);
    const std::int64_t halfHour = static_cast<std::int64_t>(1800.0 / o.dt);
    const std::int64_t tenSeconds = static_cast<std::int64_t>(10.0 / o.dt);
    double heapAt10 = 0.0, heapAtEnd = 0.0, rssAt10 = 0.0, rssAtEnd = 0.0;
    // The heap follows the level being played (its bomb, its screens); its
    // least value over half an hour is what stays, and should not climb.
    double firstFloor = 0.0, lastFloor = 0.0;
    o.afterFrame = [&](std::int64_t frame) {
      if (frame == tenMinutes) heapAt10 = HeapInUse(), rssAt10 = Resident();
      if (frame == last) heapAtEnd = HeapInUse(), rssAtEnd = Resident();
      if (frame % tenSeconds != 0 || frame < tenMinutes) return;
      const double heap = HeapInUse();
      if (frame < tenMinutes + halfHour) firstFloor = firstFloor == 0.0 ? heap : std::min(firstFloor, heap);
      if (frame > last - halfHour) lastFloor = lastFloor == 0.0 ? heap : std::min(lastFloor, heap);
    };
    if (fw::sim::Run(o, out, err) != 0 || heapAtEnd == 0.0) {
      state.SkipWithError(("the long session failed: " + err.str()).c_str());
      return;
    }
    state.counters["heap_10min_MiB"] = heapAt10 / kMiB;
    state.counters["heap_end_MiB"] = heapAtEnd / kMiB;
    state.counters["heap_growth_KiB"] = (heapAtEnd - heapAt10) / 1024.0;
    state.counters["rss_growth_KiB"] = (rssAtEnd - rssAt10) / 1024.0;
    state.counters["heap_floor_growth_KiB"] = (lastFloor - firstFloor) / 1024.0;
  }
}
// Hours of play after the first ten minutes' reading.
BENCHMARK(BM_HeapAfterLongRun)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
