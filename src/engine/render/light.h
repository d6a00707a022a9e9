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
  // A second, shadowless light from the opposite side, low and in front,
  // that lifts the key light's shadow side.
  glm::vec4 fillColor{0.7f, 0.8f, 1.f, 1.f};
  float fillIntensity = 0.f;
  // How strongly shiny surfaces mirror the surroundings (a soft studio of
  // a bright ceiling, a window and a dark floor).
  float environmentIntensity = 0.f;
  // Soft shadows of the key light, within `shadowRadius` of `shadowCenter`
  // (world units); `shadowStrength` 1 leaves shadowed parts the ambient
  // light alone.
  bool shadows = false;
  glm::vec3 shadowCenter{0.f};
  float shadowRadius = 3.f;
  float shadowStrength = 0.8f;
};

}  // namespace fw
