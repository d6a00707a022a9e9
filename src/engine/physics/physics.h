#pragma once
// Ray casts against the colliders of one world. Each world has its own
// Physics; colliders register with it while they are enabled and active, so a
// cast looks only at live colliders instead of every component.
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/ray.h"

namespace fw {

class Collider;
class World;

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
  static constexpr int AllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The world's Physics, made on first use and kept until the world ends. It
  // is also registered as the world's Physics service.
  static Physics& Of(World& world);

  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The nearest hit within maxDistance on the layers in layerMask. `hit` may
  // be null. Rays starting inside a collider do not hit that collider.
  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity,
               int layerMask = DefaultRaycastLayers) const;
  // Every hit, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     int layerMask = DefaultRaycastLayers) const;

  World& world() const { return *world_; }
  // Colliders that are enabled and on active objects.
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  friend class Collider;
  explicit Physics(World& world) : world_(&world) {}
  void Register(Collider* c);
  void Unregister(Collider* c);
  static bool Castable(const Collider* c, int layerMask);

  World* world_;
  std::vector<Collider*> colliders_;
};

}  // namespace fw
