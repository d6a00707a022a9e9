// Registers every puzzle module kind, one family at a time.
#include "modules/modules_components.h"

#include "engine/assets/component_registry.h"
#include "modules/tap_module.h"
#include "modules/wire_panel_components.h"

namespace fw {

void RegisterButtonAndDialModules(ComponentRegistry& registry);

void RegisterModulesComponents(ComponentRegistry& registry) {
  {
    auto b = registry.Register<TapModule>();
    ModuleClass::DescribeBase<TapModule>(b);
    b.Field("tapsNeeded", &TapModule::tapsNeeded);
  }
  RegisterButtonAndDialModules(registry);
  RegisterWireAndPanelModules(registry);
}

}  // namespace fw
