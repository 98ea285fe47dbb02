// Grammar compilation: includes, pattern checks, group renumbering, keyword tables.
#include <gtest/gtest.h>

#include "engine/compiler.h"
#include "engine/regex_util.h"
#include "highlight_test_util.h"

namespace zeph::highlight {
namespace {

using namespace zeph::highlight::testing;

// Returns the message of the fault, or "" when the root state compiles. Only the root is compiled,
// so a fault inside a region does not show up here.
std::string grammarError(const Grammar& g) {
  try {
    CompiledGrammar::of(g).root();
  } catch (const GrammarException& e) {
    EXPECT_EQ(e.grammar(), g.name);
    return e.message();
  }
  return "";
}

TEST(Includes, ResolveAgainstTheGrammarAndReportFaults) {
  // At the root, "$self" would put the root list inside itself.
  auto selfAtRoot = grammar("a", {token("x"), include("$self")});
  EXPECT_EQ(grammarError(*selfAtRoot), "include cycle through \"$self\"");

  auto unknown = grammar("b", {include("nope")});
  EXPECT_EQ(grammarError(*unknown), "unknown include \"nope\"");

  // The root includes "one", "one" includes "two", and "two" returns to "one"; the message names
  // the include that closes the circle.
  auto cycle = grammar("c", {include("one")});
  cycle->repository["one"] = {include("two")};
  cycle->repository["two"] = {token("y"), include("one")};
  EXPECT_EQ(grammarError(*cycle), "include cycle through \"one\"");

  // Using a list twice side by side is no cycle, and the repeats are not merged: each include adds
  // its own alternative.
  auto twice = grammar("d", {include("k"), include("k")});
  twice->repository["k"] = {token("k", "keyword")};
  EXPECT_EQ(grammarError(*twice), "");
  EXPECT_EQ(CompiledGrammar::of(*twice).root().alternatives.size(), 2u);

  auto bad = grammar("e", {token("a(")});
  std::string msg = grammarError(*bad);
  // rfind with position 0 tests for a prefix. The rest of the message is left open, since it
  // describes the syntax error itself.
  EXPECT_EQ(msg.rfind("invalid pattern /a(/: ", 0), 0u) << msg;
}

// The region's content is a state of its own, so "$self" there does not expand into the list being
// built. Both delimiters carry the region's scope, and each nested level adds another "paren".
TEST(Includes, SelfInsideARegionIsFine) {
  auto g =
      grammar("f", {region("\\(", "\\)", "paren", {include("$self")}), token("\\d+", "number")});
  Tokens t = highlightTokens(*g, "(1(2))");
  EXPECT_EQ(t, (Tokens{"(=paren", "1=paren number", "(=paren paren", "2=paren paren number",
                       ")=paren paren", ")=paren"}));
}

TEST(Faults, RaiseWhenTheStateIsFirstCompiled) {
  // The faulty rule sits in a region: text that never enters it highlights fine.
  auto g = grammar("g", {region("<", ">", "tag", {token("[", "bad")}), token("\\w+", "word")});
  Highlighter h(LanguageRegistry{LanguageRegistry::Empty{}});
  EXPECT_NO_THROW(h.highlight(u"plain words", *g));
  try {
    // The "<" enters the region, which compiles its inner state and meets the bad pattern "[".
    h.highlight(u"a <b>", *g);
    FAIL() << "expected a GrammarException";
  } catch (const GrammarException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("GrammarException(g): invalid pattern /[/: ", 0), 0u)
        << e.what();
  }
}

TEST(RegexUtil, ShiftBackrefs) {
  struct Case {
    const char16_t* in;
    int shift;
    const char16_t* out;
  };
  // Only real back references move. "\12" is read as one number and becomes "\13"; a digit after
  // an escaped backslash, or a reference inside a character class, stays. An escaped "]" does not
  // end the class, and a trailing backslash is kept.
  const Case cases[] = {
      {u"(a)\\1", 4, u"(a)\\5"},           {u"[\\1]\\1", 2, u"[\\1]\\3"}, {u"\\12x", 1, u"\\13x"},
      {u"\\d\\\\1", 3, u"\\d\\\\1"},       {u"a\\", 2, u"a\\"},           {u"(a)\\1", 0, u"(a)\\1"},
      {u"[\\]\\1]\\1", 1, u"[\\]\\1]\\2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shiftBackrefs(c.in, c.shift), c.out) << toU8(c.in);
  }
}

// Each alternative is wrapped in a group of its own. The first takes group 1 and its two captures
// 2 and 3, so the second starts at 4 and its capture is 5; "\1" shifted by 4 becomes "\5".
TEST(RegexUtil, CombinedExpressionRenumbersTheSecondAlternative) {
  auto g = grammar("h", {token("(a)(b)"), token("(x)\\1", "pair")});
  CompiledState& s = CompiledGrammar::of(*g).root();
  ASSERT_EQ(s.alternatives.size(), 2u);
  EXPECT_EQ(s.alternatives[0]->group, 1);
  EXPECT_EQ(s.alternatives[1]->group, 4);
  EXPECT_EQ(s.regExp->source(), u"((a)(b))|((x)\\5)");
  std::u16string text = u"ab xx";
  // The search starts at the space, and "xx" matches from 3. Compared by address, matched() must
  // return the second alternative itself.
  auto m = s.regExp->search(text, 2);
  ASSERT_TRUE(m);
  EXPECT_EQ(&s.matched(*m, text), s.alternatives[1].get());
  EXPECT_EQ(m->start(), 3);
}

// Text put in for a reference is escaped, so "E.O(F" matches literally. A reference without text
// vanishes, while "\d" and a trailing backslash are left alone.
TEST(RegexUtil, SubstituteBeginRefs) {
  auto texts = [](int k) -> std::optional<std::u16string_view> {
    if (k == 3) return u"E.O(F";
    return std::nullopt;
  };
  EXPECT_EQ(substituteBeginRefs(u"^\\t*\\3$", texts), u"^\\t*E\\.O\\(F$");
  EXPECT_EQ(substituteBeginRefs(u"\\1\\d\\", texts), u"\\d\\");
  EXPECT_EQ(substituteBeginRefs(u"plain", texts), u"plain");
}

TEST(Keywords, CaseAndLaterScopes) {
  auto kw = std::make_shared<KeywordRule>();
  // "print" stands under both scopes, and the later one, "function", wins.
  kw->keywords = {{"keyword", {"select", "print"}}, {"function", {"print"}}};
  kw->wordPattern = "[A-Za-z_]\\w*";
  kw->fallback = {token("[A-Z]\\w*", "type")};
  auto ci = grammar("sql", {kw});
  ci->caseInsensitive = true;
  EXPECT_EQ(highlightTokens(*ci, "SELECT Select select print"),
            (Tokens{"SELECT=keyword", " ", "Select=keyword", " ", "select=keyword", " ",
                    "print=function"}));
  // The same rule object now serves a case-sensitive grammar, so folding depends on the grammar.
  // "SELECT" is no keyword here and falls to the type pattern; "foo" matches neither and joins the
  // space before it.
  auto cs = grammar("cs", {kw});
  EXPECT_EQ(highlightTokens(*cs, "SELECT select Foo foo"),
            (Tokens{"SELECT=type", " ", "select=keyword", " ", "Foo=type", " foo"}));
}

TEST(Keywords, HashFoldsOnlyAsciiCapitals) {
  std::u16string a = u"Select", b = u"select", c = u"SELECT";
  // The two numbers are the start and the exclusive end of the hashed range, so a word can be
  // hashed in place within a longer text.
  uint32_t h = CompiledKeywords::hash(b, 0, 6, false);
  EXPECT_EQ(CompiledKeywords::hash(a, 0, 6, true), h);
  EXPECT_EQ(CompiledKeywords::hash(c, 0, 6, true), h);
  EXPECT_NE(CompiledKeywords::hash(a, 0, 6, false), h);
  std::u16string one = u"aA";
  EXPECT_EQ(CompiledKeywords::hash(one, 0, 1, false), 0xe40c292cu);  // FNV-1a of "a"
  // Hashes the "A" at index 1 with folding and gets the value of "a": the result does not depend
  // on where the word stands.
  EXPECT_EQ(CompiledKeywords::hash(one, 1, 2, true), 0xe40c292cu);
}

// With no rules there is nothing to search for, so both pointers are null and code using a state
// has to allow for that. The whole text becomes one token without scope.
TEST(CompiledStates, EmptyGrammarHasNoExpression) {
  auto g = grammar("empty", {});
  CompiledState& s = CompiledGrammar::of(*g).root();
  EXPECT_EQ(s.regExp, nullptr);
  EXPECT_EQ(s.dispatch, nullptr);
  EXPECT_EQ(highlightTokens(*g, "anything at all"), (Tokens{"anything at all"}));
  EXPECT_EQ(toString(AlternativeKind::keyword), "AlternativeKind.keyword");
}

}  // namespace
}  // namespace zeph::highlight
