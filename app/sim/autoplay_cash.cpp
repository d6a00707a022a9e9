// The bot at the cash machine: inside the workshop it first collects what the
// machine offers. When the machine can be opened and no popup is up, it taps
// the machine (a press the ray cast finds); when the popup is up it waits for
// the plain control to fade in and takes three times the amount for a video
// (when one is ready) and the plain amount the next time, by turns.
#include "ads/tolmar_ads_manager.h"
#include "engine/backend/headless/headless_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "sim/autoplay.h"
#include "workshop/cash_machine.h"
#include "workshop/passive_income_popup.h"

namespace fw {

bool AutoplayBot::CashStep() {
  CashMachineCalculation* cash = Find<CashMachineCalculation>();
  if (!cash) return false;
  PassiveIncomePopup* popup = cash->IncomePopup();
  if (!popup) return false;
  if (popup->IsPaying()) return true;  // the coins fly
  // The tutorial's popup offers only the free triple.
  GameObject* panel = popup->m_panel ? popup->m_panel : &popup->gameObject();
  if (!popup->IsShowed() && popup->IsFreeCollectX3() && panel->activeInHierarchy()) {
    if (popup->m_collectX3 && TapUi(&popup->m_collectX3->gameObject())) {
      ++cashCollections_;
      ++cashTriples_;
    }
    return true;
  }
  if (popup->IsShowed()) {
    CanvasGroup* plain = popup->m_collectButton;
    if (plain && !plain->blocksRaycasts) return true;  // still fading in
    const TolmarAdsManager* ads = TolmarAdsManager::Instance(world_);
    const bool video =
        ads && ads->IsRewardedVideoAvailable() && !TolmarAdsManagerProxy::CantShowByTimerOrUnderShowing(world_);
    const bool triple = video && cashCollections_ % 2 == 0 && popup->m_collectX3;
    GameObject* control = triple ? &popup->m_collectX3->gameObject() : plain ? &plain->gameObject() : nullptr;
    if (control && TapUi(control)) {
      ++cashCollections_;
      if (triple) ++cashTriples_;
    }
    return true;
  }
  if (!cash->IsOpenable() || !cash->IsTutorialShow() || cashTappedVisit_ == workshopVisits_) return false;
  // One press a visit: the popup opens, or (under the interface) it does not.
  cashTappedVisit_ = workshopVisits_;
  Camera* camera = Camera::main(world_);
  if (!camera) return false;
  const glm::vec3 sp = camera->WorldToScreenPoint(cash->transform().TransformPoint({0.f, 0.14f, 0.f}));
  RaycastHit hit;
  if (sp.z <= 0.f || !Physics::Of(world_).Raycast(camera->ScreenPointToRay(sp), &hit) ||
      !hit.transform->IsChildOf(&cash->transform()))
    return false;
  runner_.script().Tap(glm::vec2(sp.x, sp.y));
  ++taps_;
  ++cashTaps_;
  return true;
}

}  // namespace fw
