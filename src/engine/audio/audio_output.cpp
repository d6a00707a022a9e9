/*
 * Fetches the listener a world owns, passing a factory to make one.
 */
#include "engine/audio/audio_output.h"

#include <memory>

#include "engine/core/world.h"

namespace fw {

AudioListener& AudioListener::Of(World& world) {
  return world.OwnedService<AudioListener>([] { return std::make_shared<AudioListener>(); });
}

}  // namespace fw
