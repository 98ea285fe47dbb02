// Render box geometry, invalidation, ink recording, selection, speech and the formula caches.
#include <cairo.h>
#include <gtest/gtest.h>

#include <set>

#include "layout_fixture.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex_view/math_cache.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/math_view.h"
#include "zeph_latex_view/render_math.h"

using namespace zeph::latex;

namespace {

struct Counting {
  int relayouts = 0, repaints = 0, semantics = 0;
  void hook(RenderMath& r) {
    r.onRelayout = [this] { ++relayouts; };
    r.onRepaint = [this] { ++repaints; };
    r.onSemantics = [this] { ++semantics; };
  }
};

std::shared_ptr<const ParseResult> parsed(const std::u16string& s) {
  return std::make_shared<const ParseResult>(parseLatex(s));
}

// A layout of given boxes, for geometry alone.
std::shared_ptr<MathLayout> boxes(double w, double h, double d,
                                  std::vector<EquationNumber> numbers = {}) {
  auto l = std::make_shared<MathLayout>();
  l->box = Box(w, h, d);
  l->numbers = std::move(numbers);
  return l;
}

// A real layout kept alive with its prepared formula.
struct Formula {
  layouttest::FixedShaper shaper;
  std::shared_ptr<const ParseResult> result;
  std::shared_ptr<PreparedFormula> prepared;
  std::shared_ptr<const MathLayout> layout;
  explicit Formula(const std::u16string& src) {
    result = parsed(src);
    prepared = std::make_shared<PreparedFormula>(prepareFormula(result, LayoutOptions{}, shaper));
    layout = std::shared_ptr<const MathLayout>(prepared, &prepared->layoutAt());
  }
  std::unique_ptr<RenderMath> box(double fontSize = 20) {
    RenderMath::Args a;
    a.layout = layout;
    a.result = result;
    a.fontSize = fontSize;
    auto r = std::make_unique<RenderMath>(std::move(a));
    auto [w, h] = r->sizeFor(0, 1e9, 0, 1e9);
    r->performLayout(w, h);
    return r;
  }
};

}  // namespace

TEST(RenderMathGeometry, NumbersWidenAndDeepenTheBox) {
  struct Case {
    bool numbered, left;
    double natural, originX;
  } cases[] = {{false, false, 200, 0}, {true, false, 260, 0}, {true, true, 260, 60}};
  for (const auto& c : cases) {
    std::vector<EquationNumber> nums;
    if (c.numbered) nums.push_back({c.left, Box(2, 0.7, 0.3), 1.5});
    RenderMath r({boxes(10, 1, 0.1, nums), parsed(u"x"), 20});
    EXPECT_DOUBLE_EQ(r.naturalWidth(), c.natural);
    EXPECT_DOUBLE_EQ(r.origin().first, c.originX);
    EXPECT_DOUBLE_EQ(r.descent(), c.numbered ? 1.8 * 20 : 0.1 * 20);
    EXPECT_DOUBLE_EQ(r.ascent(), 20);
  }
  RenderMath narrow({boxes(10, 1, 0.1), parsed(u"x"), 20});
  EXPECT_EQ(narrow.sizeFor(0, 150, 0, 1000).first, 150);
  EXPECT_DOUBLE_EQ(narrow.naturalWidth(), 200);
}

TEST(RenderMathGeometry, ChangesRequestOnlyWhatTheyNeed) {
  RenderMath r({boxes(1, 1, 0), parsed(u"x"), 20});
  Counting c;
  c.hook(r);
  r.setColor(0xFF000000);
  r.setFontSize(20);
  EXPECT_EQ(c.repaints + c.relayouts, 0);  // equal values change nothing
  r.setFontSize(24);
  EXPECT_EQ(c.relayouts, 1);
  r.setColor(0xFF112233);
  r.setBold(true);
  r.setSelectionColor(0x11223344);
  r.setDevicePixelRatio(2);
  r.setClassStyles({{u"a", MathClassStyle{}}});
  r.setFocusSpan(SourceSpan(0, 1));
  EXPECT_EQ(c.repaints, 6);
  EXPECT_EQ(c.relayouts, 1);
  r.setMathLayout(boxes(2, 1, 0));
  EXPECT_EQ(c.relayouts, 2);
  EXPECT_EQ(c.semantics, 1);
  r.setResult(parsed(u"y"));
  EXPECT_EQ(c.relayouts, 2);
  EXPECT_EQ(c.semantics, 2);
}

