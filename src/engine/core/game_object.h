/*
 * Holds the object that game code works with: a name, tag and layer, an active state, one
 * Transform by value and the components it owns. Lookups walk the component list in the order of
 * adding, and the wider ones follow Transform links up or down the hierarchy. Components asked to
 * be destroyed are passed over, though they stay in the list until the World removes them. Objects
 * keep a pointer to their World, which must outlive them.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/core/transform.h"

namespace fw {

class World;
struct Scene;

// Built-in layers; a game may name the rest.
namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
}  // namespace Layers

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // A value outside 0 to 31 is ignored and the old layer stays.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  Ref<GameObject> ref() { return Ref<GameObject>(this, token()); }

  // Outside a lifecycle batch, Attach may run Awake and OnEnable before this returns, so values
  // set through the returned pointer come after those calls.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Takes ownership of a component made elsewhere (registry, cloning).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->DestroyRequested()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->DestroyRequested()) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search for its whole branch, because its children cannot be
    // active in the hierarchy either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The search starts at this object itself and does not look at active state.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RefreshActive();  // recompute activeInHierarchy for this subtree
  // One vector is passed down the recursion, so results come out depth first without joining
  // lists.
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->DestroyRequested()) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ combined with the parent's own cached flag; RefreshActive keeps
  // it current.
  bool activeInHierarchy_ = true;
  // Not owned; the World sets it on creation and when the object is moved to the kept scene.
  Scene* scene_ = nullptr;
  Transform transform_;
  // Declared after transform_, so it is destroyed first and a component's destructor can still
  // reach the transform.
  std::vector<std::unique_ptr<Component>> components_;
};

namespace Layers {
// Puts the object and every object below it on `layer`.
void SetLayerOnAll(GameObject& object, int layer);
}  // namespace Layers

// Shows or hides an object a component refers to; a reference left unset is
// skipped, so half-wired screens still run.
inline void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace fw
