#include "meta/meta_components.h"

#include "engine/assets/component_registry.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/coins_panel_view.h"
#include "meta/ui/meta_ui_components.h"

namespace fw {

void RegisterMetaComponents(ComponentRegistry& registry) {
  RegisterMetaUiComponents(registry);
  registry.Register<CoinsPanelView>();
}

}  // namespace fw
