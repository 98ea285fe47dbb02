/*
 * Tests the physics commands, with that extension alone switched on, by comparing rendered
 * expansions with expected TeX source. The tables are grouped by kind: brackets, operators,
 * derivatives, bra-ket notation and matrices. Much of what they fix is argument reading, that is,
 * which stars, sizes and brackets a command takes and which it leaves in the input. Separate tests
 * cover the name table, the clamping of matrix sizes and the one long \homework expansion.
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

void expectPhysics(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    // Naming the set replaces the default one, so the mhchem and siunitx commands are not defined
    // here.
    PackageExpansion r(c.input, {LatexExtension::physics});
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(PhysicsTable, HasEveryNameOnceAndRebuildsEqual) {
  // Building the table twice shows that the order of names does not change from one call to the
  // next.
  auto a = pkg::physicsCommands();
  auto b = pkg::physicsCommands();
  EXPECT_EQ(a.names.size(), 202u);
  EXPECT_EQ(std::set<std::u16string>(a.names.begin(), a.names.end()).size(), 202u);
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.names.front(), u"\\varE");
  EXPECT_EQ(a.names.back(), u"\\homework");
  // Long and short names share one definition.
  EXPECT_EQ(a.get(u"\\quantity"), a.get(u"\\qty"));
  // Pointers are compared, so an alias with its own equal copy would fail.
  EXPECT_EQ(a.get(u"\\pdv"), a.get(u"\\partialderivative"));
  EXPECT_EQ(a.get(u"\\ip"), a.get(u"\\braket"));
}

TEST(PhysicsBrackets, SizesStarsAndAutomaticBrackets) {
  // A star smashes the content and adds a \vphantom, so the brackets keep their plain size, and it
  // wins over a size flag given with it. \qty looks at the next token to choose its brackets:
  // without one it prints "()", and since it takes no star, "\qty*(x)" gives "()*(x)". Closing
  // brackets are matched by nesting and hidden by braces, so "(a(b)c)" and "(a{)}b)" are each read
  // to the last parenthesis.
  expectPhysics({
      {"\\abs{x}", "\\left\\lvert{x}\\right\\rvert"},
      {"\\abs*{x}", "\\left\\lvert\\smash{x}\\right\\rvert\\vphantom{x}"},
      {"\\abs *{x}", "\\left\\lvert\\smash{x}\\right\\rvert\\vphantom{x}"},
      {"\\abs*\\big{x}", "\\left\\lvert\\smash{x}\\right\\rvert\\vphantom{x}"},
      {"\\abs\\Big{x}", "\\Bigl\\lvert{x}\\Bigr\\rvert"},
      // Flags are tried once each in order: \big after \Big becomes the argument.
      {"\\abs\\Big\\big{x}", "\\Bigl\\lvert{\\big}\\Bigr\\rvert{x}"},
      {"\\norm{v}", "\\left\\lVert{v}\\right\\rVert"},
      {"\\comm{A}{B}", "\\left\\lbrack{A,B}\\right\\rbrack"},
      {"\\acomm{A}{B}", "\\left\\lbrace{A,B}\\right\\rbrace"},
      {"\\order{x^2}", "\\mathcal{O}\\mathopen{}\\mathclose{\\left({x^2}\\right)}"},
      {"\\braces(]{x}", "\\left({x}\\right]"},
      {"\\qty(x)", "\\left({x}\\right)"},
      {"\\qty\\big[x]", "\\bigl\\lbrack{x}\\bigr\\rbrack"},
      {"\\qty{a}(b)", "\\left\\lbrace{a}\\right\\rbrace(b)"},
      {"\\qty|x|", "\\left\\lvert{x}\\right\\rvert"},
      {"\\qty", "()"},
      {"\\qty*(x)", "()*(x)"},
      {"\\qty(a)[b]", "\\left({a}\\right)[b]"},
      {"\\qty(a(b)c)", "\\left({a(b)c}\\right)"},
      {"\\qty(a{)}b)", "\\left({a{)}b}\\right)"},
      {"\\eval{x}_0^1", "\\left.x\\vphantom{\\int}\\right\\rvert_0^1"},
      {"\\eval", "\\mathopen{}\\mathclose{\\left.\\vphantom{\\int}\\right\\rvert}"},
      {"\\eval(x|", "\\left(x\\vphantom{\\int}\\right\\rvert"},
      {"\\eval*[x|", "\\vphantom{x}\\left[\\smash{x}\\vphantom{\\int}\\right\\rvert"},
  });
}

TEST(PhysicsBrackets, InputEndingInsideAnArgumentStopsAfterIt) {
  // Output is written while arguments are read. "\comm{A}" has already produced its comma when the
  // second argument turns out to be absent, and the closing bracket is not added. No diagnostic is
  // expected, as the helper checks.
  expectPhysics({
      {"\\abs", "\\left\\lvert{"},
      {"\\comm{A}", "\\left\\lbrack{A,"},
      {"\\qty(a", "\\left({a"},
      {"\\abs*{x", "\\left\\lvert\\smash{x"},
  });
}

TEST(PhysicsOperators, VectorsOperatorsAndTrigForms) {
  // Some operators give a braced argument visible braces, as \exp does, while \sin leaves "{x}" as
  // an ordinary group. The power in "\sin[2](x)" is taken only because a parenthesis follows; in
  // "\sin[2]x" the bracket is put back as text. \grad drops the braces around its argument, but
  // fences one given in parentheses. A star on a \q text command removes the space before the
  // word.
  expectPhysics({
      {"\\vb{a}\\vb*{a}", "\\mathbf{a}\\boldsymbol{a}"},
      {"\\va{a}\\vu*{a}", "\\vec{\\mathbf{a}}\\boldsymbol{\\hat{a}}"},
      {"\\grad{f}", "\\boldsymbol{\\nabla}f"},
      {"\\grad{x+y}", "\\boldsymbol{\\nabla}x+y"},
      {"\\grad(f)",
       "\\boldsymbol{\\nabla}\\mathopen{}\\mathclose{\\left\\lparen{f}\\right\\rparen}"},
      {"\\div(f)", "\\boldsymbol{\\nabla}\\mathbin{\\boldsymbol{\\cdot}}\\left(f\\right)"},
      {"\\div{\\vb{E}}", "\\boldsymbol{\\nabla}\\mathbin{\\boldsymbol{\\cdot}}\\mathbf{E}"},
      {"\\curl[a](b)", "\\boldsymbol{\\nabla}\\mathbin{\\boldsymbol{\\times}}\\left[a\\right](b)"},
      {"\\exp{x}", "\\operatorname{exp}\\mathopen{}\\mathclose{\\left\\lbrace{x}\\right\\rbrace}"},
      {"\\det(A)", "\\operatorname*{det}\\mathopen{}\\mathclose{\\left\\lparen{A}\\right\\rparen}"},
      {"\\opbraces{\\operatorname{foo}}(x)",
       "\\operatorname{foo}\\mathopen{}\\mathclose{\\left\\lparen{x}\\right\\rparen}"},
      {"\\trigbraces{\\operatorname{f}}[2](x)",
       "\\operatorname{f}^{2}\\mathopen{}\\mathclose{\\left(x\\right)}"},
      {"\\sin[2](x)", "\\operatorname{sin}^{2}\\mathopen{}\\mathclose{\\left(x\\right)}"},
      {"\\sin x", "\\operatorname{sin}x"},
      {"\\sin[2]x", "\\operatorname{sin}[2]x"},
      {"\\sin{x}", "\\operatorname{sin}{x}"},
      {"\\arccosine", "\\operatorname{arccos}"},
      {"\\Re{z}", "\\operatorname{Re}\\mathopen{}\\mathclose{\\left\\lbrace{z}\\right\\rbrace}"},
      {"\\pv{f}", "\\mathcal{P}\\mathord{f}"},
      {"\\qq{if}", "\\quad\\text{if}\\quad"},
      {"\\qif*", "\\text{if}\\quad"},
      {"\\qcc", "\\quad\\text{c.c.}\\quad"},
  });
}

TEST(PhysicsOperators, DifferentialsAndDerivatives) {
  // The number of braced arguments chooses the form. With one, "\dv{x}" is an operator with x
  // below; with two, "\dv{f}{x}" puts f above. An optional order goes on both parts, so [2] gives
  // d^{2}f over dx^{2}. With three arguments \pdv is a mixed derivative and prints order 2
  // whatever the option says. \dd without a brace or parenthesis prints just the d and leaves the
  // x where it was.
  expectPhysics({
      {"\\dd{x}", "\\mathinner{\\mathrm{d}x}"},
      {"\\dd[3]{x}", "\\mathinner{\\mathrm{d}^{3}x}"},
      {"\\dd x", "{\\mathrm{d}}x"},
      {"\\dd", "{\\mathrm{d}}"},
      {"\\dd(x)", "\\mathinner{\\mathrm{d}\\mathopen{}\\mathclose{\\left(x\\right)}}"},
      {"\\var{f}", "\\mathinner{\\delta f}"},
      {"\\dv{x}", "\\frac{\\mathrm{d}}{\\mathrm{d}x}"},
      {"\\dv[2]{f}{x}", "\\frac{\\mathrm{d}^{2}f}{\\mathrm{d}x^{2}}"},
      {"\\dv{x}(y)", "\\frac{\\mathrm{d}}{\\mathrm{d}x}\\mathopen{}\\mathclose{\\left(y\\right)}"},
      {"\\dv{f}{x}(t)", "\\frac{\\mathrm{d}f}{\\mathrm{d}x}"},
      {"\\dv*{f}{x}", "\\left.\\mathrm{d}f\\middle/\\mathrm{d}x\\right."},
      {"\\dv{f}", "\\frac{\\mathrm{d}}{\\mathrm{d}f}"},
      {"\\fdv{F}{g}", "\\frac{\\delta F}{\\delta g}"},
      {"\\pdv{f}{x}{y}", "\\frac{\\partial ^2f}{\\partial x\\partial y}"},
      {"\\pdv[3]{f}{x}{y}", "\\frac{\\partial ^2f}{\\partial x\\partial y}"},
      {"\\pdv[2]{f}{x}", "\\frac{\\partial ^{2}f}{\\partial x^{2}}"},
      {"\\pdv{x}(g)", "\\frac{\\partial }{\\partial x}\\mathopen{}\\mathclose{\\left(g\\right)}"},
  });
}

TEST(PhysicsDirac, BrasKetsAndExpectationValues) {
  // \bra looks ahead for \ket and joins the two into one pair of brackets with a middle bar. A
  // \ket without an argument then gives an empty right side, and a star after it stays in the
  // input. "\braket{a}" uses a on both sides, and \vev puts 0 there. For \ev and \mel, one star
  // smashes the parts and two stars let the brackets grow with them.
  expectPhysics({
      {"\\ket{\\psi}", "\\left\\lvert{\\psi}\\right\\rangle"},
      {"\\ket*{\\psi}", "\\vphantom{\\psi}\\left\\lvert\\smash{\\psi}\\right\\rangle"},
      {"\\braket{a}{b}", "\\left\\langle{a}\\middle\\vert{b}\\right\\rangle"},
      {"\\braket{a}", "\\left\\langle{a}\\middle\\vert{a}\\right\\rangle"},
      {"\\ketbra{a}{b}", "\\left\\lvert{a}\\middle\\rangle\\!\\middle\\langle{b}\\right\\rvert"},
      {"\\bra{a}\\ket{b}", "\\left\\langle{a}\\middle\\vert{b}\\right\\rangle"},
      {"\\bra{a}\\ket", "\\left\\langle{a}\\middle\\vert{}\\right\\rangle"},
      {"\\bra{a}\\ket*", "\\left\\langle{a}\\middle\\vert{}\\right\\rangle*"},
      {"\\bra{a}", "\\left\\langle{a}\\right\\rvert"},
      {"\\bra{a}{b}", "\\left\\langle{a}\\right\\rvert b"},
      {"\\ev{A}", "\\left\\langle{A}\\right\\rangle"},
      {"\\vev{A}",
       "\\vphantom{A}\\left\\langle{0}\\middle\\vert\\smash{A}\\middle\\vert{0}\\right\\rangle"},
      {"\\ev**{A}{s}", "\\left\\langle{s}\\middle\\vert{A}\\middle\\vert{s}\\right\\rangle"},
      {"\\mel**{a}{O}{b}", "\\left\\langle{a}\\middle\\vert{O}\\middle\\vert{b}\\right\\rangle"},
      {"\\mel*{a}{O}{b}",
       "\\vphantom{aOb}\\left\\langle\\smash{a}\\middle\\vert\\smash{O}\\middle\\vert\\smash{b}"
       "\\right\\rangle"},
  });
}

TEST(PhysicsMatrices, QuantitiesAndGeneratedBodies) {
  // \xmat* numbers just the directions that have more than one entry: 2 by 2 gives a_{11}, 3 by 1
  // gives a_{1}, and 1 by 1 gives an empty index. A size of 0 or one that is no number becomes 1,
  // so "\imat{0}\imat{abc}" prints "11", and "0x2" is read as hexadecimal 2. \dmat splits at
  // commas outside braces, so "{a,b}" is a single entry, and a single entry is printed without the
  // matrix wrapper.
  expectPhysics({
      {"\\mqty(a&b\\\\c&d)", "\\mathord{\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}}"},
      {"\\mqty*(x)", "\\mathord{\\left\\lgroup\\begin{matrix}x\\end{matrix}\\right\\rgroup}"},
      {"\\smqty[x]",
       "\\mathord{\\left\\lbrack{\\begin{smallmatrix}x\\end{smallmatrix}}\\right\\rbrack}"},
      {"\\mqty{a&b}", "\\mathord{\\begin{matrix}a&b\\end{matrix}}"},
      {"\\mqty|a|", "\\mathord{\\begin{vmatrix}a\\end{vmatrix}}"},
      {"\\mqty", "\\mathord{()}"},
      {"\\mqty{a}(b)", "\\mathord{\\begin{matrix}a\\end{matrix}(b)}"},
      {"\\imat{2}", "1&0\\\\0&1"},
      {"\\imat{0}\\imat{abc}", "11"},
      {"\\imat{0x2}", "1&0\\\\0&1"},
      {"\\xmat*{a}{2}{2}", "a_{11}&a_{12}\\\\a_{21}&a_{22}"},
      {"\\xmat*{a}{3}{1}", "a_{1}\\\\a_{2}\\\\a_{3}"},
      {"\\xmat*{a}{1}{1}", "a_{}"},
      {"\\xmat{b}{1}{2}", "b&b"},
      {"\\zmat{2}{3}", "0&0&0\\\\0&0&0"},
      {"\\pmat{ x }", "0&1\\\\1&0"},
      {"\\pmat{w}", ""},
      {"\\dmat{a,b}",
       "\\mathord{\\begin{matrix}a\\end{matrix}}&\\\\&\\mathord{\\begin{matrix}b\\end{matrix}}"},
      {"\\dmat[0]{a,b}",
       "\\mathord{\\begin{matrix}a\\end{matrix}}&0\\\\0&\\mathord{\\begin{matrix}b\\end{matrix}}"},
      {"\\admat{a,b}",
       "&\\mathord{\\begin{matrix}a\\end{matrix}}\\\\\\mathord{\\begin{matrix}b\\end{matrix}}&"},
      {"\\dmat{}", ""},
      {"\\dmat{a}", "a"},
      {"\\dmat{{a,b}}", "{a,b}"},
  });
}

TEST(PhysicsMatrices, HugeSizesAreClamped) {
  // The inputs are a size above the cap, one with more digits than a 64-bit integer holds, and a
  // negative row count with a large column count.
  for (const char* input : {"\\imat{300}", "\\imat{99999999999999999999999}", "\\zmat{-5}{300}"}) {
    PackageExpansion r(input, {LatexExtension::physics});
    TokenList out = r.drain();
    // Both counters start at 1 because separators stand between entries. Row breaks do not add to
    // cells, so 256 rows with 255 marks each give 65281.
    std::size_t rows = 1, cells = 1;
    for (const auto& t : out) {
      if (t.text == u"\\\\") ++rows;
      if (t.text == u"&") ++cells;
    }
    // An empty limit shows that the cap did the work and not the expander's token budget. A 256 by
    // 256 body is 65536 entries and 65535 separators, well below the 500000 allowed.
    EXPECT_TRUE(r.limit.empty()) << input;
    EXPECT_LE(rows, 256u) << input;
    EXPECT_LE(cells, 256u * 256u) << input;
  }
  PackageExpansion r("\\imat{300}", {LatexExtension::physics});
  std::size_t rows = 1;
  for (const auto& t : r.drain()) rows += t.text == u"\\\\";
  // An oversized request is cut to 256 rows exactly; it is neither refused nor reduced further.
  EXPECT_EQ(rows, 256u);
}

TEST(PhysicsTable, HomeworkExpandsWithoutDiagnostics) {
  PackageExpansion r("\\homework", {LatexExtension::physics});
  std::string s = r.text();
  // The body is long, so the test looks for two symbols that its nested commands must reach, and
  // then checks that expansion finished within the limits.
  EXPECT_NE(s.find("\\nabla"), std::string::npos);
  EXPECT_NE(s.find("\\partial"), std::string::npos);
  EXPECT_TRUE(r.diagnostics.empty()) << r.messages();
  EXPECT_TRUE(r.limit.empty());
}

}  // namespace
}  // namespace zeph::latex
