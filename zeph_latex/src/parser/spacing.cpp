// Spaces, kerns, glue, fills, rules and break penalties.

#include <charconv>
#include <cmath>

#include "parser/handlers.h"

namespace zeph::latex {

namespace {

// An empty width is passed by h_interwordSpace alone; the other callers give a definite one, if
// need be zero.
std::shared_ptr<SpaceNode> makeSpace(SourceSpan span, std::optional<Dimension> width,
                                     SpaceKind kind, std::u16string cmd) {
  auto s = newNode<SpaceNode>(span);
  s->width = width;
  s->spaceKind = kind;
  s->cmd = std::move(cmd);
  return s;
}

// Infinite glue with no natural length becomes one or more fills.
NodePtr fills(const Token& t, const TexGlue& g) {
  // A null result means "not a fill", and h_kern and h_hspace then use the natural length. "0pt
  // plus 1fil" passes; "2pt plus 1fil" does not, because its natural length would be lost.
  if (g.stretchOrder < 1 || !(g.stretch > 0) || !g.natural.isZero()) return nullptr;
  long long n = roundSaturating(g.stretch);
  // A small factor such as 0.3 rounds to 0 and is raised to one fill; a huge one is held at ten so
  // it cannot build a huge row.
  n = std::clamp(n, 1LL, 10LL);
  NodePtr one = makeSpace(t.span, Dimension(1, LengthUnit::em), SpaceKind::fixed,
                          g.stretchOrder == 1 ? u"\\hfil" : u"\\hfill");
  if (n == 1) return one;
  // The row holds the same node n times, not n copies, so changing one item would change them all.
  NodeList items(static_cast<std::size_t>(n), one);
  return makeRow(t.span, std::move(items));
}

// A decimal integer that fits an int; none otherwise (an overflow is no integer).
std::optional<int> intOf(std::u16string_view text) {
  std::string a;
  for (char16_t c : text) {
    // Refusing non-ASCII units keeps the narrowing cast below from turning some other character
    // into a digit.
    if (c > 0x7F) return std::nullopt;
    a.push_back(static_cast<char>(c));
  }
  if (a.empty()) return std::nullopt;
  // std::from_chars takes a leading minus but no plus, so "+7" has to lose its sign first.
  if (a[0] == '+') a.erase(0, 1);
  int v = 0;
  auto r = std::from_chars(a.data(), a.data() + a.size(), v);
  // The pointer test rejects trailing text as in "12x", and the error code rejects values out of
  // range such as 2147483648.
  if (r.ec != std::errc() || r.ptr != a.data() + a.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int> parseInt32(std::u16string_view text) {
  return intOf(text);
}

const std::vector<std::pair<std::u16string_view, Dimension>>& fixedSpaceWidths() {
  static const std::vector<std::pair<std::u16string_view, Dimension>> v{
      {u"\\,", Dimension(3, LengthUnit::mu)},
      {u"\\:", Dimension(4, LengthUnit::mu)},
      {u"\\>", Dimension(4, LengthUnit::mu)},
      {u"\\;", Dimension(5, LengthUnit::mu)},
      {u"\\!", Dimension(-3, LengthUnit::mu)},
      {u"\\negmedspace", Dimension(-4, LengthUnit::mu)},
      {u"\\negthickspace", Dimension(-5, LengthUnit::mu)},
      {u"\\quad", Dimension(1, LengthUnit::em)},
      {u"\\qquad", Dimension(2, LengthUnit::em)},
      {u"\\enspace", Dimension(0.5, LengthUnit::em)},
      {u"\\enskip", Dimension(0.5, LengthUnit::em)}};
  return v;
}

NodePtr h_fixedSpace(LatexParser& p, const Token& t) {
  const auto& n = t.text;
  // The short commands are tied to a mu register that a document may set. Names such as \quad have
  // none and go straight to the table.
  std::u16string_view reg = n == u"\\," || n == u"\\!"   ? u"\\thinmuskip"
                            : n == u"\\:" || n == u"\\>" ? u"\\medmuskip"
                            : n == u"\\;"                ? u"\\thickmuskip"
                                                         : u"";
  if (!reg.empty()) {
    if (auto d = p.lengthSet(reg)) {
      // The register value wins over the table, and \! uses it negated: with \thinmuskip at 6mu,
      // \! gives -6mu. The node is then recorded as \mskip.
      return makeSpace(t.span, n == u"\\!" ? -*d : *d, SpaceKind::fixed, u"\\mskip");
    }
  }
  for (const auto& [name, width] : fixedSpaceWidths()) {
    if (name == n) return makeSpace(t.span, width, SpaceKind::fixed, n);
  }
  // A name missing from the table still yields a node, with zero width and its own command.
  return makeSpace(t.span, Dimension(0, LengthUnit::em), SpaceKind::fixed, n);
}

NodePtr h_interwordSpace(LatexParser&, const Token& t) {
  return makeSpace(t.span, std::nullopt,
                   t.text == u"\\nobreakspace" ? SpaceKind::nonBreaking : SpaceKind::interword,
                   t.text);
}

// The 1em here matches the width fills gives each of its nodes, so \hfill and an equivalent \hskip
// measure the same.
NodePtr h_fill(LatexParser&, const Token& t) {
  return makeSpace(t.span, Dimension(1, LengthUnit::em), SpaceKind::fixed, t.text);
}

NodePtr h_zeroFill(LatexParser&, const Token& t) {
  return makeSpace(t.span, Dimension(0, LengthUnit::em), SpaceKind::fixed, t.text);
}

NodePtr h_kern(LatexParser& p, const Token& t) {
  const bool glue = t.text == u"\\hskip" || t.text == u"\\mskip";
  auto g = p.lengthArg(t, false, glue);
  std::optional<Dimension> d;
  if (g) {
    // Tested before the natural length is used, since that is zero for a fill and the stretch
    // would vanish.
    if (NodePtr f = fills(t, *g)) return f;
    d = p.clampSize(g->natural.toDimension(), &t);
  }
  if (d) {
    // A wrong unit is just reported through nonstrict; the space is still built with the length as
    // read.
    const bool wantsMu = t.text == u"\\mkern" || t.text == u"\\mskip";
    const bool isMu = d->unit == LengthUnit::mu;
    if (wantsMu && !isMu) {
      p.nonstrict("muUnit", t.text + u" expects mu units", t.span);
    } else if (!wantsMu && isMu) {
      p.nonstrict("muUnit", t.text + u" does not accept mu units; use \\mkern", t.span);
    }
  }
  return makeSpace(t.span, d.value_or(Dimension(0, LengthUnit::pt)), SpaceKind::fixed, t.text);
}

NodePtr h_hspace(LatexParser& p, const Token& t) {
  // The star is dropped, so \hspace*{1em} and \hspace{1em} give the same node.
  if (isChar(p.x_->peekRaw(), u'*')) p.x_->popRaw();
  auto g = p.lengthArg(t);
  std::optional<Dimension> d;
  if (g) {
    if (NodePtr f = fills(t, *g)) return f;
    d = p.clampSize(g->natural.toDimension(), &t);
  }
  return makeSpace(t.span, d.value_or(Dimension(0, LengthUnit::pt)), SpaceKind::fixed, u"\\hspace");
}

NodePtr h_vspace(LatexParser& p, const Token& t) {
  if (isChar(p.x_->peekRaw(), u'*')) p.x_->popRaw();
  auto d = p.sizeArg(t);
  return makeSpace(t.span, d.value_or(Dimension(0, LengthUnit::pt)), SpaceKind::fixed, u"\\vspace");
}

// Unlike h_kern this has no fill case: the stretch is dropped and the natural length kept. The
// node carries \vspace, as from h_vspace.
NodePtr h_vskip(LatexParser& p, const Token& t) {
  auto g = p.lengthArg(t, false, true);
  std::optional<Dimension> d;
  if (g) d = p.clampSize(g->natural.toDimension(), &t);
  return makeSpace(t.span, d.value_or(Dimension(0, LengthUnit::pt)), SpaceKind::fixed, u"\\vspace");
}

// With a shift of -0.36em, the 1.2em line reaches 0.36em below the baseline and 0.84em above it.
NodePtr h_vline(LatexParser&, const Token& t) {
  auto r = newNode<RuleNode>(t.span);
  r->width = Dimension(0.4, LengthUnit::pt);
  r->height = Dimension(1.2, LengthUnit::em);
  r->shift = Dimension(-0.36, LengthUnit::em);
  return r;
}

NodePtr h_texRule(LatexParser& p, const Token& t) {
  const bool v = t.text == u"\\vrule";
  // Defaults for sides not given: \vrule is 0.4pt wide and 0.75em + 0.25em = 1em tall in total,
  // \hrule is 1em wide and 0.4pt tall.
  const TexLength defW = v ? TexLength::of(LengthUnit::pt, 0.4) : TexLength::of(LengthUnit::em, 1);
  const TexLength defH =
      v ? TexLength::of(LengthUnit::em, 0.75) : TexLength::of(LengthUnit::pt, 0.4);
  const TexLength defD = v ? TexLength::of(LengthUnit::em, 0.25) : TexLength::of(LengthUnit::pt, 0);
  std::optional<TexLength> w, h, d;
  auto read = [&](std::optional<TexLength>& side) {
    auto g = p.lengthArg(t);
    if (g) {
      side = TexLength::fromDimension(p.clampSize(g->natural.toDimension(), &t));
    } else {
      // A side named twice takes its last reading, and a failed reading brings back the default
      // even if an earlier one succeeded.
      side.reset();
    }
  };
  try {
    TexScanner sc(*p.x_);
    for (int guard = 0; guard < 1000 && !p.aborted_; ++guard) {
      if (sc.keyword(u"width")) {
        read(w);
      } else if (sc.keyword(u"height")) {
        read(h);
      } else if (sc.keyword(u"depth")) {
        read(d);
      } else {
        break;
      }
    }
  } catch (const LimitExceeded& limit) {
    // The limit is turned into an abort of the parser, and the rule is still built from the sides
    // read so far.
    p.abort(limit);
  }
  TexLength width = w.value_or(defW), height = h.value_or(defH), depth = d.value_or(defD);
  auto r = newNode<RuleNode>(t.span);
  r->width = width.toDimension();
  // The node's height covers height and depth together, and the negative shift lowers it by the
  // depth. The two must change together.
  r->height = (height + depth).toDimension();
  r->shift = -depth.toDimension();
  return r;
}

NodePtr h_linebreak(LatexParser& p, const Token& t) {
  static const int penalties[] = {0, 51, 151, 301, 10000};
  std::u16string arg = trim(p.rawStringArg(true));
  // A missing or non-numeric argument counts as 4, and others are clamped to the table:
  // \linebreak[2] gives -151, \linebreak[9] gives -10000. In TeX, 10000 forbids a break and -10000
  // forces one.
  int level = 4;
  if (auto v = intOf(arg)) level = std::clamp(*v, 0, 4);
  auto b = newNode<BreakNode>(t.span);
  b->penalty = t.text == u"\\linebreak" ? -penalties[level] : penalties[level];
  b->cmd = t.text;
  return b;
}

NodePtr h_penalty(LatexParser& p, const Token& t) {
  p.skipSpaces();
  std::u16string digits;
  for (;;) {
    Token c = p.peek();
    if (c.kind != TokenKind::character || c.noexpand || c.text.size() != 1) break;
    char16_t ch = c.text[0];
    if (ch != u'-' && ch != u'+' && (ch < u'0' || ch > u'9')) break;
    p.drop();
    // The plus sign is consumed but not stored, while a minus is kept for intOf to judge.
    if (ch != u'+') digits.push_back(ch);
    // A run longer than any integer is no integer; stop collecting, keep consuming.
    if (digits.size() > 24) digits.resize(24);
  }
  if (auto v = intOf(digits)) {
    auto b = newNode<BreakNode>(t.span);
    b->penalty = *v;
    b->cmd = u"\\penalty";
    return b;
  }
  Token next = p.peek();
  // With the input at its end the result is an incomplete node; with another token waiting it is
  // an error.
  if (next.kind == TokenKind::eof) {
    p.incomplete(u"a number after \\penalty", t.span);
    return makeIncomplete(t.span);
  }
  return p.errorNode("invalidPenalty", u"\\penalty needs a number", t);
}

}  // namespace zeph::latex
