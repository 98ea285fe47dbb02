// Fractions, radicals, operators, scripts, accents, braces and extensible arrows.
#include <algorithm>
#include <cmath>

#include "engine_impl.h"
#include "zeph_latex/font/math_font.h"

namespace zeph::latex {

using C = MathConst;

namespace {
// The list is copied before the rectangle is added, so b and whatever else holds its items stay as
// they were. The rectangle comes last in the new list, after the box's own items.
ItemList withRect(const Box& b, std::optional<LatexColor> color, InfoPtr info, RectItem r) {
  auto items = std::make_shared<std::vector<DisplayItem>>(*b.items);
  items->emplace_back(color, std::move(info), r);
  return items;
}
bool display(const LayoutContext& ctx) {
  return ctx.style == MathStyle::display;
}
}  // namespace

// ---------------------------------------------------------------- fractions and radicals

Engine::FracContexts Engine::fracContexts(const FracNode& node, const LayoutContext& outer) {
  // The caller's context is copied and left alone. A style set on the node replaces the outer one
  // and clears cramping before the numerator and denominator contexts are derived from it.
  LayoutContext ctx = outer;
  if (node.style) {
    ctx.style = *node.style;
    ctx.cramped = false;
  }
  LayoutContext nc = ctx.numerator(), dc = ctx.denominator();
  // A continued fraction keeps both parts in display style, so nested levels do not shrink. The
  // denominator is cramped as well; the numerator keeps whatever cramping ctx has.
  if (node.continued) {
    nc = ctx.withStyle(MathStyle::display);
    dc = nc.withCramped(true);
  }
  return {ctx, nc, dc};
}

// Boxes passed in givenNum or givenDen are used as they come, and the matching node is then not
// laid out. Vertical offsets in this code grow downwards, so a negative offset places a box above
// the baseline.
Box Engine::frac(const FracNode& node, const LayoutContext& outer, const Box* givenNum,
                 const Box* givenDen) {
  const FracContexts parts = fracContexts(node, outer);
  const LayoutContext &ctx = parts.ctx, &nc = parts.num, &dc = parts.den;
  Box num = givenNum ? *givenNum : nodeBox(node.num, nc);
  Box den = givenDen ? *givenDen : nodeBox(node.den, dc);
  // Gives the numerator at least the extent of a text line, so the rows of a continued fraction
  // stay evenly spaced. At scale 10 that is a depth of 3 and a height of 7. withSize takes the
  // depth first, then the height.
  if (node.continued)
    num =
        num.withSize(std::max(num.depth, 0.3 * nc.scale()), std::max(num.height, 0.7 * nc.scale()));
  const double s = ctx.scale();
  const bool d = display(ctx);
  double t = 0;
  // A thickness given on the node wins over the font's, and a negative one counts as zero. With
  // hasBar set and a zero thickness the spacing below still follows the rules for a barred
  // fraction; just the rectangle is left out.
  if (node.hasBar)
    t = std::max(0.0, node.bar ? ctx.length(*node.bar) : ctx.c(C::fractionRuleThickness));
  const double a = ctx.c(C::axisHeight);
  double up, down;
  if (!node.hasBar) {
    up = ctx.c(d ? C::stackTopDisplayStyleShiftUp : C::stackTopShiftUp);
    down = ctx.c(d ? C::stackBottomDisplayStyleShiftDown : C::stackBottomShiftDown);
    const double gapMin = ctx.c(d ? C::stackDisplayStyleGapMin : C::stackGapMin);
    // Clear space between the bottom of the numerator and the top of the denominator. With up 7,
    // numerator depth 2, denominator height 7 and down 3 it is 5 - 4 = 1; for a minimum of 3 both
    // shifts grow by 1, to 8 and 4.
    const double gap = (up - num.depth) - (den.height - down);
    if (gap < gapMin) {
      up += (gapMin - gap) / 2;
      down += (gapMin - gap) / 2;
    }
  } else {
    up = ctx.c(d ? C::fractionNumeratorDisplayStyleShiftUp : C::fractionNumeratorShiftUp);
    down = ctx.c(d ? C::fractionDenominatorDisplayStyleShiftDown : C::fractionDenominatorShiftDown);
    const double numGap = ctx.c(d ? C::fractionNumDisplayStyleGapMin : C::fractionNumeratorGapMin);
    const double denGap =
        ctx.c(d ? C::fractionDenomDisplayStyleGapMin : C::fractionDenominatorGapMin);
    // The bar is centred on the axis, so its edges lie t / 2 above and below a. With a = 2.5, t =
    // 0.4, a gap of 1 and a numerator depth of 2, up is at least 2.5 + 0.2 + 1 + 2 = 5.7.
    up = std::max(up, a + t / 2 + numGap + num.depth);
    down = std::max(down, den.height + denGap - a + t / 2);
  }
  const double W = std::max(num.width, den.width);
  // The alignment affects the numerator alone; the denominator is centred in W. Any value other
  // than l or r centres the numerator too.
  const double nx = node.align == u"l"   ? 0
                    : node.align == u"r" ? W - num.width
                                         : (W - num.width) / 2;
  Box body = Box::vbox({{&num, -up, nx}, {&den, down, (W - den.width) / 2}}, W);
  if (t > 0)
    body = Box(body.width, body.height, body.depth,
               withRect(body, ctx.color, info(node), RectItem{0, -(a + t / 2), W, t}));
  // The size asked of the delimiters follows from the style and scale, not from the height of the
  // fraction: 23.9 in display style at scale 10, 10.1 otherwise.
  const double delimSize = (d ? 2.39 : 1.01) * s;
  auto side = [&](const std::optional<std::u16string>& text) {
    // A side without a delimiter still takes a thin space, so a bar does not touch the bar of a
    // neighbouring fraction. An empty string is not the same as no value: it goes to delimiter().
    if (!text) return Box::space(0.12 * s);
    return delimiter(*text, ctx, info(node), delimSize);
  };
  return Box::hbox({side(node.left), body, side(node.right)});
}

// Lays out the body, picks a radical sign tall enough for body, gap and rule, then draws the rule
// from the sign's right edge. An index is added around that finished box.
Box Engine::sqrt(const SqrtNode& node, const LayoutContext& ctx) {
  Box body = nodeBox(node.body, ctx.withCramped(true));
  const double h = body.height, d = body.depth, s = ctx.scale();
  const double t = std::max(0.0, ctx.c(C::radicalRuleThickness));
  double gap = ctx.c(display(ctx) ? C::radicalDisplayStyleVerticalGap : C::radicalVerticalGap);
  const double size = h + d + gap + t;
  const int g = font_->glyph(0x221A);
  Box sign = g ? stretcher_.vertical(g, info(node), size, s) : Box();
  // A sign taller than requested gives half of its excess to the gap, and the other half hangs
  // below the body. For a size of 12 and a sign of 14, the rule rises by 1 and the sign ends 1
  // below the body.
  if (sign.height + sign.depth > size) gap += (sign.height + sign.depth - size) / 2;
  const double top = h + gap + t;
  // Puts the top of the sign level with the top edge of the rule. This must follow the gap
  // correction, since top depends on it, and the depth read below is that of the raised sign.
  sign = sign.raise(top - sign.height).decorate(std::nullopt, ctx.color);
  const double w0 = sign.width;
  auto items = std::make_shared<std::vector<DisplayItem>>(*sign.items);
  body.appendItemsAt(*items, w0, 0);
  items->emplace_back(ctx.color, info(node), RectItem{w0, -top, body.width, t});
  // The extra ascender is blank space above the rule. It counts in the height but nothing is drawn
  // there.
  Box radical(body.width + w0, top + ctx.c(C::radicalExtraAscender), std::max(d, sign.depth),
              std::move(items));
  if (!node.index) return radical;

  NodePtr index = node.index;
  double left = 0, upShift = 0;
  // Root adjustments arrive as spaces inside the index row. They are taken out and summed, so
  // repeated ones add up, and the index is rebuilt without them while the parsed tree stays
  // unchanged.
  if (auto* r = nodeAs<RowNode>(index.get())) {
    std::vector<NodePtr> rest;
    bool taken = false;
    for (const NodePtr& c : r->items) {
      auto* sp = nodeAs<SpaceNode>(c.get());
      if (sp && (sp->cmd == u"\\leftroot" || sp->cmd == u"\\uproot")) {
        // The value is read in math units, 18 to the em, at the scale of the radical and not of
        // the smaller index: 9 at scale 10 gives 5. A command without a width adds nothing.
        const double n = sp->width ? sp->width->value / 18 * s : 0;
        (sp->cmd == u"\\leftroot" ? left : upShift) += n;
        taken = true;
        continue;
      }
      rest.push_back(c);
    }
    if (taken) index = std::make_shared<RowNode>(r->span, std::move(rest), r->braced, false);
  }
  // The index is set in scriptscript style whatever the surrounding style is.
  Box ib = nodeBox(index, ctx.withStyle(MathStyle::scriptScript));
  const double before = ctx.c(C::radicalKernBeforeDegree), after = ctx.c(C::radicalKernAfterDegree);
  // Read straight from the table and not through ctx.c, because it is multiplied with the sign's
  // total height as a ratio. At 0.6, a sign of total 14 and depth 3 puts the index baseline at 8.4
  // - 3 = 5.4, plus upShift.
  const double raisePct = (*ctx.constants)[C::radicalDegreeBottomRaisePercent];
  ib = ib.raise(raisePct * (sign.height + sign.depth) - sign.depth + upShift);
  // k is where the radical starts, and it can be negative when the kern after the degree is. Kerns
  // of 2 and -6 around an index 3 wide give k = -1, so shift = 1 moves both boxes right and the
  // radical starts at 0.
  const double k = before + ib.width + after, shift = std::max(0.0, -k);
  Box out = Box::vbox({{&ib, 0, before - left + shift}, {&radical, 0, k + shift}},
                      radical.width + k + shift);
  return out;
}

// Builds the radical for a root character typed directly before its radicand. A null result means
// that next cannot be a radicand. next itself must not be null, since its span is read.
NodePtr Engine::typedRadical(const SymbolNode& symbol, const NodePtr& next) {
  const MathNode* n = next.get();
  // Binary operators, relations, punctuation and closing delimiters do not start an operand, so
  // they are not drawn under the root.
  if (auto* s = nodeAs<SymbolNode>(n);
      s && (s->atom == AtomType::bin || s->atom == AtomType::rel || s->atom == AtomType::punct ||
            s->atom == AtomType::close))
    return nullptr;
  if (nodeAs<BreakNode>(n) || nodeAs<LineBreakNode>(n) || nodeAs<CellColorNode>(n) ||
      nodeAs<SpaceNode>(n))
    return nullptr;
  NodePtr index;
  // U+221A is a plain square root and gets no index. U+221B gets the index 3, and any other symbol
  // reaching this point gets 4.
  if (symbol.text[0] != 0x221A) {
    auto digit = std::make_shared<SymbolNode>(symbol.span, symbol.text[0] == 0x221B ? u"3" : u"4",
                                              AtomType::ord);
    index = std::make_shared<RowNode>(symbol.span, std::vector<NodePtr>{digit});
  }
  auto* sc = nodeAs<ScriptsNode>(n);
  // Right-hand scripts move from the radicand to the radical: a root sign before x^2 yields the
  // square of the root of x, not the root of x^2. With prescripts the whole scripts node becomes
  // the radicand instead.
  if (sc && sc->base && !sc->presub && !sc->presup) {
    auto root = std::make_shared<SqrtNode>(symbol.span.cover(sc->base->span));
    root->body = sc->base;
    root->index = index;
    auto out = std::make_shared<ScriptsNode>(symbol.span.cover(sc->span));
    out->base = root;
    out->sub = sc->sub;
    out->sup = sc->sup;
    return out;
  }
  auto root = std::make_shared<SqrtNode>(symbol.span.cover(n->span));
  root->body = next;
  root->index = index;
  return root;
}

// ---------------------------------------------------------------- operators and scripts

Box Engine::op(const OpNode& node, const LayoutContext& ctx) {
  const double s = ctx.scale();
  if (!node.symbol) {
    if (node.cmd) {
      // A name configured for this command replaces the operator's own body and is shaped as text.
      // Without one, the body is laid out in mathrm.
      auto it = options_.operatorNames.find(*node.cmd);
      if (it != options_.operatorNames.end())
        return shapeText(it->second, TextFont(), ctx, info(node)).decorate(std::nullopt, ctx.color);
    }
    IslandScope island(*this);
    return nodeBox(node.body, withFont(ctx, u"mathrm"));
  }
  const SymbolNode* sym = nodeAs<SymbolNode>(node.body.get());
  // The symbol may stand alone or in a row of exactly one item. Any other body is laid out as an
  // ordinary node and is not enlarged or centred here.
  if (auto* r = nodeAs<RowNode>(node.body.get()); r && r->items.size() == 1)
    sym = nodeAs<SymbolNode>(r->items[0].get());
  if (!sym) return nodeBox(node.body, ctx);
  if (sym->text.empty()) return symbol(*sym, ctx);
  const std::uint32_t cp = codePoints(sym->text).front();
  const MathFont* f = font_;
  int g = f->glyph(cp);
  // Glyph ids belong to one font, so f and g change together. Metrics, variants and the local
  // stretcher below must come from f and not from font_.
  if (!g) {
    f = &MathFont::stixTwo();
    g = f->glyph(cp);
  }
  if (!g) return symbol(*sym, ctx);
  auto st = f->verticalStretch(g);
  if (display(ctx) && st && !st->variants.empty()) {
    const double minH = (*ctx.constants)[C::displayOperatorMinHeight];
    // Starts from the last variant, which is used if none reaches the minimum. Otherwise the first
    // one in list order that does is taken: for advances 1.0, 1.4 and 2.0 and a minimum of 1.3,
    // the second.
    int chosen = st->variants.back().first;
    for (const auto& [vg, adv] : st->variants)
      if (adv >= minH) {
        chosen = vg;
        break;
      }
    g = chosen;
  }
  const Stretcher stretch(*f);
  Box b = stretch.glyphBox(g, info(node), s, true).decorate(std::nullopt, ctx.color);
  const GlyphMetrics& m = f->metrics(g);
  const double t = m.height + m.depth;
  // Enlarges a short glyph that the font gives no vertical stretch for, by drawing its outline
  // scaled. A total of 0.7 in display style gives k = 2, hence 1.4 em. The test t > 0 also guards
  // the division below.
  if (node.cmd && node.cmd->starts_with(u"\\big") && t > 0 && t < 0.8 && !f->verticalStretch(g)) {
    const double k = (display(ctx) ? 1.4 : 1.0) / t, u = 1.0 / f->em(1.0);
    // The outline is in font units with y upwards, so the scale divides by the units per em and
    // the y factor is negative to match the downward y used here.
    GlyphSource src{f, g, Affine{k * s / u, 0, 0, -k * s / u, 0, 0}};
    auto items = std::make_shared<std::vector<DisplayItem>>();
    items->emplace_back(ctx.color, info(node), PathItem::glyph(src));
    b = Box(m.advance * k * s, m.height * k * s, m.depth * k * s, std::move(items));
  }
  return centerOnAxis(b, ctx);
}

// Decides whether scripts stand above and below the operator or beside it. The automatic mode
// needs both an operator that takes limits by default and display style; the explicit modes ignore
// the operator's default.
bool Engine::limitsApply(const OpNode& op, const LayoutContext& ctx) const {
  switch (op.limits) {
    case LimitsMode::auto_:
      return op.defaultLimits && display(ctx);
    case LimitsMode::limits:
      return true;
    case LimitsMode::noLimits:
      return false;
    case LimitsMode::displayLimits:
      return display(ctx);
  }
  return false;
}

// Centres the limits over and under the base. The pointers may be null, and the boxes must outlive
// the call to vbox, because rows holds just their addresses.
Box Engine::stackLimits(const Box& base, const Box* upper, const Box* lower,
                        const LayoutContext& ctx, double italic) {
  double W = base.width;
  if (upper) W = std::max(W, upper->width);
  if (lower) W = std::max(W, lower->width);
  const double g = 0.1 * ctx.scale();
  std::vector<Box::Placed> rows{{&base, 0, (W - base.width) / 2}};
  double reachUp = 0, reachDown = 0;
  if (upper) {
    // The rise is measured from the top of the base to the baseline of the limit. With a minimum
    // rise of 2, a gap of 1 and an upper depth of 3, it is max(2, 1 + 3) = 4.
    const double r =
        std::max(ctx.c(C::upperLimitBaselineRiseMin), ctx.c(C::upperLimitGapMin) + upper->depth);
    // A slanted operator leans right at the top, so the upper limit moves right by half the italic
    // correction and the lower one left by the same amount.
    rows.push_back({upper, -(base.height + r), (W - upper->width) / 2 + italic / 2});
    reachUp = base.height + r + upper->height + g;
  }
  if (lower) {
    const double q =
        std::max(ctx.c(C::lowerLimitBaselineDropMin), ctx.c(C::lowerLimitGapMin) + lower->height);
    rows.push_back({lower, base.depth + q, (W - lower->width) / 2 - italic / 2});
    reachDown = base.depth + q + lower->depth + g;
  }
  Box b = Box::vbox(rows, W);
  // Adds the padding g beyond the outer edge of a limit that is present, so neighbouring lines
  // keep a small distance. It changes the box size without moving anything.
  return b.withSize(std::max(b.depth, reachDown), std::max(b.height, reachUp));
}

namespace {
// One code unit in the range U+0600 to U+06FF is enough, so a name mixed with other scripts counts
// too.
bool isArabic(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return c >= 0x0600 && c <= 0x06FF; });
}
}  // namespace

