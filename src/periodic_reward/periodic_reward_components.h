#pragma once
namespace fw {
class ComponentRegistry;
// The periodic reward's scene components.
void RegisterPeriodicRewardComponents(ComponentRegistry& registry);
}  // namespace fw
