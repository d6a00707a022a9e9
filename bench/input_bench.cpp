#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace {

// A busy multi-touch frame: every finger reports several moves per frame.
void BM_InputFrameTenFingers(benchmark::State& state) {
  fw::Input input;
  constexpr int kFingers = 10;
  for (int f = 0; f < kFingers; ++f) input.PushTouch(f, fw::TouchEventKind::Down, {f * 10.0f, 0});
  input.BeginFrame(1.0f / 60.0f);
  float y = 0.0f;
  for (auto _ : state) {
    for (int f = 0; f < kFingers; ++f)
      for (int m = 0; m < 3; ++m) input.PushTouch(f, fw::TouchEventKind::Move, {f * 10.0f, ++y});
    input.PushPointerMove({y, y});
    input.BeginFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(input.GetTouch(kFingers - 1).deltaPosition);
  }
}
BENCHMARK(BM_InputFrameTenFingers);

// The headless host's per-frame cost while a script plays taps and drags.
void BM_ScriptedInputFrame(benchmark::State& state) {
  fw::Input input;
  fw::ScriptedInput script(input);
  for (auto _ : state) {
    if (script.Idle()) {
      script.Tap({10, 10});
      script.Drag({0, 0}, {300, 100}, 8);
    }
    script.Step(1.0f / 60.0f);
    input.BeginFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(input.GetMouseButton(0));
  }
}
BENCHMARK(BM_ScriptedInputFrame);

}  // namespace
