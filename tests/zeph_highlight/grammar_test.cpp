// Rule templates: the patterns they stand for and how grammars written with them scan.
#include <gtest/gtest.h>

#include "highlight_test_util.h"
#include "zeph_highlight/blocks.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

// Checks rule templates from two sides: the regex text that expand() gives for one template, and
// the tokens that come out when a grammar made of templates scans short strings. A small factory
// default-constructs a template and lets a lambda fill it in, so each test names just the fields
// it sets. The fixture rebuilds one shared grammar before each of its tests, and the order of the
// rules in it decides part of what the scans expect. The last test covers equality and the text
// forms of the plain data types.
template <class T>
std::shared_ptr<T> make(std::function<void(T&)> init) {
  auto t = std::make_shared<T>();
  init(*t);
  return t;
}

// The cast is unchecked, so this suits only a list whose single rule is a TokenRule. The result
// refers to a rule held by the list; with a temporary list, read it within the same expression.
const TokenRule& onlyToken(const RuleList& l) {
  EXPECT_EQ(l.size(), 1u);
  return static_cast<const TokenRule&>(*l[0].get());
}

TEST(Templates, ExpandToTheirPatterns) {
  auto lc = make<LineComment>([](auto& t) {
    t.token = "#";
    t.scope = "comment";
    t.spaceBefore = true;
  });
  // The lookbehind tests for a line start or whitespace without consuming it, so the space stays
  // outside the comment token.
  EXPECT_EQ(onlyToken(lc->expand()).pattern, "(?<=^|\\s)#.*$");
  auto ops = make<Operators>([](auto& t) { t.chars = "+-*/=^]"; });
  // Inside a character class "-", "^" and "]" have a meaning of their own and must come out
  // escaped; "+", "*", "/" and "=" may stay as they are.
  EXPECT_EQ(onlyToken(ops->expand()).pattern, "[+\\-*/=\\^\\]]+");
  auto ann = make<Annotation>([](auto&) {});
  EXPECT_EQ(onlyToken(ann->expand()).pattern, "@[A-Za-z_][\\w.]*");
  auto pre = make<Preprocessor>([](auto& t) { t.marker = "#"; });
  // The body takes either a character that is neither newline nor backslash, or a backslash with
  // whatever follows it. A backslash before a newline therefore carries the directive on to the
  // next line.
  EXPECT_EQ(onlyToken(pre->expand()).pattern,
            "^[ \\t]*#[ \\t]*[A-Za-z_]\\w*(?:[^\\n\\\\]|\\\\[\\s\\S])*");
  auto num = make<Numbers>([](auto& t) {
    t.hex = true;
    t.separator = "_";
    t.suffix = "[uU]?";
  });
  // Each run of digits starts and ends with a digit, so a separator can only stand inside it. The
  // suffix comes before the closing lookahead, which then tests the character after the suffix.
  EXPECT_EQ(onlyToken(num->expand()).pattern,
            "(?<![\\w$.])(?:0[xX][0-9a-fA-F](?:[0-9a-fA-F_]*[0-9a-fA-F])?|(?:[0-9](?:[0-9_]*[0-9])?"
            "(?:\\.[0-9](?:[0-9_]*[0-9])?)?|\\.[0-9](?:[0-9_]*[0-9])?)(?:[eE][+-]?[0-9](?:[0-9_]*"
            "[0-9])?)?)(?:[uU]?)(?![\\w$])");
  auto str = make<QuotedString>([](auto& t) {
    t.quote = "\"\"\"";
    t.noRepeat = true;
    t.multiline = true;
    t.escape = "\\";
    t.scope = "string";
  });
  auto l = str->expand();
  ASSERT_EQ(l.size(), 1u);
  const auto& r = static_cast<const RegionRule&>(*l[0].get());
  EXPECT_EQ(r.begin, "\"\"\"");
  // noRepeat adds the lookahead: in four quotes in a row, the first three are followed by a quote
  // and cannot close the string, so the last three do.
  EXPECT_EQ(r.end, "\"\"\"(?!\")");
  ASSERT_EQ(r.rules.size(), 1u);
  // The escape becomes a rule inside the region that takes the backslash and the next character
  // together, so an escaped quote is consumed before it can count as the end.
  EXPECT_EQ(static_cast<const TokenRule&>(*r.rules[0].get()).pattern, "\\\\[\\s\\S]");
  // Every pattern a template produces is valid for the engine.
  for (const auto& rule : {onlyToken(lc->expand()).pattern, onlyToken(num->expand()).pattern,
                           onlyToken(pre->expand()).pattern, r.end}) {
    // Constructing the RegExp is the whole check, since it throws on a pattern it cannot parse.
    EXPECT_NO_THROW(RegExp(toU16(rule), true, false)) << rule;
  }
}

