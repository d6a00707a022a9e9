#pragma once
// The application frame's component types (boot and loading), so that scenes
// built from data can use them.

namespace fw {

class ComponentRegistry;

void RegisterFrameComponents(ComponentRegistry& registry);

}  // namespace fw
