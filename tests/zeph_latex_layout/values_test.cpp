// Value types of the layout: transforms, item provenance, boxes, contexts, options, alphabets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "layout/engine_impl.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/box.h"
#include "zeph_latex/layout/options.h"

using namespace zeph::latex;

namespace {

// The rectangle fills the box exactly. Item y grows downward from the baseline, so rectBox(1, 0.5,
// 0.1) holds a rectangle with its top at -0.5 and a height of 0.6.
Box rectBox(double w, double h, double d, double x = 0) {
  auto items = std::make_shared<std::vector<DisplayItem>>();
  items->emplace_back(std::nullopt, ItemInfo::make(SourceSpan(0, 1)), RectItem{x, -h, w, h + d});
  return Box(w, h, d, items);
}

TEST(LayoutAffine, ProductMapsThroughOtherThenThis) {
  const Affine t{2, 0, 0, -3, 5, 7};
  const Affine m = Affine::mirror(4);
  const PathCommand p = PathCommand::moveTo(1, 2);
  // The right factor works first: t takes (1, 2) to (7, 1), and m then maps that point.
  EXPECT_EQ(m.times(t).map(p), m.map(t.map(p)));
  EXPECT_EQ(Affine::identity().times(t), t);
  EXPECT_EQ(t.moved(0, 0), t);
  // Equality compares the numbers as doubles, so a transform holding NaN differs even from itself.
  const Affine nan{NAN, 0, 0, 1, 0, 0};
  EXPECT_FALSE(nan == nan);
  const auto path = t.path({PathCommand::moveTo(0, 0), PathCommand::closePath()});
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], PathCommand::moveTo(5, 7));
  EXPECT_EQ(path[1].kind, PathCommand::Kind::ClosePath);
}

TEST(LayoutItemInfo, DeferredIdRunsOnceAndIsSharedByDerivedInfos) {
  int runs = 0;
  // The callback returns no id on purpose. A cache that took an empty result for "not computed
  // yet" would run it again for each derived info, and runs would pass 1.
  auto info = ItemInfo::deferred(SourceSpan(1, 2), [&]() -> std::optional<std::u16string> {
    ++runs;
    return std::nullopt;
  });
  // Classes pile up with duplicates kept, so both wraps leave their "a". The info that was wrapped
  // stays unchanged, as the empty class list below shows.
  auto wrapped = info->wrap(u"a", std::nullopt)->wrap(u"a", u"https://x");
  EXPECT_FALSE(info->nodeId());
  EXPECT_FALSE(wrapped->nodeId());
  EXPECT_FALSE(info->withIsland(3)->nodeId());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(*wrapped->classes, (std::vector<std::u16string>{u"a", u"a"}));
  EXPECT_EQ(wrapped->link, u"https://x");
  EXPECT_TRUE(info->classes->empty());
}

