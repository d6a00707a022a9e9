#pragma once
namespace fw {
class ComponentRegistry;
// The post-level gift window's component types.
void RegisterGiftsComponents(ComponentRegistry& registry);
}  // namespace fw
