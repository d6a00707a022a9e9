/*
 * Builds an atlas of distance-field glyphs from TrueType fonts on disk, plus seven-segment
 * characters drawn by formula. Load fills the font slots; after that Get makes a single glyph on
 * demand, while Prepare draws many on several threads. Drawing only reads the fonts, whereas
 * placing changes the shared shelf position, pixels and version counter and so happens on the
 * calling thread. ReadCache and WriteCache restore and save the whole atlas under a key from
 * CacheKey, which covers the font data, so the fonts must be loaded before the key is made.
 */
#include "engine/backend/sdl_gl/font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <thread>

#if defined(__unix__)
#include <unistd.h>
#endif

#include "engine/json/utf8.h"
#include "engine/log/log.h"

namespace fw::sdl_gl {

// `info` points into `data`, so the bytes must not be resized or freed once stbtt_InitFont has
// run.
struct FontAtlas::Font {
  std::string path;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1.f;   // font units to base pixels
  float ascent = 0.f;  // base pixels
};

namespace {

// Height limit in pixels: from 1024 the atlas can double to 2048 and then to 4096.
constexpr int kMaxAtlas = 4096;

// The file is opened at its end so that tellg gives the size. An empty file counts as a failure,
// and after a short read `out` is cleared, so callers can test it for being empty.
bool ReadFile(const std::string& path, std::vector<unsigned char>* out) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff size = f.tellg();
  if (size <= 0) return false;
  out->resize(static_cast<size_t>(size));
  f.seekg(0);
  if (!f.read(reinterpret_cast<char*>(out->data()), size)) {
    out->clear();
    return false;
  }
  return true;
}

// FNV-1a over 64-bit words: fast enough for the megabytes of a CJK font.
std::uint64_t Mix(std::uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    // memcpy works for any alignment of p. The word takes the machine's byte order, so results
    // differ between machines of different order.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * kPrime;
    // A multiplication carries changes only towards higher bits; this shift brings them back down
    // to the low ones.
    h ^= h >> 29;
  }
  // The remaining n % 8 bytes go in singly: 19 bytes make two words and three single steps.
  for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
  return h;
}

// A new file layout needs a new value here, so that files of the older layout are refused.
constexpr char kCacheMagic[8] = {'F', 'W', 'A', 'T', 'L', 'A', 'S', '2'};
constexpr std::uint64_t kSumSeed = 0x9e3779b97f4a7c15ull;

// One glyph as stored in the cache file.
struct CachedGlyph {
  std::int32_t face;
  std::uint32_t cp;
  // The pad bytes fill the gap up to the floats, so the struct has no hidden padding that would
  // reach the file.
  std::uint8_t drawable, covered, pad0, pad1;
  float offset[2], size[2], advance, atlasMin[2], atlasMax[2];
};

// Stored as raw memory, so a file fits only builds with the same layout and byte order.
struct CacheHeader {
  char magic[8];
  std::uint64_t key;
  std::int32_t width, height, shelfX, shelfY, shelfH;
  std::uint32_t glyphs;
  std::uint32_t rows;  // pixel rows stored; the rest are blank
  // Of everything after the header: a file damaged in place (a pixel or a
  // glyph's number) is refused rather than drawn.
  std::uint64_t sum;
};

// Seven segments: a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle.
std::uint8_t SegmentMask(char32_t cp) {
  // Bit 0 is segment a and bit 6 is g: '1' sets bits 1 and 2, the two strokes on the right. 0
  // means that the character has no segments.
  switch (cp) {
    case '0': return 0b0111111;
    case '1': return 0b0000110;
    case '2': return 0b1011011;
    case '3': return 0b1001111;
    case '4': return 0b1100110;
    case '5': return 0b1101101;
    case '6': return 0b1111101;
    case '7': return 0b0000111;
    case '8': return 0b1111111;
    case '9': return 0b1101111;
    case '-': return 0b1000000;
    default: return 0;
  }
}

// t is where p projects onto the line, 0 at a and 1 at b; clamping it gives the stroke round ends.
// From (0,0) to (10,0), the point (13,4) has t = 1.3, clamped to 1, and a distance of 5. The ends
// must differ, or the division is by zero.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
  return glm::length(p - (a + ab * t));
}

}  // namespace

