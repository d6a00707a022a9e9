#pragma once
namespace fw {
class ComponentRegistry;
// The wire, battery, removable-part and blocking-panel modules and their
// helpers, for scenes and templates.
void RegisterWireAndPanelModules(ComponentRegistry& registry);
}  // namespace fw