// An Arabic operator name is drawn out with tatweels (kashida) before its last letter until it
// is as wide as its limits, as Arabic writing stretches a word.
std::optional<Box> Engine::kashidaName(const OpNode& opNode, const Box& opBox, double upperWidth,
                                       double lowerWidth, const LayoutContext& ctx) {
  // An empty result means that the caller keeps opBox. Just names configured in operatorNames are
  // stretched, not symbols or names built from nodes.
  if (opNode.symbol || !opNode.cmd) return std::nullopt;
  auto it = options_.operatorNames.find(*opNode.cmd);
  if (it == options_.operatorNames.end() || it->second.empty() || !isArabic(it->second))
    return std::nullopt;
  const double W = std::max(upperWidth, lowerWidth);
  const double d = shaper_->shape(u"\u0640", TextFont()).width * ctx.scale();
  // The negated comparison also rejects a NaN width and keeps the division below from a zero
  // divisor. A name that falls short by half a tatweel or less is left as it is.
  if (!(d > 0) || W <= opBox.width + d / 2) return std::nullopt;
  // Rounds up so the name reaches the width: with limits 30 wide, a name of 20 and a tatweel of 4,
  // ceil(2.5) = 3 are inserted.
  const auto n = static_cast<std::size_t>(std::ceil((W - opBox.width) / d));
  std::u16string text = it->second;
  // Before the last code point, a surrogate pair kept whole.
  std::size_t at = text.size() - 1;
  if (at > 0 && text[at] >= 0xDC00 && text[at] <= 0xDFFF && text[at - 1] >= 0xD800 &&
      text[at - 1] <= 0xDBFF)
    --at;
  text.insert(at, n, u'\u0640');
  return shapeText(text, TextFont(), ctx, info(opNode)).decorate(std::nullopt, ctx.color);
}

