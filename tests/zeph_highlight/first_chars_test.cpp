/*
 * Checks which characters a match of a pattern can start with, and the lookup tables built from
 * those sets. A table of patterns goes through firstCharsOf, and describe turns each result into a
 * short string to compare. The dispatch tests build alternatives in a fixture that owns them and
 * pass plain pointers to Dispatch::build. The sets may be wider than needed, so a pattern that
 * cannot be analysed answers with every character.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/compiler.h"
#include "engine/first_chars.h"

namespace zeph::highlight {
namespace {

// Sets of more than 64 ASCII characters are written as what they lack, smaller ones as what they
// hold: "[^a]" has 127 and gives "all-but:a". In a small set, control characters appear as a
// backslash and their decimal code.
std::string describe(const FirstChars& f) {
  std::string s;
  int n = f.asciiCount();
  if (n > 64) {
    s = "all-but:";
    for (int c = 0; c < 128; ++c) {
      // Control characters missing from a large set are not shown, so "." prints a bare "all-but:"
      // although it excludes line breaks.
      if (!f.has(c) && c >= 32) s.push_back(static_cast<char>(c));
    }
  } else {
    for (int c = 0; c < 128; ++c) {
      if (!f.has(c)) continue;
      if (c < 32) {
        s += "\\" + std::to_string(c);
      } else {
        s.push_back(static_cast<char>(c));
      }
    }
  }
  if (f.nonAscii) s += " nonAscii";
  if (f.atEnd) s += " atEnd";
  if (f.lineStartOnly) s += " lineStartOnly";
  return s;
}

TEST(FirstChars, OfPatterns) {
  struct Case {
    const char16_t* pattern;
    bool ci;
    const char* expected;
  };
  // "^#|x" loses lineStartOnly because x may match anywhere. "a*" can match nothing, so it may
  // start at any character or at the end. "a{0}b" still lists a, which is wider than needed but
  // misses no match.
  const Case cases[] = {
      {u"abc|def", false, "ad"},
      {u"^#", false, "# lineStartOnly"},
      {u"^#|x", false, "#x"},
      {u"a*b", false, "ab"},
      {u"a*", false, "all-but: nonAscii atEnd"},
      {u"$", false, "\\10\\13 nonAscii atEnd"},
      {u"(?=ab)\\w+", false, "a"},
      {u"(?!x).", false, "all-but: nonAscii"},
      {u"\\bfoo", false, "f"},
      {u"if", true, "Ii nonAscii"},
      {u"[^a]", false, "all-but:a nonAscii"},
      {u"\\p{L}", false, "all-but: nonAscii atEnd"},
      {u"\\1x", false, "all-but: nonAscii atEnd"},
      {u"(a", false, "all-but: nonAscii atEnd"},
      {u"[a-c]", true, "ABCabc nonAscii"},
      {u"\\d+\\.", false, "0123456789"},
      {u"(?<=x)y", false, "y"},
      {u"(?:a|b?)c", false, "abc"},
      {u"a{0}b", false, "ab"},
      {u"\\x41|\\u0042|\\cC", false, "\\3AB"},
      // Escapes the full engine reads otherwise than as one code answer "anything".
      {u"\\u{41}", false, "all-but: nonAscii atEnd"},
      {u"\\01", false, "all-but: nonAscii atEnd"},
      {u"[\\1]", false, "all-but: nonAscii atEnd"},
      {u"\\c1", false, "all-but: nonAscii atEnd"},
      {u"[\\d-!]", false, "!-0123456789"},
  };
  for (const auto& c : cases) {
    std::u16string p = c.pattern;
    EXPECT_EQ(describe(firstCharsOf(p, c.ci)), c.expected)
        << std::string(p.begin(), p.end()) << (c.ci ? " /i" : "");
  }
}

class DispatchTest : public ::testing::Test {
 protected:
  // The reference stays valid as more alternatives are added, because the vector holds pointers
  // and the objects do not move.
  Alternative& alt(const char16_t* pattern) {
    auto a = std::make_unique<Alternative>();
    a->grammar = &compiled_;
    a->pattern = pattern;
    a->kind = AlternativeKind::token;
    a->token = &rule_;
    alts_.push_back(std::move(a));
    return *alts_.back();
  }
  std::vector<Alternative*> all() {
    std::vector<Alternative*> v;
    for (auto& a : alts_) v.push_back(a.get());
    return v;
  }
  // compiled_ is constructed from grammar_, so grammar_ has to be declared first.
  Grammar grammar_;
  CompiledGrammar compiled_{grammar_};
  TokenRule rule_;
  std::vector<std::unique_ptr<Alternative>> alts_;
};

TEST_F(DispatchTest, IndexesAlternativesByFirstCodeUnitAndLineStart) {
  Alternative& hash = alt(u"^#.*");
  Alternative& word = alt(u"[a-z]+");
  Alternative& end = alt(u"$");
  auto d = Dispatch::build(all(), false);
  ASSERT_TRUE(d);
  // "^#.*" can start only at the beginning of a line, so it is listed in the line start table and
  // "#" elsewhere has no candidate.
  EXPECT_TRUE(d->byChar['#'].empty());
  EXPECT_EQ(d->byCharAtLineStart['#'], std::vector<Alternative*>{&hash});
  EXPECT_EQ(d->byChar['q'], std::vector<Alternative*>{&word});
  EXPECT_EQ(d->byChar['\n'], std::vector<Alternative*>{&end});
  EXPECT_EQ(d->nonAscii, std::vector<Alternative*>{&end});
  EXPECT_EQ(d->atEnd, std::vector<Alternative*>{&end});
  EXPECT_TRUE(d->byChar['Q'].empty());
}

// One alternative that could start almost anywhere and has no fast pattern makes build return null
// for the whole list. With "." in its place the tables are built; an empty list gives null too.
TEST_F(DispatchTest, DenseAlternativeNeedsAFastPattern) {
  alt(u"a");
  alt(u"\\1.");  // dense and outside the fast subset
  EXPECT_EQ(Dispatch::build(all(), false), nullptr);
  alts_.pop_back();
  alt(u".");  // dense but fast
  EXPECT_NE(Dispatch::build(all(), false), nullptr);
  EXPECT_EQ(Dispatch::build({}, false), nullptr);
}

TEST_F(DispatchTest, NinetyFiveAsciiBitsNeverBlock) {
  // The 95 printable characters, in a form outside the fast subset.
  alt(u"[ -~]\\1");
  // Space to "~" is 32 to 126, which makes 95 characters. That many does not yet count as dense,
  // so build succeeds even though the alternative has no fast pattern.
  EXPECT_EQ(firstCharsOf(alts_[0]->pattern, false).asciiCount(), 95);
  EXPECT_EQ(alts_[0]->fast(), nullptr);
  EXPECT_NE(Dispatch::build(all(), false), nullptr);
}

}  // namespace
}  // namespace zeph::highlight
