#pragma once

namespace fw {

class ComponentRegistry;

// The remote configuration's scene components: FirebaseManager, FirebaseWaiter.
void RegisterRemoteConfigComponents(ComponentRegistry& registry);

}  // namespace fw
