#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/log/call_journal.h"

namespace fw {

// The lobby screen.
class MenuScreen : public Component, public CallJournal {
  FW_COMPONENT(MenuScreen)
 public:
  // The object of the workshop-button hint, which removes itself once done;
  // it shows while the tutorial is at most at its first step.
  Ref<GameObject> tutorial;

  void ToggleStartStartScreen(bool isCanGoToWorkShop, bool canShowBonusTime);
  void DisableScreen(bool isAnimate) { Record(std::string("DisableScreen(") + BoolText(isAnimate) + ")"); }
};

}  // namespace fw
