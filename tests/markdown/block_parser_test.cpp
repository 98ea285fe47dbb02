#include <gtest/gtest.h>

#include "md_test_util.h"

using mdtest::doc;

namespace {

struct BlockCase {
  const char* name;
  std::vector<const char*> lines;
  const char* expected;
};

std::string join(const std::vector<const char*>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

class BlockTable : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockTable, DumpMatches) {
  const auto& c = GetParam();
  // Definitions come from the whole text, as the view collects them.
  std::string text = join(c.lines);
  EXPECT_EQ(doc(text, mdtest::defsOf(text)), c.expected) << c.name;
}

const BlockCase kBlockCases[] = {
    // Headings and rules.
    {"indented hash is a heading", {"    # Title"}, "h1(\"Title\")"},
    {"seven hashes", {"####### x"}, "p(\"####### x\")"},
    {"closing hashes", {"# Title ##"}, "h1(\"Title\")"},
    {"hash glued to text", {"# Title#"}, "h1(\"Title#\")"},
    {"empty heading", {"##"}, "h2()"},
    {"setext 1", {"Title", "="}, "h1(\"Title\")"},
    {"setext 2 trailing spaces", {"Title  ", "---"}, "h2(\"Title\")"},
    {"spaced dashes after text", {"Title", "- - -"}, "p(\"Title\") hr"},
    {"star rule", {"* * *"}, "hr"},
    {"lone U+2E3B", {"\u2E3B"}, "hr"},
    {"underscore rule", {"___"}, "hr"},
    // Fences.
    {"four backticks close at five", {"````", "a", "```", "`````"}, "code\"a\\n```\""},
    {"tilde fence at six spaces",
     {"      ~~~", "        x", "      y", "      ~~~"},
     "code\"  x\\ny\""},
    {"unclosed fence", {"```py", "x"}, "code[py]!open\"x\""},
    {"backtick in backtick info", {"``` a`b"}, "p(\"``` a`b\")"},
    {"backtick in tilde info", {"~~~ a`b", "x", "~~~"}, "code[a`b]\"x\""},
    {"info string escapes and entities", {"``` c\\+\\+ &amp;", "x", "```"}, "code[c++ &]\"x\""},
    {"fence interrupts paragraph", {"text", "```", "x", "```"}, "p(\"text\") code\"x\""},
    // Paragraph interruption and lists.
    {"bullet interrupts", {"Text", "- item"}, "p(\"Text\") ul(li(\"item\"))"},
    {"ordered 2 does not interrupt", {"Text", "2. item"}, "p(\"Text\\n2. item\")"},
    {"ordered 1 interrupts", {"Text", "1. item"}, "p(\"Text\") ol1(li1(\"item\"))"},
    {"lone dash is setext", {"Text", "-"}, "h2(\"Text\")"},
    {"dash and spaces is setext", {"Text", "-   "}, "h2(\"Text\")"},
    {"nested bullet in ordered", {"1. a", "  - b"}, "ol1(li1(\"a\" ul(li(\"b\"))))"},
    {"one space indent stays sibling", {"- a", " - b"}, "ul(li(\"a\") li(\"b\"))"},
    {"loose list", {"- a", "", "- b"}, "ul(li(\"a\") li(\"b\"))"},
    {"blank then text ends list", {"- a", "", "x"}, "ul(li(\"a\")) p(\"x\")"},
    {"lazy line joins item", {"- a", "b"}, "ul(li(\"a\\nb\"))"},
    {"bold item unwraps", {"- **a**"}, "ul(li(b(\"a\")))"},
    {"code block first in item", {"- ```", "  x", "  ```"}, "ul(li(code\"x\"))"},
    {"numbers kept", {"3. a", "7. b"}, "ol3(li3(\"a\") li7(\"b\"))"},
    {"other bullet starts new list", {"- a", "+ b"}, "ul(li(\"a\")) ul(li(\"b\"))"},
    {"ten digits is no marker", {"1234567890. a"}, "p(\"1234567890. a\")"},
    {"empty item ends at blank", {"-", "", "  x"}, "ul(li()) p(\"x\")"},
    {"item continuation after blank", {"- a", "", "  b"}, "ul(li(\"a\" p(\"b\")))"},
    // Quotes and alerts.
    {"lazy quote", {"> a", "b"}, "quote(p(\"a\\nb\"))"},
    {"fence in quote stops laziness", {"> ```", "b"}, "quote(code!open\"\") p(\"b\")"},
    {"alert", {"> [!NOTE]", "> text"}, "quote(p(\"[!NOTE]\") p(\"text\"))!note(p(\"text\"))"},
    {"alert any case",
     {"> [!warning]", "> x"},
     "quote(p(\"[!warning]\") p(\"x\"))!warning(p(\"x\"))"},
    {"alert with text is no alert", {"> [!warning] text"}, "quote(p(\"[!warning] text\"))"},
    {"nested quote", {"> > a"}, "quote(quote(p(\"a\")))"},
    {"quote ends at blank", {"> a", "", "b"}, "quote(p(\"a\")) p(\"b\")"},
    // Tables.
    {"aligns and short row",
     {"| a | b |", "|:-:|--:|", "| 1 |"},
     "table[cr](th(td(\"a\") td(\"b\")) tr(td(\"1\")))"},
    {"long body row kept",
     {"a|b", "-|-", "1|2", "1|2|3"},
     "table[--](th(td(\"a\") td(\"b\")) tr(td(\"1\") td(\"2\")) tr(td(\"1\") td(\"2\") "
     "td(\"3\")))"},
    {"separator count differs from header",
     {"a|b|c", "--|:--"},
     "table[-l](th(td(\"a\") td(\"b\") td(\"c\")))"},
    {"code span keeps pipe",
     {"| `a|b` | c |", "|---|---|"},
     "table[--](th(td(`\"a|b\") td(\"c\")))"},
    {"escaped pipe", {"a \\| b | c", "---|---"}, "table[--](th(td(\"a | b\") td(\"c\")))"},
    {"one-column separator", {"| a", "|---"}, "table[-](th(td(\"a\")))"},
    {"header without separator", {"| a | b |"}, "p(\"| a | b |\")"},
    {"table does not interrupt paragraph", {"x", "| a |", "|---|"}, "p(\"x\\n| a |\\n|---|\")"},
    // Display math.
    {"multi-line math discards tail", {"\\[", "x", "\\] tail"}, "math\"x\""},
    {"punctuation-only math", {"\\[...\\]"}, "p(\"[...]\")"},
    {"one-line math", {"\\[ a+b \\]"}, "math\"a+b\""},
    {"unclosed math stays text", {"\\[", "x"}, "p(\"[\\nx\")"},
    // Comments.
    {"comment alone removed", {"<!-- note -->"}, ""},
    {"comment with text", {"<!-- note --> text"}, "p(\" text\")"},
    {"multi-line comment", {"a", "", "<!-- x", "y -->", "b"}, "p(\"a\") p(\"b\")"},
    {"unclosed comment drops rest", {"a", "", "<!-- x", "y"}, "p(\"a\")"},
    // Task and choice lines.
    {"task lines", {"[x] done", "[ ] todo"}, "cb+(\"done\") cb-(\"todo\")"},
    {"choice line", {"(X) yes"}, "rb+(\"yes\")"},
    {"task in list item", {"- [x] a"}, "ul(li(cb+(\"a\")))"},
    // Definitions.
    {"first definition wins", {"[a]: /one", "[A]: /two", "", "[a]"}, "p(a[/one](\"a\"))"},
    {"definition cut before destination", {"[a]:"}, "p(\"[a]:\")"},
    {"footnotes",
     {"x[^n] y[^m]", "", "[^m]: M", "[^n]: N"},
     "p(\"x\" ^1 \" y\" ^2) fns(fn1(p(\"N\")) fn2(p(\"M\")))"},
};

INSTANTIATE_TEST_SUITE_P(Blocks, BlockTable, ::testing::ValuesIn(kBlockCases));

TEST(BlockParser, NeverFailsOnDocumentLines) {
  // CR LF and lone CR, NUL, trailing line feed.
  EXPECT_EQ(doc(std::string("a\r\nb\rc", 6)), "p(\"a\\nb\\nc\")");
  EXPECT_EQ(doc(std::string("a\0b\n", 4)),
            "p(\"a\xEF\xBF\xBD"
            "b\")");
  EXPECT_EQ(doc(""), "");
}

TEST(BlockParser, DeepNestingFallsBackToText) {
  // Thousands of quote levels would otherwise recurse once per level.
  std::string deep(20000, '>');
  deep += " x";
  std::string out = doc(deep);
  EXPECT_NE(out.find("x"), std::string::npos);
  std::string lists;
  for (int i = 0; i < 5000; ++i) lists += "- ";
  lists += "x";
  EXPECT_NE(doc(lists).find("x"), std::string::npos);
}

TEST(BlockParser, ItemsAndAlertsKeepTheirShape) {
  auto d = markdown::parseDocument(u"> [!TIP]\n> a\n> b");
  ASSERT_EQ(d.blocks.size(), 1u);
  auto& q = static_cast<const markdown::MdBlockQuote&>(*d.blocks[0]);
  ASSERT_TRUE(q.alert);
  EXPECT_EQ(q.alert->type, markdown::MarkdownAlertType::tip);
  EXPECT_EQ(markdown::dumpNodes(q.alert->children), "p(\"a\\nb\")");
}

TEST(BlockScanners, ListMarkers) {
  auto m = markdown::listMarkerAt(u"  12) text");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->ordered);
  EXPECT_EQ(m->start, 12);
  EXPECT_EQ(m->marker, u')');
  EXPECT_EQ(m->contentColumn, 6);
  EXPECT_EQ(m->text, u"text");
  // Five spaces after the marker: content starts after one.
  m = markdown::listMarkerAt(u"-     code");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->contentColumn, 2);
  EXPECT_EQ(m->text, u"    code");
  m = markdown::listMarkerAt(u"-\tx");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->contentColumn, 4);
  EXPECT_TRUE(markdown::listMarkerAt(u"-")->empty);
  EXPECT_FALSE(markdown::listMarkerAt(u"-x"));
  EXPECT_FALSE(markdown::listMarkerAt(u"1.x"));
}

