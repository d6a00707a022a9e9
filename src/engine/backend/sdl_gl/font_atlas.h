#pragma once
// Glyphs for every text the game draws, as signed distance fields in one
// single-channel atlas, so that one bitmap serves every size and outlines.
// Faces: DejaVu Sans (bold for the interface, regular), with WenQuanYi Micro
// Hei behind both for the Chinese texts; and a seven-segment face drawn by
// the engine itself for countdowns. Glyphs are made on first use; Prepare()
// makes the ones a text needs ahead of drawing.
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw::sdl_gl {

enum class FontFace { Bold, Regular, Segments };

FontFace FontFaceByName(std::string_view name);  // "", "regular", "segments"

struct Glyph {
  bool drawable = false;  // false for spaces and for characters no font has
  bool covered = false;   // some font (or the segment face) has the character
  // Placement relative to the pen on the baseline, y up, in pixels of the
  // base size; the distance-field padding is included.
  glm::vec2 offset{0.f};
  glm::vec2 size{0.f};
  float advance = 0.f;
  // The glyph's cell in the atlas, in pixels from the top-left. Pixels, not
  // texture coordinates: the atlas may grow after a text was laid out.
  glm::vec2 atlasMin{0.f}, atlasMax{0.f};
};

class FontAtlas {
 public:
  // Glyphs are rasterised at this line height (ascent - descent) in pixels.
  static constexpr float kBaseSize = 48.f;
  // Distance-field padding in pixels and its value step per pixel, so that
  // 0.5 in the texture is the outline of the glyph.
  static constexpr int kPadding = 8;
  static constexpr float kDistanceScale = 16.f;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Loads the font files from the usual system folders (or `fontDirs`).
  // Missing faces are listed in `error`; what loaded still draws.
  bool Load(std::string* error, const std::vector<std::string>& fontDirs = {});

  // A key for an atlas cache: the loaded fonts' bytes, the rasterising
  // constants and `glyphSet` (what the caller prepares) all change it.
  std::uint64_t CacheKey(std::string_view glyphSet) const;
  // Takes glyphs and pixels from a file written by WriteCache under the same
  // key, so a start need not rasterise again. False (and the atlas left
  // empty) for a missing, stale or damaged file.
  bool ReadCache(const std::string& path, std::uint64_t key);
  bool WriteCache(const std::string& path, std::uint64_t key) const;

  const Glyph& Get(FontFace face, char32_t cp);
  void Prepare(FontFace face, std::string_view utf8);
  float Kerning(FontFace face, char32_t a, char32_t b);
  // Baseline to the top of the line, in pixels of the base size.
  float Ascent(FontFace face) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever pixels change or the atlas grows; a renderer uploads
  // again when it differs from what it has.
  std::uint64_t version() const { return version_; }

 private:
  struct Font;
  // A glyph's metrics and distance field before it has a place in the atlas:
  // made from the fonts alone, so several can be made at once.
  struct Drawn {
    Glyph glyph;
    unsigned char* sdf = nullptr;  // stbtt's, freed by Settle
    int w = 0, h = 0;
  };
  Drawn Draw(FontFace face, char32_t cp) const;
  Glyph Settle(Drawn d);  // places and copies the field, in the order glyphs are asked for
  Glyph Make(FontFace face, char32_t cp);
  Glyph MakeSegmentGlyph(char32_t cp);
  bool Place(int w, int h, int* x, int* y);
  void Blit(const std::uint8_t* src, int w, int h, int x, int y, Glyph* g);
  void Reset();  // no glyphs, blank pixels

  std::vector<std::unique_ptr<Font>> fonts_;  // bold, regular, CJK fallback
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  int width_ = 1024, height_ = 1024;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace fw::sdl_gl
