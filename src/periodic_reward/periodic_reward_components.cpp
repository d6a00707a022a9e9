/*
 * Registers the periodic reward's components under the field names by which a scene can fill them,
 * each name paired with a pointer to the member it sets. Services such as the record and the
 * configuration are not among the fields; the view, the collect panel and the loading step get
 * theirs in code through Initialize.
 */
#include "periodic_reward/periodic_reward_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/camera/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/fly_items.h"
#include "periodic_reward/periodic_reward_commands.h"
#include "periodic_reward/periodic_reward_view.h"

namespace fw {

void RegisterPeriodicRewardComponents(ComponentRegistry& registry) {
  registry.Register<PeriodicRewardView>()
      .Field("m_moduleRegistrar", &PeriodicRewardView::m_moduleRegistrar)
      .Field("m_rewardItem", &PeriodicRewardView::m_rewardItem)
      .Field("m_rewardItemAnimator", &PeriodicRewardView::m_rewardItemAnimator);
  registry.Register<PeriodicRewardPanel>()
      .Field("m_showArrow", &PeriodicRewardPanel::m_showArrow)
      .Field("m_showButton", &PeriodicRewardPanel::m_showButton)
      .Field("m_arrowDummy", &PeriodicRewardPanel::m_arrowDummy)
      .Field("m_buttonDummy", &PeriodicRewardPanel::m_buttonDummy);
  using I = PeriodicRewardInfoPanel;
  // m_flyItemsSpawner may stay unset: the reward is then paid without the flight.
  registry.Register<PeriodicRewardInfoPanel>()
      .Field("m_rewardCountText", &I::m_rewardCountText)
      .Field("m_getRewardButton", &I::m_getRewardButton)
      .Field("m_closeButton", &I::m_closeButton)
      .Field("m_coinsPosition", &I::m_coinsPosition)
      .Field("m_flyItemsSpawner", &I::m_flyItemsSpawner)
      .Field("m_collect", &I::m_collect)
      .Field("m_incomeText", &I::m_incomeText)
      .Field("m_timeDelayIncomeX1", &I::m_timeDelayIncomeX1)
      .Field("m_uiCamera", &I::m_uiCamera);
  registry.Register<PeriodicRewardUiManager>()
      .Field("m_rewardPanel", &PeriodicRewardUiManager::m_rewardPanel)
      .Field("m_rewardInfoPanel", &PeriodicRewardUiManager::m_rewardInfoPanel);
  // The resting scale is not a field: Awake takes it from the transform.
  registry.Register<ButtonPressLook>().Field("pressedScale", &ButtonPressLook::pressedScale);
  // m_scenes is the list that Run hands to the init command, which adds the scenes in this order
  // after the record load.
  registry.Register<LoadingPeriodicReward>()
      .Field("m_name", &LoadingPeriodicReward::m_name)
      .Field("m_loadingMode", &LoadingPeriodicReward::m_loadingMode)
      .Field("m_scenes", &LoadingPeriodicReward::m_scenes);
}

}  // namespace fw
