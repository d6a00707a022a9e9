#pragma once
// Flags both executables share, with messages that say what is wrong and
// what to give instead.
#include <CLI/CLI.hpp>

namespace fw {

// Where the player starts: as saved, or at a level chosen on the command line.
struct PlayerStart {
  int level = 0;  // the level number the player sees (1 is the first); 0: as saved
  bool resetData = false;
  bool skipTutorial = false;  // stores the first-run tutorial as done
  bool acceptConsent = false;  // stores the privacy consent as given
};

// The first-run tutorial's progress key and its last step (the cash machine's).
inline constexpr const char* kTutorialKey = "tutorial";
inline constexpr int kTutorialDoneStep = 4;
// The privacy consent's key: 1 once the player accepted.
inline constexpr const char* kConsentKey = "IsGdprAccepted";

// A count or a length of time: 0 or more. (CLI11's own check would print the
// largest double, all 309 digits of it, as the upper bound.)
CLI::Validator ZeroOrMore();

// --level N, --reset-data, --skip-tutorial and --accept-consent.
void AddPlayerStartFlags(CLI::App& app, PlayerStart* start);

}  // namespace fw
