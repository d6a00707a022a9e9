#include "screens/screen_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "screens/extra_life_window.h"
#include "screens/menu_screen.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_ui_screen.h"
#include "screens/rv_state_button.h"

namespace fw {

void RegisterScreensComponents(ComponentRegistry& registry) {
  registry.Register<MenuScreen>();
  registry.Register<ProgressionBarUIHelper>();
  registry.Register<ExtraLifeWindow>()
      .Field("m_offerDuration", &ExtraLifeWindow::m_offerDuration)
      .Field("m_timeToAdd", &ExtraLifeWindow::m_timeToAdd)
      .Field("m_showNoThanksBtnDelay", &ExtraLifeWindow::m_showNoThanksBtnDelay)
      .Field("timeText", &ExtraLifeWindow::timeText)
      .Field("timerImage", &ExtraLifeWindow::timerImage)
      .Field("m_ReviveAdButton", &ExtraLifeWindow::m_ReviveAdButton)
      .Field("m_ReviveAdButtonAnimator", &ExtraLifeWindow::m_ReviveAdButtonAnimator)
      .Field("m_ReviveNoThanksButton", &ExtraLifeWindow::m_ReviveNoThanksButton)
      .Field("m_placement", &ExtraLifeWindow::m_placement);
  registry.Register<ResultUIScreen>()
      .Field("panel", &ResultUIScreen::panel)
      .Field("titleText", &ResultUIScreen::titleText)
      .Field("victoryTitle", &ResultUIScreen::victoryTitle)
      .Field("lossTitle", &ResultUIScreen::lossTitle)
      .Field("replayButton", &ResultUIScreen::replayButton)
      .Field("menuButton", &ResultUIScreen::menuButton);
  registry.Register<RvStateButton>()
      .Field("m_bonusActiveDummies", &RvStateButton::m_bonusActiveDummies)
      .Field("m_bonusNotActiveDummies", &RvStateButton::m_bonusNotActiveDummies)
      .Field("m_freeAvailableDummies", &RvStateButton::m_freeAvailableDummies)
      .Field("m_bonusActiveLeftTime", &RvStateButton::m_bonusActiveLeftTime);
}

}  // namespace fw
