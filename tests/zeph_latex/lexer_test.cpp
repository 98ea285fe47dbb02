#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

#include "test_text.h"
#include "zeph_latex/front/lexer.h"

using namespace zeph::latex;

namespace {

// One token as "W\alpha[0,6)": W control word, S control symbol, C character, _ space, V verb.
std::string describe(const Token& t) {
  static const char kinds[] = {'W', 'S', 'C', '_', 'V', 'E'};
  std::string s(1, kinds[static_cast<int>(t.kind)]);
  s += utf8(t.text) + "[" + std::to_string(t.span.start) + "," + std::to_string(t.span.end) + ")";
  if (t.unterminated) s += "!";
  return s;
}

std::vector<std::string> lex(const std::u16string& text, bool paragraphs = false,
                             bool halve = false) {
  Lexer lexer(text, paragraphs, halve);
  std::vector<std::string> out;
  for (const Token& t : lexer.tokenize()) out.push_back(describe(t));
  return out;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(Lexer, ReadsTexTokens) {
  struct Case {
    std::u16string input;
    bool paragraphs, halve;
    Tokens expected;
  };
  const Case cases[] = {
      {u"\\alpha  x", false, false, {"W\\alpha[0,6)", "Cx[8,9)"}},
      {u"a\n\nb", true, false, {"Ca[0,1)", "W\\par[1,3)", "Cb[3,4)"}},
      {u"a\n\nb", false, false, {"Ca[0,1)", "_ [1,3)", "Cb[3,4)"}},
      // The comment resets the line-feed count: only the last line feed counts.
      {u"a\n%c\n\nb", true, false, {"Ca[0,1)", "_ [1,6)", "Cb[6,7)"}},
      {u"\\ \n  x", false, false, {"S\\ [0,5)", "Cx[5,6)"}},
      {u"\\ \n\nx", false, false, {"S\\ [0,3)", "_ [3,4)", "Cx[4,5)"}},
      {u"\\\\x", false, false, {"S\\\\[0,2)", "Cx[2,3)"}},
      {u"\\\\frac{1}", false, true, {"W\\frac[0,6)", "C{[6,7)", "C1[7,8)", "C}[8,9)"}},
      {u"a\\\\\\\\b", false, true, {"Ca[0,1)", "S\\\\[1,5)", "Cb[5,6)"}},
      {u"x\\", false, false, {"Cx[0,1)", "W\\[1,2)"}},
      {u"\\verb|a b|c", false, false, {"V\\verb|a b|[0,10)", "Cc[10,11)"}},
      {u"\\verb*|x|", false, false, {"V\\verb*|x|[0,9)"}},
      {u"\\verb|ab", false, false, {"V\\verb|ab[0,8)!"}},
      {u"\\verb", false, false, {"V\\verb[0,5)!"}},
      // A control word swallows the white space and comments after it, never a \par.
      {u"\\to %c\n\n  y", true, false, {"W\\to[0,3)", "Cy[10,11)"}},
      {u"\\{\\,\\$ ", false, false, {"S\\{[0,2)", "S\\,[2,4)", "S\\$[4,6)", "_ [6,7)"}},
      // A character is one grapheme, but never swallows a special character.
      {u"a\u0305b", false, false, {"Ca\u0305[0,2)", "Cb[2,3)"}},
      {u"\U0001F44D\U0001F3FDx", false, false, {"C\U0001F44D\U0001F3FD[0,4)", "Cx[4,5)"}},
      {u"\U0001F1E7\U0001F1F7\U0001F1E7",
       false,
       false,
       {"C\U0001F1E7\U0001F1F7[0,4)", "C\U0001F1E7[4,6)"}},
      {u"\U0001F468\u200D\U0001F469", false, false, {"C\U0001F468\u200D\U0001F469[0,5)"}},
      {u"a{", false, false, {"Ca[0,1)", "C{[1,2)"}},
      {u"\u0915\u094D\u0937x", false, false, {"C\u0915\u094D\u0937[0,3)", "Cx[3,4)"}},
      {u"\\\u00E9x", false, false, {"S\\\u00E9[0,2)", "Cx[2,3)"}},
      {u"%", false, false, {}},
      {u"x% no line feed", false, false, {"Cx[0,1)"}},
      {u"%a\n  %b\n x", false, false, {"Cx[9,10)"}},
      {u"", false, false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lex(c.input, c.paragraphs, c.halve), c.expected) << utf8(c.input);
}

TEST(Lexer, KeepsGivingEndOfInput) {
  Lexer lexer(u"x ");
  EXPECT_EQ(lexer.next().text, u"x");
  EXPECT_EQ(lexer.next().kind, TokenKind::space);
  for (int i = 0; i < 3; ++i) {
    const Token t = lexer.next();
    EXPECT_EQ(t.kind, TokenKind::eof);
    EXPECT_EQ(t.span, SourceSpan(2, 2));
    EXPECT_EQ(t.toString(), u"<EOF>");
  }
}

TEST(Lexer, LongGraphemesAreCutAtTheWindow) {
  std::u16string text = u"a";
  for (int i = 0; i < 100; ++i) text += u'\u0301';
  Lexer lexer(text);
  const Token t = lexer.next();
  EXPECT_EQ(t.span, SourceSpan(0, 64));
  EXPECT_EQ(lexer.next().span, SourceSpan(64, 101));  // the rest of the marks form one more cluster
}

TEST(Token, EqualityIgnoresSpansAndFlags) {
  const Token a(TokenKind::character, u"x", SourceSpan(0, 1));
  const Token b(TokenKind::character, u"x", SourceSpan(5, 6));
  EXPECT_EQ(a, b);
  const Token relax(TokenKind::controlWord, u"\\relax", SourceSpan(0, 6));
  EXPECT_EQ(relax.asNoexpand(), relax);
  EXPECT_TRUE(relax.asNoexpand().noexpand);
  EXPECT_EQ(relax.asNoexpand().span, relax.span);
  EXPECT_FALSE(a == Token(TokenKind::controlWord, u"x", SourceSpan()));
  EXPECT_EQ(a.withSpan(SourceSpan(3, 4)).span, SourceSpan(3, 4));
  EXPECT_TRUE(relax.isControl());
  EXPECT_FALSE(a.isControl());
  std::unordered_set<Token> set{a, b, relax};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(toString(TokenKind::controlWord), "TokenKind.controlWord");
}

// The inline cut of lone characters and spaces must stop wherever the long way reads more: a
// mark after a plain character, more white space or a comment after a space.
TEST(Lexer, ShortCutsStopWhereTheLongWayReadsMore) {
  struct Case {
    std::u16string input;
    bool paragraphs;
    Tokens expected;
  };
  const Case cases[] = {
      {u"{\u0301}", false, {"C{[0,1)", "C\u0301[1,2)", "C}[2,3)"}},
      {u"b\u0301^", false, {"Cb\u0301[0,2)", "C^[2,3)"}},
      {u"a %c\nb", false, {"Ca[0,1)", "_ [1,5)", "Cb[5,6)"}},
      {u"a \u0301", false, {"Ca[0,1)", "_ [1,2)", "C\u0301[2,3)"}},
      {u"x \t\ny", true, {"Cx[0,1)", "_ [1,4)", "Cy[4,5)"}},
      {u"x \n\ny", true, {"Cx[0,1)", "W\\par[1,4)", "Cy[4,5)"}},
      {u"x ", false, {"Cx[0,1)", "_ [1,2)"}},
      {u" \\a", false, {"_ [0,1)", "W\\a[1,3)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lex(c.input, c.paragraphs), c.expected) << utf8(c.input);
}

// A lexer over borrowed text reads it in place; a copy of an owning lexer reads its own copy,
// so it outlives the original and resumes where the original stood.
TEST(Lexer, BorrowedAndCopiedTextStayReadable) {
  const std::u16string text = u"\\alpha x";
  Lexer borrowed(Lexer::Borrow{}, text);
  EXPECT_EQ(borrowed.text().data(), text.data());
  EXPECT_EQ(describe(borrowed.next()), "W\\alpha[0,6)");
  std::optional<Lexer> copy;
  {
    Lexer owner(u"ab\\b c");  // short enough to sit inside the lexer itself
    EXPECT_EQ(describe(owner.next()), "Ca[0,1)");
    copy.emplace(owner);
    Lexer assigned(u"z");
    assigned = owner;
    EXPECT_EQ(describe(assigned.next()), "Cb[1,2)");
  }
  EXPECT_EQ(describe(copy->next()), "Cb[1,2)");
  EXPECT_EQ(describe(copy->next()), "W\\b[2,4)");
  Lexer borrowedCopy(borrowed);
  EXPECT_EQ(borrowedCopy.text().data(), text.data());
  EXPECT_EQ(describe(borrowedCopy.next()), "Cx[7,8)");
}

// Token texts cross from inline to heap storage at every length around the inline width; copies,
// moves and appends of their own units keep every unit (a stale buffer shows under ASan).
TEST(TokenText, KeepsItsUnitsAcrossStorageChanges) {
  for (std::size_t n = 0; n <= 2 * TokenText::kInline + 2; ++n) {
    std::u16string expected;
    TokenText t;
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t c = static_cast<char16_t>(u'a' + i % 26);
      t.push_back(c);
      expected.push_back(c);
    }
    ASSERT_EQ(t, expected) << n;
    ASSERT_EQ(t.size(), n);

    TokenText copy(t);
    TokenText moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved, expected) << n;

    TokenText shortOne(u"\\x");
    shortOne = moved;  // over an inline text
    EXPECT_EQ(shortOne, expected) << n;
    TokenText longOne(std::u16string(40, u'z'));
    longOne = moved;  // over a heap text
    EXPECT_EQ(longOne, expected) << n;
    longOne = std::move(shortOne);
    EXPECT_EQ(longOne, expected) << n;

    // Its own units appended, the buffer growing under them.
    TokenText doubled(t);
    doubled.append(doubled.data(), doubled.size());
    EXPECT_EQ(doubled, expected + expected) << n;
    TokenText reserved(t);
    reserved.reserve(3 * n + 1);
    reserved += t;
    EXPECT_EQ(reserved.view(), expected + expected) << n;
  }
}

TEST(TokenText, ReadsLikeItsString) {
  const Token t(TokenKind::controlWord, u"\\frac", SourceSpan(0, 5));
  EXPECT_TRUE(t.text == u"\\frac");
  EXPECT_TRUE(std::u16string(u"\\frac") == t.text);
  EXPECT_TRUE(t.text != std::u16string_view(u"\\fra"));
  EXPECT_EQ(u"a" + t.text + u"b", u"a\\fracb");
  EXPECT_EQ(t.text.substr(1), u"frac");
  EXPECT_EQ(t.text.find(u'r'), 2u);
  EXPECT_EQ(t.text.compare(0, 3, u"\\fr"), 0);
  EXPECT_TRUE(t.text.starts_with(u"\\f") && t.text.ends_with(u'c'));
  const std::u16string s = t.text;
  EXPECT_EQ(s, u"\\frac");
  EXPECT_EQ(std::hash<Token>()(t), std::hash<Token>()(Token(TokenKind::controlWord, s, {})));
  EXPECT_LT(Token(TokenKind::character, u"a", {}).text, Token(TokenKind::character, u"b", {}).text);
}
