#include "workshop/workshop_components.h"

#include "engine/assets/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "workshop/character.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_view.h"

namespace fw {

void RegisterWorkshopComponents(ComponentRegistry& registry) {
  using V = WorkshopView;
  registry.Register<WorkshopView>()
      .Field("m_moduleRegistrar", &V::m_moduleRegistrar)
      .Field("m_cashMachine", &V::m_cashMachine)
      .Field("m_buttonUpgrade", &V::m_buttonUpgrade)
      .Field("m_buttonCashMachine", &V::m_buttonCashMachine)
      .Field("m_buttonCoef", &V::m_buttonCoef)
      .Field("m_textUpgradeLevel", &V::m_textUpgradeLevel)
      .Field("m_textCashMachineLevel", &V::m_textCashMachineLevel)
      .Field("m_textCoefLevel", &V::m_textCoefLevel)
      .Field("m_textUpgradePrice", &V::m_textUpgradePrice)
      .Field("m_textCashMachinePrice", &V::m_textCashMachinePrice)
      .Field("m_textCoefPrice", &V::m_textCoefPrice)
      .Field("m_buttonUpgradeMoneyImage", &V::m_buttonUpgradeMoneyImage)
      .Field("m_buttonCashMachineMoneyImage", &V::m_buttonCashMachineMoneyImage)
      .Field("m_buttonCoefMoneyImage", &V::m_buttonCoefMoneyImage)
      .Field("m_buttonUpgradeImage", &V::m_buttonUpgradeImage)
      .Field("m_buttonCashMachineImage", &V::m_buttonCashMachineImage)
      .Field("m_buttonCoefImage", &V::m_buttonCoefImage)
      .Field("m_buttonUpgradeRewardUI", &V::m_buttonUpgradeRewardUI)
      .Field("m_buttonCashMachineRewardUI", &V::m_buttonCashMachineRewardUI)
      .Field("m_buttonCoefRewardUI", &V::m_buttonCoefRewardUI)
      .Field("m_UpgradeLayoutGroup", &V::m_UpgradeLayoutGroup)
      .Field("m_CashMachineLayoutGroup", &V::m_CashMachineLayoutGroup)
      .Field("m_CoefLayoutGroup", &V::m_CoefLayoutGroup)
      .Field("m_colorMaxLevelMoney", &V::m_colorMaxLevelMoney)
      .Field("m_colorMaxLevelUpgrade", &V::m_colorMaxLevelUpgrade)
      .Field("m_colorMaxLevelCashMachine", &V::m_colorMaxLevelCashMachine)
      .Field("m_colorMaxLevelCoef", &V::m_colorMaxLevelCoef)
      .Field("m_fxPlayerUpdate", &V::m_fxPlayerUpdate)
      .Field("m_incomeCounter", &V::m_incomeCounter)
      .Field("m_incomeCounterFormat", &V::m_incomeCounterFormat)
      .Field("m_playButton", &V::m_playButton)
      .Field("m_ToGameVirtualCamera", &V::m_ToGameVirtualCamera)
      .Field("m_WorkshopVirtualCamera", &V::m_WorkshopVirtualCamera)
      .Field("m_WorkshopTransitionVirtualCamera", &V::m_WorkshopTransitionVirtualCamera)
      .Field("m_WorkshopLevelCameraItems", &V::m_WorkshopLevelCameraItems)
      .Field("m_CustomBlenderSettings", &V::m_CustomBlenderSettings);
  registry.Register<UpdatingEnvironment>()
      .Field("m_configItem", &UpdatingEnvironment::m_configItem)
      .Field("m_typeEnvironment", &UpdatingEnvironment::m_typeEnvironment);
  registry.Register<CashMachineCalculation>();
  registry.Register<LoadingWorkshop>()
      .Field("m_name", &LoadingWorkshop::m_name)
      .Field("m_loadingMode", &LoadingWorkshop::m_loadingMode)
      .Field("m_scenes", &LoadingWorkshop::m_scenes);
  registry.Register<GetCharacterGift>();
}

}  // namespace fw
