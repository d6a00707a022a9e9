/*
 * Declares one function that takes a component registry, which is only forward-declared here.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterBombComponents(ComponentRegistry& registry);

}  // namespace fw
