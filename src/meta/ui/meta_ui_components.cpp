/*
 * Registers the overlay's component types and pairs field names with the members they fill. The
 * names are plain strings, so renaming a member leaves its field name as it was, and data that
 * uses the name must be changed together with it here.
 */
#include "meta/ui/meta_ui_components.h"

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "meta/ui/buttons_panel_view.h"
#include "meta/ui/notification_panel_view.h"
#include "meta/ui/shop_view.h"
#include "meta/ui/ui_manager.h"

namespace fw {

void RegisterMetaUiComponents(ComponentRegistry& registry) {
  registry.Register<UIManager>()
      .Field("views", &UIManager::views)
      .Field("panelsLayer", &UIManager::panelsLayer)
      .Field("windowsLayer", &UIManager::windowsLayer)
      .Field("fade", &UIManager::fade);
  // closeButton is declared in AbstractView, yet each view type with a close button lists it again
  // under its own class.
  registry.Register<NotificationPanelView>()
      .Field("closeButton", &NotificationPanelView::closeButton)
      .Field("text", &NotificationPanelView::text)
      .Field("outlineText", &NotificationPanelView::outlineText)
      .Field("animator", &NotificationPanelView::animator)
      .Field("m_time", &NotificationPanelView::m_time);
  registry.Register<ButtonsPanelView>()
      .Field("closeButton", &ButtonsPanelView::closeButton)
      .Field("ShopButton", &ButtonsPanelView::ShopButton);
  registry.Register<ShopView>()
      .Field("closeButton", &ShopView::closeButton)
      .Field("itemTemplate", &ShopView::itemTemplate)
      .Field("itemsContainer", &ShopView::itemsContainer);
  registry.Register<ShopItemView>();
}

}  // namespace fw
