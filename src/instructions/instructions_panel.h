#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/call_journal.h"

namespace fw {

// The panel listing a bomb's steps.
class InstructionsPanel : public Component, public CallJournal {
  FW_COMPONENT(InstructionsPanel)
 public:
  std::vector<bool> ticked;
  void ShowInstructionCheckMark(int index, bool animate) {
    if (index >= 0) {
      if (ticked.size() <= static_cast<size_t>(index)) ticked.resize(static_cast<size_t>(index) + 1);
      ticked[static_cast<size_t>(index)] = true;
    }
    Record("ShowInstructionCheckMark(" + std::to_string(index) + "," + BoolText(animate) + ")");
  }
  void ClearInstructions() {
    ticked.clear();
    Record("ClearInstructions");
  }
};

}  // namespace fw
