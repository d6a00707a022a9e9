/*
 * Pairs a panel that holds the button with a presenter that holds the click subscription from Init
 * until Destroy.
 */
#pragma once
// The strip of meta buttons; its shop button opens the shop window.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "meta/ui/abstract_view.h"

namespace fw {

class UiButton;

class ButtonsPanelPresenter : public AbstractPresenter {
 public:
  explicit ButtonsPanelPresenter(std::function<UIManager*()> uiManager)
      : uiManager_(std::move(uiManager)) {}
  void Init(IView& view) override;
  void Destroy() override;

 private:
  std::function<UIManager*()> uiManager_;
  // A Ref, since the button may be destroyed before the presenter lets go; Destroy checks it
  // before it removes the token.
  Ref<UiButton> shopButton_;
  Event<>::Token clickToken_ = 0;
};

class ButtonsPanelView : public PanelView {
  FW_COMPONENT(ButtonsPanelView)
 public:
  UiButton* ShopButton = nullptr;

  std::string ViewId() const override { return PanelIds::ButtonsPanel; }
  void Inject(const ViewServices& services) override;
};

}  // namespace fw
