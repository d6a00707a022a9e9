/*
 * Registers two component types and binds one data field of each by name, so scene data can set
 * it.
 */
#include "remote_config/remote_config_components.h"

#include "engine/assets/component_registry.h"
#include "remote_config/firebase_manager.h"

namespace fw {

void RegisterRemoteConfigComponents(ComponentRegistry& registry) {
  registry.Register<FirebaseManager>().Field("m_needFetch", &FirebaseManager::m_needFetch);
  registry.Register<FirebaseWaiter>().Field("m_timeout", &FirebaseWaiter::m_timeout);
}

}  // namespace fw
