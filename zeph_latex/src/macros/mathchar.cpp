// \mathchar, \delimiter, \mathaccent, \radical over the Computer Modern font families.
#include <array>
#include <map>

#include "zeph_latex/front/delimiters.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

using Glyphs = std::array<std::u16string, 128>;

void put(Glyphs& g, int slot, std::u16string_view chars) {
  for (char16_t c : chars) g[slot++] = std::u16string(1, c);
}
void letters(Glyphs& g, int slot, char16_t first, char16_t last) {
  for (char16_t c = first; c <= last; ++c) g[slot++] = std::u16string(1, c);
}

const Glyphs& cmr() {
  static const Glyphs g = [] {
    Glyphs t;
    put(t, 0, u"ΓΔΘΛΞΠΣΥΦΨΩ");
    put(t, 11, u"\uFB00\uFB01\uFB02\uFB03\uFB04\u0131\u0237");
    put(t, 18, u"`\u00B4\u02C7\u02D8\u00AF\u02DA\u00B8");
    put(t, 25, u"ßæœøÆŒØ");
    put(t, 33, u"!\u201D#$%&\u2019()*+,-./");
    letters(t, 48, u'0', u'9');
    put(t, 58, u":;¡=¿?@");
    letters(t, 65, u'A', u'Z');
    put(t, 91, u"[\u201C]\u02C6\u02D9\u2018");
    letters(t, 97, u'a', u'z');
    put(t, 123, u"\u2013\u2014\u02DD\u02DC\u00A8");
    return t;
  }();
  return g;
}

const Glyphs& cmmi() {
  static const Glyphs g = [] {
    Glyphs t;
    put(t, 0, u"ΓΔΘΛΞΠΣΥΦΨΩ");
    put(t, 11, u"αβγδ\u03F5ζηθικλμνξπρστυ\u03D5χψω");
    put(t, 34, u"\u03B5\u03D1\u03D6\u03F1\u03C2\u03C6");
    put(t, 40, u"\u21BC\u21BD\u21C0\u21C1");
    put(t, 46, u"\u25B9\u25C3");
    letters(t, 48, u'0', u'9');
    put(t, 58, u".,</>\u22C6\u2202");
    letters(t, 65, u'A', u'Z');
    put(t, 91, u"\u266D\u266E\u266F\u2323\u2322\u2113");
    letters(t, 97, u'a', u'z');
    put(t, 123, u"\u0131\u0237\u2118");
    put(t, 127, u"\u2040");
    return t;
  }();
  return g;
}

const Glyphs& cmsy() {
  static const Glyphs g = [] {
    Glyphs t;
    put(t, 0, u"\u2212\u22C5×\u2217÷\u22C4±∓⊕⊖⊗⊘⊙\u25EF\u2218\u2219");
    put(t, 16, u"\u224D≡⊆⊇≤≥\u2AAF\u2AB0\u223C≈⊂⊃≪≫≺≻");
    put(t, 32, u"←→↑↓↔↗↘≃⇐⇒⇑⇓⇔↖↙∝");
    put(t, 48, u"\u2032∞∈∋\u25B3\u25BD");
    put(t, 56, u"∀∃¬∅\u211C\u2111\u22A4\u22A5ℵ");
    letters(t, 65, u'A', u'Z');
    put(t, 91, u"∪∩⊎∧∨⊢⊣⌊⌋⌈⌉{}\u27E8\u27E9|\u2016↕⇕");
    put(t, 110, u"\\≀√\u2A3F∇∫⊔⊓⊑⊒§†‡¶♣\u2662\u2661♠");
    return t;
  }();
  return g;
}

const std::map<int, std::u16string>& cmex() {
  static const std::map<int, std::u16string> m = [] {
    std::map<int, std::u16string> t;
    std::u16string_view small = u"()[]⌊⌋⌈⌉{}\u27E8\u27E9|\u2016/\\";
    for (int i = 0; i < 16; ++i) t[i] = std::u16string(1, small[i]);
    const char16_t* pairs[] = {u"\\bigsqcup", u"\\oint", u"\\bigodot", u"\\bigoplus",
                               u"\\bigotimes"};
    for (int i = 0; i < 5; ++i) t[70 + 2 * i] = t[71 + 2 * i] = pairs[i];
    const char16_t* big[] = {u"\\sum",    u"\\prod",     u"\\int",      u"\\bigcup",
                             u"\\bigcap", u"\\biguplus", u"\\bigwedge", u"\\bigvee"};
    for (int i = 0; i < 8; ++i) t[80 + i] = t[88 + i] = big[i];
    t[96] = t[97] = u"\\coprod";
    return t;
  }();
  return m;
}

std::optional<std::u16string> glyph(long long family, long long slot) {
  if (slot < 0 || slot > 127) return std::nullopt;
  const std::u16string* g = nullptr;
  if (family == 0)
    g = &cmr()[slot];
  else if (family == 1)
    g = &cmmi()[slot];
  else if (family == 2)
    g = &cmsy()[slot];
  else if (family == 3) {
    auto it = cmex().find(static_cast<int>(slot));
    if (it != cmex().end()) g = &it->second;
  }
  if (!g || g->empty()) return std::nullopt;
  return *g;
}

