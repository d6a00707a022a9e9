#pragma once
// The solvability proof: the bot plays every bomb template of the game, for
// every choice of required modules the template allows (or a fixed number of
// seeded choices where those are too many), and each bomb must be defused
// with a share of its countdown to spare.
#include <iosfwd>

namespace fw {
class GameApp;
class World;
namespace headless {
class HeadlessRunner;
}

struct ProveOptions {
  int choices = 20;          // all choices up to this many, else this many seeded ones
  double minSpare = 0.25;    // the share of the countdown that must be left
};

// Plays the proof on a booted game; returns 0 when every bomb passes, 1
// otherwise. One line per bomb on `out`, each failure named on `err`.
int ProveBombs(GameApp& game, World& world, headless::HeadlessRunner& runner, const ProveOptions& options,
               std::ostream& out, std::ostream& err);

}  // namespace fw
