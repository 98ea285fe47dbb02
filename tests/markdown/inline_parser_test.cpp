#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "md_test_util.h"

using mdtest::Case;
using mdtest::inl;

namespace {

class InlineTable : public ::testing::TestWithParam<Case> {};

TEST_P(InlineTable, DumpMatches) {
  EXPECT_EQ(inl(GetParam().input), GetParam().expected) << GetParam().input;
}

const Case kInlineCases[] = {
    {"", ""},
    {"abc", "\"abc\""},
    {"snake_case_name", "\"snake_case_name\""},
    // Emphasis.
    {"**Nota:**texto", "b(\"Nota:\") \"texto\""},
    {"a**(b)**", "\"a\" b(\"(b)\")"},
    {"__a__b", "\"__a__b\""},
    {"_a_", "i(\"a\")"},
    {"***a***", "i(b(\"a\"))"},
    {"*a **b** c*", "i(\"a \" b(\"b\") \" c\")"},
    {"** a**", "\"** a**\""},
    {"a * b * c", "\"a * b * c\""},
    // Flanking next to white space and punctuation beyond ASCII (no-break space, section sign,
    // a punctuation mark outside the basic plane) and at the text's edges.
    {"*\u00A0a*", "\"*\u00A0a*\""},
    {"*a*\u00A0b", "i(\"a\") \"\u00A0b\""},
    {"a*\u00A7b*", "\"a*\u00A7b*\""},
    {"\u00A7*b*", "\"\u00A7\" i(\"b\")"},
    {"*a\U00010100*b", "\"*a\U00010100*b\""},
    {"\U00010100_a_\U00010100", "\"\U00010100\" i(\"a\") \"\U00010100\""},
    {"x\u3000_a_\u3000y", "\"x\u3000\" i(\"a\") \"\u3000y\""},
    {"\u00E9_a_\u00E9", "\"\u00E9_a_\u00E9\""},
    {"~~a~~", "s(\"a\")"},
    {"~a~", "\"~a~\""},
    {"~~~a~~~", "\"~~~a~~~\""},
    {"a ~~ b ~~ c", "\"a \" s(\" b \") \" c\""},
    // Links and images.
    {"[a](b c)", "a[b c](\"a\")"},
    {"[a](<b c>)", "a[b c](\"a\")"},
    {"[a](b 't')", "a[b](\"a\")"},
    {"[a](b\\_c)", "a[b_c](\"a\")"},
    {"[a *b*](u)", "a[u](\"a \" i(\"b\"))"},
    {"*x [a *b*](u) y*", "i(\"x \" a[u](\"a \" i(\"b\")) \" y\")"},
    {"**x [a](u) y", "\"**x \" a[u](\"a\") \" y\""},
    {"[a [b](c)](d)", "\"[a \" a[c](\"b\") \"](d)\""},
    {"![x [y](z)](i.png)", "img[i.png,\"x y\"]"},
    {"[a](b", "\"[a](b\""},
    {"[a]", "\"[a]\""},
    {"![300x200](a.png)", "img[a.png,\"300x200\",300x200]"},
    {"![x200](a.png)", "img[a.png,\"x200\",x200]"},
    {"![x](a.png)", "img[a.png,\"x\"]"},
    {"![30X20](a.png)", "img[a.png,\"30X20\"]"},
    // Extensions.
    {"[1]", "src[1]"},
    {"![1]", "\"![1]\""},
    {"[^n]", "\"[^n]\""},
    {"[^ n]", "\"[^ n]\""},
    // Math and escapes.
    {"\\(x^2\\)", "$\"x^2\""},
    {"\\(...\\)", "\"(...)\""},
    {"a \\[b\\] c", "\"a \" math\"b\" \" c\""},
    {"\\(x", "\"(x\""},
    {"\\*a\\*", "\"*a*\""},
    {"a\\b", "\"a\\\\b\""},
    {"$x$", "\"$x$\""},
    // Line breaks.
    {"a  \nb", "\"a\" br \"b\""},
    {"a \nb", "\"a\\nb\""},
    {"a\\\nb", "\"a\" br \"b\""},
    {"a\n   b", "\"a\\nb\""},
    // Code spans.
    {"`a`", "`\"a\""},
    {"`` a`b ``", "`\"a`b\""},
    {"`a", "\"`a\""},
    {"`a\nb`", "`\"a b\""},
    // HTML.
    {"<b>x</b>", "b(\"x\")"},
    {"<b>x", "\"<b>x\""},
    {"<br>", "br"},
    {"</br>", "br"},
    {"a </hr> b", "\"a  b\""},
    {"<input type='checkbox' checked>", "\"\u2611\""},
    {"<input type='checkbox'>", "\"\u2610\""},
    {"<input type='text'>", "\"<input type='text'>\""},
    {"a <!-- nota --> b", "\"a  b\""},
    {"<svg>...</svg>", "<svg>()\"...\""},
    {"<sup>2</sup>", "sup(\"2\")"},
    {"<a href=\"u\">x</a>", "a[u](\"x\")"},
    {"<a>x *y*</a>", "\"x \" i(\"y\")"},
    {"<span>a</span>b", "\"ab\""},
    {"<script>x</script>y", "\"y\""},
    {"<code>&lt;a&gt;</code>", "`\"<a>\""},
    {"<img src=\"a.png\" width=\"30\" alt=\"&amp;\">", "img[a.png,\"&\",30x]"},
    {"<img alt=\"x\">", "\"<img alt=\\\"x\\\">\""},
    {"<unknown>x</unknown>", "\"<unknown>x</unknown>\""},
    {"<b>a<b>b</b></b>", "b(\"a\" b(\"b\"))"},
    {"*a<b>b*</b>", "\"*a\" b(\"b*\")"},
    // Autolinks and references.
    {"<https://a.b/c>", "a<https://a.b/c>(\"https://a.b/c\")"},
    {"<a@b.co>", "a<mailto:a@b.co>(\"a@b.co\")"},
    {"<a b>", "\"<a b>\""},
    {"a &amp; b", "\"a & b\""},
    {"ab://c/?a=1&amp;b=2", "\"ab://c/?a=1&amp;b=2\""},
    {"ab://c/x_y_z_", "\"ab://c/x_y_z_\""},
    {"www.a.b/x_y_", "\"www.a.b/x_y_\""},
    {"&notaname; &nbsp &#0;", "\"&notaname; &nbsp \xEF\xBF\xBD\""},
};

INSTANTIATE_TEST_SUITE_P(Inline, InlineTable, ::testing::ValuesIn(kInlineCases));

// The parser keeps its work buffers between parses: nothing of an earlier parse, a nested one,
// a text too long to keep the buffers for, or another thread's parse may show in a result.
TEST(InlineParser, ResultDoesNotDependOnEarlierParses) {
  std::string longText;
  for (int i = 0; i < 4000; ++i) longText += "*a* [b](c) ";
  const std::string nestedHtml = "<b>x <i>y *z*</i> <a href=\"u\">w</a></b> **v**";
  auto parseAll = [&](bool reversed) {
    std::vector<std::string> failures;
    const size_t n = std::size(kInlineCases);
    for (size_t k = 0; k < n; ++k) {
      const Case& c = kInlineCases[reversed ? n - 1 - k : k];
      if (k % 3 == 0) inl(nestedHtml);
      if (k % 17 == 0) inl(longText);
      std::string got = inl(c.input);
      if (got != c.expected) failures.push_back(std::string(c.input) + " -> " + got);
    }
    return failures;
  };
  EXPECT_EQ(parseAll(true), std::vector<std::string>{});
  std::vector<std::vector<std::string>> perThread(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < perThread.size(); ++t)
    threads.emplace_back([&, t] { perThread[t] = parseAll(t % 2 == 0); });
  for (auto& th : threads) th.join();
  for (auto& f : perThread) EXPECT_EQ(f, std::vector<std::string>{});
  EXPECT_EQ(inl(nestedHtml), "b(\"x \" i(\"y \" i(\"z\")) \" \" a[u](\"w\")) \" \" b(\"v\")");
}

TEST(InlineParser, ReferencesUseDefinitions) {
  auto defs = mdtest::defsOf("[1]: /fontes/1\n[foo]: /f 't'\n\nx[^n]\n\n[^n]: note");
  EXPECT_EQ(inl("[1]", defs), "src[1,/fontes/1]");
  EXPECT_EQ(inl("[Foo]", defs), "a[/f](\"Foo\")");
  EXPECT_EQ(inl("[x][foo]", defs), "a[/f](\"x\")");
  EXPECT_EQ(inl("[foo][]", defs), "a[/f](\"foo\")");
  EXPECT_EQ(inl("[x][nope]", defs), "\"[x][nope]\"");
  EXPECT_EQ(inl("[^n] [^m]", defs), "^1 \" [^m]\"");
  // A defined label wins over the lenient destination.
  EXPECT_EQ(inl("[foo](a b)", defs), "a[/f](\"foo\") \"(a b)\"");
}

TEST(InlineParser, PlainTextOfNodes) {
  auto nodes =
      markdown::parseInline(u"a *b* `c` \\(d\\)  \n[1]", markdown::MarkdownDefinitions::empty(),
                            markdown::MarkdownHtml::defaults());
  EXPECT_EQ(markdown::plainText(nodes), u"a b c d\n[1]");
}

TEST(InlineParser, DeepDelimitersStayFlat) {
  std::string s(40000, '*');
  s += "a";
  s += std::string(40000, '*');
  std::string out = inl(s);
  EXPECT_NE(out.find("a"), std::string::npos);
  std::string tags;
  for (int i = 0; i < 3000; ++i) tags += "<b>";
  tags += "x";
  for (int i = 0; i < 3000; ++i) tags += "</b>";
  EXPECT_NE(inl(tags).find("x"), std::string::npos);
}

// Every level of nested tags parses with work buffers of its own, also past the few a thread keeps
// between parses; the kept ones serve the next parse as before.
TEST(InlineParser, TagsNestedPastTheKeptBuffers) {
  std::function<std::string(int)> text = [&](int d) -> std::string {
    return d == 9 ? "fim" : "w" + std::to_string(d) + " <i>" + text(d + 1) + "</i> *e*";
  };
  std::function<std::string(int)> dump = [&](int d) -> std::string {
    return d == 9 ? "\"fim\""
                  : "\"w" + std::to_string(d) + " \" i(" + dump(d + 1) + ") \" \" i(\"e\")";
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(inl(text(0)), dump(0));
    EXPECT_EQ(inl(text(6)), dump(6));
    EXPECT_EQ(inl("a *b* c"), "\"a \" i(\"b\") \" c\"");
  }
}

struct DollarCase {
  const char16_t* text;
  size_t at;
  long closer;
};

TEST(DollarMathCloser, PairsAndPrices) {
  const DollarCase cases[] = {
      {u"$x$", 0, 2},       {u"$5$", 0, 2},
      {u"$5 e $10", 0, -1}, {u"5$ e 10$", 1, -1},
      {u"$ $", 0, -1},      {u"$a\nb$", 0, -1},
      {u"$a$$", 0, -1},     {u"$$a$", 0, -1},
      {u"$a\\$b$", 0, 5},   {u"custa $5 ou $10", 6, -1},
  };
  for (auto& c : cases) {
    markdown::DollarMathCloser closer(c.text);
    EXPECT_EQ(closer.find(c.at), c.closer) << markdown::toUtf8(c.text);
  }
  // A closer refused as a price cannot open either.
  markdown::DollarMathCloser closer(u"$5 e $10 e $x$");
  EXPECT_EQ(closer.find(0), -1);
  EXPECT_EQ(closer.find(5), -1);
  EXPECT_EQ(closer.find(11), 13);
}

TEST(InlineScanners, CodeSpansAndPunctuation) {
  auto cs = markdown::codeSpanAt(u"``a```b``", 0);
  ASSERT_TRUE(cs);
  EXPECT_EQ(cs->closeStart, 7u);
  EXPECT_FALSE(markdown::codeSpanAt(u"`a``", 0));
  EXPECT_EQ(markdown::codeSpanContent(u" a "), u"a");
  EXPECT_EQ(markdown::codeSpanContent(u"  "), u"  ");
  EXPECT_TRUE(markdown::isUnicodePunctuation(0x00A7));  // section sign (Po)
  EXPECT_TRUE(markdown::isUnicodePunctuation(0x20AC));  // euro sign (Sc)
  EXPECT_FALSE(markdown::isUnicodePunctuation(0x00E9));
  EXPECT_FALSE(markdown::isUnicodePunctuation(-1));
}

}  // namespace