bool special(const std::u16string& s) {
  return s.size() == 1 &&
         std::u16string_view(u"{}$&#^_~%\\").find(s[0]) != std::u16string_view::npos;
}

std::u16string hexUpper(long long code) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  if (code == 0) return u"0";
  std::u16string s;
  bool neg = code < 0;
  unsigned long long v = neg ? 0ULL - static_cast<unsigned long long>(code) : code;
  while (v) {
    s.insert(s.begin(), digits[v & 15]);
    v >>= 4;
  }
  return neg ? u"-" + s : s;
}

void unknown(MacroExpander& ex, const Token& t, long long code) {
  ex.report("unsupportedMathChar",
            t.text + u"\"" + hexUpper(code) + u" is not a character this renderer knows", t.span,
            Severity::warning);
}

std::optional<long long> scan(MacroExpander& ex) {
  TexScanner sc(ex);
  return sc.scanInt();
}

MacroPtr fm(FunctionMacro::Callback f) {
  return std::make_shared<FunctionMacro>(std::move(f));
}

}  // namespace

TokenList mathCharTokens(long long code, SourceSpan span) {
  const long long cls = (code >> 12) & 7, family = (code >> 8) & 15, slot = code & 0xFF;
  auto g = glyph(family, slot);
  if (!g) return {};
  if (g->size() > 1 && (*g)[0] == u'\\') return {Token(TokenKind::controlWord, *g, span)};
  Token gt(TokenKind::character, *g, span);
  gt.noexpand = special(*g);
  bool letter = g->size() == 1 &&
                (((*g)[0] >= u'a' && (*g)[0] <= u'z') || ((*g)[0] >= u'A' && (*g)[0] <= u'Z'));
  const char16_t* wrapper = nullptr;
  if (family == 0 && letter)
    wrapper = u"\\mathrm";
  else if (family == 1 && slot < 11)
    wrapper = u"\\mathit";
  else if (family == 2 && letter)
    wrapper = u"\\mathcal";
  TokenList list;
  if (wrapper) {
    list = {Token(TokenKind::controlWord, wrapper, span), Token(TokenKind::character, u"{", span),
            gt, Token(TokenKind::character, u"}", span)};
  } else {
    list = {gt};
  }
  AtomType own = g->size() > 1 ? AtomType::ord : atomForCharacter(*g);
  static const AtomType classes[] = {AtomType::ord,   AtomType::op,   AtomType::bin,
                                     AtomType::rel,   AtomType::open, AtomType::close,
                                     AtomType::punct, AtomType::ord};
  AtomType requested = classes[cls];
  if (own == requested || (wrapper && requested == AtomType::ord)) return list;
  static const char16_t* commands[] = {u"\\mathord",  u"\\mathop",    u"\\mathbin",   u"\\mathrel",
                                       u"\\mathopen", u"\\mathclose", u"\\mathpunct", u"\\mathord"};
  TokenList out{Token(TokenKind::controlWord, commands[cls], span),
                Token(TokenKind::character, u"{", span)};
  out.insert(out.end(), list.begin(), list.end());
  out.push_back(Token(TokenKind::character, u"}", span));
  return out;
}

const MacroMap& mathCharMacros() {
  static const MacroMap m = [] {
    MacroMap map;
    map[u"\\mathchar"] = fm([](MacroExpander& ex, const Token& t) {
      auto code = scan(ex);
      if (!code) return TokenList{};
      TokenList out = mathCharTokens(*code, t.span);
      if (out.empty()) unknown(ex, t, *code);
      return out;
    });
    map[u"\\delimiter"] = fm([](MacroExpander& ex, const Token& t) {
      auto code = scan(ex);
      if (!code) return TokenList{};
      long long small = (*code >> 12) & 0xFFF;
      auto g = glyph(small >> 8, small & 0xFF);
      if (small != 0 && g && delimiterText(*g)) {
        Token d(TokenKind::character, *g, t.span);
        d.noexpand = true;
        return TokenList{d};
      }
      if (small != 0) unknown(ex, t, *code);
      return TokenList{Token(TokenKind::character, u".", t.span)};
    });
    map[u"\\mathaccent"] = fm([](MacroExpander& ex, const Token& t) {
      auto code = scan(ex);
      if (!code) return TokenList{};
      static const std::map<long long, const char16_t*> accents = {
          {18, u"\\grave"}, {19, u"\\acute"},    {20, u"\\check"}, {21, u"\\breve"},
          {22, u"\\bar"},   {23, u"\\mathring"}, {94, u"\\hat"},   {95, u"\\dot"},
          {125, u"\\H"},    {126, u"\\tilde"},   {127, u"\\ddot"}, {382, u"\\vec"}};
      auto it = accents.find(*code & 0xFFF);
      if (it == accents.end()) {
        unknown(ex, t, *code);
        return TokenList{};
      }
      return TokenList{Token(TokenKind::controlWord, it->second, t.span)};
    });
    map[u"\\radical"] = fm([](MacroExpander& ex, const Token& t) {
      if (!scan(ex)) return TokenList{};
      return TokenList{Token(TokenKind::controlWord, u"\\sqrt", t.span)};
    });
    return map;
  }();
  return m;
}

}  // namespace zeph::latex
