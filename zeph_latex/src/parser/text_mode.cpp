// Characters, text runs, text accents, math islands and \verb.

#include <array>
#include <unordered_set>

#include "front/grapheme.h"
#include "front/number_format.h"
#include "parser/latex_parser.h"
#include "zeph_latex/front/accents.h"
#include "zeph_latex/front/nfc.h"
#include "zeph_latex/front/text_symbols.h"

namespace zeph::latex {

std::u16string realText(double v) {
  return asciiText(shortestDecimal(v));
}

namespace {

// Maps a combining mark to the accent text stored in an AccentNode. A mark missing here, such as
// the cedilla U+0327, is not split off by combiningAccent and stays in the symbol's text.
const std::unordered_map<char32_t, std::u16string_view>& combiningMarks() {
  static const std::unordered_map<char32_t, std::u16string_view> m{
      {0x0300, u"`"},      {0x0301, u"\u00B4"}, {0x0302, u"^"},      {0x0303, u"~"},
      {0x0304, u"\u02C9"}, {0x0306, u"\u02D8"}, {0x0307, u"\u02D9"}, {0x0308, u"\u00A8"},
      {0x030A, u"\u02DA"}, {0x030B, u"\u02DD"}, {0x030C, u"\u02C7"}, {0x20D7, u"\u20D7"}};
  return m;
}

// Unlike combiningMarks, this goes from command to combining mark, and composeTextAccent puts the
// mark into the text itself. Several names may share a mark.
const std::unordered_map<std::u16string_view, char16_t>& textAccentMarks() {
  static const std::unordered_map<std::u16string_view, char16_t> m{
      {u"\\'", 0x0301},
      {u"\\`", 0x0300},
      {u"\\^", 0x0302},
      {u"\\~", 0x0303},
      {u"\\=", 0x0304},
      {u"\\u", 0x0306},
      {u"\\.", 0x0307},
      {u"\\\"", 0x0308},
      {u"\\r", 0x030A},
      {u"\\H", 0x030B},
      {u"\\v", 0x030C},
      {u"\\c", 0x0327},
      {u"\\k", 0x0328},
      {u"\\d", 0x0323},
      {u"\\t", 0x0361},
      {u"\\newtie", 0x0361},
      {u"\\capitalacute", 0x0301},
      {u"\\capitalgrave", 0x0300},
      {u"\\capitalcircumflex", 0x0302},
      {u"\\capitaltilde", 0x0303},
      {u"\\capitalmacron", 0x0304},
      {u"\\capitalbreve", 0x0306},
      {u"\\capitaldotaccent", 0x0307},
      {u"\\capitaldieresis", 0x0308},
      {u"\\capitalring", 0x030A},
      {u"\\capitalhungarumlaut", 0x030B},
      {u"\\capitalcaron", 0x030C},
      {u"\\capitalcedilla", 0x0327},
      {u"\\capitalogonek", 0x0328},
      {u"\\capitaltie", 0x0361},
      {u"\\capitalnewtie", 0x0361},
      {u"\\b", 0x0331}};
  return m;
}

// Keyed by the character, not the command, so a typed summation sign and \sum are treated alike.
// The set holds views into the symbol table, which therefore has to outlive it.
const std::unordered_set<std::u16string_view>& limitsByDefaultChars() {
  static const std::unordered_set<std::u16string_view> s = [] {
    std::unordered_set<std::u16string_view> r;
    for (auto n : {u"\\sum", u"\\prod", u"\\coprod", u"\\bigcup", u"\\bigcap", u"\\bigvee",
                   u"\\bigwedge", u"\\bigoplus", u"\\bigotimes", u"\\bigodot", u"\\biguplus",
                   u"\\bigsqcup", u"\\bigsqcap"}) {
      if (const SymbolInfo* i = mathSymbols().find(n)) r.insert(i->text);
    }
    return r;
  }();
  return s;
}

std::vector<char32_t> textCodePoints(std::u16string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // Joins a surrogate pair: D835 DC00 gives 0x10000 + (0x35 << 10) + 0 = 0x1D400. An unpaired
    // surrogate is kept as it is, and appendCodePoint writes it back unchanged.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

void appendCodePoint(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

// The atom types of the ASCII characters, looked up here without a call per character.
AtomType asciiAtom(char16_t c) {
  static const auto table = [] {
    std::array<AtomType, 128> t{};
    for (char16_t a = 0; a < 128; ++a) t[a] = atomForCharacter(std::u16string_view(&a, 1));
    return t;
  }();
  return table[c];
}

// One unit into an empty text, in place: the string's general push_back is a call otherwise.
[[gnu::flatten]] inline void pushUnit(std::u16string& s, char16_t c) {
  s.push_back(c);
}

// The math form of an ASCII sign: "-" is a minus sign, "*" the asterisk operator.
constexpr char16_t mathSign(char16_t c) {
  return c == u'-' ? u'\u2212' : c == u'*' ? u'\u2217' : c;
}

// The symbol of a one-unit ASCII character whose atom type is known.
[[gnu::always_inline]] inline NodePtr asciiSymbolNode(SourceSpan span, char16_t c,
                                                      std::uint8_t atom) {
  auto n = newNode<SymbolNode>(span);
  pushUnit(n->text, mathSign(c));
  // The cast relies on the caller having ruled out kLongWay. Operators are marked kLongWay too, so
  // a bare SymbolNode is enough here.
  n->atom = static_cast<AtomType>(atom);
  return n;
}

// The text is written once into the node instead of travelling through constructor copies.
std::shared_ptr<SymbolNode> symbolFrom(SourceSpan span, std::u16string_view text, AtomType atom) {
  auto n = newNode<SymbolNode>(span);
  setShortText(n->text, text);
  n->atom = atom;
  return n;
}

}  // namespace

// Null means the token is a script mark and is back in the input for the caller to handle. Other
// tokens are consumed and give a node.
NodePtr LatexParser::character(const Token& token) {
  {
    // A plain one-unit character, the common case: read where it lies, then taken off. The
    // callers pass the front token, still in place.
    const Token& f = token;
    // Zero stands for "not the plain case": a longer token, a noexpand one or a NUL itself all
    // take the general path below.
    const char16_t c = f.kind == TokenKind::character && !f.noexpand && f.text.size() == 1
                           ? f.text[0]
                           : char16_t(0);
    // The range 1E00 to 1EFF holds precomposed letters that may have to be split into base and
    // accents, so it is kept off the fast path.
    if (c != 0 && c != u'#' && c != u'^' && c != u'_' && !(c >= 0x1E00 && c <= 0x1EFF) &&
        !isUnicodeScript(f)) {
      const AtomType atom = c < 128 ? asciiAtom(c) : atomForCharacter(f.text);
      const char16_t sign = mathSign(c);
      const std::u16string_view text =
          sign != c ? std::u16string_view(&sign, 1) : std::u16string_view(f.text);
      // Built before the token is taken off: the text is read where it lies.
      NodePtr n = atom == AtomType::op ? symbolOrOperator(f.span, text, atom)
                                       : symbolFrom(f.span, text, atom);
      drop();
      return n;
    }
  }
  Token t = pop();
  // A noexpand token is taken literally, so even # or ^ becomes a symbol. This has to come before
  // the tests for those signs.
  if (t.noexpand) {
    return newNode<SymbolNode>(t.span, t.text, atomForCharacter(t.text));
  }
  if (t.is(u"#"sv)) {
    return errorNode("parameterOutsideMacro",
                     u"# is only allowed inside a macro definition; use \\# for the sign", t);
  }
  if (t.is(u"^"sv) || t.is(u"_"sv)) {
    x_->push(t);
    return nullptr;
  }
  // Two or more units may be a base with marks or just a surrogate pair; in the second case
  // combiningAccent returns null and the text goes on whole.
  if (t.text.size() >= 2) {
    if (NodePtr a = combiningAccent(t)) return a;
  }
  if (t.text.size() == 1 && t.text[0] >= 0x1E00 && t.text[0] <= 0x1EFF) {
    auto dec = canonicalDecomposition(t.text[0]);
    // U+1E57 splits into p and U+0307 and becomes an accent over p. U+1E11 splits into d and a
    // cedilla, which is not in combiningMarks, so it stays one symbol.
    if (dec.size() >= 2) {
      Token d = t;
      std::u16string decomposed;
      for (char32_t c : dec) appendCodePoint(decomposed, c);
      d.text = decomposed;
      if (NodePtr a = combiningAccent(d)) return a;
    }
  }
  if (isUnicodeScript(t)) {
    x_->push(t);
    return nullptr;
  }
  AtomType atom = atomForCharacter(t.text);
  std::u16string_view text = t.text;
  if (text == u"-") text = u"\u2212";
  if (text == u"*") text = u"\u2217";
  return symbolOrOperator(t.span, text, atom);
}

const std::array<std::uint8_t, 128>& shortAtomTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 128> t{};
    for (char16_t c = 0; c < 128; ++c) {
      const AtomType atom = asciiAtom(c);
      // These need more than a bare symbol: a group, an error, a script, a math shift or an
      // OpNode. asciiSymbol declines them and leaves them to the general path.
      const bool longWay = c == 0 || c == u'{' || c == u'#' || c == u'^' || c == u'_' ||
                           c == u'$' || atom == AtomType::op;
      t[c] = longWay ? kLongWay : static_cast<std::uint8_t>(atom);
    }
    return t;
  }();
  return table;
}

// Flattened: the node, its text and the arena share are written inline.
[[gnu::flatten]] NodePtr LatexParser::asciiSymbol(const Token& front) {
  // What parseBase and character would do for this character, without their other cases.
  const char16_t c = front.text[0];
  const std::uint8_t atom = shortAtoms_[c];
  // Null leaves the token and the count untouched, so the general path can start afresh. Reaching
  // maxNodes also declines here and raises nothing.
  if (atom == kLongWay || atomCount_ >= options_.maxNodes) return nullptr;
  ++atomCount_;
  NodePtr n = asciiSymbolNode(front.span, c, atom);
  drop();
  return n;
}

// shortAtomTable without the units the lexer does not cut alone and the row's own stops.
const std::array<std::uint8_t, 128>& sourceAtomTable() {
  static const auto table = [] {
    std::array<std::uint8_t, 128> t = shortAtomTable();
    // A backslash starts a command and % a comment, so neither may become a symbol on its own; },
    // & and ] can end the row being read.
    for (char16_t c : std::u16string_view(u" ~}&]$\\%\t\n\r")) t[c] = kLongWay;
    return t;
  }();
  return table;
}

[[gnu::flatten]] NodePtr LatexParser::sourceSymbol() {
  // Reads the source at the lexer's position without making a token. Tokens pushed back to the
  // expander are not looked at here.
  Lexer& lexer = x_->lexer();
  const std::u16string_view text = lexer.text();
  const std::size_t pos = static_cast<std::size_t>(lexer.pos());
  // Also keeps the index below within the 128 entries of the table.
  if (pos >= text.size() || text[pos] >= 0x80) return nullptr;
  const char16_t c = text[pos];
  // The test below sends any character followed by a unit from 0x300 up the long way. That
  // includes Greek letters, which are no marks; for them it costs just time.
  const std::uint8_t atom = sourceAtoms_[c];
  // A mark after the character joins its token: the long way.
  if (atom == kLongWay || (pos + 1 < text.size() && text[pos + 1] >= 0x300) ||
      atomCount_ >= options_.maxNodes)
    return nullptr;
  ++atomCount_;
  return asciiSymbolNode(lexer.passQuick(), c, atom);
}

NodePtr LatexParser::symbolOrOperator(SourceSpan span, std::u16string_view text, AtomType atom) {
  if (atom != AtomType::op) return symbolFrom(span, text, atom);
  // Operators outside the set still become an OpNode, but with defaultLimits false.
  const bool limits = limitsByDefaultChars().count(text) > 0;
  auto op = newNode<OpNode>(span);
  op->body = symbolFrom(span, text, atom);
  op->symbol = true;
  op->defaultLimits = limits;
  return op;
}

NodePtr LatexParser::combiningAccent(const Token& token) {
  auto cps = textCodePoints(token.text);
  // Walks back over known marks but keeps at least one code point as the base, even if the text
  // begins with a mark. For a, U+0302, U+0301 it ends at 1.
  std::size_t endBase = cps.size();
  while (endBase > 1 && combiningMarks().count(cps[endBase - 1])) --endBase;
  if (endBase == cps.size()) return nullptr;
  std::u16string base;
  for (std::size_t i = 0; i < endBase; ++i) appendCodePoint(base, cps[i]);
  AtomType atom = atomForCharacter(base);
  NodePtr node = newNode<SymbolNode>(token.span, base, atom);
  // Marks are applied in text order, so the first is innermost: a, U+0302, U+0301 gives an acute
  // over a circumflex over a. Each mark was found in the map above, so at() cannot throw.
  for (std::size_t i = endBase; i < cps.size(); ++i) {
    auto a = newNode<AccentNode>(token.span);
    a->base = node;
    a->accent = std::u16string(combiningMarks().at(cps[i]));
    node = a;
  }
  return node;
}

NodePtr LatexParser::composeTextAccent(const Token& token, const NodePtr& argument) {
  auto it = textAccentMarks().find(token.text);
  if (it == textAccentMarks().end() || !argument) return nullptr;
  // An unset value means the argument is not plain text, which ends in null; an empty string is a
  // valid argument with its own case below.
  std::optional<std::u16string> text;
  if (auto* t = dynamic_cast<const TextNode*>(argument.get())) {
    text = t->text;
  } else if (auto* r = dynamic_cast<const RowNode*>(argument.get())) {
    if (r->items.empty()) {
      text = u"";
    } else if (r->items.size() == 1) {
      if (auto* t1 = dynamic_cast<const TextNode*>(r->items[0].get())) text = t1->text;
    }
  }
  if (!text) return nullptr;
  SourceSpan span = through(token, argument);
  // With nothing to sit on, as in \'{}, the accent is shown by itself, or as empty text if
  // accents() does not list it.
  if (text->empty()) {
    auto a = accents().find(token.text);
    std::u16string own = a != accents().end() ? std::u16string(a->second.accent) : u"";
    return newNode<TextNode>(span, own);
  }
  // The mark goes after the first whole grapheme, behind marks already there: \'{etude} becomes e,
  // U+0301 and "tude", and NFC joins the first two into é. The rest of the text is not normalised.
  std::size_t g = firstGraphemeLength(*text);
  std::u16string head = text->substr(0, g);
  head.push_back(it->second);
  std::u16string composed = toNfc(head).text + text->substr(g);
  return newNode<TextNode>(span, composed);
}

bool LatexParser::plainTextStep(const Token& t, TextBuffer& buffer) {
  // Read where it lies, then taken off: the text step would need a copy of the token.
  if (t.kind == TokenKind::space) {
    buffer.add(u" ", t.span);
    drop();
    return true;
  }
  if (t.kind != TokenKind::character) return false;
  // The refused characters are left in place. Here ^ and _ are among them, since textModeStep has
  // to report them before adding them.
  if (!t.noexpand && t.text.size() == 1) {
    switch (t.text[0]) {
      case u'{':
      case u'}':
      case u'&':
      case u'$':
      case u'#':
      case u'^':
      case u'_':
        return false;
      default:
        break;
    }
  }
  // The buffer is filled before drop(), as t may be the front token itself and would not outlast
  // it.
  buffer.add(t.text, t.span);
  drop();
  return true;
}

// Here t must be a copy of the front token, since drop() runs before its text and span are read.
// False means nothing was consumed and the caller has to deal with the token.
bool LatexParser::textModeStep(const Token& t, TextBuffer& buffer) {
  switch (t.kind) {
    case TokenKind::space:
      drop();
      buffer.add(u" ", t.span);
      return true;
    case TokenKind::verb:
    case TokenKind::eof:
      return false;
    case TokenKind::character: {
      if (!t.noexpand && t.text.size() == 1) {
        char16_t c = t.text[0];
        if (c == u'{' || c == u'}' || c == u'&' || c == u'$' || c == u'#') return false;
        // In text these stay as literal characters, with a nonstrict notice, where plainTextStep
        // refuses them.
        if (c == u'^' || c == u'_') {
          drop();
          nonstrict("scriptInText", t.text + u" is only meaningful in math mode", t.span);
          buffer.add(t.text, t.span);
          return true;
        }
      }
      drop();
      buffer.add(t.text, t.span);
      return true;
    }
    case TokenKind::controlWord:
    case TokenKind::controlSymbol: {
      const auto& n = t.text;
      if (auto it = textSymbols().find(n); it != textSymbols().end()) {
        drop();
        // Quote characters that come from a command are masked by protect, so that applyLigatures
        // does not curl them.
        buffer.add(protect(it->second), t.span);
        return true;
      }
      if (n == u"\\th") {
        drop();
        buffer.add(u"þ", t.span);
        return true;
      }
      if (n == u"\\ " || n == u"\\space" || n == u"\\\u00A0") {
        drop();
        buffer.add(u" ", t.span);
        return true;
      }
      if (n == u"\\nobreakspace") {
        drop();
        buffer.add(u"\u00A0", t.span);
        return true;
      }
      // Consumed without adding any text.
      if (n == u"\\/" || n == u"\\@" || n == u"\\relax" || n == u"\\-") {
        drop();
        return true;
      }
      // Inside a vbox \par is not turned into a space but left to the caller.
      if (n == u"\\par" && vboxDepth_ == 0) {
        drop();
        buffer.add(u" ", t.span);
        return true;
      }
      return false;
    }
  }
  return false;
}

// Swaps ' and ` for U+FDD0 and U+FDD1, noncharacters that ordinary text does not contain.
// finishText swaps them back, so the two must use the same pair.
std::u16string LatexParser::protect(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) {
    if (c == u'\'')
      c = u'\uFDD0';
    else if (c == u'`')
      c = u'\uFDD1';
  }
  return out;
}

