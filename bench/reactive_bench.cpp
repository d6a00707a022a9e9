/*
 * Measures what it costs to push a value through the reactive types: plain subjects, properties,
 * operator chains, the signal bus and frame timers. Each benchmark subscribes its handlers first
 * and then times the emissions, except the one that times subscribing itself. Handlers write to a
 * local that is passed to DoNotOptimize, so their work can't be dropped.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/reactive/reactive.h"

namespace {

void BM_SubjectOnNext(benchmark::State& state) {
  fw::Subject<int> subject;
  long sum = 0;
  for (int i = 0; i < state.range(0); ++i) subject.Subscribe([&sum](int v) { sum += v; });
  int v = 0;
  for (auto _ : state) subject.OnNext(++v);
  benchmark::DoNotOptimize(sum);
  // Counts deliveries, not emissions: with 16 subscribers one OnNext is 16 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(16);

void BM_ReactivePropertySetValue(benchmark::State& state) {
  fw::ReactiveProperty<double> coins(0.0);
  double seen = 0;
  for (int i = 0; i < 4; ++i) coins.Subscribe([&seen](double v) { seen = v; });
  double v = 0;
  // The value rises on every pass, so each call is a real change and not a repeat of the last
  // value.
  for (auto _ : state) coins.SetValue(v += 1.0);
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ReactivePropertySetValue);

void BM_OperatorChainOnNext(benchmark::State& state) {
  fw::Subject<int> subject;
  long sum = 0;
  // Values 1 to 7 show the paths: 4 is filtered out, the rest halve to 0, 1, 1, 2, 3, 3, and the
  // repeats are dropped, leaving 0, 1, 2, 3.
  subject.Where([](int v) { return v % 4 != 0; })
      .Select([](int v) { return v / 2; })
      .DistinctUntilChanged()
      .Subscribe([&sum](int v) { sum += v; });
  int v = 0;
  for (auto _ : state) subject.OnNext(++v);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_OperatorChainOnNext);

// Subscribe then dispose while 100 others stay subscribed.
void BM_SubscribeDispose(benchmark::State& state) {
  fw::Subject<int> subject;
  for (int i = 0; i < 100; ++i) subject.Subscribe([](int) {});
  for (auto _ : state) {
    fw::Disposable d = subject.Subscribe([](int) {});
    d.Dispose();
  }
}
BENCHMARK(BM_SubscribeDispose);

struct PingSignal {
  int value;
};

void BM_SignalBusFire(benchmark::State& state) {
  fw::SignalBus bus;
  long sum = 0;
  for (int i = 0; i < 8; ++i)
    bus.Subscribe<PingSignal>([&sum](const PingSignal& s) { sum += s.value; });
  for (auto _ : state) bus.Fire(PingSignal{1});
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalBusFire);

// One frame of 1000 running intervals, each emitting every 4th frame.
void BM_FrameTimersTick(benchmark::State& state) {
  fw::FrameTimers timers;
  long ticks = 0;
  std::vector<fw::Disposable> subs;
  // All intervals start before the first tick with the same period, so they fall due together: the
  // cost comes in bursts, and the result is an average over quiet and busy frames.
  for (int i = 0; i < 1000; ++i) {
    subs.push_back(fw::Interval(timers, 4.0f / 60.0f).Subscribe([&ticks](long) { ++ticks; }));
  }
  for (auto _ : state) timers.Tick(1.0f / 60.0f, 1.0f / 60.0f);
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameTimersTick);

}  // namespace
