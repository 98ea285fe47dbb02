/*
 * Converts TeX numbers, lengths and glue between their value types and their printed text, and
 * keeps the registers that hold such values. A register is found by name through registerOf, which
 * gives a RegisterRef; registerValue and setRegister then read and write its value in the state of
 * the MacroTable, under a key built by stateKey. Values bound or set at run time take precedence
 * over the built-in table, which is built once and then only read. The remaining functions turn
 * text into tokens and back, parse and print integers, and wrap a single token as a macro that can
 * later be recognised.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "macros/macro_helpers.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

// NaN gives 0, and anything from 9.2e18 up, infinity included, gives the limit. The bound lies a
// little below 2^63 (about 9.223e18), so the cast below never meets a value outside the range of
// long long, which would be undefined behaviour. 2.5 gives 3 and -2.5 gives -3.
long long roundSaturating(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);  // halves away from zero
  if (r >= 9.2e18) return std::numeric_limits<long long>::max();
  // The negative bound mirrors the positive one, so that negating a result stays defined.
  if (r <= -9.2e18) return -std::numeric_limits<long long>::max();
  return static_cast<long long>(r);
}

// Prints five decimals, then strips trailing zeros but leaves one digit after the point: 12
// becomes "12.00000" and then "12.0", while 0.4 becomes "0.4". NaN prints as zero and infinity is
// clamped, so the result is a number in every case.
std::u16string texNumber(double x) {
  if (std::isnan(x)) x = 0;
  if (std::isinf(x)) x = x > 0 ? 16383.99999 : -16383.99999;
  // The largest double has 309 digits before the point; with a sign, the point and five decimals
  // that makes 316 characters, so to_chars cannot run out of room and its error code needs no
  // check.
  char buf[400];
  std::string s(buf, std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 5).ptr);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.push_back('0');
  }
  // A tiny negative such as -0.000001 rounds to "-0.00000" and is stripped to "-0.0"; the sign is
  // dropped so that it prints like zero.
  if (s == "-0.0") s = "0.0";
  return ascii(s);
}

// Keeps the value twice: in source with the unit as written, so that toDimension can return it
// unchanged, and in one component for arithmetic. Units other than em, ex and mu are converted to
// points.
TexLength TexLength::of(LengthUnit unit, double value) {
  TexLength l;
  l.source = Dimension(value, unit);
  switch (unit) {
    case LengthUnit::em:
      l.em = value;
      break;
    case LengthUnit::ex:
      l.ex = value;
      break;
    case LengthUnit::mu:
      l.mu = value;
      break;
    default:
      // The qualified name is needed because TexLength has a points member of its own, which would
      // hide the free function here.
      l.pt = value * zeph::latex::points(unit);
      break;
  }
  return l;
}

// Tests the combined pointValue instead of the single components, so parts that cancel out count
// as zero. The box multiples are checked on their own.
bool TexLength::isZero() const {
  return pointValue() == 0 && height == 0 && depth == 0 && width == 0;
}

// When one side is zero the other is returned whole, source included, so 0pt plus 2em is still 2em
// as written. A real sum carries no source, since its operands may have been written in different
// units.
TexLength TexLength::operator+(const TexLength& o) const {
  if (o.isZero()) return *this;
  if (isZero()) return o;
  TexLength r;
  r.pt = pt + o.pt;
  r.em = em + o.em;
  r.ex = ex + o.ex;
  r.mu = mu + o.mu;
  r.height = height + o.height;
  r.depth = depth + o.depth;
  r.width = width + o.width;
  return r;
}

TexLength TexLength::scale(double f) const {
  TexLength r;
  r.pt = pt * f;
  r.em = em * f;
  r.ex = ex * f;
  r.mu = mu * f;
  r.height = height * f;
  r.depth = depth * f;
  r.width = width * f;
  // The written form is scaled along with the components, because toDimension prefers it: 2em
  // scaled by 0.5 comes back as 1em. Leaving it out would lose the unit as written, and copying it
  // unscaled would give the old length.
  if (source) r.source = Dimension(source->value * f, source->unit);
  return r;
}

// Tries the most faithful form first: the length as written, then the one component that is not
// zero, in its own unit. A mixture has no single unit and is given in em at 10pt to the em, so a
// pointValue of 15 becomes 1.5em.
Dimension TexLength::toDimension() const {
  if (source) return *source;
  int nonZero = (pt != 0) + (em != 0) + (ex != 0) + (mu != 0);
  // Rounding to five decimals removes binary noise left by arithmetic, so 0.1 + 0.2 comes out as
  // 0.3.
  auto five = [](double v) { return static_cast<double>(roundSaturating(v * 100000)) / 100000; };
  if (nonZero == 0) return Dimension(0.0, LengthUnit::pt);
  if (nonZero == 1) {
    if (em != 0) return Dimension(five(em), LengthUnit::em);
    if (ex != 0) return Dimension(five(ex), LengthUnit::ex);
    if (mu != 0) return Dimension(five(mu), LengthUnit::mu);
    return Dimension(five(pt), LengthUnit::pt);
  }
  return Dimension(five(pointValue() / 10), LengthUnit::em);
}

std::u16string TexLength::toTex() const {
  return texNumber(pointValue()) + u"pt";
}

// Natural sizes add up, but stretch and shrink add only when their orders match. Otherwise the
// higher order wins and the lower amount is dropped: stretch 3 of order 0 plus stretch 1 of order
// 2 gives 1 of order 2.
TexGlue TexGlue::operator+(const TexGlue& o) const {
  TexGlue r;
  r.natural = natural + o.natural;
  auto combine = [](double a, int ao, double b, int bo, double& out, int& order) {
    if (ao == bo) {
      out = a + b;
      order = ao;
    } else if (ao > bo) {
      out = a;
      order = ao;
    } else {
      out = b;
      order = bo;
    }
  };
  combine(stretch, stretchOrder, o.stretch, o.stretchOrder, r.stretch, r.stretchOrder);
  combine(shrink, shrinkOrder, o.shrink, o.shrinkOrder, r.shrink, r.shrinkOrder);
  return r;
}

TexGlue TexGlue::scale(double f) const {
  // Starting from a copy carries the two orders over; a factor changes amounts, not orders.
  TexGlue r = *this;
  r.natural = natural.scale(f);
  r.stretch = stretch * f;
  r.shrink = shrink * f;
  return r;
}

// Zero stretch or shrink is left out of the text. The mu form prints just the mu component of the
// natural size, so it suits muskip values.
std::u16string TexGlue::toTex(bool muForm) const {
  std::u16string s = muForm ? texNumber(natural.mu) + u"mu" : natural.toTex();
  const std::u16string unitWord = muForm ? u"mu" : u"pt";
  auto part = [&](double amount, int order) {
    std::u16string p = texNumber(amount);
    if (order == 0) {
      p += unitWord;
    } else {
      // The order is the number of l's after "fi": 1 gives "fil" and 2 gives "fill", so the
      // built-in \fill prints as "0.0pt plus 1.0fill".
      p += u"fi" + std::u16string(order, u'l');
    }
    return p;
  };
  if (stretch != 0) s += u" plus " + part(stretch, stretchOrder);
  if (shrink != 0) s += u" minus " + part(shrink, shrinkOrder);
  return s;
}

// A length read as an integer is counted in scaled points, 65536 to the point, so 1pt gives 65536.
// Glue loses its stretch and shrink, and a token list gives 0.
long long asInt(const TexValue& v) {
  if (auto* i = std::get_if<long long>(&v)) return *i;
  if (auto* l = std::get_if<TexLength>(&v)) return roundSaturating(l->pointValue() * 65536);
  if (auto* g = std::get_if<TexGlue>(&v)) return roundSaturating(g->natural.pointValue() * 65536);
  return 0;
}

// Reverses the scaling of asInt: the integer 65536 becomes 1pt. Glue is reduced to its natural
// size, and a token list gives an empty length.
TexLength asLength(const TexValue& v) {
  if (auto* i = std::get_if<long long>(&v))
    return TexLength::points(static_cast<double>(*i) / 65536);
  if (auto* l = std::get_if<TexLength>(&v)) return *l;
  if (auto* g = std::get_if<TexGlue>(&v)) return g->natural;
  return TexLength();
}

TexGlue asGlue(const TexValue& v) {
  if (auto* g = std::get_if<TexGlue>(&v)) return *g;
  TexGlue g;
  if (std::holds_alternative<long long>(v) || std::holds_alternative<TexLength>(v)) {
    g.natural = asLength(v);
  }
  return g;
}

// ---- registers

namespace {

std::vector<std::pair<std::u16string, RegisterRef>> buildRegisters() {
  std::vector<std::pair<std::u16string, RegisterRef>> out;
  auto add = [&](std::u16string cs, RegisterKind kind, TexValue init) {
    // The stored name drops the backslash, while the list entry keeps it. It has to be cut from cs
    // here, before the next line moves cs away.
    RegisterRef r{kind, cs.substr(1), std::move(init)};
    out.emplace_back(std::move(cs), std::move(r));
  };
  const std::pair<const char16_t*, double> dimens[] = {{u"\\arraycolsep", 5.0},
                                                       {u"\\tabcolsep", 6.0},
                                                       {u"\\arrayrulewidth", 0.4},
                                                       {u"\\doublerulesep", 2.0},
                                                       {u"\\jot", 3.0},
                                                       {u"\\fboxsep", 3.0},
                                                       {u"\\fboxrule", 0.4},
                                                       {u"\\textwidth", 345.0},
                                                       {u"\\linewidth", 345.0},
                                                       {u"\\columnwidth", 345.0},
                                                       {u"\\hsize", 345.0},
                                                       {u"\\textheight", 550.0},
                                                       {u"\\vsize", 550.0},
                                                       {u"\\parindent", 15.0},
                                                       {u"\\nulldelimiterspace", 1.2},
                                                       {u"\\scriptspace", 0.5},
                                                       {u"\\mathsurround", 0.0},
                                                       {u"\\delimitershortfall", 5.0},
                                                       {u"\\maxdimen", 16383.99998},
                                                       {u"\\z@", 0.0},
                                                       {u"\\p@", 1.0},
                                                       {u"\\unitlength", 1.0},
                                                       {u"\\paperwidth", 614.295},
                                                       {u"\\paperheight", 794.96999}};
  for (auto& [n, v] : dimens) add(n, RegisterKind::dimen, TexLength::points(v));
  struct G {
    const char16_t* n;
    double nat, st;
    int so;
    double sh;
  };
  const G skips[] = {{u"\\parskip", 0, 1, 0, 0},       {u"\\baselineskip", 12, 0, 0, 0},
                     {u"\\lineskip", 1, 0, 0, 0},      {u"\\smallskipamount", 3, 1, 0, 1},
                     {u"\\medskipamount", 6, 2, 0, 2}, {u"\\bigskipamount", 12, 4, 0, 4},
                     {u"\\fill", 0, 1, 2, 0},          {u"\\z@skip", 0, 0, 0, 0}};
  for (auto& g : skips) {
    TexGlue glue;
    glue.natural = TexLength::points(g.nat);
    glue.stretch = g.st;
    glue.stretchOrder = g.so;
    glue.shrink = g.sh;
    add(g.n, RegisterKind::skip, glue);
  }
  const G muskips[] = {
      {u"\\thinmuskip", 3, 0, 0, 0}, {u"\\medmuskip", 4, 2, 0, 4}, {u"\\thickmuskip", 5, 5, 0, 0}};
  for (auto& g : muskips) {
    TexGlue glue;
    // Muskips hold their natural size in the mu component, which is where toTex looks in its mu
    // form. The orders are not copied, as the table above has 0 for each of them.
    glue.natural.mu = g.nat;
    glue.stretch = g.st;
    glue.shrink = g.sh;
    add(g.n, RegisterKind::muskip, glue);
  }
  const std::pair<const char16_t*, long long> counts[] = {{u"\\fam", -1},
                                                          {u"\\@ne", 1},
                                                          {u"\\tw@", 2},
                                                          {u"\\thr@@", 3},
                                                          {u"\\sixt@@n", 16},
                                                          {u"\\@m", 1000},
                                                          {u"\\@M", 10000},
                                                          {u"\\@MM", 20000},
                                                          {u"\\m@ne", -1},
                                                          {u"\\tolerance", 200},
                                                          {u"\\pretolerance", 100},
                                                          {u"\\binoppenalty", 700},
                                                          {u"\\relpenalty", 500},
                                                          {u"\\year", 2026},
                                                          {u"\\month", 1},
                                                          {u"\\day", 1}};
  for (auto& [n, v] : counts) add(n, RegisterKind::count, v);
  const char16_t* counters[] = {
      u"equation",   u"part",         u"chapter", u"section", u"subsection", u"subsubsection",
      u"paragraph",  u"subparagraph", u"page",    u"figure",  u"table",      u"footnote",
      u"mpfootnote", u"enumi",        u"enumii",  u"enumiii", u"enumiv"};
  for (auto* c : counters) {
    std::u16string n = c;
    // Counters are reached as \c@ plus their name. Page numbering starts at 1, the others at 0.
    add(u"\\c@" + n, RegisterKind::count, n == u"page" ? 1LL : 0LL);
  }
  return out;
}

}  // namespace

// Appends the UTF-16 name to the prefix as UTF-8. The prefix keeps kinds of entry apart, so the
// binding of a name ("b") and a register's value ("v") can sit in the same table.
std::string stateKey(std::string_view prefix, std::u16string_view name) {
  std::string k(prefix);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char32_t c = name[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
        name[i + 1] < 0xE000) {
      // Joins a surrogate pair into one code point and steps over its second half: D835 DC00 gives
      // 0x10000 + (0x35 << 10) + 0 = 1D400. An unpaired surrogate skips this and is written as
      // three bytes, so such names still get a key of their own.
      c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
    }
    if (c < 0x80) {
      k.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      k.push_back(static_cast<char>(0xC0 | (c >> 6)));
      k.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      k.push_back(static_cast<char>(0xE0 | (c >> 12)));
      k.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      k.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      k.push_back(static_cast<char>(0xF0 | (c >> 18)));
      k.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      k.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      k.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return k;
}

const std::vector<std::pair<std::u16string, RegisterRef>>& builtinRegisters() {
  static const auto regs = buildRegisters();
  return regs;
}

// The index stores pointers into the static list of builtinRegisters, which stay valid because
// that list is never changed after it is built. Names are looked up with their backslash; an
// unknown one gives null.
const RegisterRef* builtinRegister(const std::u16string& name) {
  static const auto index = [] {
    std::unordered_map<std::u16string, const RegisterRef*> m;
    for (const auto& [n, r] : builtinRegisters()) m[n] = &r;
    return m;
  }();
  auto it = index.find(name);
  return it == index.end() ? nullptr : it->second;
}

// A binding made at run time hides a built-in register of the same name. The result is a copy, so
// it doesn't depend on the state entry staying in place.
std::optional<RegisterRef> registerOf(const MacroTable& table, const std::u16string& name) {
  if (table.hasState()) {
    if (const std::any* v = table.state(stateKey("b", name))) {
      if (auto* r = std::any_cast<RegisterRef>(v)) return *r;
    }
  }
  if (const RegisterRef* r = builtinRegister(name)) return *r;
  return std::nullopt;
}

// Looks for a stored value, then the initial value of the reference, then falls back to the zero
// of its kind. Reading a register that was never set is therefore well defined.
TexValue registerValue(const MacroTable& table, const RegisterRef& ref) {
  if (table.hasState()) {
    if (const std::any* v = table.state(stateKey("v", ref.name))) {
      if (auto* tv = std::any_cast<TexValue>(v)) return *tv;
    }
  }
  if (ref.initial) return *ref.initial;
  switch (ref.kind) {
    case RegisterKind::dimen:
      return TexLength();
    case RegisterKind::skip:
    case RegisterKind::muskip:
      return TexGlue();
    case RegisterKind::toks:
      return TokenList();
    default:
      return 0LL;
  }
}

// The parameter type matters: registerValue casts the stored entry to exactly TexValue, so a bare
// long long put there directly would not be found. The equation counter also raises the eqUser
// flag, globally even when the assignment itself is local.
void setRegister(MacroTable& table, const RegisterRef& ref, TexValue value, bool global) {
  table.setState(stateKey("v", ref.name), std::move(value), global);
  if (ref.name == u"c@equation") table.setState("eqUser", true, true);
}

// The binding is filed under the bound name but values under ref.name, so two names bound to the
// same reference share one value. Both writes are global, whatever group is open.
void bindRegister(MacroTable& table, const std::u16string& name, const RegisterRef& ref) {
  table.setState(stateKey("b", name), ref, true);
  table.set(name, nullptr, true);
}

bool isNumberedPrimitive(const std::u16string& name) {
  return name == u"\\count" || name == u"\\dimen" || name == u"\\skip" || name == u"\\muskip" ||
         name == u"\\toks";
}

// Builds the name from primitive and number, so \dimen and 12 give "dimen12". With no initial
// value, the register reads as the zero of its kind until it is set. Names other than the first
// four are taken as \toks, so check with isNumberedPrimitive first.
RegisterRef numberedRegister(const std::u16string& primitive, long long number) {
  RegisterKind kind = primitive == u"\\count"    ? RegisterKind::count
                      : primitive == u"\\dimen"  ? RegisterKind::dimen
                      : primitive == u"\\skip"   ? RegisterKind::skip
                      : primitive == u"\\muskip" ? RegisterKind::muskip
                                                 : RegisterKind::toks;
  std::string digits = std::to_string(number);
  return RegisterRef{kind, primitive.substr(1) + ascii(digits), std::nullopt};
}

// Tells whether a value is stored, not whether it differs: setting a register to its initial value
// also counts as a change.
bool registerChanged(const MacroTable& table, const RegisterRef& ref) {
  return table.hasState() && table.state(stateKey("v", ref.name)) != nullptr;
}

// ---- token routines

bool expandingDefinition = false;

TokenList lexText(std::u16string_view text) {
  Lexer lexer{std::u16string(text)};
  return lexer.tokenize();
}

// Every token gets the span of the caller, since offsets inside generated text would not point to
// a place in the source.
TokenList lexAt(std::u16string_view text, SourceSpan span) {
  TokenList ts = lexText(text);
  for (auto& t : ts) t.span = span;
  return ts;
}

namespace {
bool isSpecial(char32_t c) {
  return c == U'{' || c == U'}' || c == U'$' || c == U'&' || c == U'#' || c == U'^' || c == U'_' ||
         c == U'~' || c == U'%' || c == U'\\';
}
}  // namespace

// Builds tokens without the lexer, so a backslash becomes a plain character instead of starting a
// control word. Special characters are marked noexpand to set them apart from real syntax, and a
// surrogate pair stays together in one token.
TokenList stringTokens(std::u16string_view text, SourceSpan span) {
  TokenList out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u' ') {
      out.emplace_back(TokenKind::space, u" ", span);
      continue;
    }
    std::u16string s(1, c);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      s.push_back(text[++i]);
    }
    Token t(TokenKind::character, s, span);
    t.noexpand = s.size() == 1 && isSpecial(c);
    out.push_back(std::move(t));
  }
  return out;
}

// The space after a control word keeps it from running into the next letter: \alpha followed by x
// gives "\alpha x", which can be lexed again.
std::u16string tokensText(const TokenList& tokens) {
  std::u16string s;
  for (const auto& t : tokens) {
    if (t.kind == TokenKind::space) {
      s += u' ';
    } else {
      s += t.text;
      if (t.kind == TokenKind::controlWord) s += u' ';
    }
  }
  return s;
}

// Adds no space after control words, unlike tokensText, so it suits names and numbers better than
// code that will be lexed again.
std::u16string trimmedText(const TokenList& tokens) {
  std::u16string s;
  for (const auto& t : tokens) s += t.kind == TokenKind::space ? std::u16string(u" ") : t.text;
  return trim(s);
}

std::u16string trim(std::u16string_view s) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::u16string(s.substr(a, b - a));
}

// Accepts an optional sign and 1 to 12 digits, which keeps the value below 10^12 and clear of
// overflow. A lone sign, a space or any other character gives no result.
std::optional<long long> parseInteger(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool neg = false;
  if (text[0] == u'-' || text[0] == u'+') {
    neg = text[0] == u'-';
    i = 1;
  }
  if (i >= text.size() || text.size() - i > 12) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    v = v * 10 + (text[i] - u'0');
  }
  return neg ? -v : v;
}

// Takes the largest pair that still fits, over and over; listing cm, iv and the like as pairs
// gives the subtractive forms, so 1994 becomes "mcmxciv". Values below 1 give an empty string, and
// the cap limits the output to 100 m's.
std::u16string romanNumeral(long long n) {
  if (n < 1) return u"";
  if (n > 100000) n = 100000;
  static const std::pair<int, const char16_t*> pairs[] = {
      {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
      {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"}};
  std::u16string s;
  for (auto& [v, t] : pairs) {
    while (n >= v) {
      s += t;
      n -= v;
    }
  }
  return s;
}

Token scanEnd(SourceSpan span) {
  Token t(TokenKind::controlWord, u"\\@endscan", span);
  t.noexpand = true;
  return t;
}

namespace {
// Definitions made by letCharacter and their characters; a TokenMacro subclass keeps it
// with the definition itself.
class LetCharacterMacro : public TokenMacro {
 public:
  explicit LetCharacterMacro(const Token& t) : TokenMacro(0, TokenList{t}), character(t) {}
  Token character;
};
}  // namespace

std::shared_ptr<TokenMacro> letCharacter(const Token& token) {
  return std::make_shared<LetCharacterMacro>(token);
}

// The dynamic type is what tells these definitions from other macros; a null def gives null. The
// returned pointer refers into def and is valid only as long as def lives.
const Token* letCharacterToken(const MacroDefinition* def) {
  if (auto* m = dynamic_cast<const LetCharacterMacro*>(def)) return &m->character;
  return nullptr;
}

}  // namespace zeph::latex
