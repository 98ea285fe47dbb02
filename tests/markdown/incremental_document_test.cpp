#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string_view>

#include "markdown/block_parser.h"
#include "markdown/incremental_document.h"
#include "markdown/md_dump.h"
#include "stream_check.h"
#include "unique_document.h"

using markdown::IncrementalDocument;
using markdown::U16;
using markdown::U16View;

namespace {

// A test case's name as a test name: letters and digits kept, the rest '_'.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    std::string n;
    for (char c : std::string(info.param.name))
      n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
  }
};
constexpr CaseName caseName;

std::string dumpVisible(const std::vector<markdown::VisibleSegment>& segs) {
  std::string out;
  for (auto& s : segs) {
    if (!out.empty()) out += " || ";
    out += markdown::dumpDocument(*s.document);
  }
  return out;
}

// Long answers of the kinds the tutor streams: prose, lists, code, math, tables, quotes,
// footnotes and references whose definitions come later.
const char* const kCorpus[] = {
    "# Funções quadráticas\n\nUma função **quadrática** tem a forma \\(f(x) = ax^2 + bx + c\\), "
    "com \\(a \\neq 0\\).\n\n## Raízes\n\nPela fórmula de Bhaskara:\n\n\\[\nx = "
    "\\frac{-b \\pm \\sqrt{\\Delta}}{2a}\n\\]\n\n1. Calcule o discriminante.\n2. Substitua na "
    "fórmula.\n   - Se \\(\\Delta < 0\\), não há raízes reais.\n\n> [!TIP]\n> Confira o sinal "
    "de *a* antes de tudo.\n\n| a | b | c |\n|:-:|--:|---|\n| 1 | -3 | 2 |\n| 2 | 4 | 2 |\n\nVeja "
    "também [o resumo][res] e a nota[^1].\n\n[res]: https://exemplo.com/resumo \"Resumo\"\n\n[^1]: "
    "Uma nota de rodapé\n    com duas linhas.\n",
    "Vamos ao código:\n\n```python\ndef soma(a, b):\n\n    return a + b\n```\n\nE em "
    "C++:\n\n~~~cpp\nint main() { return 0; }\n~~~\n\n- item um\n- item *dois*\n\n  "
    "continuação do item\n- [x] tarefa feita\n- [ ] tarefa pendente\n\n<details>\n<summary>Mais"
    "</summary>\n\nConteúdo <b>escondido</b> aqui.\n</details>\n\nFim com `código` e ~~riscado~~.",
    "Texto com $x^2$ e $$\\int_0^1 x\\,dx$$ e preço de $5 ou $10.\n\n<table>\n<tr><th>A</th>"
    "<th>B</th></tr>\n\n<tr><td>1</td><td>2</td></tr>\n</table>\n\nRef [1] e [2].\n\n[1]: "
    "/fontes/1\n\n***\n\nÚltima linha com <sup>2</sup> e &amp; e &#x1F600;.",
};

void feed(IncrementalDocument& d, const U16& text) {
  d.update(text, false, true);
}

TEST(IncrementalDocument, StreamingGivesTheSameFinalTree) {
  std::mt19937 rng(12345);
  for (const char* answer : kCorpus) {
    U16 full = markdown::toU16(answer);
    IncrementalDocument whole;
    feed(whole, full);
    std::string expected = dumpVisible(whole.prepare());
    for (int round = 0; round < 5; ++round) {
      IncrementalDocument doc;
      size_t pos = 0;
      while (pos < full.size()) {
        size_t n = std::uniform_int_distribution<size_t>(1, 60)(rng);
        pos = std::min(full.size(), pos + n);
        // Odd rounds use the streaming fast path, even rounds hand over the whole text.
        if (round % 2)
          doc.append(U16View(full).substr(doc.text().size(), pos - doc.text().size()));
        else
          feed(doc, full.substr(0, pos));
        doc.prepare();
      }
      doc.releaseHold();
      EXPECT_EQ(dumpVisible(doc.prepare()), expected) << answer;
    }
  }
}

TEST(IncrementalDocument, AppendsReparseOnlyTheTail) {
  std::mt19937 rng(7);
  for (const char* answer : kCorpus) {
    U16 full = markdown::toU16(answer);
    IncrementalDocument doc;
    size_t pos = 0;
    size_t lastCount = 0;
    long long lastParses = 0;
    bool definitionsChanged = false;
    while (pos < full.size()) {
      pos = std::min(full.size(), pos + std::uniform_int_distribution<size_t>(1, 40)(rng));
      auto oldDefs = doc.definitions();
      feed(doc, full.substr(0, pos));
      auto& segs = doc.prepare();
      long long parses = doc.parses() - lastParses;
      definitionsChanged = !(oldDefs == doc.definitions());
      // Everything before the previous tail segment comes from the cache, unless a definition
      // it used has just arrived.
      size_t fresh = segs.size() - std::min(segs.size(), lastCount == 0 ? 0 : lastCount - 1);
      if (!definitionsChanged) {
        EXPECT_LE(parses, static_cast<long long>(fresh)) << pos;
      }
      lastCount = segs.size();
      lastParses = doc.parses();
    }
  }
}

TEST(IncrementalDocument, LateDefinitionReparsesOnlyItsUser) {
  IncrementalDocument doc;
  feed(doc, u"Veja [guia].\n\nOutro [x] parágrafo.\n\nTexto simples.");
  auto first = dumpVisible(doc.prepare());
  EXPECT_EQ(first, "p(\"Veja [guia].\") || p(\"Outro [x] parágrafo.\") || p(\"Texto simples.\")");
  long long before = doc.parses();
  feed(doc, u"Veja [guia].\n\nOutro [x] parágrafo.\n\nTexto simples.\n\n[guia]: /g");
  auto& segs = doc.prepare();
  EXPECT_EQ(markdown::dumpDocument(*segs[0].document), "p(\"Veja \" a[/g](\"guia\") \".\")");
  // Only the segment that looked up "guia" is parsed again (plus the new definition segment).
  EXPECT_EQ(doc.parses() - before, 2);
  // Changing only the title changes that label's key and reparses its user again.
  before = doc.parses();
  feed(doc, u"Veja [guia].\n\nOutro [x] parágrafo.\n\nTexto simples.\n\n[guia]: /g 't'");
  doc.prepare();
  EXPECT_EQ(doc.parses() - before, 2);
}

