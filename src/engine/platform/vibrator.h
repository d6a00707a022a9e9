#pragma once
// The device vibrator. The window backend may drive a real one; every
// request is kept so that haptics can be checked headless.
#include <vector>

namespace fw {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(int milliseconds) { pulses_.push_back(milliseconds); }
  const std::vector<int>& pulses() const { return pulses_; }

 private:
  std::vector<int> pulses_;
};

}  // namespace fw
