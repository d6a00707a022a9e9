/*
 * Lets callers register the puzzle modules knowing ComponentRegistry only by name.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterModulesComponents(ComponentRegistry& registry);

}  // namespace fw
