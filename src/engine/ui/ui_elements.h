#pragma once
// The user-interface elements on screen in the order they are drawn: canvases
// by sorting order, then each canvas's objects depth first (a parent before
// its children, siblings in order). The renderer draws this list; ray casts
// walk it backwards, so the element drawn on top answers first.
#include <vector>

#include "engine/ui/rect_transform.h"

namespace fw {

class Canvas;
class UiImage;
class UiText;
class World;

struct UiElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;
  UiImage* image = nullptr;  // at most one of image/text per entry
  UiText* text = nullptr;
  UiRect rect;        // reference units
  UiRect screenRect;  // pixels
  float scale = 1.f;  // pixels per reference unit
  float alpha = 1.f;  // of the canvas groups above, to multiply into the colour
  bool blocksRaycasts = true;  // false under a group that lets presses through
};

std::vector<UiElement> CollectUiElements(World& world);

// The topmost element under a screen point that catches presses, or null.
GameObject* UiRaycast(World& world, glm::vec2 screenPoint);
// Whether that topmost element is `object` or one of its descendants.
bool IsUiUnder(GameObject& object, glm::vec2 screenPoint);

}  // namespace fw
