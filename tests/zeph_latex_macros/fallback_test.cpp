/*
 * Checks the layer of macros that serves names from several packages at once: how the table is put
 * together and what its entries expand to. The assembly test compares definitions by pointer,
 * which shows the package an entry comes from and not merely that it exists. The expansion test
 * then runs sample inputs against golden texts.
 */
#include <gtest/gtest.h>

#include <map>

#include "macros/extensions/package.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

// Walks the list from the front and returns the first entry with this name, or null if there is
// none. A second entry of the same name would go unnoticed here, which is why the test below
// counts the names separately.
MacroPtr fallback(const std::u16string& name) {
  for (const auto& [k, d] : fallbackMacros())
    if (k == name) return d;
  return nullptr;
}

TEST(FallbackMacros, AssembledInStepsWithPhysicsExceptions) {
  EXPECT_EQ(pkg::fallbackOperatorNames().size(), 21u);
  std::map<std::u16string, int> seen;
  for (const auto& [k, d] : fallbackMacros()) ++seen[k];
  for (const auto& [k, n] : seen) EXPECT_EQ(n, 1) << testing::u8(k);
  const auto& physics = pkg::physicsTable();
  // These names must not come from physics. They may be absent or defined by another package, so a
  // null result passes as well.
  for (const char16_t* n :
       {u"\\div", u"\\Re", u"\\Im", u"\\qty", u"\\bra", u"\\ket", u"\\braket"}) {
    MacroPtr f = fallback(n);
    EXPECT_TRUE(!f || f != physics.get(n)) << testing::u8(n);
  }
  // Equal pointers mean the entry is the derivative package's own definition, not one that merely
  // expands the same way.
  EXPECT_EQ(fallback(u"\\pdv"), pkg::derivativeMacros().get(u"\\pdv"));
  for (const char16_t* n : {u"\\pdv", u"\\mqty", u"\\ip", u"\\vb", u"\\grad"})
    EXPECT_NE(fallback(n), nullptr) << testing::u8(n);
}

TEST(FallbackMacros, ExpansionTable) {
  // The first option of \sfrac leaves no trace in the output, while the one between the arguments
  // replaces the slash. The option of \nicefrac is applied to numerator and denominator
  // separately. \bmdefine with a plain letter instead of a command defines nothing, yet still
  // consumes both arguments, so the output is empty. \vv* cut off in its first argument shows the
  // part typed so far.
  const GoldenCase cases[] = {
      {"\\Corr", "\\operatorname{\\rho}"},
      {"\\Span", "\\operatorname{span}"},
      {"\\sgn", "\\operatorname{sgn}"},
      {"\\E", "\\operatorname{E}"},
      {"\\floor{x}", "{\\left\\lfloor x\\right\\rfloor}"},
      {"\\sfrac{1}{2}", "\\mathord{{}^{1}\\mkern-2mu/\\mkern-1mu{}_{2}}"},
      {"\\sfrac[i]{1}[:]{2}", "\\mathord{{}^{1}\\mkern-2mu{:}\\mkern-1mu{}_{2}}"},
      {"\\nicefrac{a}{b}", "\\mathord{{}^{a}\\mkern-2mu/\\mkern-1mu{}_{b}}"},
      {"\\nicefrac[\\mathrm]{a}{b}",
       "\\mathord{{}^{\\mathrm{a}}\\mkern-2mu/\\mkern-1mu{}_{\\mathrm{b}}}"},
      {"\\vv{a}", "\\overrightarrow{a}"},
      {"\\vv*{a}{b}", "\\overrightarrow{a}_{\\mkern-1mu b}"},
      {"\\vv*{a", "\\overrightarrow{a"},
      {"\\celsius", "\\degree\\mathrm{C}"},
      {"\\perthousand", "\\text{\u2030}"},
      {"\\mupAlpha\\mupOmega", "\\mathrm{\u0391}\\mathrm{\u03A9}"},
      {"\\mupSigma", "\\mathrm{\u03A3}"},
      {"\\mupepsilon\\mupvarepsilon", "\\mathrm{\u03F5}\\mathrm{\u03B5}"},
      {"\\updigamma", "\\mathrm{\u03DD}"},
      {"\\upalpha", "\\mathrm{\\alpha}"},
      {"\\Upgamma\\Upupsilon", "\\mathrm{\\Gamma}\\mathrm{\\Upsilon}"},
      {"\\mathbbm{R}", "\\mathbb{R}"},
      {"\\bmdefine{\\bx}{x+1}\\bx", "\\bm{x+1}"},
      {"\\DeclareBoldMathCommand[x]{\\by}{y}\\by", "\\bm{y}"},
      {"\\bmdefine{x}{y}", ""},
      // Physics reaches the program's option set only through this layer.
      {"\\grad{f}", "\\boldsymbol{\\nabla}f"},
      // The derivative package's \pdv replaces the physics one (a later step wins).
      {"\\pdv{f}{x}", "{\\frac{\\partial f}{\\partial x}}"},
      {"\\odv{f}{x}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} x}}"},
  };
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    // The text has to be read first: it drives the expansion that could fill the diagnostics
    // checked next.
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

}  // namespace
}  // namespace zeph::latex
