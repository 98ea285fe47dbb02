// Decoding every glyph outline of both math fonts, ours beside FreeType's decomposition.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/opentype_font.h"

using namespace zeph::latex;

namespace {

// The argument, 0 or 1, picks the font here, and both benchmarks then open it from the same bytes
// and walk its glyphs by index. Each adds up outline commands and hands the total to
// DoNotOptimize, so the decoding cannot be dropped as unused.
FontBytes fontBytes(int which) {
  return which == 0 ? latinModernMathBytes() : stixTwoMathBytes();
}

void BM_OursOpenAndDecodeAll(benchmark::State& state) {
  FontBytes bytes = fontBytes(static_cast<int>(state.range(0)));
  std::size_t commands = 0;
  for (auto _ : state) {
    // A fresh parse each round: outlines are cached per font object.
    auto font = OpenTypeFont::parse(bytes);
    for (int g = 0; g < font->glyphCount(); ++g) commands += font->outline(g)->commands().size();
  }
  benchmark::DoNotOptimize(commands);
  state.SetLabel(state.range(0) == 0 ? "Latin Modern Math" : "STIX Math");
}

// Serves both moves and lines, which carry one point each. Returning 0 tells FreeType to go on;
// any other value would stop the decomposition.
int nop2(const FT_Vector*, void* u) {
  ++*static_cast<std::size_t*>(u);
  return 0;
}
int nop3(const FT_Vector*, const FT_Vector*, void* u) {
  ++*static_cast<std::size_t*>(u);
  return 0;
}
int nop4(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* u) {
  ++*static_cast<std::size_t*>(u);
  return 0;
}

void BM_FreeTypeOpenAndDecodeAll(benchmark::State& state) {
  FontBytes bytes = fontBytes(static_cast<int>(state.range(0)));
  FT_Library lib;
  FT_Init_FreeType(&lib);
  std::size_t commands = 0;
  // The order is move, line, conic, cubic, then shift and delta, whose zeros leave the coordinates
  // unchanged.
  FT_Outline_Funcs funcs{nop2, nop2, nop3, nop4, 0, 0};
  for (auto _ : state) {
    FT_Face face;
    FT_New_Memory_Face(lib, bytes.data, static_cast<FT_Long>(bytes.size), 0, &face);
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      // Unscaled loading gives font units, so no pixel size has to be set first. A nonzero result
      // is an error, and that glyph is skipped.
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
        continue;
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &commands);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  benchmark::DoNotOptimize(commands);
  state.SetLabel(state.range(0) == 0 ? "Latin Modern Math" : "STIX Math");
}

}  // namespace

BENCHMARK(BM_OursOpenAndDecodeAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeOpenAndDecodeAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
