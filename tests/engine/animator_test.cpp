#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"

namespace fw {
namespace {

class AnimatorClipTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.25f;
  World world;
  GameObject* root = world.CreateObject("Gauge");
  GameObject* bar = world.CreateObject("Bar");
  Animator* animator = nullptr;

  void SetUp() override {
    bar->transform().SetParent(&root->transform());
    animator = root->AddComponent<Animator>();
    AnimationClip fill{.name = "Fill", .length = 1.f};
    fill.curves.push_back({.path = "Bar", .property = "localScale.y", .keys = {{0.f, 0.f}, {1.f, 2.f}}});
    fill.curves.push_back({.path = "Bar", .property = "active", .keys = {{0.f, 0.f}, {0.5f, 1.f}}});
    animator->clips.push_back(fill);
    AnimationClip scrub = fill;
    scrub.name = "Scrub";
    scrub.speed = 0.f;
    animator->clips.push_back(scrub);
    animator->transitions.push_back({.trigger = "Open", .state = "Fill"});
  }
  float Height() const { return bar->transform().localScale().y; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
};

TEST_F(AnimatorClipTest, ATriggerWithATransitionPlaysItsClipFromTheStartAndHoldsTheEnd) {
  animator->SetTrigger("Open");
  EXPECT_EQ(animator->currentState(), "Fill");
  EXPECT_FLOAT_EQ(Height(), 0.f);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(animator->TriggerCount("Open"), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(Height(), 1.f);
  EXPECT_TRUE(bar->activeSelf());
  Frames(6);
  EXPECT_FLOAT_EQ(Height(), 2.f);  // held beyond the last key
}

TEST_F(AnimatorClipTest, AnUnseenWorldLeavesACullingAnimatorsTransformsButRunsItsSwitchesAndTimes) {
  animator->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  int entered = 0;
  animator->onStateEnter.Add([&](const std::string&) { ++entered; });
  world.SetSeen(false);
  animator->SetTrigger("Open");
  Frames(2);  // half way: the bar switched on, its height left where it was
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_FLOAT_EQ(Height(), 1.f);  // as built
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
  // Seen again: posed as the clip stands at once, with no step of the clip lost.
  world.SetSeen(true);
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 1.5f);
  // A clip that ended unseen is posed at its end when the world is next seen.
  world.SetSeen(false);
  Frames(4);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.f);
  EXPECT_FLOAT_EQ(Height(), 1.5f);
  world.SetSeen(true);
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 2.f);
  EXPECT_EQ(entered, 1);  // no state played twice
  // Animators that always animate pose while unseen.
  animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  world.SetSeen(false);
  animator->Play("Fill", 0, 0.25f);
  EXPECT_FLOAT_EQ(Height(), 0.5f);
}

TEST_F(AnimatorClipTest, ConditionTransitionsAreCheckedAgainAfterEveryChangeOfParameterStateOrTransitions) {
  animator->transitions.push_back({.state = "Fill", .from = "Scrub", .conditions = {{.parameter = "go"}}});
  animator->Play("Scrub");
  Frames(3);
  EXPECT_EQ(animator->currentState(), "Scrub");
  animator->SetBool("go", true);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Fill");
  // Back to the state the transition leaves, with the condition still holding.
  animator->Play("Scrub");
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Fill");
  animator->SetBool("go", false);
  animator->Play("Scrub");
  Frames(3);
  EXPECT_EQ(animator->currentState(), "Scrub");
  // A transition added later holds at once (an unset integer reads 0).
  animator->transitions.push_back(
      {.state = "Fill", .conditions = {{.parameter = "n", .mode = ConditionMode::Equals, .threshold = 0.f}}});
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Fill");
}

TEST_F(AnimatorClipTest, PlayAtANormalisedTimePosesAtOnceAndASpeedlessClipStaysThere) {
  animator->Play("Scrub", 0, 0.25f);
  EXPECT_FLOAT_EQ(Height(), 0.5f);
  Frames(3);
  EXPECT_FLOAT_EQ(Height(), 0.5f);
  animator->Play("Fill", 0, 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 1.f);
  // A disabled animator leaves the pose where it stands.
  animator->SetEnabled(false);
  Frames(2);
  EXPECT_FLOAT_EQ(Height(), 1.f);
}

