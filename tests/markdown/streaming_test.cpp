#include <gtest/gtest.h>

#include "markdown/stream_segments.h"

using markdown::U16;

namespace {

std::vector<U16> split(const char16_t* t) {
  return markdown::splitStreamSegments(t, markdown::MarkdownHtml::defaults());
}

struct SplitCase {
  const char* name;
  const char16_t* text;
  std::vector<U16> segments;
};

class Splitter : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitter, Segments) {
  EXPECT_EQ(split(GetParam().text), GetParam().segments) << GetParam().name;
}

const SplitCase kSplits[] = {
    {"one block", u"a\nb", {u"a\nb"}},
    {"two paragraphs", u"a\n\nb", {u"a", u"b"}},
    {"many blanks", u"a\n\n\n\nb", {u"a", u"b"}},
    {"fence with blanks", u"```\na\n\nb\n```\n\nc", {u"```\na\n\nb\n```", u"c"}},
    {"display math", u"\\[\na\n\nb\n\\]\n\nc", {u"\\[\na\n\nb\n\\]", u"c"}},
    {"comment", u"<!-- a\n\nb -->\n\nc", {u"<!-- a\n\nb -->", u"c"}},
    {"html block",
     u"<table>\n<tr>\n\n<td>x</td>\n</tr>\n</table>\n\nc",
     {u"<table>\n<tr>\n\n<td>x</td>\n</tr>\n</table>", u"c"}},
    {"nested html of one name",
     u"<ul>\n<li><ul>\n\n</ul>\n\n</ul>\n\nc",
     {u"<ul>\n<li><ul>\n\n</ul>\n\n</ul>", u"c"}},
    {"list continuation", u"- a\n\n  b\n\nc", {u"- a\n\n  b", u"c"}},
    {"list continuation after blanks", u"- a\n\n\n  b\n\nc", {u"- a\n\n\n  b", u"c"}},
    {"paragraph then indented", u"a\n\n  b", {u"a", u"  b"}},
    {"footnote continuation", u"[^n]: a\n\n    b", {u"[^n]: a\n\n    b"}},
    {"indented after ordinary line", u"x\n\n    b", {u"x", u"    b"}},
    {"carriage returns", u"a\r\n\r\nb", {u"a", u"b"}},
};

INSTANTIATE_TEST_SUITE_P(Streaming, Splitter, ::testing::ValuesIn(kSplits));

TEST(SegmentCache, ExtendsOnlyTheTail) {
  markdown::MarkdownSegmentCache cache;
  auto& html = markdown::MarkdownHtml::defaults();
  auto s1 = cache.update(u"a\n\nb", html);
  EXPECT_EQ(s1, (std::vector<U16>{u"a", u"b"}));
  auto s2 = cache.update(u"a\n\nbc\n\nd", html);
  EXPECT_EQ(s2, (std::vector<U16>{u"a", u"bc", u"d"}));
  // Not an extension: split anew.
  auto s3 = cache.update(u"x\n\ny", html);
  EXPECT_EQ(s3, (std::vector<U16>{u"x", u"y"}));
  // The same text returns the same list object.
  EXPECT_EQ(&cache.update(u"x\n\ny", html), &cache.update(u"x\n\ny", html));
}

TEST(HtmlBlockTracker, BalancesTags) {
  markdown::HtmlBlockTracker t(markdown::MarkdownHtml::defaults());
  t.add(u"<div>");  // blockContent does not span lines
  EXPECT_FALSE(t.openTag());
  t.add(u"<blockquote>a<blockquote>");
  EXPECT_EQ(t.openTag(), U16(u"blockquote"));
  EXPECT_EQ(t.depth(), 2);
  t.add(u"</blockquote>");
  EXPECT_EQ(t.depth(), 1);
  t.add(u"</blockquote> rest");
  EXPECT_FALSE(t.openTag());
  t.add(u"<br>");
  EXPECT_FALSE(t.openTag());
}

TEST(StreamScanners, MarkersAndFences) {
  EXPECT_EQ(markdown::unorderedMarker(u"* x"), U16(u"x"));
  EXPECT_FALSE(markdown::unorderedMarker(u"*x"));
  auto o = markdown::orderedMarker(u"12) x");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->start, 12);
  EXPECT_FALSE(markdown::orderedMarker(u"1.\tx"));
  EXPECT_EQ(markdown::orderedMarker(u"99999999999999999999. x")->start, 1);
  EXPECT_TRUE(markdown::openFenceAfter({u"> ```", u"> a"}));
  EXPECT_FALSE(markdown::openFenceAfter({u"> ```", u"a"}));
  EXPECT_FALSE(markdown::openFenceAfter({u"```", u"a", u"```"}));
  EXPECT_EQ(markdown::afterLastFence(u"```\na\n```\nb"), 10u);
  EXPECT_EQ(markdown::afterLastFence(u"> ```\n> a\nb"), 10u);
  EXPECT_EQ(markdown::partialFenceOpener(u"a\n```py"), 2u);
  EXPECT_FALSE(markdown::partialFenceOpener(u"```\na\n```"));
  // A quoted fence ends with its quote; a fence opened on that line is open, not partial.
  EXPECT_FALSE(markdown::partialFenceOpener(u"> ```\n```"));
  EXPECT_TRUE(markdown::hasOpenFence(u"> ```\n```"));
  EXPECT_EQ(markdown::afterLastFence(u"> ```\n```"), 6u);
  EXPECT_EQ(markdown::partialFenceOpener(u"> a\n> ~~~"), 4u);
}

