#pragma once
#include "engine/core/component.h"
#include "engine/log/call_journal.h"

namespace fw {

// The coin counter.
class CoinsPanelView : public Component, public CallJournal {
  FW_COMPONENT(CoinsPanelView)
 public:
  bool shown = true;
  void Show() {
    shown = true;
    Record("Show");
  }
  void Hide() {
    shown = false;
    Record("Hide");
  }
};

}  // namespace fw
