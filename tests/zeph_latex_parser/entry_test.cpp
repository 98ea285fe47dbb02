#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "parse_helpers.h"

namespace zeph::latex::testing {
namespace {

TEST(ParseEntry, EmptySourceGivesEmptyRootAndNothingElse) {
  auto r = parse("");
  EXPECT_TRUE(r.root()->items.empty());
  EXPECT_TRUE(r.diagnostics().empty());
  EXPECT_FALSE(r.tag());
  EXPECT_FALSE(r.tagForm());
  EXPECT_FALSE(r.hasErrors());
}

TEST(ParseEntry, DoubledBackslashesAndTheirLookalikes) {
  const Case cases[] = {
      {R"~(\\frac{1}{2})~",
       R"~((frac num:(row braced (sym text="1" atom="ord")) den:(row braced (sym text="2" atom="ord"))))~",
       "~doubledBackslashes"},
      // A single backslash elsewhere: read as written, the pair is a line break.
      {R"~(\\frac{1}{2} \frac)~",
       R"~((newline) (sym text="f" atom="ord") (sym text="r" atom="ord") (sym text="a" atom="ord") (sym text="c" atom="ord") (row braced (sym text="1" atom="ord")) (row braced (sym text="2" atom="ord")) (frac num:(incomplete) den:(incomplete)))~",
       ""},
      // One letter after the pair never halves.
      {R"~(\\x)~", R"~((newline) (sym text="x" atom="ord"))~", ""},
      // An unknown name after the pair does not qualify.
      {R"~(\\qqqq)~",
       R"~((newline) (sym text="q" atom="ord") (sym text="q" atom="ord") (sym text="q" atom="ord") (sym text="q" atom="ord"))~",
       ""},
  };
  expectCases(cases);
  auto r = parse(R"~(\\frac{1}{2})~");
  ASSERT_EQ(r.diagnostics().size(), 1u);
  EXPECT_EQ(r.diagnostics()[0].span, SourceSpan(0, 6));
  EXPECT_EQ(
      utf8(r.diagnostics()[0].toString()),
      R"~(warning doubledBackslashes at [0, 6): Every backslash is doubled (\\frac); read as single backslashes)~");
}

TEST(ParseEntry, ExpansionLimitEndsTheRootWithOneErrorNode) {
  auto r = parse(R"~(x\def\a{\a}\a)~");
  EXPECT_EQ(dumpRoot(r), R"~((sym text="x" atom="ord") (error code="maxExpand" raw=""))~");
  EXPECT_EQ(codes(r), "maxExpand");
  EXPECT_TRUE(r.hasErrors());
  // Too deep nesting is absorbed where it happens: no error node at the end of the root.
  std::string deep(129, '{');
  auto n = parse(deep + "x" + std::string(129, '}'));
  EXPECT_EQ(codes(n), "maxNesting");
  auto last = n.root()->items.back();
  EXPECT_EQ(last->kind(), "row");
}

TEST(ParseEntry, TopLevelAlignmentParsesAgainAsAlignedWithOnlySecondDiagnostics) {
  auto r = parse(R"~(\alpah & b)~");
  EXPECT_EQ(codes(r), "~implicitAlignment undefinedControlSequence");
  ASSERT_EQ(r.root()->items.size(), 1u);
  EXPECT_EQ(
      utf8(r.root()->items[0]->dump()),
      R"~((array env="aligned" kind="aligned" (tr (row (error code="undefinedControlSequence" raw="\\alpah")) (row (sym text="b" atom="ord")))))~");
  EXPECT_EQ(r.root()->span, SourceSpan(0, 10));
}

TEST(ParseEntry, NodeIdsFollowKindStartAndDepth) {
  auto r = parse("xy");
  EXPECT_EQ(utf8(*r.idOf(*r.root()).id), "row@0:0");
  EXPECT_EQ(utf8(*r.idOf(*r.root()->items[0]).id), "sym@0:1");
  EXPECT_EQ(utf8(*r.idOf(*r.root()->items[1]).id), "sym@1:1");

  // Two symbols from one macro call share a start: the second gets "#2".
  auto m = parse(R"~(\def\ab{xy}\ab)~");
  ASSERT_EQ(m.root()->items.size(), 2u);
  EXPECT_EQ(utf8(*m.idOf(*m.root()->items[0]).id), "sym@11:1");
  EXPECT_EQ(utf8(*m.idOf(*m.root()->items[1]).id), "sym@11:1#2");

  // Same text, same options, same ids.
  auto again = parse(R"~(\def\ab{xy}\ab)~");
  EXPECT_EQ(*again.idOf(*again.root()->items[1]).id, *m.idOf(*m.root()->items[1]).id);

  // The tag is visited after the root, from depth 0.
  auto t = parse(R"~(x\tag{1})~");
  ASSERT_TRUE(t.tag());
  EXPECT_EQ(utf8(*t.idOf(*t.tag()).id), "tag@1:0");
}

TEST(ParseEntry, IdOfAForeignNodeIsAnErrorValue) {
  auto a = parse("x");
  auto b = parse("x");
  auto id = a.idOf(*b.root()->items[0]);
  EXPECT_FALSE(id.id);
  EXPECT_EQ(id.error, "node is not part of this tree");
}

// Nodes share their parse's memory: a part kept after the result is gone, or a tree let go on
// another thread, must stay whole (the sanitiser build catches a block given back too early).
TEST(ParseEntry, NodesOutliveTheirResultAndDieOnAnyThread) {
  NodePtr kept;
  std::u16string whileAlive;
  {
    auto r = parse(R"~(\frac{a+b}{\sqrt{c}} + {x_1}^{2})~");
    kept = r.root()->items[0];
    whileAlive = kept->dump();
  }
  EXPECT_EQ(kept->dump(), whileAlive);
  EXPECT_EQ(kept->kind(), "frac");

  std::vector<NodePtr> roots;
  for (int i = 0; i < 8; ++i) roots.push_back(parse(R"~(\left(\frac{1}{x}\right)^2)~").root());
  std::thread other([moved = std::move(roots)]() mutable { moved.clear(); });
  other.join();
  EXPECT_EQ(parse(R"~(\left(\frac{1}{x}\right)^2)~").root()->items[0]->kind(), "scripts");

  // A top-level & parses again as aligned: the first pass's nodes die while the second pass's
  // memory is current, and a double script drops a partly built node; what is kept survives both.
  NodePtr aligned;
  std::u16string alignedDump;
  {
    auto r = parse(R"~(x^2^3 & y_1 \\ z)~");
    aligned = r.root()->items[0];
    alignedDump = aligned->dump();
  }
  EXPECT_EQ(aligned->kind(), "array");
  std::thread([moved = std::move(aligned), alignedDump]() mutable {
    EXPECT_EQ(moved->dump(), alignedDump);
    moved.reset();
  }).join();
}

// Row lists live in their parse's memory. A copy made after the parse comes from the heap; a
// list taken out of its row and grown on other threads at once stays whole, and keeps that
// memory alive after the tree is gone.
TEST(ParseEntry, RowListsCopiedOrGrownAfterTheParse) {
  RowPtr first, second;
  {
    auto r = parse(R"~({a+b}{c+d})~");
    first = std::dynamic_pointer_cast<const RowNode>(r.root()->items[0]);
    second = std::dynamic_pointer_cast<const RowNode>(r.root()->items[1]);
  }
  ASSERT_TRUE(first && second);
  const NodeList copy = first->items;
  EXPECT_EQ(copy.get_allocator().arena, nullptr);
  ASSERT_NE(first->items.get_allocator().arena, nullptr);

  auto grow = [](RowPtr row) {
    NodeList taken = std::move(const_cast<RowNode&>(*row).items);
    row.reset();
    const NodePtr last = taken.back();
    for (int i = 0; i < 2000; ++i) taken.push_back(last);
    EXPECT_EQ(taken.size(), 2003u);
    EXPECT_EQ(taken[1]->dump(), uR"~((sym text="+" atom="bin"))~");
  };
  std::thread a(grow, std::move(first));
  std::thread b(grow, std::move(second));
  a.join();
  b.join();
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[2]->dump(), uR"~((sym text="b" atom="ord"))~");
}

TEST(ParseEntry, OptionsCompareByValue) {
  ParseOptions a, b;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.macros[u"\\R"] = u"\\mathbb{R}";
  EXPECT_NE(a, b);
  a.macros[u"\\R"] = u"\\mathbb{R}";
  EXPECT_EQ(a.hash(), b.hash());
  b.strict = Strict::ignore;
  EXPECT_NE(a, b);
  EXPECT_EQ(toString(Strict::ignore), "Strict.ignore");
}

TEST(ParseEntry, OptionMacrosAreDefinedBeforeTheParse) {
  ParseOptions o;
  o.macros[u"\\R"] = u"\\mathbb{R}";
  o.macros[u"\\pair"] = u"(#1,#2)";
  auto r = parse(R"~(\R\pair ab)~", o);
  EXPECT_EQ(codes(r), "");
  ASSERT_EQ(r.root()->items.size(), 6u) << dumpRoot(r);
  EXPECT_EQ(r.root()->items[0]->kind(), "font");
}

TEST(ParseEntry, OriginalSpanMapsBackThroughNormalisation) {
  auto r = parse("a\r\nb");
  EXPECT_EQ(r.originalSpan(SourceSpan(2, 3)), SourceSpan(3, 4));
}

// A result lets its tree go with its parse's memory current; parts kept elsewhere, results
// moved over one another and results let go on two threads at once must all stay whole.
TEST(ParseEntry, ResultsLetGoAnywhereWhilePartsAreKept) {
  const char* src = R"~(\frac{a+b}{\sqrt{c}} + \left(x_1^{2}\right))~";
  const std::u16string expected = parse(src).root()->dump();
  std::vector<ParseResult> batches[2];
  std::vector<NodePtr> kept;
  for (int i = 0; i < 16; ++i) {
    ParseResult r = parse(src);
    kept.push_back(r.root()->items[i % 3]);
    batches[i % 2].push_back(std::move(r));
  }
  std::vector<std::u16string> keptDumps;
  for (const auto& k : kept) keptDumps.push_back(k->dump());

  ParseResult target = parse("y");
  target = std::move(batches[0].back());
  batches[0].pop_back();
  EXPECT_EQ(target.root()->dump(), expected);

  std::thread a([moved = std::move(batches[0])]() mutable { moved.clear(); });
  std::thread b([moved = std::move(batches[1])]() mutable { moved.clear(); });
  a.join();
  b.join();
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i]->dump(), keptDumps[i]);
  std::thread([moved = std::move(kept)]() mutable { moved.clear(); }).join();
  EXPECT_EQ(target.root()->dump(), expected);
}

