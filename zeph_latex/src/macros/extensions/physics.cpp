// The physics package: brackets, operators, derivatives, Dirac notation and matrices.
#include <charconv>

#include <algorithm>

#include "macros/extensions/package.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex::pkg {

namespace {

using S = std::u16string;
// Four optional-token arguments, one flag each, in the same order as the names in bigAt. Any
// signature that contains them has its later arguments shifted by four positions.
constexpr const char16_t* kSizes = u"t\\big t\\Big t\\bigg t\\Bigg";

// Looks at the four flags from position `first` and returns the name for the first one set. The
// pointer refers to a static array, so it stays valid after the call. A null result means that no
// size was given, and braces then falls back to \left and \right.
const S* bigAt(const Args& a, std::size_t first) {
  static const S names[4] = {u"\\big", u"\\Big", u"\\bigg", u"\\Bigg"};
  for (std::size_t k = 0; k < 4; ++k)
    if (a.flag(first + k)) return &names[k];
  return nullptr;
}

// Puts the size flags between `head` and `tail`, with a space where a part is present. For
// example, sig(u"s", u"m m") places the star at 0, the sizes at 1 to 4 and the mandatory arguments
// at 5 and 6. With an empty head the sizes start at 0 and the tail at 4.
S sig(std::u16string_view head, std::u16string_view tail) {
  S s(head);
  if (!s.empty()) s += u' ';
  s += kSizes;
  if (!tail.empty()) s += u' ';
  s += tail;
  return s;
}

// An argument as the only piece, copied once (a braced list would copy it twice).
Pieces onePiece(const MacroArgument& a) {
  Pieces p;
  p.reserve(1);
  p.emplace_back(a);
  return p;
}

// The delimiters are captured by value because the macro outlives this call. The indices follow
// from sig: star 0, sizes from 1, content 5.
MacroPtr bracesCommand(S open, S close) {
  return xparse(sig(u"s", u"m"), [=](const Args& a) {
    return braces(a.flag(0), bigAt(a, 1), open, close, onePiece(a[5]));
  });
}

// Same layout as bracesCommand, but with two mandatory arguments at 5 and 6, which are joined by a
// comma inside one pair of brackets.
MacroPtr pairCommand(S open, S close) {
  return xparse(sig(u"s", u"m m"), [=](const Args& a) {
    return braces(a.flag(0), bigAt(a, 1), open, close, {a[5], S(u","), a[6]});
  });
}

// The first group present, tried in the order braces, square brackets, parentheses, bars, becomes
// the content of the sized delimiters. Groups later in that order were already consumed by the
// signature, so they are handed to grp with their own delimiters to be written after it. For
// \qty\big[x](y), x gets \bigl\lbrack and \bigr\rbrack, and y goes to grp with round brackets.
Pieces quantity(const Args& a) {
  const S* size = bigAt(a, 0);
  const MacroArgument *g = a.opt(4), *o = a.opt(5), *p = a.opt(6), *b = a.opt(7);
  Pieces r;
  if (g) {
    r = braces(false, size, u"\\lbrace", u"\\rbrace", {*g});
    add(r, grp(o, u"[", u"]"));
    add(r, grp(p, u"(", u")"));
    add(r, grp(b, u"|", u"|"));
  } else if (o) {
    r = braces(false, size, u"\\lbrack", u"\\rbrack", {*o});
    add(r, grp(p, u"(", u")"));
    add(r, grp(b, u"|", u"|"));
  } else if (p) {
    r = braces(false, size, u"(", u")", {*p});
    add(r, grp(b, u"|", u"|"));
  } else if (b) {
    r = braces(false, size, u"\\lvert", u"\\rvert", {*b});
  } else {
    // With no group at all, an empty pair of parentheses is written and the size is not used.
    r = {S(u"()")};
  }
  return r;
}

// Sets `arg` before a tall bar. The \vphantom{\int} gives the bar at least the height of an
// integral sign. When starred, the argument is smashed inside the delimiters so that it cannot
// stretch them, and a \vphantom copy in front keeps its height in the line. An `open` of "." gives
// an invisible left delimiter.
Pieces evalBar(bool starred, std::u16string_view open, const MacroArgument& arg) {
  Pieces r;
  if (starred) r = {S(u"\\vphantom{"), arg, S(u"}")};
  r.push_back(S(u"\\left") + S(open));
  if (starred) {
    add(r, {S(u"\\smash{"), arg, S(u"}")});
  } else {
    r.push_back(arg);
  }
  r.push_back(S(u"\\vphantom{\\int}\\right\\rvert"));
  return r;
}

// Reads the signature "s g d[| d(|", whose last two groups open with a bracket and close with a
// bar. As in quantity, the first group present is the main one and the others follow it.
Pieces evaluated(const Args& a) {
  bool st = a.flag(0);
  const MacroArgument *g = a.opt(1), *sq = a.opt(2), *pa = a.opt(3);
  Pieces r;
  if (g) {
    r = evalBar(st, u".", *g);
    add(r, grp(sq, u"[", u"|"));
    add(r, grp(pa, u"(", u"|"));
  } else if (sq) {
    // The opening bracket was removed as a delimiter when the argument was read, so it is passed
    // on to be drawn again. For example, \eval[x| becomes \left[x and then the closing bar.
    r = evalBar(st, u"[", *sq);
    add(r, grp(pa, u"(", u"|"));
  } else if (pa) {
    r = evalBar(st, u"(", *pa);
  } else {
    // With nothing to evaluate, a lone bar of integral height is drawn. The \mathopen{}\mathclose
    // wrapper gives it the spacing of a closing delimiter.
    r = {S(u"\\mathopen{}\\mathclose{\\left.\\vphantom{\\int}\\right\\rvert}")};
  }
  return r;
}

// `fb` chooses how a square or round group is set: true goes through fbraces, which gives
// closing-delimiter spacing, and false uses plain \left and \right, which TeX spaces as an inner
// formula.
MacroPtr vectorOperator(S symbol, bool fb) {
  return xparse(u"g o d()", [=](const Args& a) {
    const MacroArgument *g = a.opt(0), *o = a.opt(1), *p = a.opt(2);
    Pieces r;
    if (g) {
      // A braced argument follows the symbol without visible brackets, so \grad{f} gives the nabla
      // and then f. This differs from opbracesPieces, which draws the braces.
      r = {symbol, *g};
      add(r, grp(o, u"[", u"]"));
      add(r, grp(p, u"(", u")"));
    } else if (o) {
      r = fb ? fbraces(false, nullptr, u"\\lbrack", u"\\rbrack", symbol, {*o})
             : Pieces{symbol, S(u"\\left["), *o, S(u"\\right]")};
      add(r, grp(p, u"(", u")"));
    } else if (p) {
      r = fb ? fbraces(false, nullptr, u"\\lparen", u"\\rparen", symbol, {*p})
             : Pieces{symbol, S(u"\\left("), *p, S(u"\\right)")};
    } else {
      r = {symbol};
    }
    return r;
  });
}

// `a` holds "g o d()" from position `at`.
Pieces opbracesPieces(const S& op, const Args& a, std::size_t at) {
  // One group at most gets growing delimiters, chosen in the order braces, brackets, parentheses.
  // The groups after it go to grp. A braced group is drawn with visible braces, and without any
  // group the operator stands alone.
  const MacroArgument *g = a.opt(at), *o = a.opt(at + 1), *p = a.opt(at + 2);
  Pieces r;
  if (g) {
    r = fbraces(false, nullptr, u"\\lbrace", u"\\rbrace", op, {*g});
    add(r, grp(o, u"[", u"]"));
    add(r, grp(p, u"(", u")"));
  } else if (o) {
    r = fbraces(false, nullptr, u"\\lbrack", u"\\rbrack", op, {*o});
    add(r, grp(p, u"(", u")"));
  } else if (p) {
    r = fbraces(false, nullptr, u"\\lparen", u"\\rparen", op, {*p});
  } else {
    r = {op};
  }
  return r;
}

// `a` holds "o d()" from position `at`.
Pieces trigPieces(const S& name, const Args& a, std::size_t at) {
  // The square bracket group is an exponent only if parentheses follow. \sin[2](x) gives the name,
  // ^{2} and then (x), whereas in \sin[2]x the [2] is passed to grp as an ordinary bracket, since
  // it may be the real argument.
  const MacroArgument *o = a.opt(at), *p = a.opt(at + 1);
  Pieces r{name};
  if (p) {
    if (o) add(r, {S(u"^{"), *o, S(u"}")});
    add(r, argParens({*p}));
  } else {
    add(r, grp(o, u"[", u"]"));
  }
  return r;
}

// Reads an operator argument and then acts as the command `form` builds.
MacroPtr withOperatorArgument(std::u16string_view sigText,
                              Pieces (*form)(const S&, const Args&, std::size_t)) {
  // The view is copied into a string that the lambda owns, because the macro runs long after the
  // caller's text may have gone.
  S sigCopy(sigText);
  return std::make_shared<FunctionMacro>([sigCopy, form](MacroExpander& ex, const Token& cmd) {
    // The operator has to be read before the signature, since it comes first in the input. `end`
    // starts at the further of the command's end and the operator's end, so the output covers
    // both.
    MacroArgument op = ex.readArgument();
    int end = std::max(cmd.span.end, op.end);
    // If the operator is incomplete, what was read is output as it is and no further arguments are
    // read.
    if (op.incomplete) return out(cmd, end, {op}, &ex);
    Args a = readArgs(ex, sigCopy, end);
    // The operator is not part of `a`, so the groups that `form` looks up start at position 0.
    return out(cmd, end, form(text(op), a, 0), &ex);
  });
}

// The star removes only the leading space: \qif gives \quad\text{if}\quad and \qif* gives
// \text{if}\quad.
MacroPtr qword(S word) {
  return xparse(u"s", [=](const Args& a) {
    Pieces r;
    if (!a.flag(0)) r.push_back(S(u"\\quad"));
    r.push_back(u"\\text{" + word + u"}\\quad");
    return r;
  });
}

// Returns no pieces for a missing order, so callers can add the result without a test. An order of
// n gives ^{n}.
Pieces orderPart(const MacroArgument* o) {
  if (!o) return {};
  return {S(u"^{"), *o, S(u"}")};
}

// Builds the symbol with its optional power once in `base`, then wraps it according to the
// argument. \dd[3]{x} gives \mathinner{\mathrm{d}^{3}x}, where \mathinner supplies the thin spaces
// around a differential. A parenthesised argument stays inside \mathinner, but parentheses after a
// braced one are added outside. With no argument, plain braces are used, which add no such
// spacing.
MacroPtr differential(S d) {
  return xparse(u"o g d()", [=](const Args& a) {
    const MacroArgument *o = a.opt(0), *g = a.opt(1), *p = a.opt(2);
    Pieces base{d};
    add(base, orderPart(o));
    Pieces r;
    if (g) {
      r = {S(u"\\mathinner{")};
      add(r, base);
      add(r, {*g, S(u"}")});
      add(r, grp(p, u"(", u")"));
    } else if (p) {
      r = {S(u"\\mathinner{")};
      add(r, base);
      add(r, argParens({*p}));
      r.push_back(S(u"}"));
    } else {
      r = {S(u"{")};
      add(r, base);
      r.push_back(S(u"}"));
    }
    return r;
  });
}

// The meaning of the mandatory argument depends on whether a second braced one follows. In
// \dv[2]{f}{x} it is the function, giving \frac{\mathrm{d}^{2}f}{\mathrm{d}x^{2}}. In \dv{x}(f) it
// is the variable, and f is set in parentheses after the fraction. The order is added twice, once
// in the numerator and once in the denominator.
MacroPtr derivative(S d) {
  return xparse(u"s o m g d()", [=](const Args& a) {
    S frac = a.flag(0) ? u"\\flatfrac" : u"\\frac";
    const MacroArgument *o = a.opt(1), *g = a.opt(3), *p = a.opt(4);
    const MacroArgument& first = a[2];
    Pieces r{frac + u"{" + d};
    add(r, orderPart(o));
    if (g) {
      add(r, {first, S(u"}{") + d, *g});
      add(r, orderPart(o));
      r.push_back(S(u"}"));
    } else {
      add(r, {S(u"}{") + d, first});
      add(r, orderPart(o));
      r.push_back(S(u"}"));
      if (p) add(r, argParens({*p}));
    }
    return r;
  });
}

// Works like derivative, with one more braced argument for mixed derivatives.
MacroPtr partial() {
  return xparse(u"s o m g g d()", [](const Args& a) {
    S frac = a.flag(0) ? u"\\flatfrac" : u"\\frac";
    const MacroArgument *o = a.opt(1), *g = a.opt(3), *h = a.opt(4), *p = a.opt(5);
    const MacroArgument& first = a[2];
    Pieces r{frac + u"{\\partial "};
    // Three braced arguments mean a mixed second derivative, so the power is written as ^2 and `o`
    // is not consulted. \pdv{f}{x}{y} gives f over \partial x\partial y.
    if (g && h) {
      add(r, {S(u"^2"), first, S(u"}{\\partial "), *g, S(u"\\partial "), *h, S(u"}")});
    } else if (g) {
      add(r, orderPart(o));
      add(r, {first, S(u"}{\\partial "), *g});
      add(r, orderPart(o));
      r.push_back(S(u"}"));
    } else {
      add(r, orderPart(o));
      add(r, {S(u"}{\\partial "), first});
      add(r, orderPart(o));
      r.push_back(S(u"}"));
      if (p) add(r, argParens({*p}));
    }
    return r;
  });
}

// ---- Dirac notation

Pieces bk(bool phantom, std::u16string_view open, const std::vector<Pieces>& parts,
          const std::vector<S>& middles, std::u16string_view close) {
  // Builds one bracket from several parts. middles[i - 1] separates part i - 1 from part i, so
  // `middles` needs at least one entry fewer than `parts`. With `phantom`, the parts are smashed
  // so that the delimiters do not grow, and one \vphantom of them all in front keeps the line's
  // height. Parts f and g with \vert give \left\langle{f}\middle\vert{g}\right\rangle.
  Pieces r;
  if (phantom) {
    r.push_back(S(u"\\vphantom{"));
    for (const auto& p : parts) add(r, p);
    r.push_back(S(u"}"));
  }
  r.push_back(S(u"\\left") + S(open));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) r.push_back(S(u"\\middle") + middles[i - 1]);
    r.push_back(S(phantom ? u"\\smash{" : u"{"));
    add(r, parts[i]);
    r.push_back(S(u"}"));
  }
  r.push_back(S(u"\\right") + S(close));
  return r;
}