// A text grown through one memo gives, at every length, the nodes the inline parser gives; the
// cases put a following character where it changes what came before.
TEST(InlineMemo, GrowingTextsParseAsAWhole) {
  const char* texts[] = {
      "Veja www.exemplo.com.br e http://a.b/c_d_e*f* e foo@bar.com fim de frase",
      "a *b c* d **e f** g_h_ i ***j** k* l __m__n",
      "[a](b 'titulo longo') e [c][d] e [d] e [e](<f g>) fim",
      "`co de` e ``x ` y`` z `aberto e mais",
      "&amp;p &copy x &#123; y &naoexiste; z",
      "linha  \n  b\n   c \\\nd e\n f",
      "<b>negrito</b> <http://x.y> <a href=\"u\">l</a> <!-- c --> z <i>a",
      "\\(x^2\\) e \\[y\\] e \\(aberto sem fim",
      "~~riscado~~ e ~um~ fim ~~aberto",
      "Texto [^1] e [1] fonte! ![img](x.png) e !fim",
      "ação — “citação” ü 😀 fim😀",
  };
  auto defs = mdtest::defsOf("[d]: /d\n[1]: /fonte\n\nx[^1]\n\n[^1]: nota");
  auto& html = markdown::MarkdownHtml::defaults();
  for (const char* t : texts) {
    markdown::U16 text = markdown::toU16(t);
    markdown::InlineMemo memo;
    for (size_t n = 0; n <= text.size(); ++n) {
      markdown::U16View prefix = markdown::U16View(text).substr(0, n);
      ASSERT_EQ(markdown::dumpNodes(memo.parse(prefix, defs, html)),
                markdown::dumpNodes(markdown::parseInline(prefix, defs, html)))
          << t << " at " << n;
    }
  }
}