// The limits are laid out before the name is final, because their widths decide how far an Arabic
// name is stretched. The stack is then built on the stretched box.
Box Engine::limits(const ScriptsNode& node, const OpNode& opNode, const LayoutContext& ctx) {
  Box opBox = op(opNode, ctx);
  std::optional<Box> upper, lower;
  if (node.sup) upper = nodeBox(node.sup, ctx.sup());
  if (node.sub) lower = nodeBox(node.sub, ctx.sub());
  if (auto stretched =
          kashidaName(opNode, opBox, upper ? upper->width : 0, lower ? lower->width : 0, ctx))
    opBox = std::move(*stretched);
  const double italic = opNode.symbol ? opBox.italic : 0;
  Box box = stackLimits(opBox, upper ? &*upper : nullptr, lower ? &*lower : nullptr, ctx, italic);
  if (opNode.smashedLimits && box.width > opBox.width) {
    // The overhang of the limits on one side. A box of 30 over an operator of 20 gives e = 5, and
    // a negative space on a smashed side lets neighbours move in under the limits. With both sides
    // smashed the width is again 20.
    const double e = (box.width - opBox.width) / 2;
    std::vector<Box> parts;
    if (opNode.smashedLimits->find(u'l') != std::u16string::npos) parts.push_back(Box::space(-e));
    parts.push_back(box);
    if (opNode.smashedLimits->find(u'r') != std::u16string::npos) parts.push_back(Box::space(-e));
    return Box::hbox(parts);
  }
  return box;
}

