#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// A component with a little per-frame work, like a typical game behaviour.
class Spinner : public fw::Component {
  FW_COMPONENT(Spinner)
 public:
  float speed = 90.f;

 protected:
  void Update() override {
    angle_ += speed * world().time().deltaTime;
    if (angle_ > 360.f) angle_ -= 360.f;
  }

 private:
  float angle_ = 0.f;
};

// A component that only holds data (a renderer, a collider, a label): most of
// a scene's components are like this and have no per-frame step.
class Prop : public fw::Component {
  FW_COMPONENT(Prop)
 public:
  float weight = 1.f;
};

fw::Routine Tick(int* n) {
  while (true) {
    ++*n;
    co_await fw::Wait::Seconds(0.1f);
  }
}

void BM_FrameWith1000ActiveComponents(benchmark::State& state) {
  fw::World world;
  int ticks = 0;
  for (int i = 0; i < 100; ++i) {
    fw::GameObject* parent = world.CreateObject("group");
    for (int k = 0; k < 9; ++k) world.CreateObject("child", &parent->transform())->AddComponent<Spinner>();
    auto* s = parent->AddComponent<Spinner>();
    if (i % 10 == 0) s->StartRoutine(Tick(&ticks));
  }
  world.Frame(1.f / 60.f);
  for (auto _ : state) world.Frame(1.f / 60.f);
  benchmark::DoNotOptimize(ticks);
  state.counters["components"] = 1000;
}
BENCHMARK(BM_FrameWith1000ActiveComponents);

// The same 1,000 active components as a scene has them: one in ten has a
// per-frame step, the others only hold data.
void BM_FrameWith1000MixedComponents(benchmark::State& state) {
  fw::World world;
  int ticks = 0;
  for (int i = 0; i < 100; ++i) {
    fw::GameObject* parent = world.CreateObject("group");
    for (int k = 0; k < 9; ++k) world.CreateObject("child", &parent->transform())->AddComponent<Prop>();
    auto* s = parent->AddComponent<Spinner>();
    if (i % 10 == 0) s->StartRoutine(Tick(&ticks));
  }
  world.Frame(1.f / 60.f);
  for (auto _ : state) world.Frame(1.f / 60.f);
  benchmark::DoNotOptimize(ticks);
  state.counters["components"] = 1000;
  state.counters["updating"] = 100;
}
BENCHMARK(BM_FrameWith1000MixedComponents);

}  // namespace