TEST(InlineMemo, ReusesPlainGrowthOnlyUnderTheSameDefinitions) {
  auto& html = markdown::MarkdownHtml::defaults();
  auto& none = markdown::MarkdownDefinitions::empty();
  markdown::U16 text = u"Uma frase comum, sem marcas, que cresce aos poucos até o fim";
  markdown::InlineMemo memo;
  for (size_t n = 1; n <= text.size(); ++n)
    memo.parse(markdown::U16View(text).substr(0, n), none, html);
  // Only the first length is parsed; the rest extends its text.
  EXPECT_EQ(memo.reused(), static_cast<long long>(text.size()) - 1);
  // A definition can turn the same text into a link: other definitions parse again.
  auto defs = mdtest::defsOf("[fim]: /f");
  markdown::U16 link = u"veja [fim]";
  memo.parse(link, none, html);
  EXPECT_EQ(markdown::dumpNodes(memo.parse(link, defs, html)),
            markdown::dumpNodes(markdown::parseInline(link, defs, html)));
}

// Texts handed to one memo in turn, each sharing a start with the one before but not always
// extending it (a streamed tail shown with a provisional ending, then the real one).
TEST(InlineMemo, TextsThatLeaveTheLastOneParseAsAWhole) {
  const std::vector<std::vector<const char*>> sequences = {
      // The next text turns white where the last cut was: a hard break spans the cut.
      {"x *y* a", "x *y* a*b*", "x *y*  \nz"},
      {"Texto \\(x_", "Texto \\(x_{1 \\)", "Texto \\(x_{12}\\) e **mais**"},
      {"um *dois* tr", "um *dois* três `c", "um *dois* três `co` \\)", "um *dois* três `cod`"},
      {"a **b** c", "a **b** cd", "a **b** e", "a **b** ef *g*"},
  };
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  for (auto& sequence : sequences) {
    markdown::InlineMemo memo;
    for (const char* t : sequence) {
      markdown::U16 text = markdown::toU16(t);
      EXPECT_EQ(markdown::dumpNodes(memo.parse(text, defs, html)),
                markdown::dumpNodes(markdown::parseInline(text, defs, html)))
          << t;
    }
  }
}

