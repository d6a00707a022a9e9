/*
 * Times one analytics event sent to all back-ends, first with none installed and then with four
 * outboxes in a temporary folder, with the world and the hub set up before the loop so that only
 * the event is measured.
 */
#include <benchmark/benchmark.h>

#include "ads/analytics_installer.h"
#include "ads/tolmar_ads_analytics.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/memory_preferences.h"
#include "sdk/analytics/analytics_outboxes.h"
#include "support/temp_dir.h"

namespace {

// One game event through the hub: six default parameters, the debug line and,
// with back-ends, one flushed outbox line per back-end reached.
void BM_AnalyticsEvent(benchmark::State& state) {
  const bool backends = state.range(0) != 0;
  // Keeps lines below a warning off the console while timing. The level outlives this function, so
  // it is put back to Debug after the loop.
  fw::Log::SetConsoleLevel(fw::LogLevel::Warning);
  fw::test::TempDir dir;
  fw::sdk::AnalyticsOutboxes sdks(dir.path());
  fw::MemoryPreferences prefs;
  fw::World world(fw::WorldServices{.preferences = &prefs});
  // These point into sdks, which is declared before the world and so is destroyed after it.
  fw::AnalyticsBackends all{&sdks.facebook, &sdks.appMetrica, &sdks.firebase, &sdks.appsFlyer};
  fw::InstallAnalytics(world, backends ? all : fw::AnalyticsBackends{}, {});
  world.Frame(1.f / 60.f);
  auto* hub = fw::TolmarAdsAnalytics::Instance(world);
  for (auto _ : state)
    hub->CustomEvent("level_completed", {{"attempts_count", 3}, {"revives_count", 1}},
                     fw::AnalyticsType::All);
  fw::Log::SetConsoleLevel(fw::LogLevel::Debug);
}
BENCHMARK(BM_AnalyticsEvent)->ArgName("backends")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
