#pragma once
namespace fw {
class ComponentRegistry;
// Registers the engine's own component types (cameras, colliders, ...).
void RegisterEngineComponents(ComponentRegistry& registry);
}  // namespace fw
