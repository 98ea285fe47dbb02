// The scanner over small grammars: regions, embedded languages, captures and its safety guards.
#include <gtest/gtest.h>

#include "engine/fast_match.h"
#include "highlight_test_util.h"
#include "zeph_highlight/blocks.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

std::shared_ptr<Grammar> scriptLanguage() {
  auto comment = std::make_shared<BlockComment>();
  comment->begin = "/*";
  comment->end = "*/";
  comment->scope = "comment";
  auto str = std::make_shared<QuotedString>();
  str->quote = "\"";
  str->escape = "\\";
  str->multiline = true;
  str->scope = "string";
  auto kw = std::make_shared<KeywordRule>();
  kw->keywords = {{"keyword", {"let", "if"}}};
  kw->wordPattern = "(?<!\\w)[A-Za-z_]\\w*";
  auto g = grammar("script", {comment, str, kw});
  g->aliases = {"scr"};
  return g;
}

TEST(Scanner, EmptyAndPlainTexts) {
  auto g = grammar("x", {token("\\d+", "number")});
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  auto empty = h.highlight(u"", *g);
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.lineCount(), 1);
  EXPECT_EQ(empty.lineStart(0), 0);
  EXPECT_EQ(empty.lineEnd(0), 0);
  int visits = 0;
  empty.forEachSegment(0, [&](int, int, int) { ++visits; });
  EXPECT_EQ(visits, 0);
  EXPECT_EQ(highlightTokens(*g, "no digits here"), (Tokens{"no digits here"}));
  // Adjacent matches with the same scope become one token.
  EXPECT_EQ(highlightTokens(*grammar("y", {token("\\d", "number")}), "a123b"),
            (Tokens{"a", "123=number", "b"}));
}

TEST(Scanner, RegionsNestCloseAndRunToTheEnd) {
  auto g = scriptLanguage();
  EXPECT_EQ(highlightTokens(*g, "let a = \"x\\\"y\" /* c */ if"),
            (Tokens{"let=keyword", " a = ", "\"x=string", "\\\"=string string.escape", "y\"=string",
                    " ", "/* c */=comment", " ", "if=keyword"}));
  EXPECT_EQ(highlightTokens(*g, "a \"open\nlet"), (Tokens{"a ", "\"open\nlet=string"}));
}

TEST(Scanner, EmbeddedGrammarIsCutOffByTheHostEnd) {
  auto script = scriptLanguage();
  auto tag = region("<script>", "</script>", "embedded");
  tag->grammar = script;
  tag->beginScope = "tag";
  tag->endScope = "tag";
  auto host = grammar("page", {tag, token("<\\w+>", "tag")});
  EXPECT_EQ(highlightTokens(*host, "<b><script>let /* open</script><i>"),
            (Tokens{"<b>=tag", "<script>=embedded tag", "let=embedded keyword", " =embedded",
                    "/* open=embedded comment", "</script>=embedded tag", "<i>=tag"}));
  // A token straddling the host end is cut at it.
  auto greedy = grammar("greedy", {token("x.*", "word")});
  auto tag2 = region("\\[", "\\]", "", {});
  tag2->grammar = greedy;
  EXPECT_EQ(highlightTokens(*grammar("host2", {tag2}), "[xyz] tail"),
            (Tokens{"[", "xyz=word", "] tail"}));
}

TEST(Scanner, FenceLanguageComesFromTheBeginMatch) {
  LanguageRegistry registry{LanguageRegistry::Empty{}};
  registry.add(scriptLanguage());
  auto fence = region("^```[ \\t]*(\\w*)[ \\t]*$", "^```[ \\t]*$", "", {token("^.+$", "code")});
  fence->languageGroup = 1;
  auto md = grammar("md", {fence, token("^#.*$", "heading")});
  // A known language is embedded; its unclosed string ends at the closing fence.
  EXPECT_EQ(
      highlightTokens(*md, "```scr\nlet s = \"open\n```\n# title", &registry),
      (Tokens{"```scr\n", "let=keyword", " s = ", "\"open\n=string", "```\n", "# title=heading"}));
  // An unknown one keeps the fence's own rules.
  EXPECT_EQ(highlightTokens(*md, "```nope\nlet\n```", &registry),
            (Tokens{"```nope\n", "let=code", "\n```"}));
}

