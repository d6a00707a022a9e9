#include "screens/menu_screen.h"

#include "engine/core/world.h"
#include "instructions/tutorial.h"

namespace fw {

void MenuScreen::ToggleStartStartScreen(bool isCanGoToWorkShop, bool canShowBonusTime) {
  Record(std::string("ToggleStartStartScreen(") + BoolText(isCanGoToWorkShop) + "," + BoolText(canShowBonusTime) + ")");
  if (!isCanGoToWorkShop || Tutorial::TutorialStep(world().preferences()) > static_cast<int>(ETutorStep::tapToRefuse))
    return;
  if (GameObject* o = tutorial.get())
    if (auto* hint = o->GetComponent<Tutorial>(); hint && !hint->gameObject().DestroyRequested())
      hint->StartTutorial(hint->m_delayShowBackground);
}

}  // namespace fw
