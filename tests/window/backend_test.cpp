// The window backend's parts that need no window: shapes, glyphs, text
// layout, the synthesised sounds and the mapping of SDL input events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/backend/sdl_gl/font_atlas.h"
#include "engine/backend/sdl_gl/procedural_mesh.h"
#include "engine/backend/sdl_gl/sdl_input.h"
#include "engine/backend/sdl_gl/text_layout.h"
#include "engine/json/json.h"
#include "engine/json/utf8.h"
#include "meta/localization.h"
#include "support/refuse_threads.h"
#include "support/temp_dir.h"
#include "window/sound_bank.h"

namespace fw::sdl_gl {
namespace {

std::u32string Utf32(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = utf8::Decode(s, i, cp);
    if (n == 0) return out;
    out += cp;
    i += n;
  }
  return out;
}

TEST(ProceduralMeshTest, EveryShapeFillsTheUnitBoxAndFacesOutwards) {
  const glm::vec3 scale{1.9f, 1.f, 1.2f};
  for (const char* shape :
       {"box", "rounded_box", "cylinder", "sphere", "capsule", "torus", "cone", "quad"}) {
    SCOPED_TRACE(shape);
    ASSERT_TRUE(IsKnownMesh(shape));
    const MeshData m = BuildMesh(shape, scale, -1.f);
    ASSERT_GT(m.indices.size(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
      lo = glm::min(lo, m.position(i));
      hi = glm::max(hi, m.position(i));
      EXPECT_NEAR(glm::length(m.normal(i)), 1.f, 1e-3f);
    }
    // The unit box the renderer's bounds assume, touched on every axis the
    // shape spans.
    EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).x, 0.5f + 1e-4f);
    EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).y, 0.5f + 1e-4f);
    EXPECT_LE(glm::max(glm::abs(lo), glm::abs(hi)).z, 0.5f + 1e-4f);
    EXPECT_NEAR(hi.x, 0.5f, 1e-3f);
    EXPECT_NEAR(lo.x, -0.5f, 1e-3f);
    const std::string s = shape;
    if (s == "torus" || s == "quad") continue;
    // Convex shapes around the origin: each triangle winds so that its face
    // normal points away from the centre (back faces are culled).
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3 a = m.position(m.indices[t]), b = m.position(m.indices[t + 1]),
                      c = m.position(m.indices[t + 2]);
      const glm::vec3 n = glm::cross(b - a, c - a);
      ASSERT_GT(glm::dot(n, (a + b + c) / 3.f), 0.f) << "triangle " << t / 3;
    }
  }
  EXPECT_FALSE(IsKnownMesh("teapot"));
  EXPECT_TRUE(BuildMesh("teapot", glm::vec3(1.f), -1.f).indices.empty());
}

TEST(ProceduralMeshTest, RoundedShapesAreBuiltPerScaleOthersShareOneMesh) {
  EXPECT_NE(MeshKey("rounded_box", {1.f, 1.f, 1.f}, -1.f),
            MeshKey("rounded_box", {2.f, 1.f, 1.f}, -1.f));
  EXPECT_NE(MeshKey("rounded_box", {1.f, 1.f, 1.f}, 0.1f),
            MeshKey("rounded_box", {1.f, 1.f, 1.f}, 0.2f));
  EXPECT_EQ(MeshKey("sphere", {1.f, 1.f, 1.f}, -1.f), MeshKey("sphere", {3.f, 2.f, 1.f}, 0.4f));
}

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new FontAtlas();
    std::string error;
    loaded_ = atlas_->Load(&error);
    error_ = error;
  }
  static void TearDownTestSuite() { delete atlas_; }
  void SetUp() override {
    ASSERT_TRUE(loaded_) << error_ << " (fonts-dejavu-core, fonts-wqy-microhei)";
  }
  static FontAtlas* atlas_;
  static bool loaded_;
  static std::string error_;
};
FontAtlas* FontTest::atlas_ = nullptr;
bool FontTest::loaded_ = false;
std::string FontTest::error_;

