#include "engine/ui/ui_elements.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {
namespace {

void Collect(GameObject& object, const Canvas& canvas, const UiRect& parent, float scale,
             float alpha, bool blocks, std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    alpha *= group->alpha;
    blocks = blocks && group->blocksRaycasts;
  }
  UiRect rect = parent;
  if (object.GetComponent<Canvas>() != &canvas) {
    if (object.GetComponent<Canvas>()) return;  // a nested canvas draws on its own
    if (const auto* rt = object.GetComponent<RectTransform>(); rt && rt->enabled())
      rect = rt->Place(parent);
  }
  const UiRect screen{rect.min * scale, rect.size * scale};
  for (const auto& c : object.components()) {
    if (c->DestroyRequested() || !c->enabled()) continue;
    if (auto* image = dynamic_cast<UiImage*>(c.get()))
      out.push_back({&object, &canvas, image, nullptr, rect, screen, scale, alpha, blocks});
    else if (auto* text = dynamic_cast<UiText*>(c.get()))
      out.push_back({&object, &canvas, nullptr, text, rect, screen, scale, alpha, blocks});
  }
  for (Transform* child : object.transform().children())
    Collect(child->gameObject(), canvas, rect, scale, alpha, blocks, out);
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
    Collect(canvas->gameObject(), *canvas, full, canvas->ScaleFactor(world.screen()), 1.f, true,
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

}  // namespace fw