// Random texts of inline pieces, grown by random amounts: the memo's cut and extension never
// give other nodes than a parse of the whole text.
TEST(InlineMemo, RandomGrowthParsesAsAWhole) {
  const char* pieces[] = {"*",  "**",      "_",     "__",   "`",          "``",  "[",    "]",
                          "(",  ")",       "\\(",   "\\)",  "\\[",        "\\]", "<b>",  "</b>",
                          "<",  ">",       "&amp;", "&",    "~~",         "~",   "!",    "![",
                          " ",  " ",       " ",     "  ",   "\t",         "\n",  "  \n", "a",
                          "b1", "palavra", "ção",   "www.", "http://x.y", "@",   ":",    "'",
                          "\"", "[^1]",    "[1]",   "[d]",  "$"};
  auto defs = mdtest::defsOf("[d]: /d\n[1]: /fonte\n\nx[^1]\n\n[^1]: nota");
  auto& html = markdown::MarkdownHtml::defaults();
  std::mt19937 rng(2929);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1), grow(1, 12);
  for (int round = 0; round < 400; ++round) {
    std::string t;
    for (int k = 0; k < 40; ++k) t += pieces[piece(rng)];
    markdown::U16 text = markdown::toU16(t);
    markdown::InlineMemo memo;
    for (size_t n = 0; n < text.size();) {
      n = std::min(text.size(), n + grow(rng));
      markdown::U16View prefix = markdown::U16View(text).substr(0, n);
      ASSERT_EQ(markdown::dumpNodes(memo.parse(prefix, defs, html)),
                markdown::dumpNodes(markdown::parseInline(prefix, defs, html)))
          << t << " at " << n;
      // As a streamed tail is shown: now and then with a provisional ending the next text does
      // not extend.
      if (grow(rng) <= 3) {
        markdown::U16 shown = markdown::U16(prefix.substr(0, n - std::min(n, grow(rng)))) +
                              markdown::toU16(pieces[piece(rng)]) + u" \\)";
        ASSERT_EQ(markdown::dumpNodes(memo.parse(shown, defs, html)),
                  markdown::dumpNodes(markdown::parseInline(shown, defs, html)))
            << t << " shown as " << markdown::toUtf8(shown);
      }
    }
  }
}

