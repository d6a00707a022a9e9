#include "instructions/instruction_step_item.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace fw {

std::string ToUpperAscii(std::string s) {
  // Only ASCII letters change: captions may hold UTF-8 text.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void InstructionStepItem::AppendText(const std::string& more) {
  if (!text) return;
  text->text += ToUpperAscii(more);
  ShowCaption();
}

std::string ClockCaption(int hour) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:00", hour);
  return text;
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
  if (text && &text->gameObject() != &gameObject()) text->gameObject().SetActive(!text->text.empty());
}

std::string InstructionStepItem::caption() const { return text ? text->text : std::string(); }

void InstructionStepItem::ColorImage(glm::vec4 newColor) {
  if (imageToColor) imageToColor->color = newColor;
}

void InstructionStepItem::SetPicture(const std::string& sprite) {
  if (image && !sprite.empty()) image->sprite = sprite;
}

}  // namespace fw
