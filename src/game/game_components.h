/*
 * Declares the single entry point that adds the game's component types to a registry.
 */
#pragma once

namespace fw {

class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace fw
