// How the bot works buttons, keypads, key buttons, clocks, pressure meters,
// switches and pull pins: through screen points only, as a person would.
#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "modules/button_dial_helpers.h"
#include "modules/button_module_script.h"
#include "modules/button_press.h"
#include "modules/clock_script.h"
#include "modules/keypad_script.h"
#include "modules/pressure_meter_module.h"
#include "modules/pull_module_script.h"
#include "sim/autoplay.h"

namespace fw {

namespace {

// A person lets go a little after the read-out says "OK".
constexpr float kHoldMargin = 0.3f;
// Pause between the taps of a sequence, long enough for a key to come back up.
constexpr float kBetweenTaps = 0.15f;

// Taps every object in order, or queues nothing when one of them is out of
// sight (the bot then turns the bomb).
bool TapInOrder(const std::vector<GameObject*>& objects, AutoplayContext& ctx) {
  std::vector<glm::vec2> points;
  for (GameObject* o : objects) {
    auto p = ctx.VisiblePoint(o);
    if (!p) return false;
    points.push_back(*p);
  }
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) ctx.script.WaitSeconds(kBetweenTaps);
    ctx.script.Tap(points[i]);
  }
  return !points.empty();
}

bool WorkButton(ModuleClass& module, AutoplayContext& ctx) {
  auto& button = static_cast<ButtonModuleScript&>(module);
  auto p = ctx.VisiblePoint(&button.gameObject());
  if (!p) return false;
  if (button.haveToHold)
    ctx.script.Hold(*p, button.timeToHold + kHoldMargin);
  else
    ctx.script.Tap(*p);
  return true;
}

bool WorkKeypad(ModuleClass& module, AutoplayContext& ctx) {
  auto& keypad = static_cast<KeypadScript&>(module);
  const std::string code = modules::TextOf(keypad.clueText);
  if (code.empty()) return false;
  std::vector<GameObject*> taps;
  // Start from an empty display: clear a half-typed entry or a "FAIL".
  if (!modules::TextOf(keypad.displayText).empty()) taps.push_back(keypad.clearButton);
  for (char digit : code) {
    const int key = digit - '1';
    if (key < 0 || key >= static_cast<int>(keypad.keypadButtons.size())) return false;
    taps.push_back(keypad.keypadButtons[static_cast<size_t>(key)]);
  }
  if (code.size() > 4) return false;  // entry stops at four digits
  // Only a fourth digit completes by itself; a shorter code needs the confirm key.
  if (code.size() < 4) taps.push_back(keypad.confirmButton);
  return TapInOrder(taps, ctx);
}

bool WorkClock(ModuleClass& module, AutoplayContext& ctx) {
  auto& clock = static_cast<ClockScript&>(module);
  // The instructions name `desiredHour` ("07:00"); the hand shows `hourPosition`.
  const int advances = ((clock.desiredHour - clock.hourPosition) % 12 + 12) % 12;
  std::vector<GameObject*> taps(static_cast<size_t>(advances), clock.hourChangeButton);
  taps.push_back(clock.confirmButton);
  return TapInOrder(taps, ctx);
}

bool WorkPressureMeter(ModuleClass& module, AutoplayContext& ctx) {
  auto& meter = static_cast<PressureMeterModule&>(module);
  if (!meter.button) return false;
  auto p = ctx.VisiblePoint(&meter.button->gameObject());
  if (!p) return false;
  ctx.script.Hold(*p, std::max(0.f, meter.totalHoldingTime - meter.holdingTime) + kHoldMargin);
  return true;
}

bool WorkPullPin(ModuleClass& module, AutoplayContext& ctx) {
  auto& pin = static_cast<PullModuleScript&>(module);
  auto p = ctx.VisiblePoint(&pin.gameObject());
  if (!p) return false;
  // Drag the way the pin comes out on screen; a pin that points at the viewer
  // is dragged upwards (any direction counts).
  glm::vec2 direction{0.f, 1.f};
  if (pin.pullObject) {
    const Transform* parent = pin.pullObject->transform().parent();
    const glm::vec3 from = pin.pullObject->transform().position();
    const glm::vec3 dir = parent ? parent->TransformDirection(pin.pullDirection) : pin.pullDirection;
    const glm::vec3 a = ctx.camera.WorldToScreenPoint(from);
    const glm::vec3 b = ctx.camera.WorldToScreenPoint(from + dir * 0.1f);
    const glm::vec2 d{b.x - a.x, b.y - a.y};
    if (glm::length(d) > 5.f) direction = glm::normalize(d);
  }
  const Screen& s = ctx.world.screen();
  glm::vec2 to = *p + direction * (pin.pullDistance * 1.5f);
  to = glm::clamp(to, glm::vec2(1.f), glm::vec2(s.width - 1.f, s.height - 1.f));
  ctx.script.Drag(*p, to, 20);
  return true;
}

}  // namespace

void RegisterButtonAndDialStrategies(AutoplayBot& bot) {
  bot.SetStrategy("ButtonModuleScript", WorkButton);
  bot.SetStrategy("KeypadScript", WorkKeypad);
  bot.SetStrategy("ClockScript", WorkClock);
  bot.SetStrategy("PressureMeterModule", WorkPressureMeter);
  bot.SetStrategy("PullModuleScript", WorkPullPin);
  // Covered buttons, key buttons and switches take one tap per step on their
  // own object: the default strategy.
}

}  // namespace fw
