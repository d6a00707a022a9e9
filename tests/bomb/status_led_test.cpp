// The module status light: off while waiting, green once solved, red flashes
// after a wrong step, and its lamp in the scene following the module.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "bomb/module_status_led.h"
#include "bomb/status_led.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "support/tap_module.h"

namespace fw {
namespace {

constexpr float kFlash = StatusLed::kBlinkPeriod;
constexpr float kAllFlashes = StatusLed::kBlinkPeriod * StatusLed::kBlinks;

TEST(StatusLedTest, TheColourFollowsTheVerdictsAndTheTime) {
  // Each step: an event ('s' solve, 'w' wrong step, 'r' reset, '-' time only)
  // then the time that passes, and the colour expected after it.
  struct Step {
    char event;
    float seconds;
    LedColour colour;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a new module waits dark", {{'-', 5.f, LedColour::Off}}},
      {"solved: green and stays green", {{'s', 0.f, LedColour::Green}, {'-', 30.f, LedColour::Green}}},
      {"a wrong step flashes red, dark between flashes, then dark",
       {{'w', 0.f, LedColour::Red},
        {'-', kFlash * 0.8f, LedColour::Off},
        {'-', kFlash * 0.4f, LedColour::Red},
        {'-', kAllFlashes, LedColour::Off}}},
      {"a wrong step over a solved module flashes, then green again",
       {{'s', 0.f, LedColour::Green}, {'w', 0.f, LedColour::Red}, {'-', kAllFlashes + 0.01f, LedColour::Green}}},
      {"a second wrong step starts the flashes over",
       {{'w', kAllFlashes - 0.05f, LedColour::Off}, {'w', 0.01f, LedColour::Red}, {'-', kFlash, LedColour::Red}}},
      {"a reset puts it out, flashes included",
       {{'s', 0.f, LedColour::Green}, {'w', 0.f, LedColour::Red}, {'r', 0.f, LedColour::Off}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusLed led;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.event == 's') led.Solve();
      if (s.event == 'w') led.WrongStep();
      if (s.event == 'r') led.Reset();
      // Time in frame-sized slices, as the game feeds it.
      for (float left = s.seconds; left > 1e-6f; left -= 1.f / 120.f) led.Advance(std::min(left, 1.f / 120.f));
      EXPECT_EQ(led.Colour(), s.colour) << "after step " << i;
    }
  }
  StatusLed still;
  still.WrongStep();
  still.Advance(-1.f);  // a clock that goes back does not end the flashes
  still.Advance(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(still.Blinking());
}

struct LedScene {
  World world;
  TapModule* module = nullptr;
  ModuleStatusLed* led = nullptr;
  MeshRenderer* lamp = nullptr;

  LedScene() {
    GameObject* m = world.CreateObject("Module");
    module = m->AddComponent<TapModule>();
    GameObject* l = world.CreateObject("Status LED");
    lamp = l->AddComponent<MeshRenderer>();
    lamp->mesh = "sphere";
    led = l->AddComponent<ModuleStatusLed>();
    led->module = module;
    world.Frame(1.f / 60.f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) world.Frame(1.f / 60.f);
  }
  float Emission() const { return lamp->GetMaterial().GetFloat("_Emission"); }
};

TEST(ModuleStatusLedTest, TheLampShowsTheModulesStateAndGlowsOnlyWhileLit) {
  LedScene s;
  EXPECT_EQ(s.lamp->GetMaterial().color, s.led->offColor);
  EXPECT_EQ(s.Emission(), 0.f);

  // The module's own mistake flashes the lamp red, then it goes dark again.
  s.module->FailedModule();
  EXPECT_EQ(s.led->Colour(), LedColour::Red);
  EXPECT_EQ(s.lamp->GetMaterial().color, s.led->redColor);
  EXPECT_GT(s.Emission(), 0.f);
  s.Seconds(kAllFlashes + 0.1f);
  EXPECT_EQ(s.led->Colour(), LedColour::Off);
  EXPECT_EQ(s.Emission(), 0.f);

  // The round counts the solved step: green, lit.
  s.module->CompletedModule();
  s.led->Solve();
  s.Seconds(1.f);
  EXPECT_EQ(s.lamp->GetMaterial().color, s.led->greenColor);
  EXPECT_GT(s.Emission(), 0.f);

  // Put back for a new attempt: waiting, dark.
  s.module->ResetModule();
  s.Seconds(0.1f);
  EXPECT_EQ(s.led->Colour(), LedColour::Off);

  // Found by its module under a root that holds it, not under another one.
  EXPECT_EQ(ModuleStatusLed::Of(s.led->gameObject(), s.module), s.led);
  EXPECT_EQ(ModuleStatusLed::Of(s.module->gameObject(), s.module), nullptr);
  EXPECT_EQ(ModuleStatusLed::Of(s.led->gameObject(), nullptr), nullptr);
}

TEST(ModuleStatusLedTest, ALightWhoseModuleIsGoneStaysAsItWasAndNothingBreaks) {
  LedScene s;
  s.module->CompletedModule();
  s.led->Solve();
  s.world.Destroy(&s.module->gameObject());
  s.Seconds(0.2f);
  EXPECT_EQ(s.led->Colour(), LedColour::Green);
  EXPECT_EQ(s.led->Module(), nullptr);
}

}  // namespace
}  // namespace fw
