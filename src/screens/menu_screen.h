#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/log/call_journal.h"

namespace fw {

// The lobby screen.
class MenuScreen : public Component, public CallJournal {
  FW_COMPONENT(MenuScreen)
 public:
  void ToggleStartStartScreen(bool isCanGoToWorkShop, bool canShowBonusTime) {
    Record(std::string("ToggleStartStartScreen(") + BoolText(isCanGoToWorkShop) + "," + BoolText(canShowBonusTime) + ")");
  }
  void DisableScreen(bool isAnimate) { Record(std::string("DisableScreen(") + BoolText(isAnimate) + ")"); }
};

}  // namespace fw