TEST(BlockScanners, Rules) {
  EXPECT_TRUE(markdown::isHr(u"- - -"));
  EXPECT_FALSE(markdown::isHr(u"-\t-\t-"));
  EXPECT_FALSE(markdown::isHr(u"--"));
  EXPECT_FALSE(markdown::isHr(u"-*-"));
  EXPECT_EQ(markdown::setextUnderlineLevel(u"   ==="), 1);
  EXPECT_FALSE(markdown::setextUnderlineLevel(u"    ==="));
  EXPECT_FALSE(markdown::setextUnderlineLevel(u"= ="));
}

}  // namespace

namespace {

TEST(BlockParser, WholeDocumentCollectsItsOwnDefinitions) {
  const char16_t* text = u"See [a] and [^n].\n\n[a]: /u\n\n[^n]: note";
  EXPECT_EQ(markdown::dumpDocument(markdown::parseWholeDocument(text)),
            "p(\"See \" a[/u](\"a\") \" and \" ^1 \".\") fns(fn1(p(\"note\")))");
}

// The whole-text parse collects definitions in the same pass as it builds the tree; it must give
// the tree of a separate collecting pass followed by a parse with those definitions.
class WholeDocumentTable : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeDocumentTable, SamePassMatchesTwoPasses) {
  markdown::U16 text = markdown::toU16(GetParam());
  auto defs = markdown::MarkdownDefinitions::collect(text, markdown::MarkdownHtml::defaults());
  EXPECT_EQ(markdown::dumpDocument(markdown::parseWholeDocument(text)),
            markdown::dumpDocument(markdown::parseDocument(text, defs)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeDocumentTable,
    ::testing::Values(
        // Numbers follow the first references, which come after the definitions here.
        "[^b] then [^a]\n\n[^a]: A\n[^b]: B", "[^a]\n\n[^a]: see [^b]\n\n[^b]: B",
        // Groups without a referenced footnote vanish, also as an item's first block.
        "text\n\n[^x]: never used\n\nafter", "- [^x]: unused\n\n  para in item\n- b",
        "[^a]\n\n[^a]: A\n[^z]: Z", "> [!NOTE]\n> [^q]: hidden\n>\n> body",
        // References in every place inline text is met.
        "| h [^t] |\n|---|\n| [x] |\n\n- a\n  - [x] [^l]\n\n<ul><li>[x] [^u]</li></ul>\n\n"
        "[x]: /x\n[^u]: U\n[^l]: L\n[^t]: T",
        "# H [^h]\n\nS [^s]\n===\n\n[ ] box [^c]\n\n<h2>[^g]</h2>\n\n[^c]: C\n[^s]: S\n"
        "[^h]: H\n[^g]: G",
        "<table><tr><td>[^t] [y]</td></tr></table>\n\n[^t]: T\n\n[y]: <b c>",
        // Text nested past the depth limit stays plain, so its reference does not count.
        ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> [^d]\n\n[^d]: D",
        "1. [a]\n2. two\n   lines\n\n   [a]: /later\n3. [^f]\n\n[^f]: F"));

TEST(BlockParser, DefinitionsReadNulAsTheParserDoes) {
  // The parser reads NUL as U+FFFD; collecting must see the same destination.
  markdown::U16 text = u"[a]\n\n[a]: /x";
  text += char16_t(0);
  auto defs = markdown::MarkdownDefinitions::collect(text, markdown::MarkdownHtml::defaults());
  ASSERT_NE(defs.link(u"a"), nullptr);
  EXPECT_EQ(defs.link(u"a")->destination, u"/x\uFFFD");
  EXPECT_EQ(markdown::dumpDocument(markdown::parseWholeDocument(text)),
            markdown::dumpDocument(markdown::parseDocument(text, defs)));
}

// A list streamed into the tail parser: after every chunk its tree is the prefix parsed whole,
// and a tree handed out (and still held) keeps what it showed.
void expectStreamParsesAsWhole(const markdown::U16& text, const std::vector<size_t>& cuts,
                               bool hold, const std::string& what) {
  markdown::TailParser parser;
  auto& defs = markdown::MarkdownDefinitions::empty();
  std::shared_ptr<const markdown::MdDocument> held;
  std::string heldDump;
  size_t before = 0;
  for (size_t n : cuts) {
    markdown::U16View prefix = markdown::U16View(text).substr(0, n);
    auto got = parser.parse(prefix, before, defs);
    before = n;
    if (held) {
      ASSERT_EQ(markdown::dumpDocument(*held), heldDump) << what << " held at " << n;
    }
    std::string dump = markdown::dumpDocument(*got);
    ASSERT_EQ(dump, markdown::dumpDocument(markdown::parseDocument(prefix))) << what << " at " << n;
    if (hold) {
      held = std::move(got);
      heldDump = std::move(dump);
    }
  }
}

markdown::U16 utf16(std::string_view s) {
  return markdown::toU16(std::string(s));
}

// Chunks that end an item's line and start the next, once a first item has ended: whatever may
// end a line or a cell (carriage return, NUL, bar) before or after the line feed in the same
// chunk, near and past the first eight code units, must send the chunk down the general path.
TEST(TailParser, ChunksEndingAnItemLineFindTheirFirstStop) {
  using namespace std::string_view_literals;
  const std::vector<std::vector<std::string_view>> cases = {
      {"- zero\n", "- um dois", " a\rb c\n- tr", "ês"},
      {"- zero\n", "- um dois", " ab\r\n- tr", "ês"},
      {"- zero\n", "- um dois", " a|b c\n- tr", "ês"},
      {"- zero\n", "- um dois", " a\0b c\n- tr"sv, "ês"},
      {"- zero\n", "- um dois", " a|- b c", " d"},
      {"- zero\n", "- um dois", " a\0- b c"sv, " d"},
      {"- zero\n", "- um", " abcdefghij|- k", " l"},
      {"- zero\n", "- um", " abcdefghij\rk\n- d e", " f"},
      {"- zero\n", "- um", " abcdefghijkl\n- d\re", " f"},
      {"- zero\n", "- um", " abcdefghijkl\n- d | e", " f"},
      // The stop among the last units after a full eight.
      {"- zero\n", "- um", " abcdefghi\n- kl", " m"},
      {"- zero\n", "- um", " abcdefghi\r\n- k", " m"},
      {"- zero\n", "- um", " ab\ncd\n- d e"},
      {"- zero\n", "- a b", "\n  - c d", " e\n- f", " g\n"},
      {"1. zero\n", "2. a b", " c\n3. d", " e\r\n3. f", "\n10. g"},
      {"- zero\n", "- a b", " c\nlazy", " linha\n- d", "\n\n  par", "ágrafo\n- e"},
      {"- zero\n", "- a b", " c\n\n# Tí", "tulo\n"},
      {"- a *b", "* c\n- `d", "` e\n- \\(x", "\\) f"},
      // Inline nodes that merge as the line ends, in the item's tree and in the one before.
      {"- zero\n", "- *a", " b", "*\n- c", " d", " e"},
      {"- zero\n", "- *a", " *b", " c*", "\n- d", " e", " f"},
      {"- zero\n", "- a\n", "  - *b", " `c", "`*\n", "- d", " e", " f"},
  };
  for (const auto& pieces : cases) {
    std::string source;
    std::vector<size_t> cuts;
    markdown::U16 text;
    for (auto piece : pieces) {
      text += utf16(piece);
      cuts.push_back(text.size());
      source += piece;
    }
    for (bool hold : {false, true})
      expectStreamParsesAsWhole(text, cuts, hold, source + (hold ? " (held)" : ""));
  }
}

// A text that changed from the growing line's first character on (a provisional ending taken
// back, say) and then grew by plain text: that character may start a block in the item.
TEST(TailParser, ChangesFromTheGrowingLinesStartAreParsedAgain) {
  struct Case {
    const char16_t* before;
    const char16_t* after;
    size_t unchanged;
  };
  const Case cases[] = {
      {u"- um\n- dois", u"- um\n- # dois e mais", 7},
      {u"- um\n- dois", u"- um\n- > dois e mais", 7},
      {u"1. um\n2. dois", u"1. um\n2. 3. dois e mais", 9},
      {u"- um\n  - dois", u"- um\n  - # dois e mais", 9},
      {u"- um\n- dois", u"- um\n- dois| e mais", 11},
  };
  auto& defs = markdown::MarkdownDefinitions::empty();
  for (const Case& c : cases) {
    markdown::U16 before = c.before, after = c.after;
    for (bool hold : {false, true}) {
      markdown::TailParser parser;
      auto first = parser.parse(before, 0, defs);
      std::string shown = markdown::dumpDocument(*first);
      if (!hold) first.reset();
      auto got = parser.parse(after, c.unchanged, defs);
      EXPECT_EQ(markdown::dumpDocument(*got),
                markdown::dumpDocument(markdown::parseDocument(after)))
          << markdown::toUtf8(after) << (hold ? " (held)" : "");
      if (hold) {
        EXPECT_EQ(markdown::dumpDocument(*first), shown);
      }
    }
  }
}

// A list as an answer writes it, in chunks of every size up to 40 code units, with the trees
// held as a view holds them and not.
TEST(TailParser, ListsStreamedInChunksOfEverySize) {
  const markdown::U16 text = utf16(
      "- Velocidade **média** e `v_1` com \\(x_{2}^2\\) no fim.\n"
      "- Energia *cinética* de um corpo.\n"
      "  - Trabalho e potência num sistema.\n"
      "  - Força | massa e gravidade.\n"
      "- Campo elétrico\n"
      "continua sem recuo\n"
      "- Segundo item\n"
      "\n"
      "  com outro parágrafo.\n"
      "- Onda\r\n"
      "- Fim da lista.\n"
      "\n"
      "1. Primeiro passo da solução.\n"
      "2. Segundo com *ênfase*.\n"
      "   1. Sub passo.\n"
      "10. Décimo.\n"
      "\n"
      "Parágrafo depois das listas.\n");
  for (size_t step = 1; step <= 40; ++step) {
    std::vector<size_t> cuts;
    for (size_t n = step; n < text.size() + step; n += step)
      cuts.push_back(std::min(n, text.size()));
    for (bool hold : {false, true})
      expectStreamParsesAsWhole(text, cuts, hold,
                                "step " + std::to_string(step) + (hold ? " held" : ""));
  }
}

}  // namespace
