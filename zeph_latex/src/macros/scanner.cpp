/*
 * Reads integers, lengths, glue and register values from the macro expander's token stream, and
 * evaluates the \numexpr family. Scanning peeks first and pops a token once it is known to belong
 * to the value, so the token that ends a value stays for the caller. The scanners take signs
 * first, then a register or other internal quantity, or else literal digits; bare numbers in
 * lengths then go through unit. Internal quantities and expressions call back into the same
 * scanners, and expressions count their nesting on the shared expander. Errors go through report,
 * which sets a flag instead when input has run out.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {
// The largest TeX integer, 2^31 - 1; scanInt clamps digit literals to it.
constexpr long long kMaxInt = 2147483647;
// Deeper parentheses in an expression read as 0; keeps crafted input off the stack.
constexpr int kMaxExprDepth = 200;

// A character marked noexpand does not qualify, so it ends a number or keyword instead of joining
// it.
bool plainChar(const Token& t) {
  return t.kind == TokenKind::character && !t.noexpand;
}
bool charIs(const Token& t, char16_t c) {
  return isChar(t, c);
}
}  // namespace

TexScanner::TexScanner(MacroExpander& expander, bool box, Report report)
    : ex_(expander), box_(box), report_(std::move(report)) {}

void TexScanner::skipSp() {
  while (ex_.peek().kind == TokenKind::space) ex_.pop();
}

void TexScanner::optionalSpace() {
  if (ex_.peek().kind == TokenKind::space) ex_.pop();
}

// Stays silent and sets incomplete when the trouble may only be that the text stops here: the
// input has ended, a keyword was cut off, or the next command touches the end of the source and
// could still grow with more input.
void TexScanner::report(const std::string& code, const std::u16string& message, SourceSpan span) {
  Token next = ex_.peekRaw();
  const int sourceEnd = static_cast<int>(ex_.lexer().text().size());
  if (hitEnd || next.kind == TokenKind::eof || (next.isControl() && next.span.end >= sourceEnd)) {
    incomplete = true;
    return;
  }
  if (report_) {
    report_(code, message, span);
  } else {
    ex_.report(code, message, span);
  }
}

// Folds a run of signs and spaces into 1 or -1, so "- + -" gives 1. Spaces after the last sign are
// skipped too, which lets callers peek straight at the value.
int TexScanner::sign() {
  int s = 1;
  for (;;) {
    skipSp();
    Token t = ex_.peek();
    if (charIs(t, u'+')) {
      ex_.pop();
    } else if (charIs(t, u'-')) {
      ex_.pop();
      s = -s;
    } else {
      return s;
    }
  }
}

// Takes the whole word or none of it: on a mismatch the letters held so far are pushed back, so
// callers can try one keyword after another. Trying "plus" on "pt" holds p, fails on t and returns
// p. Leading spaces stay consumed even then. Input case is ignored, but word itself must be
// lowercase.
bool TexScanner::keyword(std::u16string_view word) {
  skipSp();
  TokenList held;
  bool ok = true;
  for (char16_t c : word) {
    Token t = ex_.peek();
    // The held letters are pushed back below, so a later peek no longer sees the end of input;
    // hitEnd remembers it for report.
    if (t.kind == TokenKind::eof && !held.empty()) hitEnd = true;
    if (!plainChar(t) || t.text.size() != 1 || std::towlower(t.text[0]) != c) {
      ok = false;
      break;
    }
    held.push_back(ex_.pop());
  }
  if (ok) return true;
  // Pushing nothing back would still make the expander check its front token again.
  if (!held.empty()) ex_.pushAll(std::move(held));
  return false;
}

bool TexScanner::startsInternal(const Token& t) const {
  if (!t.isControl() || t.noexpand) return false;
  const auto& n = t.text;
  if (isNumberedPrimitive(n) || n == u"\\numexpr" || n == u"\\dimexpr" || n == u"\\glueexpr" ||
      n == u"\\muexpr")
    return true;
  if (box_ && (n == u"\\height" || n == u"\\depth" || n == u"\\width" || n == u"\\totalheight"))
    return true;
  return registerOf(ex_.table(), n).has_value();
}

std::optional<TexValue> TexScanner::internal(const Token& t) {
  if (!startsInternal(t)) return std::nullopt;
  const std::u16string n = t.text;
  if (isNumberedPrimitive(n)) {
    ex_.pop();
    // The index is a full integer scan, so it may itself be a register or a \numexpr. An
    // unreadable index counts as 0.
    long long k = scanInt().value_or(0);
    return registerValue(ex_.table(), numberedRegister(n, k));
  }
  if (n == u"\\numexpr" || n == u"\\dimexpr" || n == u"\\glueexpr" || n == u"\\muexpr") {
    ex_.pop();
    ExprKind k = n == u"\\numexpr"    ? ExprKind::number
                 : n == u"\\dimexpr"  ? ExprKind::dimen
                 : n == u"\\glueexpr" ? ExprKind::glue
                                      : ExprKind::mu;
    return expression(k);
  }
  if (box_ && (n == u"\\height" || n == u"\\depth" || n == u"\\width" || n == u"\\totalheight")) {
    ex_.pop();
    // Box sizes stay symbolic, as a coefficient of 1 that unit can scale: 0.5\height becomes a
    // height coefficient of 0.5.
    TexLength l;
    if (n == u"\\height")
      l.height = 1;
    else if (n == u"\\depth")
      l.depth = 1;
    else if (n == u"\\width")
      l.width = 1;
    else
      l.height = l.depth = 1;
    return l;
  }
  // startsInternal accepted this token and the other cases returned above, so the lookup holds a
  // value and may be dereferenced.
  auto ref = registerOf(ex_.table(), n);
  ex_.pop();
  return registerValue(ex_.table(), *ref);
}

// Reads a decimal, octal ('), hexadecimal (") or character (`) constant, or an internal quantity
// converted by asInt. Without a number it reports and returns nullopt, except that a backquote at
// the end of input returns nullopt with no report.
std::optional<long long> TexScanner::scanInt() {
  int s = sign();
  Token t = ex_.peek();
  if (plainChar(t)) {
    int radix = 10;
    if (charIs(t, u'`')) {
      ex_.pop();
      Token c = ex_.popRaw();
      if (c.kind == TokenKind::eof) return std::nullopt;
      char32_t code;
      std::u16string_view text = c.text;
      // A command counts by the character after its backslash, so `\% gives 37.
      if (c.isControl()) text.remove_prefix(1);
      if (text.empty()) {
        code = 92;
      } else if (text[0] >= 0xD800 && text[0] < 0xDC00 && text.size() > 1) {
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        code = 0x10000 + ((text[0] - 0xD800) << 10) + (text[1] - 0xDC00);
      } else {
        code = text[0];
      }
      optionalSpace();
      return s * static_cast<long long>(code);
    }
    if (charIs(t, u'\'')) radix = 8;
    if (charIs(t, u'"')) radix = 16;
    if (radix != 10) ex_.pop();
    long long value = 0;
    bool any = false;
    for (;;) {
      Token d = ex_.peek();
      if (!plainChar(d) || d.text.size() != 1) break;
      char16_t c = d.text[0];
      int digit = -1;
      if (c >= u'0' && c <= u'9')
        digit = c - u'0';
      else if (radix == 16 && c >= u'A' && c <= u'F')
        digit = c - u'A' + 10;
      // A digit outside the radix ends the number and stays unread: '18 yields 1 and leaves the 8.
      if (digit < 0 || digit >= radix) break;
      ex_.pop();
      any = true;
      // Clamping at each step keeps the product within 64 bits however many digits follow, and the
      // surplus digits are still consumed.
      value = std::min(value * radix + digit, kMaxInt + 1);
    }
    if (any) {
      optionalSpace();
      return s * std::min(value, kMaxInt);
    }
  } else if (auto v = internal(t)) {
    return s * asInt(*v);
  }
  report("missingNumber", u"Missing number, treated as zero", t.span);
  return std::nullopt;
}

// Accepts a point or a comma as separator, once: "1.2.3" reads 1.2 and leaves ".3". A lone
// separator is 0. With neither digit nor separator it returns nullopt and has consumed nothing.
std::optional<double> TexScanner::decimal() {
  std::string text;
  bool sep = false;
  for (;;) {
    Token t = ex_.peek();
    if (!plainChar(t) || t.text.size() != 1) break;
    char16_t c = t.text[0];
    if (c >= u'0' && c <= u'9') {
      if (!sep && text == "0") text.clear();  // leading zeros carry no digits
      if (text.size() < 400) text.push_back(static_cast<char>(c));
    } else if ((c == u'.' || c == u',') && !sep) {
      sep = true;
      text.push_back('.');
    } else {
      break;
    }
    ex_.pop();
  }
  if (text.empty()) return std::nullopt;
  if (text == ".") return 0.0;
  if (text.back() == '.') text.push_back('0');
  double value = 0;
  // from_chars ignores the locale, so the point written above is always the decimal separator.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The caller has only peeked at the token, so scanInt or decimal reads it again from the stream.
std::optional<double> TexScanner::numberForDimen(const Token& peeked) {
  std::optional<double> n;
  if (charIs(peeked, u'\'') || charIs(peeked, u'"') || charIs(peeked, u'`')) {
    if (auto i = scanInt()) n = static_cast<double>(*i);
    return n;  // scanInt reported already
  }
  n = decimal();
  if (!n) report("missingNumber", u"Missing number, treated as zero", peeked.span);
  return n;
}

// Reads what follows a factor x that already carries its sign. An internal quantity can serve as
// the unit, as in 2\dimen0. If no unit is found, it reports and assumes pt, or mu when mu is set.
TexLength TexScanner::unit(double x, bool mu) {
  skipSp();
  Token first = ex_.peek();
  if (auto v = internal(first)) return asLength(*v).scale(x);
  if (!mu) {
    // The result is ignored: "true" is optional and does not change the size, so "truept" reads as
    // pt.
    keyword(u"true");
    static const std::pair<const char16_t*, LengthUnit> units[] = {
        {u"pt", LengthUnit::pt}, {u"pc", LengthUnit::pc}, {u"in", LengthUnit::inch},
        {u"bp", LengthUnit::bp}, {u"cm", LengthUnit::cm}, {u"mm", LengthUnit::mm},
        {u"dd", LengthUnit::dd}, {u"cc", LengthUnit::cc}, {u"nd", LengthUnit::nd},
        {u"nc", LengthUnit::nc}, {u"sp", LengthUnit::sp}, {u"em", LengthUnit::em},
        {u"ex", LengthUnit::ex}, {u"px", LengthUnit::px}};
    for (auto& [w, u] : units) {
      if (keyword(w)) {
        optionalSpace();
        return TexLength::of(u, x);
      }
    }
  }
  if (keyword(u"mu")) {
    optionalSpace();
    TexLength l;
    l.mu = x;
    return l;
  }
  Token now = ex_.peek();
  report("invalidSize",
         std::u16string(u"Illegal unit of measure (") + (mu ? u"mu" : u"pt") + u" inserted)",
         now.kind == TokenKind::eof ? first.span : now.span);
  TexLength l;
  if (mu)
    l.mu = x;
  else
    l.pt = x;
  return l;
}

// An internal integer is only a factor and still needs a unit: a count of 3 followed by pt gives
// 3pt. Other internal values are complete lengths and no unit is read after them.
std::optional<TexLength> TexScanner::scanDimen() {
  int s = sign();
  Token t = ex_.peek();
  if (auto v = internal(t)) {
    if (auto* i = std::get_if<long long>(&*v)) return unit(s * static_cast<double>(*i), false);
    return asLength(*v).scale(s);
  }
  auto n = numberForDimen(t);
  if (!n) return std::nullopt;
  return unit(s * *n, false);
}

// Returns an amount and its order: 0 for a finite length, 1 to 3 for fil, fill and filll. "2fill"
// gives {2, 2}, and a bare "fil" gives {1, 1} because a missing number counts as 1.
std::pair<double, int> TexScanner::stretchPart(bool mu) {
  int s = sign();
  Token t = ex_.peek();
  auto reduce = [&](const TexLength& l) { return mu ? l.mu : l.pointValue(); };
  double n = 1;
  if (startsInternal(t)) {
    TexValue v = *internal(t);
    if (!std::holds_alternative<long long>(v)) return {reduce(asLength(v).scale(s)), 0};
    n = static_cast<double>(std::get<long long>(v));
  } else if (auto d = decimal()) {
    n = *d;
  }
  // Must be tried before unit, which knows no fil and would report an illegal unit.
  if (keyword(u"fil")) {
    int order = 1;
    while (order < 3 && keyword(u"l")) ++order;
    optionalSpace();
    return {s * n, order};
  }
  return {reduce(unit(s * n, mu)), 0};
}

std::optional<TexGlue> TexScanner::scanGlue(bool mu) {
  int s = sign();
  Token t = ex_.peek();
  TexGlue g;
  if (startsInternal(t)) {
    TexValue v = *internal(t);
    // An internal glue brings its own stretch and shrink, so no plus or minus is looked for after
    // it.
    if (auto* gl = std::get_if<TexGlue>(&v)) return gl->scale(s);
    if (auto* i = std::get_if<long long>(&v)) {
      g.natural = unit(s * static_cast<double>(*i), mu);
    } else {
      g.natural = asLength(v).scale(s);
    }
  } else {
    auto n = numberForDimen(t);
    if (!n) return std::nullopt;
    g.natural = unit(s * *n, mu);
  }
  // The order is fixed: a "plus" that comes after "minus" is left in the stream.
  if (keyword(u"plus")) std::tie(g.stretch, g.stretchOrder) = stretchPart(mu);
  if (keyword(u"minus")) std::tie(g.shrink, g.shrinkOrder) = stretchPart(mu);
  return g;
}

// Pops the token only if it names a register; otherwise the stream is untouched and the result is
// nullopt.
std::optional<RegisterRef> TexScanner::reg(const Token& t) {
  if (!t.isControl()) return std::nullopt;
  if (isNumberedPrimitive(t.text)) {
    std::u16string n = t.text;
    ex_.pop();
    return numberedRegister(n, scanInt().value_or(0));
  }
  auto r = registerOf(ex_.table(), t.text);
  if (r) ex_.pop();
  return r;
}

// Reads the right-hand side of an assignment, with an optional equals sign; the register's kind
// picks the scanner.
std::optional<TexValue> TexScanner::value(const RegisterRef& ref) {
  skipSp();
  if (charIs(ex_.peek(), u'=')) {
    ex_.pop();
    skipSp();
  }
  switch (ref.kind) {
    case RegisterKind::count:
    case RegisterKind::chardef:
    case RegisterKind::mathchardef:
      if (auto v = scanInt())
        return std::optional<TexValue>(std::in_place, std::in_place_type<long long>, *v);
      return std::nullopt;
    case RegisterKind::dimen:
      if (auto v = scanDimen()) return TexValue(*v);
      return std::nullopt;
    case RegisterKind::skip:
    case RegisterKind::muskip:
      if (auto v = scanGlue(ref.kind == RegisterKind::muskip)) return TexValue(*v);
      return std::nullopt;
    case RegisterKind::toks: {
      Token t = ex_.peek();
      // The same tests that reg makes, so its result below is set.
      if (t.isControl() && (isNumberedPrimitive(t.text) || registerOf(ex_.table(), t.text))) {
        auto r = reg(t);
        return registerValue(ex_.table(), *r);
      }
      return TexValue(ex_.readArgument().tokens);
    }
  }
  return std::nullopt;
}

// Computes l + s * r. Integers saturate, glue on either side makes the result glue, and the rest
// add as lengths.
TexValue addValues(const TexValue& l, const TexValue& r, int s) {
  auto* a = std::get_if<long long>(&l);
  auto* b = std::get_if<long long>(&r);
  if (a && b) {
    long long out;
    if (__builtin_mul_overflow(*b, static_cast<long long>(s), &out) ||
        __builtin_add_overflow(*a, out, &out)) {
      // A sum overflows only when both parts have the same sign, so the sign of a tells which
      // limit was passed.
      return (*a > 0) ? std::numeric_limits<long long>::max()
                      : -std::numeric_limits<long long>::max();
    }
    return out;
  }
  if (std::holds_alternative<TexGlue>(l) || std::holds_alternative<TexGlue>(r)) {
    return asGlue(l) + asGlue(r).scale(s);
  }
  return asLength(l) + asLength(r).scale(s);
}

TexValue mulValue(const TexValue& v, double f) {
  if (auto* i = std::get_if<long long>(&v)) return roundSaturating(static_cast<double>(*i) * f);
  if (auto* g = std::get_if<TexGlue>(&v)) return g->scale(f);
  return asLength(v).scale(f);
}

TexValue TexScanner::expression(ExprKind kind) {
  if (ex_.nesting >= MacroExpander::kMaxNesting) return TexValue(0LL);  // reads nothing more
  struct Nest {
    int& n;
    explicit Nest(int& v) : n(++v) {}
    ~Nest() { --n; }
  } nest(ex_.nesting);
  TexValue v = exprSum(kind, 0);
  skipSp();
  Token t = ex_.peek();
  // A closing \relax belongs to the expression and is swallowed; any other token stays for the
  // caller.
  if (t.isControl() && t.text == u"\\relax" && !t.noexpand) ex_.pop();
  return v;
}

// Adds terms from left to right; exprTerm has already taken any * and /, so 2+3*4 adds 2 and 12.
// The first token that is no operator, such as a closing parenthesis, is left unread.
TexValue TexScanner::exprSum(ExprKind kind, int depth) {
  TexValue left = exprTerm(kind, depth);
  for (;;) {
    skipSp();
    Token t = ex_.peek();
    if (charIs(t, u'+') || charIs(t, u'-')) {
      ex_.pop();
      TexValue right = exprTerm(kind, depth);
      const int sg = charIs(t, u'+') ? 1 : -1;
      auto* a = std::get_if<long long>(&left);
      auto* b = std::get_if<long long>(&right);
      long long out;
      // Checked here, before addValues would saturate, so that overflow is reported and left keeps
      // its earlier value.
      if (a && b &&
          (__builtin_mul_overflow(*b, static_cast<long long>(sg), &out) ||
           __builtin_add_overflow(*a, out, &out))) {
        report("arithmeticOverflow", u"Arithmetic overflow", t.span);
      } else {
        left = addValues(left, right, sg);
      }
    } else {
      return left;
    }
  }
}

// Only the first factor has the expression's kind; whatever follows * or / is read as an integer.
TexValue TexScanner::exprTerm(ExprKind kind, int depth) {
  TexValue left = exprFactor(kind, depth);
  for (;;) {
    skipSp();
    Token t = ex_.peek();
    if (charIs(t, u'*')) {
      ex_.pop();
      long long n = asInt(exprFactor(ExprKind::number, depth));
      if (auto* c = std::get_if<long long>(&left)) {
        const double product = static_cast<double>(*c) * static_cast<double>(n);
        // The bound lies just under 2^63, about 9.22e18, so a product that passes still fits a
        // long long. On overflow the operand is already consumed and left stays as it was.
        if (std::abs(product) >= 9.2e18) {
          report("arithmeticOverflow", u"Arithmetic overflow", t.span);
          continue;
        }
      }
      left = mulValue(left, static_cast<double>(n));
    } else if (charIs(t, u'/')) {
      ex_.pop();
      long long n = asInt(exprFactor(ExprKind::number, depth));
      if (n == 0) {
        report("arithmeticOverflow", u"Arithmetic overflow", t.span);
      } else if (auto* c = std::get_if<long long>(&left)) {
        // Divided as doubles rather than cut off by integer division: 8/3 hands about 2.67 to
        // roundSaturating.
        left = roundSaturating(static_cast<double>(*c) / static_cast<double>(n));
      } else {
        left = mulValue(left, 1.0 / static_cast<double>(n));
      }
    } else {
      return left;
    }
  }
}

// Reads one operand, either a parenthesised sum or a plain value of the given kind, and applies
// the minus signs last: -(2+3) counts one sign, gets 5 and returns -5.
TexValue TexScanner::exprFactor(ExprKind kind, int depth) {
  // Unary minus signs are counted, not recursed into.
  int negations = 0;
  for (;;) {
    skipSp();
    Token t = ex_.peek();
    if (!charIs(t, u'-')) break;
    ex_.pop();
    ++negations;
  }
  TexValue v;
  Token t = ex_.peek();
  // depth counts parentheses within this expression, while nesting also covers the expressions
  // around it. Past either limit the parenthesis is not popped and the scanners below meet it as a
  // missing number.
  if (charIs(t, u'(') && depth < kMaxExprDepth && ex_.nesting < MacroExpander::kMaxNesting) {
    ex_.pop();
    struct Nest {
      int& n;
      explicit Nest(int& x) : n(++x) {}
      ~Nest() { --n; }
    } nest(ex_.nesting);
    v = exprSum(kind, depth + 1);
    skipSp();
    if (charIs(ex_.peek(), u')')) ex_.pop();
  } else {
    // An operand that cannot be read counts as zero of its kind, so evaluation carries on.
    switch (kind) {
      case ExprKind::number:
        v = scanInt().value_or(0);
        break;
      case ExprKind::dimen:
        v = scanDimen().value_or(TexLength());
        break;
      case ExprKind::glue:
        v = scanGlue().value_or(TexGlue());
        break;
      case ExprKind::mu:
        v = scanGlue(true).value_or(TexGlue());
        break;
    }
  }
  if (negations % 2) v = mulValue(v, -1);
  return v;
}

}  // namespace zeph::latex
