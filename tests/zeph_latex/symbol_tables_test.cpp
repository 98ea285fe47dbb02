/*
 * Pins the lookup tables that turn commands and characters into symbols, text, accents and
 * delimiters. Sizes and counts per class catch a row that is added, lost or reclassed, while
 * sample rows check the values themselves. Commands are looked up with their leading backslash,
 * and the tables answer separately: \lt is the text < as a symbol but U+27E8 as a delimiter. A
 * deliberate change to a table may need new counts here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "test_text.h"
#include "zeph_latex/front/accents.h"
#include "zeph_latex/front/delimiters.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/front/text_symbols.h"

using namespace zeph::latex;

TEST(MathSymbols, HasTheStatedSizeOrderAndPrecedence) {
  const SymbolTable& table = mathSymbols();
  EXPECT_EQ(table.size(), 2876u);
  EXPECT_EQ(table.entries().front().first, u"\\alpha");
  std::map<AtomType, int> perClass;
  int variants = 0, twoCodePoints = 0;
  std::set<std::u16string_view> texts;
  for (const auto& [name, info] : table.entries()) {
    ++perClass[info.atom];
    variants += info.variant;
    // Two units that start with a high surrogate are one code point, as for \mitalpha. \Eqqcolon
    // has two plain units and \halfnote two surrogate pairs, so both count as two code points.
    const bool pair = info.text.size() == 2 && info.text[0] >= 0xD800 && info.text[0] < 0xDC00;
    twoCodePoints += info.text.size() > 1 && !pair;
    // The set keeps one view per distinct text: 2876 entries with 2527 texts means that 349
    // entries repeat a text already seen.
    texts.insert(info.text);
  }
  EXPECT_EQ(variants, 33);
  EXPECT_EQ(twoCodePoints, 25);
  EXPECT_EQ(texts.size(), 2527u);
  const std::map<AtomType, int> expectedClasses = {
      {AtomType::ord, 1711}, {AtomType::op, 76},    {AtomType::bin, 253}, {AtomType::rel, 745},
      {AtomType::open, 41},  {AtomType::close, 39}, {AtomType::punct, 6}, {AtomType::inner, 5}};
  // The eight counts add up to 2876, the table size, so moving one command to another class
  // changes two of them. A class outside this list would add a key to perClass and fail too.
  EXPECT_EQ(perClass, expectedClasses);
  // Table A's rows stay first and in order; the hexagons come from the later table in B's place.
  EXPECT_EQ(table.indexOf(u"\\iddots"), 606u);
  EXPECT_LT(table.indexOf(u"\\hexagon"), table.indexOf(u"\\arrowvert"));
}

TEST(MathSymbols, LooksUpCommands) {
  struct Case {
    std::u16string name;
    std::u16string text;
    AtomType atom;
    bool variant;
  };
  // Epsilon follows TeX: \epsilon is the lunate U+03F5 and \mbfepsilon its bold form, with the
  // ordinary bold one under \mbfvarepsilon. The class belongs to the command, not to its
  // character: \vert is ord here, though atomForCharacter gives rel for the same U+2223.
  const Case cases[] = {
      {u"\\alpha", u"\u03B1", AtomType::ord, false},
      {u"\\Alpha", u"\u0391", AtomType::ord, false},
      {u"\\epsilon", u"\u03F5", AtomType::ord, false},
      {u"\\varGamma", u"\u0393", AtomType::ord, true},
      {u"\\smallint", u"\u222B", AtomType::op, true},
      {u"\\hexagon", u"\u2B21", AtomType::ord, false},
      {u"\\varhexagon", u"\u2B22", AtomType::ord, false},
      {u"\\Eqqcolon", u"=\u2237", AtomType::rel, false},
      {u"\\nleqslant", u"\u2A7D\u0338", AtomType::rel, false},
      {u"\\mbfitsansOmega", u"\U0001D7A8", AtomType::ord, false},
      {u"\\mitalpha", u"\U0001D6FC", AtomType::ord, false},
      {u"\\mbfepsilon", u"\U0001D6DC", AtomType::ord, false},
      {u"\\mbfvarepsilon", u"\U0001D6C6", AtomType::ord, false},
      {u"\\mitLambda", u"\U0001D6EC", AtomType::ord, false},
      {u"\\Bbbzero", u"\U0001D7D8", AtomType::ord, false},
      {u"\\mtteight", u"\U0001D7FE", AtomType::ord, false},
      {u"\\Planckconst", u"\u210E", AtomType::ord, false},
      {u"\\BbbC", u"\u2102", AtomType::ord, false},
      {u"\\Angstrom", u"\u00C5", AtomType::ord, false},
      {u"\\forks", u"\u2ADD\u0338", AtomType::rel, false},
      {u"\\nsimeq", u"\u2244", AtomType::rel, false},
      {u"\\sime", u"\u2243", AtomType::rel, false},
      {u"\\mathcomma", u",", AtomType::punct, false},
      {u"\\llceil", u"\U000F0001", AtomType::open, false},
      {u"\\halfnote", u"\U0001D157\U0001D165", AtomType::ord, false},
      {u"\\arrowvert", u"|", AtomType::ord, false},
      {u"\\vert", u"\u2223", AtomType::ord, false},
      {u"\\lt", u"<", AtomType::rel, false},
  };
  for (const Case& c : cases) {
    const SymbolInfo* info = mathSymbols().find(c.name);
    // Stops the test before a null pointer is read below.
    ASSERT_NE(info, nullptr) << utf8(c.name);
    EXPECT_EQ(*info, (SymbolInfo{c.text, c.atom, c.variant})) << utf8(c.name);
  }
  EXPECT_FALSE(
      mathSymbols().contains(u"\\mith"));  // the italic small h is U+210E, not in the block rule
  EXPECT_TRUE(mathSymbols().contains(u"\\mitH"));
  // The backslash is part of the key and case counts: \alpha and \Alpha exist, these two do not.
  EXPECT_FALSE(mathSymbols().contains(u"alpha"));
  EXPECT_FALSE(mathSymbols().contains(u"\\ALPHA"));
}

TEST(MathSymbols, ClassesCharacters) {
  struct Case {
    std::u16string c;
    AtomType atom;
  };
  // Look-alikes can differ: | is ord but U+2223 is rel. The full stop is ord, not punct, and a
  // letter or a CJK character comes back as ord as well.
  const Case cases[] = {
      {u"+", AtomType::bin},        {u"!", AtomType::close},      {u"|", AtomType::ord},
      {u"\u2223", AtomType::rel},   {u"\u22C5", AtomType::bin},   {u"\u22A5", AtomType::ord},
      {u"\u2026", AtomType::inner}, {u"\u22EF", AtomType::inner}, {u"\u060C", AtomType::punct},
      {u"x", AtomType::ord},        {u"\u4E00", AtomType::ord},   {u".", AtomType::ord},
      {u"\u25B3", AtomType::ord},   {u"\u2212", AtomType::bin},   {u"\u2A1D", AtomType::op},
      {u"\u2264", AtomType::rel},   {u"\u27E8", AtomType::open},  {u"\u2211", AtomType::op},
      {u"\u22B2", AtomType::rel},   {u"\u2020", AtomType::bin},   {u"\U0001D400", AtomType::ord},
  };
  for (const Case& c : cases) EXPECT_EQ(atomForCharacter(c.c), c.atom) << utf8(c.c);
}

TEST(TextSymbols, MapCommandsToText) {
  const auto& t = textSymbols();
  EXPECT_EQ(t.size(), 180u);
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"\\textdegree", u"\u00B0"},
      {u"\\ss", u"\u00DF"},
      {u"\\SS", u"\u1E9E"},
      {u"\\textcompwordmark", u""},
      {u"\\textohm", u"\u03A9"},
      {u"\\textcopyleft", u"\U0001F12F"},
      {u"\\{", u"{"},
  };
  for (const auto& [name, text] : cases) {
    // An empty text is a valid value, as for \textcompwordmark, so a missing command has to be
    // told by end() and not by empty text.
    auto it = t.find(name);
    ASSERT_NE(it, t.end()) << utf8(name);
    EXPECT_EQ(it->second, text) << utf8(name);
  }
}

TEST(Accents, CarryPlacementAndModeFlags) {
  const auto& a = accents();
  EXPECT_EQ(a.size(), 100u);
  struct Case {
    std::u16string_view name, accent;
    bool stretchy, under, text, math;
  };
  const Case cases[] = {
      {u"\\hat", u"^", false, false, false, true},
      {u"\\widehat", u"^", true, false, false, true},
      {u"\\c", u"\u00B8", false, true, true, false},
      {u"\\underbar", u"_", false, true, true, true},
      {u"\\wideutilde", u"\u0330", true, true, false, true},
      {u"\\'", u"\u00B4", false, false, true, false},
      {u"\\`", u"`", false, false, true, false},
      {u"\\overlinesegment", u"overlinesegment", true, false, false, true},
      {u"\\threeunderdot", u"\u20E8", false, true, false, true},
      {u"\\capitalnewtie", u"\u0361", false, false, true, false},
  };
  for (const Case& c : cases) {
    auto it = a.find(c.name);
    ASSERT_NE(it, a.end()) << utf8(c.name);
    const AccentInfo& i = it->second;
    EXPECT_EQ(i.accent, c.accent) << utf8(c.name);
    EXPECT_EQ(std::make_tuple(i.stretchy, i.under, i.text, i.math),
              std::make_tuple(c.stretchy, c.under, c.text, c.math))
        << utf8(c.name);
  }
}

TEST(Delimiters, MapTokensToDelimiterCharacters) {
  // Several spellings fold into one character: <, \lt and \langle give U+27E8. The full stop is a
  // result of its own; the empty optional marks a token that is no delimiter, such as \leq, which
  // is a relation, or the empty token.
  const std::pair<std::u16string_view, std::optional<std::u16string>> cases[] = {
      {u"<", u"\u27E8"},
      {u"\\lt", u"\u27E8"},
      {u"\\langle", u"\u27E8"},
      {u"\u3008", u"\u27E8"},
      {u"\uFF1C", u"\u27E8"},
      {u"|", u"\u2223"},
      {u"\\vert", u"\u2223"},
      {u".", u"."},
      {u"\\backslash", u"\\"},
      {u"(", u"("},
      {u"\u3014", u"\u2997"},
      {u"\u3010", u"\u3016"},
      {u"\\uparrow", u"\u2191"},
      {u"\\lvert", u"\u2223"},
      {u"\\lceil", u"\u2308"},
      {u"\\lBrace", u"\u2983"},
      {u"\\llbracket", u"\u27E6"},
      {u"\\Vert", u"\u2225"},
      {u"\\rrceil", u"\U000F0002"},
      {u"a", std::nullopt},
      {u"\\alpha", std::nullopt},
      {u"\\leq", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& [token, expected] : cases)
    EXPECT_EQ(delimiterText(token), expected) << utf8(token);
}
