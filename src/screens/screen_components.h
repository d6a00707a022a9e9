#pragma once
// Registers the game screens' component types for scenes and templates.
namespace fw {
class ComponentRegistry;
void RegisterScreensComponents(ComponentRegistry& registry);
}  // namespace fw