// After every prepare: the definitions are those of the whole text so far, and every visible
// segment's cached document is what a fresh parse of its text against them gives.
void expectConsistent(IncrementalDocument& doc, const std::string& where) {
  auto& segs = doc.prepare();
  auto whole =
      markdown::MarkdownDefinitions::collect(doc.text(), markdown::MarkdownHtml::defaults());
  EXPECT_TRUE(doc.definitions() == whole) << where;
  EXPECT_TRUE(doc.definitions().changedKeys(whole).empty()) << where;
  for (auto& s : segs)
    EXPECT_EQ(markdown::dumpDocument(*s.document),
              markdown::dumpDocument(markdown::parseDocument(s.text, doc.definitions())))
        << where << " segment: " << markdown::toUtf8(s.text);
}

struct DefinitionStream {
  const char* name;
  // Texts handed over in turn: one that extends the text so far is appended in small chunks,
  // any other replaces it.
  std::vector<const char*> texts;
};

class StreamedDefinitions : public ::testing::TestWithParam<DefinitionStream> {};

TEST_P(StreamedDefinitions, StayThoseOfTheWholeText) {
  for (size_t chunk : {1, 3, 7}) {
    IncrementalDocument doc;
    for (const char* t : GetParam().texts) {
      U16 text = markdown::toU16(t);
      if (markdown::startsWith(text, doc.text())) {
        while (doc.text().size() < text.size()) {
          doc.append(U16View(text).substr(doc.text().size(), chunk));
          expectConsistent(doc,
                           std::string(GetParam().name) + " at " + markdown::toUtf8(doc.text()));
        }
      } else {
        doc.update(text, false, true);
        expectConsistent(doc, std::string(GetParam().name) + " replaced by " + t);
      }
    }
  }
}

const DefinitionStream kDefinitionStreams[] = {
    {"later duplicate label loses", {"Veja [g].\n\n[g]: /um\n\nMais [g].\n\n[g]: /dois 't'"}},
    {"footnote defined first, referenced later",
     {"[^b]: B\n\n[^a]: A\n\nsee [^b] and then [^a] and [^b] again"}},
    {"late definition renumbers footnotes",
     {"one [^x] two [^y]\n\n[^y]: Y\n\n[^x]: X\n\nthree [^z]\n\n[^z]: Z"}},
    {"definition title arrives in chunks", {"Link [ref] aqui.\n\n[ref]: /r \"Um título\""}},
    {"definition segment replaced away",
     {"Veja [g] e [^n].\n\n[g]: /g\n\n[^n]: nota", "Veja [g] e [^n].\n\nFim."}},
    {"footnote with a continuation",
     {"Nota[^long].\n\n[^long]: primeira\n\n    segunda [ref]\n\n[ref]: /r"}},
    {"footnotes defined early, referenced in a growing list",
     {"[^a]: A\n\n[^B]: B\n\nantes [^a]\n\n- um [^a] e [^c]\n- dois `[^b]` e \\[^b]\n- três [^b]\n"
      "- quatro [^a] [^b]"}},
    // The tail was scanned and found without "]:" or "[^"; the text is then replaced by one
    // whose segment at the same place has them: the scan must start again.
    {"tail without labels replaced by a definition",
     {"Texto um\n\nfim sem rótulo", "Texto um\n\n[g]: /g\n\nVeja [g]"}},
    {"tail without references replaced by a footnote reference",
     {"[^n]: nota\n\nTexto\n\nabc def ghi", "[^n]: nota\n\nTexto\n\nabc [^n] ghi"}},
};

INSTANTIATE_TEST_SUITE_P(IncrementalDocument, StreamedDefinitions,
                         ::testing::ValuesIn(kDefinitionStreams));

TEST(IncrementalDocument, RepeatedSegmentTextKeepsItsDefinitionKeys) {
  // The growing tail passes through a text that an earlier segment also has, then turns into
  // the definition of the label that the earlier segment looked up.
  IncrementalDocument doc;
  doc.append(u"[g]\n\n[g]");
  auto first = dumpVisible(doc.prepare());
  EXPECT_EQ(first, "p(\"[g]\") || p(\"[g]\")");
  doc.append(u": /x");
  auto& segs = doc.prepare();
  ASSERT_FALSE(segs.empty());
  EXPECT_EQ(markdown::dumpDocument(*segs[0].document), "p(a[/x](\"g\"))");
}

TEST(IncrementalDocument, CarriageReturnsStreamLikeLineFeeds) {
  const char16_t* text = u"# T\r\n\r\num\r\ndois\r\n\r\n- a\r\n\r\n  b\r\n\r\nfim";
  IncrementalDocument whole;
  whole.update(text, false, true);
  std::string expected = dumpVisible(whole.prepare());
  // Chunk borders fall between "\r" and "\n" as well.
  for (size_t chunk : {1, 2, 5}) {
    IncrementalDocument doc;
    for (U16View rest(text); !rest.empty(); rest.remove_prefix(std::min(chunk, rest.size()))) {
      doc.append(rest.substr(0, chunk));
      doc.prepare();
    }
    EXPECT_EQ(dumpVisible(doc.prepare()), expected) << chunk;
  }
}

TEST(IncrementalDocument, HoldsFenceOpenerUntilReleased) {
  IncrementalDocument doc;
  int armed = 0, cancelled = 0;
  doc.onArmHold = [&] { ++armed; };
  doc.onCancelHold = [&] { ++cancelled; };
  feed(doc, u"Texto\n```py");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\")");
  EXPECT_EQ(armed, 1);
  EXPECT_TRUE(doc.holdPending());
  doc.releaseHold();
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\") code[py]!open\"\"");
  // A closing fence being typed is hidden too.
  feed(doc, u"Texto\n```py\nx = 1\n``");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\") code[py]!open\"x = 1\"");
  EXPECT_EQ(armed, 2);
  feed(doc, u"Texto\n```py\nx = 1\n```");
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\") code[py]\"x = 1\"");
}