Pieces unsizedOperatorGroup(const MacroArgument& left, const MacroArgument& op,
                            const MacroArgument& right) {
  // The delimiters grow with the two outer states but not with the operator, which is smashed. Its
  // height is kept by the \vphantom in front, hence the two copies of `op`.
  return {S(u"\\vphantom{"),
          op,
          S(u"}\\left\\langle{"),
          left,
          S(u"}\\middle\\vert\\smash{"),
          op,
          S(u"}\\middle\\vert{"),
          right,
          S(u"}\\right\\rangle")};
}

MacroPtr bra() {
  // Looks past its own argument for a \ket token, so that \bra{a}\ket{b} becomes one bracket with
  // a shared middle bar instead of two separate ones. The star and group after it are read in both
  // cases.
  return xparse(u"s m t\\ket s g", [](const Args& a) {
    bool braStar = a.flag(0), ket = a.flag(2), ketStar = a.flag(3);
    const MacroArgument* g = a.opt(4);
    if (ket) {
      // A star after \ket counts as its star only if a braced group follows. Otherwise it is an
      // ordinary character, and it is written back after the bracket below.
      bool phantom = braStar || (ketStar && g);
      Pieces second;
      if (g) second.push_back(*g);
      Pieces r = bk(phantom, u"\\langle", {{a[1]}, second}, {u"\\vert"}, u"\\rangle");
      if (!g && ketStar) r.push_back(S(u"*"));
      return r;
    }
    // No \ket was found, so the star and group that the signature consumed belong to the text
    // after the bra. They are put back here in their original order, or they would disappear from
    // the formula.
    Pieces r = bk(braStar, u"\\langle", {{a[1]}}, {}, u"\\rvert");
    if (ketStar) r.push_back(S(u"*"));
    if (g) r.push_back(*g);
    return r;
  });
}

