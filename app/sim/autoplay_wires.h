#pragma once
#include "sim/autoplay.h"

namespace fw {

class BlockingPanelScript;

// Wires (with the cutter), battery holders and removable parts (any tool).
// When the bomb's blocking panel stands in front of the module, the panel's
// screws are worked first (with the screwdriver).
void RegisterWireAndPanelStrategies(AutoplayBot& bot);

// Queues the next step on the blocking panel if it is what lies under
// `module` on screen. True when it acted (or waits for the plate to clear).
bool WorkBlockingPanelInFront(ModuleClass& module, AutoplayContext& ctx);

}  // namespace fw
