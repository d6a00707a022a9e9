#include "sim/autoplay.h"
#include "sim/autoplay_wires.h"

namespace fw {

void RegisterAutoplayStrategies(AutoplayBot& bot) {
  // Tap modules are solved by tapping a part: the default strategy.
  (void)bot;
  RegisterWireAndPanelStrategies(bot);
}

}  // namespace fw
