#include <gtest/gtest.h>

#include "markdown/source.h"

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

}  // namespace