// A single argument serves for both sides, so \ip{a} gives the same result as \ip{a}{a}.
MacroPtr pairGroup(S open, S middle, S close) {
  return xparse(u"s m g", [=](const Args& a) {
    const MacroArgument* g = a.opt(2);
    return bk(a.flag(0), open, {{a[1]}, {g ? *g : a[1]}}, {middle}, close);
  });
}

// Without a state, the operator alone stands between angle brackets, and one star keeps them from
// growing. With a state, no star lets the delimiters follow the state only, one star smashes
// everything, and two stars let everything stretch them, which is why the second star is negated
// for bk.
MacroPtr expval() {
  return xparse(u"s s m g", [](const Args& a) {
    bool s1 = a.flag(0), s2 = a.flag(1);
    const MacroArgument& op = a[2];
    const MacroArgument* st = a.opt(3);
    if (!st) return bk(s1, u"\\langle", {{op}}, {}, u"\\rangle");
    if (s1) return bk(!s2, u"\\langle", {{*st}, {op}, {*st}}, {u"\\vert", u"\\vert"}, u"\\rangle");
    return unsizedOperatorGroup(*st, op, *st);
  });
}

// Uses the stars as expval does when it has a state, but the left state, operator and right state
// are three separate arguments.
MacroPtr matrixElement() {
  return xparse(u"s s m m m", [](const Args& a) {
    if (a.flag(0))
      return bk(!a.flag(1), u"\\langle", {{a[2]}, {a[3]}, {a[4]}}, {u"\\vert", u"\\vert"},
                u"\\rangle");
    return unsizedOperatorGroup(a[2], a[3], a[4]);
  });
}

