/*
 * Checks how link and footnote definitions, labels and character references are read, against
 * expected values written by hand. The first tests give a parser some lines and a start index, and
 * read back the definition and the index of the line to go on from. Later ones build a whole set
 * of definitions through mdtest::defsOf, then query it, record lookups on it and compare it with
 * another set. The last test has no fixed results: it grows texts chunk by chunk and holds a
 * resumed scan against a fresh scan of the same prefix.
 */
#include <gtest/gtest.h>

#include <random>

#include "md_test_util.h"

using markdown::toU16;
using markdown::U16;

namespace {

// The pointers are read before this returns, so callers may pass c_str() of a temporary string.
std::vector<U16> lines(std::initializer_list<const char*> l) {
  std::vector<U16> out;
  for (auto* s : l) out.push_back(toU16(s));
  return out;
}

TEST(LinkDefinitions, Forms) {
  struct C {
    std::vector<U16> lines;
    bool found;
    const char16_t* dest;
    const char16_t* title;  // nullptr: none
    size_t next;
  };
  // Text after a title counts differently by line. In "[a]: /u 'title' x" it rejects the
  // definition; with the title on the next line, the definition ends before that line, so there is
  // no title and next is 1.
  const C cases[] = {
      {lines({"[Foo Bar]: /url 'Title'"}), true, u"/url", u"Title", 1},
      {lines({"[foo]:"}), false, u"", nullptr, 0},
      {lines({"[foo]: <>"}), true, u"", nullptr, 1},
      {lines({"[a]: /u 'title' x"}), false, u"", nullptr, 0},
      {lines({"[a]: /u", "'title' x"}), true, u"/u", nullptr, 1},
      {lines({"[a]:", "  /u", "  \"t\""}), true, u"/u", u"t", 3},
      {lines({"[a]: /u (t(x))"}), false, u"", nullptr, 0},
      {lines({"[a]: /u\\_v &amp; \"t\\\"q\""}), false, u"", nullptr, 0},
      {lines({"[a]: /u\\_v&amp; \"t\\\"q\""}), true, u"/u_v&", u"t\"q", 1},
      {lines({"[^a]: x"}), false, u"", nullptr, 0},
      {lines({"    [a]: x"}), false, u"", nullptr, 0},
      {lines({"[a]: <b c>"}), true, u"b c", nullptr, 1},
  };
  for (auto& c : cases) {
    auto r = markdown::linkDefinitionIn(c.lines, 0);
    ASSERT_EQ(r.has_value(), c.found) << markdown::toUtf8(c.lines[0]);
    if (!r) continue;
    EXPECT_EQ(r->definition.destination, c.dest);
    // A null title asks for no title at all, which is not the same as an empty one.
    if (c.title)
      EXPECT_EQ(r->definition.title, U16(c.title));
    else
      EXPECT_FALSE(r->definition.title);
    EXPECT_EQ(r->next, c.next);
  }
}

TEST(LinkDefinitions, Limits) {
  std::string label999(999, 'a'), label1000(1000, 'a');
  EXPECT_TRUE(markdown::linkDefinitionIn(lines({("[" + label999 + "]: /u").c_str()}), 0));
  EXPECT_FALSE(markdown::linkDefinitionIn(lines({("[" + label1000 + "]: /u").c_str()}), 0));
  // Nested parentheses in a destination without angle brackets: 32 levels pass, 33 fail.
  std::string p32 = "[a]: " + std::string(32, '(') + std::string(32, ')');
  std::string p33 = "[a]: " + std::string(33, '(') + std::string(33, ')');
  EXPECT_TRUE(markdown::linkDefinitionIn(lines({p32.c_str()}), 0));
  EXPECT_FALSE(markdown::linkDefinitionIn(lines({p33.c_str()}), 0));
  // A title that needs an eleventh line is cut at the tenth.
  std::vector<U16> l = lines({"[a]: /u", "'t"});
  // The title would take 11 lines: "'t", nine "x" and the closing quote. It starts on a line of
  // its own, so the definition stands without it and next points back at "'t".
  for (int i = 0; i < 9; ++i) l.push_back(u"x");
  l.push_back(u"'");
  auto r = markdown::linkDefinitionIn(l, 0);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->definition.title);
  EXPECT_EQ(r->next, 1u);
  // Here the title opens on the destination line, so when it fails, the leftover "'t" rejects the
  // whole definition.
  std::vector<U16> l2 = lines({"[a]: /u 't"});
  for (int i = 0; i < 10; ++i) l2.push_back(u"x");
  l2.push_back(u"'");
  EXPECT_FALSE(markdown::linkDefinitionIn(l2, 0));
}

