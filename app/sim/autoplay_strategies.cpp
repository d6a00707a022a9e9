#include "sim/autoplay.h"

namespace fw {

void RegisterAutoplayStrategies(AutoplayBot& bot) {
  // Tap modules are solved by tapping a part: the default strategy.
  (void)bot;
}

}  // namespace fw
