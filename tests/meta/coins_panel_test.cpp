/*
 * Checks how coins are shown and paid out: the text of an amount, the panel that counts towards a
 * new balance, its sparkle, and the icons that fly to a target. The panel tests change the
 * player's currency object and then step the world by hand, so delays and counts are measured in
 * frames. The fly tests place two cameras and a spawner and compare where icons start, where they
 * end and when the two callbacks run. The curve and the ray-plane intersection are also checked
 * alone, with numbers that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/string_utils.h"
#include "meta/ui_particles.h"
#include "engine/ui/ui_image.h"
#include "meta/user.h"
#include "engine/render/particle_system.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/engine_components.h"
#include "engine/camera/camera.h"
#include "meta/meta_components.h"
#include <string>
#include <vector>

namespace fw {
namespace {

TEST(StringUtilsTest, AmountsShowPlainThenThousandsThenMillions) {
  // The unit is chosen from the raw value, before rounding: 999999 is still below a million, so it
  // is divided by 1000 to 999.999 and rounds to "1000.00K". Below a thousand the fraction is
  // dropped, not rounded, so 999.9 reads "999".
  struct Case {
    double value;
    const char* text;
  } cases[] = {{999, "999"},         {1000, "1.00K"},       {1500, "1.50K"}, {999999, "1000.00K"},
               {2500000, "2.50M"},   {0, "0"},              {999.9, "999"},  {-20, "-20"}};
  for (const Case& c : cases) EXPECT_EQ(StringUtils::ToFormatedValue(c.value), c.text) << c.value;
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int32_t{1500}), "1.50K");
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int64_t{3'000'000'000}), "3000.00M");
  // A double too large for 64 bits must read the same as 9.2e18, so it has to be limited before
  // any conversion: casting an out-of-range double to an integer is undefined in C++.
  EXPECT_EQ(StringUtils::ToFormatedValue(1e300), StringUtils::ToFormatedValue(std::int64_t{9'200'000'000'000'000'000}));
}

// A counter on its own, with the player's coins behind it.
struct CoinsPanelTest : ::testing::Test {
  static constexpr float kDt = 0.1f;
  void SetUp() override {
    auto coinsItem = std::make_shared<CoinsCurrency>();
    coinsItem->SetValue(100);
    // The list's shared pointer keeps the currency alive after SetUp returns; the raw `coins`
    // pointer relies on that.
    user.UserModel().Items.push_back(coinsItem);
    coins = coinsItem.get();
    world.SetService<User>(&user);
    GameObject* panel = world.CreateObject("Coins Panel");
    // The panel stays inactive until its counters and effect are assigned, so the view first wakes
    // with its fields complete.
    panel->SetActive(false);
    view = panel->AddComponent<CoinsPanelView>();
    text = world.CreateObject("Amount", &panel->transform())->AddComponent<UiText>();
    fx = world.CreateObject("Sparkle", &panel->transform())->AddComponent<ParticleSystem>();
    // Without this the effect could already be playing, and isPlaying() would prove nothing about
    // a balance change.
    fx->playOnAwake = false;
    view->m_coinsCounters = {text};
    view->increaseFX = fx;
    panel->SetActive(true);
    world.Frame(kDt);
  }
  World world;
  ManualClock clock;
  FrameTimers timers;
  // Built from the clock and the timers, so it must be declared after both.
  User user{clock, timers};
  CoinsCurrency* coins = nullptr;
  CoinsPanelView* view = nullptr;
  UiText* text = nullptr;
  ParticleSystem* fx = nullptr;
};

TEST_F(CoinsPanelTest, AGrowingBalanceCountsUpWithASparkleAndAFallCountsDownWithout) {
  EXPECT_EQ(text->text, "100");
  coins->SetValue(1600);
  EXPECT_TRUE(fx->isPlaying());
  for (int i = 0; i < 5; ++i) world.Frame(kDt);  // the half-second delay
  world.Frame(kDt);
  world.Frame(kDt);
  // Seven frames of 0.1 s have passed: 0.5 s of delay and 0.2 s of counting, so the number must
  // lie strictly between the old and new balances.
  const double between = view->text();
  EXPECT_GT(between, 100);
  EXPECT_LT(between, 1600);
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  EXPECT_EQ(text->text, "1.60K");
  // Ends the sparkle of the rise, so that one seen after the fall could only have been started by
  // the fall.
  fx->Stop();
  fx->Clear();
  coins->SetValue(600);
  EXPECT_FALSE(fx->isPlaying());
  for (int i = 0; i < 20; ++i) world.Frame(kDt);
  EXPECT_EQ(text->text, "600");
}

TEST_F(CoinsPanelTest, TheSparkleIsShownOnTheInterfaceWhereItsParticlesAre) {
  auto* shown = fx->gameObject().AddComponent<UiParticles>();
  // One burst and no steady emission: the particle count can then fall back to zero, which the
  // loop below depends on.
  fx->burst = 5;
  fx->emissionRate = 0.f;
  coins->SetValue(1600);
  world.Frame(kDt);
  ASSERT_GT(fx->particleCount(), 0);
  EXPECT_EQ(shown->shownCount(), fx->particleCount());
  const glm::vec3 origin = fx->transform().position();
  const auto images = fx->gameObject().GetComponentsInChildren<UiImage>();
  ASSERT_EQ(static_cast<int>(images.size()), fx->particleCount());
  const auto* rect = images[0]->gameObject().GetComponent<RectTransform>();
  // A dot's place is the particle's offset from the emitter in world x and y, scaled to interface
  // units.
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(fx->particles()[0].position - origin) * shown->unitsPerWorldUnit);
  // Exactly the live particles have a dot on screen, frame after frame, as
  // the burst dies out and as a smaller one follows.
  auto dotsOn = [&] {
    int on = 0;
    // The true argument brings in inactive images as well, so the active ones have to be counted
    // by their own flag.
    for (UiImage* image : fx->gameObject().GetComponentsInChildren<UiImage>(true)) on += image->gameObject().activeSelf();
    return on;
  };
  for (int i = 0; i < 20; ++i) {
    world.Frame(kDt);
    EXPECT_EQ(dotsOn(), fx->particleCount());
  }
  EXPECT_EQ(shown->shownCount(), 0);
  // The image object outlives its particle: a spare dot is switched off, not destroyed.
  EXPECT_FALSE(images[0]->gameObject().activeSelf());
  fx->burst = 2;
  coins->SetValue(2600);
  int most = 0;
  for (int i = 0; i < 20; ++i) {
    world.Frame(kDt);
    most = std::max(most, fx->particleCount());
    EXPECT_EQ(dotsOn(), fx->particleCount());
    EXPECT_EQ(shown->shownCount(), fx->particleCount());
  }
  // Guards the loop above, whose equalities would also hold as 0 == 0 if the second burst never
  // came.
  EXPECT_GT(most, 0);
}

TEST_F(CoinsPanelTest, AHiddenCounterShowsANewBalanceAtOnce) {
  view->Hide();
  coins->SetValue(2500000);
  // No frame has run since the change, so the text was set directly, without the delay or the
  // count.
  EXPECT_EQ(text->text, "2.50M");
  EXPECT_FALSE(fx->isPlaying());
  // Hidden in the middle of a count: the count's end is shown, not a stale step.
  view->Show();
  coins->SetValue(3000000);
  // 0.7 s takes the counter past its half-second delay and into the count.
  for (int i = 0; i < 7; ++i) world.Frame(kDt);
  view->Hide();
  EXPECT_EQ(text->text, "3.00M");
}

TEST_F(CoinsPanelTest, ASecondShowWithinFiveSecondsKeepsTheBarFiveSecondsFromThen) {
  std::vector<bool> shows;
  view->OnShowCoinsBarEvent.Add([&](bool shown) { shows.push_back(shown); });
  view->ShowCoinsBar();
  for (int i = 0; i < 30; ++i) world.Frame(kDt);
  view->ShowCoinsBar();
  for (int i = 0; i < 45; ++i) world.Frame(kDt);
  // 7.5 s after the first show but only 4.5 s after the second: the first deadline must no longer
  // apply. Ten more frames make it 5.5 s.
  EXPECT_TRUE(view->barShown());
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  EXPECT_FALSE(view->barShown());
  // The second show extends the bar without sending another true.
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST(FlyItemsTest, TheCurveBendsSidewaysHalfWayAndEndsOnItsTarget) {
  const glm::vec3 p{0, 0, 0}, f{0, 100, 0}, forward{0, 0, 1};
  const glm::vec3 c = VectorExtension::FlyControlPoint(p, f, forward, 30, 0);
  EXPECT_FLOAT_EQ(c.y, 50.f);
  // The bend is 30 units to one side of the path; the absolute value leaves the side open.
  EXPECT_FLOAT_EQ(std::abs(c.x), 30.f);
  EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p, c, f, 1.f), f);
  EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p, c, f, 0.f), p);
  // An icon already on its target still gets a sound control point.
  const glm::vec3 same = VectorExtension::FlyControlPoint(f, f, forward, 10, 10);
  // Start and target coincide, so the path has no direction, and normalising a zero vector would
  // give NaN.
  EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.y));
}

// A start camera at the origin and a finish camera 10 units behind it, both
// looking along +Z, and a spawner of world objects between them.
struct FlySpawnerTest : ::testing::Test {
  void SetUp() override {
    RegisterEngineComponents(registry);
    RegisterMetaComponents(registry);
    world.SetService<AssetLibrary>(&library);
    startCamera = world.CreateObject("Start Camera")->AddComponent<Camera>();
    GameObject* finishObject = world.CreateObject("Finish Camera");
    finishObject->transform().SetPosition({0.f, 0.f, -10.f});
    finishCamera = finishObject->AddComponent<Camera>();
    spawner = world.CreateObject("Spawner")->AddComponent<FlyItemsSpawner>();
    GameObject* icon = world.CreateObject("Coin", &spawner->transform());
    icon->AddComponent<FlyItemToUI>();
    spawner->icon = icon;
    // The icon is only the pattern for the flying items, so it is kept inactive itself.
    icon->SetActive(false);
    spawner->m_StartCamera = startCamera->ref<Camera>();
    spawner->m_FinishCamera = finishCamera->ref<Camera>();
    spawner->eFlyItemStartPositionType = EFlyItemStartPositionType::fixedPosition;
    spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::finishPosition;
    spawner->m_SpawnMaxOffset = 0.5f;
    spawner->m_SpawnItemsCount = 3;
    world.Frame(0.f);
  }
  static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
  ComponentRegistry registry;
  AssetLibrary library{"", registry};
  World world;
  Camera* startCamera = nullptr;
  Camera* finishCamera = nullptr;
  FlyItemsSpawner* spawner = nullptr;
};

TEST_F(FlySpawnerTest, IconsSpawnOnThePlaneFacingTheStartCameraAndFlyToWhereItSeesTheTarget) {
  // The target, 30 units in front of the finish camera, is seen by the
  // start camera at the same spot of the view: on the plane z = 10 a third
  // of the way out, on the plane z = -5 behind it (the reversed ray).
  struct Case {
    const char* what;
    glm::vec3 start;
    bool notUseRay;
    // The target is 30 units deep for the finish camera, a slope of 2/30 in x and 1/30 in y. The
    // start camera at the origin follows the same slope: at z = 10 that gives (2/3, 1/3), at z =
    // -5 it gives (-1/3, -1/6).
    glm::vec3 finish;
  } cases[] = {{"plane in front", {0, 0, 10}, false, {2.f / 3, 1.f / 3, 10}},
               {"plane behind the camera", {0, 0, -5}, false, {-1.f / 3, -1.f / 6, -5}},
               {"no ray: straight to the target", {0, 0, 10}, true, {2, 1, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spawner->StartPosition = c.start;
    spawner->FinishFixedPosition = {2, 1, 20};
    int first = 0, last = 0;
    spawner->Play([&] { ++first; }, [&] { ++last; }, c.notUseRay);
    ASSERT_TRUE(spawner->IsPlaying);
    ASSERT_EQ(spawner->m_FlyItemToUI.size(), 3u);
    for (const Ref<FlyItemToUI>& item : spawner->m_FlyItemToUI) {
      ExpectNear(item->finish, c.finish);
      const glm::vec3 p = item->Position();
      EXPECT_NEAR(p.z, c.start.z, 1e-4f);  // on the spawn plane
      EXPECT_LE(glm::length(p - c.start), 0.5f + 1e-4f);
      ExpectNear(item->transform().forward(), startCamera->transform().forward());
    }
    // Three seconds let every icon land. The callbacks hold references to this pass's counters,
    // and the next case needs the spawner idle again.
    for (int i = 0; i < 60; ++i) world.Frame(0.05f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(spawner->IsPlaying);
  }
}

TEST_F(FlySpawnerTest, ATargetThatCannotBeProjectedPaysAtOnceFirstThenLast) {
  // A target on the finish camera itself has no viewport point; a missing
  // camera gives none either.
  for (bool withoutCameras : {false, true}) {
    SCOPED_TRACE(withoutCameras ? "no cameras" : "target on the finish camera");
    spawner->StartPosition = {0, 0, 10};
    spawner->FinishFixedPosition = {0, 0, -10};
    if (withoutCameras) {
      // The cameras are gone for good after this, so this case has to come second.
      world.Destroy(&startCamera->gameObject());
      world.Destroy(&finishCamera->gameObject());
      world.Frame(0.f);
    }
    std::vector<std::string> calls;
    spawner->Play([&] { calls.push_back("first"); }, [&] { calls.push_back("last"); });
    // Both callbacks have run before Play returned, so the payout does not depend on any icon
    // flying.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    EXPECT_FALSE(spawner->IsPlaying);
    EXPECT_TRUE(spawner->m_FlyItemToUI.empty());
    for (int i = 0; i < 20; ++i) world.Frame(0.05f);
    EXPECT_EQ(calls.size(), 2u);
  }
}

TEST(FlySpawnPlaneTest, ARayMeetsThePlaneAheadOrReversedBehindAndNeverAlongIt) {
  Ray ahead({0, 0, 0}, {0, 0, 1});
  EXPECT_FLOAT_EQ(FlyItemsSpawner::IntersectSpawnPlane(&ahead, {0, 0, 4}, {0, 0, 1}), 4.f);
  Ray behind({0, 0, 0}, {0, 0, 1});
  // The ray is passed by pointer because a plane behind it reverses its direction; the distance
  // stays positive, and GetPoint(4) then lands on z = -4.
  EXPECT_FLOAT_EQ(FlyItemsSpawner::IntersectSpawnPlane(&behind, {0, 0, -4}, {0, 0, 1}), 4.f);
  EXPECT_EQ(behind.GetPoint(4.f), glm::vec3(0, 0, -4));
  Ray along({0, 0, 0}, {1, 0, 0});
  // Zero stands for no usable hit, both for a ray parallel to the plane and for one that starts on
  // it.
  EXPECT_EQ(FlyItemsSpawner::IntersectSpawnPlane(&along, {0, 0, 4}, {0, 0, 1}), 0.f);
  Ray onPlane({0, 0, 4}, {0, 0, 1});
  EXPECT_EQ(FlyItemsSpawner::IntersectSpawnPlane(&onPlane, {0, 0, 4}, {0, 0, 1}), 0.f);
}

}  // namespace
}  // namespace fw