TEST(IncrementalDocument, CompletesOpenMathOnceStreamed) {
  IncrementalDocument doc;
  feed(doc, u"Seja \\(x");
  // Not streamed yet: shown as it is.
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Seja (x\")");
  feed(doc, u"Seja \\(x^2 + \\fr");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Seja \" $\"x^2 +\")");
  feed(doc, u"Seja \\(x^2\\) pronto");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Seja \" $\"x^2\" \" pronto\")");
}

TEST(IncrementalDocument, SwitchingDollarMathScansTheTailAgain) {
  IncrementalDocument doc;
  doc.update(u"Seja", false, false);
  doc.prepare();
  doc.update(u"Seja $x^2 + y", false, false);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Seja $x^2 + y\")");
  doc.update(u"Seja $x^2 + y", false, true);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Seja \" $\"x^2 + y\")");
}

TEST(IncrementalDocument, RevealModeHoldsPartialInline) {
  IncrementalDocument doc;
  doc.update(u"Um texto **negr", true, true);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Um texto\")");
  doc.update(u"Um texto **negrito** e", true, true);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Um texto \" b(\"negrito\") \" e\")");
  // The shown part never shrinks while the text grows.
  doc.update(u"Um texto **negrito** e [lin", true, true);
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Um texto \" b(\"negrito\") \" e\")");
}

// A long answer whose blocks never repeat (long lists with nested items, long paragraphs,
// tables, code fences, formulas), streamed as the tutor streams it.

TEST(IncrementalDocument, LongAnswerStreamsLikeParsing) {
  std::string answer = markdown_bench::uniqueDocument(40000);
  std::mt19937 rng(29);
  // Every chunk of the answer with short lists; a spread sample of steps of the whole answer,
  // whose lists run to hundreds of items.
  U16 shortened = markdown::toU16(markdown_bench::withShortLists(answer, 14));
  for (size_t maxChunk : {7, 40, 120})
    EXPECT_EQ(mdtest::streamDifference(shortened, rng, maxChunk), "")
        << "chunks up to " << maxChunk;
  U16 text = markdown::toU16(answer);
  for (auto [maxChunk, every] : {std::pair<size_t, size_t>{7, 97}, {40, 23}, {120, 7}})
    EXPECT_EQ(mdtest::streamDifference(text, rng, maxChunk, every), "")
        << "chunks up to " << maxChunk;
}

// Answers with formulas left open at many points: after every chunk the streamed document shows
// (tail with its provisional closers, and trees) what a document given that prefix at once shows.
const char* const kOpenMathAnswers[] = {
    ("Seja \\(f(x) = \\frac{1}{x}\\) e \\[g(x) = x^2\\] na mesma linha; o link [ver \\[a](/u) "
     "e `código \\(x` e \\\\(não é fórmula\\).\n\n\\[\n\\begin{aligned}\nx &= 1 \\\\\ny &= "
     "\\sqrt{2}\n\\end{aligned}\n\\]\n\nFim com \\(\\alpha + \\beta\\).\n"),
    ("Custa R$ 5 ou $10, mas $x^2 + y$ é fórmula e $$\\int_0^1 x\\,dx$$ também; $ solto e "
     "*ênfase $a*b$* e `$não$`.\n\n$$\nE = mc^2\n$$\n\n- item com $\\Delta$ e \\(y\\)\n- "
     "item **\\(z\\)** fim\n"),
    ("```python\nx = \"\\\\(\"\n```\n\nDepois do código \\(\\frac{a}{b}\\) e uma tabela:\n\n| a "
     "| \\(b\\) |\n|---|---|\n| \\(1 | 2\\) |\n\n> citação com \\[x\\] e \\(y\n> continua\\)\n"),
};

TEST(IncrementalDocument, StreamedAnswersShowWhatThePrefixShows) {
  std::vector<U16> texts;
  for (const char* a : kOpenMathAnswers) texts.push_back(markdown::toU16(a));
  for (const char* a : kCorpus) texts.push_back(markdown::toU16(a));
  for (const U16& text : texts)
    for (size_t chunk : {1, 7, 40})
      EXPECT_EQ(mdtest::provisionalDifference(text, chunk), "")
          << "chunks of " << chunk << " of " << markdown::toUtf8(text.substr(0, 40));
  // Every block kind of the long answer, its lists cut short; each step compares a fresh
  // document, so single code units would take too long here.
  U16 answer =
      markdown::toU16(markdown_bench::withShortLists(markdown_bench::uniqueDocument(2500), 6));
  for (size_t chunk : {7, 40})
    EXPECT_EQ(mdtest::provisionalDifference(answer, chunk), "") << "chunks of " << chunk;
}

// Texts that grow one code unit at a time, each prefix handed to one tail parser: every tree is
// the one parseDocument gives for that prefix.
struct TailCase {
  const char* name;
  std::string_view text;
};

