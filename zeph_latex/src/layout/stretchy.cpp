// Glyphs of a requested size and delimiters.
#include <algorithm>
#include <cmath>

#include "engine_impl.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/opentype_font.h"

namespace zeph::latex {

namespace {
ItemList one(DisplayItem item) {
  auto list = std::make_shared<std::vector<DisplayItem>>();
  list->push_back(std::move(item));
  return list;
}
// em(1.0) is the size of one font unit in ems, so its reciprocal is the number of units per em:
// 0.001 gives 1000.
double unitsPerEm(const MathFont& f) {
  return 1.0 / f.em(1.0);
}
}  // namespace

Box Stretcher::glyphBox(int glyph, const InfoPtr& info, double s, bool mirrorable) const {
  const GlyphMetrics& m = font_->metrics(glyph);
  return Box(
      m.advance * s, m.height * s, m.depth * s,
      one(DisplayItem(std::nullopt, info, GlyphItem{font_, glyph, 0, 0, s, mirrorable, false})),
      m.italic * s, (m.topAccent - m.advance / 2) * s);
}

double Stretcher::inkWidth(int glyph, double s) const {
  const GlyphMetrics& m = font_->metrics(glyph);
  return (m.inkRight - m.inkLeft) * s;
}

// Tries the plain glyph, then the first variant that is large enough, then an assembly of parts.
// Taking the first fit relies on the variants being listed from small to large. If nothing reaches
// the size, the last variant is returned, so the box can be shorter than requested.
Box Stretcher::vertical(int glyph, const InfoPtr& info, double size, double s) const {
  Box b = glyphBox(glyph, info, s, true);
  if (b.height + b.depth >= size) return b;
  auto st = font_->verticalStretch(glyph);
  if (!st) return b;
  for (const auto& [g, adv] : st->variants)
    if (adv * s >= size) return glyphBox(g, info, s, true);
  if (!st->parts.empty()) return assemble(*st, info, true, size, s);
  return st->variants.empty() ? b : glyphBox(st->variants.back().first, info, s, true);
}

Box Stretcher::horizontal(int glyph, const InfoPtr& info, double width, double s) const {
  Box b = glyphBox(glyph, info, s, true);
  // The plain glyph is judged by its ink, not its advance, so side bearings don't count as
  // coverage.
  if (inkWidth(glyph, s) >= width) return b;
  auto st = font_->horizontalStretch(glyph);
  if (!st) return b;
  for (const auto& [g, adv] : st->variants)
    if (adv * s >= width) return glyphBox(g, info, s, true);
  if (!st->parts.empty()) return assemble(*st, info, false, width, s);
  return st->variants.empty() ? b : glyphBox(st->variants.back().first, info, s, true);
}

// Prefers an assembly whenever the width can hold its fixed parts, and otherwise picks the variant
// nearest in width, which may be wider than requested.
Box Stretcher::horizontalFit(int glyph, const InfoPtr& info, double width, double s) const {
  auto st = font_->horizontalStretch(glyph);
  if (!st || st->parts.empty()) return horizontal(glyph, info, width, s);
  double minimum = 0;
  int k = 0;
  for (const auto& p : st->parts)
    if (!p.extender) {
      minimum += p.fullAdvance * s;
      ++k;
    }
  // The k fixed parts meet at k - 1 joints, each hiding at least the minimum overlap. Three parts
  // of 0.4 with overlap 0.05 need 1.2 - 0.1 = 1.1. The max covers a glyph that has no fixed parts.
  minimum -= font_->minConnectorOverlap() * s * std::max(0, k - 1);
  if (width >= minimum) return assemble(*st, info, false, width, s);
  int best = glyph;
  double bestDiff = INFINITY;
  for (const auto& [g, adv] : st->variants) {
    const double d = std::abs(adv * s - width);
    if (d < bestDiff) {
      bestDiff = d;
      best = g;
    }
  }
  return glyphBox(best, info, s, true);
}

Box Stretcher::horizontalScaled(int glyph, const InfoPtr& info, double width, double s) const {
  Box b = horizontal(glyph, info, width, s);
  auto st = font_->horizontalStretch(glyph);
  // Scaling is the last resort: it applies only when the font offers variants but no parts and the
  // result is still too narrow.
  if (!st || st->variants.empty() || !st->parts.empty() || b.width >= width) return b;
  const auto [g, v] = st->variants.back();
  if (v * s >= width || v <= 0) return b;
  const double k = width / (v * s), u = unitsPerEm(*font_);
  const GlyphMetrics& m = font_->metrics(g);
  // Only x is stretched, so height and depth stay as they were: a variant 2 wide asked to fill 3
  // gets k = 1.5. The negative y factor turns the font's upward axis into the layout's downward
  // one.
  GlyphSource src{font_, g, Affine{k * s / u, 0, 0, -s / u, 0, 0}};
  return Box(width, m.height * s, m.depth * s,
             one(DisplayItem(std::nullopt, info, PathItem::glyph(src))));
}

// Repeats the extenders until the parts reach the size at minimum overlap, then widens the
// overlaps to absorb the excess. Take three parts of length 1, the middle one an extender, with
// overlap 0.1 and size 4.5. Lengths are 2.8, 3.7 and 4.6 for one to three copies, so five parts
// are used. The excess of 0.5 over four joints gives overlaps of 0.125 and a length of exactly
// 4.5, if the connectors allow it.
Box Stretcher::assemble(const StretchInfo& st, const InfoPtr& info, bool vertical, double size,
                        double s) const {
  const double o = font_->minConnectorOverlap() * s;
  std::vector<const StretchPart*> list;
  const bool hasExtender =
      std::any_of(st.parts.begin(), st.parts.end(), [](const auto& p) { return p.extender; });
  // Bounded: a size beyond 500 copies of each extender gets the 500-copy assembly.
  for (int n = 1; n <= 500; ++n) {
    list.clear();
    double total = 0;
    for (const auto& p : st.parts) {
      const int copies = p.extender ? n : 1;
      for (int c = 0; c < copies; ++c) {
        list.push_back(&p);
        total += p.fullAdvance * s;
      }
    }
    // Without an extender, further rounds would build the same list, so the first one is final.
    if (!hasExtender || total - (static_cast<double>(list.size()) - 1) * o >= size) break;
  }
  double S = 0;
  for (const auto* p : list) S += p->fullAdvance * s;
  const std::size_t count = list.size();
  std::vector<double> overlap(count > 0 ? count - 1 : 0, o);
  if (count > 1 && S > size) {
    const double share = std::max((S - size) / static_cast<double>(count - 1), o);
    for (std::size_t j = 0; j + 1 < count; ++j)
      overlap[j] = std::max(
          o, std::min(share, std::min(list[j]->endConnector, list[j + 1]->startConnector) * s));
  }
  auto items = std::make_shared<std::vector<DisplayItem>>();
  double p = 0, width = 0, height = 0, depth = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const GlyphMetrics& m = font_->metrics(list[j]->glyph);
    GlyphItem g{font_, list[j]->glyph, 0, 0, s, true, false};
    if (vertical) {
      // Parts stack upwards from the baseline, and y grows downwards. Adding the depth puts the
      // bottom of the part's ink at -p, so the finished box is all height and no depth.
      g.y = -(p + m.depth * s);
      width = std::max(width, m.advance * s);
      if (j == 0) width = std::max(width, m.inkRight * s);
    } else {
      // Subtracting the left bearing makes the ink, not the glyph's origin, start at p, so that
      // neighbouring parts meet.
      g.x = p - m.inkLeft * s;
      height = std::max(height, m.height * s);
      depth = std::max(depth, m.depth * s);
    }
    items->emplace_back(std::nullopt, info, g);
    p += list[j]->fullAdvance * s;
    if (j + 1 < count) p -= overlap[j];
  }
  if (vertical) return Box(width, p, 0, std::move(items), st.italicsCorrection * s);
  return Box(p, height, depth, std::move(items));
}

