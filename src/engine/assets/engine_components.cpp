#include "engine/assets/engine_components.h"

#include "engine/assets/component_registry.h"

namespace fw {

void RegisterEngineComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace fw
