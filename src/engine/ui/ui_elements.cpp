#include "engine/ui/ui_elements.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {
namespace {

// Maps an element's own reference units into its canvas's: the local scales
// of the elements above shrink or grow a branch about each one's pivot.
struct Frame {
  glm::vec2 k{1.f};
  glm::vec2 o{0.f};
  glm::vec2 operator()(glm::vec2 p) const { return k * p + o; }
};

void Collect(GameObject& object, const Canvas& canvas, const UiRect& parent, const Frame& frame,
             float scale, float alpha, bool blocks, std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    alpha *= group->alpha;
    blocks = blocks && group->blocksRaycasts;
  }
  UiRect rect = parent;
  Frame inner = frame;
  if (object.GetComponent<Canvas>() != &canvas) {
    if (object.GetComponent<Canvas>()) return;  // a nested canvas draws on its own
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt && rt->enabled()) rect = rt->Place(parent);
    const glm::vec2 s(object.transform().localScale());
    if (s != glm::vec2(1.f)) {
      const glm::vec2 pivotAt = rect.min + (rt ? rt->pivot : glm::vec2(0.5f)) * rect.size;
      inner.k = frame.k * s;
      inner.o = frame.o + frame.k * pivotAt * (1.f - s);
    }
  }
  const UiRect placed{inner(rect.min), rect.size * inner.k};
  const UiRect screen{placed.min * scale, placed.size * scale};
  const float unitScale = scale * std::abs(inner.k.y);
  for (const auto& c : object.components()) {
    if (c->DestroyRequested() || !c->enabled()) continue;
    if (auto* image = dynamic_cast<UiImage*>(c.get()))
      out.push_back({&object, &canvas, image, nullptr, placed, screen, unitScale, alpha, blocks});
    else if (auto* text = dynamic_cast<UiText*>(c.get()))
      out.push_back({&object, &canvas, nullptr, text, placed, screen, unitScale, alpha, blocks});
  }
  for (Transform* child : object.transform().children())
    Collect(child->gameObject(), canvas, rect, inner, scale, alpha, blocks, out);
}

// The topmost element of Collect's list under a point that catches presses,
// found without building the list: the walk goes in reverse draw order
// (children last to first before the object itself) and stops at the first
// hit. A branch under a group that lets presses through holds no catcher.
// The component as a T, from the table of casts: a ray cast asks this for
// every component of every object it passes.
template <typename T>
const T* As(const Component& c) {
  return ComponentCast<const T>(const_cast<Component*>(&c));
}

GameObject* Hit(GameObject& object, const Canvas& canvas, const UiRect& parent, const Frame& frame, float scale,
                bool blocks, glm::vec2 point) {
  if (!object.activeInHierarchy()) return nullptr;
  // One pass over the components finds what GetComponent would (the first
  // of each kind still alive) and whether any enabled image or text catches.
  const CanvasGroup* group = nullptr;
  const Canvas* ownCanvas = nullptr;
  const RectTransform* rt = nullptr;
  bool catches = false;
  for (const auto& c : object.components()) {
    if (c->DestroyRequested()) continue;
    if (const auto* g = As<CanvasGroup>(*c)) {
      if (!group) group = g;
    } else if (const auto* cv = As<Canvas>(*c)) {
      if (!ownCanvas) ownCanvas = cv;
    } else if (const auto* r = As<RectTransform>(*c)) {
      if (!rt) rt = r;
    } else if (c->enabled()) {
      if (const auto* image = As<UiImage>(*c))
        catches = catches || image->raycastTarget;
      else if (const auto* text = As<UiText>(*c))
        catches = catches || text->raycastTarget;
    }
  }
  if (group && group->enabled()) blocks = blocks && group->blocksRaycasts;
  if (!blocks) return nullptr;
  UiRect rect = parent;
  Frame inner = frame;
  if (ownCanvas != &canvas) {
    if (ownCanvas) return nullptr;
    if (rt && rt->enabled()) rect = rt->Place(parent);
    const glm::vec2 s(object.transform().localScale());
    if (s != glm::vec2(1.f)) {
      const glm::vec2 pivotAt = rect.min + (rt ? rt->pivot : glm::vec2(0.5f)) * rect.size;
      inner.k = frame.k * s;
      inner.o = frame.o + frame.k * pivotAt * (1.f - s);
    }
  }
  const auto& children = object.transform().children();
  for (auto ch = children.rbegin(); ch != children.rend(); ++ch)
    if (GameObject* hit = Hit((*ch)->gameObject(), canvas, rect, inner, scale, blocks, point)) return hit;
  const UiRect placed{inner(rect.min), rect.size * inner.k};
  const UiRect screen{placed.min * scale, placed.size * scale};
  return catches && screen.Contains(point) ? &object : nullptr;
}

// The enabled canvases in draw order.
std::vector<Canvas*> SortedCanvases(World& world) {
  world.IndexType<Canvas>();  // every ray cast and frame starts here
  std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace

std::vector<UiElement> CollectUiElements(World& world) {
  const std::vector<Canvas*> canvases = SortedCanvases(world);
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases) {
    const UiRect full{glm::vec2(0.f), canvas->Size(world.screen())};
    Collect(canvas->gameObject(), *canvas, full, Frame{}, canvas->ScaleFactor(world.screen()), 1.f, true,
            out);
  }
  return out;
}

GameObject* UiRaycast(World& world, glm::vec2 screenPoint) {
  const std::vector<Canvas*> canvases = SortedCanvases(world);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    const UiRect full{glm::vec2(0.f), canvas.Size(world.screen())};
    if (GameObject* hit = Hit(canvas.gameObject(), canvas, full, Frame{}, canvas.ScaleFactor(world.screen()), true,
                              screenPoint))
      return hit;
  }
  return nullptr;
}

bool IsUiUnder(GameObject& object, glm::vec2 screenPoint) {
  for (GameObject* hit = UiRaycast(object.world(), screenPoint); hit;) {
    if (hit == &object) return true;
    Transform* parent = hit->transform().parent();
    hit = parent ? &parent->gameObject() : nullptr;
  }
  return false;
}

}  // namespace fw
