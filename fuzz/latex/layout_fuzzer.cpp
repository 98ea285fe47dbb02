// Parses and lays out arbitrary text and checks what the painter relies on: a layout for every
// input, finite box dimensions and finite item coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

class FixedShaper : public ParagraphTextShaper {
 public:
  ShapedText shape(const std::u16string& text, const TextFont&) override {
    return {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }
};

bool isFinite(double v) {
  return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ParseOptions o;
  o.strict = Strict::ignore;
  o.maxNodes = 5000;
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i) input.push_back(data[i]);
  auto result = std::make_shared<const ParseResult>(parseLatex(input, o));
  FixedShaper shaper;
  LayoutOptions options;
  options.displayMode = (data[0] & 1) != 0;
  PreparedFormula f = prepareFormula(result, options, shaper);
  const MathLayout& l = f.layoutAt();
  const Box& b = l.box;
  check(isFinite(b.width) && isFinite(b.height) && isFinite(b.depth));
  for (const DisplayItem& item : *b.items) {
    if (auto* g = item.as<GlyphItem>())
      check(isFinite(g->x) && isFinite(g->y) && isFinite(g->scale));
    if (auto* r = item.as<RectItem>())
      check(isFinite(r->x) && isFinite(r->y) && isFinite(r->width));
    if (auto* t = item.as<TextItem>()) check(isFinite(t->x) && isFinite(t->y));
    (void)item.info->nodeId();
  }
  return 0;
}
