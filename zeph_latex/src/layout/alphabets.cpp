// Symbols, digit runs and the math alphabets.
#include <algorithm>
#include <unordered_map>

#include "engine_impl.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/front/math_symbols.h"

namespace zeph::latex {

// Joins surrogate pairs and passes an unpaired surrogate through as its own value. D835 DC00 gives
// 0x10000 + (0x35 << 10) + 0 = 0x1D400. Empty text gives an empty list, so callers check before
// they take the first element.
std::vector<std::uint32_t> codePoints(std::u16string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

// The reverse of codePoints, for values up to 0x10FFFF: 0x1D400 less 0x10000 is 0xD400, whose
// upper bits give D835 and whose lower ten give DC00.
std::u16string fromCodePoint(std::uint32_t cp) {
  if (cp < 0x10000) return std::u16string(1, static_cast<char16_t>(cp));
  cp -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (cp >> 10)), static_cast<char16_t>(0xDC00 + (cp & 0x3FF))};
}

namespace {

// Position of a letter within the Greek runs of Unicode's mathematical alphabets, or -1. Capitals
// and nabla take 0 to 25, small letters 26 to 50, the partial sign and the variant letters 51 to
// 57. Callers rely on these borders: below 26 means upright by default.
int greekIndex(std::uint32_t c) {
  if (c >= 0x391 && c <= 0x3A1) return static_cast<int>(c - 0x391);
  // The capital theta symbol fills slot 17, which the unassigned U+03A2 leaves open.
  if (c == 0x3F4) return 17;
  if (c >= 0x3A3 && c <= 0x3A9) return static_cast<int>(c - 0x3A3) + 18;
  if (c == 0x2207) return 25;
  if (c >= 0x3B1 && c <= 0x3C9) return static_cast<int>(c - 0x3B1) + 26;
  switch (c) {
    case 0x2202:
      return 51;
    case 0x3F5:
      return 52;
    case 0x3D1:
      return 53;
    case 0x3F0:
      return 54;
    case 0x3D5:
      return 55;
    case 0x3F1:
      return 56;
    case 0x3D6:
      return 57;
    default:
      return -1;
  }
}

bool isLatin(std::uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(std::uint32_t c) {
  return c >= '0' && c <= '9';
}

// Letters that Unicode encodes outside the regular alphabet runs, mostly among the Letterlike
// Symbols; their slots in the runs are unassigned. Returns 0 when the letter has no such
// exception.
std::uint32_t hole(MathVariant v, std::uint32_t c) {
  struct H {
    MathVariant v;
    char letter;
    std::uint32_t cp;
  };
  using M = MathVariant;
  static const H kHoles[] = {{M::italic, 'h', 0x210E},
                             {M::script, 'B', 0x212C},
                             {M::script, 'E', 0x2130},
                             {M::script, 'F', 0x2131},
                             {M::script, 'H', 0x210B},
                             {M::script, 'I', 0x2110},
                             {M::script, 'L', 0x2112},
                             {M::script, 'M', 0x2133},
                             {M::script, 'R', 0x211B},
                             {M::script, 'e', 0x212F},
                             {M::script, 'g', 0x210A},
                             {M::script, 'o', 0x2134},
                             {M::fraktur, 'C', 0x212D},
                             {M::fraktur, 'H', 0x210C},
                             {M::fraktur, 'I', 0x2111},
                             {M::fraktur, 'R', 0x211C},
                             {M::fraktur, 'Z', 0x2128},
                             {M::doubleStruck, 'C', 0x2102},
                             {M::doubleStruck, 'H', 0x210D},
                             {M::doubleStruck, 'N', 0x2115},
                             {M::doubleStruck, 'P', 0x2119},
                             {M::doubleStruck, 'Q', 0x211A},
                             {M::doubleStruck, 'R', 0x211D},
                             {M::doubleStruck, 'Z', 0x2124},
                             {M::doubleStruckItalic, 'D', 0x2145},
                             {M::doubleStruckItalic, 'd', 0x2146},
                             {M::doubleStruckItalic, 'e', 0x2147},
                             {M::doubleStruckItalic, 'i', 0x2148},
                             {M::doubleStruckItalic, 'j', 0x2149}};
  for (const H& h : kHoles)
    if (h.v == v && static_cast<std::uint32_t>(h.letter) == c) return h.cp;
  return 0;
}

}  // namespace

// Maps a character to its form in the given alphabet and returns it unchanged where there is none,
// so a caller can compare the two to see whether styling took place.
std::uint32_t styledCodePoint(std::uint32_t c, MathVariant v) {
  using M = MathVariant;
  if (v == M::normal) return c;
  if (isLatin(c)) {
    // Has to come before the arithmetic: italic h would otherwise land on the unassigned U+1D455
    // instead of U+210E.
    if (std::uint32_t h = hole(v, c)) return h;
    // Small letters follow the 26 capitals in a run. Italic x has index 23 + 26 = 49, giving
    // 0x1D434 + 49 = 0x1D465.
    const std::uint32_t index = c <= 'Z' ? c - 'A' : c - 'a' + 26;
    switch (v) {
      case M::bold:
        return 0x1D400 + index;
      case M::italic:
        return 0x1D434 + index;
      case M::boldItalic:
        return 0x1D468 + index;
      case M::script:
        return 0x1D49C + index;
      case M::boldScript:
        return 0x1D4D0 + index;
      case M::fraktur:
        return 0x1D504 + index;
      case M::doubleStruck:
        return 0x1D538 + index;
      case M::boldFraktur:
        return 0x1D56C + index;
      case M::sans:
        return 0x1D5A0 + index;
      case M::sansBold:
        return 0x1D5D4 + index;
      case M::sansItalic:
        return 0x1D608 + index;
      case M::sansBoldItalic:
        return 0x1D63C + index;
      case M::monospace:
        return 0x1D670 + index;
      // doubleStruckItalic ends here for letters other than the five that hole knows.
      default:
        return c;
    }
  }
  // Bold alpha has index 26: 0x1D6A8 + 26 = 0x1D6C2. Script, fraktur and plain sans have no Greek
  // and keep the character.
  if (const int g = greekIndex(c); g >= 0) {
    switch (v) {
      case M::bold:
        return 0x1D6A8 + g;
      case M::italic:
        return 0x1D6E2 + g;
      case M::boldItalic:
        return 0x1D71C + g;
      case M::sansBold:
        return 0x1D756 + g;
      case M::sansBoldItalic:
        return 0x1D790 + g;
      default:
        return c;
    }
  }
  if (isDigit(c)) {
    const std::uint32_t d = c - '0';
    switch (v) {
      // Unicode has no slanted digits, so the italic variants share the upright ones.
      case M::bold:
      case M::boldItalic:
        return 0x1D7CE + d;
      case M::doubleStruck:
        return 0x1D7D8 + d;
      case M::sans:
      case M::sansItalic:
        return 0x1D7E2 + d;
      case M::sansBold:
      case M::sansBoldItalic:
        return 0x1D7EC + d;
      case M::monospace:
        return 0x1D7F6 + d;
      default:
        return c;
    }
  }
  if (v == M::italic && c == 0x131) return 0x1D6A4;
  if (v == M::italic && c == 0x237) return 0x1D6A5;
  return c;
}

// TeX's habit for unstyled math: Latin and small Greek letters are italic, while capital Greek,
// digits and signs stay upright.
MathVariant defaultVariant(std::uint32_t c) {
  if (isLatin(c) || c == 0x131 || c == 0x237 || greekIndex(c) >= 26) return MathVariant::italic;
  return MathVariant::normal;
}

// Chooses the alphabet for a font command, named without its backslash. An unknown command falls
// through to the default variant.
MathVariant variantFor(std::u16string_view cmd, std::uint32_t c) {
  using M = MathVariant;
  auto in = [&](std::initializer_list<std::u16string_view> names) {
    return std::find(names.begin(), names.end(), cmd) != names.end();
  };
  const int g = greekIndex(c);
  if (in({u"mathrm", u"mathup", u"textrm", u"textup", u"symup", u"symrm", u"symliteral"}))
    return M::normal;
  if (in({u"mathit", u"symit"})) return M::italic;
  if (in({u"mathbf", u"mathbfup", u"symbf", u"symbfup"})) return M::bold;
  if (in({u"mathbfit", u"symbfit"})) return M::boldItalic;
  // Digits and capital Greek stay upright in bold. Signs get boldItalic too, which styledCodePoint
  // leaves as they are.
  if (in({u"boldsymbol", u"bm"}))
    return isDigit(c) || (g >= 0 && g <= 25) ? M::bold : M::boldItalic;
  if (in({u"mathcal", u"mathscr", u"symcal", u"symscr"})) return M::script;
  if (in({u"mathbfcal", u"mathbfscr", u"symbfcal", u"symbfscr"})) return M::boldScript;
  if (in({u"mathfrak", u"symfrak"})) return M::fraktur;
  if (in({u"mathbffrak", u"symbffrak"})) return M::boldFraktur;
  if (in({u"mathbb", u"symbb"})) return M::doubleStruck;
  // Only these five letters exist in double-struck italic.
  if (in({u"mathbbit", u"symbbit"}))
    return c == 'D' || c == 'd' || c == 'e' || c == 'i' || c == 'j' ? M::doubleStruckItalic
                                                                    : defaultVariant(c);
  // Unicode encodes sans-serif Greek only in bold, so this command takes the bold form, while the
  // group below keeps the default one.
  if (cmd == u"mathsf") return g >= 0 ? M::sansBold : M::sans;
  if (in({u"mathsfup", u"symsf", u"symsfup"})) return g >= 0 ? defaultVariant(c) : M::sans;
  if (in({u"mathsfit", u"symsfit"})) return M::sansItalic;
  if (in({u"mathbfsf", u"mathbfsfup", u"symbfsf", u"symbfsfup"})) return M::sansBold;
  if (in({u"mathbfsfit", u"symbfsfit"})) return M::sansBoldItalic;
  if (in({u"mathtt", u"symtt"})) return M::monospace;
  return defaultVariant(c);
}

// Characters with no visible form, such as joiners and variation selectors. Engine::symbol drops
// them before it looks for a glyph, so they cannot show up as a missing character.
bool isDefaultIgnorable(std::uint32_t c) {
  return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x180B && c <= 0x180F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// Tells whether a symbol should be mirrored in right-to-left math; glyphOf passes the answer to
// the glyph box. Delimiters and large operators qualify by atom type alone, other characters by
// arrow block or by the list.
bool hasDirection(std::uint32_t c, AtomType atom) {
  if (atom == AtomType::open || atom == AtomType::close || atom == AtomType::op) return true;
  if ((c >= 0x2190 && c <= 0x21FF) || (c >= 0x27F0 && c <= 0x27FF) || (c >= 0x2900 && c <= 0x297F))
    return true;
  static const std::vector<char16_t> kDirected = [] {
    std::u16string_view chars =
        u"<>()[]{}≤≥≦≧⩽⩾≪≫⋘⋙≺≻⪯⪰≼≽⊂⊃⊆⊇⊊⊋⫅⫆⊏⊐⊑⊒∈∋∉∌⊢⊣⊨⊩∝∖≲≳⊲⊳⊴⊵√∂¬∑∫∬∭∮∯∰⋉⋊⋋⋌≮≯≰≱⊄⊅⊈⊉⟨⟩⌊⌋⌈⌉⟦⟧∁";
    std::vector<char16_t> v(chars.begin(), chars.end());
    // binary_search needs the list sorted, and it is written by shape, not by code.
    std::sort(v.begin(), v.end());
    return v;
  }();
  // The range test comes before the cast: 0x1003C would otherwise be cut to 0x3C and pass for a
  // less-than sign.
  return c < 0x10000 &&
         std::binary_search(kDirected.begin(), kDirected.end(), static_cast<char16_t>(c));
}

// Math counterpart of a fullwidth, halfwidth or CJK punctuation character, or nullopt if there is
// none. Fullwidth letters are excluded first, because the range below would turn them into ASCII.
std::optional<std::uint32_t> wideForm(std::uint32_t c) {
  if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return std::nullopt;
  // Asterisk and hyphen become the operator signs, so they must be caught before the general
  // shift, which would give the ASCII characters. That shift turns 0xFF0B into 0x2B, the plus
  // sign.
  if (c == 0xFF0A) return 0x2217;
  if (c == 0xFF0D) return 0x2212;
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
  static const std::pair<std::uint32_t, std::uint32_t> kMap[] = {
      {0x3001, ','},    {0x3002, '.'},    {0x3008, 0x27E8}, {0x3009, 0x27E9}, {0x300A, 0x27EA},
      {0x300B, 0x27EB}, {0x300C, 0x231C}, {0x300D, 0x231F}, {0x3010, 0x3016}, {0x3011, 0x3017},
      {0x3014, 0x2997}, {0x3015, 0x2998}, {0x3018, 0x27EC}, {0x3019, 0x27ED}, {0x301A, 0x27E6},
      {0x301B, 0x27E7}, {0xFF5F, 0x2985}, {0xFF60, 0x2986}, {0xFFE2, 0xAC},   {0xFFE4, 0xA6},
      {0xFFE8, 0x2502}, {0xFFE9, 0x2190}, {0xFFEA, 0x2191}, {0xFFEB, 0x2192}, {0xFFEC, 0x2193}};
  for (const auto& [from, to] : kMap)
    if (from == c) return to;
  return std::nullopt;
}

// Gives wide punctuation the spacing class of its math counterpart. A node with a command or an
// atom other than ord keeps its own class, as does text that starts at or below U+2FFF.
AtomType Engine::symbolAtom(const SymbolNode& node) const {
  if (node.cmd || node.atom != AtomType::ord || node.text.empty() || node.text[0] <= 0x2FFF)
    return node.atom;
  const std::uint32_t c = codePoints(node.text).front();
  const auto w = wideForm(c);
  if (!w) return node.atom;
  if (*w >= 0x2190 && *w <= 0x2193) return AtomType::rel;
  if (*w == 0x2212 || *w == 0x2217) return AtomType::bin;
  static const std::u16string_view kOpen = u"⌜⟦⟨⟪⟬⦅⦗〖", kClose = u"⌟⟧⟩⟫⟭⦆⦘〗";
  if (kOpen.find(static_cast<char16_t>(*w)) != std::u16string_view::npos) return AtomType::open;
  if (kClose.find(static_cast<char16_t>(*w)) != std::u16string_view::npos) return AtomType::close;
  // Tests c and not *w: the ideographic full stop maps to a period, and would otherwise get the
  // class atomForCharacter has for that.
  if (c == 0x3001 || c == 0x3002) return AtomType::punct;
  return atomForCharacter(fromCodePoint(*w));
}

// Tries a glyph first and falls back to shaping the text in the text font. Empty or wholly
// invisible text gives an empty box.
Box Engine::symbol(const SymbolNode& node, const LayoutContext& ctx) {
  if (node.text.size() == 1 && (node.text[0] < 0xD800 || node.text[0] >= 0xE000)) {
    // One BMP character, the common case: no code point list.
    const std::uint32_t cp = node.text[0];
    if (isDefaultIgnorable(cp)) return Box();
    if (auto b = glyphOf(node, cp, ctx)) return *b;
    return shapeText(node.text, ctx.textFont, ctx, info(node));
  }
  std::vector<std::uint32_t> cps = codePoints(node.text);
  if (cps.empty()) return Box();
  if (cps.size() > 1) {
    // Invisible characters go before the count is taken, so a sign with a variation selector is
    // drawn as one glyph and not as a composite.
    std::erase_if(cps, isDefaultIgnorable);
    if (cps.empty()) return Box();
    if (cps.size() > 1) return composite(node, cps, ctx);
  }
  if (isDefaultIgnorable(cps[0])) return Box();
  if (auto b = glyphOf(node, cps[0], ctx)) return *b;
  // No font has it: the character as text.
  return shapeText(node.text, ctx.textFont, ctx, info(node));
}

// Glyph 0 means that the font lacks the character; it is returned without asking for a script
// variant.
int cachedGlyph(const MathFont& font, std::uint32_t cp, int level) {
  // The cmap walk and the script-variant lookup are costly next to the rest of a symbol; their
  // answers never change.
  auto lookup = [&] {
    const int g = font.glyph(cp);
    return g && level > 0 ? font.scriptVariant(g, level) : g;
  };
  const std::uint64_t fontId = &font == &MathFont::latinModern() ? 1
                               : &font == &MathFont::stixTwo()   ? 2
                                                                 : 0;
  // Only the two shared fonts have an id to build a key from; another font is asked afresh on each
  // call.
  if (!fontId) return lookup();
  static std::unordered_map<std::uint64_t, int> cache;
  // A code point needs 21 bits, so level at bit 24 and font at bit 32 do not overlap it. Font 2,
  // level 1 and 0x78 give 0x201000078.
  const std::uint64_t key = (fontId << 32) | (static_cast<std::uint64_t>(level) << 24) | cp;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // A 0 is stored as well, so a missing character costs one search.
  return cache.emplace(key, lookup()).first->second;
}

// Goes from the best source to the weakest: the styled glyph in the current font, the unstyled
// one, a synthetic box, the STIX Two font, then a substitute. An empty result tells symbol to
// shape the character as text.
std::optional<Box> Engine::glyphOf(const SymbolNode& node, std::uint32_t cp,
                                   const LayoutContext& ctx) {
  if (cp == 0x2026 || cp == 0x22EE || cp == 0x22EF || cp == 0x22F1) return dots(node, cp, ctx);
  const MathVariant v = ctx.mathFont ? variantFor(*ctx.mathFont, cp) : defaultVariant(cp);
  const std::uint32_t styled = styledCodePoint(cp, v);
  // Asked of the plain code point, since a styled one would not be found in the list of directed
  // characters.
  const bool mirror = hasDirection(cp, node.atom);
  const int level = ctx.style == MathStyle::script         ? 1
                    : ctx.style == MathStyle::scriptScript ? 2
                                                           : 0;
  int g = cachedGlyph(*font_, styled, level);
  if (!g && styled != cp) g = cachedGlyph(*font_, cp, level);
  if (g) {
    return stretcher_.glyphBox(g, info(node), ctx.scale(), mirror)
        .decorate(std::nullopt, ctx.color);
  }
  if (auto b = synthetic(cp, node, ctx)) return b;
  const MathFont& stix = MathFont::stixTwo();
  // Letters of other scripts are text, not glyphs of a math font.
  if (font_ != &stix && !(cp >= 0x600 && cp <= 0x6FF) && !(cp >= 0x1EE00 && cp <= 0x1EEFF)) {
    int sg = stix.glyph(styled);
    if (!sg) sg = stix.glyph(cp);
    if (sg)
      return Stretcher(stix)
          .glyphBox(sg, info(node), ctx.scale(), mirror)
          .decorate(std::nullopt, ctx.color);
  }
  return substitute(cp, node, ctx);
}

// Builds an ellipsis from three copies of one dot, so it works in a font without the ellipsis
// glyphs. The dot goes back through symbol; that ends at once, because neither a period nor U+22C5
// is among the characters glyphOf sends here.
Box Engine::dots(const SymbolNode& node, std::uint32_t cp, const LayoutContext& ctx) {
  Box dot;
  {
    OwnNodes own(*this);
    SymbolNode d(node.span, cp == 0x22EF ? u"\u22C5" : u".", AtomType::ord);
    dot = symbol(d, ctx);
  }
  // m is an eighteenth of the scale, the size of TeX's math unit.
  const double s = ctx.scale(), m = s / 18;
  if (cp == 0x22EE) {
    return Box::vbox({{&dot, -0.8 * s, 0}, {&dot, -0.4 * s, 0}, {&dot, 0, 0}}, dot.width)
        .withSize(0, 1.4 * s + dot.height);
  }
  if (cp == 0x22F1) {
    // The dots fall by 0.3 of the scale from left to right.
    return Box::hbox({Box::space(m), dot.raise(0.7 * s), Box::space(2 * m), dot.raise(0.4 * s),
                      Box::space(2 * m), dot.raise(0.1 * s), Box::space(m)});
  }
  // In the script styles the dots sit without a gap; elsewhere 3 * m parts them.
  const bool tight = ctx.style == MathStyle::script || ctx.style == MathStyle::scriptScript;
  const Box gap = Box::space(tight ? 0 : 3 * m);
  return Box::hbox({dot, gap, dot, gap, dot});
}

namespace {
bool plainDigit(const MathNode* n) {
  auto* s = nodeAs<SymbolNode>(n);
  return s && !s->cmd && s->text.size() == 1 && s->text[0] >= u'0' && s->text[0] <= u'9';
}
// Also takes U+066B and U+066C, the Arabic decimal and thousands separators.
bool separator(const MathNode* n) {
  auto* s = nodeAs<SymbolNode>(n);
  return s && !s->cmd &&
         (s->text == u"." || s->text == u"," || s->text == u"\u066B" || s->text == u"\u066C");
}
}  // namespace

// Returns the index just past the number that begins at start, or start itself if there is no
// digit there. A separator counts only between digits: for the nodes 1 , 2 3 . x the result is 4,
// and the period stays outside the number.
std::size_t Engine::numberEnd(std::span<const NodePtr> nodes, std::size_t start) const {
  if (start >= nodes.size() || !plainDigit(nodes[start].get())) return start;
  std::size_t i = start + 1;
  while (i < nodes.size()) {
    if (plainDigit(nodes[i].get())) {
      ++i;
    } else if (separator(nodes[i].get()) && i + 1 < nodes.size() &&
               plainDigit(nodes[i + 1].get())) {
      // The digit after the separator has been checked already, so both are passed.
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// Sets the symbols side by side with no space between them, so a separator inside a number does
// not get the gap of punctuation.
Box Engine::number(const std::vector<const SymbolNode*>& symbols, const LayoutContext& ctx) {
  IslandScope island(*this);
  if (symbols.size() == 1) return symbol(*symbols[0], ctx);
  std::vector<Box> boxes;
  for (const SymbolNode* s : symbols) boxes.push_back(symbol(*s, ctx));
  return Box::hbox(boxes);
}

}  // namespace zeph::latex