double Engine::mathKern(const SymbolNode& node, MathKernCorner corner, const LayoutContext& ctx,
                        double height) {
  if (node.text.empty()) return 0;
  const std::uint32_t cp = codePoints(node.text).front();
  // The kern table is indexed by glyph, so the same variant lookup as for styled letters is needed
  // first: an italic letter has a different glyph, and other kerns, than the upright one.
  const MathVariant v = ctx.mathFont ? variantFor(*ctx.mathFont, cp) : defaultVariant(cp);
  const int g = font_->glyph(styledCodePoint(cp, v));
  if (!g) return 0;
  const double s = ctx.scale();
  // The font's kerns are in em units, so the height is divided by the scale for the lookup and the
  // result is multiplied back. Heights below the baseline are negative.
  return font_->kernAt(g, corner, height / s) * s;
}

namespace {
bool isPrime(const MathNode* n) {
  auto* s = nodeAs<SymbolNode>(n);
  return s && (s->cmd == u"'" || s->cmd == u"\\prime") && s->text == u"\u2032";
}
}  // namespace

namespace {
std::optional<std::uint32_t> accentMapped(std::u16string_view text);

// The single character an accent stands over (braced or not), or null.
const NodePtr* accentedCharacter(const AccentNode& a) {
  // The result points into the accent's own tree, so it stays valid just as long as that tree is
  // alive and unchanged. One level of single-item row is looked through.
  const NodePtr* b = &a.base;
  if (auto* r = nodeAs<RowNode>(b->get()); r && r->items.size() == 1) b = &r->items[0];
  return nodeAs<SymbolNode>(b->get()) ? b : nullptr;
}

// An accent set from a glyph of the font over one character: TeX's \mathaccent, whose scripts
// go on the character.
bool accentTakesScripts(const AccentNode& a) {
  // Accents below, accents named by a longer string and accents over several characters keep their
  // scripts outside. A stretchy accent qualifies when accentMapped knows it, since otherwise it is
  // drawn by arrowShape.
  if (a.under || a.accent.size() > 1 || !accentedCharacter(a)) return false;
  return !a.stretchy || accentMapped(a.accent);
}
}  // namespace

