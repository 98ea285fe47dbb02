/*
 * Checks what markdown looks like once it is turned into spans. Most tests parse a text, render it
 * and compare the dumpSpans string, either whole or by searching for a fragment; the others
 * inspect span fields such as style, label and level. The two tables cover block kinds and inline
 * constructs, while the tests between them cover ordering, nested links, style inheritance,
 * footnotes and config comparison.
 */
#include <gtest/gtest.h>

#include "markdown/block_parser.h"
#include "markdown/document_renderer.h"

namespace {

using namespace markdown;

// Runs the whole chain: convert to UTF-16, parse, render, dump. The config is taken by value, so a
// test's own copy isn't touched.
std::string rendered(const std::string& text, MarkdownViewConfig config = {}) {
  return dumpSpans(renderDocument(parseWholeDocument(toU16(text)), config));
}

// The name serves failure messages only; the input and the expected dump are what is compared.
struct RenderCase {
  const char* name;
  const char* input;
  // Matched in full, so spaces, quotes and brackets in the dump notation all count.
  const char* expected;
};

// Separators are part of the result: list items are joined by one newline, other blocks by two.
// The short table row "| 1 |" still yields a 2x2 table, with cell (1,1) present but empty, and an
// unclosed fence is dumped as "open". An HTML block holding only white space leaves neither a span
// nor a separator before "texto".
TEST(DocumentRenderer, SpanTreeOfEachBlockKind) {
  const RenderCase cases[] = {
      {"empty", "", "{}"},
      {"paragraph", "Olá *mundo*", "{{\"Olá \"} [i]{{\"mundo\"}}}"},
      {"heading then paragraph", "# Título\n\ntexto",
       "{R[h1 {{\"Título\"}}] \"\\n\\n\" {\"texto\"}}"},
      {"bullet list", "- a\n- b\n- c",
       "{R[li {{\"a\"}}] \"\\n\" R[li {{\"b\"}}] \"\\n\" R[li {{\"c\"}}]}"},
      {"ordered list from 3", "3. a\n4. b", "{R[ol 3 {{\"a\"}}] \"\\n\" R[ol 4 {{\"b\"}}]}"},
      {"nested list after text", "- a\n  - b", "{R[li {{\"a\"} \"\\n\" R[li {{\"b\"}}]}]}"},
      {"quote", "> citado", "{R[quote {{\"citado\"}}]}"},
      {"alert", "> [!WARNING]\n> cuidado", "{R[alert warning {{\"cuidado\"}}]}"},
      {"code", "```cpp\nint x;\n```", "{[code cpp \"int x;\"]}"},
      {"open code fence", "```py\nx = 1", "{[code py open \"x = 1\"]}"},
      {"display math", "\\[x^2\\]", "{[math display \"x^2\"]}"},
      {"inline math", "a \\(x\\) b", "{{\"a \"} <math inline \"x\"> {\" b\"}}"},
      {"rule", "a\n\n---\n\nb", "{{\"a\"} \"\\n\\n\" [hr] \"\\n\\n\" {\"b\"}}"},
      {"task marks", "- [x] feito\n- [ ] falta",
       "{R[li {R[cb x {{\"feito\"}}]}] \"\\n\" R[li {R[cb _ {{\"falta\"}}]}]}"},
      {"table with short row", "| a | b |\n|---|:-:|\n| 1 |",
       "{[table 2x2 (0,0 th {{\"a\"}}) (0,1 th {{\"b\"}}) (1,0 {{\"1\"}}) (1,1)]}"},
      {"bold inside link", "[**forte**](https://x.org)",
       "{link<https://x.org>[u]{[b]{{\"forte\"}}}}"},
      {"inline code", "use `ls -l`", "{{\"use \"} `ls -l`}"},
      {"image", "![gato](https://x.org/g.png)", "{<img https://x.org/g.png>}"},
      {"html block of white space first", "<div>   </div>\n\ntexto", "{{\"texto\"}}"},
  };
  for (const auto& c : cases) EXPECT_EQ(rendered(c.input), c.expected) << c.name;
}

TEST(DocumentRenderer, ListItemsKeepBlocksAfterTheirLeadText) {
  // The inline node after a nested block stays after that block.
  auto spans = renderDocument(parseWholeDocument(u"- item\n\n  > q\n\n  fim"), {});
  // ASSERT rather than EXPECT, because the next lines index spans[0] and must not run on an empty
  // result.
  ASSERT_EQ(spans.size(), 1u);
  ASSERT_EQ(spans[0]->kind, SpanKind::revealable);
  std::string dump = dumpSpans(spans[0]->block->content);
  // Compares positions in the dump: the quote has to start before the text that follows it in the
  // source.
  EXPECT_LT(dump.find("quote"), dump.find("fim")) << dump;
  // Offset 2 is just past the two opening braces of the dump, so "item" is the very first content
  // of the list item.
  EXPECT_EQ(dump.find("\"item\"}"), 2u) << dump;
}

// The nodes are built by hand and given to renderInlines, so the result depends on the renderer
// and not on how the parser treats nested brackets.
TEST(DocumentRenderer, LinksInsideLinkLabelsAreNotLinksAgain) {
  MarkdownViewConfig c;

  NodeList label{
      std::make_shared<MdLink>(NodeList{std::make_shared<MdText>(u"in")}, u"https://b.org", false)};
  NodeList outer{std::make_shared<MdLink>(label, u"https://a.org", false)};
  std::string dump = dumpSpans(renderInlines(outer, c));
  // The inner target must not appear as a link span, while the outer one must survive.
  EXPECT_EQ(dump.find("link<https://b.org>"), std::string::npos) << dump;
  EXPECT_NE(dump.find("link<https://a.org>"), std::string::npos) << dump;
}

TEST(DocumentRenderer, BoldInsideALinkKeepsTheLinkColour) {
  MarkdownViewConfig c;
  // Gives the surrounding text a colour of its own, which the bold child must not fall back to.
  c.style.color = 0xFF111111;
  auto spans = renderDocument(parseWholeDocument(u"[**forte**](https://x.org)"), c);
  ASSERT_EQ(spans.size(), 1u);
  const auto& bold = spans[0]->children.at(0);
  // Bold changes the weight and leaves the colour it inherits from the link; no theme is set here,
  // so themeData() supplies the value.
  EXPECT_EQ(bold->style.color, c.themeData().linkColor);
  EXPECT_EQ(bold->style.weight, 700);
  // The label is the plain text of the link's content, without the asterisks.
  EXPECT_EQ(spans[0]->label, u"forte");
}

// The reference labelled "a" is shown by number, and its definition becomes an ordered item with
// that same number, 1.
TEST(DocumentRenderer, FootnoteDefinitionsAreANumberedList) {
  std::string dump = rendered("Texto[^a].\n\n[^a]: A nota.");
  EXPECT_NE(dump.find("<fn 1>"), std::string::npos) << dump;
  EXPECT_NE(dump.find("R[ol 1 {{\"A nota.\"}}]"), std::string::npos) << dump;
}

TEST(DocumentRenderer, HeadingsTakeTheirThemeStyle) {
  MarkdownViewConfig c;
  // The expected size and weight below belong to this chat theme, so changing its level 2 heading
  // style means changing them too.
  c.theme = std::make_shared<MarkdownViewThemeData>(MarkdownViewThemeData::chat(0xFF3D3D3D));
  auto spans = renderDocument(parseWholeDocument(u"## Dois"), c);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0]->block->style.fontSize, 18);
  EXPECT_EQ(spans[0]->block->style.weight, 700);
  EXPECT_EQ(spans[0]->block->level, 2);
}