// ---------------------------------------------------------------- delimiters

namespace {
std::uint32_t delimiterCodePoint(std::u16string_view text) {
  if (text == u"\u2223") return '|';
  if (text == u"\u2225") return 0x2016;
  auto cps = codePoints(text);
  return cps.empty() ? 0 : cps[0];
}
}  // namespace

// Stretches the outline vertically so that it fills the size exactly, with advance and stroke
// widths across unchanged. The y offset lifts the lowest point, at depth below the baseline, to 0,
// and the top lands at -size. A glyph without vertical extent gives nothing, which also avoids
// dividing by zero.
std::optional<Box> Engine::stretchedGlyph(const MathFont& font, int glyph, const LayoutContext& ctx,
                                          const InfoPtr& info, double size) {
  const GlyphMetrics& m = font.metrics(glyph);
  const double t = m.height + m.depth;
  if (t <= 0) return std::nullopt;
  const double s = ctx.scale(), u = unitsPerEm(font), k = size / (t * s);
  GlyphSource src{&font, glyph, Affine{s / u, 0, 0, -k * s / u, 0, -k * m.depth * s}};
  return Box(m.advance * s, size, 0, one(DisplayItem(ctx.color, info, PathItem::glyph(src))));
}

// Looks in the main font first, then in STIX Two, and finally sets the text as an ordinary symbol,
// which ignores the size. An empty text or "." yields only a narrow gap.
Box Engine::delimiter(std::u16string_view text, const LayoutContext& ctx, const InfoPtr& inf,
                      double size) {
  const double s = ctx.scale();
  if (text == u"." || text.empty()) return Box::space(0.12 * s);
  const std::uint32_t cp = delimiterCodePoint(text);
  std::optional<Box> box;
  if (int g = font_->glyph(cp)) {
    box = stretcher_.vertical(g, inf, size, s);
    // These bars are stretched only when the box misses the size clearly: at size 3 a box of 2
    // qualifies, as 2.4 is less than 3, but one of 2.6 does not.
    if ((cp == 0x23AA || cp == 0x23AE || cp == 0x23D0) && size > 1.2 * (box->height + box->depth) &&
        !font_->verticalStretch(g))
      if (auto st = stretchedGlyph(*font_, g, ctx, inf, size)) box = st;
  } else {
    const MathFont& stix = MathFont::stixTwo();
    if (int sg = stix.glyph(cp)) {
      box = Stretcher(stix).vertical(sg, inf, size, s);
      auto st = stix.verticalStretch(sg);
      if ((!st || st->parts.empty()) && size > 1.2 * (box->height + box->depth)) {
        // Starting from the largest variant keeps the distortion as small as possible.
        const int last = st && !st->variants.empty() ? st->variants.back().first : sg;
        if (auto sb = stretchedGlyph(stix, last, ctx, inf, size)) box = sb;
      }
    }
  }
  if (box) return centerOnAxis(*box, ctx).decorate(std::nullopt, ctx.color);
  OwnNodes own(*this);
  SymbolNode sym(inf->span.value_or(SourceSpan(0, 0)), std::u16string(text), AtomType::ord);
  return symbol(sym, ctx);
}

