#include <gtest/gtest.h>

#include "harness.h"

namespace zeph::latex {
namespace {

using testing::Expansion;

struct Case {
  const char* input;
  const char* output;
};

TEST(MacroExpander, SubstitutionAndArgumentTable) {
  const Case cases[] = {
      {"\\def\\a#1{[#1]}\\a x", "[x]"},
      {"\\def\\a#1{[#1]}\\a{xy}z", "[xy]z"},
      {"\\def\\a#1{[#1]}{\\a}", "{[]}"},  // "}" gives an empty argument and stays
      {"\\def\\a{##}\\a", "#"},
      {"\\def\\a{#0}\\a", "#0"},
      {"\\def\\a#1.{(#1)}\\a{x}.", "(x)"},          // one group loses its braces
      {"\\def\\a#1.{(#1)}\\a{x}{y}.", "({x}{y})"},  // two groups keep theirs
      {"\\def\\a.#1{(#1)}\\a.z", "(z)"},
      {"\\def\\a#1#{[#1]}\\a x{y}", "[x]{y}"},     // #{ re-inserts the brace
      {"\\def\\a#1#2#3{<#1|#2|#3>}\\a x", "<x|"},  // cut off at the first missing argument
      {"\\def\\a#1#2{<#1|#2>}\\a x{yz", "<x|yz"},  // the argument being typed still shows
      {"\\newcommand\\a[2][d]{(#1,#2)}\\a[o", "(o"},
      {"\\newcommand\\a[2][d]{(#1,#2)}\\a{x}\\a[o]{y}", "(d,x)(o,y)"},
  };
  for (const auto& c : cases) {
    Expansion r(c.input);
    EXPECT_EQ(r.text(), c.output) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(MacroExpander, LeadingDelimiterMismatchLeavesInputInPlace) {
  Expansion r("\\def\\a.#1{(#1)}\\a z");
  EXPECT_EQ(r.text(), "z");
  EXPECT_EQ(r.codes(), std::vector<std::string>{"macroDelimiterMismatch"});
  EXPECT_EQ(r.messages(), "Use of \\a doesn't match its definition\n");
}

TEST(MacroExpander, SelfReferenceEndsWithMaxExpand) {
  Expansion r("\\def\\a{\\a}\\a");
  r.drain();
  EXPECT_EQ(r.limit, "maxExpand");
  EXPECT_EQ(r.expander.expansions(), 1001);
  try {
    Expansion again("\\def\\a{x\\a}\\a");
    again.expander.pop();
    for (;;) again.expander.pop();
  } catch (const LimitExceeded& e) {
    EXPECT_EQ(testing::u8(e.message),
              "Too many macro expansions (limit 1000); the input may contain an infinite loop");
  }
}

TEST(MacroExpander, RecursionThroughPrimitivesEndsAtALimit) {
  // Each of these nests routine calls on the machine stack until the expansion limit stops it.
  for (const char* in :
       {"\\def\\a{\\edef\\b{\\a}}\\a", "\\def\\a{\\csname\\a}\\a", "\\def\\a{\\ifnum\\a}\\a",
        "\\def\\a{\\the\\a}\\a", "\\def\\a{\\numexpr(\\a}\\count1=\\a",
        "\\def\\a{\\uppercase\\a}\\a", "\\loop x\\iftrue\\repeat"}) {
    Expansion r(in);
    r.drain();
    EXPECT_TRUE(r.limit == "maxExpand" || r.limit == "maxNesting") << in << ": " << r.limit;
  }
}

TEST(MacroExpander, RunawayGrowthEndsWithMaxTokens) {
  // Each level doubles the body: far fewer than 1000 expansions reach 500000 tokens.
  // Each expansion makes 2001 tokens, so the token limit comes long before 1000 expansions.
  Expansion r("\\def\\a{" + std::string(2000, 'x') + "\\a}\\a");
  r.drain();
  EXPECT_EQ(r.limit, "maxTokens");
  EXPECT_LT(r.expander.expansions(), 1000);
}

TEST(MacroExpander, DeepNestingInArgumentsIsIterative) {
  std::string s = "\\def\\a#1{}\\a";
  s.append(1000000, '{');
  Expansion r(s);
  EXPECT_EQ(r.text(), "");
  EXPECT_TRUE(r.diagnostics.empty());
  // A million groups opened and closed through the table, as the parser does.
  std::string groups(1000000, '{');
  groups.append(1000000, '}');
  Expansion g(groups);
  EXPECT_EQ(g.drain().size(), 2000000u);
  EXPECT_EQ(g.table.depth(), 1u);
}

TEST(MacroExpander, EndOfInputCanBeReadRepeatedly) {
  Expansion r("");
  EXPECT_EQ(r.expander.peek().kind, TokenKind::eof);
  EXPECT_FALSE(r.expander.atEnd);
  EXPECT_EQ(r.expander.pop().kind, TokenKind::eof);
  EXPECT_TRUE(r.expander.atEnd);
  EXPECT_EQ(r.expander.pop().kind, TokenKind::eof);
}

TEST(MacroExpander, ExpandTokensStopsAtTheEndOfTheList) {
  Expansion r("\\def\\a#1{[#1]}z");
  r.expander.peek();  // runs the \def
  TokenList out = r.expander.expandTokens(lexText(u"q\\a"));
  EXPECT_EQ(testing::render(out), "q[");
  EXPECT_EQ(r.text(), "z");  // the source token was not taken as the argument
}

TEST(MacroExpander, ArgumentReaders) {
  Expansion r(" {ab{c}} [x{]}] {\\foo} y");
  MacroArgument a = r.expander.readArgument();
  EXPECT_EQ(testing::render(a.tokens), "ab{c}");
  EXPECT_FALSE(a.incomplete);
  auto opt = r.expander.readOptionalArgument();
  ASSERT_TRUE(opt);
  EXPECT_EQ(testing::render(opt->tokens), "x{]}");
  auto name = r.expander.readMacroName();
  ASSERT_TRUE(name);
  EXPECT_EQ(testing::u8(name->text), "\\foo");
  EXPECT_FALSE(r.expander.readOptionalArgument());
  Expansion open("{abc");
  MacroArgument b = open.expander.readArgument();
  EXPECT_TRUE(b.incomplete);
  EXPECT_EQ(testing::render(b.tokens), "abc");
}

TEST(MacroExpander, ArgumentsReadAcrossPutBackAndLexedTokens) {
  // The argument starts in tokens put back and ends in the source still to be lexed.
  Expansion r("b}c]d");
  r.expander.pushAll(lexText(u"{a"));
  MacroArgument a = r.expander.readArgument();
  EXPECT_EQ(testing::render(a.tokens), "ab");
  EXPECT_FALSE(a.incomplete);
  EXPECT_EQ(a.end, 2);  // after the source's closing brace
  r.expander.pushAll(lexText(u"[x"));
  auto opt = r.expander.readOptionalArgument();
  ASSERT_TRUE(opt);
  EXPECT_EQ(testing::render(opt->tokens), "xc");
  EXPECT_EQ(opt->end, 4);
  EXPECT_EQ(r.text(), "d");

  // An end token put back ends the argument and stays for the next reader.
  Expansion e("z");
  e.expander.push(Token(TokenKind::eof, u"", SourceSpan(0, 0)));
  e.expander.pushAll(lexText(u"{q"));
  MacroArgument b = e.expander.readArgument();
  EXPECT_TRUE(b.incomplete);
  EXPECT_EQ(testing::render(b.tokens), "q");
  EXPECT_TRUE(e.expander.atEnd);
  EXPECT_EQ(e.expander.peekRaw().kind, TokenKind::eof);
}

}  // namespace
}  // namespace zeph::latex