const TailCase kTailCases[] = {
    {"bullet list with nested items",
     "- um **dois**\n- três\n  - quatro\n  - cinco *seis*\n- sete\n"},
    {"numbered list", "1. um\n2. dois\n10. dez\n11. onze"},
    {"marker change starts a new list", "- a\n- b\n* c\n* d\n1) e\n2. f"},
    {"rule after items", "- a\n- b\n- - -\n- c"},
    {"star items and a star rule", "* a\n* b\n* * *\n* c"},
    {"lazy continuation and a blank line inside an item",
     "- um\ncontinua\n- dois\n\n  segundo parágrafo\n- três"},
    {"item with a fence", "- a\n  ```\n  - não é item\n  ```\n- b"},
    {"item opening display math", "- \\[\n  x\n- y\n  \\]\n- z"},
    {"heading after the list", "- a\n- b\n# Título\ntexto"},
    {"empty items", "-\n- a\n-\n\n- b"},
    {"task items", "- [ ] a\n- [x] b\n- c"},
    {"table-like first line", "- a | b\n|---|---|\n- c"},
    {"tab indentation", "-\ta\n-\tb\n\t- c"},
    {"growing items with formulas, escapes and emphasis",
     "- texto \\(x + y\\) e *mais* coisa `co de` fim\n- a \\(x y e z\\) w\n"
     "- b \\*c d* e **f g** h_i j\n- k *l m n o"},
    {"table", "| a | b |\n|:-|--:|\n| 1 | **2** |\n| `x|y` | \\| z |\n|3|\n| 4 | 5 | 6 |"},
    {"table ended by a paragraph", "| a |\n|---|\n| 1 |\nfim da tabela\n| 2 |"},
    {"pipe line without a separator", "| a | b |\n| 1 | 2 |\n|---|---|"},
    {"code fence", "```python\ndef f(x):\n\n    return x\n```\ndepois"},
    {"indented fence with tabs and NUL", std::string_view("  ~~~\n\t\tx\0y\n  ~~~~\n", 19)},
    {"fence info with NUL", std::string_view("```a\0b\nx\n", 10)},
    {"fence never closed", "````\n```\nainda código"},
    {"paragraph then list", "Texto\n- a\n- b"},
    {"fence right after a list", "- a\n- b\n```c\nint x;\n- não é item\n```\n- c\n1. d"},
    {"list, heading and paragraph", "- a\n  b\n# Título\n---\ntexto *longo*\n## outro\n- e"},
    {"list ended by a blank line and a paragraph", "- a\n\nfim\n- b\n\n  c\nd"},
    {"list then display math", "- a\n\\[\nx\n\\]\n- b"},
    {"display math closed after the line that ends a list", "- a\n\\[\n# h\nx \\]\ny"},
    {"display math opened inside an item, closed items later",
     "- n\n\\[\n| 1 |\n- b\n* d\n- c\nx \\]\n- e"},
    {"list ends on a line that its end turns into text", "- a\n#x\n- b\n```y`\n- c\n---x"},
    {"list then an item of another kind", "- a\n1. b\n2. c\n- d\n* e"},
    {"table then a fence", "| a |\n|---|\n| 1 |\n```\n| x |\n```\n| 2 |"},
    {"fence then a list", "~~~\nx\n~~~\n- a\n- b\n~~~\ny"},
    {"one line with links, code and trailing blanks",
     "Texto com [link](http://a.b) e `có digo` e **forte** fim  \t "},
    {"one line after white space", "\u00A0 \tTexto após NBSP e tab"},
    {"one line with a NUL", std::string_view("Texto\0 e mais", 14)},
    {"items with a NUL and a carriage return", std::string_view("- um\n- dois\0 tr\rês\n- a", 23)},
    {"ordered items with lowered and nested lists",
     "1. um dois\n  1. sub\n2. três\n  3. quatro\n10. cinco\n    - seis\n11) sete\n12. oito"},
    {"bullet items with nested, indented and spaced markers",
     "- um dois\n  - sub\n- três\n - quatro\n-     cinco\n   - seis\n- --\n- - -\n- \\[x\n- y"},
    {"display math after a nested item closed after the next item",
     "- j\n- k\n  - l\n\\[\n  - m n\n- o p\nq \\]\n- r s\n  - t\n  \\[\n- u v\n  \\]"},
};

class TailParserPrefixes : public ::testing::TestWithParam<TailCase> {};

TEST_P(TailParserPrefixes, EveryPrefixParsesAsAWhole) {
  U16 text = markdown::toU16(GetParam().text);
  markdown::TailParser parser;
  auto& defs = markdown::MarkdownDefinitions::empty();
  size_t previous = 0;
  // As a view does, the tree shown is held until the next one replaces it: held trees never
  // change, though the parser reuses those let go.
  std::shared_ptr<const markdown::MdDocument> held;
  std::string heldDump;
  for (size_t n = 1; n <= text.size(); ++n) {
    U16View prefix = U16View(text).substr(0, n);
    auto got = parser.parse(prefix, previous, defs);
    previous = n;
    if (held) {
      ASSERT_EQ(markdown::dumpDocument(*held), heldDump) << GetParam().name << " at " << n;
    }
    heldDump = markdown::dumpDocument(*got);
    ASSERT_EQ(heldDump, markdown::dumpDocument(markdown::parseDocument(prefix)))
        << GetParam().name << " at " << n;
    held = std::move(got);
  }
}

INSTANTIATE_TEST_SUITE_P(IncrementalDocument, TailParserPrefixes, ::testing::ValuesIn(kTailCases),
                         caseName);

// The same in chunks of several code units, so that items settle between two trees.
TEST(TailParser, ChunksWhileTheShownTreeIsHeld) {
  auto& defs = markdown::MarkdownDefinitions::empty();
  for (const TailCase& c : kTailCases) {
    U16 text = markdown::toU16(c.text);
    for (size_t step : {2, 3, 5, 7, 11}) {
      markdown::TailParser parser;
      std::shared_ptr<const markdown::MdDocument> held;
      std::string heldDump;
      for (size_t n = 0; n < text.size();) {
        size_t before = n;
        n = std::min(text.size(), n + step);
        U16View prefix = U16View(text).substr(0, n);
        auto got = parser.parse(prefix, before, defs);
        if (held) {
          ASSERT_EQ(markdown::dumpDocument(*held), heldDump) << c.name << " at " << n;
        }
        heldDump = markdown::dumpDocument(*got);
        ASSERT_EQ(heldDump, markdown::dumpDocument(markdown::parseDocument(prefix)))
            << c.name << " step " << step << " at " << n;
        held = std::move(got);
      }
    }
  }
}

