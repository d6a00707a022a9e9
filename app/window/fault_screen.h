#pragma once
// The last picture of a run that broken data ended: what is wrong and where,
// drawn over the whole window.
#include <string>

namespace fw {
class World;
}

namespace fw::window {

// Builds the message's interface into `world` (which should hold nothing
// else that draws).
void BuildFaultScreen(World& world, const std::string& message);

}  // namespace fw::window