// Names other than these two give the bold face.
FontFace FontFaceByName(std::string_view name) {
  if (name == "regular") return FontFace::Regular;
  if (name == "segments") return FontFace::Segments;
  return FontFace::Bold;
}

// The initialiser reads width_ and height_, so the class must declare them before pixels_.
FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(width_) * height_, 0) {}
FontAtlas::~FontAtlas() = default;

// Mixes in what shapes the atlas: the drawing constants, the stored glyph's size, the bytes of
// each font and the glyph set asked for. A new constant that changes the drawing belongs here too,
// or outdated files would be accepted.
std::uint64_t FontAtlas::CacheKey(std::string_view glyphSet) const {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const float constants[] = {kBaseSize, static_cast<float>(kPadding), kDistanceScale,
                             static_cast<float>(sizeof(CachedGlyph))};
  h = Mix(h, constants, sizeof constants);
  for (const auto& f : fonts_) {
    // The length goes in ahead of the bytes, and a missing font counts as 0, so it matters which
    // slot the data came from.
    const std::uint64_t n = f ? f->data.size() : 0;
    h = Mix(h, &n, sizeof n);
    if (f) h = Mix(h, f->data.data(), f->data.size());
  }
  return Mix(h, glyphSet.data(), glyphSet.size());
}

// References returned by Get are invalid after this. The shelf starts at 1, 1, which leaves a
// blank pixel along the top and left edges.
void FontAtlas::Reset() {
  glyphs_.clear();
  width_ = 1024;
  height_ = 1024;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  shelfX_ = 1;
  shelfY_ = 1;
  shelfH_ = 0;
  ++version_;
}

// Header, size and sum are checked before the atlas is touched, so a file refused by them changes
// nothing. A glyph that fails its own check during unpacking leaves the atlas empty instead.
bool FontAtlas::ReadCache(const std::string& path, std::uint64_t key) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(path, &bytes) || bytes.size() < sizeof(CacheHeader)) return false;
  CacheHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  // A power of two has a single bit set, so h & (h - 1) is 0. Together with the limits this leaves
  // 1024, 2048 and 4096, the heights that Place can produce.
  const bool headerOk = std::memcmp(h.magic, kCacheMagic, sizeof kCacheMagic) == 0 && h.key == key &&
                        h.width == 1024 && h.height >= 1024 && h.height <= kMaxAtlas &&
                        (h.height & (h.height - 1)) == 0 && h.shelfX >= 1 && h.shelfX <= h.width &&
                        h.shelfY >= 1 && h.shelfH >= 0 && h.shelfY + h.shelfH <= h.height &&
                        h.rows <= static_cast<std::uint32_t>(h.height) && h.glyphs <= 1u << 20;
  if (!headerOk) return false;
  // The file must have exactly the size its header implies, which keeps the copies below within
  // `bytes`. The size_t factors make the products size_t as well.
  const size_t want = sizeof h + size_t{h.glyphs} * sizeof(CachedGlyph) + size_t{h.rows} * h.width;
  if (bytes.size() != want || Mix(kSumSeed, bytes.data() + sizeof h, bytes.size() - sizeof h) != h.sum) return false;
  Reset();
  width_ = h.width;
  height_ = h.height;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  const unsigned char* p = bytes.data() + sizeof h;
  for (std::uint32_t i = 0; i < h.glyphs; ++i, p += sizeof(CachedGlyph)) {
    CachedGlyph c;
    std::memcpy(&c, p, sizeof c);
    const bool inside = c.atlasMin[0] >= 0.f && c.atlasMin[1] >= 0.f && c.atlasMax[0] <= width_ &&
                        c.atlasMax[1] <= height_ && c.face >= 0 && c.face <= 2;
    if (!inside) {
      Reset();
      return false;
    }
    Glyph g;
    g.drawable = c.drawable != 0;
    g.covered = c.covered != 0;
    g.offset = {c.offset[0], c.offset[1]};
    g.size = {c.size[0], c.size[1]};
    g.advance = c.advance;
    g.atlasMin = {c.atlasMin[0], c.atlasMin[1]};
    g.atlasMax = {c.atlasMax[0], c.atlasMax[1]};
    glyphs_[{c.face, static_cast<char32_t>(c.cp)}] = g;
  }
  // Rows beyond the stored ones keep the zeros assigned above.
  std::memcpy(pixels_.data(), p, size_t{h.rows} * h.width);
  // With the shelf position restored, glyphs made later are placed after the cached ones.
  shelfX_ = h.shelfX;
  shelfY_ = h.shelfY;
  shelfH_ = h.shelfH;
  ++version_;
  return true;
}

