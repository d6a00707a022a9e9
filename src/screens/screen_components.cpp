/*
 * Lists the screen components and their settable members in a ComponentRegistry, pairing a text
 * name with a member pointer for each field. The one function walks through the types in turn,
 * opening a chain with Register and adding a Field call per member. It keeps no state of its own:
 * what it produces goes into the registry passed in. A member absent from a chain gets no name
 * here, so it keeps its default until other code sets it.
 */
#include "screens/screen_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_button.h"
#include "meta/coins_panel_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_slider.h"
#include "meta/fly_items.h"
#include "engine/ui/ui_text.h"
#include "gifts/gifts_manager.h"
#include "wheel/fortune_wheel.h"
#include "screens/extra_life_window.h"
#include "screens/default_screen.h"
#include "screens/in_game_dialog.h"
#include "screens/menu_screen.h"
#include "screens/settings_panel.h"
#include "screens/ui_screen_safe_area.h"
#include "screens/progression_bar_ui_helper.h"
#include "screens/result_panels.h"
#include "screens/result_ui_screen.h"
#include "screens/rv_state_button.h"

namespace fw {

// In each pair the string equals the member's name, but the compiler checks only the pointer.
// Swapping the strings of two members of one type, such as normalBadge and superBadge, still
// compiles and exchanges them for whoever looks them up by name. Renaming a member leaves its
// string unchanged, so decide on the two separately.
void RegisterScreensComponents(ComponentRegistry& registry) {
  registry.Register<DefaultScreen>()
      .Field("camera", &DefaultScreen::camera)
      .Field("mainScreen", &DefaultScreen::mainScreen)
      .Field("elements", &DefaultScreen::elements);
  // The first three names are the same as for DefaultScreen and are written out again, because a
  // chain names the members of one type. Strings copy the spelling of the member exactly, with the
  // m_ prefix or without it: "playButton", but "m_GiftShopButton".
  registry.Register<MenuScreen>()
      .Field("camera", &MenuScreen::camera)
      .Field("mainScreen", &MenuScreen::mainScreen)
      .Field("elements", &MenuScreen::elements)
      .Field("playButton", &MenuScreen::playButton)
      .Field("m_GiftShopButton", &MenuScreen::m_GiftShopButton)
      .Field("m_GiftShopButtonAnimator", &MenuScreen::m_GiftShopButtonAnimator)
      .Field("m_rvBonusTimeButton", &MenuScreen::m_rvBonusTimeButton)
      .Field("m_rvBonusTimeButtonAnimator", &MenuScreen::m_rvBonusTimeButtonAnimator)
      .Field("screenAnimator", &MenuScreen::screenAnimator)
      .Field("m_CoinsPanelView", &MenuScreen::m_CoinsPanelView)
      .Field("greenPoint", &MenuScreen::greenPoint)
      .Field("redPoint", &MenuScreen::redPoint)
      .Field("m_ProgressionBarUIHelper", &MenuScreen::m_ProgressionBarUIHelper)
      .Field("levelText", &MenuScreen::levelText)
      .Field("levelTerm", &MenuScreen::levelTerm)
      .Field("tutorial", &MenuScreen::tutorial);
  // No header above bears this type's name; its declaration arrives through one of the other
  // includes, so removing a seemingly unrelated include can break this chain.
  registry.Register<ToggleButton>()
      .Field("IsEnable", &ToggleButton::IsEnable)
      .Field("m_enable", &ToggleButton::m_enable)
      .Field("m_disable", &ToggleButton::m_disable)
      .Field("button", &ToggleButton::button);
  // The panel object is registered beside its seven buttons; a further button needs both a member
  // in the class and a line here to be reachable by name.
  registry.Register<SettingsPanel>()
      .Field("panel", &SettingsPanel::panel)
      .Field("m_soundButton", &SettingsPanel::m_soundButton)
      .Field("m_vibrateButton", &SettingsPanel::m_vibrateButton)
      .Field("m_colourCueButton", &SettingsPanel::m_colourCueButton)
      .Field("m_languageButton", &SettingsPanel::m_languageButton)
      .Field("m_privacyButton", &SettingsPanel::m_privacyButton)
      .Field("m_termsButton", &SettingsPanel::m_termsButton)
      .Field("m_closeButton", &SettingsPanel::m_closeButton);
  // This button refers to the settings panel through a field of its own, so the two are joined by
  // data and not by code in this function.
  registry.Register<ShowSettingsScreenButton>()
      .Field("m_settingsPanel", &ShowSettingsScreenButton::m_settingsPanel)
      .Field("button", &ShowSettingsScreenButton::button);
  registry.Register<UIScreenSafeArea>()
      .Field("canvasScaler", &UIScreenSafeArea::canvasScaler)
      .Field("target", &UIScreenSafeArea::target)
      .Field("m_LeftSide", &UIScreenSafeArea::m_LeftSide)
      .Field("m_RightSide", &UIScreenSafeArea::m_RightSide)
      .Field("m_UpSide", &UIScreenSafeArea::m_UpSide)
      .Field("m_BottomSide", &UIScreenSafeArea::m_BottomSide);
  registry.Register<InGameDialog>()
      .Field("panel", &InGameDialog::panel)
      .Field("titleText", &InGameDialog::titleText)
      .Field("messageText", &InGameDialog::messageText)
      .Field("yesButton", &InGameDialog::yesButton)
      .Field("yesText", &InGameDialog::yesText)
      .Field("noButton", &InGameDialog::noButton)
      .Field("noText", &InGameDialog::noText);
  // A segment has separate entries for its defused and active looks, a sprite and a colour each.
  // m_defusedIcon and m_icon are different members with similar names, so take care not to cross
  // them.
  registry.Register<ProgressionBarSegment>()
      .Field("m_defusedIcon", &ProgressionBarSegment::m_defusedIcon)
      .Field("m_defusedSprite", &ProgressionBarSegment::m_defusedSprite)
      .Field("m_activeSprite", &ProgressionBarSegment::m_activeSprite)
      .Field("m_defusedColor", &ProgressionBarSegment::m_defusedColor)
      .Field("m_activeColor", &ProgressionBarSegment::m_activeColor)
      .Field("m_segmentLevel", &ProgressionBarSegment::m_segmentLevel)
      .Field("m_icon", &ProgressionBarSegment::m_icon);
  registry.Register<ProgressionBarUIHelper>()
      .Field("segmentsParent", &ProgressionBarUIHelper::segmentsParent)
      .Field("currentLevelText", &ProgressionBarUIHelper::currentLevelText)
      .Field("nextLevelText", &ProgressionBarUIHelper::nextLevelText)
      .Field("segmentIcon", &ProgressionBarUIHelper::segmentIcon)
      .Field("m_segmentDefaultScale", &ProgressionBarUIHelper::m_segmentDefaultScale)
      .Field("m_segmentSelectedScale", &ProgressionBarUIHelper::m_segmentSelectedScale)
      .Field("m_segmentsSlider", &ProgressionBarUIHelper::m_segmentsSlider)
      .Field("m_completeLevelDummy", &ProgressionBarUIHelper::m_completeLevelDummy)
      .Field("m_nextLevelCompleteText", &ProgressionBarUIHelper::m_nextLevelCompleteText);
  // Tuning values and references to other parts share one chain: durations and the placement are
  // registered in the same way as the buttons. Only the revive button has an animator entry.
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
  // m_uiManager is left out, and so are m_IsVictory and m_SoftMoneyProfit, which Setup overwrites
  // for each result. The five parts listed may stay unset, since the screen tests each for null
  // before using it.
  registry.Register<ResultUIScreen>()
      .Field("panel", &ResultUIScreen::panel)
      .Field("m_FlyItemsSpawner", &ResultUIScreen::m_FlyItemsSpawner)
      .Field("m_ResultVictoryUIManager", &ResultUIScreen::m_ResultVictoryUIManager)
      .Field("m_ResultLoseUIManager", &ResultUIScreen::m_ResultLoseUIManager)
      .Field("m_GiftsManager", &ResultUIScreen::m_GiftsManager);
  {
    using V = ResultVictoryUIManager;
    // The alias V only shortens the member pointers and ends with the surrounding braces.
    // m_uiManager, m_WheelGiftConfig and m_WasWheelSpin are public too but have no entry. The
    // order differs from the class, with wheelGroup ahead of m_WheelProgressBar, which does no
    // harm as each entry carries its own name and pointer. The last four are timing values whose
    // class defaults are 2, 1, 1 and 2.
    registry.Register<V>()
        .Field("m_ToMenuButton", &V::m_ToMenuButton)
        .Field("m_ToMenuButtonAnim", &V::m_ToMenuButtonAnim)
        .Field("plainProfitGroup", &V::plainProfitGroup)
        .Field("m_ProfitSoftMoneyText", &V::m_ProfitSoftMoneyText)
        .Field("defaultGroup", &V::defaultGroup)
        .Field("multipliedProfitGroup", &V::multipliedProfitGroup)
        .Field("m_MultiplierAdButton", &V::m_MultiplierAdButton)
        .Field("m_MultiplierAdButtonAnim", &V::m_MultiplierAdButtonAnim)
        .Field("m_MultiplierAd_NoThanks_Button", &V::m_MultiplierAd_NoThanks_Button)
        .Field("m_MultiplierAd_NoThanks_ButtonAnim", &V::m_MultiplierAd_NoThanks_ButtonAnim)
        .Field("m_MultiplierAd_NoThanks_Btn_Text", &V::m_MultiplierAd_NoThanks_Btn_Text)
        .Field("normalBadge", &V::normalBadge)
        .Field("superBadge", &V::superBadge)
        .Field("m_MultiplierCoeffText", &V::m_MultiplierCoeffText)
        .Field("m_MultiplierProfitSoftMoneyText", &V::m_MultiplierProfitSoftMoneyText)
        .Field("wheelGroup", &V::wheelGroup)
        .Field("m_WheelProgressBar", &V::m_WheelProgressBar)
        .Field("m_FortuneCompletedWheelProgressBar", &V::m_FortuneCompletedWheelProgressBar)
        .Field("m_FortuneWheelManager", &V::m_FortuneWheelManager)
        .Field("m_FortuneWheelOpenParticleSystem", &V::m_FortuneWheelOpenParticleSystem)
        .Field("emptyGroup", &V::emptyGroup)
        .Field("m_ShowButtonDelay", &V::m_ShowButtonDelay)
        .Field("m_UpdateSoftMoneyCounterDuration", &V::m_UpdateSoftMoneyCounterDuration)
        .Field("m_UpdateSoftMoneyCounterDelay", &V::m_UpdateSoftMoneyCounterDelay)
        .Field("m_ShowMultiNoThanksButtonDelay", &V::m_ShowMultiNoThanksButtonDelay);
  }
  // There is no animator entry for the menu button because this class has no such member, unlike
  // the victory panel. The bonus tuning, 30 for both percent and duration, is not registered, so
  // changing it in data under these names is not possible; m_user and saveUser are also left to
  // code.
  registry.Register<ResultLoseUIManager>()
      .Field("m_ToReplayButton", &ResultLoseUIManager::m_ToReplayButton)
      .Field("m_ToReplayButtonAnim", &ResultLoseUIManager::m_ToReplayButtonAnim)
      .Field("m_ToMenuButton", &ResultLoseUIManager::m_ToMenuButton)
      .Field("m_bonusTimeButton", &ResultLoseUIManager::m_bonusTimeButton)
      .Field("m_bonusTimeButtonAnim", &ResultLoseUIManager::m_bonusTimeButtonAnim);
  // The three lists may contain null entries, which SetState skips, and without the text
  // RefreshTimer does nothing. m_user has no entry: OnEnable fetches it from the world when it is
  // not set.
  registry.Register<RvStateButton>()
      .Field("m_bonusActiveDummies", &RvStateButton::m_bonusActiveDummies)
      .Field("m_bonusNotActiveDummies", &RvStateButton::m_bonusNotActiveDummies)
      .Field("m_freeAvailableDummies", &RvStateButton::m_freeAvailableDummies)
      .Field("m_bonusActiveLeftTime", &RvStateButton::m_bonusActiveLeftTime);
}

}  // namespace fw
