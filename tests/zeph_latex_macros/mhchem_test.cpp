/*
 * Tests the chemistry and unit notation at two levels. The converters take a string and return TeX
 * source, and their results are compared character by character. The commands run through the
 * expander, which adds the surrounding groups and splits at alignment marks, and their results are
 * compared as rendered tokens. Further tests feed deep nesting and escaped separators, where the
 * interest lies in finishing and in what must not appear.
 */
#include <gtest/gtest.h>

#include "macros/extensions/package.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;
using testing::u16;
using testing::u8;

// Both converters share this signature, so one helper serves them. Unlike the golden comparison,
// this one does not lex the output, so a changed blank or brace in it fails the test.
void expectConversions(std::u16string (*convert)(std::u16string_view),
                       std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(u8(convert(u16(c.input))), c.output) << c.input;
}

TEST(Mhchem, FormulaConversions) {
  // Position decides what a digit or sign means. In "2H2 + O2" the leading 2 is an amount and gets
  // a thin space, while the 2 after H becomes a subscript. In "Na+ + Cl-" a sign that touches the
  // atom is a charge and the one between blanks is an operator. The first arrow label goes above
  // and the second below, so "[heat][cat]" comes out as [cat]{heat}.
  expectConversions(
      pkg::ceToTex,
      {
          {"H2O", "\\mathrm{H}_{2}\\mathrm{O}"},
          {"2H2 + O2 -> 2H2O",
           "2\\,\\mathrm{H}_{2} + \\mathrm{O}_{2} \\xrightarrow{} 2\\,\\mathrm{H}_{2}\\mathrm{O}"},
          {"Na+ + Cl- -> NaCl",
           "\\mathrm{Na}^{+} + \\mathrm{Cl}^{-} \\xrightarrow{} \\mathrm{NaCl}"},
          {"A <=>[heat][cat] B",
           "\\mathrm{A} \\xrightleftharpoons[\\mathrm{cat}]{\\mathrm{heat}} \\mathrm{B}"},
          {"CuSO4*5H2O", "\\mathrm{CuSO}_{4}\\cdot 5\\mathrm{H}_{2}\\mathrm{O}"},
          {"Cu^2+", "\\mathrm{Cu}^{2+}"},
          {"SO4^2-", "\\mathrm{SO}_{4}^{2-}"},
          {"Fe^{III}", "\\mathrm{Fe}^{\\mathrm{III}}"},
          {"^{227}_{90}Th", "{}^{227}_{90}\\mathrm{Th}"},
          {"Cl^.", "\\mathrm{Cl}^{\\bullet}"},
          {"e-", "\\mathrm{e}^{-}"},
          {"OH-(aq)", "\\mathrm{OH}^{-}(\\mathrm{aq})"},
          {"CH3-CH3", "\\mathrm{CH}_{3}{-}\\mathrm{CH}_{3}"},
          {"Ca(OH)2", "\\mathrm{Ca}(\\mathrm{OH})_{2}"},
          {"H2O(l)", "\\mathrm{H}_{2}\\mathrm{O}(\\mathrm{l})"},
          {"CaCO3 v", "\\mathrm{CaCO}_{3} \\downarrow"},
          {"1/2O2", "\\frac{1}{2}\\,\\mathrm{O}_{2}"},
          {"n/2H2O", "\\frac{\\mathrm{n}}{2}\\,\\mathrm{H}_{2}\\mathrm{O}"},
          {"C\\bond{#}N", "\\mathrm{C}{\\equiv}\\mathrm{N}"},
          {"$x$ H2O", "x \\mathrm{H}_{2}\\mathrm{O}"},
          {"CuSO4*5H2O(s) <=>[\\Delta][-H2O] CuSO4(s) + 5H2O(g)",
           "\\mathrm{CuSO}_{4}\\cdot 5\\mathrm{H}_{2}\\mathrm{O}(\\mathrm{s}) "
           "\\xrightleftharpoons[-\\mathrm{H}_{2}\\mathrm{O}]{\\Delta} "
           "\\mathrm{CuSO}_{4}(\\mathrm{s}) "
           "+ 5\\,\\mathrm{H}_{2}\\mathrm{O}(\\mathrm{g})"},
          {"\\frac{1}{2}H2", "\\frac{1}{2}\\mathrm{H}_{2}"},
          {"H2O'", "\\mathrm{H}_{2}\\mathrm{O}^{\\prime}"},
          {"A <=>> B", "\\mathrm{A} \\xrightequilibrium{} \\mathrm{B}"},
          {"A <--> B", "\\mathrm{A} \\xrightleftarrows{} \\mathrm{B}"},
      });
}