bool FontAtlas::WriteCache(const std::string& path, std::uint64_t key) const {
  CacheHeader h{};
  std::memcpy(h.magic, kCacheMagic, sizeof kCacheMagic);
  h.key = key;
  h.width = width_;
  h.height = height_;
  h.shelfX = shelfX_;
  h.shelfY = shelfY_;
  h.shelfH = shelfH_;
  h.glyphs = static_cast<std::uint32_t>(glyphs_.size());
  // Stores the rows down to the end of the current shelf and one more: shelfY_ = 200 and shelfH_ =
  // 60 give 261 rows out of 1024.
  h.rows = static_cast<std::uint32_t>(std::min(height_, shelfY_ + shelfH_ + 1));
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  for (const auto& [k, g] : glyphs_) {
    CachedGlyph c{};
    c.face = k.first;
    c.cp = static_cast<std::uint32_t>(k.second);
    c.drawable = g.drawable;
    c.covered = g.covered;
    c.offset[0] = g.offset.x;
    c.offset[1] = g.offset.y;
    c.size[0] = g.size.x;
    c.size[1] = g.size.y;
    c.advance = g.advance;
    c.atlasMin[0] = g.atlasMin.x;
    c.atlasMin[1] = g.atlasMin.y;
    c.atlasMax[0] = g.atlasMax.x;
    c.atlasMax[1] = g.atlasMax.y;
    bytes.append(reinterpret_cast<const char*>(&c), sizeof c);
  }
  bytes.append(reinterpret_cast<const char*>(pixels_.data()), size_t{h.rows} * width_);
  // The sum covers what follows the header, so it can be made only once everything is appended;
  // the header at the front is then overwritten with the finished one.
  h.sum = Mix(kSumSeed, bytes.data() + sizeof h, bytes.size() - sizeof h);
  std::memcpy(bytes.data(), &h, sizeof h);
  // Written aside and renamed, so a start that is killed leaves no half file;
  // two starts on one folder do not write into one another's.
  std::error_code ec;
  // If the folder cannot be made, opening the file below fails and the function returns false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string tmp = path + ".tmp";
#if defined(__unix__)
  tmp += std::to_string(::getpid());
#endif
  {
    // The inner block closes the stream, so the rename acts on a finished file.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush()) {
      f.close();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

// fonts_ gets one slot per file in a fixed order, bold, regular and CJK, with null for a missing
// one, because the other methods pick fonts by index. The result is false when a file is missing,
// yet the fonts that were found can be used. Glyphs made earlier are forgotten, since they came
// from the old fonts.
bool FontAtlas::Load(std::string* error, const std::vector<std::string>& fontDirs) {
  std::vector<std::string> dirs = fontDirs;
  if (dirs.empty())
    dirs = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
            "/usr/share/fonts/dejavu", "/usr/share/fonts/wqy-microhei", "/usr/local/share/fonts"};
  const char* files[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "wqy-microhei.ttc"};
  std::string missing;
  fonts_.clear();
  glyphs_.clear();
  for (const char* file : files) {
    auto font = std::make_unique<Font>();
    for (const std::string& d : dirs) {
      const std::string path = d + "/" + file;
      // The first folder with a readable file wins, so the order of the folders matters.
      if (ReadFile(path, &font->data)) {
        font->path = path;
        break;
      }
    }
    // A .ttc file holds several fonts, and this finds the start of the first; a plain .ttf gives
    // 0. Data that is no font gives a negative value and counts as missing.
    const int offset = font->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
      missing += (missing.empty() ? "" : ", ") + std::string(file);
      fonts_.push_back(nullptr);
      continue;
    }
    font->scale = stbtt_ScaleForPixelHeight(&font->info, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &asc, &desc, &gap);
    font->ascent = static_cast<float>(asc) * font->scale;
    fonts_.push_back(std::move(font));
  }
  if (!missing.empty() && error) *error = "fonts not found: " + missing;
  return missing.empty();
}

