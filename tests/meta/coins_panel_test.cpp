#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/json/json_time.h"
#include "engine/reactive/frame_timers.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/currency.h"
#include "meta/fly_items.h"
#include "meta/string_utils.h"
#include "meta/user.h"
#include "engine/render/particle_system.h"

namespace fw {
namespace {

TEST(StringUtilsTest, AmountsShowPlainThenThousandsThenMillions) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{999, "999"},         {1000, "1.00K"},       {1500, "1.50K"}, {999999, "1000.00K"},
               {2500000, "2.50M"},   {0, "0"},              {999.9, "999"},  {-20, "-20"}};
  for (const Case& c : cases) EXPECT_EQ(StringUtils::ToFormatedValue(c.value), c.text) << c.value;
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int32_t{1500}), "1.50K");
  EXPECT_EQ(StringUtils::ToFormatedValue(std::int64_t{3'000'000'000}), "3000.00M");
  EXPECT_EQ(StringUtils::ToFormatedValue(1e300), StringUtils::ToFormatedValue(std::int64_t{9'200'000'000'000'000'000}));
}

// A counter on its own, with the player's coins behind it.
struct CoinsPanelTest : ::testing::Test {
  static constexpr float kDt = 0.1f;
  void SetUp() override {
    auto coinsItem = std::make_shared<CoinsCurrency>();
    coinsItem->SetValue(100);
    user.UserModel().Items.push_back(coinsItem);
    coins = coinsItem.get();
    world.SetService<User>(&user);
    GameObject* panel = world.CreateObject("Coins Panel");
    panel->SetActive(false);
    view = panel->AddComponent<CoinsPanelView>();
    text = world.CreateObject("Amount", &panel->transform())->AddComponent<UiText>();
    fx = world.CreateObject("Sparkle", &panel->transform())->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    view->m_coinsCounters = {text};
    view->increaseFX = fx;
    panel->SetActive(true);
    world.Frame(kDt);
  }
  World world;
  ManualClock clock;
  FrameTimers timers;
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
  const double between = view->text();
  EXPECT_GT(between, 100);
  EXPECT_LT(between, 1600);
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  EXPECT_EQ(text->text, "1.60K");
  fx->Stop();
  fx->Clear();
  coins->SetValue(600);
  EXPECT_FALSE(fx->isPlaying());
  for (int i = 0; i < 20; ++i) world.Frame(kDt);
  EXPECT_EQ(text->text, "600");
}

TEST_F(CoinsPanelTest, AHiddenCounterShowsANewBalanceAtOnce) {
  view->Hide();
  coins->SetValue(2500000);
  EXPECT_EQ(text->text, "2.50M");
  EXPECT_FALSE(fx->isPlaying());
  // Hidden in the middle of a count: the count's end is shown, not a stale step.
  view->Show();
  coins->SetValue(3000000);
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
  EXPECT_TRUE(view->barShown());
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  EXPECT_FALSE(view->barShown());
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST(FlyItemsTest, TheCurveBendsSidewaysHalfWayAndEndsOnItsTarget) {
  const glm::vec3 p{0, 0, 0}, f{0, 100, 0}, forward{0, 0, 1};
  const glm::vec3 c = VectorExtension::FlyControlPoint(p, f, forward, 30, 0);
  EXPECT_FLOAT_EQ(c.y, 50.f);
  EXPECT_FLOAT_EQ(std::abs(c.x), 30.f);
  EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p, c, f, 1.f), f);
  EXPECT_EQ(VectorExtension::GetBezierCurvePoint(p, c, f, 0.f), p);
  // An icon already on its target still gets a sound control point.
  const glm::vec3 same = VectorExtension::FlyControlPoint(f, f, forward, 10, 10);
  EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.y));
}

}  // namespace
}  // namespace fw
