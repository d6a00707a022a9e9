/*
 * Gives the shop window its presenter and builds item entries from a template on request.
 */
#include "meta/ui/shop_view.h"

#include "engine/assets/asset_library.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace fw {

void ShopView::Inject(const ViewServices& services) {
  AbstractView::Inject(services);
  Presenter = std::make_unique<ShopPresenter>();
}

GameObject* ShopView::ShowItems() {
  auto* assets = world().GetService<AssetLibrary>();
  // This reason stands when the world has no library; otherwise Instantiate receives the string.
  // Without a container the entry goes under the window itself.
  std::string error = "no asset library";
  GameObject* item =
      assets ? assets->Instantiate(world(), itemTemplate,
                                   itemsContainer ? itemsContainer : &transform(), &error)
             : nullptr;
  if (!item) Log::Errorf("[ShopView] Cannot add a shop item from '{}': {}", itemTemplate, error);
  return item;
}

}  // namespace fw