// A walk resumed over every growing prefix must tell what a fresh walk of that prefix tells,
// above all for the line still being written (fence openers, closers, a quote that ends).
TEST(StreamScanners, ResumedFenceWalkMatchesFreshWalk) {
  const char16_t* texts[] = {
      u"a\n```py\nx = 1\n``\n```\nb", u"> ```\n> a\n```\nc", u"> ~~~\n> x\n> ~~~~\nd",
      u"~~~\n```\n~~~~ \ne",          u"``` a`b\nc\n```\n",  u">> ```\n> y\n```",
      u"   ```\n\t```\n```x\n```",
  };
  // The line being written closes the fence, is too short to, or opens one inside a quote.
  auto closed = markdown::segmentFences(u"```\na\n```");
  EXPECT_FALSE(closed.openAtEnd);
  EXPECT_EQ(closed.afterLastFence, 9u);
  EXPECT_TRUE(markdown::segmentFences(u"```\na\n``").openAtEnd);
  EXPECT_TRUE(markdown::segmentFences(u"````\na\n```").openAtEnd);
  EXPECT_EQ(markdown::segmentFences(u"x\n> ```").partialOpener, 2u);
  EXPECT_FALSE(markdown::segmentFences(u"x\n``` a`b").partialOpener);
  for (const char16_t* t : texts) {
    U16 text(t);
    markdown::FenceWalk walk;
    for (size_t n = 0; n <= text.size(); ++n) {
      markdown::U16View prefix = markdown::U16View(text).substr(0, n);
      auto resumed = markdown::segmentFencesFrom(prefix, walk);
      auto fresh = markdown::segmentFences(prefix);
      SCOPED_TRACE(markdown::toUtf8(prefix));
      EXPECT_EQ(resumed.openAtEnd, fresh.openAtEnd);
      EXPECT_EQ(resumed.afterLastFence, fresh.afterLastFence);
      EXPECT_EQ(resumed.partialOpener, fresh.partialOpener);
    }
  }
}

// The splitter tells which line feeds it found, so that the fence walk of the last segment
// need not search again: after every split, from lineEndsFrom() on, they are exactly the
// text's, also when a piece without a line feed took the short way.
TEST(StreamSplitter, LineEndsAreAllThoseSearched) {
  const U16 text = u"a\n\n```\nx\ny\n```\nlonga linha sem fim\n\nb c d\n- e\n- f g h";
  for (size_t chunk = 1; chunk <= 6; ++chunk) {
    markdown::StreamSplitter splitter(markdown::MarkdownHtml::defaults());
    for (size_t before = 0, n = chunk; before < text.size();
         before = n, n = std::min(n + chunk, text.size())) {
      markdown::U16View prefix = markdown::U16View(text).substr(0, n);
      bool lineFeedFree =
          before > 0 && prefix.substr(before).find(u'\n') == markdown::U16View::npos;
      splitter.split(prefix, lineFeedFree);
      std::vector<size_t> want;
      for (size_t i = splitter.lineEndsFrom(); i < n; ++i)
        if (prefix[i] == u'\n') want.push_back(i);
      SCOPED_TRACE(markdown::toUtf8(prefix));
      EXPECT_LE(splitter.lineEndsFrom(), before);
      EXPECT_EQ(splitter.lineEnds(), want);
    }
  }
}

// Fed in pieces of every size, the splitter's segments after each piece are those of the
// prefix split whole: above all for the line after plain text that opens a fence, display
// math, a comment or an HTML block, a blank line of spaces, and text after blank lines.
TEST(StreamSplitter, PiecesSplitLikeTheWholePrefix) {
  const char16_t* texts[] = {
      u"texto corrido\n```\ncódigo\n\nmais\n```\n\ndepois\n  ~~~\nx\n\n~~~\nfim",
      u"a b c\n\\[\nx\n\ny\n\\]\nd\n<!-- c\n\nd -->\ne\n<table>\nlinha\nfim </table>\n\nf",
      u"- item um\n- item dois\n   \t\n  continua\n\t\nnovo\n\n\n    recuado\nfim de linha",
      u"1. um\n2. dois\n\nparágrafo longo que passa de muitas unidades de uma vez\n\n\n",
  };
  auto& html = markdown::MarkdownHtml::defaults();
  for (const char16_t* t : texts) {
    U16 text(t);
    for (size_t chunk = 1; chunk <= 24; ++chunk) {
      markdown::StreamSplitter splitter(html);
      for (size_t before = 0, n = chunk; before < text.size();
           before = n, n = std::min(n + chunk, text.size())) {
        markdown::U16View prefix = markdown::U16View(text).substr(0, n);
        bool lineFeedFree =
            before > 0 && prefix.substr(before).find(u'\n') == markdown::U16View::npos;
        splitter.split(prefix, lineFeedFree);
        std::vector<std::pair<size_t, U16>> got;
        for (size_t i = 0; i < splitter.count(); ++i) {
          auto r = splitter.at(i);
          got.emplace_back(r.start, U16(prefix.substr(r.start, r.end - r.start)));
        }
        SCOPED_TRACE(markdown::toUtf8(prefix));
        ASSERT_EQ(got, markdown::splitStreamSegmentsAt(prefix, html)) << "chunk " << chunk;
      }
    }
  }
}

}  // namespace
