// Characters the math font has no glyph for, built from other glyphs: marked and enclosed
// characters, letter substitutes and vulgar fractions.
#include <algorithm>
#include <cmath>

#include "engine_impl.h"
#include "zeph_latex/font/math_font.h"

namespace zeph::latex {

// The ranges are inclusive and cover the Unicode combining blocks; the one for symbols stops at
// U+20F0, its last assigned mark.
bool isCombiningMark(std::uint32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20F0) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

namespace {

// U+20E1 is left out because it is an arrow placed above the base. A code added here also needs a
// case in Engine::enclosed, whose default branch draws a rounded square.
bool enclosing(std::uint32_t c) {
  return c == 0x20DD || c == 0x20DE || c == 0x20DF || c == 0x20E0 || c == 0x20E2 || c == 0x20E3 ||
         c == 0x20E4;
}

// Marks struck through the base. Engine::marked centres them on the base and leaves their height
// alone, while other marks go to the accent position.
bool overlay(std::uint32_t c) {
  return (c >= 0x334 && c <= 0x338) || c == 0x20D2 || c == 0x20D3 || (c >= 0x20D8 && c <= 0x20DA) ||
         c == 0x20E5 || c == 0x20E6 || c == 0x20EA || c == 0x20EB;
}

// A circle of four cubic quarters (kappa 0.5523).
void circle(PathCommands& out, double cx, double cy, double r) {
  const double k = 0.5522847498 * r;
  out.push_back(PathCommand::moveTo(cx + r, cy));
  out.push_back(PathCommand::cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r));
  out.push_back(PathCommand::cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy));
  out.push_back(PathCommand::cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r));
  out.push_back(PathCommand::cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy));
  out.push_back(PathCommand::closePath());
}

// A quarter arc from (x0, y0) to (x1, y1) bulging outward: the control points lie on the
// horizontal through the start when `horizontalFirst`, else on its vertical.
void quarter(PathCommands& out, double x0, double y0, double x1, double y1, bool horizontalFirst) {
  // The start point is not emitted, so it must already be the path's current point. From (0, 0) to
  // (1, 1) with horizontalFirst the controls are about (0.55, 0) and (1, 0.45): the curve leaves
  // horizontally and arrives vertically.
  constexpr double k = 0.5522847498;
  if (horizontalFirst)
    out.push_back(PathCommand::cubicTo(x0 + (x1 - x0) * k, y0, x1, y1 - (y1 - y0) * k, x1, y1));
  else
    out.push_back(PathCommand::cubicTo(x0, y0 + (y1 - y0) * k, x1 - (x1 - x0) * k, y1, x1, y1));
}

}  // namespace

// Lays out cps[0] as the base and applies the remaining marks in order, each to the result so far,
// so a second accent stacks on the first. cps must not be empty.
Box Engine::marked(const SymbolNode& node, const std::vector<std::uint32_t>& cps,
                   const LayoutContext& ctx) {
  Box cur;
  {
    OwnNodes own(*this);
    SymbolNode base(node.span, fromCodePoint(cps[0]), node.atom);
    cur = symbol(base, ctx);
  }
  const double em = ctx.scale();
  const MathFont& stix = MathFont::stixTwo();
  for (std::size_t i = 1; i < cps.size(); ++i) {
    const std::uint32_t m = cps[i];
    if (enclosing(m)) {
      // Later marks see the enclosure as their base, with its larger size.
      cur = enclosed(cur, m, node, ctx);
      continue;
    }
    // Glyph index and metrics belong to one font, so f and g must change together when the
    // fallback is taken.
    const MathFont* f = font_;
    int g = f->glyph(m);
    if (!g && font_ != &stix) {
      f = &stix;
      g = f->glyph(m);
    }
    if (!g) continue;  // no font has the mark: the base alone
    Box mark = Stretcher(*f).glyphBox(g, info(node), em).decorate(std::nullopt, ctx.color);
    const GlyphMetrics& mm = f->metrics(g);
    double x, y = 0;
    if (overlay(m)) {
      // Overlay glyphs may have ink left of their origin, so the ink centre is aligned and not the
      // advance. With ink from -0.4 to 0 em on a base 0.6 em wide, x is 0.3 + 0.2 = 0.5 em.
      x = cur.width / 2 - (mm.inkLeft + mm.inkRight) / 2 * em;
    } else {
      // Puts the mark's accent point over the base's, which lies accentShift away from the middle
      // of the box.
      x = cur.width / 2 + cur.accentShift - mm.topAccent * em;
      // Accents are drawn to fit over x-height letters, so a taller base lifts them by the excess;
      // y grows downward. A base 0.7 em high with x-height 0.45 em gives y = -0.25 em. Marks with
      // next to no height above the baseline hang below and stay at 0.
      if (mm.height > 0.05) y = -std::max(0.0, cur.height - f->xHeight() * em);
    }
    // The item list is held by shared pointer and other boxes may hold it too, so it is copied
    // before the mark is added.
    auto items = std::make_shared<std::vector<DisplayItem>>(*cur.items);
    mark.appendItemsAt(*items, x, y);
    // The width stays that of the base, so marks do not change the spacing. A negative y adds to
    // the height and takes from the depth.
    cur = Box(cur.width, std::max(cur.height, mark.height - y), std::max(cur.depth, mark.depth + y),
              std::move(items), cur.italic, cur.accentShift);
  }
  return cur;
}

