/*
 * Declares the one call that registers the workshop's component types.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterWorkshopComponents(ComponentRegistry& registry);

}  // namespace fw