TEST(LayoutItems, DecorateKeepsInnerColourAndImagesStayUncoloured) {
  const LatexColor red(0xFFFF0000), blue(0xFF0000FF);
  auto info = ItemInfo::make(std::nullopt);
  DisplayItem rect(red, info, RectItem{0, 0, 1, 1});
  // Decorating fills in a colour only where the item has none, so the innermost colour wins.
  EXPECT_EQ(rect.decorate(std::nullopt, blue, std::nullopt).color, red);
  DisplayItem plain(std::nullopt, info, RectItem{});
  const DisplayItem same = plain.decorate(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(same.info, info);  // nothing to add: the very same info
  EXPECT_EQ(plain.decorate(std::nullopt, blue, std::nullopt).color, blue);
  // The constructor already drops the red given here. Decorating, translating and reflecting are
  // checked too, since each yields a new item that could pick a colour up again.
  DisplayItem image(red, info, ImageItem{false, u"a.png", 0, 0, 1, 1, std::nullopt});
  EXPECT_FALSE(image.color);
  EXPECT_FALSE(image.decorate(std::nullopt, blue, std::nullopt).color);
  EXPECT_FALSE(image.translate(1, 1).color);
  EXPECT_FALSE(
      Engine::reflect(
          Box(1, 1, 0, std::make_shared<std::vector<DisplayItem>>(std::vector<DisplayItem>{image})))
          .items->front()
          .color);
}

TEST(LayoutBox, HorizontalAndVerticalComposition) {
  EXPECT_EQ(Box::hbox({}).width, 0);
  EXPECT_EQ(Box::hbox({}).italic, 0);
  const Box b = rectBox(1, 0.5, 0.1);
  EXPECT_EQ(Box::hbox({b}).items, b.items);  // one box is returned as it is
  const Box neg1(1, -1, 0), neg2(1, -2, 0);
  // The height of a row does not go below zero: boxes of height -1 and -2 give 0, not -1.
  EXPECT_EQ(Box::hbox({neg1, neg2}).height, 0);
  // The last two arguments are the italic correction and the accent shift. The row ends up with
  // 0.2, the italic correction of its last box, and loses the accent shift.
  Box i1(1, 0, 0, nullptr, 0.1, 0.3), i2(1, 0, 0, nullptr, 0.2, 0.4);
  const Box hi = Box::hbox({i1, i2});
  EXPECT_EQ(hi.italic, 0.2);
  EXPECT_EQ(hi.accentShift, 0);
  const Box pair = Box::hbox({b, rectBox(2, 0.3, 0.4)});
  EXPECT_DOUBLE_EQ(pair.width, 3);
  EXPECT_DOUBLE_EQ(pair.height, 0.5);
  EXPECT_DOUBLE_EQ(pair.depth, 0.4);
  // The second rectangle started at x = 0 and moves right by the first box's width, 1.
  EXPECT_DOUBLE_EQ(pair.items->at(1).as<RectItem>()->x, 1);

  const Box small(2, 0.1, 0);
  // The first number of an entry is its baseline offset, negative meaning up. The upper box
  // reaches 0.8 + 0.1 = 0.9 above the origin, which becomes the height.
  const Box v = Box::vbox({{&small, -0.8, 0}, {&small, 0, 0}});
  EXPECT_DOUBLE_EQ(v.height, 0.9);
  EXPECT_DOUBLE_EQ(v.depth, 0);
  EXPECT_DOUBLE_EQ(v.width, 2);
  const Box wide = rectBox(5, 1, 0);
  // An explicit width replaces the measured one, even when the content is wider: 3 rather than 5.
  EXPECT_EQ(Box::vbox({{&wide, 0, 0}}, 3.0).width, 3);
}

TEST(LayoutBox, RaiseSizeAndPrinting) {
  const Box b = rectBox(1.25, 0.5, 0);
  // Raising adds to the height and takes the same amount from the depth, which may turn negative:
  // 0 - 0.25 = -0.25. Items move up, so y goes from -0.5 to -0.75.
  const Box r = b.raise(0.25);
  EXPECT_DOUBLE_EQ(r.height, 0.75);
  EXPECT_DOUBLE_EQ(r.depth, -0.25);
  EXPECT_DOUBLE_EQ(r.items->front().as<RectItem>()->y, -0.75);
  EXPECT_NE(b.raise(0).items, b.items);  // raise always copies
  // Only the metrics change here, so the item list is shared, unlike with raise.
  EXPECT_EQ(b.withSize(2).items, b.items);
  // The empty space in the middle adds no item, so the count printed below is 2.
  const Box two = Box::hbox({b, Box::space(0), rectBox(0, 0.5, 0)});
  EXPECT_EQ(Box(1.25, 0.5, 0, two.items).toString(), "Box(w: 1.250, h: 0.500, d: 0.000, 2 items)");
  const Box isl = b.island(4);
  EXPECT_EQ(isl.items->front().info->island, 4);
  EXPECT_EQ(isl.items->front().info->span, b.items->front().info->span);
}

TEST(LayoutBox, ReflectTwiceRestoresEveryItem) {
  auto items = std::make_shared<std::vector<DisplayItem>>();
  auto info = ItemInfo::make(std::nullopt);
  const MathFont& f = MathFont::latinModern();
  items->emplace_back(std::nullopt, info, GlyphItem{&f, f.glyph('x'), 0.1, 0, 1, false, false});
  items->emplace_back(std::nullopt, info, RectItem{0.2, -1, 0.3, 1});
  items->emplace_back(std::nullopt, info, LineItem{0, 0, 0.5, -0.5, 0.04, false});
  items->emplace_back(std::nullopt, info, TextItem{false, std::nullopt, u"ab", {}, 0.4, 0, 1, 0.6});
  const Box b(2, 1, 0, items);
  // Mirroring within width 2 puts an item's right edge where its left edge was: the rectangle at
  // 0.2, 0.3 wide, lands at 1.5. The glyph's flip flag toggles, so a second pass clears it.
  const Box once = Engine::reflect(b);
  EXPECT_DOUBLE_EQ(once.items->at(1).as<RectItem>()->x, 2 - 0.2 - 0.3);
  EXPECT_TRUE(once.items->at(0).as<GlyphItem>()->flip);
  EXPECT_TRUE(once.items->at(3).as<TextItem>()->reflected);
  const Box twice = Engine::reflect(once);
  EXPECT_NEAR(twice.items->at(0).as<GlyphItem>()->x, 0.1, 1e-12);
  EXPECT_FALSE(twice.items->at(0).as<GlyphItem>()->flip);
  EXPECT_DOUBLE_EQ(twice.items->at(2).as<LineItem>()->x2, 0.5);
  EXPECT_DOUBLE_EQ(twice.items->at(3).as<TextItem>()->x, 0.4);
}

TEST(LayoutContext, StyleTransitions) {
  const LayoutContext d = LayoutContext::root(MathFont::latinModern(), true);
  // A numerator drops one style and inherits cramping from its context, while a denominator or
  // subscript is cramped even when the context is not. At scriptScript there is no smaller style
  // left, so the numerator stays there.
  EXPECT_EQ(d.numerator().style, MathStyle::text);
  EXPECT_FALSE(d.numerator().cramped);
  EXPECT_TRUE(d.cramp().numerator().cramped);
  EXPECT_TRUE(d.denominator().cramped);
  EXPECT_EQ(d.sub().style, MathStyle::script);
  EXPECT_TRUE(d.sub().cramped);
  EXPECT_EQ(d.sub().sub().style, MathStyle::scriptScript);
  EXPECT_EQ(d.withStyle(MathStyle::scriptScript).numerator().style, MathStyle::scriptScript);
  const LayoutContext script = d.withStyle(MathStyle::script);
  // Text inside a script keeps its visible size: the style goes back to text, and the multiplier
  // of 0.7 makes up for the lost script scaling.
  const LayoutContext text = script.textModeHere();
  EXPECT_EQ(text.style, MathStyle::text);
  EXPECT_DOUBLE_EQ(text.sizeMultiplier, 0.7);
  EXPECT_DOUBLE_EQ(text.scale(), script.scale());
}

TEST(LayoutContext, LengthsConvertAndClamp) {
  const LayoutContext d = LayoutContext::root(MathFont::latinModern(), true);
  const LayoutContext s = d.withStyle(MathStyle::script);
  struct Case {
    const LayoutContext* ctx;
    Dimension dim;
    double expected;
  };
  // Results are in units of the 10pt base size. Lengths in mu follow the current style, so 18mu is
  // 1 in display but 0.7 in script, while 10pt is 1 even in script. Lengths too large, infinity
  // included, clamp to 1638.399999 with their sign kept, which is TeX's limit of 16383.99999pt
  // divided by 10. NaN becomes 0.
  const Case cases[] = {
      {&d, {18, LengthUnit::mu}, 1},
      {&s, {18, LengthUnit::mu}, 0.7},
      {&s, {10, LengthUnit::pt}, 1},
      {&d, {1, LengthUnit::pc}, 1.2},
      {&d, {1, LengthUnit::sp}, 1.0 / 65536 / 10},
      {&d, {2000, LengthUnit::em}, 1638.399999},
      {&d, {-2000, LengthUnit::em}, -1638.399999},
      {&d, {NAN, LengthUnit::em}, 0},
      {&d, {INFINITY, LengthUnit::pt}, 1638.399999},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.ctx->length(c.dim), c.expected) << c.dim.toString();
}

TEST(LayoutOptions, EqualityAndHashOverScaleMaps) {
  LayoutOptions a, b;
  a.classScales = {{u"big", 2.0}};
  b.classScales = {{u"big", 2.0}};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  // Changing a scale from 2 to 3 breaks equality but leaves the hash alone. Equal options must
  // hash alike; unequal ones may collide, and equality then tells them apart.
  b.classScales[u"big"] = 3.0;
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.hash(), b.hash());
  LayoutOptions n;
  // The scales compare as doubles, so a NaN makes the options unequal to themselves.
  n.classScales = {{u"x", NAN}};
  EXPECT_FALSE(n == n);
  EXPECT_EQ(a.copyWith(), a);
  EXPECT_TRUE(a.copyWith(true).displayMode);
}

