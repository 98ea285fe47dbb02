// The component renderer's patterns and the mixed-flag alternation.
#include <gtest/gtest.h>

#include "markdown/component_patterns.h"

using namespace markdown;
using zeph::highlight::RegExp;
using Kind = MarkdownComponentKind;

namespace {

// The text of the first match of a component's pattern, or "<none>".
std::string firstMatch(Kind kind, const std::u16string& text) {
  // The search is unanchored, so a match may start anywhere in the text unless the pattern itself
  // forbids it.
  RegExp re = compilePattern(componentPattern(kind));
  auto m = re.search(text, 0);
  // The match offsets count UTF-16 units, so the slice is cut before conversion to UTF-8; offsets
  // into the converted string would be wrong after any non-ASCII character.
  return m ? zeph::highlight::toU8(text.substr(m->start(), m->end() - m->start())) : "<none>";
}

}  // namespace

TEST(ComponentPatterns, InlineComponentsMatchWhatTheyShould) {
  struct Row {
    Kind kind;
    std::u16string text;
    std::string match;
  };
  const Row rows[] = {
      {Kind::BoldMd, u"pa**lav**ra", "**lav**"},
      {Kind::BoldMd, u"** bold**", "** bold**"},
      {Kind::BoldMd, u"**bold **", "<none>"},
      {Kind::BoldMd, u"**duas\nlinhas**", "**duas\nlinhas**"},  // dot-all
      {Kind::StrikeMd, u"~~riscado~~", "~~riscado~~"},
      {Kind::StrikeMd, u"~~riscado~~*", "<none>"},
      {Kind::HighlightedText, u"use `x` aqui", "`x`"},
      {Kind::HighlightedText, u"``x``", "<none>"},
      {Kind::AutolinkMd, u"veja WWW.exemplo.com.br", "WWW.exemplo.com.br"},
      {Kind::AutolinkMd, u"MAILTO:ana@x.org", "MAILTO:ana@x.org"},
      {Kind::AutolinkMd, u"xmpp:ana@x.org", "xmpp:ana@x.org"},
      {Kind::AutolinkMd, u"em https://x.org/a?b", "https://x.org/a?b"},
      {Kind::AutolinkMd, u"<ana@x.org>", "<ana@x.org>"},
      {Kind::SourceTag, u"fonte \u3010doc\u2020[12]", "\u3010doc\u2020[12]"},
      {Kind::SourceTag, u"veja [3]", "[3]"},
      {Kind::ATagMd, u"![img](a.png) e [texto](http://x)", "[texto](http://x)"},
      {Kind::ATagMd, u"![img](a.png)", "<none>"},  // look-behind on "!" excludes the image start
      {Kind::ImageMd, u"![img](a.png)", "![img](a.png)"},
      {Kind::LatexMath, u"a \\(x^2\\) b", "\\(x^2\\)"},
      {Kind::UnderLineMd, u"<u>sub\nlinhado", "<u>sub"},  // multi-line: $ ends the line
      {Kind::UnderLineMd, u"<u>ab</u> c", "<u>ab</u>"},
      {Kind::InlineDirectiveMd, u"\uE0107:QUJD\uE011", "\uE0107:QUJD\uE011"},
  };
  for (const Row& row : rows) {
    // Comparing the matched text, not just success, also catches a match that is too long or too
    // short: "pa**lav**ra" must give "**lav**" without the letters around it.
    EXPECT_EQ(firstMatch(row.kind, row.text), row.match) << zeph::highlight::toU8(row.text);
  }
}

