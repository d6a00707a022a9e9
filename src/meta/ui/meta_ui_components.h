#pragma once
namespace fw {
class ComponentRegistry;
// The overlay interface's component types: the UI manager and the views.
void RegisterMetaUiComponents(ComponentRegistry& registry);
}  // namespace fw
