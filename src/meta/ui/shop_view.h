#pragma once
// The shop window and its item entries.
#include <string>

#include "meta/ui/abstract_view.h"

namespace fw {

class ShopPresenter : public AbstractPresenter {
 public:
  void Init(IView& view) override { view_ = &view; }

 private:
  IView* view_ = nullptr;
};

class ShopView : public WindowView {
  FW_COMPONENT(ShopView)
 public:
  std::string itemTemplate;  // template name of one entry
  Transform* itemsContainer = nullptr;

  std::string ViewId() const override { return WindowIds::ShopWindow; }
  void Inject(const ViewServices& services) override;
  // Adds one entry under the container; null (logged) when it cannot be built.
  GameObject* ShowItems();
};

class ShopItemView : public Component {
  FW_COMPONENT(ShopItemView)
};

}  // namespace fw