TEST(Templates, LanguageTemplatesProduceTheirRuleCounts) {
  // Only the number of rules is fixed here. The Perl and Elixir rules are also scanned further
  // down; Ruby's are just counted.
  auto perl = make<PerlQuoteLike>([](auto& t) {
    t.operators = "qw|q";
    t.scope = "string";
  });
  EXPECT_EQ(perl->expand().size(), 9u);
  auto ruby = make<RubyPercentLiteral>([](auto& t) {
    t.letters = "[wW]";
    t.scope = "string";
  });
  EXPECT_EQ(ruby->expand().size(), 7u);
  auto elixir = std::make_shared<ElixirSigils>();
  EXPECT_EQ(elixir->expand().size(), 40u);
}

// One grammar that uses every general template, scanned over the edge cases that matter.
class TemplateGrammar : public ::testing::Test {
 protected:
  void SetUp() override {
    auto hash = make<LineComment>([](auto& t) {
      t.token = "#";
      t.scope = "comment";
      t.spaceBefore = true;
    });
    auto slashes = make<LineComment>([](auto& t) {
      t.token = "//";
      t.scope = "comment";
    });
    auto block = make<BlockComment>([](auto& t) {
      t.begin = "/*";
      t.end = "*/";
      t.nested = true;
      t.scope = "comment";
    });
    auto flat = make<BlockComment>([](auto& t) {
      t.begin = "(*";
      t.end = "*)";
      t.scope = "comment";
    });
    auto interp = make<Interpolation>([](auto& t) {
      t.open = "${";
      t.close = "}";
      t.rules = {token("[a-z]+", "variable")};
    });
    auto dq = make<QuotedString>([&](auto& t) {
      t.quote = "\"";
      t.escape = "\\";
      t.scope = "string";
      // Capturing interp by reference is fine because make() runs the lambda before it returns;
      // the rule list then holds its own shared pointer.
      t.rules = {interp};
    });
    auto sq = make<QuotedString>([](auto& t) {
      t.quote = "'";
      t.doubled = true;
      t.scope = "string";
    });
    auto triple = make<QuotedString>([](auto& t) {
      t.quote = "\"\"\"";
      t.noRepeat = true;
      t.multiline = true;
      t.scope = "string";
    });
    auto nums = make<Numbers>([](auto& t) {
      t.hex = true;
      t.separator = "_";
    });
    auto ops = make<Operators>([](auto& t) { t.chars = "+-*/="; });
    auto pre = make<Preprocessor>([](auto& t) { t.marker = "#"; });
    auto perl = make<PerlQuoteLike>([](auto& t) {
      t.operators = "qw|q";
      t.scope = "string";
    });
    auto sigils = std::make_shared<ElixirSigils>();
    // Where two rules can start at the same place, the one the tests expect to win is listed
    // first: pre before hash for "#define", triple before dq for three quotes, and the comments
    // before ops, which also has "/" among its characters.
    g_ = grammar("templates",
                 {pre, block, flat, slashes, hash, triple, dq, sq, nums, perl, sigils, ops});
  }
  Tokens scan(const std::string& text) { return highlightTokens(*g_, text); }
  std::shared_ptr<Grammar> g_;
};

TEST_F(TemplateGrammar, LineCommentsNeedSpaceBeforeOnlyWhenAsked) {
  // The first "#" follows "b", so it stays plain text; the second follows a space and starts the
  // comment.
  EXPECT_EQ(scan("a#b # c"), (Tokens{"a#b ", "# c=comment"}));
  EXPECT_EQ(scan("\t# 1\n# 2"), (Tokens{"\t", "# 1=comment", "\n", "# 2=comment"}));
  EXPECT_EQ(scan("a//b"), (Tokens{"a", "//b=comment"}));
}

