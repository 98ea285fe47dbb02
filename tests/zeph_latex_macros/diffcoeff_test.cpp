/*
 * Expands diffcoeff commands and compares them with golden texts, after checking the sizes of the
 * tables behind them. One group of cases covers the built-in forms and named variants, the other
 * variants defined by \difdef and how long they last. Each row starts from a fresh expansion, so a
 * \difdef acts within its own row.
 */
#include <gtest/gtest.h>

#include "macros/extensions/package.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

void expectDiffcoeff(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

// The counts guard against rows lost or added by accident; a deliberate change to the tables has
// to update them here.
TEST(Diffcoeff, TableSizes) {
  EXPECT_EQ(pkg::diffcoeffDefaultCount(), 26u);
  EXPECT_EQ(pkg::diffcoeffVariantCount(), 28u);
  EXPECT_EQ(pkg::diffcoeffVariantRowCount(), 31u);
}

TEST(Diffcoeff, CoefficientsDifferentialsAndJacobians) {
  // Variables without a given order count as 1 each, so \diffp over x,y has order 1+1 = 2, and
  // [n,2] gives n+2. No variable at all gives order 0. A variable of several tokens, such as xy,
  // is put in brackets, and the space before its exponent changes from 1mu to -1mu. An unknown
  // variant name falls back to the default form silently. With the double star the variable comes
  // first. Input ending inside the last argument still yields a closed fraction, while one ending
  // inside the first does not.
  expectDiffcoeff({
      {"\\diff{y}{x}", "{\\frac{\\mathrm{d}y}{\\mathrm{d} x}}"},
      {"\\diffr{y}{x}", "{\\frac{\\mathrm{d}y}{\\mathrm{d} x}}"},
      {"\\diff[2]{y}{x}", "{\\frac{\\mathrm{d}^{2}y}{\\mathrm{d} x^{\\mskip1mu2}}}"},
      {"\\diffp{f}{x,y}", "{\\frac{\\partial^{\\mskip1mu2}f}{\\partial x\\mskip2mu\\partial y}}"},
      {"\\difs{y}{x}", "{\\mathrm{d}y/\\mathrm{d} x}"},
      {"\\difc{y}{x}", "{\\mathrm{d}_{{}x}\\mskip1muy}"},
      {"\\diff{y}{x}[0]", "{\\left(\\frac{\\mathrm{d}y}{\\mathrm{d} x}\\right)_{\\mskip-5mu0}}"},
      {"\\jacob{f,g}{x,y}", "\\frac{\\partial(f,g)}{\\partial(x,y)}"},
      {"\\dl{x,y}", "{\\,\\mathrm{d} x\\mskip2mu\\mathrm{d} y}"},
      {"\\dl.-.{x,y}", "{\\mathrm{d} x -\\mathrm{d} y}"},
      {"\\dl.b.{x}", "{\\,\\mathrm{d}\\mathbf x}"},
      {"\\difcp.cc.{f}{x,y}", "{\\partial_{{}xy}^{\\mskip1mu2}\\mskip1muf}"},
      {"\\diff.D.{y}{x}", "{\\frac{\\mathrm{D}y}{\\mathrm{D} x}}"},
      {"\\diff.n.{y}{x}", "{\\frac{\\nabla y}{\\mathrm{d} x}}"},
      {"\\diff.unknown.{y}{x}", "{\\frac{\\mathrm{d}y}{\\mathrm{d} x}}"},
      {"\\diff[2]{y}{xy}",
       "{\\frac{\\mathrm{d}^{2}y}{\\mathrm{d}\\mathopen{}\\mathclose{\\left(xy\\right)}^{\\mskip-"
       "1mu2}}}"},
      {"\\diff[n,2]{y}{x,t}",
       "{\\frac{\\mathrm{d}^{n+2}y}{\\mathrm{d} x^{\\mskip1mun}\\mskip-1mu\\mskip2mu\\mskip-1mu"
       "\\mathrm{d} t^{\\mskip1mu2}}}"},
      {"\\diff{y}{}", "{\\frac{\\mathrm{d}^{0}y}{}}"},
      {"\\diff**{x}{y}", "{\\frac{\\mathrm{d}}{\\mathrm{d} x}\\mskip3muy}"},
      {"\\diff{y", "\\frac{\\mathrm{d}y"},
      {"\\diff{y}{x", "{\\frac{\\mathrm{d}y}{\\mathrm{d} x}}"},
  });
}

TEST(Diffcoeff, VariantDefinitionsFollowGroupsAndAccumulate) {
  // Once the group closes, X is unknown again and the second \diff shows the default d. Defining X
  // twice lets the later op-symbol win, and an empty variant name changes the default form itself.
  expectDiffcoeff({
      {"{\\difdef{f,s}{X}{op-symbol=\\mathrm{D}}\\diff.X.{y}{x}}\\diff.X.{y}{x}",
       "{{\\frac{\\mathrm{D}y}{\\mathrm{D} x}}}{\\frac{\\mathrm{d}y}{\\mathrm{d} x}}"},
      {"\\difdef{f}{X}{op-symbol=a}\\difdef{f}{X}{op-symbol=b}\\diff.X.{y}{x}",
       "{\\frac{by}{b x}}"},
      {"\\difdef{f}{}{op-symbol=\\delta}\\diff{y}{x}", "{\\frac{\\delta y}{\\delta x}}"},
  });
}

}  // namespace
}  // namespace zeph::latex