// ---- matrices

MacroPtr matrixQuantity(bool small) {
  // `pre` is joined to names such as bmqty, so the result calls \bmqty or \sbmqty. Those commands
  // are registered in physicsCommands and must keep these names and their single parameter.
  S env = small ? u"smallmatrix" : u"matrix";
  S pre = small ? u"\\s" : u"\\";
  return xparse(u"s g o d() d||", [=](const Args& a) {
    const MacroArgument *g = a.opt(1), *o = a.opt(2), *p = a.opt(3), *b = a.opt(4);
    Pieces r{S(u"\\mathord{")};
    if (g) {
      // The braced form has no delimiters, so the environment is written out directly instead of
      // going through a helper command.
      add(r, {u"\\begin{" + env + u"}", *g, u"\\end{" + env + u"}"});
      add(r, grp(o, u"[", u"]"));
      add(r, grp(p, u"(", u")"));
      add(r, grp(b, u"|", u"|"));
    } else if (o) {
      add(r, {pre + u"bmqty{", *o, S(u"}")});
      add(r, grp(p, u"(", u")"));
      add(r, grp(b, u"|", u"|"));
    } else if (p) {
      // The star matters only in this branch, where it picks the Pmqty variant with \lgroup and
      // \rgroup over round parentheses.
      add(r, {pre + (a.flag(0) ? u"Pmqty{" : u"pmqty{"), *p, S(u"}")});
      add(r, grp(b, u"|", u"|"));
    } else if (b) {
      add(r, {pre + u"vmqty{", *b, S(u"}")});
    } else {
      r.push_back(S(u"()"));
    }
    r.push_back(S(u"}"));
    return r;
  });
}

// A size: a whole number, decimal or 0x hexadecimal; anything else is 1.
long long countOf(const MacroArgument& arg) {
  S t = trim(text(arg));
  std::string s;
  for (char16_t c : t) {
    // A character outside ASCII cannot be part of a number, and leaving here keeps the narrowing
    // cast below lossless.
    if (c > 0x7F) return 1;
    s += static_cast<char>(c);
  }
  std::size_t i = 0;
  bool neg = false;
  // The sign is taken off by hand because std::from_chars does not accept a plus, and because a
  // sign may stand before 0x.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int base = 10;
  // from_chars does not skip a 0x prefix itself. At least one character must follow it, so a bare
  // "0x" is parsed as decimal, stops at the x and ends up as 1.
  if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Nothing is left when the text was empty or only a sign.
  if (i >= s.size()) return 1;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
  // This test comes before the range test on purpose. On overflow from_chars still moves past all
  // the digits, so a long but well-formed number gets through to the next line, while "12a" stops
  // early and gives 1.
  if (p != s.data() + s.size()) return 1;
  if (ec == std::errc::result_out_of_range) return neg ? -1 : 1LL << 40;  // clamped anyway
  return neg ? -v : v;
}

// Keeps a matrix side between 1 and 256, so one command can produce at most 65536 cells however
// large the number typed. For example, 0 gives 1, 0x10 gives 16 and 1000 gives 256.
long long dimOf(const MacroArgument& arg) {
  return std::clamp(countOf(arg), 1LL, 256LL);
}

