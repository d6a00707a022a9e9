#pragma once
#include "engine/core/component.h"
#include "game/call_journal.h"

namespace fw {

// The victory and loss screens.
class ResultUIScreen : public Component, public CallJournal {
  FW_COMPONENT(ResultUIScreen)
 public:
  void Hide() { Record("Hide"); }
};

}  // namespace fw
