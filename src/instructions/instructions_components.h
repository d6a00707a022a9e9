/*
 * Declares the call that registers the instructions components with a ComponentRegistry.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterInstructionsComponents(ComponentRegistry& registry);

}  // namespace fw
