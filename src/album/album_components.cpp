/*
 * Tells a component registry which album component types exist and which of their members can be
 * filled by name. One function does all of it: for each type it calls Register and, where members
 * are exposed, chains Field calls that pair a text key with a member pointer. It keeps no state of
 * its own; everything ends up in the registry passed in.
 */
#include "album/album_components.h"

#include "album/album_items.h"
#include "album/album_module.h"
#include "album/album_ui_manager.h"
#include "album/album_widgets.h"
#include "engine/assets/component_registry.h"
#include "engine/camera/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "frame/modules_controller.h"

namespace fw {

// A key is plain text that the compiler cannot check against the member beside it. Renaming a
// member leaves its key as it was, while changing a key cuts off scene data stored under the old
// one. A new member that scenes should fill needs a Field call here as well as its declaration.
void RegisterAlbumComponents(ComponentRegistry& registry) {
  registry.Register<LoadingAlbum>()
      .Field("m_name", &LoadingAlbum::m_name)
      .Field("m_loadingMode", &LoadingAlbum::m_loadingMode)
      .Field("m_scenes", &LoadingAlbum::m_scenes);
  registry.Register<AlbumView>().Field("m_moduleRegistrar", &AlbumView::m_moduleRegistrar);
  // Registered without fields because its player pointer and save factory are not scene data:
  // Apply looks the player up in the world when the pointer is null, and it saves only if code has
  // filled the factory.
  registry.Register<GetAlbumItemGift>();
  {
    using M = AlbumUIManager;
    // M names the type only inside these braces, which keeps the long run of member pointers
    // readable; C does the same for the next block.
    registry.Register<M>()
        .Field("m_TabsLayoutGroup", &M::m_TabsLayoutGroup)
        .Field("m_PagesGridLayout", &M::m_PagesGridLayout)
        .Field("m_PagesScrollRect", &M::m_PagesScrollRect)
        .Field("m_PaginatorUIWidget", &M::m_PaginatorUIWidget)
        .Field("m_UnlockButton", &M::m_UnlockButton)
        .Field("m_BackButton", &M::m_BackButton)
        .Field("m_UnlockBtnPriceTitleText", &M::m_UnlockBtnPriceTitleText)
        .Field("m_UnlockBtnPriceIconImage", &M::m_UnlockBtnPriceIconImage)
        .Field("m_SoftMoneyIconSprite", &M::m_SoftMoneyIconSprite)
        .Field("m_SoftMoneyIconSpriteColor", &M::m_SoftMoneyIconSpriteColor)
        .Field("m_AdWatchIconSprite", &M::m_AdWatchIconSprite)
        .Field("m_AdWatchIconSpriteColor", &M::m_AdWatchIconSpriteColor)
        .Field("m_RandomUnlockSelectDelay", &M::m_RandomUnlockSelectDelay)
        .Field("m_RandomUnlockSelectDuration", &M::m_RandomUnlockSelectDuration)
        .Field("m_RandomUnlockSelectDelayAnimationCurve", &M::m_RandomUnlockSelectDelayAnimationCurve)
        .Field("m_AutoscrollingSpeed", &M::m_AutoscrollingSpeed)
        .Field("m_CoinsText", &M::m_CoinsText)
        .Field("m_NotForSaleHint", &M::m_NotForSaleHint);
  }
  {
    using C = AlbumCellUIController;
    // m_EqippedItemParticleSystem is spelled alike in key and member. Changing the member alone
    // would not compile, and changing the key alone would lose the reference stored in scenes.
    registry.Register<C>()
        .Field("m_IconImage", &C::m_IconImage)
        .Field("m_EquipGroupRectTransform", &C::m_EquipGroupRectTransform)
        .Field("m_BlockGroupRectTransform", &C::m_BlockGroupRectTransform)
        .Field("m_CellButton", &C::m_CellButton)
        .Field("m_SelectGroupRectTransform", &C::m_SelectGroupRectTransform)
        .Field("m_OpenItemParticleSystem", &C::m_OpenItemParticleSystem)
        .Field("m_EqippedItemParticleSystem", &C::m_EqippedItemParticleSystem)
        .Field("m_LockShake", &C::m_LockShake);
  }
  registry.Register<TabUIController>()
      .Field("m_NoactiveGroupRectTransform", &TabUIController::m_NoactiveGroupRectTransform)
      .Field("m_NoactiveGroupTitleText", &TabUIController::m_NoactiveGroupTitleText)
      .Field("m_ActiveGroupRectTransform", &TabUIController::m_ActiveGroupRectTransform)
      .Field("m_ActiveGroupTitleText", &TabUIController::m_ActiveGroupTitleText)
      .Field("m_ActiveGroupButton", &TabUIController::m_ActiveGroupButton);
  registry.Register<PaginatorUIWidget>().Field("m_ButtonsLayoutGroup", &PaginatorUIWidget::m_ButtonsLayoutGroup);
  registry.Register<PaginatorButtonUIController>()
      .Field("m_Button", &PaginatorButtonUIController::m_Button)
      .Field("m_SelectedGroup", &PaginatorButtonUIController::m_SelectedGroup);
  registry.Register<GridLayoutCellsScaler>()
      .Field("m_GridLayout", &GridLayoutCellsScaler::m_GridLayout)
      .Field("m_SpacingMin", &GridLayoutCellsScaler::m_SpacingMin);
  // These keys have no m_ prefix because, like the others here, they repeat the member names
  // exactly.
  registry.Register<ButtonPressScale>()
      .Field("button", &ButtonPressScale::button)
      .Field("pressedScale", &ButtonPressScale::pressedScale)
      .Field("disabledAlpha", &ButtonPressScale::disabledAlpha);
  registry.Register<AlbumInputController>()
      .Field("m_cameraTarget", &AlbumInputController::m_cameraTarget)
      .Field("m_p1", &AlbumInputController::m_p1)
      .Field("m_p2", &AlbumInputController::m_p2)
      .Field("m_inputSpeed", &AlbumInputController::m_inputSpeed)
      .Field("m_sensitivity", &AlbumInputController::m_sensitivity);
  registry.Register<BackgroundHelper>()
      .Field("speed", &BackgroundHelper::speed)
      .Field("image", &BackgroundHelper::image)
      .Field("m_Camera", &BackgroundHelper::m_Camera);
  registry.Register<AlbumEntryButton>()
      .Field("button", &AlbumEntryButton::button)
      .Field("face", &AlbumEntryButton::face)
      .Field("m_hideModule", &AlbumEntryButton::m_hideModule);
}

}  // namespace fw
