#include <gtest/gtest.h>

#include <random>
#include <string>

#include "markdown/source.h"
#include "unique_document.h"

using namespace std::string_literals;

using markdown::U16;

namespace {

TEST(SourcePreparation, LineEndsTrimAndSurrogates) {
  EXPECT_EQ(markdown::normalizeMarkdownSource(u"  a\r\nb\rc \n").text, u"a\nb\nc");
  EXPECT_TRUE(markdown::normalizeMarkdownSource(u"x").dollarMath);
  EXPECT_EQ(markdown::wellFormed(u"ab\xD83D"), u"ab");
  EXPECT_EQ(markdown::wellFormed(U16(u"a\xD83Dz")), u"a\uFFFDz");
  EXPECT_EQ(markdown::wellFormed(U16(u"a\xDE00z")), u"a\uFFFDz");
  EXPECT_EQ(markdown::wellFormed(u"\U0001F600"), u"\U0001F600");
}

// Broken input follows the shared conversion: each maximal invalid subsequence is one U+FFFD.
TEST(TextConversion, Utf8ToUtf16) {
  struct ConversionCase {
    std::string_view utf8;
    const char16_t* utf16;
  };
  const ConversionCase cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"a\xC3\xA9"
       "b",
       u"a\u00E9b"},  // two bytes between ASCII runs
      {"\xE2\x82\xAC"
       "1",
       u"\u20AC1"},  // three bytes, then ASCII
      {"x\xF0\x9F\x98\x80"
       "y",
       u"x\U0001F600y"},  // four bytes: a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFDb"},            // a byte that never starts a sequence
      {"a\xC3", u"a\uFFFD"},    // cut off at the end
      {"\xE2\x82", u"\uFFFD"},  // cut off three-byte sequence: one maximal subpart
      {"\xC0\x80"
       "z",
       u"\uFFFD\uFFFDz"},                                 // overlong: C0 never starts a sequence
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80\x80"
       "ab",
       u"\uFFFD\uFFFDab"},  // stray continuation bytes
  };
  for (auto& c : cases) {
    EXPECT_EQ(markdown::toU16(c.utf8), U16(c.utf16)) << c.utf8;
    // Well-formed text goes back unchanged.
    if (U16(c.utf16).find(u'\uFFFD') == U16::npos) {
      EXPECT_EQ(markdown::toUtf8(c.utf16), c.utf8);
    }
  }
}

struct RewriteCase {
  const char16_t* in;
  const char16_t* out;
};

class DollarRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(DollarRewrite, Matches) {
  EXPECT_EQ(markdown::rewriteDollarMath(GetParam().in), GetParam().out)
      << markdown::toUtf8(GetParam().in);
}

const RewriteCase kRewrites[] = {
    {u"sem dolar", u"sem dolar"},
    {u"seja $x^2$ aqui", u"seja \\(x^2\\) aqui"},
    {u"$$a+b$$", u"\\[a+b\\]"},
    {u"$$\na\n$$", u"\\[\na\n\\]"},
    {u"\\$x$", u"\\$x$"},
    {u"`$x$` e $y$", u"`$x$` e \\(y\\)"},
    {u"```\n$x$\n```\n$y$", u"```\n$x$\n```\n\\(y\\)"},
    {u"> ```\n> $x$\n> ```", u"> ```\n> $x$\n> ```"},
    {u"> ```\n> $x$\n$y$", u"> ```\n> $x$\n\\(y\\)"},
    {u"$$a\n```\nb$$", u"$$a\n```\nb$$"},
    {u"custa $5 ou $10", u"custa $5 ou $10"},
    {u"$x$ custa $5", u"\\(x\\) custa $5"},
    {u"$$a\\$$b$$", u"\\[a\\$$b\\]"},
    {u"a $ b $ c", u"a \\( b \\) c"},
};

INSTANTIATE_TEST_SUITE_P(Source, DollarRewrite, ::testing::ValuesIn(kRewrites));

TEST(FenceScanner, Openers) {
  auto f = markdown::fenceOpen(u"~~~ a`b ");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->fenceCharacter, u'~');
  EXPECT_EQ(f->info, u"a`b");
  EXPECT_EQ(f->runLength, 3);
  EXPECT_FALSE(markdown::fenceOpen(u"``` a`b"));
  EXPECT_FALSE(markdown::fenceOpen(u"``"));
  EXPECT_EQ(markdown::fenceOpen(u"`````")->runLength, 5);
}

