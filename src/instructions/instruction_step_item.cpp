#include "instructions/instruction_step_item.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

void InstructionStepItem::AppendText(const std::string& more) {
  if (!text) return;
  text->text += ToUpperAscii(more);
  ShowCaption();
}

void InstructionStepItem::SetCaption(const std::string& caption) {
  if (!text) return;
  text->text = caption;
  ShowCaption();
}

void InstructionStepItem::ClearText() {
  if (!text) return;
  text->text.clear();
  ShowCaption();
}

void InstructionStepItem::ShowCaption() {
  const bool shown = text && !text->text.empty();
  if (text && &text->gameObject() != &gameObject()) text->gameObject().SetActive(shown);
  // The caption takes the lower half of the item; the verb moves to the upper
  // half while one shows, so the two never overlap.
  if (normalText && normalText != text)
    if (auto* rect = normalText->gameObject().GetComponent<RectTransform>()) rect->anchorMin.y = shown ? 0.5f : 0.f;
}

std::string InstructionStepItem::caption() const { return text ? text->text : std::string(); }

void InstructionStepItem::ColorImage(glm::vec4 newColor) {
  if (imageToColor) imageToColor->color = newColor;
}

void InstructionStepItem::SetPicture(const std::string& sprite) {
  if (image && !sprite.empty()) image->sprite = sprite;
}

}  // namespace fw