// Every text of the shipped table, in every language, is drawn by the faces
// the interface and the bomb use: no character falls out as a blank.
TEST_F(FontTest, CoversEveryTextOfTheShippedTableInEveryLanguage) {
  const JsonParseResult parsed = ParseJsonFile(FW_SOURCE_DIR "/assets/" + std::string(Localization::kFile));
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  Localization table;
  std::vector<std::string> errors;
  ASSERT_TRUE(Localization::Read(parsed.value, Localization::kFile, &table, &errors));
  std::string ascii;
  for (char c = 33; c < 127; ++c) ascii += c;
  for (FontFace face : {FontFace::Bold, FontFace::Regular}) {
    for (char32_t cp : Utf32(ascii)) {
      const Glyph& g = atlas_->Get(face, cp);
      EXPECT_TRUE(g.covered && g.drawable) << "U+" << std::hex << static_cast<unsigned>(cp);
      EXPECT_GT(g.advance, 0.f);
    }
    for (const auto& [term, texts] : table.terms())
      for (const auto& [language, text] : texts)
        for (char32_t cp : Utf32(text)) {
          if (cp == U' ') continue;
          const Glyph& g = atlas_->Get(face, cp);
          EXPECT_TRUE(g.covered && g.drawable)
              << "U+" << std::hex << static_cast<unsigned>(cp) << " of the " << language << " text of '" << term
              << "' has no glyph in the fonts";
        }
    // What the atlas prepares ahead is those characters, not a whole script.
    const std::u32string ahead = Utf32(table.Characters());
    EXPECT_LT(ahead.size(), 600u);
    EXPECT_NE(ahead.find(U'误'), std::u32string::npos);
    EXPECT_TRUE(atlas_->Get(face, U' ').covered);
    EXPECT_FALSE(atlas_->Get(face, U' ').drawable);
    EXPECT_FALSE(atlas_->Get(face, 0xE123).covered);  // private use: no font has it
  }
  for (char32_t cp : std::u32string(U"0123456789:-"))
    EXPECT_TRUE(atlas_->Get(FontFace::Segments, cp).drawable);
}

TEST_F(FontTest, GlyphsLieInsideTheAtlasAndCarryInk) {
  const std::uint64_t before = atlas_->version();
  const Glyph& g = atlas_->Get(FontFace::Bold, U'W');
  const Glyph& cjk = atlas_->Get(FontFace::Bold, U'误');
  EXPECT_GE(atlas_->version(), before);
  for (const Glyph* p : {&g, &cjk}) {
    ASSERT_TRUE(p->drawable);
    EXPECT_GE(p->atlasMin.x, 0.f);
    EXPECT_GE(p->atlasMin.y, 0.f);
    EXPECT_LE(p->atlasMax.x, static_cast<float>(atlas_->width()));
    EXPECT_LE(p->atlasMax.y, static_cast<float>(atlas_->height()));
    // Inside the glyph's cell some texels are past the edge (ink).
    int ink = 0;
    for (int y = static_cast<int>(p->atlasMin.y); y < static_cast<int>(p->atlasMax.y); ++y)
      for (int x = static_cast<int>(p->atlasMin.x); x < static_cast<int>(p->atlasMax.x); ++x)
        if (atlas_->pixels()[static_cast<std::size_t>(y) * atlas_->width() + x] > 128) ++ink;
    EXPECT_GT(ink, 20);
  }
}

