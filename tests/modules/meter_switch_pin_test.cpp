/*
 * Plays three modules that react to how a pointer is held or moved: a gauge that fills while its
 * button is held, a switch that turns on once, and a pin that is dragged out. Each test boots
 * module data, attaches the report counters and then feeds presses, moves, releases or whole drags
 * to the running game. Time is counted in frames at 60 a second, so durations are turned into
 * frame counts first. The gauge and pin tests also watch the bomb's holdingModule flag, which must
 * be free again once a hold ends.
 */
#include <gtest/gtest.h>

#include "modules/object_visual_removal.h"

#include "buttons_fixture.h"
#include "engine/animation/animator.h"
#include "engine/render/text_mesh.h"
#include "modules/button_dial_helpers.h"
#include "modules/button_press.h"
#include "modules/pressure_meter_module.h"
#include "modules/pull_module_script.h"
#include "modules/toggle_switch_module_script.h"

namespace fw {
namespace {

using test::ButtonModuleFixture;
using J = nlohmann::ordered_json;

// Lamp colours are compared exactly, with no tolerance, so these must equal the module's own
// values.
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.f};
const glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};

class PressureMeterTest : public ButtonModuleFixture {
 protected:
  void SetUp() override {
    BootWith(ShippedModule("pressure_meter_alpha"), "PressureMeterModule");
    meter = &M<PressureMeterModule>();
    CountReports(*meter);
  }
  glm::vec2 Button() { return At(&meter->button->gameObject()); }
  glm::vec4 Lamp() { return modules::MaterialColor(meter->completeIndicator); }
  // Both looks must agree: a button showing its pressed and normal state together does not count
  // as down.
  bool ButtonDown() { return meter->button->pressedState->activeSelf() && !meter->button->normalState->activeSelf(); }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number, such as
  // 113.99999 for 1.9 s, still gives 114.
  static int FramesOf(float seconds) { return static_cast<int>(seconds * 60.f + 0.5f); }
  // The press or release frame itself counts once more.
  static constexpr float kOneFrame = 1.f / 60.f + 1e-4f;
  PressureMeterModule* meter = nullptr;
};

TEST_F(PressureMeterTest, HoldTwoReleaseOneAndHoldTwoMoreFillsTheGauge) {
  // The hold times below are chosen for a gauge of 3 s and would prove nothing with another
  // length.
  ASSERT_EQ(meter->totalHoldingTime, 3.f);
  ASSERT_EQ(meter->moduleType, ModuleType::PressureMeter);
  EXPECT_EQ(meter->GetLabel(), "Alpha");
  EXPECT_EQ(Lamp(), kGrey);
  EXPECT_FALSE(meter->fillBarAnimator->enabled());

  Press(Button());
  // The press frame already counts, so 119 more make the 120 frames of two seconds.
  Frames(FramesOf(2.f) - 1);
  EXPECT_NEAR(meter->holdingTime, 2.f, kOneFrame);
  EXPECT_TRUE(ButtonDown());
  EXPECT_TRUE(gm().holdingModule);
  EXPECT_TRUE(meter->fillBarAnimator->enabled());
  Release(Button());
  Frames(FramesOf(1.f) - 1);
  // Two seconds up and one second down leave 1. The tolerance is doubled because the press and the
  // release can each be off by a frame.
  EXPECT_NEAR(meter->holdingTime, 1.f, 2 * kOneFrame);
  EXPECT_FALSE(ButtonDown());
  EXPECT_FALSE(gm().holdingModule);

  Press(Button());
  // From about 1 s, another 1.9 s reaches 2.9, just short of full; the 0.15 s after it passes 3.
  // Both margins are wider than the frame error carried along.
  Frames(FramesOf(1.9f) - 1);
  EXPECT_FALSE(meter->completed);
  Frames(FramesOf(0.15f));
  EXPECT_TRUE(meter->completed);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Lamp(), kGreen);
  // Filling up ends the hold by itself: the pointer is still down here.
  EXPECT_FALSE(gm().holdingModule);
  // There were two presses but only one sound, so the sound does not come with every press.
  EXPECT_EQ(Played("press_button"), 1);
  Release(Button());
  Frames(FramesOf(1.f));
  EXPECT_EQ(completions, 1);  // a full gauge is done; the release changes nothing
}

TEST_F(PressureMeterTest, TheBarRisesWhileHeldAndFallsBackToEmptyWhenLetGo) {
  const float emptyScale = meter->fillBar->transform().localScale().y;
  Press(Button());
  Frames(FramesOf(1.f));
  const float third = meter->fillBar->transform().localScale().y;
  EXPECT_GT(third, emptyScale);
  Frames(FramesOf(1.f));
  EXPECT_GT(meter->fillBar->transform().localScale().y, third);
  Release(Button());
  // Two seconds of filling need two seconds to drain. The extra half second shows that the time
  // stops at exactly zero instead of going negative.
  Frames(FramesOf(2.5f));
  EXPECT_EQ(meter->holdingTime, 0.f);
  EXPECT_FLOAT_EQ(meter->fillBar->transform().localScale().y, emptyScale);
  EXPECT_FALSE(meter->fillBarAnimator->enabled());  // idle again
}

