// The bot and the first-run hints: it waits while a hint fades in and presses
// the hint's button once it is up, as a new player does. The hint that waits
// for play to begin does not hold the bot back: its press starts play.
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "instructions/tutorial.h"
#include "sim/autoplay.h"
#include "workshop/workshop_status.h"
#include "workshop/workshop_view.h"

namespace fw {

bool AutoplayBot::TutorialStep() {
  world_.IndexType<Tutorial>();  // looked at every step: a list of its own, not a scan of everything
  for (Tutorial* hint : world_.FindObjectsOfType<Tutorial>()) {
    if (hint->WaitsForPress()) {
      // The upgrade hint's press buys the room's next level when the coins reach it.
      bool buys = false;
      if (hint->m_currentStep == static_cast<int>(ETutorStep::upgradeWorkshop))
        if (WorkshopView* view = Find<WorkshopView>(); view && view->StatusManager()) {
          const WorkshopStatusManager& status = *view->StatusManager();
          const std::optional<int> price = status.NextPrice(WorkshopFamily::Room);
          buys = price && !status.IsRewardedVideo(WorkshopFamily::Room) && status.Coins() >= *price;
        }
      if (TapUi(&hint->m_buttonTutorial->gameObject())) {
        ++tutorialPresses_;
        if (buys) ++workshopUpgrades_;
      }
      return true;
    }
    // Starting or fading: the backdrop takes the presses. The first wire's
    // hint waits for play, which the bot's press on the bomb begins.
    const bool waitsForPlay = hint->m_currentStep == static_cast<int>(ETutorStep::tapToRefuse) &&
                              !(hint->m_tutorialObj && hint->m_tutorialObj->activeSelf());
    if ((hint->IsStarting() && !waitsForPlay) || hint->IsFinishing()) return true;
  }
  return false;
}

}  // namespace fw