// Joins the cells with & and the rows with a double backslash, with no separator at the end.
// `cell` gets row and column counted from 1. The result is only the body of a matrix and has no
// environment around it.
template <typename Cell>
S grid(long long rows, long long cols, Cell cell) {
  S s;
  for (long long i = 1; i <= rows; ++i) {
    if (i > 1) s += u"\\\\";
    for (long long j = 1; j <= cols; ++j) {
      if (j > 1) s += u'&';
      s += cell(i, j);
    }
  }
  return s;
}

// to_string yields ASCII characters only, so each can be widened to UTF-16 on its own.
S num(long long n) {
  S s;
  for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
  return s;
}

const S* pauli(const S& sel) {
  // The strings are static, so the returned pointers remain valid. The selector must match
  // exactly, so user input has to be trimmed first. physicsCommands dereferences the results for
  // x, y and z without a test, so those three must stay known here.
  static const S i2 = u"1&0\\\\0&1", x = u"0&1\\\\1&0", y = u"0&-i\\\\i&0", z = u"1&0\\\\0&-1";
  if (sel == u"0") return &i2;
  if (sel == u"1" || sel == u"x") return &x;
  if (sel == u"2" || sel == u"y") return &y;
  if (sel == u"3" || sel == u"z") return &z;
  return nullptr;
}

MacroPtr diagonal(bool anti) {
  return xparse(u"O{} m", [=](const Args& a) {
    S filler = text(a[0]);
    auto items = splitCommas(text(a[1]));
    // A single item is returned unchanged, without the \mqty wrapper that the items of a larger
    // diagonal get.
    if (items.size() == 1) return Pieces{items[0]};
    auto n = static_cast<long long>(items.size());
    return Pieces{grid(n, n, [&](long long i, long long j) {
      // On the antidiagonal, row and column add up to n + 1: for n = 3 these are (1,3), (2,2) and
      // (3,1). In both cases the row number picks the item, so items run from top to bottom.
      // \dmat[0]{a,b} gives \mqty{a}&0\\0&\mqty{b}.
      bool on = anti ? i + j == n + 1 : i == j;
      return on ? u"\\mqty{" + items[static_cast<std::size_t>(i - 1)] + u"}" : filler;
    })};
  });
}

}  // namespace

// A star takes precedence over a size. It smashes the content so that the delimiters do not grow,
// then adds a \vphantom copy after them to keep the height. With a size, the l and r suffixes form
// pairs such as \bigl and \bigr. Otherwise \left and \right fit the content.
Pieces braces(bool star, const S* size, std::u16string_view open, std::u16string_view close,
              Pieces content) {
  Pieces r;
  if (star) {
    r.push_back(u"\\left" + S(open) + u"\\smash{");
    // The content is needed twice, so this first use must copy. Only the last use may move it.
    add(r, content);
    r.push_back(u"}\\right" + S(close) + u"\\vphantom{");
    add(r, std::move(content));
    r.push_back(S(u"}"));
  } else if (size) {
    r.push_back(*size + u"l" + S(open) + u"{");
    add(r, std::move(content));
    r.push_back(u"}" + *size + u"r" + S(close));
  } else {
    r.push_back(u"\\left" + S(open) + u"{");
    add(r, std::move(content));
    r.push_back(u"}\\right" + S(close));
  }
  return r;
}

// Has the same three modes as braces, but puts `prefix` in front and starts the bracket with
// \mathopen{}\mathclose. TeX would otherwise put a thin space between an operator name and a \left
// group.
Pieces fbraces(bool star, const S* size, std::u16string_view open, std::u16string_view close,
               std::u16string_view prefix, Pieces content) {
  Pieces r{S(prefix)};
  if (star) {
    r.push_back(u"\\mathopen{}\\mathclose{\\left" + S(open) + u"\\smash{");
    add(r, content);
    r.push_back(u"}\\right" + S(close) + u"}\\vphantom{");
    add(r, std::move(content));
    r.push_back(S(u"}"));
  } else if (size) {
    r.push_back(u"\\mathopen{}\\mathclose{" + *size + u"l" + S(open) + u"{");
    add(r, std::move(content));
    r.push_back(u"}}" + *size + u"r" + S(close));
  } else {
    r.push_back(u"\\mathopen{}\\mathclose{\\left" + S(open) + u"{");
    add(r, std::move(content));
    r.push_back(u"}\\right" + S(close) + u"}");
  }
  return r;
}

// Automatic parentheses with the same tight spacing as fbraces, for arguments that follow a name
// or a fraction.
Pieces argParens(Pieces content) {
  Pieces r{S(u"\\mathopen{}\\mathclose{\\left(")};
  add(r, std::move(content));
  r.push_back(S(u"\\right)}"));
  return r;
}

