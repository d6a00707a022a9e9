#pragma once
// The scene's key light: a directional light shining along its object's +Z,
// with the ambient fill and the soft rim that go with it. The renderer uses
// the first active one; without any it falls back to a default rig.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace fw {

class Light : public Component {
  FW_COMPONENT(Light)
 public:
  glm::vec4 color{1.f, 0.96f, 0.9f, 1.f};
  float intensity = 1.f;
  // Hemisphere ambient: from above and from below.
  glm::vec4 ambientSkyColor{0.55f, 0.6f, 0.7f, 1.f};
  glm::vec4 ambientGroundColor{0.3f, 0.28f, 0.27f, 1.f};
  // A gentle light around silhouettes, so dark shapes stand out from the
  // background.
  glm::vec4 rimColor{0.75f, 0.85f, 1.f, 1.f};
  float rimIntensity = 0.35f;
};

}  // namespace fw
