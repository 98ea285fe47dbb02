// Parses and lays out arbitrary text and checks what the painter relies on: a layout for every
// input, finite box dimensions and finite item coordinates. The first byte picks the mode:
// bit 0 display style, bit 1 the rest read as UTF-16 code units (lone surrogates, bidi
// controls, marks and every script), bit 2 the formula also broken as a paragraph at a width
// from the high bits (zero and negative included), justified with bit 3.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "layout/breaking.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/hyphenation.h"
#include "zeph_latex/layout/linebreak.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;
using zeph::latex::fuzz::FixedShaper;

namespace {

bool isFinite(double v) {
  return std::isfinite(v);
}

void checkBox(const Box& b) {
  check(isFinite(b.width) && isFinite(b.height) && isFinite(b.depth));
  for (const DisplayItem& item : *b.items) {
    if (auto* g = item.as<GlyphItem>())
      check(isFinite(g->x) && isFinite(g->y) && isFinite(g->scale));
    if (auto* r = item.as<RectItem>())
      check(isFinite(r->x) && isFinite(r->y) && isFinite(r->width) && isFinite(r->height));
    if (auto* t = item.as<TextItem>())
      check(isFinite(t->x) && isFinite(t->y) && isFinite(t->width));
    if (auto* l = item.as<LineItem>())
      check(isFinite(l->x1) && isFinite(l->y1) && isFinite(l->x2) && isFinite(l->y2));
    if (auto* p = item.as<PathItem>(); p && p->commands)
      for (const PathCommand& c : *p->commands)
        for (int k = 0; k < 2 * c.pointCount(); ++k) check(isFinite(c.p[k]));
    (void)item.info->nodeId();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  ParseOptions o;
  o.strict = Strict::ignore;
  o.maxNodes = fuzz::kMaxNodes;
  o.maxTokens = fuzz::kMaxTokens;
  const std::u16string input = fuzz::formulaText(data, size, mode & 2);
  // The text classifications take any code units.
  int last = 0;
  for (const auto& b : lineBreaks(input)) {
    check(b.index > last && b.index < static_cast<int>(input.size()));
    last = b.index;
  }
  for (int p : hyphenationPoints(input)) check(p >= 2 && p + 3 <= static_cast<int>(input.size()));

  auto result = std::make_shared<const ParseResult>(parseLatex(input, o));
  FixedShaper shaper;
  LayoutOptions options;
  options.displayMode = (mode & 1) != 0;
  PreparedFormula f = prepareFormula(result, options, shaper);
  checkBox(f.layoutAt().box);
  if (mode & 4) {
    Engine engine(result, options, MathFont::latinModern(), shaper);
    const double width = (mode >> 4) * 1.5 - 3;
    checkBox(engine.paragraph(result->root(), engine.rootContext(), u"m", (mode & 8) ? u"j" : u"c",
                              width));
  }
  return 0;
}
