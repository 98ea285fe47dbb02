// \mathchar, \delimiter, \mathaccent, \radical over the Computer Modern font families.
#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

#include "macros/macro_helpers.h"
#include "zeph_latex/front/delimiters.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/tex.h"

namespace zeph::latex {

namespace {

// Turns numeric TeX character codes into tokens the parser can already typeset. Each command scans
// one integer. For \mathchar and \delimiter, bit fields of the code select a font family and slot,
// and the glyph tables give the text for them; \mathaccent has its own code table, and \radical
// drops its code. A \mathchar result is then wrapped in font and class commands where the bare
// glyph would come out differently. A code with no match is reported as a warning rather than an
// error.
struct MathFontSlot {
  int slot;
  std::u16string_view text;
};

#include "front/generated/math_font_glyphs.inc"

// The range check comes first because families 0 to 2 index their table directly by slot. An empty
// entry, a gap in family 3 and a family above 3 all end as no glyph.
std::optional<std::u16string> glyph(long long family, long long slot) {
  if (slot < 0 || slot > 127) return std::nullopt;
  std::u16string_view g;
  if (family >= 0 && family <= 2) {
    g = kMathFontGlyphs[family][slot];
  } else if (family == 3) {
    // Binary search, so kCmexGlyphs must stay sorted by slot. For a slot in a gap it lands on the
    // next higher entry, hence the equality test afterwards.
    const auto* it =
        std::lower_bound(std::begin(kCmexGlyphs), std::end(kCmexGlyphs), slot,
                         [](const MathFontSlot& s, long long v) { return s.slot < v; });
    if (it != std::end(kCmexGlyphs) && it->slot == slot) g = it->text;
  }
  if (g.empty()) return std::nullopt;
  return std::u16string(g);
}

// Characters with a syntactic role. mathCharTokens marks them noexpand, so a brace glyph prints
// instead of opening a group.
bool special(const std::u16string& s) {
  return s.size() == 1 &&
         std::u16string_view(u"{}$&#^_~%\\").find(s[0]) != std::u16string_view::npos;
}

std::u16string hexUpper(long long code) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  if (code == 0) return u"0";
  std::u16string s;
  bool neg = code < 0;
  // Negating in unsigned arithmetic keeps the smallest long long from overflowing; -26 gives
  // "-1A".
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

}  // namespace

TokenList mathCharTokens(long long code, SourceSpan span) {
  // For 0x2201 this gives class 2, family 2, slot 1. Bits above the class are ignored.
  const long long cls = (code >> 12) & 7, family = (code >> 8) & 15, slot = code & 0xFF;
  auto g = glyph(family, slot);
  if (!g) return {};
  // A glyph stored as a command is returned alone, without font or class wrapping.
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
  // Indexed by class like commands below, so both need the same eight entries in the same order.
  // Class 7 counts as ordinary.
  static const AtomType classes[] = {AtomType::ord,   AtomType::op,   AtomType::bin,
                                     AtomType::rel,   AtomType::open, AtomType::close,
                                     AtomType::punct, AtomType::ord};
  AtomType requested = classes[cls];
  // No class command is added when the character already has the requested class, or when a font
  // group stands for an ordinary atom.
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
      // Keeps the small variant and drops the class and the large variant: 0x4028300 gives 0x028,
      // which is family 0, slot 40.
      long long small = (*code >> 12) & 0xFFF;
      auto g = glyph(small >> 8, small & 0xFF);
      if (small != 0 && g && delimiterText(*g)) {
        Token d(TokenKind::character, *g, t.span);
        d.noexpand = true;
        return TokenList{d};
      }
      if (small != 0) unknown(ex, t, *code);
      // The null delimiter keeps a delimiter in place when none can be shown. A zero small variant
      // gets here without a warning.
      return TokenList{Token(TokenKind::character, u".", t.span)};
    });
    map[u"\\mathaccent"] = fm([](MacroExpander& ex, const Token& t) {
      auto code = scan(ex);
      if (!code) return TokenList{};
      // Keys are family * 256 + slot, so 382 is family 1, slot 126. The lookup masks off the class
      // bits.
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
      // The code must still be read, or its digits would be typeset under the root.
      if (!scan(ex)) return TokenList{};
      return TokenList{Token(TokenKind::controlWord, u"\\sqrt", t.span)};
    });
    return map;
  }();
  return m;
}

}  // namespace zeph::latex
