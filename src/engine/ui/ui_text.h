#pragma once
// Text of the user interface, laid out inside its rectangle.
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/field_codec.h"
#include "engine/core/component.h"

namespace fw {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> values{{
      {"UpperLeft", TextAnchor::UpperLeft},
      {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},
      {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter},
      {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},
      {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  }};
};

class UiText final : public Component {
  FW_COMPONENT(UiText)
 public:
  std::string text;
  // "" is the bold interface face; "regular"; "segments" draws digits as a
  // seven-segment display.
  std::string font;
  float fontSize = 40.f;  // line height in reference units
  glm::vec4 color{1.f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // break lines that do not fit the rectangle's width
  float lineSpacing = 1.f;
  glm::vec4 outlineColor{0.f};
  float outlineWidth = 0.f;  // fraction of the font size; 0 draws none
  bool raycastTarget = false;
};

}  // namespace fw
