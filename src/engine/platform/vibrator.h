#pragma once
// The device vibrator. The window backend may drive a real one; every
// request is kept so that haptics can be checked headless, and the desktop
// stand-in writes each request to the log.
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(int milliseconds);
  // On and off durations in milliseconds, alternating from an initial pause;
  // `repeat` is the index to loop from, -1 for once.
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  virtual void Cancel();
  virtual bool HasVibrator() const { return true; }

  const std::vector<int>& pulses() const { return pulses_; }
  // Every request as a line: "25", "pattern 0,40,60 repeat -1", "cancel".
  const std::vector<std::string>& requests() const { return requests_; }
  // Writes each request to the log (the desktop has no vibrator to feel).
  bool logRequests = false;

 private:
  void Keep(std::string line);
  std::vector<int> pulses_;
  std::vector<std::string> requests_;
};

}  // namespace fw