TEST(RenderMathGeometry, PartRectsComeFromSpannedItemsOnly) {
  Formula f(u"a+b");
  auto r = f.box();
  EXPECT_TRUE(r->partRect(SourceSpan(0, 1)));
  EXPECT_FALSE(r->partRect(SourceSpan(5, 9)));
  auto whole = *r->partRect(SourceSpan(0, 3));
  EXPECT_NEAR(whole.left, 0, 1e-9);
  EXPECT_GT(whole.right, r->partRect(SourceSpan(0, 1))->right);
}

TEST(RenderMathSelection, WholeFormulaCopiesTheCallersSource) {
  Formula f(u"x\r\n+\\frac{a}{b}");
  auto r = f.box();
  EXPECT_FALSE(r->getSelectedContent());
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::selectAll}), SelectionResult::none);
  EXPECT_EQ(*r->getSelectedContent(), "x\r\n+\\frac{a}{b}");
  EXPECT_EQ(r->value().status, SelectionStatus::uncollapsed);
  EXPECT_FALSE(r->value().rects.empty());
  // Dragging from before the first unit to past the last.
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  EXPECT_EQ(r->value().status, SelectionStatus::none);
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::startEdge, -5, r->ascent()}),
            SelectionResult::previous);
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::endEdge, r->width() + 5, r->ascent()}),
            SelectionResult::next);
  EXPECT_EQ(*r->getSelectedContent(), "x\r\n+\\frac{a}{b}");
}

TEST(RenderMathSelection, PiecesStructuresAndSteps) {
  Formula f(u"1+\\frac{a}{b}");
  auto r = f.box();
  const auto& u = r->units();
  ASSERT_EQ(u.size(), 4u);
  auto centre = [&](int i) {
    auto l = r->toLocal(u[i].rect);
    return std::pair{(l.left + l.right) / 2, (l.top + l.bottom) / 2};
  };
  // From the numerator symbol to the denominator symbol: the whole fraction.
  auto [ax, ay] = centre(2);
  auto [bx, by] = centre(3);
  r->dispatchSelectionEvent({SelectionEvent::Kind::startEdge, ax - 0.01, ay});
  r->dispatchSelectionEvent({SelectionEvent::Kind::endEdge, bx + 0.01, by});
  EXPECT_EQ(*r->getSelectedContent(), "\\frac{a}{b}");
  // A point exactly on a centre puts the boundary after the unit.
  auto [cx, cy] = centre(0);
  EXPECT_EQ(r->boundaryAt(cx, cy).first, 1);
  // Character steps from no selection.
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::granular, 0, 0, true, true}),
            SelectionResult::end);
  EXPECT_EQ(r->selectionStart(), 1);
  EXPECT_EQ(r->selectionEnd(), 1);
  EXPECT_EQ(r->value().status, SelectionStatus::collapsed);
  EXPECT_FALSE(r->getSelectedContent());
  for (int i = 0; i < 3; ++i)
    r->dispatchSelectionEvent({SelectionEvent::Kind::granular, 0, 0, true, true});
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::granular, 0, 0, true, true}),
            SelectionResult::next);
  EXPECT_EQ(r->selectionEnd(), 4);
  EXPECT_EQ(*r->getSelectedContent(), "+\\frac{a}{b}");
  // A double click inside selects all; outside leaves it and reports the side.
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::selectWord, 1, 1}),
            SelectionResult::end);
  EXPECT_EQ(r->selectionEnd(), 4);
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::selectWord, -3, 1}),
            SelectionResult::previous);
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::selectWord, 1e4, 1}),
            SelectionResult::next);
  EXPECT_FALSE(r->selectionStart());
}

