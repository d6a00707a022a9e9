#pragma once
// Flies a piece that leaves the bomb (a battery, a screw, a panel, a pin) away
// from it and hides it once it is far enough or has come past the camera.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace fw {

class ObjectVisualRemoval : public Component {
  FW_COMPONENT(ObjectVisualRemoval)
 public:
  float distanceFromOrigin = 10.f;
  glm::vec3 direction{0.f, 0.f, 1.f};  // in the piece's own axes
  float speed = 60.f;                  // units per second
  float hudZ = 80.f;                   // world z below which the piece is hidden
  glm::vec3 originalPosition{0.f};
  bool removing = false;

  // Leaves the parent (keeping the world pose, so it no longer turns with the
  // bomb) and flies from the next frame on.
  void RemoveFromPlay();
  // Back under the remembered parent at the original position, shown.
  void Reset();

  GameObject* rememberedParent() const { return originalParent_.get(); }

 protected:
  void Awake() override;

 private:
  Routine Fly();
  void EndFlight();

  Ref<GameObject> originalParent_;
  bool hadParent_ = false;
  RoutineHandle flight_;
};

}  // namespace fw
