// TeX primitives: conditionals, loops, registers, counters, lengths, \the and names.
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "macros/macro_helpers.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

using Fn = FunctionMacro::Callback;
// Implements TeX's conditionals, registers, counters, lengths and name-building commands as
// callbacks that read from the expander and return replacement tokens. Conditionals share the
// registry, which identifies them by definition object, and the expander's openConditionals stack,
// which has one entry per live branch. Registers, counters and reset lists live in the macro
// table, so its group saving covers them. Assignments end in afterAssignment, which releases a
// token held by \afterassignment. buildTexMacros fills both the registry and the macro map, so
// texMacros() must have run before a skipped branch can be matched.
std::u16string decimalText(long long n) {
  return ascii(std::to_string(n));
}

// Bounds the text that \csname may build from crafted input.
constexpr std::size_t kMaxNameLength = 4096;

using Test = std::function<bool(MacroExpander&, const Token&)>;
// Keys are definition addresses, not names, so another name bound to the same object behaves
// alike: \repeat is the fi object and a new \newif switch is the iffalse object. The raw pointers
// stay valid because the static map from texMacros() owns the definitions.
struct Registry {
  std::unordered_set<const MacroDefinition*> conditionals;
  std::unordered_map<const MacroDefinition*, Test> tests;
  MacroPtr fi, elseDef, orDef, ifcase, iftrue, iffalse;
};
Registry& registry() {
  static Registry r;
  return r;
}

enum class End { fi, elseBranch, orBranch, eof };

// Discards raw tokens up to the end of the current branch and consumes the token that ends it.
// With stopAtElse, "\iftrue a\else b\fi c\else" stops at the last \else, because the first one is
// met at nesting depth 1. At the end of input it sets atEnd, so callers can tell a truncated
// formula from a finished branch.
End skip(MacroExpander& ex, bool stopAtElse = false, bool stopAtOr = false) {
  const Registry& r = registry();
  int n = 0;
  for (;;) {
    Token t = ex.peekRaw();
    if (t.kind == TokenKind::eof) {
      ex.atEnd = true;
      return End::eof;
    }
    ex.popRaw();
    // Tokens marked noexpand are plain material here and must not change the nesting depth.
    if (!t.isControl() || t.noexpand) continue;
    MacroPtr d = ex.table()[t.text];
    if (!d) continue;
    // \ifcase is tested separately because it is not in the conditionals set; without this its \fi
    // would close the outer conditional.
    if (r.conditionals.count(d.get()) || d == r.ifcase) {
      ++n;
    } else if (d == r.fi) {
      if (n == 0) return End::fi;
      --n;
    } else if (n == 0 && stopAtElse && d == r.elseDef) {
      return End::elseBranch;
    } else if (n == 0 && stopAtOr && d == r.orDef) {
      return End::orBranch;
    }
  }
}

void branch(MacroExpander& ex, bool result) {
  // An entry is pushed only when a branch is going to be read. If the skip ran into \fi, that
  // token is already consumed and nothing may stay open, or a later stray \fi would go unreported.
  if (result || skip(ex, true) == End::elseBranch) ex.openConditionals.push_back(true);
}

MacroPtr conditional(Test test) {
  Test copy = test;
  auto def = fm([copy](MacroExpander& ex, const Token& t) {
    branch(ex, copy(ex, t));
    return TokenList{};
  });
  registry().conditionals.insert(def.get());
  registry().tests[def.get()] = std::move(test);
  return def;
}

char16_t relation(MacroExpander& ex, const Token& cond) {
  ex.skipSpaces();
  Token t = ex.peek();
  if (isChar(t, u'<') || isChar(t, u'=') || isChar(t, u'>')) {
    ex.pop();
    return t.text[0];
  }
  // At the end of input the relation is taken as = without an error. Any other wrong token is
  // reported but left unread, so it can still start the second operand.
  if (t.kind == TokenKind::eof) return u'=';
  ex.report("missingRelation", u"Missing = inserted for " + cond.text, t.span);
  return u'=';
}

bool defined(MacroExpander& ex, const std::u16string& name) {
  return ex.table()[name] != nullptr || ex.isDefined(name) ||
         registerOf(ex.table(), name).has_value();
}

// The meaning of a token for \ifx.
struct Meaning {
  int tag = 0;  // 0 undefined, 1 char, 2 noexpand, 3 register, 4 cs, 5 let, 6 definition
  TokenKind kind = TokenKind::eof;
  std::u16string text;
  MacroPtr def;
};

Meaning meaning(MacroExpander& ex, const Token& t) {
  Meaning m;
  // The active tilde is looked up as a name; every other non-control token is its own meaning.
  if (!t.isControl() && !isChar(t, u'~')) {
    m.tag = 1;
    m.kind = t.kind;
    m.text = t.text;
    return m;
  }
  if (t.noexpand) {
    m.tag = 2;
    m.text = t.text;
    return m;
  }
  MacroPtr d = ex.table()[t.text];
  // Macros are looked up before registers, and registers before commands known only to the
  // expander. A name found nowhere keeps tag 0 and an empty text, which makes two undefined names
  // equal under \ifx.
  if (!d) {
    if (auto r = registerOf(ex.table(), t.text)) {
      m.tag = 3;
      m.text = r->name;
    } else if (ex.isDefined(t.text)) {
      m.tag = 4;
      m.text = t.text;
    }
    return m;
  }
  // A name that was let to a character gets the same tag as the character itself, so \ifx treats
  // the two as equal.
  if (const Token* c = letCharacterToken(d.get())) {
    m.tag = 1;
    m.kind = c->kind;
    m.text = c->text;
    return m;
  }
  if (auto* let = dynamic_cast<const LetMacro*>(d.get())) {
    m.tag = 5;
    m.kind = let->token.kind;
    m.text = let->token.text;
    return m;
  }
  m.tag = 6;
  m.def = d;
  return m;
}