TEST(RenderMathSelection, FormulaWithoutUnitsHasNoContent) {
  Formula f(u"\\,\\quad");
  auto r = f.box();
  EXPECT_FALSE(r->value().hasContent);
  EXPECT_EQ(r->dispatchSelectionEvent({SelectionEvent::Kind::startEdge, 3, 3}),
            SelectionResult::next);
  r->dispatchSelectionEvent({SelectionEvent::Kind::selectAll});
  EXPECT_FALSE(r->getSelectedContent());
}

TEST(RenderMathSelection, LayoutBuildsNoUnitsUntilASelectionStarts) {
  // A statement's long formula: nested fractions over thousands of terms.
  std::u16string src;
  constexpr int depth = 40, terms = 200;
  for (int d = 0; d < depth; ++d) {
    src += u"\\frac{";
    for (int t = 0; t < terms; ++t)
      src += u"a_{" + std::u16string(1, static_cast<char16_t>(u'0' + t % 10)) + u"}+";
  }
  src += u"b";
  for (int d = 0; d < depth; ++d) src += u"}{c}";
  Formula f(src);
  ASSERT_FALSE(f.result->hasErrors());
  auto r = f.box();
  for (double w : {300.0, 800.0, 1600.0}) r->performLayout(w, 400);
  EXPECT_TRUE(r->value().hasContent);
  EXPECT_FALSE(r->selectionUnitsBuilt()) << "laying out built the selection units";
  r->dispatchSelectionEvent({SelectionEvent::Kind::selectAll});
  EXPECT_TRUE(r->selectionUnitsBuilt());
  EXPECT_EQ(r->selectionEnd(), depth * (terms * 3 + 1) + 1);
  // A formula without selectable leaves says so without building units either.
  Formula spaces(u"\\,\\quad");
  auto empty = spaces.box();
  EXPECT_FALSE(empty->value().hasContent);
  EXPECT_FALSE(empty->selectionUnitsBuilt());
}

TEST(RenderMathSelection, AViewsFormulaPastItsCostBoundFailsToParseAndShowsAsSource) {
  const ParseOptions bounded = MathView::Style{}.options;
  auto terms = [](int n) {
    std::u16string src;
    for (int i = 0; i < n; ++i) src += u"x_{1}+";
    return src + u"y";
  };
  // Three nodes a term: well under the bound, then past it.
  EXPECT_FALSE(MathCache::parse(terms(2000), bounded)->hasErrors());
  auto past = MathCache::parse(terms(MathView::kMaxFormulaNodes), bounded);
  ASSERT_TRUE(past->hasErrors());
  // The same text without the view's bound parses: the bound is the view's, not the parser's.
  EXPECT_FALSE(MathCache::parse(terms(MathView::kMaxFormulaNodes), ParseOptions{})->hasErrors());
}

TEST(RenderMathSelection, ListenersHearChangesOnlyAndMayLeave) {
  Formula f(u"ab");
  auto r = f.box();
  int heard = 0, id = 0;
  id = r->addListener([&] {
    ++heard;
    r->removeListener(id);
  });
  r->dispatchSelectionEvent({SelectionEvent::Kind::selectAll});
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  EXPECT_EQ(heard, 1);
  int again = 0;
  r->addListener([&] { ++again; });
  r->dispatchSelectionEvent({SelectionEvent::Kind::clear});  // already clear
  EXPECT_EQ(again, 0);
}

TEST(RenderMathSpeech, TreeFollowsThePaintedParts) {
  {
    Formula f(u"x");
    auto r = f.box();
    EXPECT_EQ(r->label(), "x");
    EXPECT_TRUE(r->assembleSemantics().empty());
  }
  {
    Formula f(u"\\frac{a}{b}");
    auto r = f.box();
    auto nodes = r->assembleSemantics();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->label, "a");
    EXPECT_EQ(nodes[1]->label, "b");
    EXPECT_EQ(r->label(), "a over b");
  }
  {
    Formula f(u"x+x");
    auto r = f.box();
    auto nodes = r->assembleSemantics();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_NE(nodes[0], nodes[2]);  // same source, told apart by occurrence
    EXPECT_EQ(r->speechParses(), 2);
    auto again = r->assembleSemantics();
    EXPECT_EQ(again[0], nodes[0]);  // nodes keep their identity
    EXPECT_EQ(r->speechParses(), 2);
  }
  {
    // Deep nesting stops at depth 6.
    Formula f(u"{a{b{c{d{e{f{g{hi}}}}}}}}");
    auto r = f.box();
    int depth = 0;
    auto nodes = r->assembleSemantics();
    while (!nodes.empty()) {
      ++depth;
      auto next = nodes.back()->children;
      nodes = next;
    }
    EXPECT_LE(depth, 7);
  }
}

