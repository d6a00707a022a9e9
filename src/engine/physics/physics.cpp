/*
 * Keeps the list of enabled colliders for one world and tests the castable ones against a ray in
 * turn. Each collider stores its own index in the list, so removal needs no search. Both casts
 * normalise the ray first, then either keep the nearest hit or collect them all and sort by
 * distance.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace fw {

Physics& Physics::Of(World& world) {
  return world.OwnedService<Physics>([&] { return std::shared_ptr<Physics>(new Physics(world)); });
}

void Physics::Register(Collider* c) {
  if (c->physics_) return;
  c->physics_ = this;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
}

void Physics::Unregister(Collider* c) {
  if (c->physics_ != this) return;
  Collider* last = colliders_.back();
  // The last collider fills the gap: removing A from A, B, C leaves C, B, with C now at slot 0. If
  // c is itself the last, it is written over itself and then popped. List order can therefore
  // change, and with it which of two equally distant hits wins.
  colliders_[c->slot_] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  c->physics_ = nullptr;
}

bool Physics::Castable(const Collider* c, int layerMask) {
  // Registered colliders are enabled and active; destruction requested this
  // frame only takes them out at its end, so it is checked here.
  if (c->DestroyRequested() || !c->enabled() || !c->gameObject().activeInHierarchy()) return false;
  // Layer 3 passes when bit 3 is set: a mask of 8 shifted right by 3 leaves 1.
  return (static_cast<unsigned>(layerMask) >> c->gameObject().layer()) & 1u;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask) const {
  Ray unit;
  if (!PrepareCast(ray, maxDistance, &unit)) return false;
  RaycastHit best;
  Collider* bestCollider = nullptr;
  float reach = maxDistance;
  for (Collider* c : colliders_) {
    if (!Castable(c, layerMask)) continue;
    RaycastHit h;
    // On equal distances the first one found stays.
    if (c->IntersectRay(unit, reach, h) && (!bestCollider || h.distance < best.distance)) {
      best = h;
      bestCollider = c;
      // A shorter reach makes later shapes reject farther hits themselves.
      reach = h.distance;
    }
  }
  if (!bestCollider) return false;
  if (hit) {
    best.collider = bestCollider;
    best.transform = &bestCollider->transform();
    *hit = best;
  }
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            int layerMask) const {
  std::vector<RaycastHit> hits;
  Ray unit;
  if (!PrepareCast(ray, maxDistance, &unit)) return hits;
  for (Collider* c : colliders_) {
    if (!Castable(c, layerMask)) continue;
    RaycastHit h;
    if (c->IntersectRay(unit, maxDistance, h)) {
      h.collider = c;
      h.transform = &c->transform();
      hits.push_back(h);
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

}  // namespace fw
