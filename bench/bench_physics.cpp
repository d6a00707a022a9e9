/*
 * Times a tap's path from screen point to physics hit. The setup places a tilted camera over a ten
 * by ten grid of colliders and draws 64 screen points. The loop then cycles through those points,
 * so both building the ray and casting it are measured.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace {

// 100 boxes and spheres with mixed rotations and scales spread over the view
// of a tilted camera; each iteration casts one ray through a screen point, as
// a tap does.
void BM_RaycastAgainst100Colliders(benchmark::State& state) {
  fw::World world;
  world.screen().Resize(1080, 1920);
  fw::GameObject* camObject = world.CreateObject("camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0, 12, -14});
  camObject->transform().SetEulerAngles({40, 0, 0});
  auto* camera = camObject->AddComponent<fw::Camera>();

  // The fixed seed repeats the same scene and taps on every run. The taps are drawn after the
  // colliders from the same generator, so changing the number of draws per collider moves the taps
  // too.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (int i = 0; i < 100; ++i) {
    fw::GameObject* o = world.CreateObject("collider");
    // The integer division picks the row: i = 37 is column 7, row 3, giving x = 4.0 and z = -2.4.
    o->transform().SetPosition({(i % 10 - 4.5f) * 1.6f, unit(rng) * 2.f, (i / 10 - 4.5f) * 1.6f});
    o->transform().SetEulerAngles({unit(rng) * 360.f, unit(rng) * 360.f, unit(rng) * 360.f});
    o->transform().SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 0.5f + unit(rng)});
    if (i % 2)
      o->AddComponent<fw::BoxCollider>();
    else
      o->AddComponent<fw::SphereCollider>();
  }

  std::vector<glm::vec2> taps;
  for (int i = 0; i < 64; ++i) taps.push_back({unit(rng) * 1080.f, unit(rng) * 1920.f});

  fw::Physics& physics = fw::Physics::Of(world);
  size_t n = 0;
  int hits = 0;
  for (auto _ : state) {
    // The mask wraps the index and needs exactly 64 taps: n = 64 goes back to tap 0.
    const fw::Ray ray = camera->ScreenPointToRay(taps[n++ & 63]);
    fw::RaycastHit hit;
    const bool got = physics.Raycast(ray, &hit);
    hits += got;
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAgainst100Colliders);

}  // namespace
