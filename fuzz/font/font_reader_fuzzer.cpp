// Parses arbitrary bytes as a font and asks it what the layout engine asks.
#include <cstddef>
#include <cstdint>

#include "zeph_latex/font/gsub_table.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/math_table.h"
#include "zeph_latex/font/opentype_font.h"

using namespace zeph::latex;

namespace {

// Swallows only FontFormatException, the accepted answer to a malformed font; other exceptions
// escape and stop the run. Wrapping each query separately lets the rest go on after one fails.
template <typename F>
void guarded(F&& f) {
  try {
    f();
  } catch (const FontFormatException&) {
  }
}

void probe(const OpenTypeFont& font) {
  // Stays 0 if glyphCount throws, which skips the glyph loops.
  int count = 0;
  guarded([&] { count = font.glyphCount(); });
  // The last code point lies above 0xFFFF, so it needs more than 16 bits.
  for (std::uint32_t cp : {0x41u, 0x78u, 0x28u, 0x1D434u})
    guarded([&] { font.glyphForCodePoint(cp); });
  // The cap of 48 bounds the time spent on a font that claims many glyphs.
  for (int g = 0; g < count && g < 48; ++g) {
    guarded([&] { font.outline(g)->bounds(); });
    guarded([&] { font.advance(g); });
  }
  guarded([&] { font.xHeight(); });
  guarded([&] {
    if (const GsubTable* gsub = font.gsub()) gsub->feature("ssty");
  });
  // The outer guard covers loading the table, the inner ones single glyph queries.
  guarded([&] {
    const MathTable* math = font.math();
    if (!math) return;
    for (int g = 0; g < count && g < 48; ++g) {
      guarded([&] { math->italicsCorrection(g); });
      guarded([&] { math->topAccentAttachment(g); });
      guarded([&] {
        if (const MathKernInfo* k = math->kernInfo(g))
          if (k->topRight) k->topRight->at(100);
      });
      guarded([&] { math->verticalConstruction(g); });
      guarded([&] { math->horizontalConstruction(g); });
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<OpenTypeFont> font;
  try {
    font = OpenTypeFont::parse(FontBytes::copyOf(data, size));
  } catch (const FontFormatException&) {
    return 0;
  }
  probe(*font);
  // For a font with variation axes, repeats the probe on an instance at the first axis's maximum.
  guarded([&] {
    auto axes = font->axes();
    if (axes.empty()) return;
    probe(*font->instance({{axes[0].tag, axes[0].maxValue}}));
  });
  return 0;
}
