/*
 * Tells the component registry which workshop component types exist and which of their members can
 * be reached by name. Each Register call opens the entry of one type, and the chained Field calls
 * pair a string with a pointer to member. The work is one straight pass over the registry it is
 * given, with no state kept here. In every pair the string repeats the member's own spelling. The
 * compiler checks the member pointer but not the string, so a typing error in the string goes
 * unnoticed at build time.
 */
#include "workshop/workshop_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/camera/camera.h"
#include "engine/ui/canvas_group.h"
#include "meta/fly_items.h"
#include "engine/render/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "workshop/cash_machine.h"
#include "workshop/character.h"
#include "workshop/character_view.h"
#include "workshop/navigation.h"
#include "workshop/passive_income_popup.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_view.h"

namespace fw {

void RegisterWorkshopComponents(ComponentRegistry& registry) {
  using V = WorkshopView;
  // Most of these fields come in sets of three, marked Upgrade, CashMachine and Coef. A line that
  // pairs one set's string with another set's member still compiles when the types agree, so
  // compare both halves of a line after copying it.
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
  using C = CashMachineCalculation;
  // The short aliases, such as C here, only save space in the member pointers; each names the
  // class registered right below it.
  registry.Register<CashMachineCalculation>()
      .Field("m_workshopView", &C::m_workshopView)
      .Field("m_incomePopup", &C::m_incomePopup)
      .Field("m_openableEffectAnim", &C::m_openableEffectAnim)
      .Field("m_stepTutorialUnlockCashmachine", &C::m_stepTutorialUnlockCashmachine)
      .Field("m_openableEffectDelay", &C::m_openableEffectDelay);
  using P = PassiveIncomePopup;
  // These are the popup's public data members apart from HideEvent. Some may stay unset: without
  // m_collectButtonPress or m_collectX3Press the press is looked for on the matching control's
  // object, and without m_panel the popup's own object is what shows. The workshop, the user and
  // the save factories are private and have no entry here; they arrive through Initialize, so
  // filling in the fields is not enough to make a popup ready for use.
  registry.Register<PassiveIncomePopup>()
      .Field("m_timeDelayIncomeX1", &P::m_timeDelayIncomeX1)
      .Field("m_collectButton", &P::m_collectButton)
      .Field("m_collectButtonPress", &P::m_collectButtonPress)
      .Field("m_collectX3", &P::m_collectX3)
      .Field("m_collectX3Press", &P::m_collectX3Press)
      .Field("m_incomeText", &P::m_incomeText)
      .Field("m_incomeTextx3", &P::m_incomeTextx3)
      .Field("m_iconVideoX3", &P::m_iconVideoX3)
      .Field("m_closeButtonBack", &P::m_closeButtonBack)
      .Field("m_closeButtonCenter", &P::m_closeButtonCenter)
      .Field("m_closeButtonPress", &P::m_closeButtonPress)
      .Field("m_flyItemsSpawner", &P::m_flyItemsSpawner)
      .Field("m_UICamera", &P::m_UICamera)
      .Field("m_panel", &P::m_panel);
  registry.Register<NavMeshSurface>()
      .Field("settings", &NavMeshSurface::settings);
  // These members have no m_ prefix, and neither have their strings. Renaming a member to match
  // the other components would compile with the old string left in place, and the two would then
  // differ.
  registry.Register<NavMeshAgent>()
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
  using CV = CharacterView;
  registry.Register<CharacterView>()
      .Field("m_SpawnPositions", &CV::m_SpawnPositions)
      .Field("m_CharacterLogicData", &CV::m_CharacterLogicData)
      .Field("m_AppearanceFx", &CV::m_AppearanceFx)
      .Field("m_AppearanceEffect", &CV::m_AppearanceEffect)
      .Field("m_WalkClipSpeed", &CV::m_WalkClipSpeed)
      .Field("m_WalkState", &CV::m_WalkState)
      .Field("m_DanceState", &CV::m_DanceState)
      .Field("m_DanceChance", &CV::m_DanceChance)
      .Field("m_IdlePrefix", &CV::m_IdlePrefix)
      .Field("m_CashboxIdlePrefix", &CV::m_CashboxIdlePrefix);
  registry.Register<CharacterRandomDance>()
      .Field("m_DanceAnimationsCount", &CharacterRandomDance::m_DanceAnimationsCount)
      .Field("m_StateName", &CharacterRandomDance::m_StateName)
      .Field("animator", &CharacterRandomDance::animator);
  // LoadingWorkshop declares none of these three itself; they are inherited, and naming them
  // through the derived class still yields pointers to the base's members. Run passes m_scenes to
  // the command it creates. The factory is not a field and has to come from Initialize before Run:
  // with a default one, macroCommandsFactory is null, so the command completes with false and
  // loads nothing.
  registry.Register<LoadingWorkshop>()
      .Field("m_name", &LoadingWorkshop::m_name)
      .Field("m_loadingMode", &LoadingWorkshop::m_loadingMode)
      .Field("m_scenes", &LoadingWorkshop::m_scenes);
  // Registered by type alone, with no member reachable by name.
  registry.Register<GetCharacterGift>();
}

}  // namespace fw
