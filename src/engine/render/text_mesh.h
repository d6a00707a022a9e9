#pragma once
// Text drawn in the 3D world (keypad displays, labels, read-outs), centred on
// its object and facing along the object's -Z (towards a camera in front).
#include <glm/glm.hpp>

#include <string>

#include "engine/core/component.h"

namespace fw {

class TextMesh : public Component {
  FW_COMPONENT(TextMesh)
 public:
  std::string text;
  glm::vec4 color{1.f};
  float characterSize = 0.1f;  // line height in world units
  // "" is the bold face; "regular"; "segments" draws digits as a
  // seven-segment display (clocks, keypad read-outs).
  std::string font;
  // Above 0 the text gives off light (a lit display) and glows round its
  // strokes by this strength.
  float glow = 0.f;
};

}  // namespace fw
