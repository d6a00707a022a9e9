#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preferences.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "frame/loading/loading_progress.h"
#include "frame/loading/splash_screen.h"
#include "root/game_app.h"

namespace fw {
namespace {

TEST(LoadingProgressTest, TheBootWaitTakesItsShareAndEachExpectedSceneAnEqualPart) {
  LoadingProgress p({"A", "B", "C", "D", "A"}, 0.2f);  // "A" twice is waited for once
  EXPECT_FLOAT_EQ(p.fraction(), 0.f);
  p.Boot(0.5f);
  EXPECT_FLOAT_EQ(p.fraction(), 0.1f);
  p.Boot(0.25f);  // never back
  EXPECT_FLOAT_EQ(p.fraction(), 0.1f);
  p.Boot(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(p.fraction(), 0.1f);
  p.SceneLoaded("A");  // the first scene ends the boot wait
  EXPECT_FLOAT_EQ(p.fraction(), 0.2f + 0.8f / 4.f);
  for (const char* ignored : {"A", "Unknown", ""}) p.SceneLoaded(ignored);
  EXPECT_FLOAT_EQ(p.fraction(), 0.4f);
  EXPECT_FALSE(p.done());
  for (const char* name : {"C", "B", "D"}) p.SceneLoaded(name);
  EXPECT_TRUE(p.done());
  EXPECT_FLOAT_EQ(p.fraction(), 1.f);

  LoadingProgress nothing({}, 2.f);  // nothing to wait for is done at once
  EXPECT_TRUE(nothing.done());
  EXPECT_FLOAT_EQ(nothing.fraction(), 1.f);
}

// The shipped start: the splash is there from the first frame, its bar only
// grows while the scenes come in, and it fades out once the game is loaded.
TEST(SplashTest, TheBarFollowsTheStartFromTheFirstFrameAndTheSplashLeavesOnceTheGameIsThere) {
  constexpr float kDt = 1.f / 60.f;
  MemoryPreferences prefs;
  prefs.SetInt("tutorial", 1);
  ManualClock clock;
  SeededRandomSource random{7};
  World world(WorldServices{.clock = &clock, .random = &random, .preferences = &prefs});
  GameApp app(world, FW_SOURCE_DIR "/assets", GameAppOptions{});
  headless::HeadlessRunner runner(world, kDt);
  std::vector<std::string> errors;
  ASSERT_TRUE(app.Boot(&errors));
  for (const auto& e : errors) ADD_FAILURE() << e;

  runner.Frame();
  auto* splash = world.FindObjectOfType<SplashScreen>(true);
  ASSERT_NE(splash, nullptr);
  ASSERT_NE(splash->fill, nullptr);
  ASSERT_NE(splash->group, nullptr);
  EXPECT_FALSE(splash->group->blocksRaycasts);
  // The first frame is the bare background; the face comes with the second.
  EXPECT_FALSE(splash->group->gameObject().activeInHierarchy());
  runner.Frame();
  EXPECT_TRUE(splash->group->gameObject().activeInHierarchy());
  Ref<GameObject> object = splash->gameObject().ref();

  float last = -1.f;
  bool sawBootOnly = false;
  int frames = 0;
  for (; object && frames < 600; ++frames) {
    const float shown = splash->shown();
    EXPECT_GE(shown, last) << "frame " << frames;
    EXPECT_LE(shown, splash->progress()->fraction() + 1e-6f);
    EXPECT_FLOAT_EQ(splash->fill->anchorMax.x, shown);
    last = shown;
    const bool onBoot = world.GetSceneByName("Boot") != nullptr;
    if (onBoot) {
      EXPECT_LT(splash->progress()->fraction(), splash->bootShare + 1e-6f);
      sawBootOnly = sawBootOnly || shown > 0.f;
    }
    if (splash->fading()) {
      EXPECT_TRUE(splash->progress()->done());
    }
    runner.Frame();
  }
  EXPECT_TRUE(sawBootOnly);
  EXPECT_FALSE(object) << "the splash stayed";
  EXPECT_LT(frames, 120);
  EXPECT_FLOAT_EQ(last, 1.f);
  EXPECT_NE(app.manager(), nullptr);
}

}  // namespace
}  // namespace fw