TEST_F(TemplateGrammar, Strings) {
  // With doubled set, two quotes in a row are an escape inside the string, so it runs on to the
  // single quote after "s".
  EXPECT_EQ(scan("'it''s' x"),
            (Tokens{"'it=string", "''=string string.escape", "s'=string", " x"}));
  // A string that is not multiline stops at the line end even when unclosed, and the next line
  // scans normally. "==operator" reads as the text "=" with the scope "operator".
  EXPECT_EQ(scan("\"open\nx = 1"),
            (Tokens{"\"open=string", "\nx ", "==operator", " ", "1=number"}));
  EXPECT_EQ(scan("\"\"\"a\"\"\"\" x"), (Tokens{"\"\"\"a\"\"\"\"=string", " x"}));
  EXPECT_EQ(scan("\"a\\\"b\""), (Tokens{"\"a=string", "\\\"=string string.escape", "b\"=string"}));
}

TEST_F(TemplateGrammar, InterpolationEndsAtTheBalancingBrace) {
  // The bare "{" opens a level of its own, so the first "}" closes that level and only the second
  // ends the interpolation. After it, " d" and the closing quote are plain string again.
  EXPECT_EQ(
      scan("\"${a{b}c} d\""),
      (Tokens{"\"=string", "${=string interpolation", "a=string interpolation variable",
              "{=string interpolation", "b=string interpolation variable", "}=string interpolation",
              "c=string interpolation variable", "}=string interpolation", " d\"=string"}));
}

TEST_F(TemplateGrammar, BlockComments) {
  EXPECT_EQ(scan("/* a /* b */ c */ d"), (Tokens{"/* a /* b */ c */=comment", " d"}));
  EXPECT_EQ(scan("(* a (* b *) c *)"), (Tokens{"(* a (* b *)=comment", " c ", "*=operator", ")"}));
}

TEST_F(TemplateGrammar, Numbers) {
  EXPECT_EQ(scan("1_000 1__0 0xFF_FF 3.5e-2"), (Tokens{"1_000=number", " ", "1__0=number", " ",
                                                       "0xFF_FF=number", " ", "3.5e-2=number"}));
  // A separator cannot end the run; a letter, digit, "_", "$" or "." before it, or a word
  // character or "$" after it, means it is not a number.
  EXPECT_EQ(scan("1_ a1 _1 $1 .5 x.5 1a 1$"), (Tokens{"1_ a1 _1 $1 ", ".5=number", " x.5 1a 1$"}));
}

TEST_F(TemplateGrammar, OperatorsPreprocessorAndQuoteLikes) {
  EXPECT_EQ(scan("a += b"), (Tokens{"a ", "+==operator", " b"}));
  EXPECT_EQ(scan("#define X \\\n  1\nY"), (Tokens{"#define X \\\n  1=meta", "\nY"}));
  // A space may stand before the delimiter, and the inner pair of parentheses is balanced rather
  // than ending the literal. In "xqw" the letter in front keeps the operator from matching.
  EXPECT_EQ(scan("qw (a (b) c) xqw(d)"), (Tokens{"qw (a (b) c)=string", " xqw(d)"}));
  // The letters after the closing delimiter belong to the sigil's token, and the r form gets the
  // scope regexp where S and w get string.
  EXPECT_EQ(scan("~r/a+/iu x"), (Tokens{"~r/a+/iu=regexp", " x"}));
  EXPECT_EQ(scan("~S\"\"\"a\"\"\" ~w(b)"), (Tokens{"~S\"\"\"a\"\"\"=string", " ", "~w(b)=string"}));
}

TEST(EditingSyntaxTest, EqualityAndText) {
  EditingSyntax a{"//", std::make_pair(std::string("/*"), std::string("*/")), "()[]{}", "\"'"};
  EditingSyntax b = a;
  EXPECT_EQ(a, b);
  b.blockComment->second = "*)";
  EXPECT_NE(a, b);
  EXPECT_EQ(
      a.toString(),
      "EditingSyntax(lineComment: //, blockComment: (/*, */), brackets: ()[]{}, quotes: \"')");
  // An unset optional prints as null, while an empty string prints as nothing.
  EXPECT_EQ(EditingSyntax{}.toString(),
            "EditingSyntax(lineComment: null, blockComment: null, brackets: , quotes: )");
  Grammar g;
  g.name = "bash";
  EXPECT_EQ(g.toString(), "Grammar(bash)");
  EXPECT_STREQ(GrammarException("bash", "boom").what(), "GrammarException(bash): boom");
}

}  // namespace
}  // namespace zeph::highlight
