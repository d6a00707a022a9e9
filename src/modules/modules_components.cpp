// Registers every puzzle module kind, one family at a time.
#include "modules/modules_components.h"

#include "engine/assets/component_registry.h"
#include "modules/wire_panel_components.h"

namespace fw {

void RegisterButtonAndDialModules(ComponentRegistry& registry);

void RegisterModulesComponents(ComponentRegistry& registry) {
  RegisterButtonAndDialModules(registry);
  RegisterWireAndPanelModules(registry);
}

}  // namespace fw