Box Engine::enclosed(const Box& box, std::uint32_t cp, const SymbolNode& node,
                     const LayoutContext& ctx) {
  const double t = ctx.c(MathConst::fractionRuleThickness), em = ctx.scale();
  const double w = box.width, H = box.height, D = box.depth, g = 0.12 * em;
  // Half the larger side of the content plus the gap. For w = 0.5, H = 0.7, D = 0 and em = 1 this
  // is 0.35 + 0.12 = 0.47, and cy is -0.35, above the baseline.
  const double R = std::max(w / 2, (H + D) / 2) + g;
  const double cx = w / 2 + g, cy = (D - H) / 2;
  PathCommands cmds;
  // Half extents of the outline about (cx, cy). A case that draws beyond R must raise them,
  // because the final box is computed from them.
  double hx = R, hy = R;
  // Runs clockwise on screen from the left end of the top edge. Corners alternate the last
  // argument of quarter() so that an arc leaves along the edge just drawn; q = 0 gives sharp
  // corners.
  auto square = [&](double q) {
    cmds.push_back(PathCommand::moveTo(cx - R + q, cy - R));
    cmds.push_back(PathCommand::lineTo(cx + R - q, cy - R));
    if (q > 0) quarter(cmds, cx + R - q, cy - R, cx + R, cy - R + q, true);
    cmds.push_back(PathCommand::lineTo(cx + R, cy + R - q));
    if (q > 0) quarter(cmds, cx + R, cy + R - q, cx + R - q, cy + R, false);
    cmds.push_back(PathCommand::lineTo(cx - R + q, cy + R));
    if (q > 0) quarter(cmds, cx - R + q, cy + R, cx - R, cy + R - q, true);
    cmds.push_back(PathCommand::lineTo(cx - R, cy - R + q));
    if (q > 0) quarter(cmds, cx - R, cy - R + q, cx - R + q, cy - R, false);
    cmds.push_back(PathCommand::closePath());
  };
  switch (cp) {
    case 0x20DD:
    case 0x20E0: {
      const double o = 1.1 * R;
      circle(cmds, cx, cy, o);
      if (cp == 0x20E0) {
        // 0.7071 is the cosine of 45 degrees, so both ends of the stroke, upper left to lower
        // right, lie on the circle.
        cmds.push_back(PathCommand::moveTo(cx - 0.7071 * o, cy - 0.7071 * o));
        cmds.push_back(PathCommand::lineTo(cx + 0.7071 * o, cy + 0.7071 * o));
      }
      hx = hy = o;
      break;
    }
    case 0x20DE:
      square(0);
      break;
    case 0x20DF: {
      const double o = 1.4 * R;
      cmds = {PathCommand::moveTo(cx, cy - o), PathCommand::lineTo(cx + o, cy),
              PathCommand::lineTo(cx, cy + o), PathCommand::lineTo(cx - o, cy),
              PathCommand::closePath()};
      hx = hy = o;
      break;
    }
    case 0x20E4: {
      const double o = 1.3 * R;
      cmds = {PathCommand::moveTo(cx, cy - o), PathCommand::lineTo(cx + 1.5 * R, cy + 0.75 * o),
              PathCommand::lineTo(cx - 1.5 * R, cy + 0.75 * o), PathCommand::closePath()};
      hx = 1.5 * R;
      // The apex reaches o above the centre and the base 0.75 * o below it; the larger reach is
      // used on both sides.
      hy = o;
      break;
    }
    default: {  // U+20E2, U+20E3
      const double q = 0.25 * R;
      square(q);
      if (cp == 0x20E3) {
        cmds.push_back(PathCommand::moveTo(cx - R + q, cy + 0.85 * R));
        cmds.push_back(PathCommand::lineTo(cx + R - q, cy + 0.85 * R));
      }
    }
  }
  // hx is at least R, and R is at least w / 2 + g, so this comes to 2 * (hx + t).
  const double W = 2 * (g + std::max(w / 2, hx - g) + t);
  auto items = std::make_shared<std::vector<DisplayItem>>();
  box.appendItemsAt(*items, (W - w) / 2, 0);
  PathItem outline;
  PathCommands moved;
  // The outline was built around a provisional cx; this moves it to the middle of the final width,
  // where the content was placed as well.
  for (const PathCommand& c : cmds) moved.push_back(movedCommand(c, W / 2 - cx, 0));
  outline.commands = std::make_shared<const PathCommands>(std::move(moved));
  outline.stroke = t;
  outline.fill = false;
  items->emplace_back(ctx.color, info(node), std::move(outline));
  // Continuing the example for U+20DE with t = 0.04, the height is 0.47 + 0.35 + 0.04 = 0.86 and
  // the depth -0.35 + 0.47 + 0.04 = 0.16.
  return Box(W, std::max(H, hy - cy + t), std::max(D, cy + hy + t), std::move(items));
}