TEST(Scanner, HeredocEndUsesTheBeginWord) {
  auto heredoc = region("<<-?(['\"]?)(\\w+)\\1", "^\\t*\\2$", "string");
  heredoc->endUsesBegin = true;
  auto g = grammar("sh", {heredoc, token("\\becho\\b", "function")});
  EXPECT_EQ(highlightTokens(*g, "cat <<EOF\nEOFX\n\tEOF\necho"),
            (Tokens{"cat ", "<<EOF\nEOFX\n\tEOF=string", "\n", "echo=function"}));
  EXPECT_EQ(highlightTokens(*g, "cat <<'END'\nx\nEND\necho"),
            (Tokens{"cat ", "<<'END'\nx\nEND=string", "\n", "echo=function"}));
}

TEST(Scanner, CapturesAreColouredWhereTheGroupMatched) {
  // Group 2's text "ab" also occurs inside group 1; it is coloured where it really matched.
  auto g = grammar("caps", {token("(xab)-(ab)", "", {{1, "keyword"}, {2, "function"}})});
  EXPECT_EQ(highlightTokens(*g, "xab-ab"), (Tokens{"xab=keyword", "-", "ab=function"}));
  // A repeated group text placed by search would land on the first "a".
  auto g2 = grammar("caps2", {token("a(a)", "", {{1, "keyword"}})});
  EXPECT_EQ(highlightTokens(*g2, "aa"), (Tokens{"a", "a=keyword"}));
  // Unset and empty groups are skipped; begin captures of a region work the same.
  auto g3 = grammar("caps3", {token("(q)?(r*)s", "", {{1, "keyword"}, {2, "type"}})});
  EXPECT_EQ(highlightTokens(*g3, "s"), (Tokens{"s"}));
  auto fn = region("(def)\\s+(\\w+)", ":", "", {});
  fn->beginCaptures = {{1, "keyword"}, {2, "function"}};
  fn->endScope = "punctuation";
  EXPECT_EQ(highlightTokens(*grammar("py", {fn}), "def def:"),
            (Tokens{"def=keyword", " ", "def=function", ":=punctuation"}));
}

TEST(Scanner, FastAndFullEnginesGiveTheSameTokens) {
  auto g = scriptLanguage();
  const std::string text = "let x = \"a\\nb\" /* c\n d */ if y\n\"é\" let";
  fastMatchersEnabled = false;
  Tokens slow = highlightTokens(*g, text);
  fastMatchersEnabled = true;
  EXPECT_EQ(highlightTokens(*g, text), slow);
}

TEST(Scanner, EmptyMatchesNeverStall) {
  // The empty match of x* wins at every position before the x's; each one passes over one code
  // unit in the surrounding scope, even where "b" would have matched.
  auto g = grammar("empty", {token("x*", "x"), token("b", "b")});
  EXPECT_EQ(highlightTokens(*g, "abxx"), (Tokens{"ab", "xx=x"}));
  // An empty region that opens and closes at one place is passed over after 33 times.
  auto loop = region("(?=a)", "(?=a)", "r");
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  auto res = h.highlight(u"aaa", *grammar("loop", {loop}));
  EXPECT_EQ(res.tokenEnd(res.count() - 1), 3);
}

TEST(Scanner, RegionsNestAtMost512Deep) {
  auto open = region("\\(", "\\)", "p");
  open->rules = {RuleRef::weak(open)};
  auto g = grammar("deep", {open});
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  std::u16string text(600, u'(');
  auto res = h.highlight(text, *g);
  int deepest = res.tokenScope(res.count() - 1);
  EXPECT_EQ(res.scopes().chain(deepest).size(), 512u);
  EXPECT_EQ(res.tokenEnd(res.count() - 1), 600);
}

TEST(Scanner, LinesAndSegments) {
  auto g = grammar("lines", {token("\\w+", "word")});
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  auto res = h.highlight(u"ab cd\r\nef\n", *g);
  ASSERT_EQ(res.lineCount(), 3);
  EXPECT_EQ(res.lineEnd(0), 5);  // before the carriage return
  EXPECT_EQ(res.lineStart(1), 7);
  EXPECT_EQ(res.lineEnd(1), 9);
  EXPECT_EQ(res.lineStart(2), 10);
  EXPECT_EQ(res.lineEnd(2), 10);
  std::vector<std::tuple<int, int, bool>> seen;
  res.forEachSegment(0, [&](int a, int b, int s) { seen.emplace_back(a, b, s != 0); });
  EXPECT_EQ(seen,
            (std::vector<std::tuple<int, int, bool>>{{0, 2, true}, {2, 3, false}, {3, 5, true}}));
  EXPECT_EQ(computeLineStarts(u"a\rb\nc"), (std::vector<int32_t>{0, 4}));
}

}  // namespace
}  // namespace zeph::highlight
