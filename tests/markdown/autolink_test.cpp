/*
 * Checks how bare and angle-bracketed links are found in UTF-16 text and what target each one
 * gets. Most cases go through the scanner, whose segments are flattened into one string so that a
 * table row can state the whole result. The two recognisers under it are also called directly, to
 * pin which candidates they refuse and how they split off trailing punctuation.
 */
#include <gtest/gtest.h>

#include "markdown/autolink.h"

using markdown::AutolinkSegment;
using markdown::U16;
namespace al = markdown::autolink_md;

namespace {

// Segments are joined with a bar; a link prints as [text->target] and plain text prints bare. Cuts
// between segments are therefore part of what a row checks.
std::string show(const std::vector<AutolinkSegment>& segs) {
  std::string out;
  for (auto& s : segs) {
    if (!out.empty()) out += "|";
    if (s.target)
      out += "[" + markdown::toUtf8(s.text) + "->" + markdown::toUtf8(*s.target) + "]";
    else
      out += markdown::toUtf8(s.text);
  }
  return out;
}

struct ScanCase {
  const char16_t* text;
  const char* expected;
};

class AutolinkScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(AutolinkScan, Segments) {
  EXPECT_EQ(show(markdown::autolinkSegments(GetParam().text, markdown::MarkdownScope::content)),
            GetParam().expected);
}

const ScanCase kScans[] = {
    {u"veja www.a.b.", "veja |[www.a.b->http://www.a.b]|."},
    {u"(ver ftp://a.b)", "(ver ftp://a.b)"},
    {u"abc.www.a.b", "abc.www.a.b"},
    {u"x_mailto:a@b.c", "x_|[mailto:a@b.c->mailto:a@b.c]"},
    {u"<mailto:a@b.c>", "[mailto:a@b.c->mailto:a@b.c]"},
    {u"<a@b.c>", "[a@b.c->mailto:a@b.c]"},
    {u"< a@b.c>", "< |[a@b.c->mailto:a@b.c]|>"},
    {u"a@b", "a@b"},
    {u"a@b.c", "[a@b.c->mailto:a@b.c]"},
    {u"plain prose only", "plain prose only"},
    {u"see https://x.org/a_(b) now", "see |[https://x.org/a_(b)->https://x.org/a_(b)]| now"},
    {u"HTTP://EX.COM/x, ok", "[HTTP://EX.COM/x->HTTP://EX.COM/x]|, ok"},
    {u"", ""},
};

// Makes each row a test of its own, so one failure does not hide the others.
INSTANTIATE_TEST_SUITE_P(Autolink, AutolinkScan, ::testing::ValuesIn(kScans));

TEST(AutolinkScan, OnlyInLinkScopes) {
  using markdown::MarkdownScope;
  // Text inside a link's label stays plain, which avoids a link within a link.
  EXPECT_EQ(show(markdown::autolinkSegments(u"www.a.b", MarkdownScope::linkLabel)), "www.a.b");
  EXPECT_EQ(show(markdown::autolinkSegments(u"www.a.b", MarkdownScope::tableCell)),
            "[www.a.b->http://www.a.b]");
  EXPECT_FALSE(markdown::mayHoldLink(u"no link here"));
  // A quick hint that ignores case: true here although no domain follows, so it does not promise a
  // link.
  EXPECT_TRUE(markdown::mayHoldLink(u"WwW."));
}

struct BareCase {
  const char16_t* candidate;
  bool accepted;
  const char16_t* target;
  const char16_t* trailing;
};

// An unbalanced closing parenthesis, a final dot or an entity goes to trailing, while a balanced
// pair stays in the link. An underscore is refused in the last two domain labels, as in a.b_c.d,
// but accepted further left, as in x_y.b.c.
TEST(AutolinkRecognisers, Bare) {
  const BareCase cases[] = {
      {u"a.b).", true, u"http://a.b", u")."},
      {u"a.b/x_(y)", true, u"http://a.b/x_(y)", u""},
      {u"me@a.b.", true, u"mailto:me@a.b", u"."},
      {u"a.b&amp;", true, u"http://a.b", u"&amp;"},
      {u"a.b;", false, u"", u""},
      {u"HTTP://a.b", true, u"HTTP://a.b", u""},
      {u"ftp://a.b", false, u"", u""},
      {u"a.b:80", false, u"", u""},
      {u"https://a.b_c.d", false, u"", u""},
      {u"https://x_y.b.c", true, u"https://x_y.b.c", u""},
      {u"mailto:nome", true, u"mailto:nome", u""},
      {u"xmpp:nome", true, u"xmpp:nome", u""},
      {u"mailto:a@b", false, u"", u""},
      {u"a@b", false, u"", u""},
      {u"www.a.b", true, u"http://www.a.b", u""},
      {u"...", false, u"", u""},
  };
  for (auto& c : cases) {
    auto r = al::parseBare(c.candidate);
    // An assertion that stops the test, because r is dereferenced below whenever acceptance is
    // expected.
    ASSERT_EQ(r.has_value(), c.accepted) << markdown::toUtf8(c.candidate);
    if (!r) continue;
    EXPECT_EQ(r->target, c.target);
    EXPECT_EQ(r->trailing, c.trailing);
    // Label and trailing together must give back the candidate, so no character is lost or
    // repeated.
    EXPECT_EQ(r->label + r->trailing, c.candidate);
  }
}

TEST(AutolinkRecognisers, Angle) {
  EXPECT_EQ(al::parseAngle(u"<https://a>")->target, u"https://a");
  EXPECT_EQ(al::parseAngle(u"<a@b.c>")->target, u"mailto:a@b.c");
  // An unlisted scheme such as "x:" is not kept as a scheme; the whole content gets the mailto
  // prefix.
  EXPECT_EQ(al::parseAngle(u"<x:y>")->target, u"mailto:x:y");
  EXPECT_EQ(al::parseAngle(u"<a@b.c>")->label, u"a@b.c");
  EXPECT_FALSE(al::parseAngle(u"<>"));
  // The path and query after the domain do not count against it. A domain needs a dot and no empty
  // label between dots.
  EXPECT_TRUE(al::isValidDomain(u"a.b/c?d"));
  EXPECT_FALSE(al::isValidDomain(u"a"));
  EXPECT_FALSE(al::isValidDomain(u"a..b"));
}

}  // namespace