// baseBox supplies a finished base and switches off the handling that depends on its node,
// including kerns and the atom type. baseNode replaces node.base, which accent() uses to hang the
// scripts on the accented character.
Piece Engine::scripts(const ScriptsNode& node, const LayoutContext& ctx, const Box* baseBox,
                      const NodePtr* baseNode) {
  auto make = [&](Box b, AtomType t) {
    Piece p;
    p.box = std::move(b);
    p.type = t;
    p.ctxScale = ctx.scale();
    p.ctxStyle = ctx.style;
    return p;
  };
  const NodePtr& baseRef = baseNode ? *baseNode : node.base;
  const MathNode* base = baseBox ? nullptr : baseRef.get();
  const bool pre = node.presub || node.presup;
  // Limits handle just the right-hand scripts, so an operator with prescripts falls through to the
  // general layout.
  if (auto* o = nodeAs<OpNode>(base); o && !pre && limitsApply(*o, ctx))
    return make(limits(node, *o, ctx), AtomType::op);
  if (auto* b = nodeAs<BraceNode>(base)) return make(braceWithLabel(node, *b, ctx), AtomType::op);
  // accent() calls back here with the bare character as baseNode, which is a symbol and so ends
  // the recursion. Prescripts are excluded because they would push the character right, away from
  // where the accent is placed.
  if (auto* a = nodeAs<AccentNode>(base); a && !pre && accentTakesScripts(*a))
    return make(accent(*a, ctx, &node), AtomType::ord);
  const AtomType type = base ? typeOf(base) : AtomType::ord;
  Box bb = baseBox ? *baseBox : base ? nodeBox(baseRef, ctx) : Box();
  const double delta = bb.italic;
  auto* symBase = nodeAs<SymbolNode>(base);
  auto* opBase = nodeAs<OpNode>(base);
  const bool symbolLike = symBase || (opBase && opBase->symbol);

  NodePtr sup = node.sup;
  bool supChanged = false;
  NodeList supItems;
  const RowNode* supRow = nodeAs<RowNode>(sup.get());
  if (isPrime(sup.get())) {
    supItems = {sup};
  } else if (supRow) {
    supItems = supRow->items;
  }
  if (!supItems.empty() && isPrime(supItems.front().get())) {
    // Leading primes become part of the base, set in the current style, and what follows them
    // stays a superscript. For f with the items prime, prime, 2, the base becomes f with two
    // primes and the superscript is 2.
    std::size_t k = 0;
    while (k < supItems.size() && isPrime(supItems[k].get())) ++k;
    std::vector<NodePtr> primes(supItems.begin(), supItems.begin() + static_cast<long>(k));
    Box primeBox = row(primes, ctx);
    std::vector<Box> parts{bb};
    // The italic correction goes between base and primes here. supChanged later keeps it from
    // being added to the superscript a second time.
    if (symbolLike) parts.push_back(Box::space(delta));
    parts.push_back(primeBox);
    bb = Box::hbox(parts);
    supChanged = true;
    if (k < supItems.size()) {
      NodeList rest(supItems.begin() + static_cast<long>(k), supItems.end());
      sup = std::make_shared<RowNode>(sup->span, std::move(rest), true);
    } else {
      // With nothing but primes there is no superscript left to lay out, so no superscript shift
      // is computed for it.
      sup = nullptr;
    }
  }
  const LayoutContext supCtx = ctx.sup(), subCtx = ctx.sub();
  std::optional<Box> supB, subB, psupB, psubB;
  if (sup) supB = nodeBox(sup, supCtx);
  if (node.sub) subB = nodeBox(node.sub, subCtx);
  if (node.presup) psupB = nodeBox(node.presup, supCtx);
  if (node.presub) psubB = nodeBox(node.presub, subCtx);

  double u = 0, v = 0;
  // A plain symbol starts from zero shifts. Any other base, including one with primes joined to
  // it, starts from its own height and depth, so that scripts follow the corners of a tall box.
  if (!(symBase && !supChanged)) {
    u = bb.height - ctx.c(C::superscriptBaselineDropMax);
    v = bb.depth + ctx.c(C::subscriptBaselineDropMin);
  }
  u = std::max(u, 0.0);
  v = std::max(v, 0.0);
  // Scripts before and after the base share the shifts u and v. D and H take the larger of both
  // sides, so left and right scripts line up.
  const bool hasSup = supB || psupB, hasSub = subB || psubB;
  const double D = std::max(supB ? supB->depth : 0, psupB ? psupB->depth : 0);
  const double H = std::max(subB ? subB->height : 0, psubB ? psubB->height : 0);
  if (hasSup) {
    u = std::max(u, ctx.c(ctx.cramped ? C::superscriptShiftUpCramped : C::superscriptShiftUp));
    u = std::max(u, D + ctx.c(C::superscriptBottomMin));
  }
  if (hasSub) {
    v = std::max(v, ctx.c(C::subscriptShiftDown));
    // The limit on the subscript's top applies when it stands alone. With a superscript present
    // the gap rule below governs the distance instead.
    if (!hasSup) v = std::max(v, H - ctx.c(C::subscriptTopMax));
  }
  if (hasSup && hasSub) {
    // The subscript first moves down to open the minimum gap, then both move up by p. With u 4, D
    // 1, H 4, v 2 and a minimum of 2, the gap is 1 and v becomes 3; a bottom limit of 3.5 gives p
    // = 0.5, so u = 4.5 and v = 2.5, with the gap still 2.
    const double gap = (u - D) - (H - v), minGap = ctx.c(C::subSuperscriptGapMin);
    if (gap < minGap) v += minGap - gap;
    const double p = ctx.c(C::superscriptBottomMaxWithSubscript) - (u - D);
    if (p > 0) {
      u += p;
      v -= p;
    }
  }
  const double sigma = ctx.c(C::spaceAfterScript);
  std::vector<Box::Placed> rows;
  double x = 0, right = 0;
  if (psupB || psubB) {
    const double P = std::max(psupB ? psupB->width : 0, psubB ? psubB->width : 0);
    // Prescripts are aligned at their right edge, next to the base.
    if (psupB) rows.push_back({&*psupB, -u, P - psupB->width});
    if (psubB) rows.push_back({&*psubB, v, P - psubB->width});
    x = P + sigma;
  }
  rows.push_back({&bb, 0, x});
  x += bb.width;
  // Tracks the furthest right edge. A kern that pulls a script inwards can therefore not make the
  // box narrower than the base.
  right = x;
  if (supB) {
    // A slanted letter's superscript clears its overhang by delta, then the font's corner kern at
    // this height is applied.
    const double sx = x + (symBase && !supChanged ? delta : 0) +
                      (symBase ? mathKern(*symBase, MathKernCorner::topRight, ctx, u) : 0);
    rows.push_back({&*supB, -u, sx});
    right = std::max(right, sx + supB->width);
  }
  if (subB) {
    // For an operator symbol such as an integral, the subscript is tucked back under the slant by
    // delta. The kern height is -v because the subscript lies below the baseline.
    const double sx = x - (opBase && opBase->symbol ? delta : 0) +
                      (symBase ? mathKern(*symBase, MathKernCorner::bottomRight, ctx, -v) : 0);
    rows.push_back({&*subB, v, sx});
    right = std::max(right, sx + subB->width);
  }
  if (supB || subB) right += sigma;
  return make(Box::vbox(rows, right), type);
}

