#include <gtest/gtest.h>

#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

TEST(PackageDelimiters, MleftrightEqnoToggle) {
  // A \mleft pairs with the \mright at its own brace level, so the one inside {a \mright)} is
  // passed over and left as it is. Without a partner, or with a partner that lacks its delimiter,
  // \mleft becomes a plain \left. \eqno collects its tag up to the row end or the end of input.
  // Decimal 65, x41 and U+0041 name the same character, since 65 is hexadecimal 41.
  const GoldenCase cases[] = {
      {"\\mleft( x \\mright)", "\\mathopen{}\\mathclose{\\left( x \\right)}"},
      {"\\mleft( {a \\mright)} \\mright)",
       "\\mathopen{}\\mathclose{\\left( {a \\mright)} \\right)}"},
      {"\\mleft( a \\mleft[ b \\mright] \\mright)",
       "\\mathopen{}\\mathclose{\\left( a \\mathopen{}\\mathclose{\\left[ b \\right]} \\right)}"},
      {"\\mleft( x", "\\left( x"},
      {"\\mleft( x \\mright", "\\left( x \\right"},
      {"\\mleftright\\left( x \\right)", "\\mathopen{}\\mathclose{\\left( x \\right)}"},
      {"\\mleftright\\mleftrightrestoredefault\\left( x \\right)", "\\left( x \\right)"},
      {"x\\eqno(1)", "x\\tag*{$(1)$}"},
      {"x\\leqno(1)", "x\\tag*{$(1)$}"},
      {"\\eqno{(1)}", "\\tag*{${(1)}$}"},
      {"a \\eqno (1) \\\\ b", "a \\tag*{$(1) $}\\\\ b"},
      {"\\eqno", "\\tag*{$$}"},
      {"\\toggle{a}{b}{c}\\endtoggle", "{a}"},
      {"\\toggle{a}x", "{a}x"},
      {"\\unicode{65}\\unicode{x41}\\unicode{U+0041}", "\\char\"41\\char\"41\\char\"41"},
      {"\\unicode[x][y]{0X3b1}", "\\char\"3B1"},
  };
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    std::string got = r.text();
    // \char in the harness becomes the character itself.
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
    // The expected source goes through the expander too, so that \char turns into its character on
    // both sides. It must therefore hold nothing that expands any further than intended.
    PackageExpansion want(c.output);
    EXPECT_EQ(got, want.text()) << c.input;
  }
}

TEST(PackageDelimiters, UnicodeRefusesCodesOutsideUnicodeScalars) {
  struct Row {
    const char* input;
    const char* code;
  };
  // 0x110000 is one past the last code point, 0x10FFFF. The very long numbers do not fit in 64
  // bits and must be refused, not wrapped round to some valid code.
  const Row rows[] = {
      {"\\unicode{0x110000}", "invalidCharacter"},
      {"\\unicode{-5}", "invalidCharacter"},
      {"\\unicode{x123456789ABCDEF0123456789}", "invalidCharacter"},
      {"\\unicode{99999999999999999999999}", "invalidCharacter"},
      {"\\unicode{abc}", "invalidCharacter"},
      // Surrogates are code points but no characters: \char refuses them.
      {"\\unicode{xD800}", "invalidChar"},
      {"\\unicode{U+DFFF}", "invalidChar"},
  };
  for (const auto& row : rows) {
    PackageExpansion r(row.input);
    std::string out = r.text();
    EXPECT_EQ(r.codes(), std::vector<std::string>{row.code}) << row.input;
    EXPECT_EQ(out, "") << row.input;
  }
  PackageExpansion msg("\\unicode{-5}");
  msg.drain();
  EXPECT_EQ(msg.messages(), "Invalid character code '-5' for \\unicode\n");
  // An argument cut off by the end of input prints nothing but is not reported either, unlike a
  // complete argument with a wrong value.
  PackageExpansion cut("\\unicode{12");
  EXPECT_EQ(cut.text(), "");
  EXPECT_TRUE(cut.diagnostics.empty());
}

}  // namespace
}  // namespace zeph::latex
