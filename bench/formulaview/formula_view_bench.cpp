// First paint of a page of 100 mixed formulas (parse, layout, paint), cold and warm, and the
// repaint of that page while scrolling; the anchor draws the same sources as plain Pango text.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_cache.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/render_math.h"

using namespace zeph::latex;

namespace {

// These twenty formulas are the seeds from which page() makes a hundred sources. The paint
// benchmarks first wait for the font, then send the sources through MathCache and RenderMath onto
// an image surface. The cold one empties the cache before each round, the warm one fills it once
// beforehand, and the scroll one keeps the finished boxes and only repaints them. The Pango anchor
// uses the same sources and surface size but none of the formula code.
const char16_t* kBase[] = {u"x^2+y^2=r^2",
                           u"\\frac{a}{b}",
                           u"\\sqrt{2}",
                           u"e^{i\\pi}+1=0",
                           u"\\sum_{k=1}^n k",
                           u"\\int_0^1 f(x)\\,dx",
                           u"\\left(\\frac{1}{2}\\right)",
                           u"\\binom{n}{k}",
                           u"\\lim_{x\\to 0}\\frac{\\sin x}{x}=1",
                           u"x=\\frac{-b\\pm\\sqrt{b^2-4ac}}{2a}",
                           u"\\text{área}=b\\cdot h",
                           u"\\sqrt[3]{27}=3",
                           u"\\prod_{k=1}^n k=n!",
                           u"\\vec{F}=m\\vec{a}",
                           u"\\overline{AB}\\perp\\overline{CD}",
                           u"\\log_2 8=3",
                           u"\\sin^2\\theta+\\cos^2\\theta=1",
                           u"a_{ij}=a_{ji}",
                           u"\\mathbb{R}^n",
                           u"\\sum_{n=1}^{\\infty}\\frac{1}{n^2}=\\frac{\\pi^2}{6}"};

// The first twenty sources are the bare formulas; later ones get a digit for the round and a
// letter for the formula. For i = 47 the base is number 7, the binomial, and the suffix is "+2h".
std::vector<std::u16string> page() {
  std::vector<std::u16string> out;
  for (int i = 0; i < 100; ++i) {
    std::u16string s = kBase[i % 20];
    // Distinct sources, as on a real page of exercises.
    if (i >= 20) {
      s += u'+';
      s += char16_t(u'0' + i / 20);
      s += char16_t(u'a' + i % 20);
    }
    out.push_back(s);
  }
  return out;
}

void waitForFont() {
  auto& f = EngineFont::of(MathFont::latinModern());
  f.waitSettled();
}

// Members are initialized in declaration order, so s has to stay above cr, which is created from
// it.
struct Surface {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
  cairo_t* cr = cairo_create(s);
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
};

// The boxes are returned rather than dropped so that the scroll benchmark can paint them again
// without parsing or laying out.
std::vector<std::unique_ptr<RenderMath>> firstPaint(const std::vector<std::u16string>& srcs,
                                                    cairo_t* cr) {
  MathTextFonts fonts;
  auto& painter = MathCache::painterFor(fonts);
  std::vector<std::unique_ptr<RenderMath>> boxes;
  double y = 0;
  for (const auto& s : srcs) {
    auto result = MathCache::parse(s, ParseOptions{});
    auto prepared = MathCache::prepared(result, LayoutOptions{}.copyWith(true), fonts);
    // This pointer refers to the layout but shares ownership of the prepared object, so the layout
    // stays valid after the local variable is gone.
    std::shared_ptr<const MathLayout> layout(prepared, &prepared->layoutAt());
    auto box =
        std::make_unique<RenderMath>(RenderMath::Args{layout, result, 20, 0xFF000000, &painter, 1});
    auto [w, h] = box->sizeFor(0, 800, 0, 1e6);
    box->performLayout(w, h);
    // The page is taller than the surface, so positions wrap at 560: a formula at y = 600 is
    // painted at 40. Without the wrap, later formulas would fall outside the image and their
    // drawing would be clipped away.
    box->paint(cr, 0, std::fmod(y, 560));
    y += h;
    boxes.push_back(std::move(box));
  }
  return boxes;
}

void BM_FirstPaintCold(benchmark::State& state) {
  waitForFont();
  auto srcs = page();
  Surface surf;
  for (auto _ : state) {
    // Emptying the cache is kept out of the measured time.
    state.PauseTiming();
    MathCache::clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(firstPaint(srcs, surf.cr));
  }
}
BENCHMARK(BM_FirstPaintCold)->Unit(benchmark::kMillisecond);

void BM_FirstPaintWarm(benchmark::State& state) {
  waitForFont();
  auto srcs = page();
  Surface surf;
  // This unmeasured round fills the cache, so the loop starts with every source already seen.
  firstPaint(srcs, surf.cr);
  for (auto _ : state) benchmark::DoNotOptimize(firstPaint(srcs, surf.cr));
}
BENCHMARK(BM_FirstPaintWarm)->Unit(benchmark::kMillisecond);

// One frame of scrolling: every formula of the page repainted at a new offset.
void BM_ScrollFrame(benchmark::State& state) {
  waitForFont();
  auto srcs = page();
  Surface surf;
  auto boxes = firstPaint(srcs, surf.cr);
  double scroll = 0;
  for (auto _ : state) {
    double y = -scroll;
    for (auto& b : boxes) {
      // fmod keeps the sign of its first argument, so a y of -7 would stay at -7, above the
      // surface. Adding a million first makes it positive, and the same y then lands at 393.
      b->paint(surf.cr, 0, std::fmod(y + 1e6, 560));
      y += b->height();
    }
    scroll += 7;
  }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

// Anchor: the same hundred sources drawn as plain text runs by Pango.
void BM_AnchorPlainText(benchmark::State& state) {
  auto srcs = page();
  Surface surf;
  PangoLayout* l = pango_cairo_create_layout(surf.cr);
  auto* desc = pango_font_description_from_string("Latin Modern Roman 20px");
  pango_layout_set_font_description(l, desc);
  for (auto _ : state) {
    double y = 0;
    for (const auto& s : srcs) {
      // The conversion to UTF-8 sits inside the loop, so its cost counts towards the anchor's
      // time.
      gchar* u = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(s.data()), glong(s.size()),
                                 nullptr, nullptr, nullptr);
      pango_layout_set_text(l, u, -1);
      // Pango keeps its own copy of the text, so the buffer can be freed before drawing.
      g_free(u);
      cairo_move_to(surf.cr, 0, std::fmod(y, 560));
      pango_cairo_show_layout(surf.cr, l);
      y += 24;
    }
  }
  pango_font_description_free(desc);
  g_object_unref(l);
}
BENCHMARK(BM_AnchorPlainText)->Unit(benchmark::kMillisecond);

}  // namespace