PackageTable physicsCommands() {
  PackageTable t;
  // `n` is the number of parameters that the body refers to as #1, #2 and so on. Both this helper
  // and the next capture the table by reference, so they are for use within this function.
  auto body = [&](const S& name, const S& b, int n = 0) { t.add(name, fixedBody(b, n)); };
  // Registers one macro object under several names, so aliases cannot drift apart.
  auto same = [&](std::initializer_list<const char16_t*> names, const MacroPtr& def) {
    for (auto n : names) t.add(n, def);
  };
  auto op = [](const S& name) { return u"\\operatorname{" + name + u"}"; };

  body(u"\\varE", u"\\mathcal{E}");
  body(u"\\ordersymbol", u"\\mathcal{O}");
  // There is no star in this signature, so the sizes start at 0 and quantity finds its groups from
  // 4 on.
  same({u"\\quantity", u"\\qty"}, xparse(sig(u"", u"g o d() d||"), quantity));
  t.add(u"\\pqty", bracesCommand(u"(", u")"));
  t.add(u"\\bqty", bracesCommand(u"\\lbrack", u"\\rbrack"));
  t.add(u"\\Bqty", bracesCommand(u"\\lbrace", u"\\rbrace"));
  for (auto n : {u"\\vqty", u"\\absolutevalue", u"\\abs"})
    t.add(n, bracesCommand(u"\\lvert", u"\\rvert"));
  t.add(u"\\norm", bracesCommand(u"\\lVert", u"\\rVert"));
  t.add(u"\\order", xparse(sig(u"s", u"m"), [](const Args& a) {
          return fbraces(a.flag(0), bigAt(a, 1), u"(", u")", u"\\mathcal{O}", onePiece(a[5]));
        }));
  // The user supplies both delimiters, at 5 and 6, and the content is at 7. braces copies the
  // delimiters into its own strings before it returns.
  t.add(u"\\braces", xparse(sig(u"s", u"m m m"), [](const Args& a) {
          return braces(a.flag(0), bigAt(a, 1), text(a[5]), text(a[6]), onePiece(a[7]));
        }));
  same({u"\\evaluated", u"\\eval"}, xparse(u"s g d[| d(|", evaluated));
  for (auto n : {u"\\poissonbracket", u"\\pb"}) t.add(n, pairCommand(u"\\lbrace", u"\\rbrace"));
  for (auto n : {u"\\commutator", u"\\comm"}) t.add(n, pairCommand(u"\\lbrack", u"\\rbrack"));
  for (auto n : {u"\\anticommutator", u"\\acommutator", u"\\acomm"})
    t.add(n, pairCommand(u"\\lbrace", u"\\rbrace"));

  // `starred` and `plain` hold only the opening half of the markup. The matching closing braces
  // are worked out in the loop.
  struct Vec {
    const char16_t *longName, *shortName, *starred, *plain;
  };
  for (auto v : {Vec{u"\\vectorbold", u"\\vb", u"\\boldsymbol{", u"\\mathbf{"},
                 Vec{u"\\vectorarrow", u"\\va", u"\\vec{\\boldsymbol{", u"\\vec{\\mathbf{"},
                 Vec{u"\\vectorunit", u"\\vu", u"\\boldsymbol{\\hat{", u"\\mathbf{\\hat{"}}) {
    // Two braces are open when the text begins with \vec or contains \hat, otherwise one. Only
    // `starred` is inspected, so `plain` must open the same number in each row.
    S close =
        S(v.starred).find(u"\\vec") == 0 || S(v.starred).find(u"\\hat") != S::npos ? u"}}" : u"}";
    S st = v.starred, pl = v.plain;
    same({v.longName, v.shortName}, xparse(u"s m", [=](const Args& a) {
           Pieces r;
           r.reserve(3);
           r.emplace_back(a.flag(0) ? st : pl);
           r.emplace_back(a[1]);
           r.emplace_back(close);
           return r;
         }));
  }
  body(u"\\vnabla", u"\\boldsymbol{\\nabla}");
  same({u"\\dotproduct", u"\\vdot"}, fixedBody(u"\\mathbin{\\boldsymbol{\\cdot}}"));
  same({u"\\crossproduct", u"\\cross", u"\\cp"}, fixedBody(u"\\mathbin{\\boldsymbol{\\times}}"));
  for (auto n : {u"\\gradient", u"\\grad"})
    t.add(n, vectorOperator(u"\\boldsymbol{\\nabla}", true));
  for (auto n : {u"\\divergence", u"\\div"})
    t.add(n, vectorOperator(u"\\boldsymbol{\\nabla}\\vdot", false));
  // \div is taken by the divergence above, so the division sign gets a name of its own.
  body(u"\\divisionsymbol", u"\\mathbin{\u00F7}");
  t.add(u"\\curl", vectorOperator(u"\\boldsymbol{\\nabla}\\cross", false));
  t.add(u"\\laplacian", vectorOperator(u"\\nabla^2", true));
  for (auto [n, o] : {std::pair{u"\\trace", u"tr"},
                      {u"\\Trace", u"Tr"},
                      {u"\\rank", u"rank"},
                      {u"\\erf", u"erf"},
                      {u"\\Residue", u"Res"}})
    body(n, op(o));
  // The operand, if given, is wrapped in \mathord so that it is spaced as an ordinary symbol after
  // the head.
  auto pv = [](S head) {
    return xparse(u"g", [=](const Args& a) {
      Pieces r{head};
      if (const MacroArgument* g = a.opt(0)) add(r, {S(u"\\mathord{"), *g, S(u"}")});
      return r;
    });
  };
  same({u"\\principalvalue", u"\\pv"}, pv(u"\\mathcal{P}"));
  t.add(u"\\PV", pv(u"\\mathrm{P.V.}"));
  body(u"\\real", u"\\mathord{\u211C}");
  body(u"\\imaginary", u"\\mathord{\u2111}");
  // These names give upright operator names here, while the Fraktur letters stay available as
  // \real and \imaginary. A braced argument is drawn with visible braces that grow.
  for (auto [n, o] :
       {std::pair{u"\\Re", u"\\operatorname{Re}"}, {u"\\Im", u"\\operatorname{Im}"}}) {
    S head = o;
    t.add(n, xparse(u"g", [=](const Args& a) {
            const MacroArgument* g = a.opt(0);
            if (!g) return Pieces{head};
            return fbraces(false, nullptr, u"\\lbrace", u"\\rbrace", head, {*g});
          }));
  }
  t.add(u"\\opbraces", withOperatorArgument(u"g o d()", opbracesPieces));
  t.add(u"\\trigbraces", withOperatorArgument(u"o d()", trigPieces));

  // The long names become bare operator names that read no arguments. The short names registered
  // further down handle powers and parentheses.
  static const std::pair<const char16_t*, const char16_t*> longNames[] = {
      {u"sine", u"sin"},           {u"cosine", u"cos"},       {u"tangent", u"tan"},
      {u"cosecant", u"csc"},       {u"secant", u"sec"},       {u"cotangent", u"cot"},
      {u"arcsine", u"arcsin"},     {u"arccosine", u"arccos"}, {u"arctangent", u"arctan"},
      {u"arccosecant", u"arccsc"}, {u"arcsecant", u"arcsec"}, {u"arccotangent", u"arccot"},
      {u"asine", u"asin"},         {u"acosine", u"acos"},     {u"atangent", u"atan"},
      {u"acosecant", u"acsc"},     {u"asecant", u"asec"},     {u"acotangent", u"acot"},
      {u"hypsine", u"sinh"},       {u"hypcosine", u"cosh"},   {u"hyptangent", u"tanh"},
      {u"hypcosecant", u"csch"},   {u"hypsecant", u"sech"},   {u"hypcotangent", u"coth"},
      {u"exponential", u"exp"},    {u"logarithm", u"log"},    {u"naturallogarithm", u"ln"}};
  // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
  // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  for (auto [l, s] : longNames) body(u"\\" + S(l), op(s));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  body(u"\\determinant", u"\\operatorname*{det}");
  body(u"\\Probability", u"\\operatorname*{Pr}");
  // Each of these takes an optional power and a parenthesised argument through trigPieces. \exp is
  // left to the next loop because it also accepts a braced group and does not treat [..] as a
  // power.
  for (auto n :
       {u"sin",    u"cos",    u"tan",    u"csc",  u"sec",  u"cot",  u"arcsin", u"arccos", u"arctan",
        u"arccsc", u"arcsec", u"arccot", u"asin", u"acos", u"atan", u"acsc",   u"asec",   u"acot",
        u"sinh",   u"cosh",   u"tanh",   u"csch", u"sech", u"coth", u"log",    u"ln"}) {
    S name = op(n);
    // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
    // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    t.add(u"\\" + S(n), xparse(u"o d()", [=](const Args& a) { return trigPieces(name, a, 0); }));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  }
  // The starred \operatorname* lets subscripts be set below the name in display style, as is usual
  // for det and Pr.
  for (auto [n, o] : {std::pair{u"\\exp", u"\\operatorname{exp}"},
                      {u"\\det", u"\\operatorname*{det}"},
                      {u"\\Pr", u"\\operatorname*{Pr}"},
                      {u"\\tr", u"\\operatorname{tr}"},
                      {u"\\Tr", u"\\operatorname{Tr}"},
                      {u"\\Res", u"\\operatorname{Res}"}}) {
    S name = o;
    t.add(n, xparse(u"g o d()", [=](const Args& a) { return opbracesPieces(name, a, 0); }));
  }
  same({u"\\qqtext", u"\\qq"}, xparse(u"s m", [](const Args& a) {
         Pieces r;
         if (!a.flag(0)) r.push_back(S(u"\\quad"));
         add(r, {S(u"\\text{"), a[1], S(u"}\\quad")});
         return r;
       }));
  same({u"\\qcomma", u"\\qc"}, fixedBody(u",\\quad"));
  for (auto w :
       {u"if", u"then", u"else", u"otherwise", u"unless", u"given", u"using", u"assume", u"since",
        u"let", u"for", u"all", u"even", u"odd", u"integer", u"and", u"or", u"as", u"in"})
    t.add(u"\\q" + S(w), qword(w));
  t.add(u"\\qcc", qword(u"c.c."));
  body(u"\\diffd", u"\\mathrm{d}");
  same({u"\\differential", u"\\dd"}, differential(u"\\mathrm{d}"));
  same({u"\\derivative", u"\\dv"}, derivative(u"\\mathrm{d}"));
  same({u"\\partialderivative", u"\\pderivative", u"\\pdv"}, partial());
  same({u"\\variation", u"\\var"}, differential(u"\\delta"));
  same({u"\\functionalderivative", u"\\fderivative", u"\\fdv"}, derivative(u"\\delta"));
  // The starred derivatives emit this command with two braced arguments, so its name and parameter
  // count must match them. The slash is a \middle delimiter and grows with both sides.
  body(u"\\flatfrac", u"\\left.#1\\middle/#2\\right.", 2);

  t.add(u"\\bra", bra());
  t.add(u"\\ket", xparse(u"s m", [](const Args& a) {
          return bk(a.flag(0), u"\\lvert", {{a[1]}}, {}, u"\\rangle");
        }));
  same({u"\\innerproduct", u"\\braket", u"\\ip"}, pairGroup(u"\\langle", u"\\vert", u"\\rangle"));
  // bk puts \middle before the separator, so this string supplies the rest of two delimiters:
  // \middle\rangle\!\middle\langle. The \! draws the two angle brackets closer together.
  same({u"\\outerproduct", u"\\dyad", u"\\op", u"\\ketbra"},
       pairGroup(u"\\lvert", u"\\rangle\\!\\middle\\langle", u"\\rvert"));
  same({u"\\expectationvalue", u"\\expval", u"\\ev"}, expval());
  // Expands to \expval with the state 0, so \vev{A} is set as the operator A between two 0 states.
  t.add(u"\\vev", xparse(u"m", [](const Args& a) {
          return Pieces{S(u"\\expval{"), a[0], S(u"}{0}")};
        }));
  same({u"\\matrixelement", u"\\matrixel", u"\\mel"}, matrixElement());

  same({u"\\matrixquantity", u"\\mqty"}, matrixQuantity(false));
  same({u"\\smallmatrixquantity", u"\\smqty"}, matrixQuantity(true));
  body(u"\\pmqty", u"\\begin{pmatrix}#1\\end{pmatrix}", 1);
  body(u"\\Pmqty", u"\\left\\lgroup\\begin{matrix}#1\\end{matrix}\\right\\rgroup", 1);
  body(u"\\bmqty", u"\\begin{bmatrix}#1\\end{bmatrix}", 1);
  body(u"\\vmqty", u"\\begin{vmatrix}#1\\end{vmatrix}", 1);
  same({u"\\matrixdeterminant", u"\\mdet"}, fixedBody(u"\\vmqty{#1}", 1));
  body(u"\\spmqty", u"\\pqty{\\begin{smallmatrix}#1\\end{smallmatrix}}", 1);
  body(u"\\sPmqty", u"\\left\\lgroup\\begin{smallmatrix}#1\\end{smallmatrix}\\right\\rgroup", 1);
  body(u"\\sbmqty", u"\\bqty{\\begin{smallmatrix}#1\\end{smallmatrix}}", 1);
  body(u"\\svmqty", u"\\vqty{\\begin{smallmatrix}#1\\end{smallmatrix}}", 1);
  same({u"\\smallmatrixdeterminant", u"\\smdet"}, fixedBody(u"\\svmqty{#1}", 1));
  // Produces only the cells, so it is meant to stand inside a matrix such as \mqty{\imat{2}}. For
  // 2 the result is 1&0\\0&1.
  same(
      {u"\\identitymatrix", u"\\imat"}, xparse(u"m", [](const Args& a) {
        long long n = dimOf(a[0]);
        return Pieces{grid(n, n, [](long long i, long long j) { return S(i == j ? u"1" : u"0"); })};
      }));
  // With a star, entries get their position as a subscript, and the index of a dimension of size 1
  // is dropped. \xmat*{a}{2}{2} starts with a_{11}&a_{12}, while \xmat*{a}{1}{3} gives
  // a_{1}&a_{2}&a_{3}.
  same({u"\\xmatrix", u"\\xmat"}, xparse(u"s m m m", [](const Args& a) {
         S entry = text(a[1]);
         long long r = dimOf(a[2]), c = dimOf(a[3]);
         bool indexed = a.flag(0);
         return Pieces{grid(r, c, [&](long long i, long long j) {
           if (!indexed) return entry;
           return entry + u"_{" + (r < 2 ? S() : num(i)) + (c < 2 ? S() : num(j)) + u"}";
         })};
       }));
  same({u"\\zeromatrix", u"\\zmat"}, xparse(u"m g", [](const Args& a) {
         long long r = dimOf(a[0]);
         // Without a second size the matrix is square.
         long long c = a.opt(1) ? dimOf(a[1]) : r;
         return Pieces{grid(r, c, [](long long, long long) { return S(u"0"); })};
       }));
  body(u"\\paulixmatrix", *pauli(u"x"));
  body(u"\\pauliymatrix", *pauli(u"y"));
  body(u"\\paulizmatrix", *pauli(u"z"));
  // The selector is trimmed here because pauli compares exactly. An unknown one produces no
  // output.
  same({u"\\paulimatrix", u"\\pmat"}, xparse(u"m", [](const Args& a) {
         const S* m = pauli(trim(text(a[0])));
         return m ? Pieces{*m} : Pieces{};
       }));
  same({u"\\diagonalmatrix", u"\\dmat"}, diagonal(false));
  same({u"\\antidiagonalmatrix", u"\\admat"}, diagonal(true));
  body(u"\\homework",
       u"\\div{\\vb{E}}=\\frac{\\rho}{\\epsilon_0} \\qc \\div{\\vb{B}}=0 \\qc "
       u"\\curl{\\vb{E}}=-\\pdv{\\vb{B}}{t}\\qc "
       u"\\curl{\\vb{B}}=\\mu_0\\vb{J}+\\frac{1}{c^2}\\pdv{\\vb{E}}{t}\\qc "
       u"H\\ket{\\Psi}=i\\hbar\\pdv{}{t}\\ket{\\Psi}, \\qq{all else follows.}");
  return t;
}

const PackageTable& physicsTable() {
  // The table is built on the first call and kept for the life of the program. Initialisation of a
  // local static is thread-safe, and callers share this one object through a const reference.
  static const PackageTable table = physicsCommands();
  return table;
}

}  // namespace zeph::latex::pkg