// Grows a memo from every prefix of each text by every step of up to 16 code units, then to the
// end, and compares each parse with the same text parsed whole; stops at the first mismatch.
namespace {
void expectResumesMatchWhole(std::initializer_list<const char*> texts,
                             const markdown::MarkdownDefinitions& defs,
                             const markdown::MarkdownHtml& html) {
  for (const char* t : texts) {
    markdown::U16 text = markdown::toU16(t);
    auto whole = [&](size_t n) {
      return markdown::dumpNodes(
          markdown::parseInline(markdown::U16View(text).substr(0, n), defs, html));
    };
    for (size_t c = 1; c < text.size(); ++c) {
      for (size_t n = c + 1; n <= std::min(text.size(), c + 16); ++n) {
        markdown::InlineMemo memo;
        memo.parse(markdown::U16View(text).substr(0, c), defs, html);
        ASSERT_EQ(markdown::dumpNodes(memo.parse(markdown::U16View(text).substr(0, n), defs, html)),
                  whole(n))
            << t << " from " << c << " to " << n;
        ASSERT_EQ(markdown::dumpNodes(memo.parse(text, defs, html)), whole(text.size()))
            << t << " from " << c << " to " << n << " to the end";
      }
    }
  }
}
}  // namespace

// A memo grown from every prefix by every step of up to 16 code units, then to the end: a resumed
// parse may start at a word whose parse a construct spans, a line break precedes or an opener
// before it waits on only where parsing the whole text gives the same nodes.
TEST(InlineMemo, ResumeCutsFromEveryPrefix) {
  const auto texts = {
      "um **dois três** quatro *cinco seis* sete **oito",
      "veja [o link](http://a.b/c) e `um código` e \\(x^2\\) e [^1] fim [d] x",
      "linha  \n  **b** c\nd *e* f\\\n  g `h` i",
      "a &amp;b* c **d e *f g** h &copy; i*",
      "x *a **b c* d** e `f g` h ~~i j~~ k",
      "p ***q*** r **s *t** u* v ****w",
      "ação **ênfase** “aspas” *fim* — _sub_ b_c_d __e",
      "<b>n</b> e **a <i>b</i> c** d <http://x.y> e",
      "q `r`*s* t\\(u\\)_v_ w **x**~~y~~ z",
      "ver www.a.b`c`&amp; d http://e.f\\(g\\)_h_ i",
  };
  auto defs = mdtest::defsOf("[d]: /d\n\nx[^1]\n\n[^1]: nota");
  auto& html = markdown::MarkdownHtml::defaults();
  expectResumesMatchWhole(texts, defs, html);
}