// ---------------------------------------------------------------- accents and over/under

namespace {
// Turns a spacing accent into its combining character. Two entries map to themselves: having a
// result is itself a signal, as callers send unmapped stretchy accents to arrowShape.
std::optional<std::uint32_t> accentMapped(std::u16string_view text) {
  static const std::pair<char16_t, std::uint32_t> kMap[] = {
      {u'^', 0x302},  {0x2C7, 0x30C},   {u'~', 0x303},    {0xB4, 0x301},    {u'`', 0x300},
      {0x2D9, 0x307}, {0xA8, 0x308},    {0x20DB, 0x20DB}, {0x20DC, 0x20DC}, {0x2D8, 0x306},
      {0x2C9, 0x304}, {0x20D7, 0x20D7}, {0x2DA, 0x30A},   {0x2DD, 0x30B},   {0xB8, 0x327},
      {0x2DB, 0x328}, {u'.', 0x323},    {0x2CD, 0x331},   {u'_', 0x332}};
  if (text.size() != 1) return std::nullopt;
  for (const auto& [from, to] : kMap)
    if (from == text[0]) return to;
  return std::nullopt;
}
}  // namespace

// A non-null scripts means that the scripts belong on the accented character, and the result then
// includes them. The base is measured cramped, and that box positions the accent in both cases.
Box Engine::accent(const AccentNode& node, const LayoutContext& ctx, const ScriptsNode* scripts) {
  Box base = nodeBox(node.base, ctx.withCramped(true));
  const double s = ctx.scale();
  const auto mapped = accentMapped(node.accent);
  const std::uint32_t first = node.accent.empty() ? 0 : codePoints(node.accent).front();
  const InfoPtr inf = info(node);
  // Centres the narrower of base and shape on the wider one. A base of 10 and a shape of 14 give a
  // width of 14 with the base at 2. The caller supplies height and depth, since it knows on which
  // side the shape lies.
  auto centred = [&](const Box& shape, double height, double depth) {
    const double W = base.width;
    const double width = std::max(W, shape.width);
    Box sh = shape.decorate(std::nullopt, ctx.color);
    Box out = Box::vbox({{&base, 0, std::max(0.0, (shape.width - W) / 2)},
                         {&sh, 0, std::max(0.0, (W - shape.width) / 2)}},
                        width);
    return Box(width, height, depth, out.items);
  };
  if (node.under) {
    Box shape;
    if (node.accent == u"underlinesegment") {
      shape = arrowShape(u"segment", ctx, inf, base.width);
    } else {
      const std::uint32_t m = mapped.value_or(first);
      int g = font_->glyph(m);
      // For a stretchy accent, the combining glyph is kept just when it differs from the typed
      // character and can stretch horizontally. Otherwise the typed character's glyph is used, if
      // the font has one.
      if (node.stretchy && font_->glyph(first) && !(m != first && g && font_->horizontalStretch(g)))
        g = font_->glyph(first);
      if (!g) g = font_->glyph(first);
      if (!g) return base;
      if (node.stretchy && !mapped)
        shape = arrowShape(node.accent, ctx, inf, base.width);
      else if (node.stretchy)
        shape = stretcher_.horizontalScaled(g, inf, base.width, s);
      else
        shape = stretcher_.glyphBox(g, inf, s);
    }
    // Lowers the shape until its top is half the underbar gap below the base. The shape's height
    // is included because raise moves its baseline, not its top.
    shape = shape.raise(-(base.depth + 0.5 * ctx.c(C::underbarVerticalGap) + shape.height));
    return centred(shape, base.height, std::max(base.depth, shape.depth));
  }
  if ((node.stretchy && !mapped) || node.accent.size() > 1) {
    Box shape = arrowShape(node.accent, ctx, inf, base.width);
    shape = shape.raise(base.height + 0.5 * ctx.c(C::overbarVerticalGap) + shape.depth);
    return centred(shape, std::max(base.height, shape.height), base.depth);
  }
  int g = font_->glyph(mapped.value_or(first));
  if (!g) g = font_->glyph(first);
  // Without a glyph for either form the base is returned unaccented, and the scripts argument is
  // not laid out.
  if (!g) return base;
  Box acc = node.stretchy ? stretcher_.horizontalScaled(g, inf, base.width, s)
                          : stretcher_.glyphBox(g, inf, s);
  // Accent glyphs are drawn to fit over a base of accentBaseHeight, so they rise by just the
  // excess: a base of 7 against 4.5 lifts the accent by 2.5. A lower base does not pull it down.
  acc = acc.raise(std::max(0.0, base.height - ctx.c(C::accentBaseHeight)));
  // A braced single letter still places the accent by the letter's own attachment point.
  const MathNode* bn = node.base.get();
  if (auto* r = nodeAs<RowNode>(bn); r && r->items.size() == 1) bn = r->items[0].get();
  const bool symbolBase = nodeAs<SymbolNode>(bn) != nullptr;
  // Where the accent attaches on the base: the middle, corrected by the letter's own shift for a
  // single symbol, plus the skew in math units of 1/18 em.
  const double baseX = base.width / 2 + (symbolBase ? base.accentShift : 0) + node.skew * s / 18;
  // The accent's own attachment point, taken from its first glyph. If it holds no glyph item, its
  // middle serves. Shifting by baseX - accX makes both points meet.
  double accX = acc.width / 2;
  for (const DisplayItem& it : *acc.items)
    if (auto* gi = it.as<GlyphItem>()) {
      accX = gi->font->metrics(gi->glyph).topAccent * s;
      break;
    }
  acc = acc.decorate(std::nullopt, ctx.color);
  if (scripts) {
    // The character takes the scripts in the current style; the accent keeps its place over
    // the character.
    const Box withScripts = this->scripts(*scripts, ctx, nullptr, accentedCharacter(node)).box;
    auto items = std::make_shared<std::vector<DisplayItem>>(*withScripts.items);
    acc.appendItemsAt(*items, baseX - accX, 0);
    return Box(withScripts.width, std::max(withScripts.height, acc.height), withScripts.depth,
               std::move(items));
  }
  auto items = std::make_shared<std::vector<DisplayItem>>(*base.items);
  acc.appendItemsAt(*items, baseX - accX, 0);
  // The width stays that of the base, so an accent wider than its letter overhangs and does not
  // push the neighbours apart.
  return Box(base.width, std::max(base.height, acc.height), base.depth, std::move(items),
             base.italic, base.accentShift);
}