Box Engine::delimSize(const DelimSizeNode& node, const LayoutContext& ctx) {
  static const double kSizes[] = {0.0, 1.2, 1.8, 2.4, 3.0};
  // Size 0 and out-of-range values request height 0, which the unstretched glyph already
  // satisfies.
  const double size = node.size >= 0 && node.size <= 4 ? kSizes[node.size] : 0.0;
  return delimiter(node.delim, ctx, info(node), size * ctx.scale());
}

// Works in two passes, because the delimiters' size depends on the height of the body between
// them. Middle delimiters first enter the body as pieces with no box yet, and receive one once the
// size is known.
std::vector<Piece> Engine::leftRightPieces(const LeftRightNode& node, const LayoutContext& ctx) {
  std::vector<Piece> body;
  std::vector<std::pair<std::size_t, const MiddleNode*>> middles;
  if (node.body)
    for (const NodePtr& c : node.body->items) {
      if (auto* m = nodeAs<MiddleNode>(c.get())) {
        // An index is stored rather than a pointer, since body may reallocate as it grows.
        middles.emplace_back(body.size(), m);
        Piece p;
        p.type = AtomType::open;
        p.ctxScale = ctx.scale();
        p.ctxStyle = ctx.style;
        body.push_back(p);
        continue;
      }
      pieces(c, ctx, body);
    }
  double H = 0, D = 0;
  for (const Piece& p : body) {
    H = std::max(H, p.box.height);
    D = std::max(D, p.box.depth);
  }
  const double a = ctx.c(MathConst::axisHeight);
  // Delimiters are centred on the axis, so the side that reaches further from it sets the
  // half-height.
  const double delta = std::max(H - a, D + a);
  // These are TeX's two limits: cover 90.1 percent, or fall short by at most half a unit. At scale
  // 1, delta 1 gives max(1.802, 1.5) = 1.802, and delta 4 gives max(7.208, 7.5) = 7.5.
  const double size = std::max(0.901 * 2 * delta, 2 * delta - 0.5 * ctx.scale());
  for (const auto& [index, m] : middles) body[index].box = delimiter(m->delim, ctx, info(*m), size);
  auto make = [&](const std::optional<std::u16string>& text, AtomType t, int nesting) {
    Piece p;
    // A side without a delimiter is treated like ".", so it still yields a piece, and the nesting
    // values of 1 and -1 stay balanced.
    p.box = delimiter(text ? std::u16string_view(*text) : u".", ctx, info(node), size);
    p.type = t;
    p.nesting = nesting;
    p.ctxScale = ctx.scale();
    p.ctxStyle = ctx.style;
    return p;
  };
  std::vector<Piece> out;
  out.reserve(body.size() + 2);
  out.push_back(make(node.left, AtomType::open, 1));
  for (Piece& p : body) out.push_back(std::move(p));
  out.push_back(make(node.right, AtomType::close, -1));
  return out;
}

}  // namespace zeph::latex