// The segment factor is the digit height used in MakeSegmentGlyph, so the two must change
// together. An estimate stands in when the font is missing.
float FontAtlas::Ascent(FontFace face) const {
  if (face == FontFace::Segments) return kBaseSize * 0.85f;
  const Font* f = fonts_.size() > 1 ? fonts_[face == FontFace::Regular ? 1 : 0].get() : nullptr;
  return f ? f->ascent : kBaseSize * 0.76f;
}

// A character that no font has is stored as well, so the search for it is not repeated.
const Glyph& FontAtlas::Get(FontFace face, char32_t cp) {
  const auto key = std::make_pair(static_cast<int>(face), cp);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Make(face, cp)).first->second;
}

void FontAtlas::Prepare(FontFace face, std::string_view s) {
  // The glyphs not made yet, in the order they are asked for.
  std::vector<char32_t> missing;
  std::set<char32_t> seen;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    std::size_t n = utf8::Decode(s, i, cp);
    // A byte that cannot be decoded becomes U+FFFD and counts as one byte, so the loop cannot
    // stall.
    if (n == 0) {
      cp = 0xFFFD;
      n = 1;
    }
    // `seen` drops repeats within the text: "aab" asks for two glyphs. Without it a repeated
    // character would be drawn twice and take up atlas space twice.
    if (!glyphs_.count({static_cast<int>(face), cp}) && seen.insert(cp).second) missing.push_back(cp);
    i += n;
  }
  // Segment glyphs stay on this thread because MakeSegmentGlyph draws and places in one go, which
  // changes the atlas.
  if (face == FontFace::Segments || missing.size() < 8) {
    for (char32_t cp : missing) Get(face, cp);
    return;
  }
  // Rasterising the distance fields is the slow part and needs only the
  // fonts: it is shared among a few workers, and the glyphs are then placed
  // one by one in the order asked, so the atlas comes out as if made alone.
  // Each glyph is taken from one counter, so a worker the system refuses to
  // start leaves its share to the others (the calling thread is one of them)
  // and nothing is left undrawn.
#ifdef __EMSCRIPTEN__
  const size_t workers = 1;  // a page without threads: the calling thread alone
#else
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
#endif
  // Sized before the threads start and not resized after: each worker writes only to the slots
  // whose index it took from the counter, so no lock is needed.
  std::vector<Drawn> drawn(missing.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < missing.size(); k = next++) drawn[k] = Draw(face, missing[k]);
  };
  std::vector<std::thread> threads;
  threads.reserve(workers);
  for (size_t w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  // The threads use local variables by reference, so they must end before the results are read and
  // before this function returns.
  for (std::thread& t : threads) t.join();
  for (size_t k = 0; k < missing.size(); ++k)
    glyphs_.emplace(std::make_pair(static_cast<int>(face), missing[k]), Settle(drawn[k]));
}

// The result is in base pixels. If this font lacks one of the two characters, its glyph comes from
// the CJK font or from none, so this font's kerning does not apply and 0 is returned.
float FontAtlas::Kerning(FontFace face, char32_t a, char32_t b) {
  if (face == FontFace::Segments) return 0.f;
  Font* f = fonts_.size() > 1 ? fonts_[face == FontFace::Regular ? 1 : 0].get() : nullptr;
  if (!f || !stbtt_FindGlyphIndex(&f->info, static_cast<int>(a)) ||
      !stbtt_FindGlyphIndex(&f->info, static_cast<int>(b)))
    return 0.f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(a), static_cast<int>(b))) *
         f->scale;
}

