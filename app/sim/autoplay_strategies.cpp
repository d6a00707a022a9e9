#include "sim/autoplay.h"
#include "sim/autoplay_wires.h"

namespace fw {

void RegisterButtonAndDialStrategies(AutoplayBot& bot);

void RegisterAutoplayStrategies(AutoplayBot& bot) {
  // Tap modules are solved by tapping a part: the default strategy.
  RegisterButtonAndDialStrategies(bot);
  RegisterWireAndPanelStrategies(bot);
}

}  // namespace fw
