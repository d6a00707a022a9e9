/*
 * Plays hold, press and covered button modules built from the shipped templates, sending touches
 * or mouse input and checking looks, sounds and reports. The hold tests share one boot with a
 * fixed frame step, so a held time is a number of frames and the limit can be tested at equality.
 * The press tests boot in their own bodies, some several times. CountReports has to follow each
 * boot, since it hooks the newly created module, while its counters live in the fixture and add up
 * across boots until they are reset.
 */
#include <gtest/gtest.h>

#include "buttons_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "modules/button_dial_helpers.h"
#include "modules/button_module_script.h"
#include "modules/covered_button_module_script.h"

namespace fw {
namespace {

using test::ButtonModuleFixture;
using J = nlohmann::ordered_json;

class HoldButtonTest : public ButtonModuleFixture {
 protected:
  void SetUp() override {
    BootWith(ShippedModule("hold_button_blue"), "ButtonModuleScript");
    button = &M<ButtonModuleScript>();
    CountReports(*button);
    // Quarter-second frames from a round clock: held times are exact.
    world->time().time = 64.0;
    // Both 64 and 0.25 are exact in binary, so adding frames leaves no rounding error that could
    // tip a hold of exactly 2 s over the limit.
    runner->SetDt(0.25f);
    Frames(1);
  }
  // Plays a whole press and release; the extra frame at the end lets the module judge the hold
  // before the test looks at it.
  void HoldFor(glm::vec2 p, float seconds, bool touch = true) {
    runner->script().Hold(p, seconds, touch);
    runner->UntilScriptIdle();
    Frames(1);
  }
  std::string Readout() { return modules::TextOf(button->holdingTimeTxt); }
  AudioSource& Hum() { return *button->holdButtonAudio; }
  ButtonModuleScript* button = nullptr;
};

TEST_F(HoldButtonTest, AHoldOfExactlyTimeToHoldFailsAndTheNextLongerHoldSucceeds) {
  // The hold lengths and fractions in these tests rest on this limit of 2 s.
  ASSERT_EQ(button->timeToHold, 2.f);
  ASSERT_EQ(button->moduleType, ModuleType::HoldButton);
  const glm::vec2 p = At(&button->gameObject());
  // Eight frames of 0.25 s make exactly 2 s. The hold has to be longer than the limit, not equal
  // to it, so this one fails.
  HoldFor(p, 2.f);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(button->completed);
  EXPECT_TRUE(button->partState[0]->activeSelf());  // idle look back
  EXPECT_FALSE(button->usedState->activeSelf());
  EXPECT_FALSE(Hum().isPlaying());

  HoldFor(p, 2.25f);  // one frame longer
  // Still the one failure from the first hold; a failed hold leaves the button ready for another
  // try.
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(Readout(), "OK");
  EXPECT_TRUE(button->usedState->activeSelf());
  EXPECT_FALSE(button->gameObject().GetComponent<Collider>()->enabled());
  // Two holds but one press sound: the failed hold plays none.
  EXPECT_EQ(Played("press_button"), 1);
  EXPECT_EQ(Hum().played().size(), 2u);  // once per hold
  // The completion glow bursts sparks in the button's colour, once.
  auto* sparks = button->pressParticles->GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->startColor, button->imageColor);
  EXPECT_EQ(sparks->playCount(), 1);
}

TEST_F(HoldButtonTest, ThePointerIsJudgedTheSameWay) {
  const glm::vec2 p = At(&button->gameObject());
  // The last argument, false, sends the mouse pointer instead of a finger.
  HoldFor(p, 2.f, false);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(button->completed);
  // A press beside the button that is let go on it is no hold.
  runner->script().Drag(p - glm::vec2(0.f, 100.f), p, 12, false);
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_EQ(failures, 1);
  HoldFor(p, 2.25f, false);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(failures, 1);
}

TEST_F(HoldButtonTest, ReadoutBarAndHumFollowTheHold) {
  EXPECT_EQ(Readout(), "0.0");
  const glm::vec2 p = At(&button->gameObject());
  Press(p);
  // Press has already run one frame, so this is the second: 2 * 0.25 = 0.5 s.
  Frames(1);  // held for two frames
  EXPECT_EQ(Readout(), "0.5");
  ASSERT_TRUE(button->holdProgressionBar->gameObject().activeSelf());
  // The cutoff falls as the hold goes on: 1 - 0.5 / 2 = 0.75.
  EXPECT_FLOAT_EQ(button->holdProgressionBar->GetMaterial().GetFloat("_Cutoff"), 0.75f);
  EXPECT_TRUE(Hum().isPlaying());
  // The pitch follows the held share of the limit: 0.5 / 2 = 0.25, reaching 1 once the limit is
  // passed.
  EXPECT_FLOAT_EQ(Hum().pitch, 0.25f);
  EXPECT_EQ(modules::MaterialColor(button->materialsToChangeColor[1]), glm::vec4(0.6f, 0.f, 0.6f, 0.6f));
  // Seven more frames make nine, 9 * 0.25 = 2.25 s. The readout says OK while the finger is still
  // down, but the hold is judged on release.
  Frames(7);  // 2.25 s: past the hold time
  EXPECT_EQ(Readout(), "OK");
  EXPECT_FALSE(button->holdProgressionBar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Hum().pitch, 1.f);
  Release(p);
  EXPECT_TRUE(button->completed);
  EXPECT_FALSE(Hum().isPlaying());
}

TEST_F(HoldButtonTest, TheHumStaysSilentWhenSoundIsOff) {
  app->user().UserModel().SoundEnabled = false;
  const glm::vec2 p = At(&button->gameObject());
  Press(p);
  Frames(2);
  EXPECT_FALSE(Hum().isPlaying());
  // Three frames make 0.75 s, shown with one decimal as 0.8.
  EXPECT_EQ(Readout(), "0.8");  // the rest of the feedback runs
  Release(p);
}

TEST_F(HoldButtonTest, ATouchThatBeginsBesideTheButtonDoesNothing) {
  const glm::vec2 p = At(&button->gameObject());
  const glm::vec2 beside = p - glm::vec2(0.f, 100.f);  // on the bomb case below the button
  // Three seconds is beyond the 2 s limit, so the button would complete if it counted time for a
  // press that began elsewhere.
  runner->script().Drag(beside, p, 12);               // three seconds, ending on the button
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_FALSE(button->completed);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(button->holdingTime, 0.f);
  EXPECT_EQ(Readout(), "0.0");
  EXPECT_TRUE(Hum().played().empty());
}

TEST_F(HoldButtonTest, ACancelledTouchDropsTheHoldUnjudged) {
  const glm::vec2 p = At(&button->gameObject());
  Press(p);
  // With the frame inside Press this is 13 * 0.25 = 3.25 s, so an ordinary release here would
  // complete the button.
  Frames(12);  // three seconds, long enough
  ASSERT_TRUE(Hum().isPlaying());
  Cancel(p);
  EXPECT_FALSE(Hum().isPlaying());
  EXPECT_EQ(Readout(), "0.0");
  EXPECT_TRUE(button->partState[0]->activeSelf());
  // A later tap beside the button must not complete the old hold.
  runner->script().Tap(p - glm::vec2(0.f, 100.f));
  runner->UntilScriptIdle();
  Frames(1);
  // Neither count has moved: a cancel is not a failure, and the later tap finds no hold left to
  // judge.
  EXPECT_EQ(completions + failures, 0);
  EXPECT_FALSE(button->completed);
}

// Has no SetUp, because each test boots the template it needs.
class PressButtonTest : public ButtonModuleFixture {};

TEST_F(PressButtonTest, EachLookTakesATapAndACoverTakesOneMore) {
  J twoLooksCovered = ShippedModule("button_green_covered");
  J oneLookCovered = twoLooksCovered;
  oneLookCovered["children"][2]["children"].erase(1);  // Looks: keep look 0
  J plain = ShippedModule("button_red");
  J withoutUsedState = plain;
  // Component 1 is the button script. Without a used state it has no pressed look to show, and the
  // press makes no sound.
  withoutUsedState["components"][1].erase("usedState");
  struct Case {
    const char* what;
    J module;
    // Taps needed to complete: one for the cover, if there is one, plus one per look, so a cover
    // and two looks take 1 + 2 = 3.
    int taps;
    bool covered, sound;
  } cases[] = {
      {"cover and one look", oneLookCovered, 2, true, true},
      {"cover and two looks", twoLooksCovered, 3, true, true},
      {"one look", plain, 1, false, true},
      {"no pressed look: silent", withoutUsedState, 1, false, false},
  };
  for (const Case& c : cases) {
    BootWith(c.module, "ButtonModuleScript");
    auto& button = M<ButtonModuleScript>();
    CountReports(button);
    // Stops one tap short, so the checks after it see the last state before completion. With a
    // single tap needed, the loop does not run.
    for (int i = 1; i < c.taps; ++i) TapOn(&button.gameObject());
    EXPECT_FALSE(button.completed) << c.what;
    EXPECT_EQ(Played("press_button"), 0) << c.what;
    TapOn(&button.gameObject());
    EXPECT_TRUE(button.completed) << c.what;
    EXPECT_EQ(completions, 1) << c.what;
    EXPECT_EQ(Played("press_button"), c.sound ? 1 : 0) << c.what;
    // A button without a cover has no animator, which counts as zero openings.
    EXPECT_EQ(button.coverAnimator ? button.coverAnimator->TriggerCount("Open") : 0, c.covered ? 1 : 0) << c.what;
    if (c.sound) {  // the pressed look bursts sparks in the button's colour
      auto* sparks = button.pressParticles->GetComponent<ParticleSystem>();
      EXPECT_EQ(sparks->startColor, button.imageColor) << c.what;
      EXPECT_EQ(button.imageColor, modules::MaterialColor(button.materialsToChangeColor[0])) << c.what;
      EXPECT_EQ(sparks->playCount(), 1) << c.what;
    }
    // Done: the button takes no more rays.
    TapOn(&button.gameObject());
    EXPECT_EQ(completions, 1) << c.what;
    // The counters belong to the fixture, not to the bomb, and would otherwise carry over into the
    // next case.
    completions = failures = 0;
  }
}

TEST_F(PressButtonTest, CoveredButtonOpensOnTheFirstTapWhateverTheToolAndIsPressedOnTheSecond) {
  BootWith(ShippedModule("covered_button_red"), "CoveredButtonModuleScript");
  auto& button = M<CoveredButtonModuleScript>();
  CountReports(button);
  gm().useTools = true;
  // The cutter is picked on purpose: with tools in use, the cover and the button must still react
  // to it.
  gm().tool = Tool::Cutter;
  EXPECT_TRUE(button.coverAnimator->keepAnimatorStateOnDisable);
  // The pressed look is dimmed with its alpha.
  const glm::vec4 up = modules::MaterialColor(button.buttonUp);
  // The factor applies to all four components, so an alpha of 1 would become 0.2.
  EXPECT_EQ(modules::MaterialColor(button.buttonPressed), up * 0.2f);

  TapOn(&button.gameObject());
  EXPECT_FALSE(button.completed);
  EXPECT_FALSE(button.isCovered);
  EXPECT_EQ(button.coverAnimator->TriggerCount("Open"), 1);
  // Lets the opening animation finish, since the next check compares the final angle.
  Frames(30);  // the cover swings open
  const glm::quat open = EulerToQuat({100.f, 0.f, 0.f});
  // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 means that
  // the cover stands at 100 degrees about X.
  EXPECT_NEAR(std::abs(glm::dot(button.coverAnimator->transform().localRotation(), open)), 1.f, 1e-5f);

  TapOn(&button.gameObject());
  EXPECT_TRUE(button.completed);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(button.buttonUp->activeSelf());
  EXPECT_TRUE(button.buttonPressed->activeSelf());
  // This module plays the "removed" clip, and the count of one shows that opening the cover did
  // not play it as well.
  EXPECT_EQ(Played("removed"), 1);
}

}  // namespace
}  // namespace fw
