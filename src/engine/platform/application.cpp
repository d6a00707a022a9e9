/*
 * Hands out a world's Application, supplying the factory that builds it.
 */
#include "engine/platform/application.h"

#include <memory>

#include "engine/core/world.h"

namespace fw {

Application& Application::Of(World& world) {
  return world.OwnedService<Application>([] { return std::make_shared<Application>(); });
}

}  // namespace fw