// Lists grown from every prefix by every chunk of up to 24 code units, then to the end: a chunk
// that ends one item and starts the next must settle the first only where parsing would.
TEST(TailParser, ListChunksFromEveryPrefix) {
  auto& defs = markdown::MarkdownDefinitions::empty();
  for (const char* source :
       {"1. a\n2. um dois\n  1. sub\n2. três\n  3. quatro\n10. cinco\n    - "
        "seis\n11) sete\n12) oito\n13) nove",
        "- a\n- um dois\n  - sub\n- três\n - quatro\n-     cinco\n   - "
        "seis\n- --\n- - -\n- \\[x\n- y",
        "* x\n* a *b*\n* # i\n* > j\n* c\n  d\n*\te\n* g | h\n* **k**\n+ f\n---\n* l",
        "- a\n- b c\n  - d e\n- f\n  - g h\n    - i j\n- k\n  \\[\n  - l m\n- n o\n  \\]\n- p\n  "
        "1. q r\n"
        "- s\n\n- t",
        "- j\n- k\n  - l\n\\[\n  - m n\n- o p\nq \\]",
        "- a\n- b c  \n  - d e\n- f\n  2. g h\n- i\n  1. j k\n  2. l\n- m\n   - n o\n- p\n  -  "
        "q"}) {
    U16 text = markdown::toU16(source);
    std::vector<std::string> want(text.size() + 1);
    for (size_t n = 1; n <= text.size(); ++n)
      want[n] = markdown::dumpDocument(markdown::parseDocument(U16View(text).substr(0, n)));
    for (size_t c = 1; c < text.size(); ++c) {
      for (size_t n = c + 1; n <= std::min(text.size(), c + 24); ++n) {
        markdown::TailParser parser;
        auto held = parser.parse(U16View(text).substr(0, c), 0, defs);
        auto got = parser.parse(U16View(text).substr(0, n), c, defs);
        ASSERT_EQ(markdown::dumpDocument(*got), want[n]) << source << " from " << c << " to " << n;
        ASSERT_EQ(markdown::dumpDocument(*held), want[c]) << source << " held at " << c;
        // What was settled on the way still holds once the rest of the text has come.
        ASSERT_EQ(markdown::dumpDocument(*parser.parse(text, n, defs)), want[text.size()])
            << source << " from " << c << " to " << n << " to the end";
      }
      // As a view shows it: the first text with a provisional ending that the next one lacks.
      U16 shown = U16(U16View(text).substr(0, c)) + u" \\)";
      for (size_t n = c + 1; n <= std::min(text.size(), c + 8); ++n) {
        markdown::TailParser parser;
        parser.parse(shown, 0, defs);
        ASSERT_EQ(markdown::dumpDocument(*parser.parse(U16View(text).substr(0, n), c, defs)),
                  want[n])
            << source << " from " << c << " shown with a closer to " << n;
      }
    }
  }
}

TEST(TailParser, KeepsHandedOutTreesAndFollowsEdits) {
  markdown::TailParser parser;
  auto& defs = markdown::MarkdownDefinitions::empty();
  U16 a = u"- um\n- dois\n- tr";
  auto first = parser.parse(a, 0, defs);
  std::string before = markdown::dumpDocument(*first);
  // A tree still held elsewhere is never changed by later calls.
  auto second = parser.parse(a + u"ês\n- quatro", a.size(), defs);
  EXPECT_EQ(markdown::dumpDocument(*first), before);
  EXPECT_EQ(markdown::dumpDocument(*second),
            markdown::dumpDocument(markdown::parseDocument(a + u"ês\n- quatro")));
  // An edit inside the settled items (only the first 3 code units kept) is parsed anew.
  U16 edited = u"- uma\n- dois\n- três\n- quatro";
  EXPECT_EQ(markdown::dumpDocument(*parser.parse(edited, 3, defs)),
            markdown::dumpDocument(markdown::parseDocument(edited)));
  // The same holds for the rows of a table.
  U16 table = u"| a |\n|---|\n| 1 |\n| 2";
  auto held = parser.parse(table, 0, defs);
  std::string heldDump = markdown::dumpDocument(*held);
  auto grown = parser.parse(table + u" |\n| 3 |", table.size(), defs);
  EXPECT_EQ(markdown::dumpDocument(*held), heldDump);
  EXPECT_EQ(markdown::dumpDocument(*grown),
            markdown::dumpDocument(markdown::parseDocument(table + u" |\n| 3 |")));
  // An edit before a list's end takes back the settled list and the blocks after it.
  for (U16 grown : {U16(u"- um\n# Título\ntexto"), U16(u"- um\n```\ncódigo\n```\nfim")}) {
    auto shown = parser.parse(grown, 0, defs);
    std::string shownDump = markdown::dumpDocument(*shown);
    U16 lazy = grown;
    lazy.erase(5, 1);  // the line after the list no longer ends it
    EXPECT_EQ(markdown::dumpDocument(*parser.parse(lazy, 5, defs)),
              markdown::dumpDocument(markdown::parseDocument(lazy)));
    EXPECT_EQ(markdown::dumpDocument(*shown), shownDump);
  }
  // So is a different kind of text.
  U16 other = u"Parágrafo\n- a";
  EXPECT_EQ(markdown::dumpDocument(*parser.parse(other, 0, defs)),
            markdown::dumpDocument(markdown::parseDocument(other)));
  // An edit inside a settled heading: the line ends found in the text after it belong to that
  // text, not to the edited one.
  markdown::TailParser headed;
  U16 heading = u"# Título\nab\ncd";
  headed.parse(heading, 0, defs);
  U16 longer = u"# Título maior\nab\ncd";
  EXPECT_EQ(markdown::dumpDocument(*headed.parse(longer, 8, defs)),
            markdown::dumpDocument(markdown::parseDocument(longer)));
}

// The fence walk of the tail remembers that the line being written opens nothing; an edit that
// puts a fence opener at the same place must be seen.
TEST(IncrementalDocument, EditedTailLooksForFencesAgain) {
  IncrementalDocument doc;
  int armed = 0;
  doc.onArmHold = [&] { ++armed; };
  feed(doc, u"Texto\nabc");
  doc.prepare();
  feed(doc, u"Texto\nabcd");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\\nabcd\")");
  feed(doc, u"Texto\n```py");
  EXPECT_EQ(dumpVisible(doc.prepare()), "p(\"Texto\")");
  EXPECT_EQ(armed, 1);
}

}  // namespace

