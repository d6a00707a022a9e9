#include <gtest/gtest.h>

#include <cmath>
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
#include "frame/loading/splash_fade.h"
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

// The frame the start has loaded, the bar is full and the fade begins,
// whatever the bar showed; the fade then takes its own length.
TEST(SplashFadeTest, TheFadeBeginsTheFrameTheStartHasLoadedWithTheBarFull) {
  constexpr float kDt = 1.f / 60.f;
  struct Case {
    const char* name;
    float fadeTime;
    int framesBeforeDone;  // loading frames, the progress stopping short at 0.4
    int framesToGo;        // from the frame the start loaded to the last frame shown
  };
  const Case cases[] = {
      {"a tenth of a second", 0.1f, 30, 6},
      {"a quarter", 0.25f, 30, 15},
      {"no fade", 0.f, 30, 1},
      {"loaded on the first frame", 0.1f, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplashFade fade(c.fadeTime, 15.f);
    float last = 0.f;
    for (int i = 0; i < c.framesBeforeDone; ++i) {
      const SplashFade::Frame f = fade.Step(kDt, 0.4f, false);
      EXPECT_GE(f.bar, last);
      EXPECT_LE(f.bar, 0.4f);
      EXPECT_EQ(f.alpha, 1.f);
      EXPECT_FALSE(f.gone);
      last = f.bar;
    }
    EXPECT_FALSE(fade.fading());
    int frames = 0;
    SplashFade::Frame f;
    float alpha = 1.f;
    do {
      f = fade.Step(kDt, 1.f, true);
      ++frames;
      EXPECT_FLOAT_EQ(f.bar, 1.f) << "frame " << frames;
      EXPECT_TRUE(fade.fading());
      EXPECT_LT(f.alpha, alpha) << "the fade begins at once and never stands still";
      EXPECT_FALSE(f.timedOut);
      alpha = f.alpha;
    } while (!f.gone && frames < 100);
    EXPECT_EQ(frames, c.framesToGo);
    EXPECT_FLOAT_EQ(f.alpha, 0.f);
  }
}

// While the start loads the bar sweeps after the progress; a start that never
// finishes leaves at the time limit, said once; broken steps change nothing.
TEST(SplashFadeTest, TheBarEasesWhileLoadingAndAStuckStartLeavesAtTheLimit) {
  SplashFade fade(0.1f, 1.f);
  SplashFade::Frame f = fade.Step(0.05f, 0.5f, false);
  EXPECT_GT(f.bar, 0.f);
  EXPECT_LT(f.bar, 0.5f);
  const float eased = f.bar;
  f = fade.Step(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), false);
  EXPECT_FLOAT_EQ(f.bar, eased);
  f = fade.Step(0.05f, 0.1f, false);  // a progress below the bar does not pull it back
  EXPECT_FLOAT_EQ(f.bar, eased);
  int timedOut = 0;
  for (int i = 0; i < 40 && !f.gone; ++i) {
    f = fade.Step(0.05f, 0.5f, false);
    timedOut += f.timedOut ? 1 : 0;
  }
  EXPECT_TRUE(f.gone);
  EXPECT_EQ(timedOut, 1);
  EXPECT_LE(f.bar, 0.5f) << "a start that did not load is not shown as loaded";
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
  const float fadeTime = splash->fadeTime;

  float last = -1.f;
  bool sawBootOnly = false;
  int frames = 0;
  int fadeFrom = -1;  // the frame the fade began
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
    if (splash->fading() && fadeFrom < 0) fadeFrom = frames;
    if (splash->fading()) {
      EXPECT_TRUE(splash->progress()->done());
      EXPECT_FLOAT_EQ(shown, 1.f) << "the bar is full once the fade has begun";
    }
    runner.Frame();
  }
  EXPECT_TRUE(sawBootOnly);
  EXPECT_FALSE(object) << "the splash stayed";
  EXPECT_LT(frames, 120);
  // Once the game is there it is on screen a fade's length later.
  ASSERT_GE(fadeFrom, 0);
  EXPECT_LE(frames - fadeFrom, static_cast<int>(std::ceil(fadeTime / kDt)) + 1);
  EXPECT_FLOAT_EQ(last, 1.f);
  EXPECT_NE(app.manager(), nullptr);
}

}  // namespace
}  // namespace fw