TEST(FootnoteDefinitions, ContentLines) {
  auto r = markdown::footnoteDefinitionAt(
      lines({"[^note]: First line", "    second", "", "    third"}), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->label, u"note");
  EXPECT_EQ(r->lines, lines({"First line", "second", "", "third"}));
  EXPECT_EQ(r->next, 4u);
  // A blank line belongs to the footnote if indented text follows it. "c" is not indented, so the
  // content ends at "b" and next is 2, the blank line itself.
  r = markdown::footnoteDefinitionAt(lines({"[^n]: a", "    b", "", "c"}), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines, lines({"a", "b"}));
  EXPECT_EQ(r->next, 2u);
  r = markdown::footnoteDefinitionAt(lines({"[^n]: a", "lazy", "# h"}), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lines, lines({"a", "lazy"}));
  EXPECT_FALSE(markdown::footnoteDefinitionAt(lines({"[^a b]: x"}), 0));
  EXPECT_FALSE(markdown::footnoteDefinitionAt(lines({"[^]: x"}), 0));
}

TEST(Definitions, CollectAndNumber) {
  // A number needs both a definition and a reference: [^u] is never referenced, so it has a label
  // but no number, and [^x] is not defined, so it has neither.
  auto d = mdtest::defsOf("[^m]: M\n[^n]: N\n[^u]: unused\n\nsee [^m] and [^n] and [^m] [^x]");
  EXPECT_EQ(d.footnoteNumbers(), (std::map<U16, int>{{u"m", 1}, {u"n", 2}}));
  EXPECT_EQ(d.footnoteLabels(), (std::set<U16>{u"m", u"n", u"u"}));
  // Numbers follow the order of first reference, not of definition: b gets 1 although a is defined
  // before it.
  auto e = mdtest::defsOf("first [^b] then [^a]\n\n[^a]: A\n[^b]: B");
  EXPECT_EQ(e.footnote(u"b"), 1);
  EXPECT_EQ(e.footnote(u"a"), 2);
  // Not collected: followed by "(", inside a code span.
  auto f = mdtest::defsOf("[^n](x) `[^m]`\n\n[^n]: N\n[^m]: M");
  EXPECT_TRUE(f.footnoteNumbers().empty());
  // Both labels normalize to "a", and the first definition wins.
  auto g = mdtest::defsOf("[a]: /one\n[A]: /two");
  EXPECT_EQ(g.link(u"a")->destination, u"/one");
  EXPECT_TRUE(mdtest::defsOf("no definitions [x] here").isEmpty());
  EXPECT_TRUE(mdtest::defsOf("```\n[a]: /in-code\n```").isEmpty());
}

TEST(Definitions, RecordingAndChangedKeys) {
  auto d = mdtest::defsOf("[a]: /a\n[b]: /b 't'\n\nx[^f]\n\n[^f]: F");
  markdown::KeySet keys;
  auto rec = d.recording(&keys);
  // Lookups add the normalized label to keys, with "l:" for links and "f:" for footnotes. The miss
  // on "g" is recorded too, so a definition of it that arrives later can be traced to this reader.
  rec.link(u"A");
  rec.footnote(u"F");
  rec.definesFootnote(u"g");
  EXPECT_EQ(keys, (markdown::KeySet{u"l:a", u"f:f", u"f:g"}));
  EXPECT_TRUE(rec == d);
  auto d2 = mdtest::defsOf("[a]: /a\n[b]: /b 'other'\n[c]: /c\n\nx[^f]\n\n[^f]: F");
  // b has another title and c is new, while a is unchanged. A definition that has gone, like f in
  // d3 below, is reported as well.
  EXPECT_EQ(d2.changedKeys(d), (markdown::KeySet{u"l:b", u"l:c"}));
  auto d3 = mdtest::defsOf("[a]: /a\n[b]: /b 't'");
  EXPECT_EQ(d3.changedKeys(d), (markdown::KeySet{u"f:f"}));
  EXPECT_TRUE(d.changedKeys(d).empty());
}