// A growing fenced code block holds "]:" and "[^" that define and reference nothing; a segment
// with a definition before its fence, or after a closed one, still defines it.
const DefinitionStream kCodeTailStreams[] = {
    {"code with labels after a definition",
     {"[a]: /a\n\n```py\nfor k in d[i]:\n    x = y[^1] + [a]\n```\n\n[^1]: nota\n\nVeja [a] e "
      "[^1]"}},
    {"indented fence marker", {"    ```\n[a]: /url\n[a] aqui d[i]:"}},
    {"definition after the closer", {"~~~\nd[i]:\n~~~\n[a]: /a\n[a] aqui\n```\nd[i]: [a]\n"}},
    {"quoted fence and a lazy line", {"> ```\n> d[i]:\n[a]: /a\n\n[a]"}},
    {"fence after a definition line", {"[a]: /a\n```\nd[i]: [a]\n"}},
};

INSTANTIATE_TEST_SUITE_P(CodeTails, StreamedDefinitions, ::testing::ValuesIn(kCodeTailStreams));

// A list marker being written (digits alone, a marker with no text yet) between two chunks that
// grow the line before it: every prefix, then two chunks of up to 8 code units, then the rest.
TEST(TailParser, MarkersBeingWrittenAcrossChunks) {
  auto& defs = markdown::MarkdownDefinitions::empty();
  for (const char* source :
       {"1. a\n2. b c\n3\n34. d\n  - e\n3\n5.\n6. f\n7)\n8. g  \n9\n10. h\n11.\n\n12. i",
        "- a\n- b\n-\n- c\n  - d\n3\n- x\n  - y\n- z\n  -\n- e\\\n1\n* f\n- g\n  - \\[x\n- "
        "h\n- -\n-"}) {
    U16 text = markdown::toU16(source);
    std::vector<std::string> want(text.size() + 1);
    for (size_t n = 1; n <= text.size(); ++n)
      want[n] = markdown::dumpDocument(markdown::parseDocument(U16View(text).substr(0, n)));
    for (size_t c = 1; c < text.size(); ++c) {
      for (size_t n = c + 1; n <= std::min(text.size(), c + 8); ++n) {
        for (size_t m = n + 1; m <= std::min(text.size(), n + 8); ++m) {
          markdown::TailParser parser;
          parser.parse(U16View(text).substr(0, c), 0, defs);
          auto held = parser.parse(U16View(text).substr(0, n), c, defs);
          auto got = parser.parse(U16View(text).substr(0, m), n, defs);
          ASSERT_EQ(markdown::dumpDocument(*held), want[n])
              << source << " from " << c << " to " << n;
          ASSERT_EQ(markdown::dumpDocument(*got), want[m])
              << source << " from " << c << " to " << n << " to " << m;
          ASSERT_EQ(markdown::dumpDocument(*parser.parse(text, m, defs)), want[text.size()])
              << source << " from " << c << " to " << n << " to " << m << " to the end";
        }
      }
    }
  }
}

// A last segment that is one paragraph, its references to footnotes defined earlier scanned on
// from chunk to chunk; the numbers stay those of the whole text, also when a later line turns
// the segment into other blocks.
const DefinitionStream kParagraphTailStreams[] = {
    {"long paragraph numbering earlier footnotes",
     {"[^a]: A\n\n[^b]: B\n\nFrase um [^b] e `[^a]` depois, frase dois [^a](x) e [^a] fim [^b]."}},
    {"reference inside a code span closed later",
     {"[^a]: A\n\n[^b]: B\n\nabre ` segue [^a] e [^b] fecha ` e [^b] por fim [^a]"}},
    {"footnote referenced before, then in the tail",
     {"[^a]: A\n\n[^b]: B\n\nantes [^b]\n\nagora [^a] e [^b] e d[i]: [^a]"}},
    {"one line turning into two", {"[^a]: A\n\ntexto [^a] e mais\n[^a] segunda"}},
    {"one line followed by a fence", {"[^a]: A\n\ntexto e mais\n```\n[^a] em código\n"}},
    {"same references under new definitions",
     {"[^a]: A\n\n[^b]: B\n\numa [^a]", "[^a]: A\n\n[^b]: B\n\n[^c]: C\n\numa [^a]"}},
    {"paragraph lines with a code span across them",
     {"[^a]: A\n\n[^b]: B\n\numa `linha\n   com [^a]` e\n  mais [^b] \\\n[^a] fim"}},
    {"paragraph then a list item", {"[^a]: A\n\n[^b]: B\n\ntexto [^b]\n- item [^a]\nfim [^a]"}},
    {"first line heading a table", {"[^a|b]: A\n\nx [^a|b]\n:-:|--\n[^a] | z"}},
    {"blank line inside the segment", {"[^a]: A\n\n- x\n\n  texto\n   \n  [^a]"}},
    {"quote after a paragraph line", {"[^a]: A\n\ntexto\n> [^a]\ne [^a]"}},
    {"one line replaced by an earlier reference",
     {"[^a]: A\n\n[^b]: B\n\numa [^b] e [^a]", "[^a]: A\n\n[^b]: B\n\numa [^a] e [^b]"}},
};

INSTANTIATE_TEST_SUITE_P(ParagraphTails, StreamedDefinitions,
                         ::testing::ValuesIn(kParagraphTailStreams));

// A tail of several paragraph lines joins each line once; a line that may start a block, a
// blank line, a NUL or a carriage return hands it back to the whole parse.
const TailCase kParagraphLineCases[] = {
    {"paragraph lines with breaks, code and emphasis",
     "Texto *longo\n  segue* com `código\n   aberto` e fim  \nlinha dura\\\nmais [link](\n"
     "http://a.b) \u00A0fim"},
    {"paragraph ended by a heading", "um dois\ntrês\n# Título\nfim"},
    {"paragraph with a setext underline", "Título\nem duas linhas\n===\ndepois"},
    {"paragraph ended by a list and a quote", "um\ndois\n- item\ntrês\n> citação"},
    {"paragraph with a pipe in the first line", "a | b\n:-:|--\nc | d"},
    {"paragraph ended by a blank line", "um\ndois\n\n   \ntrês"},
    {"paragraph with a NUL and a carriage return",
     std::string_view("um\ndois\0três\nquatro\rcinco\nseis", 31)},
    {"paragraph line after NBSP", "um\n\u00A0dois\ntrês"},
};

