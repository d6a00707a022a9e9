/*
 * Builds the command-line checks and the options that fill a PlayerStart. The validators are CLI11
 * callbacks that return an empty string to accept the text and a message to refuse it; they leave
 * the text unchanged. AddPlayerStartFlags binds options straight to the caller's struct, which
 * must outlive the parsing.
 */
#include "common/cli_flags.h"

#include <cmath>
#include <string>

#include "game/level_start.h"

namespace fw {

CLI::Validator ZeroOrMore() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double v = 0.0;
        try {
          size_t used = 0;
          // stod stops at the first character it cannot use: "1.5x" gives 1.5 with `used` 3 of 4,
          // so it is refused.
          v = std::stod(text, &used);
          if (used != text.size()) return "'" + text + "' is not a number; give 0 or more";
        } catch (const std::exception&) {
          return "'" + text + "' is not a number; give 0 or more";
        }
        // stod also parses "nan", for which `v < 0.0` is false, hence the separate isfinite test.
        if (!std::isfinite(v) || v < 0.0) return text + " is below 0; give 0 or more";
        return {};
      },
      "NUMBER >= 0");
}

namespace {

CLI::Validator LevelNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::string range = "give a level number from " + std::to_string(kFirstLevelNumber) + " to " +
                                  std::to_string(kLastLevelNumber);
        long long v = 0;
        try {
          size_t used = 0;
          // Read as long long, so a number too big for an int still reaches the range tests; "2.5"
          // stops at the point and is refused.
          v = std::stoll(text, &used);
          if (used != text.size()) return "'" + text + "' is not a whole number; " + range;
        } catch (const std::exception&) {
          return "'" + text + "' is not a whole number; " + range;
        }
        if (v < kFirstLevelNumber) return text + " is below " + std::to_string(kFirstLevelNumber) +
                                          " (levels count from 1); " + range;
        if (v > kLastLevelNumber) return text + " is past the last level; " + range;
        return {};
      },
      "N >= 1");
}

}  // namespace

void AddPlayerStartFlags(CLI::App& app, PlayerStart* start) {
  // Without --level the field keeps its 0, which ApplyLevel takes as no request.
  app.add_option("--level", start->level,
                 "start at level N, as the player counts them (1 is the first); needs a data folder "
                 "without a saved game, or --reset-data")
      ->check(LevelNumber());
  app.add_flag("--reset-data", start->resetData,
               "remove the player's saved game from the data folder before starting");
  app.add_flag("--skip-tutorial", start->skipTutorial,
               "store the first-run tutorial as done (its hints do not show; the cash machine opens)");
  app.add_flag("--accept-consent", start->acceptConsent,
               "store the privacy consent as given (its dialog does not ask at level starts)");
}

}  // namespace fw