// Text runs are skipped several code units at a time: every construct reads the same after plain
// text of any length (so at every place in a block of units and in the last, overlapping one),
// after units that share their low byte with a trigger, and with more text after it. A short
// text alone is read unit by unit, so it is the reference.
TEST(InlineParser, ConstructsReadTheSameAfterPlainTextOfAnyLength) {
  const char* constructs[] = {"**a**",  "*a*",     "_a_",          "`a`",   "~~a~~",
                              "[a](b)", "![a](b)", "<http://a.b>", "&amp;", "\\*",
                              "a  \nb", "a\nb",    "\\(x\\)",      "$",     "<i>a</i>"};
  const char16_t fillers[] = {u'a', u' ', u'ç', u'\u805C', u'\u2A2A', u'\uFF3B', u'+', u'9'};
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  for (const char* c : constructs) {
    markdown::U16 construct = markdown::toU16(c);
    const markdown::U16 alone = markdown::plainText(markdown::parseInline(construct, defs, html));
    for (char16_t fill : fillers) {
      for (size_t n = 0; n <= 20; ++n) {
        for (const char16_t* after : {u"", u" z", u" zzzzzzzzz"}) {
          // The filler ends with a space, so it changes no delimiter's flanking.
          markdown::U16 pad = markdown::U16(n, fill) + u" ";
          markdown::U16 text = pad + construct + after;
          EXPECT_EQ(markdown::plainText(markdown::parseInline(text, defs, html)),
                    pad + alone + after)
              << c << " after " << n << " units " << static_cast<int>(fill);
        }
      }
    }
  }
}

// Words whose triggers leave plain text (entities, a lone "<" or "!", a backslash before a
// letter, "_" inside a word, a hidden tag) share one text run with the words around them: a
// resumed parse may start inside that run, also where several such words precede a construct or
// a hard break drops the spaces after them.
TEST(InlineMemo, ResumeCutsInsideOneTextRun) {
  const auto texts = {
      "a &amp; b &lt; c *d* e &copy; f **g",
      "x a<b c!d e\\q f_g_h *i* j <k l",
      "um <script>s</script>  \nb &amp;  \nc **d** e",
      "p &#32; q &nbsp;  \nr `s` t &amp;u v",
      "t 1<2 e 3>2 *u* v! w [x](y) z",
      "ver &amp;a\n  &lt;b *c* d\te &gt; f",
  };
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  expectResumesMatchWhole(texts, defs, html);
}

// Words are measured back from a trigger or the text's end several code units at a time: long
// words holding several triggers, a space or tab just before the end of the last construct, and
// an entity or delimiter at the end of a long word (plain text after it must not just lengthen the
// last text run) resume where parsing the whole text gives the same nodes.
TEST(InlineMemo, ResumeCutsAroundLongWords) {
  const auto texts = {
      "interessante *a*bcdefghij*k*lmnopqrstu `v`wxyzabcdefghij **b** fim",
      "ab cd*e*f gh*i*jklmnopqrs*t* u v_w_x yz`a`bcdefghijk`l` m",
      "exemplo &amp e palavrasgrandes&copy e fim&lt e outro_ e _mais",
      "comprimentos\tlongos &amp\tdepois &amp;x\tpalavra*s* aberto**",
  };
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  expectResumesMatchWhole(texts, defs, html);
}

// A parse's text buffer is sized to its source, which a resumed parse's kept text precedes: on a
// thread whose buffers are new, text that grows far past the last parse outgrows that size by the
// kept units, through a text run, a delimiter run or single characters at its end.
TEST(InlineMemo, ResumedTextOutgrowsTheParseBuffer) {
  const char16_t* endings[] = {u"", u" **", u"$$", u" &amp;&amp;", u" `a"};
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  for (const char16_t* ending : endings) {
    const markdown::U16 start = u"x *y* abc";
    const markdown::U16 grown = start + markdown::U16(5000, u'w') + u"*" + ending;
    // Parsed whole here: on the new thread only the memo's parses size its buffers.
    const std::string whole = markdown::dumpNodes(markdown::parseInline(grown, defs, html));
    std::string resumed;
    long long reused = 0;
    std::thread([&] {
      markdown::InlineMemo memo;
      memo.parse(start, defs, html);
      resumed = markdown::dumpNodes(memo.parse(grown, defs, html));
      reused = memo.reused();
    }).join();
    EXPECT_EQ(resumed, whole);
    EXPECT_EQ(reused, 1);
  }
}