TEST(ParagraphEnd, BlankLines) {
  U16 t = u"a\nb\n   \nc";
  EXPECT_EQ(markdown::paragraphEnd(t, 0), 3u);
  EXPECT_EQ(markdown::paragraphEnd(u"a\nb\nc", 0), 5u);
  EXPECT_EQ(markdown::paragraphEnd(u"a\n\n", 0), 1u);
}

TEST(StripIndent, TabsAndSpaces) {
  EXPECT_EQ(markdown::stripIndent(u"\tx", 2), u"  x");
  EXPECT_EQ(markdown::stripIndent(u"      x", 4), u"  x");
  EXPECT_EQ(markdown::stripIndent(u"  x", 4), u"x");
  EXPECT_EQ(markdown::documentLines(u"a\n"), (std::vector<U16>{u"a"}));
  EXPECT_EQ(markdown::documentLines(u"\n"), (std::vector<U16>{u""}));
}

TEST(LatexSanitizerHook, AppliedWhenSet) {
  EXPECT_EQ(markdown::sanitizeLatexSource(u"\\x"), u"\\x");
  markdown::setLatexSanitizer([](markdown::U16View s) { return U16(s) + u"!"; });
  EXPECT_EQ(markdown::sanitizeLatexSource(u"\\x"), u"\\x!");
  markdown::setLatexSanitizer(nullptr);
}

}  // namespace

namespace {

TEST(DollarRewrite, CodeSpansNeverCloseADisplayFormula) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"$$a `$$` b", u"$$a `$$` b"},
      {u"$$x$$ and `$$`", u"\\[x\\] and `$$`"},
      {u"$$ `code $$` more $$", u"\\[ `code $$` more \\]"},
      {u"$$a \\$$ b$$", u"\\[a \\$$ b\\]"},
  };
  for (auto [in, out] : cases)
    EXPECT_EQ(markdown::rewriteDollarMath(in), out) << markdown::toUtf8(in);
}

}  // namespace

namespace {

// The vector scans must answer what a plain loop answers for every length, start and place of
// the unit looked for, the last units before the end above all.
TEST(TextScanners, FindLikeAPlainLoop) {
  for (size_t n = 0; n <= 40; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      U16 text(n, u'a');
      if (at < n) text[at] = u'x';
      if (n > 3) text[n - 3] = u'y';
      markdown::U16View t(text);
      for (size_t from = 0; from <= n + 1; ++from) {
        size_t one = U16::npos, two = U16::npos, any = U16::npos;
        for (size_t i = from; i < n; ++i) {
          if (one == U16::npos && t[i] == u'x') one = i;
          if (two == U16::npos && (t[i] == u'x' || t[i] == u'y')) two = i;
          if (any == U16::npos && (t[i] == u'x' || t[i] == u'y' || t[i] == u'z')) any = i;
        }
        SCOPED_TRACE(std::to_string(n) + " " + std::to_string(at) + " " + std::to_string(from));
        EXPECT_EQ(markdown::findUnit(t, u'x', from), one);
        EXPECT_EQ(markdown::findEither(t, from, u'x', u'y'), two);
        EXPECT_EQ(markdown::findAnyOf(t, from, u'x', u'y', u'z'), any);
      }
    }
  }
}

// The streamed preparation must equal a whole preparation of every prefix, and say "grew" exactly
// when the whole preparation only grew. With `every` above 1 only each every-th step and the one
// before it are prepared whole (a spread sample of a long text).
std::string streamedSourceDifference(const std::string& text, const std::vector<size_t>& chunks,
                                     size_t every = 1) {
  markdown::StreamedSource source;
  U16 previous;
  bool previousKnown = true;
  size_t at = 0;
  for (size_t i = 0; at < text.size(); ++i) {
    size_t n = std::min(chunks[i % chunks.size()], text.size() - at);
    bool grew = source.append(std::string_view(text).substr(at, n));
    at += n;
    if (every > 1 && i % every != 0 && (i + 1) % every != 0 && at < text.size()) {
      previousKnown = false;
      continue;
    }
    U16 whole = markdown::normalizeMarkdownSource(markdown::toU16(text.substr(0, at))).text;
    if (source.text() != markdown::U16View(whole))
      return "differs after " + std::to_string(at) + " bytes: " + markdown::toUtf8(source.text()) +
             " | " + markdown::toUtf8(whole);
    bool onlyGrew = whole.compare(0, previous.size(), previous) == 0;
    if (previousKnown && grew != onlyGrew)
      return "wrong growth after " + std::to_string(at) + " bytes";
    previous = std::move(whole);
    previousKnown = true;
  }
  return "";
}

