/*
 * Checks how HTML inside Markdown is read, from single tags up to whole blocks. The table of cases
 * parses a text and compares a compact dump of the resulting tree. The scanner tests call the tag
 * functions directly, where offsets and attributes can be seen. The last tests cover the table
 * that maps tag names to kinds, and show that passing another table to parseDocument changes what
 * a tag becomes.
 */
#include <gtest/gtest.h>

#include "md_test_util.h"

using mdtest::doc;

namespace {

class HtmlBlockTable : public ::testing::TestWithParam<mdtest::Case> {};

TEST_P(HtmlBlockTable, DumpMatches) {
  EXPECT_EQ(doc(GetParam().input), GetParam().expected) << GetParam().input;
}

// Several rows differ only in how the element ends or what follows it: a closed script vanishes
// but an unclosed one is shown as text, an unclosed pre is dumped as open, and "<hr>" is a rule
// only when no text follows. A cell directly inside a table gets a row of its own.
const mdtest::Case kHtmlCases[] = {
    {"<div align='center'>", ""},
    {"<p>Hello <b>x</b></p>", "p(\"Hello \" b(\"x\"))"},
    {"<div>\n# T\n</div>", "h1(\"T\")"},
    {"<hr>", "hr"},
    {"<hr> text", "p(\"<hr> text\")"},
    {"<br>", ""},
    {"<input type='checkbox' checked> Done", "cb+(\"Done\")"},
    {"<input type='text'>", "p(\"<input type='text'>\")"},
    {"<script>\ncode\n</script>", ""},
    {"<script>\ncode", "p(\"<script>\\ncode\")"},
    {"<script>x</script> after", "p(\"after\")"},
    {"<meta charset='x'>", ""},
    {"<ol start='4'><li>a</li><li>b</li></ol>", "ol4(li4(\"a\") li5(\"b\"))"},
    {"<ul><li>a<ul><li>b</li></ul></li></ul>", "ul(li(\"a\" ul(li(\"b\"))))"},
    {"<pre><code class='language-python'>x = 1\n</code></pre>", "code[python]\"x = 1\""},
    {"<pre>\nx &lt; 1\n</pre>", "code\"x < 1\""},
    {"<pre>\nx", "code!open\"x\""},
    {"<h2>Title <i>x</i></h2>", "h2(\"Title \" i(\"x\"))"},
    {"<blockquote>\n- a\n</blockquote>", "quote(ul(li(\"a\")))"},
    {"<table><tr><td colspan=2>a</td></tr></table>",
     "<table block>(<tr block>(<td colspan=\"2\">(\"a\")))"},
    {"<table><td>a</td></table>", "<table block>(<tr block>(<td>(\"a\")))"},
    {"<table><thead><tr><th>h</th></tr></thead><caption>c</caption></table>",
     "<table block>(<thead block>(<tr block>(<th>(\"h\"))) <caption>(\"c\"))"},
    {"<table>\n<tr><td>a\nb</td></tr>", "<table block !open>(<tr block>(<td>(\"a b\")))"},
    {"<svg width='10'><rect/></svg>", "<svg width=\"10\" block>()\"<rect/>\""},
    {"<svg>\n<g>\n\n</g>\n</svg>\nafter", "<svg block>()\"<g>\\n\\n</g>\" p(\"after\")"},
    {"<details>\n<summary>S</summary>\n\nbody\n</details>", "p(\"S\") p(\"body\")"},
};

// The tests are named by row index, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Html, HtmlBlockTable, ::testing::ValuesIn(kHtmlCases));

TEST(HtmlTagScanner, TagsAndAttributes) {
  auto t = markdown::htmlTagAt(u"<A Href=\"x\" data-v=1 checked TITLE='t' href='dup'>", 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name, u"a");
  // Five attributes are written but four are kept: names are lowercased, so the second href
  // repeats the first and is dropped. The assertion also guards the indexing below.
  ASSERT_EQ(t->attributes.size(), 4u);
  EXPECT_EQ(t->attributes[0], (std::pair<markdown::U16, markdown::U16>(u"href", u"x")));
  EXPECT_EQ(t->attributes[1].second, u"1");
  EXPECT_EQ(t->attributes[2], (std::pair<markdown::U16, markdown::U16>(u"checked", u"")));
  EXPECT_EQ(t->attributes[3].first, u"title");
  EXPECT_FALSE(t->isVoid());
  EXPECT_TRUE(markdown::htmlTagAt(u"<br/>", 0)->isVoid());
  EXPECT_TRUE(markdown::htmlTagAt(u"</b >", 0)->closing);
  // Rejected in turn: "=" without a value, a quote that never closes, and a space between "/" and
  // ">".
  EXPECT_FALSE(markdown::htmlTagAt(u"<b x=>", 0));
  EXPECT_FALSE(markdown::htmlTagAt(u"<b x='y>", 0));
  EXPECT_FALSE(markdown::htmlTagAt(u"<b/ >", 0));
  // Holds both when the tag is rejected and when it parses with other than two attributes; what it
  // rules out is "1b=2" being split into a second attribute.
  EXPECT_FALSE(markdown::htmlTagAt(u"<b a=1b=2>", 0).has_value() &&
               markdown::htmlTagAt(u"<b a=1b=2>", 0)->attributes.size() == 2);
  // A tag must end within 2000 code units.
  markdown::U16 longTag = u"<b title='" + markdown::U16(1995, u'x') + u"'>";
  // The text around the value takes 12 units, so this tag has 2007 and the next one 1992.
  EXPECT_FALSE(markdown::htmlTagAt(longTag, 0));
  markdown::U16 okTag = u"<b title='" + markdown::U16(1980, u'x') + u"'>";
  EXPECT_TRUE(markdown::htmlTagAt(okTag, 0));
}

TEST(HtmlTagScanner, AlignAndCloseTags) {
  using markdown::MdAlign;
  // The scan result is used without a check, so the tags passed here must be valid.
  auto align = [](const char16_t* tag) {
    return markdown::htmlAlign(markdown::htmlTagAt(tag, 0)->attributes);
  };
  EXPECT_EQ(align(u"<td align='CENTER'>"), MdAlign::center);
  EXPECT_EQ(align(u"<td style='color: red; text-align: right'>"), MdAlign::right);
  // "left" is a property name here, not a value of text-align, so it sets no alignment.
  EXPECT_EQ(align(u"<td style='left: 0'>"), MdAlign::none);
  EXPECT_EQ(align(u"<td>"), MdAlign::none);
  // The search starts at 3, just after the outer tag. When nested tags are counted, the inner pair
  // is skipped and the match starts at 10; otherwise the first closing tag, at 6, is taken.
  auto m = markdown::matchingCloseTag(u"<b><b></b></b>", u"b", 3, true);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->second, 10u);
  EXPECT_EQ(markdown::matchingCloseTag(u"<b><b></b></b>", u"b", 3, false)->second, 6u);
}