// Tags other than 6 compare by kind and text. Two definitions are equal if they are the same
// object, or if both are token macros with the same argument count and token-for-token equal
// bodies; callback macros match by identity only. Calling body() may lex a macro's source on first
// use.
bool sameMeaning(const Meaning& a, const Meaning& b) {
  if (a.tag != b.tag) return false;
  if (a.tag != 6) return a.kind == b.kind && a.text == b.text;
  if (a.def == b.def) return true;
  auto* x = dynamic_cast<const TokenMacro*>(a.def.get());
  auto* y = dynamic_cast<const TokenMacro*>(b.def.get());
  if (!x || !y) return false;
  if (x->numArgs() != y->numArgs()) return false;
  if (x->optionalDefault().has_value() != y->optionalDefault().has_value()) return false;
  const auto& bx = x->body();
  const auto& by = y->body();
  if (bx.size() != by.size()) return false;
  for (std::size_t i = 0; i < bx.size(); ++i) {
    if (!(bx[i] == by[i])) return false;
  }
  return true;
}

// Returns TeX's standard category numbers, with 16 standing for any control sequence. The order
// matters: a noexpand character is 12 before its text is looked at, so an escaped brace does not
// compare equal to a real one.
int category(const Token& t) {
  if (t.isControl()) return 16;
  if (t.kind == TokenKind::space) return 10;
  if (t.noexpand) return 12;
  if (t.text == u"{") return 1;
  if (t.text == u"}") return 2;
  if (t.text == u"$") return 3;
  if (t.text == u"&") return 4;
  if (t.text == u"#") return 6;
  if (t.text == u"^") return 7;
  if (t.text == u"_") return 8;
  if (t.text == u"~") return 13;
  if (t.text.size() == 1 &&
      ((t.text[0] >= u'a' && t.text[0] <= u'z') || (t.text[0] >= u'A' && t.text[0] <= u'Z')))
    return 11;
  return 12;
}

// Reads a name up to \endcsname; none when cut short.
std::optional<std::u16string> csnameText(MacroExpander& ex) {
  std::u16string name = u"\\";
  // Used to recognise a control word that touches the end of the source, which may be only the
  // beginning of a longer name.
  const int sourceEnd = static_cast<int>(ex.lexer().text().size());
  for (;;) {
    Token t = ex.peekRaw();
    if (t.kind == TokenKind::eof) return std::nullopt;
    if (t.isControl() && t.text == u"\\endcsname") {
      ex.popRaw();
      return name;
    }
    // Expands in place and looks again, so a macro inside the name contributes its expansion;
    // \endcsname is tested first so that it ends the name.
    if (ex.expandable(t)) {
      ex.expandOneStep();
      continue;
    }
    ex.popRaw();
    if (t.kind == TokenKind::controlWord && t.span.end >= sourceEnd) return std::nullopt;
    if (t.isControl()) {
      ex.report("missingEndcsname", u"Missing \\endcsname inserted", t.span);
      // The offending command goes back to the input and is processed after the name, as if
      // \endcsname had stood before it.
      ex.push(t);
      return name;
    }
    // Past the limit, text is dropped but tokens are still consumed, so the name ends at its own
    // \endcsname. The size is checked before appending, so the last piece may carry the name
    // slightly over the limit.
    if (name.size() < kMaxNameLength) name += t.kind == TokenKind::space ? u" " : t.text.view();
  }
}

// Tells whether the input stops before an operand, in which case callers return without an error.
// A control word at the very end counts as cut off unless it is a register or starts a register or
// expression. It only peeks, so nothing is consumed.
bool cutOff(MacroExpander& ex) {
  Token t = ex.peekRaw();
  if (t.kind == TokenKind::eof) return true;
  const int sourceEnd = static_cast<int>(ex.lexer().text().size());
  if (t.kind == TokenKind::controlWord && t.span.end >= sourceEnd) {
    if (registerOf(ex.table(), t.text) || isNumberedPrimitive(t.text) || t.text == u"\\numexpr" ||
        t.text == u"\\dimexpr" || t.text == u"\\glueexpr" || t.text == u"\\muexpr")
      return false;
    return true;
  }
  return false;
}

// Integers must lie within plus or minus 2147483647 and lengths below 16384pt in magnitude. Glue
// is judged by its natural size alone, and other value types never overflow.
bool overflows(const TexValue& v) {
  if (auto* i = std::get_if<long long>(&v)) return *i > 2147483647LL || *i < -2147483647LL;
  if (auto* l = std::get_if<TexLength>(&v)) return std::abs(l->pointValue()) >= 16384;
  if (auto* g = std::get_if<TexGlue>(&v)) return std::abs(g->natural.pointValue()) >= 16384;
  return false;
}

// Converts a result to the type its register stores, for example a plain length to glue for a skip
// register, so that later reads find the expected variant. Kinds without a case pass through
// unchanged.
TexValue toKind(const TexValue& v, RegisterKind kind) {
  switch (kind) {
    case RegisterKind::skip:
    case RegisterKind::muskip:
      return asGlue(v);
    case RegisterKind::dimen:
      return asLength(v);
    default:
      return v;
  }
}

// Shared by \advance, \multiply and \divide. The variable next stays empty whenever the operand is
// missing or the result is rejected, and the register then keeps its old value. Once a register
// was found, afterAssignment runs in either case; the two early returns skip it.
void arithmetic(MacroExpander& ex, const Token& command, bool global) {
  while (ex.peekRaw().kind == TokenKind::space) ex.popRaw();
  // Raw spaces are removed first because cutOff looks at only one raw token.
  if (cutOff(ex)) return;
  ex.skipSpaces();
  Token t = ex.peek();
  TexScanner sc(ex);
  auto ref = sc.reg(t);
  if (!ref) {
    ex.report("invalidRegister",
              u"You can't use " + (t.kind == TokenKind::eof ? u"the end" : t.text.str()) +
                  u" after " + command.text,
              t.span);
    return;
  }
  sc.keyword(u"by");
  TexValue current = registerValue(ex.table(), *ref);
  std::optional<TexValue> next;
  if (command.text == u"\\advance") {
    std::optional<TexValue> operand;
    // The register's kind decides how the operand is read, so a dimen expects a length with a unit
    // and a count an integer.
    switch (ref->kind) {
      case RegisterKind::dimen:
        if (auto v = sc.scanDimen()) operand = *v;
        break;
      case RegisterKind::skip:
      case RegisterKind::muskip:
        if (auto v = sc.scanGlue(ref->kind == RegisterKind::muskip)) operand = *v;
        break;
      default:
        if (auto v = sc.scanInt()) operand = *v;
        break;
    }
    if (operand) next = addValues(current, *operand, 1);
  } else if (command.text == u"\\multiply") {
    if (auto n = sc.scanInt()) {
      if (auto* c = std::get_if<long long>(&current)) {
        long long out;
        next = __builtin_mul_overflow(*c, *n, &out) ? std::numeric_limits<long long>::max() : out;
      } else {
        next = mulValue(current, static_cast<double>(*n));
      }
    }
  } else if (auto n = sc.scanInt()) {
    if (*n == 0) {
      ex.report("arithmeticOverflow", u"Arithmetic overflow", command.span);
    } else if (auto* c = std::get_if<long long>(&current)) {
      // Truncated toward zero; the one quotient that does not fit saturates.
      next = (*n == -1 && *c == std::numeric_limits<long long>::min())
                 ? std::numeric_limits<long long>::max()
                 : *c / *n;
    } else {
      // Lengths and glue are divided as floating-point values, so unlike integers they are not
      // truncated.
      next = mulValue(current, 1.0 / static_cast<double>(*n));
    }
  }
  // Checked before storing: advancing 2147483647 by 1 gives 2147483648, which is reported and
  // discarded.
  if (next && overflows(*next)) {
    ex.report("arithmeticOverflow", u"Arithmetic overflow", command.span);
    next.reset();
  }
  // A \chardef or \mathchardef constant never changes.
  if (next && ref->kind != RegisterKind::chardef && ref->kind != RegisterKind::mathchardef) {
    setRegister(ex.table(), *ref, toKind(*next, ref->kind), global);
  }
  afterAssignment(ex);
}