TEST(ComponentPatterns, BlockPatternsAndEscapes) {
  struct Row {
    Kind kind;
    std::u16string text;
    // Whether the pattern is found at all; the extent of the match is not checked in this table.
    bool matches;
  };
  const Row rows[] = {
      {Kind::CheckBoxMd, u"[x] feito", true},  // \x without digits is the letter x
      {Kind::CheckBoxMd, u"[ ] a fazer", true}, {Kind::RadioButtonMd, u"(x) sim", true},
      {Kind::HTag, u"## T\u00edtulo", true},    {Kind::HTag, u"####### demais", false},
      {Kind::OrderedList, u"  1. item", true},  {Kind::HrLine, u"----", true},
      {Kind::HrLine, u"\u2E3B", true},          {Kind::IndentMd, u"   recuo", true},
      {Kind::TableMd, u"|a|b|\n|1|2|", true},   {Kind::BlockQuote, u"> um\n> dois", true},
      {Kind::NewLines, u"a\n\n\nb", true},      {Kind::CodeBlockMd, u"```cpp\nint x;\n```", true},
  };
  for (const Row& row : rows) {
    RegExp re = compilePattern(componentPattern(row.kind));
    EXPECT_EQ(re.search(row.text, 0).has_value(), row.matches) << zeph::highlight::toU8(row.text);
  }
  auto h = compilePattern(componentPattern(Kind::HTag)).search(u"# Olá", 0);
  ASSERT_TRUE(h);
  // Group 1 holds just the hash marks, so its length gives the heading level: one for "# Olá".
  EXPECT_EQ(h->group(1).value(), u"#");
}

TEST(ComponentPatterns, ListsScopesAndSharedAutolink) {
  EXPECT_EQ(blockComponents().size(), 12u);
  EXPECT_EQ(inlineComponents().size(), 13u);
  // The position in the list is pinned here, not just membership, so reordering the inline
  // components fails this check.
  EXPECT_EQ(inlineComponents()[0], Kind::InlineDirectiveMd);
  EXPECT_FALSE(componentScopes(Kind::TableMd).count(MarkdownScope::linkLabel));
  EXPECT_TRUE(componentScopes(Kind::BoldMd).count(MarkdownScope::linkLabel));
  // Equal addresses mean that both calls return the same object, not one compiled anew for each
  // call.
  EXPECT_EQ(&autolinkRegExp(), &autolinkRegExp());
  EXPECT_FALSE(componentPattern(Kind::AutolinkMd).caseSensitive);
  // Compares the source character for character, so even an equivalent rewrite of the pattern,
  // such as a single dollar sign at the end, fails.
  EXPECT_EQ(componentPattern(Kind::IndentMd).source, u"^\\ *?^(\\ \\ +)([^\\n]+)$$");
}

TEST(MixedFlagAlternationTest, LeftmostFirstAndEmptyMatches) {
  // In "xbbaa bb" the matches are "bb" at 1, "aa" at 3 and "bb" at 6. The second pattern's match
  // comes between two of the first's, so results are ordered by position, not by pattern.
  MixedFlagAlternation alt({{u"bb"}, {u"a+"}}, true);
  auto all = alt.findAll(u"xbbaa bb");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].start(), 1);
  EXPECT_EQ(all[1].start(), 3);
  EXPECT_EQ(all[2].start(), 6);

  // List order does not beat position: "z" is listed first but occurs at 1, while "y" occurs at 0.
  MixedFlagAlternation later({{u"z"}, {u"y"}}, true);
  auto m = later.findAll(u"yz");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].start(), 0);  // "y" of the later pattern starts earlier

  MixedFlagAlternation same({{u"ab"}, {u"a"}}, true);
  EXPECT_EQ(same.matchAt(u"ab", 0)->end(), 2);  // the earlier pattern wins at one position

  MixedFlagAlternation empty({{u"x*"}}, true);
  // The pattern matches nothing at 0, 1 and at the end, 2, which makes three. Without the step
  // forward after an empty match the scan would stay at 0 for good.
  EXPECT_EQ(empty.findAll(u"ab").size(), 3u);  // empty matches advance by one and end

  // The two patterns differ only in their last flag, and that is enough for two groups. Neither
  // has a capturing parenthesis, so the count is not one of captures.
  MixedFlagAlternation mixed({{u"a", false, true, false, false}, {u"b", false, true, false, true}},
                             false);
  EXPECT_EQ(mixed.groupCount(), 2u);
  // Both lower-case patterns must match upper-case text, "B" at 0 and "A" at 1, although they
  // belong to different groups.
  EXPECT_EQ(mixed.findAll(u"BA").size(), 2u);  // the given case-insensitivity applies to all
}