TEST_F(AnimatorClipTest, SwitchedOffItForgetsItsStateUnlessToldToKeepIt) {
  animator->defaultState = "Scrub";
  animator->SetBool("lit", true);
  animator->SetTrigger("Open");
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Scrub");  // back to the entry state
  EXPECT_FALSE(animator->GetBool("lit"));

  animator->keepAnimatorStateOnDisable = true;
  animator->SetBool("lit", true);
  animator->SetTrigger("Open");
  Frames(2);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Fill");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
  EXPECT_TRUE(animator->GetBool("lit"));
  EXPECT_FLOAT_EQ(Height(), 1.f);  // posed where it stood
}

TEST_F(AnimatorClipTest, TransitionsWaitForTheirConditionsAndSourceState) {
  animator->transitions = {
      {.trigger = "Open", .state = "Fill", .conditions = {{.parameter = "unlocked", .mode = ConditionMode::If}}},
      {.state = "Scrub", .from = "Fill", .conditions = {{.parameter = "level", .mode = ConditionMode::Greater, .threshold = 2.f},
                                                       {.parameter = "speed", .mode = ConditionMode::Less, .threshold = 0.5f}}},
  };
  animator->SetTrigger("Open");
  EXPECT_EQ(animator->currentState(), "");  // locked: the trigger waits
  EXPECT_TRUE(animator->IsTriggerSet("Open"));
  animator->SetBool("unlocked", true);
  animator->SetTrigger("Open");
  EXPECT_EQ(animator->currentState(), "Fill");
  animator->SetInteger("level", 2);
  animator->SetFloat("speed", 0.f);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Fill");  // 2 is not greater than 2
  animator->SetInteger("level", 3);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Scrub");
}

class EndOfFill : public Component {
  FW_COMPONENT(EndOfFill)
 public:
  EndOfFill() { RegisterOperation("OnFilled", [this] { ++calls; }); }
  int calls = 0;
};

TEST_F(AnimatorClipTest, ClipsColourTheirTargetAndCallTheirEndEventsOnce) {
  bar->AddComponent<UiImage>();
  AnimationClip& fill = animator->clips[0];
  fill.curves.push_back({.path = "Bar", .property = "color.a", .keys = {{0.f, 0.f}, {1.f, 1.f}}});
  fill.endEvents = {"OnFilled"};
  auto* listener = root->AddComponent<EndOfFill>();
  std::vector<std::string> entered;
  animator->onStateEnter.Add([&](const std::string& s) { entered.push_back(s); });
  animator->SetTrigger("Open");
  Frames(2);
  EXPECT_FLOAT_EQ(bar->GetComponent<UiImage>()->color.a, 0.5f);
  EXPECT_EQ(listener->calls, 0);
  Frames(4);
  EXPECT_EQ(listener->calls, 1);
  EXPECT_EQ(entered, (std::vector<std::string>{"Fill"}));
  EXPECT_TRUE(AnimationCurve::IsKnownProperty("color.r"));
  EXPECT_FALSE(AnimationCurve::IsKnownProperty("color.q"));
}

// The clip keeps the objects it found from one frame to the next: one put in
// the place of a destroyed target is driven in its stead, one moved out from
// under the animator no longer is.
TEST_F(AnimatorClipTest, APlayingClipDrivesWhatStandsAtItsPathNow) {
  animator->SetTrigger("Open");
  Frames(2);
  EXPECT_FLOAT_EQ(Height(), 1.f);
  world.DestroyImmediate(bar);
  bar = world.CreateObject("Bar");
  bar->transform().SetParent(&root->transform());
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 1.5f);
  GameObject* shelf = world.CreateObject("Shelf");
  bar->transform().SetParent(&shelf->transform());
  Frames(1);
  EXPECT_FLOAT_EQ(Height(), 1.5f);
}

}  // namespace
}  // namespace fw
