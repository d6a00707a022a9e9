#pragma once
// Lays a UTF-8 text out in a rectangle: line breaks at spaces (anywhere
// between Chinese characters), explicit newlines, alignment. Output is one
// quad per visible glyph, y up, in the rectangle's units.
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "engine/backend/sdl_gl/font_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace fw::sdl_gl {

struct GlyphQuad {
  glm::vec2 min{0.f}, max{0.f};            // layout units, y up
  glm::vec2 atlasMin{0.f}, atlasMax{0.f};  // atlas pixels, y down
};

struct TextStyle {
  FontFace face = FontFace::Bold;
  float size = 40.f;  // line height (ascent to descent) in layout units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.f;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  int lines = 0;
  float width = 0.f;  // of the widest line
};

TextLayout LayoutText(FontAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const UiRect& box);

}  // namespace fw::sdl_gl