Box Engine::line(const LineNode& node, const LayoutContext& ctx) {
  if (node.over) {
    Box body = nodeBox(node.body, ctx.cramp());
    const double gap = ctx.c(C::overbarVerticalGap),
                 t = std::max(0.0, ctx.c(C::overbarRuleThickness));
    // The rule's top lies at body height + gap + t, and the extra ascender is blank space above
    // it. For 7, 1.5, 0.5 and an ascender of 0.5, the rule spans 8.5 to 9 and the box is 9.5 high.
    return Box(body.width, body.height + gap + t + ctx.c(C::overbarExtraAscender), body.depth,
               withRect(body, ctx.color, info(node),
                        RectItem{0, -(body.height + gap + t), body.width, t}));
  }
  Box body = nodeBox(node.body, ctx);
  const double gap = ctx.c(C::underbarVerticalGap),
               t = std::max(0.0, ctx.c(C::underbarRuleThickness));
  return Box(body.width, body.height, body.depth + gap + t + ctx.c(C::underbarExtraDescender),
             withRect(body, ctx.color, info(node), RectItem{0, body.depth + gap, body.width, t}));
}

Box Engine::overUnder(const OverUnderNode& node, const LayoutContext& ctx) {
  Box base = nodeBox(node.base, ctx);
  std::optional<Box> over, under;
  if (node.over) over = nodeBox(node.over, ctx.sup());
  if (node.under) under = nodeBox(node.under, ctx.sub());
  return stackLimits(base, over ? &*over : nullptr, under ? &*under : nullptr, ctx);
}

Box Engine::brace(const BraceNode& node, const LayoutContext& ctx) {
  Box base = nodeBox(node.body, ctx);
  const double W = base.width, s = ctx.scale();
  const int g = node.brace.empty() ? 0 : font_->glyph(codePoints(node.brace).front());
  // If the font lacks the brace, a blank of the same width takes its place, so the stacking below
  // and any label still work.
  Box shape = g ? stretcher_.horizontalFit(g, info(node), W, s).decorate(std::nullopt, ctx.color)
                : Box::space(W);
  if (node.over)
    shape = shape.raise(base.height + ctx.c(C::stretchStackGapBelowMin) + shape.depth);
  else
    shape = shape.raise(-(base.depth + ctx.c(C::stretchStackGapAboveMin) + shape.height));
  return Box::vbox({{&base, 0, std::max(0.0, (shape.width - W) / 2)},
                    {&shape, 0, std::max(0.0, (W - shape.width) / 2)}});
}

Box Engine::braceWithLabel(const ScriptsNode& scripts, const BraceNode& b,
                           const LayoutContext& ctx) {
  Box bb = brace(b, ctx);
  std::optional<Box> sup, sub;
  if (scripts.sup) sup = nodeBox(scripts.sup, ctx.sup());
  if (scripts.sub) sub = nodeBox(scripts.sub, ctx.sub());
  // A label above an underbrace stands next to the body and not next to the brace, so it gets the
  // spacing of ordinary limits. The lower label then goes through stackLimits as well.
  if (!b.over && sup) return stackLimits(bb, &*sup, sub ? &*sub : nullptr, ctx);
  const double W = std::max({bb.width, sup ? sup->width : 0, sub ? sub->width : 0});
  std::vector<Box::Placed> rows{{&bb, 0, (W - bb.width) / 2}};
  if (sup)
    rows.push_back({&*sup,
                    -std::max(ctx.c(C::stretchStackTopShiftUp),
                              bb.height + ctx.c(C::stretchStackGapAboveMin) + sup->depth),
                    (W - sup->width) / 2});
  if (sub)
    rows.push_back({&*sub,
                    std::max(ctx.c(C::stretchStackBottomShiftDown),
                             bb.depth + ctx.c(C::stretchStackGapBelowMin) + sub->height),
                    (W - sub->width) / 2});
  return Box::vbox(rows, W);
}

namespace {
// Several commands share an arrow, and an unknown command gives a right arrow. The equals sign is
// a valid result that arrowShape can build from two rules.
std::u16string arrowFor(std::u16string_view cmd) {
  static const std::pair<std::u16string_view, std::u16string_view> kArrows[] = {
      {u"\\xrightarrow", u"→"},
      {u"\\xleftarrow", u"←"},
      {u"\\xRightarrow", u"⇒"},
      {u"\\xLeftarrow", u"⇐"},
      {u"\\xleftrightarrow", u"↔"},
      {u"\\xLeftrightarrow", u"⇔"},
      {u"\\xhookleftarrow", u"↩"},
      {u"\\xhookrightarrow", u"↪"},
      {u"\\xmapsto", u"↦"},
      {u"\\xrightharpoondown", u"⇁"},
      {u"\\xrightharpoonup", u"⇀"},
      {u"\\xleftharpoondown", u"↽"},
      {u"\\xleftharpoonup", u"↼"},
      {u"\\xrightleftharpoons", u"⇌"},
      {u"\\xleftrightharpoons", u"⇋"},
      {u"\\xlongequal", u"="},
      {u"\\xtwoheadrightarrow", u"↠"},
      {u"\\xtwoheadleftarrow", u"↞"},
      {u"\\xtofrom", u"⇄"},
      {u"\\xrightleftarrows", u"⇄"},
      {u"\\xrightequilibrium", u"⇌"},
      {u"\\xleftequilibrium", u"⇋"}};
  for (const auto& [c, a] : kArrows)
    if (c == cmd) return std::u16string(a);
  return u"→";
}
// Arrows whose head points left.
bool pointsLeft(std::uint32_t cp) {
  // Consulted when arrowShape has to build the arrow from a rule and a head. Arrows not listed,
  // double-headed ones included, get their head at the right end.
  return cp == 0x2190 || cp == 0x21D0 || cp == 0x21A9 || cp == 0x21BD || cp == 0x21BC ||
         cp == 0x219E || cp == 0x27F5 || cp == 0x27F8 || cp == 0x21A4;
}
}  // namespace