TEST(Mhchem, FormulaEdgeCases) {
  // These rows fix the borders of the rules. A blank after an amount is kept, so "2 H2O" gets no
  // thin space. "^14C" takes just the digits as the mass number. An empty single arrow label
  // counts as absent, but an empty second one stays as []. Braces with words, such as "{Gluconic
  // Acid}", become \text, while "{H2O}" is converted as a formula. Input that ends inside a group
  // or inside $ is converted as far as it goes.
  expectConversions(pkg::ceToTex, {
                                      {"", ""},
                                      {"   ", ""},
                                      {"2", "2"},
                                      {"2 H2O", "2 \\mathrm{H}_{2}\\mathrm{O}"},
                                      {"(aq)", "(\\mathrm{aq})"},
                                      {"(2)H2O", "(2)\\,\\mathrm{H}_{2}\\mathrm{O}"},
                                      {"A^", "\\mathrm{A}^{}"},
                                      {"^14C", "{}^{14}\\mathrm{C}"},
                                      {"Fe^{2+}3", "\\mathrm{Fe}^{2+}{}_{3}"},
                                      {"->", "\\xrightarrow{}"},
                                      {"->[]", "\\xrightarrow{}"},
                                      {"->[a][]", "\\xrightarrow[]{\\mathrm{a}}"},
                                      {"->[a b]", "\\xrightarrow{\\mathrm{a} \\mathrm{b}}"},
                                      {"{Gluconic Acid}", "\\text{Gluconic Acid}"},
                                      {"{H2O}", "{\\mathrm{H}_{2}\\mathrm{O}}"},
                                      {"{}", "{}"},
                                      {"\\bond{?}", "{-}"},
                                      {"\\bond", "{-}"},
                                      {"x_-1", "\\mathrm{x}_{-1}"},
                                      {"x_\u22121", "\\mathrm{x}_{-1}"},
                                      {"}", "}"},
                                      {"(OH", "(\\mathrm{OH}"},
                                      {"{H2", "{\\mathrm{H}_{2}}"},
                                      {"$x", "x"},
                                  });
}

TEST(Mhchem, DeepNestingPassesThroughInsteadOfRecursing) {
  // One level of recursion per brace would use up the stack at this depth.
  std::string deep(5000, '{');
  deep += "H2";
  std::string out = u8(pkg::ceToTex(u16(deep)));
  // A converted formula would read \mathrm{H}_{2}, so finding the plain "H2" shows that text
  // nested too deeply is passed on unchanged.
  EXPECT_NE(out.find("H2"), std::string::npos);
  std::string brackets(5000, '(');
  EXPECT_FALSE(pkg::ceToTex(u16(brackets + "H2")).empty());
  // Arrow labels and \frac arguments are converted inside as well, so each needs the same check as
  // braces and parentheses. Here it is enough that the call returns some text.
  std::string labels;
  for (int i = 0; i < 2000; ++i) labels += "->[";
  EXPECT_FALSE(pkg::ceToTex(u16(labels)).empty());
  std::string fracs;
  for (int i = 0; i < 2000; ++i) fracs += "\\frac{";
  EXPECT_FALSE(pkg::ceToTex(u16(fracs + "1}{2}")).empty());
}