// Registers are tried before the scanner's other internal quantities, since only a register
// reference carries its exact kind. Numbers and lengths come back as characters, while a token
// register returns its tokens unchanged, so they can still expand.
TokenList the(MacroExpander& ex, const Token& command) {
  if (cutOff(ex)) return {};
  Token t = ex.peek();
  TexScanner sc(ex);
  TexValue value;
  RegisterKind kind = RegisterKind::count;
  bool found = false;
  if (auto ref = sc.reg(t)) {
    value = registerValue(ex.table(), *ref);
    kind = ref->kind;
    found = true;
  } else if (auto v = sc.internal(t)) {
    value = *v;
    found = true;
    // An internal value has no register kind, so one is derived from the type it holds; this picks
    // the formatter below.
    kind = std::holds_alternative<TexLength>(value) ? RegisterKind::dimen
           : std::holds_alternative<TexGlue>(value) ? RegisterKind::skip
                                                    : RegisterKind::count;
  }
  if (!found) {
    ex.report("invalidThe",
              u"You can't use " + (t.kind == TokenKind::eof ? u"the end" : t.text.str()) +
                  u" after \\the",
              t.span);
    return {};
  }
  if (auto* list = std::get_if<TokenList>(&value)) {
    if (kind == RegisterKind::toks) return *list;
  }
  std::u16string text;
  switch (kind) {
    case RegisterKind::dimen:
      text = asLength(value).toTex();
      break;
    case RegisterKind::skip:
      text = asGlue(value).toTex();
      break;
    case RegisterKind::muskip:
      text = asGlue(value).toTex(true);
      break;
    default:
      text = decimalText(asInt(value));
      break;
  }
  return stringTokens(text, command.span);
}

std::u16string textArgument(MacroExpander& ex) {
  return trimmedText(ex.readArgument().tokens);
}

void noCounter(MacroExpander& ex, const Token& t, const std::u16string& name) {
  ex.report("undefinedCounter", u"No counter '" + name + u"' defined", t.span);
}

// Each counter lists only its direct children. Stepping section reaches paragraph through
// subsection and subsubsection, by the recursion in resetWithin.
const std::unordered_map<std::u16string, std::vector<std::u16string>>& defaultResets() {
  static const std::unordered_map<std::u16string, std::vector<std::u16string>> m = {
      {u"section", {u"subsection"}},
      {u"subsection", {u"subsubsection"}},
      {u"subsubsection", {u"paragraph"}},
      {u"paragraph", {u"subparagraph"}},
      {u"enumi", {u"enumii"}},
      {u"enumii", {u"enumiii"}},
      {u"enumiii", {u"enumiv"}}};
  return m;
}

// A list stored in the table replaces the default one completely. addReset therefore starts from
// this result, which keeps the defaults when a document adds a counter.
std::vector<std::u16string> resetList(const MacroTable& table, const std::u16string& counter) {
  if (table.hasState()) {
    if (const std::any* v = table.state(stateKey("cl:", counter))) {
      if (auto* l = std::any_cast<std::vector<std::u16string>>(v)) return *l;
    }
  }
  auto it = defaultResets().find(counter);
  return it == defaultResets().end() ? std::vector<std::u16string>{} : it->second;
}

void addReset(MacroTable& table, const std::u16string& within, const std::u16string& counter) {
  auto list = resetList(table, within);
  if (std::find(list.begin(), list.end(), counter) == list.end()) list.push_back(counter);
  // Stored globally, so the relation outlives the group in which the counter was declared.
  table.setState(stateKey("cl:", within), list, true);
}

void resetWithin(MacroTable& table, const std::u16string& counter, int depth) {
  // Stops cycles: two counters declared within each other would otherwise recurse without end.
  // Depths 0 to 16 are processed.
  if (depth >= 17) return;
  for (const auto& n : resetList(table, counter)) {
    auto ref = registerOf(table, u"\\c@" + n);
    if (!ref) continue;
    setRegister(table, *ref, 0LL, true);
    // Resetting the equation counter sets the same flag that \numberwithin sets for it. The
    // register's name has no backslash, unlike the name used for the lookup.
    if (ref->name == u"c@equation") table.setState("eqUser", true, true);
    resetWithin(table, n, depth + 1);
  }
}

