#pragma once
// Tweens: a value, a position or a rectangle's size moved over time with an
// ease, after an optional delay, with update and completion callbacks. One
// runner per world steps them in the frame's animation phase on scaled time;
// a tween whose object is destroyed ends silently.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_ref.h"

namespace fw {

class GameObject;
class RectTransform;
class World;

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut };

class Tweens {
 public:
  using Id = std::uint64_t;
  // `update` gets the eased progress, 0 to 1.
  using Update = std::function<void(float progress)>;

  explicit Tweens(World& world);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The world's runner, made on first use.
  static Tweens& Of(World& world);

  Id Value(float duration, Update update, std::function<void()> complete = {}, Ease ease = Ease::Linear,
           float delay = 0.f, Ref<GameObject> owner = {});
  Id Size(RectTransform& rect, glm::vec2 to, float duration, std::function<void()> complete = {},
          Ease ease = Ease::Linear, std::function<void()> onUpdate = {});
  Id LocalPosition(GameObject& object, glm::vec3 to, float duration, std::function<void()> complete = {},
                   Ease ease = Ease::Linear, float delay = 0.f);
  // Stops the tween without completing it; `id` becomes 0.
  void Kill(Id& id);
  bool IsRunning(Id id) const;
  int count() const { return static_cast<int>(tweens_.size()); }

  // Steps every tween by `dt` seconds (done by the world's frame).
  void Tick(float dt);

  static float Apply(Ease ease, float t);

 private:
  struct Tween {
    Id id;
    float delay, duration, elapsed = 0.f;
    Ease ease;
    Update update;
    std::function<void()> complete;
    Ref<GameObject> owner;
    bool hasOwner;
  };
  World& world_;
  std::uint64_t hook_ = 0;
  std::vector<Tween> tweens_;
  Id next_ = 0;
};

}  // namespace fw
