#pragma once
// The headless game for designers, testers and benchmarks: runs the world from
// the assets for a number of frames or seconds, prints a short summary and
// writes a JSON report on request.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/cli_flags.h"

namespace fw::sim {

struct SimOptions {
  std::string dataDir;  // empty: a fresh temporary folder
  std::string assetsDir;  // empty: found beside the program
  std::string settingsFile;
  std::string scene;  // empty: the settings' start scene
  std::optional<std::uint64_t> seed;
  float dt = 1.f / 60.f;
  std::int64_t frames = -1;
  double seconds = -1.0;
  bool autoplay = false;
  // With --autoplay: the share of bombs left to run out of time.
  float timeOutShare = 0.2f;
  bool validate = false;  // check the configuration and data, then stop
  bool prove = false;     // play every bomb for the solvability proof, then stop
  int proveChoices = 20;  // module choices per bomb: all up to this many, else this many seeded
  PlayerStart start;
  bool verbose = false;  // print debug lines too
  double clockOffsetSeconds = 0.0;
  std::string reportFile;
  std::string eventsOutFile;
  // For programs that run the simulator in-process (benchmarks): called after
  // each frame of play with the number of frames played so far.
  std::function<void(std::int64_t)> afterFrame;
};

// Parses the command line. Returns the exit code to use when the program
// should stop now (help, bad flag), or nullopt to go on.
std::optional<int> ParseArgs(int argc, char** argv, SimOptions* options, std::ostream& out,
                             std::ostream& err);

// Runs a session; returns the process exit code. Faults are described on `err`.
int Run(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fw::sim