// The value argument is read before the counter is looked up, so that an unknown counter still
// swallows it instead of leaving it to be typeset. Input that ends within the arguments changes
// nothing and gives no error.
TokenList counterCommand(MacroExpander& ex, const Token& t, int mode /*0 set,1 add,2 step*/) {
  std::u16string c = textArgument(ex);
  MacroArgument v;
  if (mode != 2) v = ex.readArgument();
  if (ex.atEnd) return {};
  auto ref = registerOf(ex.table(), u"\\c@" + c);
  if (!ref) {
    if (!c.empty()) noCounter(ex, t, c);
    return {};
  }
  long long old = asInt(registerValue(ex.table(), *ref));
  long long next;
  if (mode == 2) {
    // Stepping stays at the largest value instead of overflowing.
    next = old < std::numeric_limits<long long>::max() ? old + 1 : old;
  } else {
    long long n =
        scanTokens(ex, v.tokens, t.span, [](TexScanner& s) { return s.scanInt(); }).value_or(0);
    if (mode == 0) {
      next = n;
    } else if (__builtin_add_overflow(old, n, &next)) {
      // The sign of the addend tells which way the sum overflowed and so which limit to clamp to.
      next = n > 0 ? std::numeric_limits<long long>::max() : -std::numeric_limits<long long>::max();
    }
  }
  // Counter changes are global and survive the enclosing group. Only stepping resets the dependent
  // counters; setting or adding does not.
  setRegister(ex.table(), *ref, next, true);
  if (mode == 2) resetWithin(ex.table(), c, 0);
  return {};
}

// Both arguments are consumed before any check, so a failed assignment leaves no stray text
// behind. The register's kind selects the scanner, and a value that cannot be read leaves the
// register as it was.
TokenList setLength(MacroExpander& ex, const Token& t, bool add) {
  auto name = ex.readMacroName();
  MacroArgument arg = ex.readArgument();
  if (!name || ex.atEnd) return {};
  auto ref = registerOf(ex.table(), name->text);
  if (!ref) {
    ex.report("undefinedLength", name->text + u" is not a length; define it with \\newlength",
              name->span);
    return {};
  }
  // A \chardef or \mathchardef constant cannot be assigned.
  if (ref->kind == RegisterKind::chardef || ref->kind == RegisterKind::mathchardef) return {};
  // Errors found while scanning are placed over the whole command, from its name to the end of its
  // argument.
  SourceSpan span(t.span.start, std::max(t.span.end, arg.end));
  std::optional<TexValue> v;
  switch (ref->kind) {
    case RegisterKind::dimen:
      if (auto x = scanTokens(ex, arg.tokens, span, [](TexScanner& s) { return s.scanDimen(); }))
        v = *x;
      break;
    case RegisterKind::skip:
    case RegisterKind::muskip: {
      bool mu = ref->kind == RegisterKind::muskip;
      if (auto x = scanTokens(ex, arg.tokens, span, [mu](TexScanner& s) { return s.scanGlue(mu); }))
        v = *x;
      break;
    }
    default:
      if (auto x = scanTokens(ex, arg.tokens, span, [](TexScanner& s) { return s.scanInt(); }))
        v = *x;
      break;
  }
  if (!v) return {};
  TexValue next = add ? addValues(registerValue(ex.table(), *ref), *v, 1) : *v;
  setRegister(ex.table(), *ref, toKind(next, ref->kind));
  afterAssignment(ex);
  return {};
}

// Sets a length to a rough size in em, since no font metrics are consulted. With counted set,
// characters and spaces each add perToken: the four tokens of {ab c} at 0.5 give 2em. Control
// sequences, braces, ^, _ and $ add nothing. Without it the result is perToken em whatever the
// argument holds, even when it is empty.
TokenList estimate(MacroExpander& ex, double perToken, bool counted) {
  auto name = ex.readMacroName();
  MacroArgument arg = ex.readArgument();
  if (!name || ex.atEnd) return {};
  auto ref = registerOf(ex.table(), name->text);
  if (!ref || ref->kind == RegisterKind::chardef || ref->kind == RegisterKind::mathchardef)
    return {};
  double em = perToken;
  if (counted) {
    int n = 0;
    for (const auto& tok : arg.tokens) {
      if (tok.kind == TokenKind::space)
        ++n;
      else if (tok.kind == TokenKind::character && !isChar(tok, u'{') && !isChar(tok, u'}') &&
               !isChar(tok, u'^') && !isChar(tok, u'_') && !isChar(tok, u'$'))
        ++n;
    }
    em = perToken * n;
  }
  TexLength l;
  l.em = em;
  // Skip registers store glue, so the plain length is converted first.
  if (ref->kind == RegisterKind::skip || ref->kind == RegisterKind::muskip) {
    setRegister(ex.table(), *ref, asGlue(l));
  } else {
    setRegister(ex.table(), *ref, l);
  }
  return {};
}