std::optional<Box> Engine::substitute(std::uint32_t cp, const SymbolNode& node,
                                      const LayoutContext& ctx) {
  // A code point that wideForm maps ends here, even when glyphOf finds nothing for it, and does
  // not reach the cases below.
  if (auto w = wideForm(cp)) return glyphOf(node, *w, ctx);
  auto letter = [&](std::uint32_t c) { return glyphOf(node, c, ctx); };
  switch (cp) {
    case 0x37B:
    case 0x2184:
    case 0x3FD:
    case 0x2183: {
      auto b = letter(cp == 0x37B || cp == 0x2184 ? 'c' : 'C');
      if (!b) return std::nullopt;
      return reflect(*b);
    }
    case 0x37F:
      return letter('J');
    case 0x3F2:
      return letter('c');
    case 0x3F3:
      return letter('j');
    case 0x3F9:
      return letter('C');
    case 0x2094:
      return subscriptLetter(node, ctx);
    case 0x2150:
      return vulgarFraction(u"1", u"7", node, ctx);
    case 0x2151:
      return vulgarFraction(u"1", u"9", node, ctx);
    case 0x2152:
      return vulgarFraction(u"1", u"10", node, ctx);
    // The empty denominator yields an empty box and not a failure, so the result ends after the
    // slash.
    case 0x215F:
      return vulgarFraction(u"1", u"", node, ctx);
    case 0x2189:
      return vulgarFraction(u"0", u"3", node, ctx);
    case 0x3000:
      return Box::space(ctx.scale());
    case 0x218A:
    case 0x218B: {
      const int g = font_->glyph(cp == 0x218A ? '2' : '3');
      if (!g) return std::nullopt;
      const GlyphMetrics& m = font_->metrics(g);
      const double s = ctx.scale(), u = 1.0 / font_->em(1.0);
      const double W = m.advance * s, h = m.height * s, d = m.depth * s;
      // Turned by 180 degrees about the middle of its box.
      const Affine turn{-1, 0, 0, -1, W, d - h};
      // fontToLayout acts first, then turn maps y to d - h - y. The top at -h goes to d and the
      // bottom at d goes to -h, so the box keeps its height and depth.
      GlyphSource src{font_, g, turn.times(Affine::fontToLayout(s, u, 0, 0))};
      auto items = std::make_shared<std::vector<DisplayItem>>();
      items->emplace_back(ctx.color, info(node), PathItem::glyph(src));
      return Box(W, h, d, std::move(items));
    }
    default:
      break;
  }
  if (cp >= 0x2160 && cp <= 0x217F) {
    static const char16_t* kRoman[] = {u"I",  u"II", u"III", u"IV",  u"V", u"VI", u"VII", u"VIII",
                                       u"IX", u"X",  u"XI",  u"XII", u"L", u"C",  u"D",   u"M"};
    // The range starts at a multiple of 16, so the low four bits index the table for both cases:
    // U+2168 gives 8, "IX", and U+217C gives 12, "L", which is then lowered.
    std::u16string text = kRoman[cp & 15];
    if (cp >= 0x2170)
      for (char16_t& c : text) c = static_cast<char16_t>(c - u'A' + u'a');
    return uprightLetters(text, node, ctx);
  }
  if (cp >= 0x1EE00 && cp <= 0x1EEBB) {
    // Indexed by the low five bits of the offset, so the order must follow the code points; every
    // group of 32 repeats the same letters in another style.
    static const char16_t kLetters[] = {0x627, 0x628, 0x62C, 0x62F, 0x647, 0x648, 0x632, 0x62D,
                                        0x637, 0x64A, 0x643, 0x644, 0x645, 0x646, 0x633, 0x639,
                                        0x641, 0x635, 0x642, 0x631, 0x634, 0x62A, 0x62B, 0x62E,
                                        0x630, 0x636, 0x638, 0x63A, 0x66E, 0x6BA, 0x6A1, 0x66F};
    const std::uint32_t k = cp - 0x1EE00;
    std::u16string text(1, kLetters[k & 31]);
    // U+1EE21 has offset 33: letter 1 in group 1, the initial forms. The joiner after or before
    // the letter makes the shaper pick a connected form, and the tatweel stretches it. Other
    // groups fall back to the plain letter.
    switch (k / 32) {
      case 1:
        text += u'\u200D';
        break;
      case 2:
        text.insert(text.begin(), u'\u200D');
        break;
      case 3:
        text += u'\u0640';
        break;
      default:
        break;
    }
    return shapeText(text, ctx.textFont, ctx, info(node));
  }
  return std::nullopt;
}