TEST(RenderMathPaint, InkIsRecordedOnceAndAgainOnChanges) {
  PangoTextShaper shaper{MathTextFonts{}};
  MathPainter painter(shaper);
  auto result = parsed(u"\\sqrt{x^2+1}=\\left(\\frac{a}{b}\\right)");
  auto prepared =
      std::make_shared<PreparedFormula>(prepareFormula(result, LayoutOptions{}, shaper));
  std::shared_ptr<const MathLayout> layout(prepared, &prepared->layoutAt());
  RenderMath r({layout, result, 24, 0xFF000000, &painter});
  auto [w, h] = r.sizeFor(0, 1e9, 0, 1e9);
  r.performLayout(w, h);
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w) + 2, int(h) + 2);
  auto* cr = cairo_create(surface);
  r.paint(cr, 0, 0);
  r.paint(cr, 0, 0);
  EXPECT_EQ(r.inkRecordings(), 1);
  r.dispatchSelectionEvent({SelectionEvent::Kind::selectAll});
  r.paint(cr, 0, 0);
  EXPECT_EQ(r.inkRecordings(), 1);  // a selection does not redraw the glyphs
  r.setColor(0xFF336699);
  r.paint(cr, 0, 0);
  r.setBold(true);
  r.paint(cr, 0, 0);
  EXPECT_EQ(r.inkRecordings(), 3);
  EngineFont::loadedFonts().bump();
  r.paint(cr, 0, 0);
  EXPECT_EQ(r.inkRecordings(), 4);
  cairo_destroy(cr);
  // Some ink reached the surface.
  cairo_surface_flush(surface);
  auto* px = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface), inked = 0;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
      inked += px[y * stride + 4 * x + 3] > 0;
  EXPECT_GT(inked, 50);
  cairo_surface_destroy(surface);
}

