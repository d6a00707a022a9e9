/*
 * Connects the panel's shop button to the UI manager: Inject gives each view its own presenter,
 * Init subscribes to the click and Destroy drops that subscription.
 */
#include "meta/ui/buttons_panel_view.h"

#include "engine/ui/ui_button.h"
#include "meta/ui/ui_manager.h"

namespace fw {

void ButtonsPanelView::Inject(const ViewServices& services) {
  AbstractView::Inject(services);
  Presenter = std::make_unique<ButtonsPanelPresenter>(services.uiManager);
}

void ButtonsPanelPresenter::Init(IView& view) {
  auto* panel = dynamic_cast<ButtonsPanelView*>(&view);
  if (!panel || !panel->ShopButton) return;
  // Initialised again on every refresh of the panel: one subscription only.
  Destroy();
  shopButton_ = panel->ShopButton->ref<UiButton>();
  clickToken_ = panel->ShopButton->onClick.Add([this] {
    // The manager is looked up at click time, so a click while there is none does nothing.
    if (UIManager* ui = uiManager_ ? uiManager_() : nullptr) ui->ShowWindow(WindowIds::ShopWindow);
  });
}

void ButtonsPanelPresenter::Destroy() {
  if (UiButton* button = shopButton_.get()) button->onClick.Remove(clickToken_);
  shopButton_.reset();
  clickToken_ = 0;
}

}  // namespace fw