TEST(Mhchem, UnitConversions) {
  // The letter case of an exponent mark picks the sign: "1.2e3" gives \cdot and "1.2E3" gives
  // \times. A digit after a unit is a power, so "m2" is m squared, unlike in a formula. A decimal
  // comma is put in braces so that TeX adds no space after it. The first "//" makes a fraction,
  // and a second one stays in the denominator as text.
  expectConversions(pkg::puToTex,
                    {
                        {"123 kJ", "123\\,\\mathrm{kJ}"},
                        {"1.2e3 kJ", "1.2\\cdot 10^{3}\\,\\mathrm{kJ}"},
                        {"1.2E3 kJ", "1.2\\times 10^{3}\\,\\mathrm{kJ}"},
                        {"6,02x10^23 mol^-1", "6{,}02\\times 10^{23}\\,\\mathrm{mol}^{-1}"},
                        {"kJ mol^-1", "\\mathrm{kJ}\\,\\mathrm{mol}^{-1}"},
                        {"m2", "\\mathrm{m}^{2}"},
                        {"J // mol K", "\\frac{\\mathrm{J}}{\\mathrm{mol}\\,\\mathrm{K}}"},
                        {"5 %", "5\\,\\mathrm{\\%}"},
                        {"", ""},
                        {"kg", "\\mathrm{kg}"},
                        {"1.5(2) m", "1.5(2)\\,\\mathrm{m}"},
                        {"3*10^8 m/s", "3\\cdot 10^{8}\\,\\mathrm{m}/\\mathrm{s}"},
                        {"5 eV", "5\\,\\mathrm{eV}"},
                        {"a // b // c", "\\frac{\\mathrm{a}}{\\mathrm{b}\\,//\\,\\mathrm{c}}"},
                        {"  m", "\\mathrm{m}"},
                        {"m  s", "\\mathrm{m}\\,\\,\\mathrm{s}"},
                        {"\\mu m", "\\mathrm{\\mu}\\,\\mathrm{m}"},
                        {"\\,", "\\,"},
                    });
}

TEST(Mhchem, CommandsExpandToGroups) {
  const GoldenCase cases[] = {
      {"\\ce{A -> B}", "{\\mathrm{A} \\xrightarrow{} \\mathrm{B}}"},
      {"\\ce{2H2 + O2 -> 2H2O}",
       "{2\\,\\mathrm{H}_{2} + \\mathrm{O}_{2} \\xrightarrow{} 2\\,\\mathrm{H}_{2}\\mathrm{O}}"},
      {"\\ce{A & B \\\\ C}", "{\\mathrm{A}}&{\\mathrm{B}}\\\\{\\mathrm{C}}"},
      {"\\ce{A \\\\[2pt] B}", "{\\mathrm{A}}\\\\[2pt]{\\mathrm{B}}"},
      {"\\ce{$a&b$}", "{a&b}"},
      {"\\ce{}", "{}"},
      {"\\ce{H2O", "{\\mathrm{H}_{2}\\mathrm{O}"},
      {"\\ce{H2O\\alph", "{\\mathrm{H}_{2}\\mathrm{O}"},
      {"\\cee{H2}", "{\\mathrm{H}_{2}}"},
      {"\\cf[x]{H2}", "{\\mathrm{H}_{2}}"},
      {"\\cf[x", "{"},
      {"\\cesplit{{+}{\\quad+\\quad}}{A+B}", "{\\mathrm{A}}\\quad+\\quad{\\mathrm{B}}"},
      {"\\cesplit{}{A}", "{\\mathrm{A}}"},
      {"\\pu{123 kJ}", "{123\\,\\mathrm{kJ}}"},
      {"\\pu{}", "{}"},
      {"\\pu{kg}", "{\\mathrm{kg}}"},
      {"\\pu{5 m", "{5\\,\\mathrm{m}"},
      {"\\mhchemoptions{x}y", "y"},
      {"\\xRightleftharpoons", "\\xrightequilibrium"},
      {"\\longrightleftharpoons", "\\mathrel{\\xrightleftharpoons{}}"},
  };
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
  // The count covers the whole table, so adding or dropping a command means changing it here.
  EXPECT_EQ(pkg::mhchemTable().names.size(), 13u);
  PackageExpansion dash("\\tripledash");
  // The expected value comes from the converter and not from a literal, so the command and the "~"
  // bond cannot drift apart.
  EXPECT_EQ(dash.text(), golden(u8(pkg::ceToTex(u"\\bond{~}"))));
}

TEST(Mhchem, EscapedAndBracedAmpersandsAreNoSeparators) {
  PackageExpansion r("\\ce{A\\&B {C&D}}");
  std::string s = r.text();
  // A separator closes one group and opens the next, which shows up as "}&{". Neither the escaped
  // \& nor the & inside braces may produce that.
  EXPECT_EQ(s.find("}&{"), std::string::npos) << s;
}

}  // namespace
}  // namespace zeph::latex