std::u16string LatexParser::applyLigatures(std::u16string s) const {
  // One pass from left to right; replaced text is not scanned again within that pass.
  auto replaceAll = [&s](std::u16string_view from, std::u16string_view to) {
    if (s.find(from) == std::u16string::npos) return;
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
      if (s.compare(i, from.size(), from) == 0) {
        out += to;
        i += from.size();
      } else {
        out.push_back(s[i++]);
      }
    }
    s = std::move(out);
  };
  // Longer patterns must run before their own parts: with "--" first, "---" would become an en
  // dash and a hyphen. Likewise ?` and `` have to go before the single `.
  replaceAll(u"?`", u"¿");
  replaceAll(u"!`", u"¡");
  replaceAll(u"---", u"\u2014");
  replaceAll(u"--", u"\u2013");
  replaceAll(u"``", u"\u201C");
  replaceAll(u"''", u"\u201D");
  replaceAll(u"`", u"\u2018");
  replaceAll(u"'", u"\u2019");
  return s;
}

NodePtr LatexParser::finishText(const NodePtr& node) const {
  auto* t = exactly<TextNode>(node.get());
  if (!t) return node;
  std::u16string s = ligatures_ ? applyLigatures(t->text) : t->text;
  // Runs after the ligatures, or the restored quotes would be curled after all, and runs even with
  // ligatures off, since protect masks regardless.
  for (auto& c : s) {
    if (c == u'\uFDD0')
      c = u'\'';
    else if (c == u'\uFDD1')
      c = u'`';
  }
  // Unchanged text keeps its node; otherwise a new one is made and the node passed in is left as
  // it was.
  if (s == t->text) return node;
  return newNode<TextNode>(t->span, std::move(s));
}

