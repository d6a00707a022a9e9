#include "modules/object_visual_removal.h"

#include "engine/core/world.h"

namespace fw {

void ObjectVisualRemoval::Awake() {
  if (Transform* p = transform().parent()) {
    originalParent_ = p->gameObject().ref();
    hadParent_ = true;
  }
  originalPosition = transform().position();
}

void ObjectVisualRemoval::RemoveFromPlay() {
  transform().SetParent(nullptr, true);
  // A hidden piece has nothing to show in flight.
  if (!gameObject().activeInHierarchy()) return;
  removing = true;
  RestartRoutine(flight_, Fly());
}

Routine ObjectVisualRemoval::Fly() {
  while (removing) {
    co_await Wait::NextFrame();
    if (!removing) co_return;
    Transform& t = transform();
    const glm::vec3 p = t.position();
    if (glm::distance(p, originalPosition) > distanceFromOrigin || p.z < hudZ) {
      EndFlight();
      co_return;
    }
    t.Translate(direction * speed * world().time().deltaTime, Space::Self);
  }
}

void ObjectVisualRemoval::EndFlight() {
  removing = false;
  gameObject().SetActive(false);
  // Hidden, the piece goes back under its parent so that it is freed with the
  // bomb instead of staying behind in the scene; a piece whose bomb is already
  // gone goes at once.
  GameObject* p = originalParent_.get();
  if (p && p->IsAlive())
    transform().SetParent(&p->transform(), true);
  else if (hadParent_)
    world().Destroy(&gameObject());
}

void ObjectVisualRemoval::Reset() {
  removing = false;
  StopRoutine(flight_);
  GameObject* p = originalParent_.get();
  transform().SetParent(p && p->IsAlive() ? &p->transform() : nullptr, true);
  transform().SetPosition(originalPosition);
  gameObject().SetActive(true);
}

}  // namespace fw