Glyph FontAtlas::Make(FontFace face, char32_t cp) {
  if (face == FontFace::Segments) return MakeSegmentGlyph(cp);
  return Settle(Draw(face, cp));
}

// Leaves the atlas alone, which is what lets Prepare call it from several threads. The bitmap in
// the result is allocated by the library and must be passed to Settle, which frees it.
FontAtlas::Drawn FontAtlas::Draw(FontFace face, char32_t cp) const {
  // The face itself, then the CJK face behind it.
  const Font* chosen = nullptr;
  int index = 0;
  for (int k : {face == FontFace::Regular ? 1 : 0, 2}) {
    const Font* f = k < static_cast<int>(fonts_.size()) ? fonts_[k].get() : nullptr;
    if (!f) continue;
    // Index 0 means that the font lacks the character, so the next font is tried.
    if (int g = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp))) {
      chosen = f;
      index = g;
      break;
    }
  }
  Drawn d;
  Glyph& g = d.glyph;
  if (!chosen) {
    // No font has it: advance like a space so the rest of the line stays put.
    g.advance = kBaseSize * 0.3f;
    return d;
  }
  g.covered = true;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&chosen->info, index, &adv, &lsb);
  g.advance = static_cast<float>(adv) * chosen->scale;
  int xoff = 0, yoff = 0;
  // 128 is the value on the outline and kDistanceScale the change per pixel of distance from it;
  // MakeSegmentGlyph uses the same two. kPadding adds room on each side for the field to fall off.
  d.sdf = stbtt_GetGlyphSDF(&chosen->info, chosen->scale, index, kPadding, 128, kDistanceScale, &d.w, &d.h,
                            &xoff, &yoff);
  if (!d.sdf) return d;  // a blank glyph such as a space
  g.drawable = true;
  // yoff runs downwards from the baseline to the bitmap's top, while the offset is the bottom edge
  // with y up. With yoff = -30 and a height of 40 the bottom is at -10, ten pixels below the
  // baseline.
  g.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + d.h))};
  g.size = {static_cast<float>(d.w), static_cast<float>(d.h)};
  return d;
}

// Takes over the bitmap and frees it whether or not there was room. A glyph that found none is not
// drawn but keeps its advance, so the text around it does not shift.
Glyph FontAtlas::Settle(Drawn d) {
  Glyph g = d.glyph;
  if (!d.sdf) return g;
  int x = 0, y = 0;
  if (Place(d.w, d.h, &x, &y))
    Blit(d.sdf, d.w, d.h, x, y, &g);
  else
    g.drawable = false;
  stbtt_FreeSDF(d.sdf, nullptr);
  return g;
}

