/*
 * Runs a clock puzzle in which the logical hour and the drawn hand are kept apart. Awake draws the
 * wanted and the starting hour; each press on the hour button moves hourPosition at once and
 * starts a tween that brings handAngle_ after it. Confirming compares hourPosition alone, so a
 * hand still sweeping does not affect the result. handSweep_ holds the running tween, which is
 * killed before the hand is given a new course.
 */
#include "modules/clock_script.h"

#include "engine/core/world.h"
#include "bomb/round_view.h"
#include "modules/button_dial_helpers.h"
#include "modules/clock_hand.h"
#include "modules/part_motion.h"

namespace fw {

namespace {
constexpr float kButtonTravel = 0.02f;
}  // namespace

void ClockScript::Awake() {
  moduleType = ModuleType::Clock;
  // 1..11: the wanted hour is never 12, though the hand can show 12.
  Random& random = world().random();
  desiredHour = random.Range(1, 12);
  SetSpecificHour(random.Range(1, 12));
  SetInteractionArray({hourChangeButton, confirmButton});
  if (!materialsToChangeColor.empty() && buttonUsedState) {
    const glm::vec4 color = modules::MaterialColor(materialsToChangeColor[0]);
    if (materialsToChangeColor.size() > 1) modules::SetMaterialColor(materialsToChangeColor[1], modules::Dimmed(color));
    modules::SetParticleColor(pressParticles, color);
  }
}

void ClockScript::ShowHand(float degrees) {
  handAngle_ = degrees;
  if (!hourPointer) return;
  Transform& hand = hourPointer->transform();
  // Rotate adds to the present rotation, so the hand goes back to identity first; otherwise
  // successive angles would pile up.
  hand.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  hand.Rotate({0.f, degrees, 0.f});
}

void ClockScript::SetSpecificHour(int hour) {
  // A sweep still running would overwrite the angle set below on its next step.
  Tweens::Of(world()).Kill(handSweep_);
  handSweep_ = 0;
  ShowHand(ClockHandSweep::HourAngle(hour));
  hourPosition = hour;
}

void ClockScript::AddHour() {
  // Hours run 1 to 12, so 12 is followed by 1 and never by 0 or 13.
  hourPosition = hourPosition >= 12 ? 1 : hourPosition + 1;
  // The hour counts at once; the hand sweeps on to it from where it shows.
  const ClockHandSweep sweep = ClockHandSweep::Towards(handAngle_, ClockHandSweep::HourAngle(hourPosition));
  Tweens& tweens = Tweens::Of(world());
  tweens.Kill(handSweep_);
  // The tween runs linearly because sweep.At already eases; a second easing would distort the
  // motion. Pressed mid-turn at 70 degrees with hour 4 as the new target, the hand sweeps from 70
  // to 120.
  handSweep_ = tweens.Value(
      ClockHandSweep::kSeconds, [this, sweep](float p) { ShowHand(sweep.At(p)); },
      [this, sweep] {
        handSweep_ = 0;
        ShowHand(sweep.At(1.f));
      },
      Ease::Linear, 0.f, gameObject().ref());
}

void ClockScript::Interact(GameObject* interactObject) {
  ModuleClass::Interact(interactObject);
  // Whatever is not the confirm button counts as the hour button.
  if (interactObject != confirmButton) {
    AddHour();
    PartMotion::PressChildren(interactObject, {0.f, 0.f, kButtonTravel});
    if (RoundView* round = Round()) round->PlaySwitchSound();
    return;
  }
  if (CheckHourPosition()) {
    modules::SetShown(confirmButton, false);
    modules::SetShown(buttonUsedState, true);
    PartMotion::Press(buttonUsedState, glm::vec3(0.f));  // gives in place, flush with the plate
    CompletedModule();
  } else {
    PartMotion::PressChildren(confirmButton, {0.f, 0.f, kButtonTravel});
    FailedModule();
  }
  // Reached by both outcomes of a confirm; an hour press has returned above with its own sound.
  if (RoundView* round = Round()) round->PlayButtonSound();
}

InstructionEntry ClockScript::DescribeInstruction() const {
  InstructionEntry e = ModuleClass::DescribeInstruction();
  if (e.kind == ModuleType::Clock) e.caption = ClockCaption(desiredHour);
  return e;
}

}  // namespace fw
