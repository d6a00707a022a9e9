#pragma once
// How one module's step reads in the instructions list. Each module kind
// describes its own entry, so the list never needs to know module classes.
#include <glm/glm.hpp>

#include <optional>
#include <string>

#include "bomb/game_types.h"

namespace fw {

struct InstructionEntry {
  // The drawing the entry shows; None shows no drawing at all.
  ModuleType kind = ModuleType::None;
  std::string picture;  // sprite name; empty leaves the drawing's own picture
  std::string caption;  // empty shows no caption
  std::optional<glm::vec4> tint;  // colours the drawing (wires, coloured parts)
  // The colour's name and the mark the bomb shows for it ("RED (R)"): the
  // caption while the colour cue is on and no other caption is shown.
  std::string cue;
};

// Captions are drawn in capitals; only ASCII letters change (UTF-8 stays).
std::string ToUpperAscii(std::string s);
// The caption of a clock step: the hour as two digits and ":00" (7 gives "07:00").
std::string ClockCaption(int hour);

}  // namespace fw
