// Every kind of module shows its press: the part travels and comes back to
// rest (or stays over, for a flip or a pull), and the module's verdict is the
// one it gives without any motion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "buttons_fixture.h"
#include "engine/core/transform.h"
#include "bomb/module_class.h"
#include "modules/clock_hand.h"
#include "modules/clock_script.h"
#include "modules/part_motion.h"
#include "modules/removable_parts_scripts.h"

namespace fw {
namespace {

using test::ButtonModuleFixture;

class PressMotionTest : public ButtonModuleFixture {
 protected:
  // How far a part is from the pose it had: position plus turn (as distance
  // a tenth of a unit away per radian, enough to compare with a threshold).
  static float Away(const Transform& t, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    const float turn = 2.f * std::acos(std::min(1.f, std::abs(glm::dot(t.localRotation(), rotation))));
    return glm::distance(t.localPosition(), position) + 0.1f * turn + glm::distance(t.localScale(), scale);
  }
};

// How the player presses: a tap on a part (by path under the module; empty:
// the module itself), or a press held for a while and let go.
struct Case {
  const char* module;
  const char* type;
  const char* pressOn;
  float holdSeconds;  // 0: a tap
  const char* watched;
  int taps;           // taps before the watched one (a cover to open)
  int completions, failures;
};

TEST_F(PressMotionTest, EachKindMovesItsPartAndKeepsItsVerdict) {
  const Case cases[] = {
      {"button_red", "ButtonModuleScript", "", 0.f, "Used", 0, 1, 0},
      {"button_green_covered", "ButtonModuleScript", "", 0.f, "Looks", 1, 0, 0},
      {"covered_button_red", "CoveredButtonModuleScript", "", 0.f, "Pressed", 1, 1, 0},
      // Held too briefly: the cap goes down, comes back up, and the hold fails.
      {"hold_button_blue", "ButtonModuleScript", "", 0.5f, "Looks", 0, 0, 1},
      {"part_button_red", "RemovablePartsScripts", "", 0.f, "Used", 0, 1, 0},
      {"keypad", "KeypadScript", "Buttons/Key 1", 0.f, "Buttons/Key 1/Pressed", 0, 0, 0},
      {"clock", "ClockScript", "Hour Button", 0.f, "Hour Button/Cap", 0, 0, 0},
      {"key_button", "KeyButtonScript", "", 0.f, "Position 1", 0, 0, 0},
      {"switch_alpha", "ToggleSwitchModuleScript", "", 0.f, "On/Lever", 0, 1, 0},
      {"toggle_power", "ToggleSwitchModuleScript", "", 0.f, "On/Rocker", 0, 1, 0},
      {"pressure_meter_alpha", "PressureMeterModule", "Push Button", 0.5f, "Push Button/Down", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    BootWith(ShippedModule(c.module), c.type);
    Frames(30);  // the tap that started play may have pressed the part
    ModuleClass& module = *Module(0);
    CountReports(module);
    Transform& root = module.transform();
    GameObject* target = *c.pressOn ? &root.Find(c.pressOn)->gameObject() : &module.gameObject();
    Transform* watched = root.Find(c.watched);
    ASSERT_NE(watched, nullptr);
    for (int i = 0; i < c.taps; ++i) {
      TapOn(target);
      Frames(40);  // the cover swings open
    }
    const glm::vec3 restPosition = watched->localPosition();
    const glm::quat restRotation = watched->localRotation();
    const glm::vec3 restScale = watched->localScale();
    const glm::vec3 colliderAt = target->transform().position();

    float farthest = 0.f;
    const glm::vec2 p = At(target);
    if (c.holdSeconds > 0.f) {
      // The pressure meter reads the pointer, the hold button both.
      Press(p, false);
      for (int f = 0; f < static_cast<int>(c.holdSeconds * 60.f); ++f) {
        farthest = std::max(farthest, Away(*watched, restPosition, restRotation, restScale));
        Frames(1);
      }
      Release(p, false);
    } else {
      runner->script().Tap(p);
      runner->UntilScriptIdle();
    }
    for (int f = 0; f < 30; ++f) {
      farthest = std::max(farthest, Away(*watched, restPosition, restRotation, restScale));
      Frames(1);
    }
    EXPECT_GT(farthest, 0.005f) << "the part never moved";
    EXPECT_LT(Away(*watched, restPosition, restRotation, restScale), 1e-4f) << "the part did not settle at rest";
    if (auto* motion = watched->gameObject().GetComponent<PartMotion>()) EXPECT_FALSE(motion->moving());
    // Taps are judged on the collider, which the motion leaves where it was.
    EXPECT_EQ(target->transform().position(), colliderAt);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(failures, c.failures);
    completions = failures = 0;
  }
}

// A part pressed again mid-travel starts over from its first rest pose: quick
// presses never make it creep.
TEST_F(PressMotionTest, QuickRepeatedPressesComeBackToTheFirstRest) {
  BootWith(ShippedModule("clock"), "ClockScript");
  ModuleClass& clock = *Module(0);
  GameObject* button = &clock.transform().Find("Hour Button")->gameObject();
  Transform* cap = clock.transform().Find("Hour Button/Cap");
  const glm::vec3 rest = cap->localPosition();
  const glm::vec3 restScale = cap->localScale();
  for (int i = 0; i < 5; ++i) {
    runner->script().Tap(At(button));
    runner->UntilScriptIdle();
    Frames(2);
  }
  EXPECT_NE(cap->localPosition(), rest);
  Frames(30);
  EXPECT_LT(glm::distance(cap->localPosition(), rest), 1e-5f);
  EXPECT_LT(glm::distance(cap->localScale(), restScale), 1e-5f);
}

// A toy's last piece pops off and flies before it is gone; the verdict is
// given at the tap as before.
TEST_F(PressMotionTest, AToysLastPiecePopsOffBeforeItIsGone) {
  for (const char* name : {"toy_duck", "toy_rings"}) {
    SCOPED_TRACE(name);
    BootWith(ShippedModule(name), "RemovablePartsScripts");
    Frames(30);
    auto& toy = static_cast<RemovablePartsScripts&>(*Module(0));
    CountReports(toy);
    while (toy.numberOfTapsNeeded > 1) {
      TapOn(&toy.gameObject());
      Frames(30);
    }
    ASSERT_EQ(toy.numberOfTapsNeeded, 1);
    GameObject* last = toy.partState.back();
    ASSERT_TRUE(last->activeSelf());
    const glm::vec3 rest = last->transform().localPosition();
    const glm::vec3 restScale = last->transform().localScale();
    TapOn(&toy.gameObject());
    EXPECT_TRUE(toy.completed);
    EXPECT_EQ(completions, 1);
    Frames(2);
    EXPECT_TRUE(last->activeSelf()) << "the piece vanished on the tap";
    EXPECT_LT(last->transform().localPosition().z, rest.z - 0.005f) << "the piece does not come off towards the player";
    Frames(30);
    EXPECT_FALSE(last->activeSelf()) << "the piece stayed after its flight";
    EXPECT_LT(glm::distance(last->transform().localPosition(), rest), 1e-5f);
    EXPECT_LT(glm::distance(last->transform().localScale(), restScale), 1e-5f);
    if (toy.usedState) EXPECT_TRUE(toy.usedState->activeSelf());
    completions = failures = 0;
  }
}

TEST(PopOffScaleTest, SwellsALittleThenShrinksToNothing) {
  EXPECT_FLOAT_EQ(PartMotion::PopOffScale(0.f), 1.f);
  EXPECT_GT(PartMotion::PopOffScale(0.2f), 1.f);
  EXPECT_LT(PartMotion::PopOffScale(0.2f), 1.2f);
  EXPECT_NEAR(PartMotion::PopOffScale(1.f), 0.f, 1e-6f);
  EXPECT_NEAR(PartMotion::PopOffScale(2.f), 0.f, 1e-6f);
  float previous = PartMotion::PopOffScale(0.25f);
  for (float p = 0.3f; p <= 1.f; p += 0.05f) {
    EXPECT_LE(PartMotion::PopOffScale(p), previous);
    previous = PartMotion::PopOffScale(p);
  }
}

TEST(ClockHandSweepTest, TheHandTurnsOnClockwiseFromWhereItShows) {
  struct Case {
    float shown, target, mid;  // `mid`: the angle a sweep passes halfway through its turn
  };
  const Case cases[] = {
      {30.f, 60.f, 45.f},     // one to two
      {330.f, 0.f, 345.f},    // eleven to twelve: on past the top, not back round
      {0.f, 30.f, 15.f},      // twelve to one
      {345.f, 30.f, 7.5f},    // pressed again mid-turn: on from where it is
      {90.f, 90.f, 90.f},     // already there: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " to " + std::to_string(c.target));
    const ClockHandSweep sweep = ClockHandSweep::Towards(c.shown, c.target);
    EXPECT_GE(sweep.to, sweep.from);
    EXPECT_LT(sweep.to - sweep.from, 360.f);
    EXPECT_NEAR(sweep.At(0.f), c.shown, 1e-3f);
    EXPECT_NEAR(sweep.At(1.f), c.target, 1e-3f);
    // Halfway in time it is past halfway in angle (it eases in to the hour),
    // and never outside the turn.
    const float half = sweep.from + (sweep.to - sweep.from) * 0.5f;
    const float at = sweep.At(0.5f) < sweep.from - 1e-3f ? sweep.At(0.5f) + 360.f : sweep.At(0.5f);
    EXPECT_GE(at, half - 1e-3f);
    EXPECT_LE(at, sweep.to + 1e-3f);
    EXPECT_NEAR(std::fmod(sweep.from + (sweep.to - sweep.from) * 0.5f, 360.f), c.mid, 1e-3f);
  }
  EXPECT_EQ(ClockHandSweep::HourAngle(12), 0.f);
  EXPECT_EQ(ClockHandSweep::HourAngle(3), 90.f);
}

TEST_F(PressMotionTest, TheClocksHandSweepsOnAnHourAndTheHourCountsAtOnce) {
  BootWith(ShippedModule("clock"), "ClockScript");
  Frames(30);
  auto& clock = static_cast<ClockScript&>(*Module(0));
  clock.SetSpecificHour(11);
  TapOn(clock.hourChangeButton);
  EXPECT_EQ(clock.hourPosition, 12);
  const float mid = clock.shownHandAngle();
  EXPECT_GT(mid, 330.f) << "the hand jumped or turned back";
  EXPECT_LT(mid, 360.f);
  Frames(20);
  EXPECT_NEAR(clock.shownHandAngle(), 0.f, 1e-3f);
}

}  // namespace
}  // namespace fw
