/*
 * Feeds the parser formulas written with package commands and checks that none draws a report,
 * then that two names keep the parser's own meaning. Both tests call parse() with default options
 * and compare text: codes() for the diagnostics, dumpRoot() for the tree. The first test judges
 * the diagnostics alone and prints the tree when an entry fails.
 */
#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace zeph::latex {
namespace {

using testing::codes;
using testing::dumpRoot;
using testing::parse;

// Formulas of chemistry, physics and units questions, as the program parses them.
TEST(PackageFormulas, ParseCleanlyWithTheProgramsOptions) {
  for (const char* src : {
           "\\ce{2H2 + O2 -> 2H2O}",
           "\\ce{CuSO4*5H2O(s) <=>[\\Delta][-H2O] CuSO4(s) + 5H2O(g)}",
           "\\ce{^{227}_{90}Th}",
           "\\ce{SO4^2- + Ba^2+ -> BaSO4 v}",
           "\\ce{C\\bond{#}N}",
           "\\ce{CH3-CH2-OH}",
           "\\ce{A <=>> B}",
           "\\pu{6,02x10^23 mol^-1}",
           "\\pu{J // mol K}",
           "\\grad{f} + \\div{\\vb{E}}",
           "\\pdv{f}{x}{y} = \\dv[2]{f}{x}",
           "\\ket{\\psi} \\braket{a}{b}",
           "\\abs{x} + \\norm{v}",
           "\\sfrac{1}{2} + \\Corr(X,Y)",
           "\\vv{AB}",
           "\\mupalpha",
           "\\SI{9.81}{\\metre\\per\\second\\squared}",
           "\\qty{1.5e3}{\\kilo\\gram} + \\num{12345.678}",
           "\\si[per-mode=fraction]{\\joule\\per\\mole\\per\\kelvin}",
           "\\SI[uncertainty-mode=separate]{1.23(4)}{\\ohm}",
           "\\qty(x+1)",
           "\\qtyrange{10}{20}{\\celsius}",
           "\\ang{30;15;10}",
           "\\odv{f}{x} + \\pdv[order={2,1}]{f}{x,y} + \\odv{f}{x}_{x=0}",
           "\\odv{f}/{x} = \\odif{x,y} + \\pdif{x}",
           "x \\in \\interval{0}{1} \\cup \\ointerval[scaled]{a}{b}",
           "\\abs[2]{x} + \\del{x} + \\od[2]{y}{x} + \\eval[1]{f}_0^1",
           "\\mleft( \\frac{a}{b} \\mright) + \\unicode{x3b1} + \\toggle{a}{b}\\endtoggle",
           "\\newextarrow{\\xfoo}{0,0,0,0}{\\relbar\\joinrel\\rightarrow} A \\xfoo{k} B",
           "\\diff[2]{y}{x} + \\diffp{f}{x,y} + \\difs{y}{x} + \\dl{x,y} + \\diff{y}{x}[0]",
           "\\tensor[^a]{T}{_b^c} + \\stackbin{*}{=} + \\thetag{3}",
       }) {
    // Warnings count too: codes() lists them with a leading ~, so an entry passes only with no
    // report of either kind.
    auto r = parse(src);
    EXPECT_EQ(codes(r), "") << src << "\n" << dumpRoot(r);
  }
}

TEST(PackageFormulas, FrontEndKeepsTheNamesItHandlesItself) {
  // \sin is the parser's own operator: the bracket stays a bracket, no physics power.
  std::string sin = dumpRoot(parse("\\sin[2]x"));
  // Read as an optional argument, the bracket would be consumed and leave no symbol of its own in
  // the dump.
  EXPECT_NE(sin.find("text=\"[\""), std::string::npos) << sin;
  // \div keeps its symbol meaning instead of the physics divergence.
  std::string div = dumpRoot(parse("a\\div b"));
  // U+2207 is the nabla a divergence would show, U+00F7 the division sign. The second check is
  // needed because an error node would have no nabla either.
  EXPECT_EQ(div.find("\u2207"), std::string::npos) << div;
  EXPECT_NE(div.find("\u00F7"), std::string::npos) << div;
}

}  // namespace
}  // namespace zeph::latex