// The doubled reading needs every run of backslashes even, wherever in the text the odd one lies.
TEST(ParseEntry, DoubledReadingDependsOnEveryBackslashRun) {
  const std::pair<const char*, bool> cases[] = {
      {R"~(\\\\)~", false},                            // a doubled line break alone
      {R"~(\\alpha + \\beta \\\\ \\gamma)~", true},    // runs of two and four
      {R"~(x + y + z = 1 \\\\ \\frac{a}{b})~", true},  // the first pair late in the text
      {R"~(\\frac{a}{b} + \\sqrt{2} \\\)~", false},    // an odd run at the very end
      {R"~(\\frac{a}{b} + \\\sqrt{2})~", false},       // an odd run in the middle
      {"x + y + z + w = 1", false},                    // no backslash at all
  };
  for (const auto& [source, doubled] : cases) {
    auto r = parse(source);
    const bool warned =
        std::any_of(r.diagnostics().begin(), r.diagnostics().end(),
                    [](const Diagnostic& d) { return d.code == "doubledBackslashes"; });
    EXPECT_EQ(warned, doubled) << source;
  }
}

// Tokens the parser reads straight from the source still meet the definitions made just before
// them, and lose them when their group ends.
TEST(ParseEntry, TokensReadFromTheSourceMeetTheDefinitionsBeforeThem) {
  const Case cases[] = {
      {R"(\def\a{x}\a)", R"((sym text="x" atom="ord"))", ""},
      {R"(\def~{y}a~b)",
       R"((sym text="a" atom="ord") (sym text="y" atom="ord") (sym text="b" atom="ord"))", ""},
      {R"(a~b)",
       R"((sym text="a" atom="ord") (space kind="nonBreaking" cmd="\\nobreakspace") (sym text="b" atom="ord"))",
       ""},
      {R"(\let\b\frac\b12)",
       R"((frac num:(sym text="1" atom="ord") den:(sym text="2" atom="ord")))", ""},
      {R"(\def\a{\b}\def\b{c}\a)", R"((sym text="c" atom="ord"))", ""},
      {R"(\def\f#1{#1#1}\f z)", R"((sym text="z" atom="ord") (sym text="z" atom="ord"))", ""},
      {R"({\def\q{z}}\q)", R"((row braced) (incomplete partial="\\q"))", ""},
      {R"(\def\q{z}{\def\q{y}\q}\q)",
       R"((row braced (sym text="y" atom="ord")) (sym text="z" atom="ord"))", ""},
  };
  expectCases(cases);
}

