/*
 * Times the two random choices behind a level, which bombs are drawn and how a bomb's modules are
 * ordered, with inputs prepared outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/random/random.h"
#include "game/level_selection.h"

namespace {

// Drawing until a new index comes up costs most when the whole pool is taken.
void BM_DrawMaxRankBombs(benchmark::State& state) {
  std::vector<std::string> pool;
  for (int i = 0; i < state.range(0); ++i) pool.push_back("bombs/bomb_" + std::to_string(i));
  const int count = static_cast<int>(state.range(1));
  int levelId = 0;
  // The level id rises each pass, so the timing covers many draws, not one repeated.
  for (auto _ : state) benchmark::DoNotOptimize(fw::DrawMaxRankBombs(pool, count, levelId++));
}
// Pool size, then count: {60, 3} takes a few, {60, 60} the whole pool.
BENCHMARK(BM_DrawMaxRankBombs)->Args({60, 3})->Args({60, 60})->Args({1000, 1000});

void BM_RandomizeModuleOrder(benchmark::State& state) {
  fw::Random rng(7);
  const std::vector<int> mandatory{1, 4};
  for (auto _ : state) benchmark::DoNotOptimize(fw::RandomizeModuleOrder(4, 8, mandatory, rng));
}
BENCHMARK(BM_RandomizeModuleOrder);

}  // namespace
