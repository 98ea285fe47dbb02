/*
 * Checks half-open spans and the two offset maps by which SourceText leads positions in its
 * normalised text back to the input.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "zeph_latex/front/source_text.h"

using namespace zeph::latex;

TEST(SourceSpan, BetweenCoverAndPrinting) {
  EXPECT_EQ(SourceSpan::between(7, 3), SourceSpan(3, 7));
  EXPECT_EQ(SourceSpan::between(7, 3).toString(), "[3, 7)");
  EXPECT_EQ(SourceSpan(2, 5).cover(SourceSpan(4, 9)), SourceSpan(2, 9));
  EXPECT_EQ(SourceSpan(4, 9).cover(SourceSpan(2, 5)), SourceSpan(2, 9));
  // The constructor keeps the order it is given, so (2, 1) stays distinct from (1, 2); between is
  // what sorts the ends.
  std::unordered_set<SourceSpan> set{SourceSpan(1, 2), SourceSpan(1, 2), SourceSpan(2, 1)};
  EXPECT_EQ(set.size(), 2u);
}

TEST(SourceText, UnifiesLineEndsAndMapsOffsetsBack) {
  struct Case {
    std::u16string input;
    std::u16string text;
    OffsetPairs lineEnds, nfc;
    std::vector<std::pair<int, int>> offsets;  // normalised offset -> input offset
  };
  // A pair holds an offset after one step and the matching offset before it; later offsets keep
  // that shift until the next pair, even past the end. The NFC step is undone first: in the row
  // with both maps, offset 4 becomes 5 through {3, 4}, then 6 through {2, 3}.
  const Case cases[] = {
      {u"a\r\nb", u"a\nb", {{2, 3}}, {}, {{0, 0}, {1, 1}, {2, 3}, {3, 4}}},
      {u"a\rb", u"a\nb", {}, {}, {{1, 1}, {2, 2}}},
      {u"x\r\n\r\ny", u"x\n\ny", {{2, 3}, {3, 5}}, {}, {{1, 1}, {2, 3}, {3, 5}}},
      {u"e\u0301", u"\u00E9", {}, {{1, 2}}, {{0, 0}, {1, 2}, {5, 6}}},
      // Both maps at once: the CR LF shifts everything after it, the NFC step the end.
      {u"a\r\ne\u0301z", u"a\n\u00E9z", {{2, 3}}, {{3, 4}}, {{2, 3}, {3, 5}, {4, 6}}},
      {u"plain", u"plain", {}, {}, {{0, 0}, {5, 5}, {9, 9}}},
  };
  for (const Case& c : cases) {
    const SourceText s(c.input);
    EXPECT_EQ(s.input(), c.input);
    EXPECT_EQ(s.text(), c.text);
    EXPECT_EQ(s.lineEndMap(), c.lineEnds);
    EXPECT_EQ(s.nfcMap(), c.nfc);
    for (auto [normalised, original] : c.offsets)
      EXPECT_EQ(s.originalOffset(normalised), original) << normalised;
  }
  EXPECT_EQ(SourceText(u"a\r\nb").originalSpan(SourceSpan(1, 3)), SourceSpan(1, 4));
}
