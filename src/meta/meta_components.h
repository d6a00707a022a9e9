/*
 * Declares the registration call; a forward declaration of the registry is enough for it.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterMetaComponents(ComponentRegistry& registry);

}  // namespace fw
