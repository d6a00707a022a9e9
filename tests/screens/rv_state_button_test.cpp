/*
 * Tests the button that offers bonus time: the text of its countdown, the objects it switches with
 * the player's bonus flag, and the shipped template. The fixture builds a small button by hand and
 * moves two times separately: the manual clock decides how much bonus is left, while world frames
 * decide when the text is refreshed. A test therefore advances the clock first and then runs
 * frames to see the new text. The last test repeats the main steps on the real asset.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_text.h"
#include "root/game_app.h"
#include "meta/user.h"
#include "screens/rv_state_button.h"

namespace fw {
namespace {

using namespace std::chrono_literals;

TEST(RvStateButtonTextTest, ShowsMinutesAndSecondsWithoutTheHours) {
  // Only the minutes within the hour are shown, and fractions are cut off: 29:59.999 stays 29:59,
  // and a full 2 hours reads 00:00 just like no time at all.
  struct Case {
    TickDuration left;
    const char* text;
  } cases[] = {
      {1h + 5min + 3s, "05:03"},
      {29min + 59s + 999ms, "29:59"},
      {59s, "00:59"},
      {2h, "00:00"},
      {TickDuration::zero(), "00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RvStateButton::LeftTimeText(c.left), c.text) << c.left.count();
}

struct RvStateButtonTest : ::testing::Test {
  void SetUp() override {
    world.SetService<User>(&user);
    GameObject* root = world.CreateObject("Bonus Button");
    // The root stays inactive until the fields below are filled, because activation makes the
    // button apply the current flag to those lists.
    root->SetActive(false);
    button = root->AddComponent<RvStateButton>();
    active = world.CreateObject("Active", &root->transform());
    inactive = world.CreateObject("Not Active", &root->transform());
    free = world.CreateObject("Free", &root->transform());
    text = world.CreateObject("Left", &active->transform())->AddComponent<UiText>();
    // A marker text: as long as it is still there, the button has not written a countdown.
    text->text = "--:--";
    button->m_bonusActiveDummies = {active};
    button->m_bonusNotActiveDummies = {inactive};
    button->m_freeAvailableDummies = {free};
    button->m_bonusActiveLeftTime = text;
  }
  // Four frames of a quarter second make one second. They do not move the manual clock, so the
  // time left changes only through Advance.
  void Seconds(int n) {
    for (int i = 0; i < n * 4; ++i) world.Frame(0.25f);
  }
  struct Shown {
    bool active, inactive, free;
    bool operator==(const Shown&) const = default;
  };
  Shown shown() const { return {active->activeSelf(), inactive->activeSelf(), free->activeSelf()}; }

  // The order of these members matters: the world keeps the clock's address and the user is built
  // from the world, so each must be constructed after the one it uses and destroyed before it.
  ManualClock clock;
  World world{WorldServices{.clock = &clock}};
  User user{world.clock(), world.timers()};
  RvStateButton* button = nullptr;
  GameObject *active = nullptr, *inactive = nullptr, *free = nullptr;
  UiText* text = nullptr;
};

TEST_F(RvStateButtonTest, FollowsTheBonusFlagCountsDownEverySecondAndMarksOnlyTheFirstBonusFree) {
  button->gameObject().SetActive(true);
  EXPECT_EQ(shown(), (Shown{false, true, true}));  // never had a bonus: the first is free

  // The second argument is in minutes. 66 minutes less the 57 seconds below leave 1:05:03, shown
  // as 05:03.
  user.UserModel().SetBonusTime(30.f, 66.0);
  EXPECT_EQ(shown(), (Shown{true, false, false}));
  clock.Advance(std::chrono::seconds(57));  // 1 h 5 min 3 s left
  world.Frame(0.25f);
  world.Frame(0.25f);
  world.Frame(0.25f);
  EXPECT_EQ(text->text, "--:--");  // the first refresh comes after a second
  // The fourth quarter completes the first second, and the text is written for the first time.
  world.Frame(0.25f);
  EXPECT_EQ(text->text, "05:03");
  clock.Advance(std::chrono::seconds(4));
  Seconds(1);
  EXPECT_EQ(text->text, "04:59");

  // The bonus ends: the button shows the offer again, without the free mark.
  clock.Advance(std::chrono::minutes(66));
  // Passing time does not reach the button until the flag is refreshed; then its objects switch at
  // once, without a frame.
  user.UserModel().RefreshBonusTimeActiveState();
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  const std::string last = text->text;
  Seconds(3);
  EXPECT_EQ(text->text, last);  // no count-down without a bonus
}

TEST_F(RvStateButtonTest, AnInactiveButtonNeitherFollowsTheFlagNorCounts) {
  button->gameObject().SetActive(true);
  button->gameObject().SetActive(false);
  user.UserModel().SetBonusTime(30.f, 30.0);
  Seconds(2);
  // The flag changed while the button was inactive, so the objects still stand as the first
  // activation left them.
  EXPECT_EQ(shown(), (Shown{false, true, true}));
  EXPECT_EQ(text->text, "--:--");
  button->gameObject().SetActive(true);  // the current flag at once
  EXPECT_EQ(shown(), (Shown{true, false, false}));
}

// The shipped button builds, and its parts follow the player's bonus.
TEST(RvStateButtonTemplateTest, TheShippedButtonFollowsThePlayersBonus) {
  ManualClock clock;
  World world{WorldServices{.clock = &clock}};
  GameApp app(world, FW_SOURCE_DIR "/assets");
  std::string error;
  GameObject* root = app.assets().Instantiate(world, "ui/bonus_time_button", nullptr, &error);
  ASSERT_NE(root, nullptr) << error;
  auto* button = root->GetComponent<RvStateButton>();
  ASSERT_NE(button, nullptr);
  // The size checks are fatal because the first element of each list is taken below.
  ASSERT_EQ(button->m_bonusActiveDummies.size(), 1u);
  ASSERT_EQ(button->m_freeAvailableDummies.size(), 1u);
  ASSERT_NE(button->m_bonusActiveLeftTime, nullptr);
  GameObject* active = button->m_bonusActiveDummies[0];
  GameObject* free = button->m_freeAvailableDummies[0];
  EXPECT_FALSE(active->activeSelf());
  EXPECT_TRUE(free->activeInHierarchy());
  app.user().UserModel().SetBonusTime(30.f, 30.0);
  EXPECT_TRUE(active->activeInHierarchy());
  EXPECT_FALSE(free->activeInHierarchy());
  // One second of frames triggers the first refresh. The manual clock has not moved, so the full
  // 30 minutes are still left.
  for (int i = 0; i < 4; ++i) world.Frame(0.25f);
  EXPECT_EQ(button->m_bonusActiveLeftTime->text, "30:00");
}

}  // namespace
}  // namespace fw