TEST_F(PressureMeterTest, APressThatBeginsOffTheButtonDoesNotFillEvenWhenItMovesOn) {
  const glm::vec2 beside = Button() + glm::vec2(0.f, 200.f);
  Press(beside);
  // The pointer stays down while it moves onto the button, so only the place where the press began
  // can keep the gauge from filling.
  MoveTo(Button());
  Frames(FramesOf(4.f));  // more than a full fill
  Release(Button());
  EXPECT_EQ(meter->holdingTime, 0.f);
  EXPECT_FALSE(meter->completed);
  EXPECT_FALSE(ButtonDown());
  EXPECT_FALSE(gm().holdingModule);
  EXPECT_EQ(Lamp(), kGrey);
}

TEST_F(PressureMeterTest, AResetGreysTheLampAndLetsTheGaugeDrain) {
  Press(Button());
  Frames(FramesOf(3.2f));
  ASSERT_TRUE(meter->completed);
  // The pointer is never released in this test. The reset alone must lift the button and start the
  // drain, though the press is still going on.
  meter->ResetModule();
  EXPECT_FALSE(meter->completed);
  EXPECT_EQ(Lamp(), kGrey);
  EXPECT_FALSE(ButtonDown());
  Frames(FramesOf(3.2f));
  EXPECT_EQ(meter->holdingTime, 0.f);
  EXPECT_FLOAT_EQ(meter->fillBar->transform().localScale().y, meter->fillBarOriginalSize);
  EXPECT_FALSE(meter->fillBarAnimator->enabled());
}

class ToggleSwitchTest : public ButtonModuleFixture {};

TEST_F(ToggleSwitchTest, OneTapTurnsItOnForGoodAndLaterTapsChangeNothing) {
  // A second module keeps the bomb in play after the switch is done.
  BootWith({{ShippedModule("switch_alpha"), "ToggleSwitchModuleScript"},
            {ShippedModule("button_red"), "ButtonModuleScript"}});
  auto& sw = M<ToggleSwitchModuleScript>();
  CountReports(sw);
  EXPECT_EQ(sw.moduleType, ModuleType::Switch);
  EXPECT_EQ(sw.GetLabel(), "Alpha");
  EXPECT_EQ(sw.labelText->text, "ALPHA");
  EXPECT_TRUE(sw.OffState->activeSelf());
  EXPECT_FALSE(sw.OnState->activeSelf());

  TapOn(&sw.gameObject());
  EXPECT_TRUE(sw.isOn);
  EXPECT_TRUE(sw.completed);
  // Completing the switch does not take it out of service, so the unchanged counts after the
  // second tap come from the switch ignoring it.
  EXPECT_TRUE(sw.moduleActive);
  EXPECT_TRUE(sw.OnState->activeSelf());
  EXPECT_FALSE(sw.OffState->activeSelf());
  TapOn(&sw.gameObject());
  EXPECT_TRUE(sw.isOn);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Played("switch_toggle"), 1);
}

TEST_F(ToggleSwitchTest, ASwitchAlreadyOnDoesNothingAndTheDataMayMakeItAToggle) {
  J module = ShippedModule("toggle_power");
  // Written into the data before the boot so that the script starts in the on state. This relies
  // on the script being the second component.
  module["components"][1]["isOn"] = true;
  BootWith(module, "ToggleSwitchModuleScript");
  auto& sw = M<ToggleSwitchModuleScript>();
  CountReports(sw);
  EXPECT_EQ(sw.moduleType, ModuleType::Toggle);
  EXPECT_TRUE(sw.OnState->activeSelf());
  EXPECT_FALSE(sw.OffState->activeSelf());
  TapOn(&sw.gameObject());
  EXPECT_TRUE(sw.isOn);
  // Being on from the start is not the same as being solved: completion comes only from a tap that
  // turns the switch on.
  EXPECT_FALSE(sw.completed);
  EXPECT_EQ(completions + failures, 0);
  EXPECT_EQ(Played("switch_toggle"), 0);
}

class PullPinTest : public ButtonModuleFixture {
 protected:
  void SetUp() override {
    BootWith(ShippedModule("pull_pin"), "PullModuleScript");
    pin = &M<PullModuleScript>();
    CountReports(*pin);
  }
  // Measured in the parent's space, so turning the bomb does not show up as movement of the pin.
  glm::vec3 PinOffset() { return pin->pullObject->transform().localPosition() - pin->restPosition; }
  void DragBy(glm::vec2 by, bool touch = true) {
    const glm::vec2 p = At(&pin->gameObject());
    runner->script().Drag(p, p + by, 6, touch);
    runner->UntilScriptIdle();
    Frames(1);
  }
  PullModuleScript* pin = nullptr;
};