TEST(LayoutAlphabets, StyledCodePoints) {
  struct Case {
    const char16_t* cmd;  // nullptr: no font command
    std::uint32_t in, out;
  };
  // Unicode keeps some styled letters outside the main mathematical block, hence 0x210E for italic
  // h, 0x211D for double-struck R and 0x2128 for Fraktur Z. Characters without a styled form stay
  // as they are, such as a calligraphic 3 or a bold plus. Without a font command, small Greek
  // letters slant and capital ones stay upright.
  const Case cases[] = {
      {nullptr, 'x', 0x1D465},       {nullptr, 'h', 0x210E},        {nullptr, 0x393, 0x393},
      {nullptr, 0x3B3, 0x1D6FE},     {u"mathbb", 'R', 0x211D},      {u"mathbb", 'A', 0x1D538},
      {u"mathbbit", 'd', 0x2146},    {u"mathbbit", 'x', 0x1D465},   {u"mathsf", 0x3B1, 0x1D770},
      {u"symsf", 0x3B1, 0x1D6FC},    {u"boldsymbol", '2', 0x1D7D0}, {u"boldsymbol", 0x393, 0x1D6AA},
      {u"boldsymbol", 'x', 0x1D499}, {u"boldsymbol", '+', '+'},     {u"mathcal", '3', '3'},
      {u"mathfrak", 'Z', 0x2128},    {u"mathtt", '0', 0x1D7F6},     {nullptr, 0x131, 0x1D6A4}};
  for (const Case& c : cases) {
    // The variant depends on the character as well as the command, so both functions take the code
    // point.
    const MathVariant v = c.cmd ? variantFor(c.cmd, c.in) : defaultVariant(c.in);
    EXPECT_EQ(styledCodePoint(c.in, v), c.out) << std::hex << c.in;
  }
}

TEST(LayoutNumbers, SubequationSuffixesContinueAfterZ) {
  EXPECT_EQ(subequationSuffix(0), u"a");
  EXPECT_EQ(subequationSuffix(25), u"z");
  EXPECT_EQ(subequationSuffix(26), u"aa");
  EXPECT_EQ(subequationSuffix(27), u"ab");
  // There are 26 one-letter and 26 * 26 = 676 two-letter suffixes, so index 702 is the first with
  // three letters.
  EXPECT_EQ(subequationSuffix(26 + 26 * 26), u"aaa");
}

}  // namespace