const std::vector<std::string>& streamedSourceCases() {
  static const std::vector<std::string> cases = {
      "  \r\n\r\n a\r\nb\r\rc\r\n\r\n\r\n",
      "a\0b\r\0\n\0"s,
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x82 x \x80\xBF \xED\xA0\x80 \xF4\x90\x80 "
      "\xC0\xAF",
      "linha\n\xC2\xA0\xE3\x80\x80\xC2",
      "Antes $$\nE = mc^2\n\n$$ depois\n\n$$a$$ e $$b\n\n",
      "$$\n```\ncode $$\n```\n$$ e `$$` $$x$$\n\n> ```\n> $$\n\nfim $$",
      "```\n$$\n~~~\n```\n$$ok$$\n\n~~~~\n> a\n~~~\nx $y$ ~~~~\n$z$",
      "Custa $5 e $10, ou R$ 3,50$ e \\$x$ e $a\nb$ e $c$\n\n`a\nb` $d$ `` ` `` $e$",
      "`abre\n\nfecha` $$x\n\n`$$` y $$\n\n\\$$z$$ \\\n$$w$$",
      "- item $a$\n  - `c` $$b\n\n  $$\n1. \\[x\\] $$\n\n```py\n$$\n",
  };
  return cases;
}

TEST(StreamedSource, MatchesWholePreparationOnEveryPrefix) {
  std::vector<std::string> texts = streamedSourceCases();
  // Random texts from the pieces the rewrite cares about.
  static const char* const pieces[] = {
      "$",  "$$", "`",  "``", "\\",   "\n",   "\n\n",     "\r",       "\r\n", "```", "~~~", "> ",
      "  ", "a",  "12", ",5", "\xC3", "\xA9", "\xF0\x9F", "\x98\x80", "\0",   " x ", "\\[", "\\]"};
  std::mt19937 rng(29);
  for (int t = 0; t < 300; ++t) {
    std::string s;
    int len = std::uniform_int_distribution<int>(1, 60)(rng);
    for (int k = 0; k < len; ++k) {
      const char* p = pieces[rng() % std::size(pieces)];
      s += *p ? std::string(p) : std::string(1, '\0');
    }
    texts.push_back(s);
  }
  std::vector<size_t> randomChunks;
  for (int k = 0; k < 64; ++k) randomChunks.push_back(1 + rng() % 17);
  for (const auto& text : texts)
    for (const auto& chunks :
         {std::vector<size_t>{1}, std::vector<size_t>{7}, std::vector<size_t>{40}, randomChunks})
      ASSERT_EQ(streamedSourceDifference(text, chunks), "")
          << "chunk " << chunks[0] << " text: " << text;
  // A long answer of every block kind; a whole preparation per prefix is quadratic, so only
  // chunks the size a stream sends: every step of the answer with its lists cut short, and a
  // spread sample of the steps of the whole answer, whose lists run to hundreds of items.
  std::string answer = markdown_bench::uniqueDocument(12000);
  std::string shortened = markdown_bench::withShortLists(answer, 14);
  for (const auto& chunks : {std::vector<size_t>{40}, randomChunks}) {
    ASSERT_EQ(streamedSourceDifference(shortened, chunks), "") << "chunk " << chunks[0];
    ASSERT_EQ(streamedSourceDifference(answer, chunks, 23), "") << "chunk " << chunks[0];
  }
}

TEST(StreamedSource, ResetAfterAnEditPreparesTheNewText) {
  markdown::StreamedSource source;
  source.append("$$a\n\nb");
  source.append(" $$ e `x");
  EXPECT_EQ(source.text(), markdown::U16View(u"\\[a\n\nb \\] e `x"));
  source.reset("outra $$c");
  EXPECT_EQ(source.text(), markdown::U16View(u"outra $$c"));
  EXPECT_FALSE(source.append("$$ fim"));
  EXPECT_EQ(source.text(), markdown::U16View(u"outra \\[c\\] fim"));
  source.reset();
  EXPECT_TRUE(source.text().empty());
  source.append("\r");
  source.append("\nz");
  EXPECT_EQ(source.text(), markdown::U16View(u"z"));
}

}  // namespace