TEST_F(PullPinTest, OnA1080PixelScreen108PixelsSnapBackAnd109PullThePinSidewaysToo) {
  // The limit is a tenth of the screen width, 108 of 1080 pixels, so the cases below fit this
  // width only.
  ASSERT_EQ(world->screen().width, 1080);
  EXPECT_FLOAT_EQ(pin->pullDistance, 108.f);
  EXPECT_EQ(pin->moduleType, ModuleType::PullPin);
  struct Case {
    glm::vec2 by;
    bool touch;
    bool out;
  } cases[] = {
      {{0.f, 108.f}, true, false},  {{108.f, 0.f}, false, false}, {{0.f, 109.f}, true, true},
      {{109.f, 0.f}, true, true},   {{0.f, -109.f}, false, true},
  };
  for (const Case& c : cases) {
    // A pulled pin is finished, so each case needs a new bomb, a newly fetched script and the
    // counters attached to it again.
    BootWith(ShippedModule("pull_pin"), "PullModuleScript");
    pin = &M<PullModuleScript>();
    completions = failures = 0;
    CountReports(*pin);
    DragBy(c.by, c.touch);
    EXPECT_EQ(pin->completed, c.out) << c.by.x << "," << c.by.y;
    EXPECT_EQ(completions, c.out ? 1 : 0);
    EXPECT_FALSE(gm().holdingModule);
    EXPECT_EQ(Played("switch_toggle"), c.out ? 1 : 0);
    if (!c.out) {
      EXPECT_EQ(PinOffset(), glm::vec3(0.f));  // snapped back
      // A zero start position marks that no drag is in progress.
      EXPECT_EQ(pin->touchStartPosition, glm::vec3(0.f));
    } else {
      EXPECT_FALSE(pin->pullObject->activeInHierarchy());  // taken off the bomb
    }
  }
}

TEST_F(PullPinTest, APinThatCarriesItsFlightFliesOffInsteadOfVanishing) {
  // Added after the boot, while the pin is at rest. Its presence alone changes the ending: the pin
  // starts a flight where it would otherwise be switched off at once.
  auto* flight = pin->pullObject->AddComponent<ObjectVisualRemoval>();
  flight->hudZ = -1e6f;  // a long flight: still under way when the drag is over
  flight->distanceFromOrigin = 1e6f;
  DragBy({0.f, 109.f}, true);
  ASSERT_TRUE(pin->completed);
  EXPECT_TRUE(flight->removing);
  EXPECT_TRUE(pin->pullObject->activeInHierarchy());  // still on screen, on its way out
}

TEST_F(PullPinTest, ThePinFollowsTheDragUpToItsLimitAndHoldsTheBomb) {
  const glm::vec2 p = At(&pin->gameObject());
  Press(p);
  EXPECT_TRUE(gm().holdingModule);
  MoveTo(p + glm::vec2(0.f, 54.f));  // half way
  // 54 of 108 pixels is half the pull distance, so the pin has moved half of its greatest offset.
  EXPECT_NEAR(glm::length(PinOffset()), 0.5f * pin->pulledObjectPositionVariation, 1e-4f);
  EXPECT_GT(glm::dot(PinOffset(), pin->pullDirection), 0.f);
  MoveTo(p + glm::vec2(300.f, 600.f));  // far beyond
  EXPECT_NEAR(glm::length(PinOffset()), pin->pulledObjectPositionVariation, 1e-4f);
  Release(p + glm::vec2(300.f, 600.f));
  EXPECT_TRUE(pin->completed);
  EXPECT_FALSE(gm().holdingModule);
}

TEST_F(PullPinTest, ACancelledDragLetsThePinSnapBackAndFreesTheBomb) {
  const glm::vec2 p = At(&pin->gameObject());
  Press(p);
  // 200 pixels is well past the 108 that pull the pin, yet completions stays 0 at the end:
  // distance alone does not pull it, the drag must end in a release.
  MoveTo(p + glm::vec2(0.f, 200.f));
  ASSERT_GT(glm::length(PinOffset()), 0.f);
  Cancel(p + glm::vec2(0.f, 200.f));
  EXPECT_EQ(PinOffset(), glm::vec3(0.f));
  EXPECT_FALSE(gm().holdingModule);
  // A later drag that begins off the pin does not carry the old one on.
  const glm::vec2 off = p + glm::vec2(0.f, -200.f);
  // Runs from 200 pixels on one side of the pin to 100 on the other, so the pointer crosses the
  // pin on its way.
  runner->script().Drag(off, off + glm::vec2(0.f, 300.f), 6);
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_EQ(PinOffset(), glm::vec3(0.f));
  EXPECT_EQ(completions, 0);
}

TEST_F(PullPinTest, ADragThatBeginsOffThePinDoesNotMoveIt) {
  const glm::vec2 p = At(&pin->gameObject()) + glm::vec2(0.f, -200.f);
  // Again passes right over the pin, ending 200 pixels beyond it; only the starting point decides.
  runner->script().Drag(p, p + glm::vec2(0.f, 400.f), 8);
  runner->UntilScriptIdle();
  Frames(1);
  EXPECT_FALSE(pin->completed);
  EXPECT_EQ(PinOffset(), glm::vec3(0.f));
}

}  // namespace
}  // namespace fw
