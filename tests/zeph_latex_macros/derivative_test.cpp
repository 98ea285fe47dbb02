/*
 * Tests the derivative commands from the inside out: first the helpers that read spacing, options
 * and orders, then whole commands against golden texts, and last pairs of inputs that must expand
 * alike. The golden tables go through a shared helper that also demands an empty diagnostics list.
 * Several rows pin down which package answers a command, because \pdv and \fdv pass some argument
 * shapes on to physics.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "macros/extensions/package.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

void expectDerivatives(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    // Reading the text runs the expansion, so the diagnostics check has to follow it.
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(Derivative, TableAndOptionReading) {
  EXPECT_EQ(pkg::derivativeMacros().names.size(), 12u);
  // The three numbers are the base, the stretch and the shrink of a math skip. A single number
  // gives a skip without the other two, and three zeros give no skip at all. Text that is not in a
  // usable form, such as "1,-2" or a spacing command, comes back unchanged.
  EXPECT_EQ(pkg::dvRubber(u"3,1,2"), u"\\mskip 3mu plus 1mu minus 2mu");
  EXPECT_EQ(pkg::dvRubber(u"-1"), u"\\mskip -1mu");
  EXPECT_EQ(pkg::dvRubber(u"0,0,0"), u"");
  EXPECT_EQ(pkg::dvRubber(u"1,-2"), u"1,-2");
  EXPECT_EQ(pkg::dvRubber(u"\\,"), u"\\,");
  // A comma inside braces does not split, so order={n,2} is one entry with the value "n,2". An
  // entry that starts with an equals sign has no key and is kept whole as "=x", while {a} loses
  // its braces.
  auto kv = pkg::dvKeyvals(u"2, frac, order={n,2}, =x, {a}");
  // This is an assertion because the lines after it index into the list.
  ASSERT_EQ(kv.size(), 5u);
  EXPECT_EQ(kv[0].first, u"2");
  EXPECT_EQ(kv[2].second, std::u16string(u"n,2"));
  EXPECT_EQ(kv[3].first, u"=x");
  EXPECT_EQ(kv[4].first, u"a");
}

TEST(Derivative, TotalOrderSums) {
  struct Row {
    std::vector<std::u16string> orders;
    const char16_t* total;
  };
  // Terms with the same symbol are added up: n, -1 and 2n give 3n-1, and two halves of n give n. A
  // sum that cancels out is "0", not an empty string. The constant goes last, as in n+2, unless
  // the symbol's term is negative: -n and 1 give 1-n, so that the result does not begin with a
  // minus sign.
  const Row rows[] = {
      {{u"n", u"-1", u"2n"}, u"3n-1"},
      {{u"n/2", u"n/2"}, u"n"},
      {{u"2", u"1"}, u"3"},
      {{u"n", u"-n"}, u"0"},
      {{u"n", u"2"}, u"n+2"},
      {{u"3.5"}, u"3.5"},
      {{u"m", u"2n", u"1"}, u"2n+m+1"},
      {{u"-n", u"1"}, u"1-n"},
  };
  for (const auto& r : rows) EXPECT_EQ(pkg::dvMixedOrderForTests(r.orders), r.total);
}

TEST(Derivative, CommandsAndForms) {
  // The numerator's order is the sum over the variables: {2,1} gives 3, and {n,2} gives n+2. A
  // slash or an exclamation mark between the arguments selects the slanted or the compact form,
  // and the star moves the function behind the fraction. The variable x^2 gets its own braces, so
  // that an order added after it would not make a double superscript.
  expectDerivatives({
      {"\\odv{f}{x}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} x}}"},
      {"\\odv[2]{f}{x}", "{\\frac{\\mathrm{d} ^{2}f}{\\mathrm{d} x^{2}}}"},
      {"\\pdv[order={2,1}]{f}{x,y}",
       "{\\frac{\\partial ^{3}f}{\\partial x^{2}\\mathop{}\\! \\partial y}}"},
      {"\\pdv[order={n,2}]{f}{x,y}",
       "{\\frac{\\partial ^{n+2}f}{\\partial x^{n}\\mathop{}\\! \\partial y^{2}}}"},
      {"\\odv{f}{x}_{x=0}", "{\\left.{\\frac{\\mathrm{d} f}{\\mathrm{d} x}}\\right\\rvert_{x=0}}"},
      {"\\odv{f}/{x}", "{\\left.{\\mathrm{d} f}\\middle/{\\mathrm{d} x}\\right.}"},
      {"\\pdv{f}!{x}", "{\\partial _{x}f}"},
      {"\\odv{f}!{x,y}", "{\\mathrm{d} x\\mathop{}\\! \\mathrm{d} yf}"},
      {"\\odif{x,y}", "{\\mathop{}\\! \\mathrm{d} x\\mathop{}\\! \\mathrm{d} y}"},
      {"\\pdif{x}", "{\\mathop{}\\! \\partial _{x}}"},
      {"\\odv{}{x}", "{\\frac{\\mathrm{d} }{\\mathrm{d} x}}"},
      {"\\odv{f}{}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} }}"},
      {"\\odv*{f}{x}", "{\\frac{\\mathrm{d} }{\\mathrm{d} x}f}"},
      {"\\odv[fun]{f}{x}", "{\\frac{\\mathrm{d} \\left({f}\\right)}{\\mathrm{d} x}}"},
      {"\\odv[var]{f}{x}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} \\left({x}\\right)}}"},
      {"\\odv[frac]{f}{x}", "{\\left({\\frac{\\mathrm{d} f}{\\mathrm{d} x}}\\right)}"},
      {"\\odv[2,frac]{f}{x}", "{\\left({\\frac{\\mathrm{d} ^{2}f}{\\mathrm{d} x^{2}}}\\right)}"},
      {"\\odv{f}{x^2}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} {x^2}}}"},
      {"\\odv[sep-inf-var=2]{f}{x}", "{\\frac{\\mathrm{d} f}{\\mathrm{d} \\mskip 2mu x}}"},
      {"\\mdv{u}{t}", "{\\frac{\\mathrm{D} u}{\\mathrm{D} t}}"},
      {"\\adv{y}{x}", "{\\frac{\\Delta y}{\\Delta x}}"},
      {"\\fdv{F}{g}", "{\\frac{\\delta F}{\\delta g}}"},
      {"\\slashfrac{a}{b}", "\\left.{a}\\middle/{b}\\right."},
      {"\\slashfrac[none]{a}{b}", "{a}/{b}"},
      {"\\slashfrac[big]{a}{b}", "\\bigl.{a}\\big/{b}\\bigr."},
  });
}

TEST(Derivative, PhysicsHandOverForShapesOnlyPhysicsKnows) {
  // One lone argument, or a third one after \pdv, goes to physics. The outer braces show who
  // answered: this package wraps its result in a group and physics does not, so the third row
  // proves that the ordinary two-argument form stays here.
  expectDerivatives({
      {"\\pdv{x}", "\\frac{\\partial }{\\partial x}"},
      {"\\pdv{f}{x}{y}", "\\frac{\\partial ^2f}{\\partial x\\partial y}"},
      {"\\pdv{f}{x}", "{\\frac{\\partial f}{\\partial x}}"},
      {"\\fdv{F}", "\\frac{\\delta }{\\delta F}"},
  });
}

TEST(Derivative, InputEndingInsideAnArgumentLeavesTheGroupOpen) {
  // Output is produced while arguments are still being read, so the text breaks off right after
  // the last piece seen, and the closing braces are not made up.
  expectDerivatives({
      {"\\odv[2", "{"},
      {"\\odv{f", "{\\frac{\\mathrm{d} f"},
      {"\\odv{f}{x", "{\\frac{\\mathrm{d} f}{\\mathrm{d} x"},
      {"\\odif{x", "{\\mathop{}\\! \\mathrm{d} x"},
  });
}

// Options that give only the order are read without the whole settings; they must come out as
// the same order written another way, alone or next to other keys.
TEST(Derivative, OrderOptionsMatchTheirOtherSpellings) {
  // In order=3,2 the comma lies outside braces and splits the option into order=3 and a bare 2;
  // the bare order comes later and wins, hence the match with [2]. For \pdv the bare numbers 2,1
  // form a list, one order for each variable.
  const std::pair<const char*, const char*> same[] = {
      {"\\odv[order=3,2]{f}{x}", "\\odv[2]{f}{x}"},
      {"\\odv[ord=3]{f}{x}", "\\odv[3]{f}{x}"},
      {"\\odv[]{f}{x}", "\\odv{f}{x}"},
      {"\\odv[n]{f}{x}", "\\odv[order=n]{f}{x}"},
      {"\\odv[3,fun]{f}{x}", "\\odv[fun,order=3]{f}{x}"},
      {"\\pdv[2,1]{f}{x,y}", "\\pdv[order={2,1}]{f}{x,y}"},
  };
  for (const auto& [a, b] : same) {
    PackageExpansion x(a), y(b);
    EXPECT_EQ(x.text(), y.text()) << a << " / " << b;
    EXPECT_TRUE(x.diagnostics.empty()) << a << ": " << x.messages();
  }
  // A setting next to the order is still applied.
  EXPECT_NE(PackageExpansion("\\odv[3,fun]{f}{x}").text(),
            PackageExpansion("\\odv[3]{f}{x}").text());
}

// Arguments come straight from the source when nothing waits in the expander, and token by
// token when they come out of a macro; both ways must give the same expansion, whether the
// command keeps what it read for the physics hand-over or not.
TEST(Derivative, ArgumentsReadFromTheSourceMatchArgumentsOutOfAMacro) {
  // Each source also becomes the body of a \def below, so a new entry needs balanced braces and
  // must not contain a parameter sign.
  const char* sources[] = {
      "\\odv{f}{x}",
      "\\odv[2]{f(x)}{x} + 1",
      "\\odv{ {a}b c }{t}",
      "\\pdv{f}{x}{y}",
      "\\pdv{g}{x,y}_{0}^{1}",
      "\\pdv[order={1, 2}]{g}{x,y}",
      "\\pdv{\\psi}{t}{x} = 0",
      "\\odv*{f}{x}",
      "\\odv{f}/{x}",
      "\\odif{x,y}",
      "\\pdv[ord={n,m}]{ {u} }{x, y}",
  };
  // The sets differ in physics alone, so each source is run once without and once with it.
  const std::set<LatexExtension> extensions[] = {
      {LatexExtension::mhchem, LatexExtension::siunitx},
      {LatexExtension::mhchem, LatexExtension::siunitx, LatexExtension::physics}};
  for (const auto& set : extensions) {
    for (const char* source : sources) {
      PackageExpansion direct(source, set);
      PackageExpansion viaMacro(std::string("\\def\\w{") + source + "}\\w", set);
      // This compares the two reading paths with each other and not with a fixed text; a mistake
      // common to both would have to be caught by the golden tables above.
      EXPECT_EQ(direct.text(), viaMacro.text()) << source;
      EXPECT_TRUE(direct.diagnostics.empty()) << source << ": " << direct.messages();
    }
  }
}

}  // namespace
}  // namespace zeph::latex