Box Engine::extArrow(const ExtArrowNode& node, const LayoutContext& ctx) {
  std::optional<Box> above, below;
  if (node.above) above = nodeBox(node.above, ctx.sup());
  if (node.below) below = nodeBox(node.below, ctx.sub());
  const double s = ctx.scale();
  // The arrow extends past the wider label by 0.7 em in total and is never shorter than 1.5 em. At
  // scale 10, labels of 6 and 12 give 19, while a single label of 5 gives 15.
  const double w =
      std::max(1.5 * s, std::max(above ? above->width : 0, below ? below->width : 0) + 0.7 * s);
  Box arrow = arrowShape(arrowFor(node.cmd), ctx, info(node), w);
  return stackArrow(arrow, above ? &*above : nullptr, below ? &*below : nullptr, ctx);
}

// Tries the drawn shapes first, then a glyph the font can stretch to W, then rules built by hand.
// The result is not yet centred on the axis; stackArrow does that for extensible arrows.
Box Engine::arrowShape(std::u16string_view name, const LayoutContext& ctx, const InfoPtr& inf,
                       double W) {
  const double s = ctx.scale();
  if (name == u"segment" || name == u"overlinesegment" || name == u"underlinesegment") {
    const double t = ctx.c(C::overbarRuleThickness), h = 0.2 * s;
    auto items = std::make_shared<std::vector<DisplayItem>>();
    // The long rule runs through the middle of the end ticks, which stand on the baseline and are
    // h tall. The right tick starts at W - t so that it stays inside the width.
    items->emplace_back(ctx.color, inf, RectItem{0, -h / 2 - t / 2, W, t});
    items->emplace_back(ctx.color, inf, RectItem{0, -h, t, h});
    items->emplace_back(ctx.color, inf, RectItem{W - t, -h, t, h});
    return Box(W, h, 0, std::move(items));
  }
  if (name == u"widetriangle") {
    const double t = ctx.c(C::overbarRuleThickness), w = std::max(W, 0.5 * s);
    // The height grows with the width and stops at 0.4 em: a triangle 1 em wide is 0.28 em high,
    // and the limit is reached at 2.5 em. The half-thickness offsets below keep the strokes within
    // the height.
    const double h = std::min(0.08 * w / s + 0.2, 0.4) * s;
    auto items = std::make_shared<std::vector<DisplayItem>>();
    items->emplace_back(ctx.color, inf, LineItem{0, -t / 2, w, -t / 2, t, false});
    items->emplace_back(ctx.color, inf, LineItem{0, -t / 2, w / 2, -h + t / 2, t, false});
    items->emplace_back(ctx.color, inf, LineItem{w / 2, -h + t / 2, w, -t / 2, t, false});
    return Box(w, h, 0, std::move(items));
  }
  const std::uint32_t cp = name.empty() ? 0x2192 : codePoints(name).front();
  const int g = font_->glyph(cp);
  if (g) {
    Box b = stretcher_.horizontal(g, inf, W, s);
    // A result up to 2% short is accepted. Anything shorter falls through to a shape that fills
    // the full width.
    if (b.width >= 0.98 * W) return b.decorate(std::nullopt, ctx.color);
  }
  const double t = ctx.c(C::fractionRuleThickness);
  auto items = std::make_shared<std::vector<DisplayItem>>();
  if (name == u"=") {
    // Two rules placed symmetrically about the baseline with 0.2 em between them, so height and
    // depth are equal.
    items->emplace_back(ctx.color, inf, RectItem{0, -(0.1 * s + t), W, t});
    items->emplace_back(ctx.color, inf, RectItem{0, 0.1 * s, W, t});
    return Box(W, 0.1 * s + t, 0.1 * s + t, std::move(items));
  }
  Box head = g ? stretcher_.glyphBox(g, inf, s).decorate(std::nullopt, ctx.color) : Box();
  // The shaft runs under the head by one rule thickness, so no gap shows at the join. With W 20, a
  // head of 4 and t 0.5, it is 16.5 long and the head starts at 16.
  const double shaft = std::max(0.0, W - head.width) + t;
  // A leftward arrow keeps its head at the left end.
  const bool left = pointsLeft(cp);
  // For a leftward arrow the shaft starts just inside the head's right edge, at 4 - 0.5 = 3.5 for
  // the same sizes, and ends at W.
  const double shaftX = left && g ? std::min(head.width, W) - t : 0;
  items->emplace_back(ctx.color, inf, RectItem{std::max(0.0, shaftX), -t / 2, shaft, t});
  head.appendItemsAt(*items, left ? 0 : std::max(0.0, W - head.width), 0);
  return Box(W, std::max(head.height, t), std::max(head.depth, t), std::move(items));
}

Box Engine::stackArrow(const Box& arrowIn, const Box* above, const Box* below,
                       const LayoutContext& ctx) {
  // Centring comes first, because it changes the arrow's height and depth, from which the label
  // distances below are measured.
  Box arrow = centerOnAxis(arrowIn, ctx);
  const double W = std::max({arrow.width, above ? above->width : 0, below ? below->width : 0});
  std::vector<Box::Placed> rows{{&arrow, 0, (W - arrow.width) / 2}};
  if (above)
    rows.push_back({above,
                    -std::max(0.5 * ctx.c(C::stretchStackTopShiftUp),
                              arrow.height + ctx.c(C::stretchStackGapAboveMin) + above->depth),
                    (W - above->width) / 2});
  if (below)
    rows.push_back({below,
                    std::max(0.5 * ctx.c(C::stretchStackBottomShiftDown),
                             arrow.depth + ctx.c(C::stretchStackGapBelowMin) + below->height),
                    (W - below->width) / 2});
  return Box::vbox(rows, W);
}

}  // namespace zeph::latex