// Two configs that differ only in a callback count as the same, so isSame can't be used to notice
// a new onLinkTap.
TEST(RenderConfig, SameIgnoresCallbacksButNotStyleOrScope) {
  MarkdownViewConfig a, b;
  b.onLinkTap = [](const U16&, const U16&) {};
  EXPECT_TRUE(a.isSame(b));
  // Passing nullopt gives no new style, which leaves the scope as the only difference.
  auto c = a.copyWith(std::nullopt, MarkdownScope::heading);
  EXPECT_FALSE(a.isSame(c));
  SpanStyle s;
  s.fontSize = 16;
  EXPECT_FALSE(a.isSame(a.copyWith(s)));
  // The font size of the style decides the base size; without one it is 14. The last check also
  // shows that copyWith left its source unchanged.
  EXPECT_EQ(a.copyWith(s).baseSize(), 16);
  EXPECT_EQ(a.baseSize(), 14);
}

}  // namespace

namespace {

// What the older pattern components recognise (link labels, list and task items, inline
// constructs) the block and inline parsers render: each example gives the construct's span.
TEST(DocumentRenderer, ConstructsOfTheComponentPatternsRenderThroughTheParsers) {
  const RenderCase cases[] = {
      {"label with bold, code and strike", "[**negrito**, `x` e ~~r~~](https://x.org)",
       "{link<https://x.org>[u]{[b]{{\"negrito\"}} {\", \"} `x` {\" e \"} [s]{{\"r\"}}}}"},
      {"bare address inside a label stays text", "[veja www.exemplo.com.br](https://x.org)",
       "{link<https://x.org>[u]{{\"veja www.exemplo.com.br\"}}}"},
      {"bare address in text", "veja WWW.exemplo.com.br hoje",
       "{{\"veja \" link<http://WWW.exemplo.com.br>[u]{{\"WWW.exemplo.com.br\"}} \" hoje\"}}"},
      {"mail address in text", "escreva para ana@x.org",
       "{{\"escreva para \" link<mailto:ana@x.org>[u]{{\"ana@x.org\"}}}}"},
      {"angle autolink", "<https://x.org/a?b>",
       "{link<https://x.org/a?b>[u]{{\"https://x.org/a?b\"}}}"},
      {"image is not a link", "![img](https://x.org/a.png)", "{<img https://x.org/a.png>}"},
      {"bullet item", "- item com **negrito**", "{R[li {{\"item com \"} [b]{{\"negrito\"}}}]}"},
      {"ordered item", "3. terceiro *item*", "{R[ol 3 {{\"terceiro \"} [i]{{\"item\"}}}]}"},
      {"task item", "- [x] feito com `código`", "{R[li {R[cb x {{\"feito com \"} `código`}]}]}"},
      {"heading", "## Título *leve*", "{R[h2 {{\"Título \"} [i]{{\"leve\"}}}]}"},
      {"underline", "<u>sub</u>linhado", "{[u]{{\"sub\"}} {\"linhado\"}}"},
      {"inline formula", "a \\(x^2\\) b", "{{\"a \"} <math inline \"x^2\"> {\" b\"}}"},
      {"display formula", "\\[x^2\\]", "{[math display \"x^2\"]}"},
      {"rule", "-----", "{[hr]}"},
      {"quote", "> citado", "{R[quote {{\"citado\"}}]}"},
      {"table", "| a | b |\n|---|---|\n| 1 | 2 |",
       "{[table 2x2 (0,0 th {{\"a\"}}) (0,1 th {{\"b\"}}) (1,0 {{\"1\"}}) (1,1 {{\"2\"}})]}"},
      {"code fence", "```cpp\nint x;\n```", "{[code cpp \"int x;\"]}"},
      {"long dash rule", "\u2E3B", "{[hr]}"},
      {"radio item", "- (x) opção", "{R[li {R[rb x {{\"opção\"}}]}]}"},
      {"source tag", "veja [3]", "{{\"veja \"} <src 3>}"},
      {"highlight", "<mark>marcado</mark>", "{[h]{{\"marcado\"}}}"},
  };
  for (const RenderCase& c : cases) {
    // Adds the case name to failures raised during this pass of the loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rendered(c.input), c.expected) << c.input;
  }
}

}  // namespace