// Takes the schwa from STIX Two at 0.65 size and shifts it so that its top meets that of the
// font's own subscript a, or three quarters of the x-height if that glyph is missing.
std::optional<Box> Engine::subscriptLetter(const SymbolNode& node, const LayoutContext& ctx) {
  const MathFont& stix = MathFont::stixTwo();
  const int g = stix.glyph(0x259);
  if (!g) return std::nullopt;
  const double em = ctx.scale();
  Box b = Stretcher(stix).glyphBox(g, info(node), 0.65 * em);
  const int a = font_->glyph(0x2090);
  const double top = a ? font_->metrics(a).height : 0.75 * font_->xHeight();
  return b.raise((top - stix.metrics(g).height * 0.65) * em).decorate(std::nullopt, ctx.color);
}

std::optional<Box> Engine::vulgarFraction(std::u16string_view num, std::u16string_view den,
                                          const SymbolNode& node, const LayoutContext& ctx) {
  const double em = ctx.scale();
  // One missing digit fails the whole fraction, so no partial fraction is returned.
  auto digits = [&](std::u16string_view text) -> std::optional<Box> {
    std::vector<Box> boxes;
    for (char16_t c : text) {
      const int g = font_->glyph(c);
      if (!g) return std::nullopt;
      boxes.push_back(stretcher_.glyphBox(g, info(node), 0.6 * em));
    }
    return Box::hbox(boxes);
  };
  int slash = font_->glyph(0x2044);
  if (!slash) slash = font_->glyph('/');
  auto n = digits(num), d = digits(den);
  if (!n || !d || !slash) return std::nullopt;
  // The numerator is raised, the denominator stays on the baseline, and the negative spaces tuck
  // both under the full-size slash.
  return Box::hbox({n->raise(0.33 * em), Box::space(-0.08 * em),
                    stretcher_.glyphBox(slash, info(node), em), Box::space(-0.08 * em), *d})
      .decorate(std::nullopt, ctx.color);
}

// Looks up the characters as they are, one UTF-16 unit at a time, so text must stay within the
// basic plane. The first missing glyph abandons the whole string.
std::optional<Box> Engine::uprightLetters(std::u16string_view text, const SymbolNode& node,
                                          const LayoutContext& ctx) {
  std::vector<Box> boxes;
  for (char16_t c : text) {
    const int g = font_->glyph(c);
    if (!g) return std::nullopt;
    boxes.push_back(stretcher_.glyphBox(g, info(node), ctx.scale()));
  }
  return Box::hbox(boxes).decorate(std::nullopt, ctx.color);
}

}  // namespace zeph::latex
