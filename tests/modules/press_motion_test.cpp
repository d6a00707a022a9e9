// Every kind of module shows its press: the part travels and comes back to
// rest (or stays over, for a flip or a pull), and the module's verdict is the
// one it gives without any motion.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buttons_fixture.h"
#include "engine/core/transform.h"
#include "bomb/module_class.h"
#include "modules/part_motion.h"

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

}  // namespace
}  // namespace fw
