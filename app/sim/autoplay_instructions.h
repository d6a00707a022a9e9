#pragma once
// The bot reads the instructions panel as a player does: for each step entry
// the module its picture, caption and tint point at.
#include <vector>

namespace fw {

class BombInfo;
class InstructionsPanel;
class ModuleClass;

// One module per step entry, in the list's order (null where no module fits).
// `trueOrder` only breaks ties between modules that look the same.
std::vector<ModuleClass*> ReadInstructionSteps(const InstructionsPanel& panel, const BombInfo& bomb,
                                               const std::vector<int>& trueOrder);

}  // namespace fw
