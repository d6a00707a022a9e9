#pragma once
// A bot that plays as a person would, through the input layer only: it closes
// the instructions, presses the bomb to start, taps the required modules at
// their screen points and turns the bomb by dragging when a part is out of
// sight.
#include <cstdint>

namespace fw {
class World;
class BombGameManager;
namespace headless {
class HeadlessRunner;
}

class AutoplayBot {
 public:
  AutoplayBot(World& world, headless::HeadlessRunner& runner) : world_(world), runner_(runner) {}
  // Called once per frame after the frame ran.
  void Step();

  int taps() const { return taps_; }
  int drags() const { return drags_; }

 private:
  bool TapNextModule(BombGameManager& gm);
  World& world_;
  headless::HeadlessRunner& runner_;
  float waitUntil_ = 0.f;
  int taps_ = 0;
  int drags_ = 0;
  int blindTurns_ = 0;
};

}  // namespace fw