std::u16string upperAscii(std::u16string s) {
  for (auto& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return s;
}

struct CaseMapping {
  char32_t from, to;
};
#include "front/generated/case_tables.inc"

// Binary search, so both tables must be sorted by their from field. A character without an entry
// maps to itself, and the mapping is one code point to one code point.
char32_t mapCase(char32_t c, bool upper) {
  const CaseMapping* b = upper ? std::begin(kUpperCase) : std::begin(kLowerCase);
  const CaseMapping* e = upper ? std::end(kUpperCase) : std::end(kLowerCase);
  auto it = std::lower_bound(b, e, c, [](const CaseMapping& m, char32_t x) { return m.from < x; });
  return it != e && it->from == c ? it->to : c;
}

// Unicode's simple case mapping, code point by code point (surrogate pairs included).
std::u16string changeCaseText(const std::u16string& s, bool upper) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair and steps over its low half: D835 DC00 becomes 0x10000 + (0x35 <<
      // 10) + 0 = 0x1D400. An unpaired surrogate goes through the lookup as it is.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    char32_t m = mapCase(c, upper);
    // Values above the basic plane are split into two units again; 0x1D400 goes back to D835 DC00.
    if (m >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((m - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((m - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(m);
    }
  }
  return out;
}

// Fills the registry while building the map, so it is meant to run once, from the static in
// texMacros(). The callbacks read the registry when they are called, not while the map is being
// built.
MacroMap buildTexMacros() {
  MacroMap m;
  Registry& r = registry();
  r.fi = fm([](MacroExpander& ex, const Token& t) {
    if (ex.openConditionals.empty()) {
      ex.report("extraFi", u"Extra " + t.text, t.span, Severity::warning);
    } else {
      ex.openConditionals.pop_back();
    }
    return TokenList{};
  });
  // Reached only when a live branch has run to its \else or \or, so the rest up to \fi is dropped.
  // The entry is popped here because the skip consumes that \fi, whose own callback then never
  // runs.
  auto endBranch = [](MacroExpander& ex, const Token& t) {
    if (ex.openConditionals.empty()) {
      ex.report("extraElse", u"Extra " + t.text, t.span, Severity::warning);
    } else {
      ex.openConditionals.pop_back();
      skip(ex);
    }
    return TokenList{};
  };
  r.elseDef = fm(endBranch);
  r.orDef = fm(endBranch);
  r.ifcase = fm([](MacroExpander& ex, const Token&) {
    TexScanner sc(ex);
    long long k = sc.scanInt().value_or(0);
    // All negative numbers become -1, which the loop never counts down to 0; such a case passes
    // every \or and can only take the \else branch.
    if (k < 0) k = -1;
    // With 2 in "a\or b\or c\else d\fi" the first \or leaves 1 and the second leaves 0, so c is
    // read next. Case 0 skips nothing.
    while (k != 0) {
      End e = skip(ex, true, true);
      if (e == End::orBranch) {
        if (k > 0) --k;
        continue;
      }
      if (e == End::elseBranch) break;
      // The skip met \fi or the end of input, so no branch was chosen and nothing is left open.
      return TokenList{};
    }
    ex.openConditionals.push_back(true);
    return TokenList{};
  });
  r.iftrue = conditional([](MacroExpander&, const Token&) { return true; });
  r.iffalse = conditional([](MacroExpander&, const Token&) { return false; });
  m[u"\\fi"] = r.fi;
  m[u"\\else"] = r.elseDef;
  m[u"\\or"] = r.orDef;
  m[u"\\ifcase"] = r.ifcase;
  m[u"\\iftrue"] = r.iftrue;
  m[u"\\iffalse"] = r.iffalse;
  m[u"\\ifnum"] = conditional([](MacroExpander& ex, const Token& t) {
    TexScanner sc(ex);
    long long a = sc.scanInt().value_or(0);
    char16_t rel = relation(ex, t);
    long long b = sc.scanInt().value_or(0);
    return rel == u'<' ? a < b : rel == u'>' ? a > b : a == b;
  });
  m[u"\\ifdim"] = conditional([](MacroExpander& ex, const Token& t) {
    TexScanner sc(ex);
    double a = sc.scanDimen().value_or(TexLength()).pointValue();
    char16_t rel = relation(ex, t);
    double b = sc.scanDimen().value_or(TexLength()).pointValue();
    // The tolerance is one scaled point, 1/65536pt, which absorbs floating-point rounding when
    // different units are converted to points.
    const double e = 1.0 / 65536;
    return rel == u'<' ? a < b - e : rel == u'>' ? a > b + e : std::abs(a - b) < e;
  });
  m[u"\\ifodd"] = conditional([](MacroExpander& ex, const Token&) {
    TexScanner sc(ex);
    return (sc.scanInt().value_or(0) & 1) != 0;
  });
  m[u"\\ifmmode"] =
      conditional([](MacroExpander& ex, const Token&) { return ex.mode == Mode::math; });
  m[u"\\ifhmode"] =
      conditional([](MacroExpander& ex, const Token&) { return ex.mode == Mode::text; });
  m[u"\\ifvmode"] = conditional([](MacroExpander&, const Token&) { return false; });
  m[u"\\ifinner"] = conditional([](MacroExpander&, const Token&) { return false; });
  m[u"\\ifvoid"] = conditional([](MacroExpander& ex, const Token&) {
    TexScanner sc(ex);
    // The box number is read only to take it out of the input; the test then always holds.
    sc.scanInt();
    return true;
  });
  m[u"\\ifx"] = conditional([](MacroExpander& ex, const Token&) {
    // Raw reads keep both tokens unexpanded, as \ifx compares meanings. Two statements also fix
    // the order, which function arguments would leave open.
    Token a = ex.popRaw();
    Token b = ex.popRaw();
    return sameMeaning(meaning(ex, a), meaning(ex, b));
  });
  m[u"\\if"] = conditional([](MacroExpander& ex, const Token&) {
    Token a = ex.pop();
    Token b = ex.pop();
    // Any two control sequences count as equal here, and a control sequence never equals a
    // character.
    if (a.isControl()) return b.isControl();
    if (b.isControl()) return false;
    return a.text == b.text;
  });
  m[u"\\ifcat"] = conditional([](MacroExpander& ex, const Token&) {
    Token a = ex.pop();
    Token b = ex.pop();
    return category(a) == category(b);
  });
  m[u"\\ifdefined"] = conditional([](MacroExpander& ex, const Token&) {
    Token a = ex.popRaw();
    if (a.kind == TokenKind::eof) return false;
    if (!a.isControl() && !isChar(a, u'~')) return true;
    return defined(ex, a.text);
  });
  m[u"\\ifcsname"] = conditional([](MacroExpander& ex, const Token&) {
    // Only looks the name up. Unlike \csname, it does not define an unknown name as \relax.
    auto name = csnameText(ex);
    return name && defined(ex, *name);
  });
  m[u"\\unless"] = fm([](MacroExpander& ex, const Token&) {
    Token t = ex.popRaw();
    if (t.isControl() && !t.noexpand) {
      MacroPtr d = ex.table()[t.text];
      // The test is found through the token's definition, so renamed conditionals work as well.
      // \ifcase has no registered test and ends in the error below.
      auto it = d ? registry().tests.find(d.get()) : registry().tests.end();
      if (it != registry().tests.end()) {
        branch(ex, !it->second(ex, t));
        return TokenList{};
      }
    }
    ex.report("invalidUnless", u"\\unless must be followed by a conditional", t.span);
    // The rejected token is put back and processed normally; an end marker must not be pushed.
    if (t.kind != TokenKind::eof) ex.push(t);
    return TokenList{};
  });
  m[u"\\newif"] = fm([](MacroExpander& ex, const Token& self) {
    Token t = ex.popRaw();
    // The length test requires at least one character after \if, so \if itself is refused.
    if (t.isControl() && t.text.size() > 3 && t.text.compare(0, 3, u"\\if") == 0) {
      std::u16string x = t.text.substr(3);
      // Sharing the iffalse object makes skip() count the new switch as a conditional. For \iffoo
      // the two macros below are \footrue and \foofalse, which let \iffoo to \iftrue or \iffalse.
      ex.table().set(t.text, registry().iffalse, true);
      ex.table().set(
          u"\\" + x + u"true",
          std::make_shared<TokenMacro>(0, lexAt(u"\\let" + t.text + u"\\iftrue", self.span)), true);
      ex.table().set(
          u"\\" + x + u"false",
          std::make_shared<TokenMacro>(0, lexAt(u"\\let" + t.text + u"\\iffalse", self.span)),
          true);
    } else {
      ex.report("invalidDefinition", u"\\newif needs a name starting with \\if", t.span);
    }
    return TokenList{};
  });
  // Names and strings.
  m[u"\\csname"] = fm([](MacroExpander& ex, const Token& self) {
    auto name = csnameText(ex);
    if (!name) return TokenList{};
    // An unknown name becomes \relax, as in TeX, so using the resulting token is not an error and
    // \ifdefined holds for it afterwards.
    if (!defined(ex, *name)) {
      ex.table().set(
          *name, std::make_shared<LetMacro>(Token(TokenKind::controlWord, u"\\relax", self.span)));
    }
    // A backslash with a single non-letter, such as \; is a control symbol. All other names are
    // control words, including the empty name, which is just the backslash.
    TokenKind kind = name->size() == 2 && !((*name)[1] >= u'a' && (*name)[1] <= u'z') &&
                             !((*name)[1] >= u'A' && (*name)[1] <= u'Z')
                         ? TokenKind::controlSymbol
                         : TokenKind::controlWord;
    return TokenList{Token(kind, *name, self.span)};
  });
  m[u"\\endcsname"] = fm([](MacroExpander& ex, const Token& t) {
    ex.report("extraEndcsname", u"Extra \\endcsname", t.span);
    return TokenList{};
  });
  m[u"\\string"] = fm([](MacroExpander& ex, const Token&) {
    Token t = ex.popRaw();
    if (t.kind == TokenKind::eof) return TokenList{};
    return stringTokens(t.kind == TokenKind::space ? u" " : std::u16string_view(t.text), t.span);
  });
  m[u"\\detokenize"] = fm([](MacroExpander& ex, const Token& self) {
    return stringTokens(tokensText(ex.readArgument().tokens), self.span);
  });
  m[u"\\unexpanded"] = fm([](MacroExpander& ex, const Token&) {
    TokenList a = ex.readArgument().tokens;
    // Outside a definition being expanded, the tokens are returned as they are. Inside one,
    // expandable tokens are marked noexpand, or the surrounding expansion would go on to expand
    // them.
    if (!expandingDefinition) return a;
    for (auto& t : a) {
      if (ex.expandable(t)) t = t.asNoexpand();
    }
    return a;
  });
  m[u"\\number"] = fm([](MacroExpander& ex, const Token& self) {
    TexScanner sc(ex);
    return stringTokens(decimalText(sc.scanInt().value_or(0)), self.span);
  });
  m[u"\\romannumeral"] = fm([](MacroExpander& ex, const Token& self) {
    TexScanner sc(ex);
    return stringTokens(romanNumeral(sc.scanInt().value_or(0)), self.span);
  });
  m[u"\\the"] = fm(the);
  m[u"\\showthe"] = fm([](MacroExpander& ex, const Token& t) {
    // Called for its effect of consuming the operand and reporting errors; the text is dropped.
    the(ex, t);
    return TokenList{};
  });
  auto changeCase = [](bool upper) {
    return fm([upper](MacroExpander& ex, const Token&) {
      TokenList a = ex.readArgument().tokens;
      for (auto& t : a) {
        if (t.kind == TokenKind::character && !t.noexpand) {
          t = Token(TokenKind::character, changeCaseText(t.text, upper), t.span);
        }
      }
      return a;
    });
  };
  m[u"\\uppercase"] = changeCase(true);
  m[u"\\lowercase"] = changeCase(false);
  m[u"\\MakeUppercase"] = changeCase(true);
  m[u"\\MakeLowercase"] = changeCase(false);
  for (auto n : {u"\\long", u"\\outer", u"\\protected"}) {
    // These prefixes expand to nothing, so the definition command after them is processed as if it
    // stood alone.
    m[n] = std::make_shared<TokenMacro>(0, TokenList{});
  }
  m[u"\\afterassignment"] = fm([](MacroExpander& ex, const Token&) {
    Token t = ex.popRaw();
    // Holds a single token: a second \afterassignment before the next assignment replaces the
    // first.
    if (t.kind != TokenKind::eof) ex.pendingAfterAssignment = TokenList{t};
    return TokenList{};
  });
  m[u"\\aftergroup"] = fm([](MacroExpander& ex, const Token&) {
    ex.popRaw();
    return TokenList{};
  });
  m[u"\\ignorespaces"] = fm([](MacroExpander& ex, const Token&) {
    ex.skipSpaces();
    return TokenList{};
  });
  for (auto n :
       {u"\\catcode", u"\\mathcode", u"\\lccode", u"\\uccode", u"\\sfcode", u"\\delcode"}) {
    // Reads the character number and the assigned value and stores neither. They must be consumed,
    // or the digits would show up in the formula.
    m[n] = fm([](MacroExpander& ex, const Token&) {
      TexScanner sc(ex);
      sc.scanInt();
      sc.value(RegisterRef{RegisterKind::count, u"", std::nullopt});
      return TokenList{};
    });
  }
  // Register declarations.
  const std::pair<const char16_t*, RegisterKind> news[] = {
      {u"\\newcount", RegisterKind::count}, {u"\\newdimen", RegisterKind::dimen},
      {u"\\newskip", RegisterKind::skip},   {u"\\newmuskip", RegisterKind::muskip},
      {u"\\newtoks", RegisterKind::toks},   {u"\\newlength", RegisterKind::skip}};
  for (auto& [n, kind] : news) {
    bool isLength = std::u16string(n) == u"\\newlength";
    // Copied because a structured binding cannot be captured by a lambda before C++20.
    RegisterKind k = kind;
    m[n] = fm([k, isLength](MacroExpander& ex, const Token&) {
      auto name = ex.readMacroName();
      if (!name) return TokenList{};
      // Only a warning: the name is bound again all the same.
      if (isLength && registerOf(ex.table(), name->text)) {
        ex.report("redefinition", name->text + u" is already defined", name->span,
                  Severity::warning);
      }
      bindRegister(ex.table(), name->text, RegisterRef{k, name->text, std::nullopt});
      return TokenList{};
    });
  }
  const std::pair<const char16_t*, const char16_t*> defs[] = {
      {u"\\countdef", u"\\count"},   {u"\\dimendef", u"\\dimen"}, {u"\\skipdef", u"\\skip"},
      {u"\\muskipdef", u"\\muskip"}, {u"\\toksdef", u"\\toks"},   {u"\\chardef", u""},
      {u"\\mathchardef", u""}};
  for (auto& [n, prim] : defs) {
    std::u16string name = n, primitive = prim;
    m[n] = fm([name, primitive](MacroExpander& ex, const Token&) {
      // Read raw, so a name that already has a meaning is redefined rather than expanded.
      Token t = ex.popRaw();
      if (!t.isControl()) return TokenList{};
      TexScanner sc(ex);
      while (ex.peek().kind == TokenKind::space) ex.pop();
      if (isChar(ex.peek(), u'=')) ex.pop();
      long long k = sc.scanInt().value_or(0);
      // An empty primitive marks \chardef and \mathchardef. Their number is kept in the
      // reference's initial value, and the assignment functions refuse these two kinds, which
      // makes it a constant. The other commands make an alias: \countdef\foo=5 ties \foo to
      // \count5.
      if (primitive.empty()) {
        RegisterKind kind =
            name == u"\\chardef" ? RegisterKind::chardef : RegisterKind::mathchardef;
        RegisterRef ref{kind, u"const" + t.text, std::nullopt};
        ref.initial.emplace(std::in_place_type<long long>, k);
        bindRegister(ex.table(), t.text, ref);
      } else {
        bindRegister(ex.table(), t.text, numberedRegister(primitive, k));
      }
      afterAssignment(ex);
      return TokenList{};
    });
  }
  for (auto n : {u"\\advance", u"\\multiply", u"\\divide"}) {
    m[n] = fm([](MacroExpander& ex, const Token& t) {
      arithmetic(ex, t, false);
      return TokenList{};
    });
  }
  m[u"\\setlength"] = fm([](MacroExpander& ex, const Token& t) { return setLength(ex, t, false); });
  m[u"\\addtolength"] =
      fm([](MacroExpander& ex, const Token& t) { return setLength(ex, t, true); });
  m[u"\\settowidth"] = fm([](MacroExpander& ex, const Token&) { return estimate(ex, 0.5, true); });
  m[u"\\settoheight"] =
      fm([](MacroExpander& ex, const Token&) { return estimate(ex, 0.7, false); });
  m[u"\\settodepth"] = fm([](MacroExpander& ex, const Token&) { return estimate(ex, 0.2, false); });
  m[u"\\settototalheight"] =
      fm([](MacroExpander& ex, const Token&) { return estimate(ex, 0.9, false); });
  // The parameter count is taken from the highest #n in the source, here 1.
  m[u"\\stretch"] = TokenMacro::parse(u"0pt plus #1fill");
  m[u"\\@plus"] = TokenMacro::parse(u"plus");
  m[u"\\@minus"] = TokenMacro::parse(u"minus");
  // Counters.
  m[u"\\newcounter"] = fm([](MacroExpander& ex, const Token& self) {
    std::u16string c = textArgument(ex);
    auto within = ex.readOptionalArgument();
    if (c.empty()) return TokenList{};
    if (registerOf(ex.table(), u"\\c@" + c)) {
      ex.report("redefinition", u"Counter '" + c + u"' already defined", self.span,
                Severity::warning);
    }
    // The counter is an ordinary count register under the name \c@ plus its own name, which is how
    // the other counter commands find it. A counter that exists already is warned about and then
    // bound again.
    bindRegister(ex.table(), u"\\c@" + c,
                 RegisterRef{RegisterKind::count, u"c@" + c, std::nullopt});
    ex.table().set(u"\\the" + c,
                   std::make_shared<TokenMacro>(0, lexAt(u"\\arabic{" + c + u"}", self.span)),
                   true);
    if (within) addReset(ex.table(), trimmedText(within->tokens), c);
    return TokenList{};
  });
  m[u"\\setcounter"] =
      fm([](MacroExpander& ex, const Token& t) { return counterCommand(ex, t, 0); });
  m[u"\\addtocounter"] =
      fm([](MacroExpander& ex, const Token& t) { return counterCommand(ex, t, 1); });
  m[u"\\stepcounter"] =
      fm([](MacroExpander& ex, const Token& t) { return counterCommand(ex, t, 2); });
  m[u"\\refstepcounter"] =
      fm([](MacroExpander& ex, const Token& t) { return counterCommand(ex, t, 2); });
  m[u"\\value"] = fm([](MacroExpander& ex, const Token& t) {
    std::u16string c = textArgument(ex);
    if (ex.atEnd) return TokenList{};
    if (registerOf(ex.table(), u"\\c@" + c)) {
      // Yields the register's own name instead of its digits, so a scanner reading a number or an
      // expression can use the register directly.
      return TokenList{Token(TokenKind::controlWord, u"\\c@" + c, t.span)};
    }
    noCounter(ex, t, c);
    // A zero keeps the number being scanned valid after the error.
    return stringTokens(u"0", t.span);
  });
  for (auto style : {u"arabic", u"roman", u"Roman", u"alph", u"Alph", u"fnsymbol"}) {
    std::u16string st = style;
    m[u"\\" + st] = fm([st](MacroExpander& ex, const Token& t) {
      std::u16string c = textArgument(ex);
      if (ex.atEnd) return TokenList{};
      auto ref = registerOf(ex.table(), u"\\c@" + c);
      if (!ref) {
        noCounter(ex, t, c);
        return TokenList{};
      }
      return formatCounter(asInt(registerValue(ex.table(), *ref)), st, t.span,
                           ex.mode == Mode::math);
    });
  }
  m[u"\\numberwithin"] = fm([](MacroExpander& ex, const Token& self) {
    auto f = ex.readOptionalArgument();
    std::u16string c = textArgument(ex);
    std::u16string w = textArgument(ex);
    if (ex.atEnd) return TokenList{};
    // \numberwithin{equation}{section} makes a step of section reset equation, and defines
    // \theequation as \thesection.\arabic{equation}. The optional argument replaces \arabic.
    addReset(ex.table(), w, c);
    std::u16string style = f ? trimmedText(f->tokens) : u"\\arabic";
    ex.table().set(u"\\the" + c,
                   std::make_shared<TokenMacro>(
                       0, lexAt(u"\\the" + w + u"." + style + u"{" + c + u"}", self.span)),
                   true);
    if (c == u"equation") ex.table().setState("eqUser", true, true);
    return TokenList{};
  });
  const std::pair<const char16_t*, const char16_t*> thes[] = {
      {u"\\theequation", u"\\arabic{equation}"},
      {u"\\thepage", u"\\arabic{page}"},
      {u"\\thepart", u"\\Roman{part}"},
      {u"\\thechapter", u"\\arabic{chapter}"},
      {u"\\thesection", u"\\arabic{section}"},
      {u"\\thesubsection", u"\\thesection.\\arabic{subsection}"},
      {u"\\thesubsubsection", u"\\thesubsection.\\arabic{subsubsection}"},
      {u"\\theparagraph", u"\\thesubsubsection.\\arabic{paragraph}"},
      {u"\\thesubparagraph", u"\\theparagraph.\\arabic{subparagraph}"},
      {u"\\thefigure", u"\\arabic{figure}"},
      {u"\\thetable", u"\\arabic{table}"},
      {u"\\thefootnote", u"\\arabic{footnote}"},
      {u"\\thempfootnote", u"\\alph{mpfootnote}"},
      {u"\\theenumi", u"\\arabic{enumi}"},
      {u"\\theenumii", u"\\alph{enumii}"},
      {u"\\theenumiii", u"\\roman{enumiii}"},
      {u"\\theenumiv", u"\\Alph{enumiv}"}};
  // parse() keeps only the source text, which is lexed when the body is first needed, so unused
  // entries cost little.
  for (auto& [n, src] : thes) m[n] = TokenMacro::parse(src);
  {
    Token repeat(TokenKind::controlWord, u"\\repeat", SourceSpan());
    // The delimiters make #1 run up to \repeat. That text ends inside an open conditional, which
    // \iterate closes.
    m[u"\\loop"] = TokenMacro::parse(u"\\def\\body{#1}\\iterate", 1, std::nullopt,
                                     std::vector<TokenList>{{}, {repeat}});
  }
  // While the test inside \body holds, \next is let to \iterate; otherwise it becomes \relax and
  // the loop ends. Since \next stands after \fi, each round closes its conditional before the next
  // begins, and open conditionals do not pile up.
  m[u"\\iterate"] =
      TokenMacro::parse(u"\\body \\let\\next\\iterate \\else\\let\\next\\relax\\fi \\next");
  // Being the fi object, \repeat balances the loop's \if when a whole loop lies in a skipped
  // branch.
  m[u"\\repeat"] = r.fi;
  m[u"\\mathpalette"] = TokenMacro::parse(
      u"\\mathchoice{#1\\displaystyle{#2}}{#1\\textstyle{#2}}{#1\\scriptstyle{#2}}{#1"
      u"\\scriptscriptstyle{#2}}");
  return m;
}

}  // namespace

bool isConditional(const MacroDefinition* def) {
  return registry().conditionals.count(def) > 0;
}

const MacroMap& texMacros() {
  static const MacroMap m = buildTexMacros();
  return m;
}

void afterAssignment(MacroExpander& ex) {
  if (ex.pendingAfterAssignment && !ex.pendingAfterAssignment->empty()) {
    TokenList l = std::move(*ex.pendingAfterAssignment);
    // Cleared before the tokens are pushed, so they run once and a new \afterassignment among them
    // is not lost.
    ex.pendingAfterAssignment.reset();
    ex.pushAll(l);
  }
}

void assignRegister(MacroExpander& ex, const RegisterRef& ref, bool global) {
  // Constants are refused before anything is scanned, so the input after them stays unread.
  if (ref.kind == RegisterKind::chardef || ref.kind == RegisterKind::mathchardef) return;
  TexScanner sc(ex);
  if (auto v = sc.value(ref)) setRegister(ex.table(), ref, *v, global);
  afterAssignment(ex);
}

bool isRegisterCommand(const MacroTable& table, const std::u16string& name) {
  return name == u"\\advance" || name == u"\\multiply" || name == u"\\divide" ||
         isNumberedPrimitive(name) || registerOf(table, name).has_value();
}

TokenList globalRegisterCommand(MacroExpander& ex, const Token& token) {
  if (token.text == u"\\advance" || token.text == u"\\multiply" || token.text == u"\\divide") {
    arithmetic(ex, token, true);
    return {};
  }
  // The token is put back because the scanner reads the register from the input, possibly with a
  // number after it. If it turns out to be no register, it is taken out again so it is not
  // processed twice.
  ex.push(token);
  TexScanner sc(ex);
  auto ref = sc.reg(token);
  if (!ref) {
    ex.popRaw();
    return {};
  }
  assignRegister(ex, *ref, true);
  return {};
}

// An unknown style falls back to decimal digits. Letters cover 1 to 26, so 3 in alph gives 'a' + 2
// = 'c', and fnsymbol covers 1 to 9; outside these ranges the result is empty and no error is
// raised.
TokenList formatCounter(long long n, const std::u16string& style, SourceSpan span, bool inMath) {
  std::u16string text;
  if (style == u"roman") {
    text = romanNumeral(n);
  } else if (style == u"Roman") {
    text = upperAscii(romanNumeral(n));
  } else if (style == u"alph" || style == u"Alph") {
    if (n >= 1 && n <= 26)
      text = std::u16string(1, static_cast<char16_t>((style == u"alph" ? u'a' : u'A') + n - 1));
  } else if (style == u"fnsymbol") {
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"*", u"\\ast"},
        {u"†", u"\\dagger"},
        {u"‡", u"\\ddagger"},
        {u"§", u"\\S"},
        {u"¶", u"\\P"},
        {u"‖", u"\\|"},
        {u"**", u"\\ast\\ast"},
        {u"††", u"\\dagger\\dagger"},
        {u"‡‡", u"\\ddagger\\ddagger"}};
    if (n < 1 || n > 9) return {};
    // Math mode gets commands lexed into tokens, while text mode gets the literal symbols. The
    // table starts at 1, hence n - 1.
    return inMath ? lexAt(table[n - 1].second, span) : stringTokens(table[n - 1].first, span);
  } else {
    text = decimalText(n);
  }
  return stringTokens(text, span);
}

}  // namespace zeph::latex
