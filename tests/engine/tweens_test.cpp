/*
 * Runs tweens with coarse 0.1 s frames, so that progress falls on simple fractions, and checks
 * their values, callbacks and removal. Tweens belong to a World and advance in its Frame.
 */
#include <gtest/gtest.h>

#include "engine/animation/tweens.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace fw {
namespace {

constexpr float kTweenDt = 0.1f;

TEST(TweensTest, ValuesWaitForTheirDelayFollowTheirEaseAndCompleteOnce) {
  World world;
  Tweens& tweens = Tweens::Of(world);
  std::vector<float> seen;
  int completed = 0;
  // Two frames of delay pass without a callback, then progress goes 0.25, 0.5, 0.75, 1. Ten frames
  // are run where six suffice, so a second completion would show.
  tweens.Value(0.4f, [&](float p) { seen.push_back(p); }, [&] { ++completed; }, Ease::QuadOut, 0.2f);
  for (int i = 0; i < 10; ++i) world.Frame(kTweenDt);
  ASSERT_EQ(seen.size(), 4u);  // 0.2 s of delay, then four steps
  EXPECT_NEAR(seen[0], 1.f - 0.75f * 0.75f, 1e-4f);  // out-quadratic at a quarter
  EXPECT_FLOAT_EQ(seen.back(), 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.count(), 0);
}

TEST(TweensTest, ASizeTweenShrinksToItsTargetAndKilledOrOrphanedTweensNeverComplete) {
  World world;
  Tweens& tweens = Tweens::Of(world);
  GameObject* entry = world.CreateObject("Entry");
  auto* rect = entry->AddComponent<RectTransform>();
  rect->sizeDelta = {400.f, 100.f};
  bool done = false;
  int updates = 0;
  tweens.Size(*rect, {0.f, 0.f}, 0.5f, [&] { done = true; }, Ease::Linear, [&] { ++updates; });
  for (int i = 0; i < 3; ++i) world.Frame(kTweenDt);
  // Three of five steps: 400 * (1 - 0.6) = 160.
  EXPECT_NEAR(rect->sizeDelta.x, 160.f, 1e-3f);
  EXPECT_FALSE(done);
  for (int i = 0; i < 2; ++i) world.Frame(kTweenDt);
  EXPECT_EQ(rect->sizeDelta, glm::vec2(0.f));
  EXPECT_TRUE(done);
  EXPECT_EQ(updates, 5);

  int late = 0;
  // A null update callback is allowed for a tween that only completes.
  Tweens::Id killed = tweens.Value(1.f, nullptr, [&] { ++late; });
  tweens.Kill(killed);
  // Kill also resets the caller's id to 0.
  EXPECT_EQ(killed, 0u);
  GameObject* gone = world.CreateObject("Gone");
  tweens.LocalPosition(*gone, {1.f, 2.f, 3.f}, 0.3f, [&] { ++late; });
  world.Destroy(gone);
  // A full second, long enough for both tweens to have completed had they lived on.
  for (int i = 0; i < 10; ++i) world.Frame(kTweenDt);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(tweens.count(), 0);
}

}  // namespace
}  // namespace fw