Glyph FontAtlas::MakeSegmentGlyph(char32_t cp) {
  Glyph g;
  const float H = kBaseSize * 0.85f;  // digit height above the baseline
  const float W = H * 0.52f;
  const float t = H * 0.12f;  // segment thickness
  g.advance = W + H * 0.2f;
  const bool colon = cp == ':' || cp == '.';
  if (cp == ':') g.advance = H * 0.32f;
  if (cp == '.') g.advance = H * 0.25f;
  const std::uint8_t mask = SegmentMask(cp);
  // A space is covered although it has nothing to draw. Other characters without segments are not
  // covered, but they still advance like a digit.
  g.covered = mask != 0 || colon || cp == ' ';
  if (!mask && !colon) return g;

  const int pad = kPadding;
  const int w = static_cast<int>(std::ceil(g.advance)) + 2 * pad;
  const int h = static_cast<int>(std::ceil(H)) + 2 * pad;
  std::vector<std::uint8_t> sdf(static_cast<size_t>(w) * h);
  // Segment end points in glyph pixels (y up from the baseline), with small
  // gaps between neighbours as on a real display.
  const float x0 = t * 0.5f + H * 0.06f, x1 = x0 + W - t;
  // Centre lines of the bottom, middle and top strokes. The outer two lie half a thickness
  // inwards, so a digit spans exactly 0 to H.
  const float y0 = t * 0.5f, y1 = H * 0.5f, y2 = H - t * 0.5f;
  const float gap = t * 0.6f;
  const glm::vec2 seg[7][2] = {
      {{x0 + gap, y2}, {x1 - gap, y2}}, {{x1, y2 - gap}, {x1, y1 + gap}},
      {{x1, y1 - gap}, {x1, y0 + gap}}, {{x0 + gap, y0}, {x1 - gap, y0}},
      {{x0, y1 - gap}, {x0, y0 + gap}}, {{x0, y2 - gap}, {x0, y1 + gap}},
      {{x0 + gap, y1}, {x1 - gap, y1}},
  };
  const float slant = 0.08f;  // the usual forward lean of a segment display
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // The pixel's centre in glyph coordinates: bitmap rows run downwards, so py is flipped, and
      // the padding is taken off. The last row, py = h - 1, gives y = 0.5 - pad.
      glm::vec2 p{px + 0.5f - pad, (h - 1 - py) + 0.5f - pad};
      // Moving the sample point left leans the drawn shape to the right: by 4 pixels at a height
      // of 50.
      p.x -= p.y * slant;
      float d = 1e9f;
      if (colon) {
        const float cx = g.advance * 0.5f;
        const float r = t * 0.55f;
        if (cp == ':') {
          d = std::min(glm::length(p - glm::vec2(cx, H * 0.3f)),
                       glm::length(p - glm::vec2(cx, H * 0.7f))) -
              r;
        } else {
          d = glm::length(p - glm::vec2(cx, y0)) - r;
        }
      } else {
        // The nearest lit segment decides. Taking off half the thickness makes the distance 0 on
        // the stroke's edge and negative inside it.
        for (int s = 0; s < 7; ++s)
          if (mask & (1 << s)) d = std::min(d, SegmentDistance(p, seg[s][0], seg[s][1]) - t * 0.5f);
      }
      // Gives 128 on the edge, more inside and less outside, as in Draw; the clamp keeps distant
      // points within a byte.
      const float v = 128.f - d * kDistanceScale;
      sdf[static_cast<size_t>(py) * w + px] = static_cast<std::uint8_t>(std::clamp(v, 0.f, 255.f));
    }
  }
  g.offset = {static_cast<float>(-pad), static_cast<float>(-pad)};
  g.size = {static_cast<float>(w), static_cast<float>(h)};
  int x = 0, y = 0;
  if (!Place(w, h, &x, &y)) return g;
  g.drawable = true;
  Blit(sdf.data(), w, h, x, y, &g);
  return g;
}

// Fills shelves from left to right, each as tall as its tallest glyph, with a blank pixel between
// neighbours. At shelfX_ = 1000 in a width of 1024, a glyph 30 wide would need 1031 columns, so it
// opens a new shelf at x = 1.
bool FontAtlas::Place(int w, int h, int* x, int* y) {
  // A glyph wider than an empty shelf would not fit on a new one either, and Blit would run over
  // the end of the row.
  if (w + 2 > width_) return false;
  if (shelfX_ + w + 1 > width_) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  while (shelfY_ + h + 1 > height_) {
    if (height_ * 2 > kMaxAtlas) {
      Log::Warning("Font atlas is full; further glyphs are not drawn");
      return false;
    }
    // Grow downwards: glyphs already placed keep their pixel positions.
    height_ *= 2;
    // Rows lie one after another at a fixed width, so the added blank ones come at the end and
    // nothing has to be moved.
    pixels_.resize(static_cast<size_t>(width_) * height_, 0);
    ++version_;
  }
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// The area must have been reserved by Place, since there are no bounds checks here. The corners
// are stored in atlas pixels, which a later growth of the atlas leaves valid.
void FontAtlas::Blit(const std::uint8_t* src, int w, int h, int x, int y, Glyph* g) {
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * width_ + x],
                src + static_cast<size_t>(row) * w, static_cast<size_t>(w));
  // Row 0 of the bitmap is the glyph's top.
  g->atlasMin = {static_cast<float>(x), static_cast<float>(y)};
  g->atlasMax = {static_cast<float>(x + w), static_cast<float>(y + h)};
  ++version_;
}

}  // namespace fw::sdl_gl