NodePtr LatexParser::mathIsland(const Token& opener) {
  return nestedOrNull(opener, [&]() -> NodePtr {
    const bool dollar = opener.is(u"$"sv);
    Mode saved = mode_;
    setMode(Mode::math);
    Stops s;
    s.closer = dollar ? std::u16string_view(u"$") : std::u16string_view(u"\\)");
    std::pair<RowPtr, Token> result;
    {
      // Puts the mode back at the end of this block, also when parseRow throws, so the closer and
      // what follows are read in the outer mode.
      struct Restore {
        LatexParser& p;
        Mode m;
        ~Restore() { p.setMode(m); }
      } restore{*this, saved};
      result = parseRow(s);
    }
    auto& [row, end] = result;
    // A missing closer still yields the row, marked incomplete and stretched to the end of the
    // source.
    if (end.kind == TokenKind::eof) {
      incomplete(dollar ? u"$" : u"\\)", end.span);
      return reshapeRow(std::move(row), SourceSpan::between(opener.span.start, sourceEnd()), false,
                        true);
    }
    // The closer is still in the input after parseRow; its span is copied before it is dropped.
    const SourceSpan closeSpan = peek().span;
    drop();
    return reshapeRow(std::move(row), opener.span.cover(closeSpan));
  });
}

NodePtr LatexParser::verb(const Token& t) {
  if (t.unterminated) incomplete(u"the closing delimiter of \\verb", t.span);
  auto node = newNode<VerbNode>(t.span);
  std::u16string_view rest(t.text);
  // The starred form is tested first because it also begins with \verb.
  if (rest.starts_with(u"\\verb*")) {
    node->starred = true;
    rest.remove_prefix(6);
  } else if (rest.starts_with(u"\\verb")) {
    rest.remove_prefix(5);
  }
  if (!rest.empty()) {
    std::size_t g = firstGraphemeLength(rest);
    // An unterminated token has no closing delimiter, so nothing is cut from its end. For \verb|a
    // b| the rest is five units, and removing one at each side leaves "a b".
    std::size_t tail = t.unterminated ? 0 : g;
    // Guards the unsigned subtraction: a terminated rest holding a single delimiter would
    // otherwise wrap to a huge length.
    if (rest.size() >= g + tail)
      node->text = std::u16string(rest.substr(g, rest.size() - g - tail));
  }
  return node;
}

}  // namespace zeph::latex