INSTANTIATE_TEST_SUITE_P(ParagraphLines, TailParserPrefixes,
                         ::testing::ValuesIn(kParagraphLineCases), caseName);

// An edit inside a later line of a paragraph joins its lines again.
TEST(TailParser, EditedParagraphLineIsJoinedAgain) {
  auto& defs = markdown::MarkdownDefinitions::empty();
  markdown::TailParser parser;
  U16 a = u"um\ndois três\nquatro";
  parser.parse(a, 0, defs);
  U16 b = u"um\ndoXs três\nquatro cinco";
  auto got = parser.parse(b, 5, defs);
  EXPECT_EQ(markdown::dumpDocument(*got), markdown::dumpDocument(markdown::parseDocument(b)));
}

// A last segment whose settled blocks and list items are collected once: the numbers stay those
// of the whole text while items settle, also where a formula or a code span shows a provisional
// ending or display math runs across items.
const DefinitionStream kSettledTailStreams[] = {
    {"list items numbering earlier footnotes",
     {"[^a]: A\n\n[^b]: B\n\n[^c]: C\n\n- um [^b]\n- dois `[^a]` e\n  mais [^c]\n  - sub [^a]\n"
      "- três [^a] [^b]\n1. outra [^c]"}},
    {"items with open formulas and code spans",
     {"[^a]: A\n\n[^b]: B\n\n- um $x [^a]$ e\n- dois `x [^b] ` fim\n- três [^b] $y\n- quatro "
      "[^a]"}},
    {"display math across items",
     {"[^a]: A\n\n[^b]: B\n\n- um\n\\[\n- dois [^b]\n\\]\n- três [^a]\n- quatro [^b]"}},
    {"list, then a fence and a paragraph",
     {"[^a]: A\n\n[^b]: B\n\n- um [^b]\n- dois\n```\n[^a]\n```\ndepois [^a]\n- fim"}},
    {"items opening with a reference", {"[^a]: A\n\n[^b]: B\n\n- um\n- [^b] dois\n- [^a] três"}},
    {"settled items replaced by others",
     {"[^a]: A\n\n[^b]: B\n\n- um [^a]\n- dois [^b]\n- três",
      "[^a]: A\n\n[^b]: B\n\n- um [^b]\n- dois e [^a]\n- três"}},
};

INSTANTIATE_TEST_SUITE_P(SettledTails, StreamedDefinitions,
                         ::testing::ValuesIn(kSettledTailStreams));

// Texts whose chunks often hold none of what a scan of the growing last segment looks for (a line
// end, a bracket, a backslash, a backtick, a dollar), and whose chunks that do hold one cut a
// line, a fence opener, a formula or a label pair apart: in chunks of every size up to 40, the
// document shows after each chunk what a document given that prefix at once shows, and its
// definitions are those of the whole text so far.
const std::string_view kQuietChunkTexts[] = {
    "um dois\n\n  tres quatro\n\ncinco seis sete\n   \n    oito nove dez onze doze treze",
    "- item um dois\n\n  continua o item tres\n- item quatro cinco\n\nfim de tudo aqui mesmo",
    "texto antes\n``` py\nx = 1\n```\ndepois do codigo\n> ~~~\n> y\n> ~~~~\n``\nfim ``` x",
    "Seja \\(x mais y mais z bem longo\\) e `codigo aberto por muito tempo` e $a mais b$ e "
    "$$c mais d$$ fim\n\nR$ 50 e $5 e \\[ muito longo \\] ok e \\\\(nada",
    "Veja [g] e [h] agora\n- [g]: /g\n\n[h]: /h \"titulo longo\"\n\nnota[^n] e mais texto\n\n"
    "[^n]: a nota\n\nVeja [i] aqui\n[i]: /i",
    std::string_view("linha\0 com nul e texto\n- e item\r\n\r\ndepois [g]\r\n\r\n[g]: /g", 56),
    // Units whose low byte is one of those characters, and units above U+7FFF.
    "Ação ś Š ẞ ਜ਼ 日本語 😀 \\(x śś\\) e `ç` fim\n\n[ś]: /u\n\n- 項目 [ś] e ŝ 😀\n- `código ŝ`\n"
    "ŝŝŝŝŝŝŝŝŝŝŝŝŝŝŝŝŝŝ\n\nfim 😀",
};

TEST(IncrementalDocument, QuietChunksShowWhatThePrefixShows) {
  for (std::string_view t : kQuietChunkTexts) {
    U16 text = markdown::toU16(t);
    for (size_t chunk = 1; chunk <= 40; ++chunk) {
      std::string where =
          "chunks of " + std::to_string(chunk) + " of " + std::string(t.substr(0, 20));
      EXPECT_EQ(mdtest::provisionalDifference(text, chunk), "") << where;
      IncrementalDocument doc;
      for (size_t pos = 0; pos < text.size(); pos += chunk) {
        doc.append(U16View(text).substr(pos, chunk));
        auto whole =
            markdown::MarkdownDefinitions::collect(doc.text(), markdown::MarkdownHtml::defaults());
        doc.prepare();
        ASSERT_TRUE(doc.definitions() == whole) << where << " at " << pos;
      }
    }
  }
}

