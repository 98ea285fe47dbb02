/*
 * Maps a delimiter token to the text that stands for it, or nullopt if it is not a delimiter.
 * Single characters are tried first, then bracket substitutes, then commands, and last the general
 * symbol table.
 */
#include "zeph_latex/front/delimiters.h"

#include <utility>

#include "zeph_latex/front/math_symbols.h"

namespace zeph::latex {
namespace {

constexpr char16_t kDelimiterChars[] = {
    u'(',   u')',   u'[',   u']',   u'<',   u'>',   u'/',   u'|',   u'.',   u'{',
    u'}',   0x27E8, 0x27E9, 0x230A, 0x230B, 0x2308, 0x2309, 0x2016, 0x2223, 0x2225,
    0x27E6, 0x27E7, 0x27EE, 0x27EF, 0x23B0, 0x23B1, 0x2983, 0x2984, 0x231C, 0x231D,
    0x231E, 0x231F, 0x2191, 0x2193, 0x2195, 0x21D1, 0x21D3, 0x21D5, 0x23AA,
};
static_assert(std::size(kDelimiterChars) == 39);

// Pairs of accepted character and replacement: 0x300A becomes 0x27EA. Rows with equal sides accept
// a character unchanged.
constexpr std::pair<char16_t, char16_t> kWideBrackets[] = {
    {0x27EA, 0x27EA}, {0x27EB, 0x27EB}, {0xFF08, u'('},   {0xFF09, u')'},   {0xFF3B, u'['},
    {0xFF3D, u']'},   {0xFF5B, u'{'},   {0xFF5D, u'}'},   {0xFF5C, 0x2223}, {0xFF1C, 0x27E8},
    {0x3008, 0x27E8}, {0xFF1E, 0x27E9}, {0x3009, 0x27E9}, {0x300A, 0x27EA}, {0x300B, 0x27EB},
    {0x300C, 0x231C}, {0x300D, 0x231F}, {0x301A, 0x27E6}, {0x301B, 0x27E7}, {0x3014, 0x2997},
    {0x3015, 0x2998}, {0x3010, 0x3016}, {0x3016, 0x3016}, {0x3011, 0x3017}, {0x3017, 0x3017},
    {0xFF5F, 0x2985}, {0xFF60, 0x2986},
};
static_assert(std::size(kWideBrackets) == 27);

// Names include their backslash, so the token must be passed with it.
constexpr std::pair<std::u16string_view, char16_t> kDelimiterCommands[] = {
    {u"\\backslash", u'\\'},    {u"\\arrowvert", 0x2223}, {u"\\vert", 0x2223},
    {u"\\Arrowvert", 0x2225},   {u"\\Vert", 0x2225},      {u"\\|", 0x2225},
    {u"\\bracevert", 0x23AA},   {u"\\uparrow", 0x2191},   {u"\\downarrow", 0x2193},
    {u"\\updownarrow", 0x2195}, {u"\\Uparrow", 0x21D1},   {u"\\Downarrow", 0x21D3},
    {u"\\Updownarrow", 0x21D5}, {u"\\lt", 0x27E8},        {u"\\gt", 0x27E9},
};
static_assert(std::size(kDelimiterCommands) == 15);

}  // namespace

std::optional<std::u16string> delimiterText(std::u16string_view t) {
  if (t.size() == 1) {
    const char16_t c = t[0];
    for (char16_t d : kDelimiterChars) {
      if (d != c) continue;
      // ASCII angle signs and the bar are accepted but replaced by the proper mathematical
      // characters. The other characters in the list come back as they are, including the "."
      // delimiter.
      if (c == u'<') return std::u16string(1, 0x27E8);
      if (c == u'>') return std::u16string(1, 0x27E9);
      if (c == u'|') return std::u16string(1, 0x2223);
      return std::u16string(t);
    }
    for (const auto& [from, to] : kWideBrackets)
      if (from == c) return std::u16string(1, to);
  }
  for (const auto& [name, c] : kDelimiterCommands)
    if (name == t) return std::u16string(1, c);
  // Only opening and closing symbols qualify here. Vertical arrows and bars are listed in
  // kDelimiterCommands instead, where the atom type is not tested.
  if (const SymbolInfo* s = mathSymbols().find(t);
      s && (s->atom == AtomType::open || s->atom == AtomType::close))
    return std::u16string(s->text);
  return std::nullopt;
}

}  // namespace zeph::latex