// A set prepared at once (its fields rasterised by several workers) gives the
// very atlas the same glyphs make asked for one by one, repeats and glyphs
// already there included.
TEST_F(FontTest, APreparedSetIsTheAtlasOfItsGlyphsMadeOneByOne) {
  std::string set = "Defuse the bomb! 0123456789 失误 请稍后重试 WWW";
  for (char c = 33; c < 127; ++c) set += c;
  FontAtlas together, alone;
  ASSERT_TRUE(together.Load(nullptr));
  ASSERT_TRUE(alone.Load(nullptr));
  together.Get(FontFace::Bold, U'Q');
  alone.Get(FontFace::Bold, U'Q');
  together.Prepare(FontFace::Bold, set);
  together.Prepare(FontFace::Regular, set);
  for (FontFace face : {FontFace::Bold, FontFace::Regular})
    for (char32_t cp : Utf32(set)) alone.Get(face, cp);
  EXPECT_EQ(together.width(), alone.width());
  EXPECT_EQ(together.height(), alone.height());
  EXPECT_TRUE(together.pixels() == alone.pixels());
  for (FontFace face : {FontFace::Bold, FontFace::Regular})
    for (char32_t cp : Utf32(set)) {
      const Glyph& a = together.Get(face, cp);
      const Glyph& b = alone.Get(face, cp);
      EXPECT_TRUE(a.atlasMin == b.atlasMin && a.atlasMax == b.atlasMax && a.offset == b.offset &&
                  a.size == b.size && a.advance == b.advance && a.drawable == b.drawable)
          << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

// A system that refuses to start the workers still gets every glyph of the
// set, made on the calling thread, instead of ending the program.
bool PreparedWithoutWorkersMatches(const std::string& set) {
  FontAtlas together, alone;
  bool ok = together.Load(nullptr) && alone.Load(nullptr);
  for (char32_t cp : Utf32(set)) alone.Get(FontFace::Bold, cp);
  ok = ok && test::RefuseNewThreads();
  together.Prepare(FontFace::Bold, set);
  ok = ok && together.pixels() == alone.pixels();
  for (char32_t cp : Utf32(set))
    ok = ok && together.Get(FontFace::Bold, cp).atlasMin == alone.Get(FontFace::Bold, cp).atlasMin;
  return ok;
}

TEST_F(FontTest, APreparedSetIsWholeWhenNoWorkerCanStart) {
  std::string set = "Defuse the bomb! 0123456789 失误";
  for (char c = 33; c < 127; ++c) set += c;
  EXPECT_EXIT(std::_Exit(PreparedWithoutWorkersMatches(set) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The atlas kept in the data folder gives back the same glyphs and pixels;
// a file for other fonts or glyphs, or a damaged one (cut short or changed
// in place), is refused and the atlas stays empty so that the caller
// rasterises afresh.
TEST_F(FontTest, KeptAtlasComesBackWholeAndOnlyForItsKey) {
  test::TempDir dir;
  const std::string file = (dir.path() / "cache" / "glyph_atlas.bin").string();
  FontAtlas made;
  ASSERT_TRUE(made.Load(nullptr));
  made.Prepare(FontFace::Bold, "Defuse 失误");
  made.Prepare(FontFace::Segments, "0:9");
  const std::uint64_t key = made.CacheKey("set A");
  ASSERT_NE(key, made.CacheKey("set B"));
  ASSERT_TRUE(made.WriteCache(file, key));

  FontAtlas kept;
  ASSERT_TRUE(kept.Load(nullptr));
  ASSERT_TRUE(kept.ReadCache(file, key));
  EXPECT_EQ(kept.pixels(), made.pixels());
  for (auto [face, cp] : {std::pair{FontFace::Bold, U'D'}, {FontFace::Bold, U'误'}, {FontFace::Segments, U'9'}}) {
    const Glyph& a = made.Get(face, cp);
    const Glyph& b = kept.Get(face, cp);
    EXPECT_EQ(a.atlasMin, b.atlasMin);
    EXPECT_EQ(a.atlasMax, b.atlasMax);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_TRUE(b.drawable);
  }
  // A glyph made after the load lands where the kept ones are not.
  const Glyph& fresh = kept.Get(FontFace::Bold, U'Q');
  EXPECT_GE(fresh.atlasMin.y, made.Get(FontFace::Bold, U'D').atlasMin.y);
  EXPECT_NE(fresh.atlasMin, made.Get(FontFace::Bold, U'D').atlasMin);

  FontAtlas other;
  ASSERT_TRUE(other.Load(nullptr));
  EXPECT_FALSE(other.ReadCache(file, other.CacheKey("set B")));
  const auto size = std::filesystem::file_size(file);
  {
    // One pixel changed in place.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(static_cast<std::streamoff>(size) - 100);
    const char was = static_cast<char>(f.get());
    f.seekp(static_cast<std::streamoff>(size) - 100);
    f.put(static_cast<char>(~was));
  }
  EXPECT_FALSE(other.ReadCache(file, key));
  std::filesystem::resize_file(file, size - 7);
  EXPECT_FALSE(other.ReadCache(file, key));
  std::filesystem::remove(file);
  EXPECT_FALSE(other.ReadCache(file, key));
  EXPECT_TRUE(std::all_of(other.pixels().begin(), other.pixels().end(), [](std::uint8_t p) { return p == 0; }));
}

TEST_F(FontTest, LayoutWrapsAlignsAndBreaksBetweenChineseCharacters) {
  TextStyle style;
  style.size = 40.f;
  const UiRect box{{0.f, 0.f}, {300.f, 400.f}};

  const TextLayout one = LayoutText(*atlas_, "Tap", style, box);
  EXPECT_EQ(one.lines, 1);
  ASSERT_EQ(one.quads.size(), 3u);
  // Centred: the line's middle is the box's middle.
  const float left = one.quads.front().min.x, right = one.quads.back().max.x;
  EXPECT_NEAR((left + right) / 2.f, 150.f, 6.f);

  const TextLayout wrapped =
      LayoutText(*atlas_, "Press the red button before time runs out", style, box);
  EXPECT_GT(wrapped.lines, 1);
  for (const GlyphQuad& q : wrapped.quads) {
    EXPECT_GE(q.min.x, -8.f);  // distance-field padding may reach past the box
    EXPECT_LE(q.max.x, 308.f);
  }
  style.wrap = false;
  EXPECT_EQ(LayoutText(*atlas_, "Press the red button before time runs out", style, box).lines, 1);
  style.wrap = true;

  const TextLayout cjk =
      LayoutText(*atlas_, "错误请稍后重试错误请稍后重试错误请稍后重试", style, box);
  EXPECT_GT(cjk.lines, 1);  // no spaces, yet it breaks

  style.alignment = TextAnchor::UpperLeft;
  const TextLayout ul = LayoutText(*atlas_, "Hi", style, box);
  ASSERT_FALSE(ul.quads.empty());
  EXPECT_LT(ul.quads.front().min.x, 12.f);
  EXPECT_GT(ul.quads.front().max.y, 360.f);  // near the top (y up)

  EXPECT_TRUE(LayoutText(*atlas_, "   \n  ", style, box).quads.empty());
  EXPECT_NO_FATAL_FAILURE(
      LayoutText(*atlas_, std::string("\xff\xfe bad utf8 \xc3", 14), style, box));
}

TEST(SoundBankTest, EveryClipIsAudibleShortAndClean) {
  const int rate = 44100;
  for (const std::string& name : SoundBankClipNames()) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> s = SynthesizeClip(name, rate);
    ASSERT_FALSE(s.empty());
    const auto peak =
        std::abs(static_cast<int>(*std::max_element(s.begin(), s.end(), [](auto a, auto b) {
          return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
        })));
    EXPECT_GT(peak, 3000);  // audible
    EXPECT_LE(static_cast<double>(s.size()) / rate, name == "music_game" ? 20.0 : 2.0);
    // No click at either end.
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 200);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 400);
  }
  for (const char* clip : {"explosion", "cut_wire", "bomb_timer", "reward", "defused", "removed",
                           "press_button", "press_keypad", "switch_toggle", "hold_hum"})
    EXPECT_NE(std::find(SoundBankClipNames().begin(), SoundBankClipNames().end(), clip),
              SoundBankClipNames().end())
        << clip;
  EXPECT_TRUE(SynthesizeClip("no_such_sound", rate).empty());
  EXPECT_TRUE(SynthesizeClip("reward", 0).empty());
  EXPECT_EQ(SynthesizeClip("explosion", rate),
            SynthesizeClip("explosion", rate));  // same every start
}

// SDL events made by hand: the mapping needs no window.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() { mapping.SetSizes({200, 400}, {400, 800}); }  // a 2x high-density screen
  SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  void Frame() { input.BeginFrame(1.f / 60.f); }
  Input input;
  SdlInput mapping{input};
};

TEST_F(SdlInputTest, TheMouseIsThePointerAndTheFirstFingerWithoutATouchScreen) {
  EXPECT_TRUE(mapping.Handle(MouseButton(true, 50, 100)));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(100.f, 600.f));  // pixels, origin bottom-left
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 60;
  move.motion.y = 100;
  mapping.Handle(move);
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(20.f, 0.f));

  mapping.Handle(MouseButton(false, 60, 100));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));  // one press, one release: never doubled
  EXPECT_EQ(input.touchCount(), 0);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(mapping.Handle(key));
}

