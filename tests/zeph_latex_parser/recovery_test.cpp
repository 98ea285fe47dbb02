/*
 * Checks what the parser does with wrong, unfinished or runaway input: which diagnostics it gives,
 * and which nodes stand in the tree where something went wrong. The options decide much of this.
 * The strict policy turns some reports into warnings, errors or nothing, and the partial flag
 * decides whether input that stops early is still being typed or is an error. Two tests call
 * LatexParser's spelling helpers directly, and the last ones use macros that never stop expanding.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"
#include "parser/latex_parser.h"

namespace zeph::latex::testing {
namespace {

// The same source runs under the default, ignore and error policies. Only the report differs:
// ~mathSymbolInText, nothing, then mathSymbolInText without the ~. The dumps must be equal, so a
// policy may not be consulted when nodes are built.
TEST(Recovery, StrictPolicyChangesReportsNeverTheTree) {
  ParseOptions err;
  err.strict = Strict::error;
  auto w = parse(R"~(\text{\alpha})~");
  auto i = parse(R"~(\text{\alpha})~", strictOff());
  auto e = parse(R"~(\text{\alpha})~", err);
  EXPECT_EQ(codes(w), "~mathSymbolInText");
  EXPECT_EQ(codes(i), "");
  EXPECT_EQ(codes(e), "mathSymbolInText");
  EXPECT_EQ(dumpRoot(w), dumpRoot(i));
  EXPECT_EQ(dumpRoot(w), dumpRoot(e));
}

TEST(Recovery, SuggestionsTable) {
  const struct {
    const char* name;
    const char* expected;  // "" for none
  } cases[] = {
      {"\\betta", "\\beta"},
      {"\\alpah", "\\alph"},  // \alph and \alpha are both one edit away; the shorter wins
      {"\\sni", "\\ni"},      // four characters: distance 1 only; \ni is shorter than \sin
      {"\\qqqqqqq", ""},
      {"\\fracc", "\\frac"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.name);
    // ASSERT, because diagnostics()[0] is read next and must exist. Each name ends the input,
    // where \alp would pass as unfinished typing, yet these must still be reported.
    ASSERT_EQ(codes(r), "undefinedControlSequence") << c.name;
    std::string msg = utf8(r.diagnostics()[0].message);
    std::string want = std::string("Undefined control sequence: ") + c.name;
    if (*c.expected) want += std::string(" (did you mean ") + c.expected + "?)";
    EXPECT_EQ(msg, want);
  }
}

TEST(Recovery, SuggestionTiesAndDistanceCutOff) {
  std::vector<std::u16string> names{u"\\abcd", u"\\abc", u"\\abce", u"\\xyzw"};
  // \abcx: \abcd and \abce at 1, \abc at 1 and shorter.
  EXPECT_EQ(LatexParser::suggestCommand(u"\\abcx", {&names}), u"\\abc");
  // Equal distance and equal length: the name listed first is expected.
  std::vector<std::u16string> same{u"\\abcd", u"\\abce"};
  EXPECT_EQ(LatexParser::suggestCommand(u"\\abcx", {&same}), u"\\abcd");
  // Three edits away gets nothing even for a long name.
  std::vector<std::u16string> far{u"\\abcdef"};
  EXPECT_FALSE(LatexParser::suggestCommand(u"\\abxyzf", {&far}));
  // Swapping two neighbours counts as one edit; with only insertions, deletions and replacements
  // it would be 2.
  EXPECT_EQ(LatexParser::distance(u"ab", u"ba", 2), 1);
  EXPECT_EQ(LatexParser::distance(u"kitten", u"sitting", 5), 3);
  // The bound passed is 2, and the expected 3 lies above it.
  EXPECT_EQ(LatexParser::distance(u"abc", u"", 2), 3);
}

TEST(Recovery, PartialInputTable) {
  // Under the default options, input that breaks off gives incomplete nodes and no report. The
  // blank in "\alp x" ends the name, so it can no longer grow into \alpha and becomes an error.
  const Case cases[] = {
      {"{x", R"~((row braced incomplete (sym text="x" atom="ord")))~", ""},
      {R"~(\alp)~", R"~((incomplete partial="\\alp"))~", ""},
      {R"~(\alp x)~",
       R"~((error code="undefinedControlSequence" raw="\\alp") (sym text="x" atom="ord"))~",
       "undefinedControlSequence"},
      {R"~(x\fr)~", R"~((sym text="x" atom="ord") (incomplete partial="\\fr"))~", ""},
      {R"~(\left( x)~",
       R"~((leftright left="(" right="." incomplete (row (sym text="x" atom="ord"))))~", ""},
      {R"~(\left( x\rig)~",
       R"~((leftright left="(" right="." incomplete (row (sym text="x" atom="ord") (incomplete partial="\\rig"))))~",
       ""},
      {"x^", R"~((scripts base:(sym text="x" atom="ord") sup:(incomplete)))~", ""},
      {R"~(\sqrt[3)~",
       R"~((sqrt index:(row incomplete (sym text="3" atom="ord")) body:(incomplete)))~", ""},
  };
  expectCases(cases);
  // The same inputs once complete report the end of input.
  EXPECT_EQ(codes(parse("{x", complete())), "unexpectedEnd");
  EXPECT_EQ(codes(parse(R"~(\alp)~", complete())), "undefinedControlSequence");
  EXPECT_EQ(codes(parse("x^", complete())), "unexpectedEnd");
  auto r = parse(R"~(\frac)~", complete());
  // \frac wants two arguments, and each missing one is reported.
  EXPECT_EQ(codes(r), "unexpectedEnd unexpectedEnd");
  EXPECT_EQ(utf8(r.diagnostics()[0].message),
            "Unexpected end of input: expected an argument for \\frac");
}

TEST(Recovery, MacroMadePartialCommandIsNotPartial) {
  // The token's span covers the macro call, whose text differs from the token.
  auto r = parse(R"~(\def\m{\alp}\m)~");
  EXPECT_EQ(codes(r), "undefinedControlSequence");
}

TEST(Recovery, ExpansionLimitGivesOneErrorAndKeepsEarlierTree) {
  auto r = parse(R"~(a+b \def\x{\x\x}\x c)~");
  EXPECT_EQ(codes(r), "maxExpand");
  // The four are a, +, b and the error node; being last, it also shows that the c after the
  // runaway macro is not parsed.
  ASSERT_GE(r.root()->items.size(), 4u);
  EXPECT_EQ(utf8(r.root()->items.back()->dump()), R"~((error code="maxExpand" raw=""))~");
  EXPECT_EQ(utf8(r.root()->items[0]->dump()), R"~((sym text="a" atom="ord"))~");
}

TEST(Recovery, TokenLimitIsReportedOnce) {
  ParseOptions o;
  // Each \x yields ten letters and another \x, so 50 tokens run out after a few expansions.
  o.maxTokens = 50;
  auto r = parse(R"~(\def\x{aaaaaaaaaa\x}\x)~", o);
  EXPECT_EQ(codes(r), "maxTokens");
}

}  // namespace
}  // namespace zeph::latex::testing
