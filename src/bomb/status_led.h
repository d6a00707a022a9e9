#pragma once
// The status light every module carries: off while the module waits, green
// once its step is solved, a few red flashes after a wrong step. A plain rule
// fed by the round's verdicts and the frame time; ModuleStatusLed shows it.
namespace fw {

enum class LedColour { Off, Green, Red };

class StatusLed {
 public:
  // One flash: lit for the first part of the period, dark for the rest.
  static constexpr float kBlinkPeriod = 0.24f;
  static constexpr float kBlinkLit = 0.6f;  // fraction of a period lit
  static constexpr int kBlinks = 3;

  // The round counted the module's step.
  void Solve() { solved_ = true; }
  // The round refused the module's step (out of order, or the module's own
  // mistake): the flashes start over.
  void WrongStep() { blinkElapsed_ = 0.f, blinking_ = true; }
  // The module waits again (a part put back for a new attempt).
  void Reset() { solved_ = false, blinking_ = false; }
  void Advance(float dt);

  bool Solved() const { return solved_; }
  bool Blinking() const { return blinking_; }
  LedColour Colour() const;

 private:
  bool solved_ = false;
  bool blinking_ = false;
  float blinkElapsed_ = 0.f;
};

}  // namespace fw