TEST(MathPainterGlyphs, OutlinesUntilTheCopyLoadsThenText) {
  PangoTextShaper shaper{MathTextFonts{}};
  MathPainter painter(shaper);
  auto result = parsed(
      u"\\left(\\frac{a}{b}\\right)+\\left(\\frac{\\frac{a}{b}}{\\frac{c}{\\frac{d}{e}}}\\right)");
  auto prepared =
      std::make_shared<PreparedFormula>(prepareFormula(result, LayoutOptions{}, shaper));
  const auto& items = *prepared->layoutAt().box.items;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
  auto* cr = cairo_create(surface);
  auto& ef = EngineFont::of(MathFont::latinModern());
  EXPECT_EQ(&ef, &EngineFont::of(MathFont::latinModern()));
  EXPECT_EQ(ef.family().rfind("zeph_latex_math_", 0), 0u);
  if (!ef.isLoaded()) {
    painter.paint(cr, 10, 100, items, 0xFF000000, 1, 0, 20);
    EXPECT_EQ(painter.textGlyphs, 0);
    EXPECT_GT(painter.outlineGlyphs, 0);
  }
  ef.waitSettled();
  ASSERT_TRUE(ef.isLoaded());
  painter.textGlyphs = painter.outlineGlyphs = 0;
  painter.paint(cr, 10, 100, items, 0xFF000000, 1, 0, 20);
  EXPECT_GT(painter.textGlyphs, 0);
  painter.textGlyphs = painter.outlineGlyphs = 0;
  painter.paint(cr, 10, 100, items, 0xFF000000, 1, 0.025, 20);
  EXPECT_EQ(painter.textGlyphs, 0);  // emboldened ink is outlines only
  // Glyph 0 and degenerate transforms fall back to outlines.
  GlyphText gt;
  EXPECT_FALSE(gt.draw(cr, MathFont::latinModern(), 0, Affine{1, 0, 0, -1, 0, 0}, 0xFF000000));
  EXPECT_FALSE(gt.draw(cr, MathFont::latinModern(), 5, Affine{0, 0, 0, 0, 0, 0}, 0xFF000000));
  EXPECT_TRUE(gt.draw(cr, MathFont::latinModern(), 5, Affine{0.02, 0, 0, -0.02, 0, 0}, 0xFF000000));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST(MathPainterText, ParagraphCacheIsBounded) {
  PangoTextShaper shaper{MathTextFonts{}};
  MathPainter painter(shaper);
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  auto* cr = cairo_create(surface);
  std::vector<DisplayItem> items;
  for (int i = 0; i < 2100; ++i) {
    std::u16string t = u"w";
    for (int k = i; k; k /= 10) t += char16_t(u'0' + k % 10);
    items.emplace_back(std::nullopt, ItemInfo::make(std::nullopt),
                       TextItem{false, std::nullopt, t, {}, 0, 0, 1, 1});
  }
  painter.paint(cr, 0, 0, items, 0xFF000000, 1, 0, 10);
  EXPECT_EQ(painter.paragraphCount(), MathPainter::kParagraphLimit);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Each built-in font gets its own prepared formula; null stands for Latin Modern Math.
TEST(MathCacheTest, PreparedPerMathFont) {
  MathCache::clear();
  auto parsed = MathCache::parse(u"x+y=\\frac{a}{b}", ParseOptions{});
  const MathFont& lm = MathFont::latinModern();
  const MathFont& stix = MathFont::stixTwo();
  auto byDefault = MathCache::prepared(parsed, LayoutOptions{}, MathTextFonts{});
  EXPECT_EQ(byDefault, MathCache::prepared(parsed, LayoutOptions{}, MathTextFonts{}, &lm));
  auto inStix = MathCache::prepared(parsed, LayoutOptions{}, MathTextFonts{}, &stix);
  ASSERT_NE(inStix, byDefault);
  EXPECT_EQ(inStix, MathCache::prepared(parsed, LayoutOptions{}, MathTextFonts{}, &stix));
  auto fontsOf = [](PreparedFormula& p) {
    std::set<const MathFont*> fonts;
    for (const auto& item : *p.layoutAt().box.items)
      if (const auto* g = item.as<GlyphItem>()) fonts.insert(g->font);
    return fonts;
  };
  EXPECT_EQ(fontsOf(*byDefault), std::set<const MathFont*>{&lm});
  EXPECT_EQ(fontsOf(*inStix), std::set<const MathFont*>{&stix});
  EXPECT_NE(byDefault->layoutAt().box.width, inStix->layoutAt().box.width);
}

TEST(MathCacheTest, SharesAndEvictsLeastRecentlyUsed) {
  MathCache::clear();
  ParseOptions opts;
  auto a = MathCache::parse(u"x^2", opts);
  EXPECT_EQ(a, MathCache::parse(u"x^2", opts));
  auto p = MathCache::prepared(a, LayoutOptions{}, MathTextFonts{});
  EXPECT_EQ(p, MathCache::prepared(a, LayoutOptions{}, MathTextFonts{}));
  auto first = MathCache::parse(u"s0", opts);
  auto kept = MathCache::parse(u"s1", opts);
  for (int i = 2; i < 258; ++i) {
    if (i == 100) MathCache::parse(u"s1", opts);  // touched: protected
    MathCache::parse(u"s" + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26),
                     opts);
  }
  auto before = MathCache::parseCount();
  EXPECT_EQ(MathCache::parse(u"s1", opts), kept);
  EXPECT_EQ(MathCache::parseCount(), before);
  EXPECT_NE(MathCache::parse(u"s0", opts), first);
  EXPECT_EQ(MathCache::parseCount(), before + 1);
  // Errors are cached like any result.
  auto bad = MathCache::parse(u"\\frac{", opts);
  EXPECT_EQ(bad, MathCache::parse(u"\\frac{", opts));
  EXPECT_EQ(&MathCache::painterFor(MathTextFonts{}), &MathCache::painterFor(MathTextFonts{}));
}
