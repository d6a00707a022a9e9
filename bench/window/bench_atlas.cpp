#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/sdl_gl/font_atlas.h"
#include "support/temp_dir.h"

namespace {

using fw::sdl_gl::FontAtlas;
using fw::sdl_gl::FontFace;

// The glyphs every start makes ready: the interface's ASCII in both faces,
// the game's Chinese notices and the countdown digits.
void PrepareStartGlyphs(FontAtlas& atlas) {
  std::string ascii;
  for (char c = 32; c < 127; ++c) ascii += c;
  for (FontFace face : {FontFace::Bold, FontFace::Regular}) {
    atlas.Prepare(face, ascii);
    atlas.Prepare(face, "错误!请稍后重试 失误 不可收集 ✓");
  }
  atlas.Prepare(FontFace::Segments, "0123456789:-. ");
}

// Fonts read and the start's glyphs rasterised as distance fields.
void BM_GlyphAtlasBuild(benchmark::State& state) {
  for (auto _ : state) {
    FontAtlas atlas;
    atlas.Load(nullptr);
    PrepareStartGlyphs(atlas);
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
}
BENCHMARK(BM_GlyphAtlasBuild)->Unit(benchmark::kMillisecond);

// Fonts read and the same glyphs taken from the kept atlas, as a start does
// once the data folder has one.
void BM_GlyphAtlasFromCache(benchmark::State& state) {
  fw::test::TempDir dir;
  const std::string file = (dir.path() / "glyph_atlas.bin").string();
  {
    FontAtlas atlas;
    atlas.Load(nullptr);
    PrepareStartGlyphs(atlas);
    atlas.WriteCache(file, atlas.CacheKey("bench"));
  }
  for (auto _ : state) {
    FontAtlas atlas;
    atlas.Load(nullptr);
    if (!atlas.ReadCache(file, atlas.CacheKey("bench"))) {
      state.SkipWithError("cache not read");
      return;
    }
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
}
BENCHMARK(BM_GlyphAtlasFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