// A shown text lies in the document's own buffers, which move as the text grows: after every
// change and prepare each segment's text is what it shows now, also when a held tail shows the
// same stretch as before and when a finished segment keeps the tail's parse.
TEST(IncrementalDocument, ShownTextsFollowTheGrowingText) {
  struct Case {
    const char* name;
    bool reveal;
    std::u16string_view head, grow;
    size_t ending;  // the units the tail's provisional ending adds
  } cases[] = {
      {"held code span", true, u"Texto com `có", u"digo longo ", 0},
      {"open formula completed", false, u"Seja $x", u" + y", 4},  // shown as "\\(x + y \\)"
      {"plain paragraph", false, u"Primeiro", u" texto", 0},
  };
  for (const Case& c : cases) {
    IncrementalDocument doc;
    U16 text(c.head);
    for (int i = 0; i < 200; ++i) {
      text += c.grow;
      doc.update(text, c.reveal, true);
      auto& segs = doc.prepare();
      ASSERT_EQ(segs.size(), 1u) << c.name;
      U16View shown = segs.back().text;
      if (c.reveal) {
        // A held tail shows a leading stretch of the text, the same one over several chunks.
        EXPECT_FALSE(shown.empty()) << c.name << " " << i;
        EXPECT_TRUE(markdown::startsWith(text, shown)) << c.name << " " << i;
      } else if (i > 0) {
        // As a document given the text at once, streamed, shows it.
        IncrementalDocument once;
        once.append(U16View(text).substr(0, 1));
        once.append(U16View(text).substr(1));
        U16 want(once.prepare().back().text);
        EXPECT_EQ(shown, want) << c.name << " " << i;
        EXPECT_EQ(shown.size(), text.size() + c.ending) << c.name << " " << i;
      }
    }
    // The tail is finished by the next segment and keeps its text and parse.
    U16 first = text;
    auto parsed = doc.prepare().back().document;
    text += u"\n\nSegundo";
    doc.update(text, c.reveal, true);
    auto& segs = doc.prepare();
    ASSERT_EQ(segs.size(), 2u) << c.name;
    if (c.ending == 0) {
      EXPECT_EQ(segs[0].text, first) << c.name;
    }
    if (c.ending == 0 && !c.reveal) {
      EXPECT_EQ(segs[0].document, parsed) << c.name;
    }
    EXPECT_EQ(segs[1].text, U16View(u"Segundo")) << c.name;
  }
}

// A finished segment keeps the place of its text in the streamed text rather than a copy: as
// that buffer moves while the text grows, every finished segment still shows (and is found in
// the cache by) its own text; when the text is replaced, the texts it still holds keep their
// parses.
TEST(IncrementalDocument, FinishedSegmentsFollowTheTextBuffer) {
  U16 text;
  for (int i = 0; i < 40; ++i)
    text += markdown::toU16("Parágrafo " + std::to_string(i) + " com algum texto\n\n");
  text += u"fim";
  IncrementalDocument doc;
  for (size_t pos = 0; pos < text.size(); pos += 7) {
    doc.append(U16View(text).substr(pos, 7));
    auto& segs = doc.prepare();
    auto want = markdown::splitStreamSegments(doc.text(), markdown::MarkdownHtml::defaults());
    ASSERT_EQ(segs.size(), want.size()) << pos;
    for (size_t i = 0; i + 1 < segs.size(); ++i)
      ASSERT_EQ(segs[i].text, want[i]) << pos << " " << i;
  }
  std::vector<std::shared_ptr<const markdown::MdDocument>> parsed;
  for (auto& s : doc.prepare()) parsed.push_back(s.document);

  struct Edit {
    const char* name;
    U16 text;
    size_t dropped;  // leading segments the edit removes
  } edits[] = {
      {"last segment edited", text.substr(0, text.size() - 3) + u"outro fim", 0},
      {"first segment removed", text.substr(text.find(u"\n\n") + 2), 1},
  };
  for (const Edit& e : edits) {
    long long before = doc.parses();
    doc.update(e.text, false, true);
    auto& segs = doc.prepare();
    auto want = markdown::splitStreamSegments(e.text, markdown::MarkdownHtml::defaults());
    ASSERT_EQ(segs.size(), want.size()) << e.name;
    for (size_t i = 0; i < segs.size(); ++i) EXPECT_EQ(segs[i].text, want[i]) << e.name << " " << i;
    // Only the edited last segment is parsed again.
    EXPECT_EQ(doc.parses() - before, 1) << e.name;
    for (size_t i = 0; i + 1 < segs.size(); ++i)
      EXPECT_EQ(segs[i].document, parsed[i + e.dropped]) << e.name << " " << i;
  }
}

// With the reveal on, a text that changes other than by growing is replaced (the reveal starts
// again) unless the change lies within its last 168 code units or is the "$" of a closed formula
// rewritten into "\(": then it stays a streamed text. With the reveal off every such change
// replaces it.
TEST(IncrementalDocument, RevealTellsRevisionsFromReplacements) {
  const U16 head(400, u'a');
  struct Case {
    const char* name;
    U16 before, now;
    bool replaced;
  } cases[] = {
      {"grows", u"Seja x", u"Seja x e y", false},
      {"last characters corrected", head + U16(168, u'b'), head + U16(168, u'c'), false},
      {"a character past the tolerance", head + U16(169, u'b'), head + U16(169, u'c'), true},
      {"shortened at the end", head + u"bbbb", head + u"b", false},
      {"first character changed", u"Seja x", u"Veja x", true},
      {"dollar rewritten", u"Seja $x + y" + U16(300, u' '),
       u"Seja \\(x + y" + U16(300, u' ') + u"\\)", false},
      {"dollar removed", u"Seja $x + y" + U16(300, u' '), u"Seja \\x + y", true},
      {"shared start only", u"Seja x" + U16(200, u'.'), u"Seja y" + U16(300, u'.'), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markdown::replacesRevealedText(c.before, c.now), c.replaced) << c.name;
    for (bool reveal : {true, false}) {
      IncrementalDocument doc;
      doc.update(c.before.substr(0, 1), reveal, true);
      doc.update(c.before, reveal, true);  // streamed
      doc.update(c.now, reveal, true);
      const bool replaced = c.replaced || (!reveal && c.name != std::string_view("grows"));
      EXPECT_EQ(doc.textReplaced(), replaced) << c.name << " reveal " << reveal;
      EXPECT_EQ(doc.streamed(), !replaced) << c.name << " reveal " << reveal;
    }
  }
  IncrementalDocument doc;
  doc.update(u"Seja x", true, true);
  doc.update(u"Veja x", true, true);
  ASSERT_TRUE(doc.textReplaced());
  doc.append(u" mais");  // growth clears it again
  EXPECT_FALSE(doc.textReplaced());
}
