// The bot in the workshop: from the fifth level on the lobby opens the
// workshop after each level; the bot buys with coins what it can afford
// (cheapest first, one press at a time, as a person would), and presses
// play. Where the lobby started the level instead (a return from the
// album), it goes in once per level as the menu's workshop button does.
#include <optional>

#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "frame/modules_controller.h"
#include "game/bomb_game_manager.h"
#include "sim/autoplay.h"
#include "workshop/workshop_view.h"

namespace fw {

namespace {
constexpr int kFirstWorkshopLevel = 4;  // level index
}  // namespace

bool AutoplayBot::WorkshopStep(BombGameManager& gm) {
  ModulesController* mc = world_.GetService<ModulesController>();
  ModuleInstance* workshop = mc ? mc->GetModule("Workshop") : nullptr;
  WorkshopView* view = Find<WorkshopView>();
  if (!workshop || !mc->GetModule("Core") || !view || !view->StatusManager()) return false;
  if (!workshop->IsShown()) {
    const bool waitsForPlay = gm.currentGameState == GameState::Ready && gm.instructionsShown;
    if (!waitsForPlay || gm.currentLevel < kFirstWorkshopLevel || workshopLevel_ == gm.currentLevel) return false;
    gm.OnClickShop();
    return true;
  }
  // Inside (the lobby may have opened it): one visit per level.
  if (workshopLevel_ != gm.currentLevel) {
    workshopLevel_ = gm.currentLevel;
    ++workshopVisits_;
  }
  // Wait for the glide in to end.
  if (!view->IsShowed().Value() || view->IsTransitionRunning()) return true;
  // A reward chest waiting to be collected comes before shopping and play.
  if (PeriodicRewardStep()) return true;
  // The cash machine's income next, while the chest's coins fly.
  if (CashStep()) return true;
  WorkshopStatusManager& status = *view->StatusManager();
  std::optional<std::pair<int, UiButton*>> cheapest;
  for (auto [family, button] : {std::pair{WorkshopFamily::Room, view->m_buttonUpgrade},
                                std::pair{WorkshopFamily::CashMachine, view->m_buttonCashMachine},
                                std::pair{WorkshopFamily::Coefficient, view->m_buttonCoef}}) {
    const std::optional<int> price = status.NextPrice(family);
    if (!button || !price || status.IsRewardedVideo(family) || status.Coins() < *price) continue;
    if (!cheapest || *price < cheapest->first) cheapest = std::pair{*price, button};
  }
  if (cheapest) {
    if (TapUi(&cheapest->second->gameObject())) ++workshopUpgrades_;
    return true;
  }
  if (view->m_playButton) TapUi(&view->m_playButton->gameObject());
  return true;
}

}  // namespace fw