// Large trees take several blocks of parse memory, and freed blocks serve later parses on the
// same thread: a block handed on while a tree or a kept part still lives in it would show here
// as a changed dump.
TEST(ParseEntry, BlocksOfFreedTreesServeLaterParsesOnly) {
  std::string big;
  for (int i = 0; i < 900; ++i) big += "x_{" + std::to_string(i % 10) + "}+\\frac{a}{b}-";
  const std::string other = "\\sqrt{" + big + "}";
  const std::u16string bigDump = parse(big).root()->dump();
  const std::u16string otherDump = parse(other).root()->dump();

  auto first = std::make_unique<ParseResult>(parse(big));
  ParseResult second = parse(other);
  NodePtr kept = first->root()->items[7];
  const std::u16string keptDump = kept->dump();
  first.reset();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parse(big).root()->dump(), bigDump);
  EXPECT_EQ(second.root()->dump(), otherDump);
  EXPECT_EQ(kept->dump(), keptDump);

  // Let go on another thread: its blocks stay with that thread and go when it ends.
  std::thread([moved = std::move(second)]() mutable {
    ParseResult gone = std::move(moved);
  }).join();
  EXPECT_EQ(parse(other).root()->dump(), otherDump);
  EXPECT_EQ(kept->dump(), keptDump);
}