// A streamed list item grows by chunks of one size, its open formula shown closed for the moment
// after every chunk as a streamed tail is: at every chunk size from 1 to 40, every parse (the
// shown text, then the real one) gives the nodes of the same text parsed whole, wherever a
// chunk ends (inside a delimiter run, a code span, a formula, a word of a text run).
TEST(InlineMemo, ChunkedGrowthOfEverySizeParsesAsAWhole) {
  const char* texts[] = {
      "Velocidade **energia** trabalho *massa* vetor `campo_123` gravidade \\(x_{12}^2\\) fase "
      "onda **lente** e *espelho* fim.",
      "Reação `mol_7` **solução** ácido \\(x_{3}^2\\)\\(y\\) base*equilíbrio* `a` `` b ` c `` "
      "**entalpia *célula* gene** e ***proteína*** fim",
      "Amplitude &amp; fase \\(x\\) e \\[y\\] e **a** b **c*d** e `x`y`z` f \\(aberta e "
      "**nunca fechada e `code fim",
  };
  auto& defs = markdown::MarkdownDefinitions::empty();
  auto& html = markdown::MarkdownHtml::defaults();
  auto whole = [&](markdown::U16View t) {
    return markdown::dumpNodes(markdown::parseInline(t, defs, html));
  };
  for (const char* t : texts) {
    const markdown::U16 text = markdown::toU16(t);
    for (size_t step = 1; step <= 40; ++step) {
      markdown::InlineMemo memo;
      for (size_t n = step; n < text.size() + step; n += step) {
        const markdown::U16View prefix = markdown::U16View(text).substr(0, n);
        const size_t open = prefix.rfind(u"\\(");
        if (open != markdown::U16View::npos &&
            prefix.find(u"\\)", open) == markdown::U16View::npos) {
          const markdown::U16 shown = markdown::U16(prefix) + u"\\)";
          ASSERT_EQ(markdown::dumpNodes(memo.parse(shown, defs, html)), whole(shown))
              << t << " by " << step << " shown at " << n;
        }
        ASSERT_EQ(markdown::dumpNodes(memo.parse(prefix, defs, html)), whole(prefix))
            << t << " by " << step << " at " << n;
      }
    }
  }
}

// The older component renderer's edge cases, read through the parser that took its place. Where
// the two differ the parser keeps CommonMark's reading, noted on the row.
TEST(InlineParser, ComponentEdgeCasesReadThroughTheParser) {
  const Case rows[] = {
      // Bold inside a word: letters on both sides of both marker pairs.
      {"pa**lav**ra", "\"pa\" b(\"lav\") \"ra\""},
      // A closing pair after a space closes nothing.
      {"**negrito **", "\"**negrito **\""},
      // The components allowed a space right after the opening pair; a pair followed by a space
      // opens nothing here (it is not left-flanking).
      {"** negrito**", "\"** negrito**\""},
      // The components refused a strike whose closing tildes a star follows; here the strike
      // stands and the star is text.
      {"~~riscado~~*", "s(\"riscado\") \"*\""},
      // A bracketed number is a source tag, alone or after a citation mark; the mark itself
      // (U+3010 and what follows it) stays text, where the components took it into the tag.
      {"veja [3]", "\"veja \" src[3]"},
      {"fonte \u3010doc\u2020[12] fim", "\"fonte \u3010doc\u2020\" src[12] \" fim\""},
  };
  for (const Case& row : rows) EXPECT_EQ(inl(row.input), row.expected) << row.input;
  // A link label is inline text: pipe rows in it stay its text, never a table. A table needs
  // its delimiter row here (the components took two pipe rows alone); with one, the table is a
  // block and takes the lines before any link in them is read.
  EXPECT_EQ(mdtest::doc("[|a|b|\n|1|2|](u)"), "p(a[u](\"|a|b|\\n|1|2|\"))");
  EXPECT_EQ(mdtest::doc("|a|b|\n|1|2|"), "p(\"|a|b|\\n|1|2|\")");
  EXPECT_EQ(mdtest::doc("|a|b|\n|-|-|\n|1|2|"),
            "table[--](th(td(\"a\") td(\"b\")) tr(td(\"1\") td(\"2\")))");
}