TEST(MarkdownHtmlTable, DefaultsAndEquality) {
  auto& d = markdown::MarkdownHtml::defaults();
  EXPECT_EQ(d.names().size(), 68u);
  EXPECT_EQ(d.find(u"svg")->kind, markdown::HtmlTagKind::svg);
  EXPECT_TRUE(d.find(u"svg")->raw);
  EXPECT_EQ(d.find(u"kbd")->kind, markdown::HtmlTagKind::code);
  // Lookup expects a lowercase name, while the constructor lowercases the names it is given, as
  // "B" in table b shows.
  EXPECT_FALSE(d.find(u"B"));
  using markdown::HtmlTagKind;
  markdown::MarkdownHtml a({{u"b", {HtmlTagKind::bold}}, {u"i", {HtmlTagKind::italic}}});
  markdown::MarkdownHtml b({{u"i", {HtmlTagKind::italic}}, {u"B", {HtmlTagKind::bold}}});
  markdown::MarkdownHtml c({{u"i", {HtmlTagKind::italic, true}}, {u"b", {HtmlTagKind::bold}}});
  EXPECT_EQ(a, b);
  // Equal tables must hash alike, whatever order or case their entries were given in.
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_FALSE(a == c);
}

TEST(HtmlTables, ElementTags) {
  auto d = markdown::parseDocument(u"<ul>\n<li>a</li>\n</ul>");
  ASSERT_EQ(d.blocks.size(), 1u);
  EXPECT_EQ(d.blocks[0]->kind, markdown::MdKind::unorderedList);
  // A custom table that knows block elements makes them elements.
  markdown::MarkdownHtml html({{u"widget", {markdown::HtmlTagKind::blockElement}}});
  // The entity in the attribute value is decoded, and the content is parsed as Markdown blocks.
  auto e = markdown::parseDocument(u"<widget a='&amp;'>\nx\n</widget>",
                                   markdown::MarkdownDefinitions::empty(), html);
  EXPECT_EQ(markdown::dumpDocument(e), "<widget a=\"&\" block>(p(\"x\"))");
  // A self-closed element takes no children, so the text after it becomes a paragraph beside it.
  auto v = markdown::parseDocument(u"<widget/> rest", markdown::MarkdownDefinitions::empty(), html);
  EXPECT_EQ(markdown::dumpDocument(v), "<widget block>() p(\"rest\")");
}

}  // namespace