TEST_F(SdlInputTest, FingersAreTouchesNumberedAsTheyLandAndTheFirstIsThePrimaryButton) {
  mapping.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
  Frame();
  EXPECT_FALSE(mapping.mouseActsAsTouch());  // a real touch screen is there
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100.f, 200.f));
  EXPECT_TRUE(input.GetMouseButtonDown(0));  // as phones do

  mapping.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  mapping.Handle(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.75f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_NEAR(input.GetTouch(0).deltaPosition.x, 20.f, 1e-3f);

  // A lift of a finger never seen landing is ignored; the mouse no longer
  // plays a finger.
  mapping.Handle(Finger(SDL_FINGERUP, 5, 0.1f, 0.1f));
  mapping.Handle(MouseButton(true, 10, 10));
  mapping.Handle(Finger(SDL_FINGERUP, 9001, 0.3f, 0.75f));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.touchCount(), 2);

  // A new finger takes the lowest free number.
  mapping.Handle(Finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f));
  Frame();
  bool zeroAgain = false;
  for (const Touch& t : input.touches())
    zeroAgain |= t.fingerId == 0 && t.phase == TouchPhase::Began;
  EXPECT_TRUE(zeroAgain);

  mapping.ReleaseAll();
  Frame();
  for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Cancelled);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
}

}  // namespace
}  // namespace fw::sdl_gl
