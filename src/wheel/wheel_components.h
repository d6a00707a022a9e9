#pragma once
namespace fw {
class ComponentRegistry;
// The fortune wheel's component types.
void RegisterWheelComponents(ComponentRegistry& registry);
}  // namespace fw
