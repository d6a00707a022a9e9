/*
 * Steps timed tweens for one world from a hook in the Animation slot of its frame. Size and
 * LocalPosition are built on Value: they wrap their target in a function that turns eased progress
 * into a point between start and goal, and name the object as owner. Tick uses up the delay,
 * advances the elapsed time and calls update before complete. Those functions hold raw pointers,
 * so Tick has to look at the owner before it calls them.
 */
#include "engine/animation/tweens.h"

#include <algorithm>
#include <cstdint>  // tweeny needs it first
#include <tweeny/tweeny.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace fw {

Tweens::Tweens(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FrameSlot::Animation, [this](float dt) { Tick(dt); });
}

// The hook captures this, so it must not outlive the runner.
Tweens::~Tweens() { world_.RemoveFrameHook(hook_); }

Tweens& Tweens::Of(World& world) {
  return world.OwnedService<Tweens>([&world] { return std::make_unique<Tweens>(world); });
}

float Tweens::Apply(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.f, 1.f);
    case Ease::QuadIn: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::QuadOut: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::QuadInOut: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::CubicOut: return E::cubicOut.run(t, 0.f, 1.f);
  }
  return t;
}

Tweens::Id Tweens::Value(float duration, Update update, std::function<void()> complete, Ease ease, float delay,
                         Ref<GameObject> owner) {
  // A destroyed owner reads as null just as an absent one does; this flag tells them apart in
  // Tick.
  const bool hasOwner = static_cast<bool>(owner);
  // Ids start at 1, which leaves 0 to mean no tween in Kill and IsRunning.
  tweens_.push_back({++next_, std::max(0.f, delay), std::max(0.f, duration), 0.f, ease, std::move(update),
                     std::move(complete), std::move(owner), hasOwner});
  return next_;
}

Tweens::Id Tweens::Size(RectTransform& rect, glm::vec2 to, float duration, std::function<void()> complete,
                        Ease ease, std::function<void()> onUpdate) {
  // Taken at the call, unlike the start in LocalPosition.
  const glm::vec2 from = rect.sizeDelta;
  RectTransform* r = &rect;
  return Value(
      duration,
      [r, from, to, onUpdate = std::move(onUpdate)](float p) {
        r->sizeDelta = from + (to - from) * p;
        if (onUpdate) onUpdate();
      },
      std::move(complete), ease, 0.f, rect.gameObject().ref());
}

Tweens::Id Tweens::LocalPosition(GameObject& object, glm::vec3 to, float duration, std::function<void()> complete,
                                 Ease ease, float delay) {
  GameObject* o = &object;
  // Shared because Tick calls a copy of the update function: values held in the function itself
  // would be lost after each step.
  auto from = std::make_shared<glm::vec3>(object.transform().localPosition());
  auto started = std::make_shared<bool>(false);
  return Value(
      duration,
      [o, from, started, to](float p) {
        // The start is taken when the tween begins moving, after its delay.
        if (!*started) {
          *from = o->transform().localPosition();
          *started = true;
        }
        o->transform().SetLocalPosition(*from + (to - *from) * p);
      },
      std::move(complete), ease, delay, object.ref());
}

void Tweens::Kill(Id& id) {
  std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
  id = 0;
}

bool Tweens::IsRunning(Id id) const {
  return id != 0 && std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

void Tweens::Tick(float dt) {
  // Callbacks may start or kill tweens: step a snapshot of the ids.
  std::vector<Id> ids;
  ids.reserve(tweens_.size());
  for (const Tween& t : tweens_) ids.push_back(t.id);
  for (Id id : ids) {
    // Looked up anew for each id, since an earlier callback may have erased the tween or moved the
    // vector's storage.
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
    if (it == tweens_.end()) continue;
    if (it->hasOwner && !it->owner) {
      tweens_.erase(it);
      continue;
    }
    float step = dt;
    if (it->delay > 0.f) {
      // With 0.05 s of delay left and a step of 0.08 s, the remaining 0.03 s already moves the
      // tween.
      const float used = std::min(it->delay, step);
      it->delay -= used;
      step -= used;
      // A remainder below a microsecond is rounding, not delay.
      if (it->delay > 1e-6f) continue;
      it->delay = 0.f;
      // A tween without duration goes on and completes in the frame that ends its delay.
      if (step <= 1e-6f && it->duration > 0.f) continue;  // the delay took the whole frame
    }
    it->elapsed = std::min(it->duration, it->elapsed + step);
    const bool done = it->elapsed >= it->duration - 1e-6f;
    const float progress = Apply(it->ease, it->duration > 0.f ? it->elapsed / it->duration : 1.f);
    // The callbacks are copied and a finished tween erased before either is called, because a
    // callback may change tweens_ and leave `it` dangling.
    Update update = it->update;
    std::function<void()> complete = done ? it->complete : nullptr;
    if (done) tweens_.erase(it);
    if (update) update(progress);
    if (complete) complete();
  }
}

}  // namespace fw
