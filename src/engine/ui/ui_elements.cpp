#include "engine/ui/ui_elements.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

std::vector<UiElement> CollectUiElements(World& world) {
  std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases) {
    const UiRect full{glm::vec2(0.f), canvas->Size(world.screen())};
    Collect(canvas->gameObject(), *canvas, full, Frame{}, canvas->ScaleFactor(world.screen()), 1.f, true,
            out);
  }
  return out;
}

GameObject* UiRaycast(World& world, glm::vec2 screenPoint) {
  const std::vector<UiElement> elements = CollectUiElements(world);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const bool catches = it->blocksRaycasts && ((it->image && it->image->raycastTarget) ||
                                                (it->text && it->text->raycastTarget));
    if (catches && it->screenRect.Contains(screenPoint)) return it->object;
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