// Every node's kind and span, in preorder: "kind[start,end]" joined by blanks.
std::string spans(const ParseResult& r) {
  std::string out;
  std::vector<const MathNode*> stack{r.root().get()};
  while (!stack.empty()) {
    const MathNode* n = stack.back();
    stack.pop_back();
    if (!out.empty()) out += ' ';
    out += std::string(n->kind()) + '[' + std::to_string(n->span.start) + ',' +
           std::to_string(n->span.end) + ']';
    const auto kids = n->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (*it) stack.push_back(it->get());
  }
  return out;
}

// A lone space before a script is passed in the source without a token; a script with no base
// still starts at the space before it, and longer blank runs keep their long way.
TEST(ParseEntry, SpacesBeforeScriptsKeepTheirSpans) {
  const struct {
    const char* source;
    const char* spans;
  } cases[] = {
      {"x ^2", "row[0,4] scripts[0,4] sym[0,1] sym[3,4]"},
      {"x  ^2", "row[0,5] scripts[0,5] sym[0,1] sym[4,5]"},
      {"x \t^2", "row[0,5] scripts[0,5] sym[0,1] sym[4,5]"},
      {"x %c\n^2", "row[0,7] scripts[0,7] sym[0,1] sym[6,7]"},
      {"x '", "row[0,3] scripts[0,3] sym[0,1] row[2,3] sym[2,3]"},
      {"x y", "row[0,3] sym[0,1] sym[2,3]"},
      {"\\label{a} ^2", "row[0,12] scripts[9,12] sym[11,12]"},
      {"x \\label{a} ^2", "row[0,14] sym[0,1] scripts[11,14] sym[13,14]"},
      {"a \\, ^2", "row[0,7] sym[0,1] scripts[2,7] space[2,4] sym[6,7]"},
      {"\\sum \\limits _1", "row[0,15] scripts[0,15] op[0,12] sym[0,4] sym[14,15]"},
  };
  for (const auto& c : cases) EXPECT_EQ(spans(parse(c.source)), c.spans) << c.source;
}

// The end of input is read without lexing once nothing is left: what is still open there ends
// at the source's end, after trailing blanks and comments too.
TEST(ParseEntry, OpenConstructsEndWhereTheSourceEnds) {
  const struct {
    const char* source;
    const char* spans;
  } cases[] = {
      {"{x ", "row[0,3] row[0,3] sym[1,2] unexpectedEnd[3,3]"},
      {"{x %c", "row[0,5] row[0,5] sym[1,2] unexpectedEnd[5,5]"},
      {"{x %", "row[0,4] row[0,4] sym[1,2] unexpectedEnd[4,4]"},
      {"{x~", "row[0,3] row[0,3] sym[1,2] space[2,3] unexpectedEnd[3,3]"},
      {"{\\alpha", "row[0,7] row[0,7] sym[1,7] unexpectedEnd[7,7]"},
      {"x^ %c", "row[0,5] scripts[0,2] sym[0,1] incomplete[2,2] unexpectedEnd[5,5]"},
      {"\\frac{a}", "row[0,8] frac[0,8] row[5,8] sym[6,7] incomplete[8,8] unexpectedEnd[8,8]"},
      {"\\left( x", "row[0,8] leftright[0,8] row[0,8] sym[7,8] unexpectedEnd[8,8]"},
  };
  for (const auto& c : cases) {
    const ParseResult r = parse(c.source, complete());
    std::string all = spans(r);
    for (const auto& d : r.diagnostics())
      all += ' ' + d.code + '[' + std::to_string(d.span.start) + ',' + std::to_string(d.span.end) +
             ']';
    EXPECT_EQ(all, c.spans) << c.source;
  }
}

}  // namespace
}  // namespace zeph::latex::testing
