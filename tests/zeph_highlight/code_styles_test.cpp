// Themes, style resolution along scope chains, and spans.
#include <gtest/gtest.h>

#include "highlight_test_util.h"
#include "zeph_highlight/blocks.h"
#include "zeph_highlight_view/spans.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

// The two scope lists are compared position by position, so a scope added to one theme must go at
// the same place in the other, and both totals must change.
TEST(Themes, LightAndDarkCarryTheSameScopes) {
  const ZephTheme& light = lightTheme();
  const ZephTheme& dark = darkTheme();
  EXPECT_EQ(light.name, "light");
  EXPECT_FALSE(light.dark);
  EXPECT_TRUE(dark.dark);
  ASSERT_EQ(light.styles.size(), 29u);
  ASSERT_EQ(dark.styles.size(), 29u);
  for (size_t i = 0; i < light.styles.size(); ++i) {
    EXPECT_EQ(light.styles[i].first, dark.styles[i].first);
  }
  EXPECT_EQ(*light.base.color, 0xFF2B2F36u);
  EXPECT_EQ(*dark.base.background, 0xFF16181Du);
  // An empty {} leaves a property unset, which is not the same as false: unset lets an outer style
  // show through.
  EXPECT_EQ(*light.find("heading"), (Style{0xFF0B61B8, {}, true, {}, {}}));
  EXPECT_EQ(*dark.find("deletion"), (Style{0xFFFF9492, 0xFF3D1F20, {}, {}, {}}));
  EXPECT_EQ(*dark.find("emphasis"), (Style{{}, {}, {}, true, {}}));
}

TEST(Styles, MergeAndTextStyles) {
  Style a{0xFF000001, {}, {}, true, true};
  Style b{0xFF000002, 0xFF000003, false, {}, {}};
  // A property set in the argument wins, even when it is false; an unset one keeps the value of a.
  // So the third slot becomes false, while the last two stay true.
  EXPECT_EQ(a.merge(b), (Style{0xFF000002, 0xFF000003, false, true, true}));
  // An empty style changes nothing, whichever side of the merge it is on.
  EXPECT_EQ(a.merge(Style{}), a);
  EXPECT_EQ(Style{}.merge(b), b);
  EXPECT_EQ(a.hash(), Style(a).hash());
  // False is an explicit choice here and yields concrete values, whereas the wholly unset style at
  // the end yields a default TextStyle.
  TextStyle t = textStyleFromStyle(Style{{}, {}, false, false, false});
  EXPECT_EQ(t.weight, 400);
  EXPECT_EQ(t.italic, false);
  EXPECT_EQ(t.decoration, TextStyle::Decoration::none);  // removes an inherited underline
  EXPECT_EQ(textStyleFromStyle(Style{}), TextStyle{});
}

// Builds a small scope tree before each test. push takes the parent's id, 0 being the root, and
// returns the new id, so string.escape lies inside string, while keyword and unknown lie inside
// comment.
class Resolution : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = table_.push(0, "string");
    esc_ = table_.push(s_, "string.escape");
    com_ = table_.push(0, "comment");
    kw_ = table_.push(com_, "keyword");
    sym_ = table_.push(0, "literal.symbol");
    odd_ = table_.push(com_, "unknown");
  }
  ScopeTable table_;
  int s_, esc_, com_, kw_, sym_, odd_;
};

TEST_F(Resolution, InheritsAlongTheChainAndFallsBackAlongDots) {
  CodeStyles styles(lightTheme());
  EXPECT_EQ(styles.of(table_, esc_).color, 0xFF0E7C86u);
  EXPECT_EQ(styles.of(table_, kw_).color, 0xFFB0226Eu);
  EXPECT_EQ(styles.of(table_, kw_).italic, true);  // from the comment around it
  EXPECT_EQ(styles.of(table_, sym_).color, 0xFF0B61B8u);
  // The innermost scope "unknown" adds nothing of its own, so the result is the style of the
  // comment around it.
  EXPECT_EQ(styles.styleOf(table_, odd_), styles.styleOf(table_, com_));
  CodeStyles darkStyles(darkTheme());
  EXPECT_EQ(darkStyles.of(table_, s_).color, 0xFF8BD49Cu);
}

TEST_F(Resolution, ResolvesInOrderOnceAndResetsForAnotherTable) {
  CodeStyles styles(lightTheme());
  // Asking for id 5 resolves ids 0 to 5, which makes six. Id 3 is then already there, and the
  // count stays.
  styles.of(table_, 5);
  EXPECT_EQ(styles.resolved(), 6);
  styles.of(table_, 3);
  EXPECT_EQ(styles.resolved(), 6);
  ScopeTable other;
  other.push(0, "number");
  // Another table must not get styles cached for the first one, as the same ids name other scopes
  // there. The count restarts and covers ids 0 and 1.
  EXPECT_EQ(styles.of(other, 1).color, 0xFF9A5B00u);
  EXPECT_EQ(styles.resolved(), 2);
}

// Keeps the text and whether a style is present, so the expectations do not depend on theme
// colours.
std::vector<std::pair<std::string, bool>> describe(const std::vector<TextSpan>& spans) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& s : spans) out.emplace_back(toU8(s.text), s.style.has_value());
  return out;
}

TEST(Spans, LineByLineWithLineFeedSeparators) {
  auto g = grammar("words", {token("b", "keyword")});
  // The registry can be empty because each test hands its grammar to the highlighter directly.
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  CodeStyles styles(lightTheme());
  using V = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(describe(documentSpans(h.highlight(u"a\nb", *g), styles)),
            (V{{"a", false}, {"\n", false}, {"b", true}}));
  // "\r\n" comes out as a single "\n", the empty line adds only its separator, and nothing follows
  // the final line break.
  EXPECT_EQ(
      describe(documentSpans(h.highlight(u"ab\r\n\nc\n", *g), styles)),
      (V{{"a", false}, {"b", true}, {"\n", false}, {"\n", false}, {"c", false}, {"\n", false}}));
  auto spans = lineSpans(h.highlight(u"xbx", *g), 0, styles);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[1].style->color, 0xFFB0226Eu);
}

TEST(Spans, CodeIsShownPlainWithoutAGrammarOrWhenItsGrammarFails) {
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  CodeStyles styles(darkTheme());
  using V = std::vector<std::pair<std::string, bool>>;
  // The include fails when the grammar is compiled. codeBlockSpans does not pass the error on: the
  // code comes back as one span without style, its line break still inside.
  auto faulty = grammar("faulty", {include("missing")});
  EXPECT_EQ(describe(codeBlockSpans(h, faulty.get(), u"x = 1\ny", styles)),
            (V{{"x = 1\ny", false}}));
  EXPECT_EQ(describe(codeBlockSpans(h, nullptr, u"x", styles)), (V{{"x", false}}));
  auto fine = grammar("fine", {token("\\d", "number")});
  EXPECT_EQ(describe(codeBlockSpans(h, fine.get(), u"x = 1", styles)),
            (V{{"x = ", false}, {"1", true}}));
}

}  // namespace
}  // namespace zeph::highlight
