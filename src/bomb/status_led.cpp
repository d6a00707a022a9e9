/*
 * Times the red flashes and picks the colour, with a lit flash ahead of green and green ahead of
 * off.
 */
#include "bomb/status_led.h"

#include <cmath>

namespace fw {

void StatusLed::Advance(float dt) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!blinking_ || !(dt > 0.f)) return;
  blinkElapsed_ += dt;
  // Three periods of 0.24 s end the flashing after 0.72 s.
  if (blinkElapsed_ >= kBlinkPeriod * kBlinks) blinking_ = false;
}

LedColour StatusLed::Colour() const {
  // Each period is red for its first 0.24 * 0.6 = 0.144 s. At 0.30 s the remainder is 0.06, so
  // red; at 0.40 s it is 0.16, so the light shows green if solved, otherwise off.
  if (blinking_ && std::fmod(blinkElapsed_, kBlinkPeriod) < kBlinkPeriod * kBlinkLit) return LedColour::Red;
  return solved_ ? LedColour::Green : LedColour::Off;
}

}  // namespace fw
