/*
 * Builds the fault message out of plain UI objects: a canvas root whose children are a background,
 * a title band, the message body and a footer. Area places each block by fractions of the root's
 * rectangle and Text puts a line or paragraph into it, so no position is given in pixels.
 */
#include "window/fault_screen.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw::window {

namespace {

// A child of `parent` spanning the fractions `min`..`max` of its rectangle.
GameObject* Area(World& world, GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
  GameObject* o = world.CreateObject(name, &parent.transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  // Zero adds nothing to the anchored span, so the rectangle ends exactly at the two anchors.
  rt->sizeDelta = {0.f, 0.f};
  return o;
}

UiText* Text(GameObject& o, const std::string& text, float size, TextAnchor alignment, glm::vec4 color) {
  auto* t = o.AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  return t;
}

}  // namespace

void BuildFaultScreen(World& world, const std::string& message) {
  GameObject* root = world.CreateObject("Data Fault");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  GameObject* back = Area(world, *root, "Background", {0.f, 0.f}, {1.f, 1.f});
  back->AddComponent<UiImage>()->color = {0.13f, 0.09f, 0.12f, 1.f};
  // Heights count upwards: the footer takes 0.04 to 0.12, the message 0.14 to 0.8 and this band
  // 0.84 to 0.92, so the blocks do not overlap.
  GameObject* band = Area(world, *root, "Band", {0.f, 0.84f}, {1.f, 0.92f});
  band->AddComponent<UiImage>()->color = {0.78f, 0.16f, 0.14f, 1.f};
  Text(*band, "The game cannot run", 72.f, TextAnchor::MiddleCenter, glm::vec4(1.f));
  GameObject* body = Area(world, *root, "Message", {0.07f, 0.14f}, {0.93f, 0.8f});
  UiText* text = Text(*body, message, 40.f, TextAnchor::UpperLeft, {0.96f, 0.93f, 0.88f, 1.f});
  text->font = "regular";
  text->lineSpacing = 1.1f;
  GameObject* foot = Area(world, *root, "Footer", {0.07f, 0.04f}, {0.93f, 0.12f});
  Text(*foot, "The game stops here. Do what the message says, then start again.", 34.f,
       TextAnchor::MiddleCenter, {0.75f, 0.7f, 0.68f, 1.f});
}

}  // namespace fw::window