TEST(Labels, Normalisation) {
  EXPECT_EQ(markdown::normalizeLabel(u"  Foo\tBar "), u"foo bar");
  EXPECT_EQ(markdown::normalizeLabel(u"a  b"), u"a b");
  // Case folding can lengthen a label: the sharp s becomes "ss", so six code units turn into
  // seven.
  EXPECT_EQ(markdown::normalizeLabel(u"Stra\u00DFe"), u"strasse");
  EXPECT_EQ(markdown::normalizeLabel(u"STRASSE"), u"strasse");
  EXPECT_EQ(markdown::normalizeLabel(u"\u00C1GUA"), u"\u00E1gua");
}

TEST(CharacterReferences, Decoding) {
  EXPECT_EQ(markdown::namedEntityCount(), 2125);
  struct C {
    const char16_t* in;
    const char16_t* out;
  };
  // Seven decimal digits still form a reference, but 1234567 is above U+10FFFF and gives U+FFFD;
  // with eight digits the text stays as it is. Names are case-sensitive and need their semicolon.
  const C cases[] = {
      {u"&amp;", u"&"},           {u"&#x1F600;", u"\U0001F600"},  {u"&#0;", u"\uFFFD"},
      {u"&#1234567;", u"\uFFFD"}, {u"&#xD800;", u"\uFFFD"},       {u"&#12345678;", u"&#12345678;"},
      {u"&nbsp", u"&nbsp"},       {u"&notaname;", u"&notaname;"}, {u"&ngE;", u"\u2267\u0338"},
      {u"&AMP;&Amp;", u"&&Amp;"}, {u"&#X41;&#65;", u"AA"},        {u"no refs", u"no refs"},
  };
  for (auto& c : cases) EXPECT_EQ(markdown::decodeEntities(c.in), c.out) << markdown::toUtf8(c.in);
}

// The resumed scan of a growing text finds what a whole scan of every prefix finds, whatever
// the chunk sizes: references cut at "[", "[^", the label, "]" or before "(", escapes at the end,
// and backtick runs that grow, close later or are closed by a run that grows.
TEST(FootnoteReferences, ResumedScanMatchesAWholeScanOnEveryPrefix) {
  std::vector<U16> texts = {
      u"um [^a] dois [^b] e [^a] de novo, [^c](link) e [^d]",
      u"code `[^a]` e ``[^b]`` e `` `[^c]` `` fim [^d]",
      u"aberto `[^a] segue [^b] e fecha ` depois [^c]",
      u"run `` cresce ``` e [^a] ``` fecha `` [^b]",
      u"escapes \\[^a] \\\\[^b] e \\` [^c] `",
      u"[^rótulo] [^ sp] [^a[b]] [^] [^x y] [^Z] [^z]",
      u"sem fecho [^abc e depois ] [^ok]",
  };
  std::mt19937 rng(29);
  const char16_t pieces[] = {u'[', u'^', u']', u'(', u'`', u'\\', u' ', u'a', u'b', u'X'};
  for (int k = 0; k < 300; ++k) {
    U16 t;
    size_t len = 1 + rng() % 40;
    for (size_t i = 0; i < len; ++i) t += pieces[rng() % std::size(pieces)];
    texts.push_back(t);
  }
  for (const U16& text : texts) {
    // Chunk 0 stands for a new random size from 1 to 9 at each step.
    for (size_t chunk : {1, 3, 7, 0}) {
      // Both live across all prefixes of one text, as the resumed scan builds on what earlier
      // calls left in them; the whole scan starts from an empty result each time.
      markdown::FootnoteReferenceScan scan;
      std::vector<U16> pending;
      for (size_t end = 0; end < text.size();) {
        end = std::min(text.size(), end + (chunk ? chunk : 1 + rng() % 9));
        markdown::U16View prefix = markdown::U16View(text).substr(0, end);
        scanFootnoteReferencesFrom(prefix, scan, pending);
        markdown::OrderedLabels whole;
        scanFootnoteReferences(prefix, whole);
        // Settled labels come first and pending ones after them, and together they must equal the
        // whole scan in order, without repeats left over from an earlier prefix.
        std::vector<U16> got = scan.settled.items();
        got.insert(got.end(), pending.begin(), pending.end());
        ASSERT_EQ(got, whole.items()) << markdown::toUtf8(U16(prefix)) << " chunk " << chunk;
      }
    }
  }
}

}  // namespace
