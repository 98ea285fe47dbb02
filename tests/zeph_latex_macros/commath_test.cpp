/*
 * Expands commath, physics and interval commands and compares the result with a golden text,
 * blanks removed on both sides. The three tables share one helper, which uses a fresh expansion
 * for each row, so a setting made in one row cannot reach the next. A row also fails if its
 * expansion reports a diagnostic, which holds for input that stops in the middle of an argument as
 * well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

// Blanks left out: texts are lexed piece by piece, so a lone blank piece stays a space token.
std::string compact(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

void expectCommath(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    // The text is read before the diagnostics are looked at, because reading it is what drives the
    // expansion; the other way round the list would still be empty.
    EXPECT_EQ(compact(r.text()), compact(golden(c.output))) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(Commath, SizedBracketsDerivativesAndBars) {
  // The option picks the fence size: 0 gives plain fences, 2 gives \Bigl and 3 gives \biggr. A
  // missing, too large or non-numeric option (7, big) falls back to \left and \right, except for
  // \sVert, whose default is the plain bar. The total order of \md is copied from its second
  // argument and not summed: with the orders left empty, two variables still give a numerator
  // without exponent.
  expectCommath({
      {"\\sbr[0]{x}", "\\mathinner{[{x}]}"},
      {"\\del{x}", "\\mathinner{\\left({x}\\right)}"},
      {"\\envert[2]{x}", "\\mathinner{\\!\\Bigl\\lvert{x}\\Bigr\\rvert}"},
      {"\\del[7]{x}", "\\mathinner{\\left({x}\\right)}"},
      {"\\del[big]{x}", "\\mathinner{\\left({x}\\right)}"},
      {"\\del{x", "\\mathinner{\\left({x"},
      {"\\intco{0}", "\\mathinner{\\left[{0}\\right)}"},
      {"\\sVert", "\\mathinner{\\rvert}"},
      {"\\sVert[0]", "\\mathinner{\\rvert}"},
      {"\\sVert[3]", "\\mathinner{\\biggr\\rvert}"},
      {"\\od[2]{y}{x}", "\\frac{\\mathrm{d}^{2}y}{\\mathrm{d}x^{2}}"},
      {"\\dpd{f}{t}", "{\\displaystyle\\frac{\\partial f}{\\partial t}}"},
      {"\\od[]{y}{x}", "\\frac{\\mathrm{d}^{}y}{\\mathrm{d}x^{}}"},
      {"\\md{f}{3}{x}{2}{y}{}", "\\frac{\\partial^{3} f}{\\partial x^{2}\\partial y}"},
      {"\\md{f}{}{x}{}{y}{}", "\\frac{\\partial f}{\\partial x\\partial y}"},
      {"\\tmd{f}{}{x}{}{y}{}", "\\mathinner{\\tfrac{\\partial f}{\\partial x\\partial y}}"},
      {"\\dif x", "\\mathop{}\\!\\mathrm{d}x"},
  });
}

TEST(Commath, AbsNormEvalChooseBetweenCommathAndPhysics) {
  // A complete bracket option selects the commath form, and its absence the physics form. Input
  // that merely starts with a bracket stays with physics: \eval[x|_0^1 uses the bracket as its
  // left fence, and \abs[ takes it as the argument. For \eval, sizes outside the known range or
  // not numeric, such as -1 or a braced bracket, give \Biggr.
  expectCommath({
      {"\\abs[2]{x}", "\\mathinner{\\!\\Bigl\\lvert{x}\\Bigr\\rvert}"},
      {"\\abs{x}", "\\left\\lvert{x}\\right\\rvert"},
      {"\\abs*{x}", "\\left\\lvert\\smash{x}\\right\\rvert\\vphantom{x}"},
      {"\\norm[1]{v}", "\\mathinner{\\!\\bigl\\lVert{v}\\bigr\\rVert}"},
      {"\\eval{x^2}", "\\left.x^2\\vphantom{\\int}\\right\\rvert"},
      {"\\eval[1]{f}", "\\mathinner{{f}\\bigr\\rvert}"},
      {"\\eval[0]{f}", "\\mathinner{{f}\\rvert}"},
      {"\\eval[-1]{f}", "\\mathinner{{f}\\Biggr\\rvert}"},
      {"\\eval[x|_0^1", "\\left[x\\vphantom{\\int}\\right\\rvert_0^1"},
      {"\\eval[{]}]{x}", "\\mathinner{{x}\\Biggr\\rvert}"},
      {"\\abs[", "\\left\\lvert{[}\\right\\rvert"},
  });
}

TEST(Interval, FencesOptionsAndConfiguration) {
  // Options apply from left to right, so in "open,left open fence=\langle" the second one replaces
  // just the left fence and the right one keeps its outward bracket. An empty scaled= is the same
  // as no scaling. Cut-off input shows how far the output had come: after a complete {a} the
  // separator is already there, after an open {a it is not. In the last row \intervalconfig ends
  // with its group, so the second \ointerval has outward brackets again.
  expectCommath({
      {"\\interval{a}{b}", "\\mathopen{[}a,b\\mathclose{]}"},
      {"\\ointerval{a}{b}", "\\mathopen{]}a,b\\mathclose{[}"},
      {"\\interval[open]{a}{b}", "\\mathopen{]}a,b\\mathclose{[}"},
      {"\\linterval{a}{b}", "\\mathopen{]}a,b\\mathclose{]}"},
      {"\\rinterval{a}{b}", "\\mathopen{[}a,b\\mathclose{[}"},
      {"\\ointerval[soft open fences]{a}{b}", "\\mathopen{(}a,b\\mathclose{)}"},
      {"\\interval[scaled]{a}{b}", "\\mathopen{}\\mathclose{\\left[ a,b\\right]}"},
      {"\\interval[scaled=\\big]{a}{b}", "\\mathopen{\\big[}a,b\\mathclose{\\big]}"},
      {"\\interval[colorize=\\color{red}]{a}{b}", "{\\color{red} \\mathopen{[}a,b\\mathclose{]}}"},
      {"\\interval[separator symbol=;]{a}{b}", "\\mathopen{[}a;b\\mathclose{]}"},
      {"\\interval[open,left open fence=\\langle]{a}{b}", "\\mathopen{\\langle}a,b\\mathclose{[}"},
      {"\\interval[scaled=]{a}{b}", "\\mathopen{[}a,b\\mathclose{]}"},
      {"\\interval{a}", "\\mathopen{[}a,"},
      {"\\interval{a", "\\mathopen{[}a"},
      {"\\interval[open", "{"},
      {"{\\intervalconfig{soft open fences}\\ointerval{0}{1}}\\ointerval{0}{1}",
       "{\\mathopen{(}0,1\\mathclose{)}}\\mathopen{]}0,1\\mathclose{[}"},
  });
}

}  // namespace
}  // namespace zeph::latex
