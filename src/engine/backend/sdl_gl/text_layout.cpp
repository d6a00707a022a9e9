/*
 * Turns UTF-8 text into placed glyph quads in two passes. The first splits the code points into
 * lines, adding up kerned advances until the next character would cross the box's width. The
 * second aligns each line in the box and emits a quad for each drawable glyph. Both use the same
 * advances and the same scale k, so what was measured is what is drawn.
 */
#include "engine/backend/sdl_gl/text_layout.h"

#include <algorithm>

#include "engine/json/utf8.h"

namespace fw::sdl_gl {
namespace {

// Hangul syllables, from 0xAC00, lie outside these ranges and so break at spaces only.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t n = utf8::Decode(s, i, cp);
    if (n == 0) {
      cp = 0xFFFD;  // a broken byte draws as a gap, never as garbage
      n = 1;
    }
    if (cp != '\r') out.push_back(cp);
    i += n;
  }
  return out;
}

struct Line {
  std::vector<char32_t> chars;
  float width = 0.f;
};

float Advance(FontAtlas& atlas, FontFace face, char32_t prev, char32_t c, float k) {
  float a = atlas.Get(face, c).advance * k;
  if (prev) a += atlas.Kerning(face, prev, c) * k;
  return a;
}

float Width(FontAtlas& atlas, FontFace face, const std::vector<char32_t>& chars, float k) {
  float w = 0.f;
  char32_t prev = 0;
  std::size_t end = chars.size();
  while (end > 0 && chars[end - 1] == ' ') --end;  // trailing spaces take no room
  for (std::size_t i = 0; i < end; ++i) {
    w += Advance(atlas, face, prev, chars[i], k);
    prev = chars[i];
  }
  return w;
}

}  // namespace

TextLayout LayoutText(FontAtlas& atlas, std::string_view utf8, const TextStyle& style,
                      const UiRect& box) {
  TextLayout out;
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (!(style.size > 0.f)) return out;
  const float k = style.size / FontAtlas::kBaseSize;
  const std::vector<char32_t> text = Decode(utf8);
  for (char32_t c : text) atlas.Get(style.face, c);

  std::vector<Line> lines;
  Line cur;
  std::size_t lastBreak = 0;  // the line may end before this index
  float width = 0.f;          // running width, trailing spaces included
  bool wrapped = false;       // the current line began at an automatic break
  auto flush = [&] {
    cur.width = Width(atlas, style.face, cur.chars, k);
    lines.push_back(std::move(cur));
    cur = Line{};
    lastBreak = 0;
    width = 0.f;
  };
  for (char32_t c : text) {
    if (c == '\n') {
      flush();
      wrapped = false;
      continue;
    }
    if (c == ' ' && wrapped && cur.chars.empty()) continue;  // no spaces at a wrapped line's start
    float a = Advance(atlas, style.face, cur.chars.empty() ? 0 : cur.chars.back(), c, k);
    // A space may hang past the edge, since Width drops it at the line's end. An empty line takes
    // any character, so even a box narrower than one glyph makes progress.
    if (style.wrap && c != ' ' && !cur.chars.empty() && width + a > box.size.x + 1e-3f) {
      std::vector<char32_t> rest;
      // With "ab cd" on the line and no room for "e", lastBreak is 3: "ab " stays and "cd" moves
      // down. At 0 there is no break point, and the word is cut here.
      if (lastBreak > 0) {
        rest.assign(cur.chars.begin() + static_cast<std::ptrdiff_t>(lastBreak), cur.chars.end());
        cur.chars.resize(lastBreak);
      }
      flush();
      wrapped = true;
      while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
      for (std::size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == ' ' || BreaksAnywhere(rest[i])) lastBreak = i + 1;
      cur.chars = std::move(rest);
      char32_t prev = 0;
      for (char32_t r : cur.chars) {
        width += Advance(atlas, style.face, prev, r, k);
        prev = r;
      }
      // The character before c may have changed, and the kerning with it.
      a = Advance(atlas, style.face, prev, c, k);
    }
    if (BreaksAnywhere(c) && !cur.chars.empty()) lastBreak = cur.chars.size();
    cur.chars.push_back(c);
    width += a;
    if (c == ' ' || BreaksAnywhere(c)) lastBreak = cur.chars.size();
  }
  // Runs even for empty text, so there is at least one line and lines.size() - 1 cannot wrap
  // round.
  flush();

  const float lineAdvance = style.size * 1.18f * std::max(style.lineSpacing, 0.1f);
  const float ascent = atlas.Ascent(style.face) * k;
  // The last line adds only its own height: three lines of size 40 take 2 * 47.2 + 40 = 134.4.
  const float blockH = static_cast<float>(lines.size() - 1) * lineAdvance + style.size;
  const int a = static_cast<int>(style.alignment);
  // Relies on the anchors being numbered row by row: 5 gives column 2, row 1, the right middle.
  const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  float top = box.max().y;
  if (row == 1) top = box.center().y + blockH * 0.5f;
  if (row == 2) top = box.min.y + blockH;

  out.lines = static_cast<int>(lines.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    out.width = std::max(out.width, line.width);
    float x = box.min.x;
    if (col == 1) x = box.center().x - line.width * 0.5f;
    if (col == 2) x = box.max().x - line.width;
    const float baseline = top - ascent - static_cast<float>(li) * lineAdvance;
    char32_t prev = 0;
    for (char32_t c : line.chars) {
      if (prev) x += atlas.Kerning(style.face, prev, c) * k;
      const Glyph& g = atlas.Get(style.face, c);
      if (g.drawable) {
        GlyphQuad q;
        q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
        q.max = q.min + g.size * k;
        q.atlasMin = g.atlasMin;
        q.atlasMax = g.atlasMax;
        out.quads.push_back(q);
      }
      x += g.advance * k;
      prev = c;
    }
  }
  return out;
}

}  // namespace fw::sdl_gl
