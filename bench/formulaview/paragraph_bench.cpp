// Shaping and breaking a 2,000-character paragraph box (justified, with hyphenation) at a width
// of 30 em: cold (a fresh shaper measures every word) and warm (measurements cached), and the
// same text as a formula's \parbox{30em}, laid out whole (the minipage array around the
// paragraph included) with a warm shaper. The anchor is Pango shaping and wrapping the same text
// at the same width, justified.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "layout/engine_impl.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_painter.h"

using namespace zeph::latex;

namespace {

const char16_t kSentences[] =
    u"The derivative measures how a function changes as its input changes, and the integral "
    u"accumulates those changes over an interval. Students preparing for olympiads practise "
    u"with inequalities, combinatorial arguments and geometric constructions; each solution "
    u"needs a careful justification. Probability questions ask for the expected number of "
    u"successful outcomes, while number theory problems involve divisibility and congruences. ";

std::u16string paragraphText() {
  std::u16string s;
  while (s.size() < 2000) s += kSentences;
  s.resize(2000);
  return s;
}

constexpr double kWidth = 30;  // em

struct Paragraph {
  std::shared_ptr<const ParseResult> result =
      std::make_shared<const ParseResult>(parseLatex(u"\\text{" + paragraphText() + u"}"));
};

void layOut(const Paragraph& p, ParagraphTextShaper& shaper, benchmark::State& state) {
  Engine engine(p.result, LayoutOptions{}, MathFont::latinModern(), shaper);
  Box b = engine.paragraph(p.result->root(), engine.rootContext(), u"t", u"j", kWidth);
  benchmark::DoNotOptimize(b);
  state.counters["items"] = static_cast<double>(b.itemCount());
}

void BM_ParboxShapeAndBreakCold(benchmark::State& state) {
  Paragraph p;
  for (auto _ : state) {
    PangoTextShaper shaper{MathTextFonts{}};
    layOut(p, shaper, state);
  }
}
BENCHMARK(BM_ParboxShapeAndBreakCold)->Unit(benchmark::kMillisecond);

void BM_ParboxBreakWarm(benchmark::State& state) {
  Paragraph p;
  PangoTextShaper shaper{MathTextFonts{}};
  layOut(p, shaper, state);
  for (auto _ : state) layOut(p, shaper, state);
}
BENCHMARK(BM_ParboxBreakWarm)->Unit(benchmark::kMillisecond);

// The formula \parbox{30em}{…}: parsed once, laid out from a fresh preparation each time.
void BM_ParboxFormulaWarm(benchmark::State& state) {
  auto result =
      std::make_shared<const ParseResult>(parseLatex(u"\\parbox{30em}{" + paragraphText() + u"}"));
  PangoTextShaper shaper{MathTextFonts{}};
  prepareFormula(result, LayoutOptions{}, shaper).layoutAt();
  for (auto _ : state) {
    PreparedFormula f = prepareFormula(result, LayoutOptions{}, shaper);
    const MathLayout& l = f.layoutAt();
    benchmark::DoNotOptimize(&l);
    state.counters["items"] = static_cast<double>(l.box.itemCount());
  }
}
BENCHMARK(BM_ParboxFormulaWarm)->Unit(benchmark::kMillisecond);

// Anchor: Pango's own shaping and line breaking of the same text, justified at the same width
// (10 px per em).
void BM_AnchorPangoWrap(benchmark::State& state) {
  const std::u16string text = paragraphText();
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  for (auto _ : state) {
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoLayout* l = pango_layout_new(ctx);
    PangoFontDescription* d = pango_font_description_from_string("Latin Modern Roman 10px");
    pango_layout_set_font_description(l, d);
    pango_font_description_free(d);
    pango_layout_set_width(l, static_cast<int>(kWidth * 10 * PANGO_SCALE));
    pango_layout_set_justify(l, TRUE);
    pango_layout_set_text(l, utf8, -1);
    benchmark::DoNotOptimize(pango_layout_get_line_count(l));
    g_object_unref(l);
    g_object_unref(ctx);
  }
  g_free(utf8);
}
BENCHMARK(BM_AnchorPangoWrap)->Unit(benchmark::kMillisecond);

}  // namespace
