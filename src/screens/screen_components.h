#pragma once
// Registers the game screens' component types for scenes and templates.
namespace fw {
class ComponentRegistry;
void RegisterScreenComponents(ComponentRegistry& registry);
}  // namespace fw
