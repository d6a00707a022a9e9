/*
 * Joins components to their object and carries active state down the hierarchy. A component
 * attached here is handed to the World, which may wake it at once. SetActive and a change of
 * parent both lead to RefreshActive, which recomputes this object, tells the World about its
 * components, then recurses into the children.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace fw {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) return;
  layer_ = layer;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // The back pointer comes first, since RegisterComponent reads the owner's active state through
  // it.
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
  const Transform* p = transform_.parent();
  // The parent's cached flag is enough, because parents are refreshed before their children.
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // The update lists are corrected for all components before a callback of this loop can run.
    for (size_t i = 0; i < components_.size(); ++i) world_->RefreshLive(components_[i].get());
    if (world_->batchDepth_ == 0 && !DestroyRequested()) {
      // Index loops: a step may add components to this object.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->DestroyRequested()) continue;
        if (now)
          world_->ActivateComponent(c);
        else
          world_->DeactivateComponent(c);
      }
    }
  }
  // Children follow even when this object did not change, since a child may
  // have been moved under it.
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().RefreshActive();
}

void Layers::SetLayerOnAll(GameObject& object, int layer) {
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().SetLayer(layer);
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

}  // namespace fw
