// Which patterns the fast engine takes, and the parts of its match interface the corpus does not
// reach. Its answers themselves are checked against node in regex_differential_test.
#include <gtest/gtest.h>

#include "engine/fast_match.h"

namespace zeph::highlight {
namespace {

struct Acceptance {
  const char16_t* pattern;
  bool caseInsensitive;
  bool needsCaptures;
  bool accepted;
};

TEST(FastPattern, AcceptsTheSubsetAndGivesUpOnTheRest) {
  const Acceptance cases[] = {
      {u"abc", false, false, true},
      {u"ab*c", false, false, true},
      {u"(?:ab|cd)+", false, false, true},
      {u"(?:ab|ac)+", false, false, false},  // both choices begin with a
      {u"(?:a|)+", false, false, false},     // empty choice
      {u"(?:a+)*", false, false, false},     // a repeat is not a plain chain
      {u"(ab)+", false, true, false},        // capture nodes make the body non-deterministic
      {u"(ab)+", false, false, true},
      {u"(?<=ab|c)x", false, false, true},
      {u"(?<=a+)x", false, false, false},
      {u"(?=(a))", false, true, false},  // a recorded group inside a lookaround
      {u"(?=(a))", false, false, true},
      {u"a)", false, false, false},
      {u"", false, false, false},
      {u"()", false, false, false},
      {u"()", false, true, true},
      {u"\\1", false, false, false},
      {u"\\k<a>", false, false, false},
      {u"\\p{L}", false, false, false},
      {u"\\u{41}", false, false, false},
      {u"\\01", false, false, false},
      {u"\\c1", false, false, false},  // the full engine reads a backslash and "c1"
      {u"[\\c1]", false, false, true},
      {u"\\cJ", false, false, true},
      {u"\\x4", false, false, false},
      {u"a**", false, false, false},
      {u"a*+", false, false, false},
      {u"^*", false, false, false},
      {u"(?i:a)", false, false, false},
      {u"[a", false, false, false},
      {u"[b-a]", false, false, false},
      {u"é", true, false, false},
      {u"[é]", true, false, false},
      {u"\\u00e9", true, false, false},
      {u"é", false, false, true},
      {u"[a-c]", true, false, true},
      // Ignoring case, a set beyond ASCII is taken only when it holds whole case classes.
      {u"[\\s\\d]", true, false, true},
      {u"[^\\s]+", true, false, true},
      {u"[^\u00e9]", true, false, false},
      {u"[\u00c0-\u00de]", true, false, false},  // capitals without their small letters
      {u"[\u00c0-\u00de\u00e0-\u00fe]", true, false, true},
      {u"[\u00c0-\u00ff]", true, false, false},  // \u00ff is the small \u0178
      {u"x{99999999999}", false, false, false},
      {u"(?<n>a)", false, true, true},
      {u"(?<na", false, false, false},
  };
  for (const auto& c : cases) {
    bool got = compileFastPattern(c.pattern, c.caseInsensitive, c.needsCaptures) != nullptr;
    EXPECT_EQ(got, c.accepted) << std::string(
                                      c.pattern,
                                      c.pattern + std::char_traits<char16_t>::length(c.pattern))
                               << (c.caseInsensitive ? " /i" : "")
                               << (c.needsCaptures ? " groups" : "");
  }
}

// A case-closed set beyond ASCII keeps its plain membership test ignoring case, and agrees with
// the full engine there.
TEST(FastPattern, CaseClosedSetsMatchLikeTheFullEngine) {
  const std::u16string text = u"\u00c0\u00e0\u00c9\u00e9\u00d7\u00ff!";
  for (const char16_t* pattern : {u"[\u00c0-\u00de\u00e0-\u00fe]+", u"[\\s\\S]+", u"[^a\\s]+"}) {
    auto fast = compileFastPattern(pattern, true, false);
    ASSERT_TRUE(fast);
    RegExp full(pattern, true, true);
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
      auto f = fast->matchAt(text, i);
      auto w = full.matchAt(text, i);
      ASSERT_EQ(f.has_value(), w.has_value()) << i;
      if (f) {
        EXPECT_EQ(f->end(), w->end()) << i;
      }
    }
  }
}

TEST(FastPattern, GroupsAreNumberedByOpeningParenthesisAndRangeChecked) {
  auto p = compileFastPattern(u"(a)(?<n>b)(c)|(d)", false, true);
  ASSERT_TRUE(p);
  std::u16string text = u"abc";
  auto m = p->matchAt(text, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(*m->group(1), u"a");
  EXPECT_EQ(*m->group(2), u"b");
  EXPECT_EQ(*m->group(3), u"c");
  EXPECT_FALSE(m->group(4));
  try {
    m->group(5);
    FAIL() << "group 5 should be a range error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("group"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Value not in range"), std::string::npos);
  }
  // Without recorded positions only group 0 exists.
  auto q = compileFastPattern(u"(a)b", false, false);
  std::u16string ab = u"ab";
  auto n = q->matchAt(ab, 0);
  ASSERT_TRUE(n);
  EXPECT_EQ(*n->group(0), u"ab");
  EXPECT_THROW(n->group(1), std::out_of_range);
}

TEST(FastPattern, RunsAreIndependent) {
  auto p = compileFastPattern(u"(a)|(b)", false, true);
  std::u16string a = u"a", b = u"b";
  auto first = p->matchAt(a, 0);
  auto second = p->matchAt(b, 0);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first->group(1), u"a");
  EXPECT_FALSE(second->group(1));
  EXPECT_EQ(*second->group(2), u"b");
  EXPECT_FALSE(p->matchAt(a, 5));
}

// An optional body that can match empty must not count an empty iteration, as in ECMAScript:
// a lazy optional "a" inside an optional group, then "a", takes both letters of "aa"; an
// optional group around (a*) before "b" leaves group 1 unset on "b".
TEST(FastPattern, EmptyOptionalIterationDoesNotCount) {
  std::u16string aa = u"aa";
  auto p = compileFastPattern(
      u"(?:a?"
      u"?)?a",
      false, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->matchAt(aa, 0)->end(), 2);
  auto q = compileFastPattern(u"(?:(a*))?b", false, true);
  ASSERT_TRUE(q);
  std::u16string b = u"b";
  auto m = q->matchAt(b, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->end(), 1);
  EXPECT_FALSE(m->group(1));
}

}  // namespace
}  // namespace zeph::highlight
