/*
 * Checks the general package commands in two ways. The table tests fix the number and order of the
 * names and show that aliases share one definition. The golden test expands a command with the
 * package layers installed, and compares the rendered tokens with those of the expected source.
 */
#include <gtest/gtest.h>

#include <set>

#include "macros/extensions/package.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

TEST(PackageTable, NamesInOrderOnceEach) {
  const auto& names = pkg::packageMacroNames();
  EXPECT_EQ(names.size(), 227u);
  // The set drops duplicates, so an equal size proves that no name is listed twice.
  EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), 227u);
  const auto& table = pkg::packageMacros();
  EXPECT_EQ(table.names, names);
  EXPECT_EQ(table.get(u"\\eqno"), table.get(u"\\leqno"));
  EXPECT_EQ(table.get(u"\\newcases"), table.get(u"\\renewcases"));
}

TEST(PackageTable, RewritingCommandsAndBodies) {
  // The \bigstrut rows show how an option takes 0.2em off one side. The plain form is 1.60em tall
  // with 0.56em below the line, so 1.04em above it. With [t] the depth falls to 0.36em, with [b]
  // the height falls to 0.84em, and an unknown option acts like none. \mathmakebox centres by
  // default, so 1in becomes 0.5in on each side, and a width it cannot read leaves the content
  // alone.
  const GoldenCase cases[] = {
      {"\\bigstrut", "\\rule[-0.56em]{0pt}{1.60em}"},
      {"\\bigstrut[t]", "\\rule[-0.36em]{0pt}{1.40em}"},
      {"\\bigstrut[b]", "\\rule[-0.56em]{0pt}{1.40em}"},
      {"\\bigstrut[x]", "\\rule[-0.56em]{0pt}{1.60em}"},
      {"\\Aboxed{a{&}b}", "\\boxed{a{&}b}"},
      {"\\Aboxed{a&b}",
       "\\mathrlap{\\boxed{ab}}\\hphantom{\\boxed{a}}\\mkern-6.12mu&\\hphantom{{}b}\\mkern6.12mu"},
      {"\\MoveEqLeft[3.5]", "\\kern3.5em&\\kern-3.5em"},
      {"\\MoveEqLeft", "\\kern2em&\\kern-2em"},
      {"\\mathmakebox[2em][l]{x}", "\\mathrlap{x}\\hspace{2em}"},
      {"\\mathmakebox[wide]{x}", "x"},
      {"\\mathmakebox[1in]{x}", "\\hspace{0.5in}\\mathclap{x}\\hspace{0.5in}"},
      {"\\tensor*[^a]{T}{_b}", "{}^aT_b"},
      {"\\indices{^}", "{}^{}"},
      {"\\indices{^a_b}", "{}^{a}{}_{b}"},
      {"\\indices{_{ij}k}", "{}_{{ij}}k"},
      {"\\tensor[^a]{T}{_b^c}", "{}^{a}{T}{}_{b}{}^{c}"},
      {"\\stackbin{*}{=}", "\\mathbin{\\mathop{=}\\limits^{*}}"},
      {"\\thetag{3}", "(\\text{3})"},
      {"\\secref{s1}", "\\text{\\S}\\ref{s1}"},
      {"\\Hat{x}", "\\hat{x}"},
      {"\\xlongrightarrow[a]{b}", "\\xrightarrow[a]{b}"},
      {"\\mathtoolsset{showonlyrefs}\\require{cancel}x", "x"},
      {"\\crampedclap{x}", "\\mathclap{\\cramped{x}}"},
      {"\\crampedclap[\\scriptstyle]{x}", "\\mathclap{\\cramped[\\scriptstyle]{x}}"},
      {"\\nuclide[14][6]{C}", "\\prescript{14}{6}{\\mathrm{C}}"},
      {"\\unitfrac[5]{m}{s}",
       "5\\,\\mathord{{}^{\\mathrm{m}}\\mkern-2mu/\\mkern-1mu{}_{\\mathrm{s}}}"},
      {"\\columncolor[rgb]{red}[1pt][2pt]", "\\cellcolor[rgb]{red}"},
      {"\\empheqbiglangle", "\\left\\langle\\mkern-3mu\\right.\\kern-1.2pt"},
      {"\\empheqrparen", "\\kern-1.2pt\\left.\\mkern-3mu\\right\\rparen"},
      {"\\difsfrac{a}{b}", "{}^{a}/{}_{b}"},
      {"\\upomicron", "\\mathrm{\u03BF}"},
      {"\\mathtip{a}{tip}", "{a}"},
  };
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    // The expected text is lexed and rendered too, so blanks after a control word make no
    // difference.
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

}  // namespace
}  // namespace zeph::latex
