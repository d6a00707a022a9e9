/*
 * Turns each vibration request into a line of text in a bounded history, logged on demand; plain
 * durations are also kept as numbers.
 */
#include "engine/platform/vibrator.h"

#include "engine/log/log.h"

namespace fw {

namespace {
// A long session must not keep every buzz it ever made.
constexpr size_t kKeep = 512;
}  // namespace

void Vibrator::Keep(std::string line) {
  if (logRequests) Log::Debugf("vibrate: {}", line);
  // At 1024 lines the oldest 512 go, so the newest 512 are still there and the shift happens once
  // in 512 requests.
  if (requests_.size() >= 2 * kKeep) requests_.erase(requests_.begin(), requests_.begin() + kKeep);
  requests_.push_back(std::move(line));
}

void Vibrator::Vibrate(int milliseconds) {
  // Patterns and cancels add nothing here, so positions in pulses() and requests() do not match.
  if (pulses_.size() >= 2 * kKeep) pulses_.erase(pulses_.begin(), pulses_.begin() + kKeep);
  pulses_.push_back(milliseconds);
  Keep(std::to_string(milliseconds));
}

void Vibrator::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  std::string line = "pattern ";
  for (size_t i = 0; i < pattern.size(); ++i) line += (i ? "," : "") + std::to_string(pattern[i]);
  line += " repeat " + std::to_string(repeat);
  Keep(std::move(line));
}

void Vibrator::Cancel() { Keep("cancel"); }

}  // namespace fw
