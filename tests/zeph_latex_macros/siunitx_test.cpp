/*
 * Checks number, unit and quantity typesetting by expanding short LaTeX sources and comparing the
 * result with the expected markup. Most cases run through one helper that also demands an
 * expansion free of diagnostics and limit hits. Within a source, commands run in order: \sisetup
 * and the declaration commands change what later commands print, and bracketed options apply on
 * top of the settings then in force. Results for units are remembered per thread, so several tests
 * repeat the same unit under changed settings. A few tests call the option parser directly.
 */
#include <gtest/gtest.h>

#include <set>

#include "macros/extensions/package.h"
#include "macros/extensions/siunitx.h"
#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

void expectSi(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    // Each case gets its own expansion, so settings and units declared in one row cannot reach the
    // next.
    PackageExpansion r(c.input);
    // text() runs the expansion, so the diagnostics and the limit mean something only after it.
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
    EXPECT_TRUE(r.limit.empty()) << c.input;
  }
}

TEST(Siunitx, TableSizes) {
  EXPECT_EQ(pkg::siunitxTable().names.size(), 26u);
  EXPECT_EQ(pkg::siDefaults().size(), 90u);
  std::set<std::u16string> keys;
  for (const auto& [k, v] : pkg::siDefaults()) keys.insert(k);
  // Duplicates collapse in the set, so 90 here as well as above proves that no default key is
  // listed twice.
  EXPECT_EQ(keys.size(), 90u);
  EXPECT_EQ(pkg::siUnitCount(), 62u);
  EXPECT_EQ(pkg::siPrefixCount(), 33u);
  EXPECT_EQ(pkg::siAbbreviationCount(), 110u);
}

// Input that does not parse as a number, such as "abc" or "1e\pm3", is printed as typed and raises
// no diagnostic.
TEST(SiunitxNumbers, ParsingGroupingAndExponents) {
  // Digits are grouped in threes from five digits on: 12345 becomes 12\,345 while 1234 and the
  // decimals .6789 stay whole. An uncertainty is printed in units of the last decimal, so 0.04
  // beside 1.23 is (4), and 1.2 must first be padded to 1.20 for the same (4) to be right.
  // Comparators and commas are wrapped in \mathord so that TeX adds no relation or punctuation
  // spacing around them.
  expectSi({
      {"\\num{12345.6789}", "{12\\,345.6789}"},
      {"\\num{1234}", "{1234}"},
      {"\\num{1.5e3}", "{1.5\\times 10^{3}}"},
      {"\\num{e3}", "{10^{3}}"},
      {"\\num{1e3}", "{1\\times 10^{3}}"},
      {"\\num{1.23(4)}", "{1.23(4)}"},
      {"\\num{1.23 +- 0.04}", "{1.23(4)}"},
      {"\\num{1.23 \u00B1 0.04}", "{1.23(4)}"},
      {"\\num{1.23\\pm0.04}", "{1.23(4)}"},
      {"\\num{1.2 +- 0.04}", "{1.20(4)}"},
      {"\\num[uncertainty-mode=separate]{1.23(4)}", "{1.23\\pm 0.04}"},
      {"\\num{-0.0}", "{0.0}"},
      {"\\num[retain-negative-zero]{-0.0}", "{-0.0}"},
      {"\\num{5.}", "{5}"},
      {"\\num[retain-explicit-decimal-marker]{5.}", "{5.}"},
      {"\\num{.5}", "{0.5}"},
      {"\\num{1,5}", "{1.5}"},
      {"\\num{\\pm 5}", "{\\pm 5}"},
      {"\\num{<5}", "{\\mathord{<}5}"},
      {"\\num{1e\\pm3}", "{1e\\pm3}"},
      {"\\num{abc}", "{abc}"},
      {"\\num{}", "{}"},
      {"\\num[group-separator={,}]{12345}", "{12\\mathord{,}345}"},
      {"\\num[output-decimal-marker={,}]{1.5}", "{1\\mathord{,}5}"},
      {"\\num[minimum-integer-digits=3]{5}", "{005}"},
      {"\\num[bracket-negative-numbers]{-5}", "{(5)}"},
  });
}

// Rounding defaults to two places. With round-half=even, 1.235 goes up to 1.24 because 3 is odd,
// while 1.245 stays at 1.24 because 4 is even.
TEST(SiunitxNumbers, RoundingAndExponentModes) {
  // Carries can lengthen a number: 9.999 becomes 10.00, but 9.96 to two figures becomes 10, since
  // 10.0 would show three. In uncertainty mode 1.23456(123) keeps two figures of the uncertainty,
  // (12), and the value is cut to the same four decimals, 1.2346. Engineering exponents are
  // multiples of three, so 12345 is 12.345 times 10^3; threshold mode leaves 123 alone and turns
  // 12345 scientific.
  expectSi({
      {"\\num[round-mode=places]{1.234}", "{1.23}"},
      {"\\num[round-mode=places]{1.235}", "{1.24}"},
      {"\\num[round-mode=places,round-half=even]{1.235}", "{1.24}"},
      {"\\num[round-mode=places,round-half=even]{1.245}", "{1.24}"},
      {"\\num[round-mode=places]{9.999}", "{10.00}"},
      {"\\num[round-mode=places]{1.5}", "{1.50}"},
      {"\\num[round-mode=places]{0.001}", "{0.00}"},
      {"\\num[round-mode=places,round-minimum=0.01]{0.001}", "{\\mathord{<}0.01}"},
      {"\\num[round-mode=figures,round-precision=3]{123456}", "{123\\,000}"},
      {"\\num[round-mode=figures,round-precision=2]{9.96}", "{10}"},
      {"\\num[round-mode=uncertainty]{1.23456(123)}", "{1.2346(12)}"},
      {"\\num[round-mode=places,round-direction=down]{1.239}", "{1.23}"},
      {"\\num[exponent-mode=scientific]{12345}", "{1.2345\\times 10^{4}}"},
      {"\\num[exponent-mode=scientific]{0.00123}", "{1.23\\times 10^{-3}}"},
      {"\\num[exponent-mode=engineering]{12345}", "{12.345\\times 10^{3}}"},
      {"\\num[exponent-mode=threshold]{123}", "{123}"},
      {"\\num[exponent-mode=threshold]{12345}", "{1.2345\\times 10^{4}}"},
      {"\\num[exponent-mode=fixed,fixed-exponent=2]{1234}", "{12.34\\times 10^{2}}"},
  });
}

// A colon separates modulus and angle, so 3:45 prints as 3 at 45 degrees. A lone i gets no
// coefficient of 1. "2i+3i" has two imaginary parts and so is not a complex number; it is echoed
// with i left italic.
TEST(SiunitxNumbers, ComplexNumbers) {
  expectSi({
      {"\\complexnum{1+2i}", "{1+2\\mathrm{i}}"},
      {"\\complexnum{i}", "{\\mathrm{i}}"},
      {"\\complexnum{-i}", "{-\\mathrm{i}}"},
      {"\\complexnum{3:45}", "{3\\angle 45\\text{\u00B0}}"},
      {"\\complexnum{2i+3i}", "{2i+3i}"},
      {"\\complexnum{5}", "{5}"},
  });
}

// A prefix and its unit share one \mathrm, and \per affects just the unit after it unless
// sticky-per is set, which is why \kelvin gets the exponent -1 in that row alone. With
// per-mode=symbol, two units below the slash need parentheses, or the second would read as a
// factor of the numerator.
TEST(SiunitxUnits, MacroUnitsPerModesAndLiterals) {
  // Plain text such as "kg m^2" is split into units by itself. Mixing it with macros, as in "\per
  // s", leaves \per uninterpreted, and a command that is not a unit, like \alpha, passes through.
  // Options given to \DeclareSIUnit belong to that unit: \mps prints as a fraction while the same
  // units written out directly keep the exponent form.
  expectSi({
      {"\\si{\\kilo\\metre\\per\\second}", "{\\mathrm{km}\\,\\mathrm{s}^{-1}}"},
      {"\\si[per-mode=fraction]{\\kilo\\metre\\per\\second}",
       "{\\frac{\\mathrm{km}}{\\mathrm{s}}}"},
      {"\\si[per-mode=symbol]{\\kilo\\metre\\per\\second}", "{\\mathrm{km}/\\mathrm{s}}"},
      {"\\si[per-mode=symbol]{\\metre\\per\\second\\per\\kelvin}",
       "{\\mathrm{m}/(\\mathrm{s}\\,\\mathrm{K})}"},
      {"\\si{\\metre\\squared}", "{\\mathrm{m}^{2}}"},
      {"\\si{\\square\\metre}", "{\\mathrm{m}^{2}}"},
      {"\\si{\\per\\metre\\squared}", "{\\mathrm{m}^{-2}}"},
      {"\\si{\\metre\\tothe{5}}", "{\\mathrm{m}^{5}}"},
      {"\\si{\\kWh}", "{\\mathrm{kWh}}"},
      {"\\si{\\micro\\ohm}", "{\\mathrm{\u00B5\u03A9}}"},
      {"\\si{\\percent}", "{\\%}"},
      {"\\si{\\milli\\percent}", "{\\mathrm{m}\\%}"},
      {"\\si{\\kilo}", "{\\mathrm{k}}"},
      {"\\si{kg m^2}", "{\\mathrm{kg}\\,\\mathrm{m}^{2}}"},
      {"\\si{m/s}", "{\\mathrm{m}/\\mathrm{s}}"},
      {"\\si{m^{-1}}", "{\\mathrm{m}^{-1}}"},
      {"\\si{\\per s}", "{\\per\\,\\mathrm{s}}"},
      {"\\si{\\alpha\\metre}", "{\\alpha\\mathrm{m}}"},
      {"\\si[sticky-per=true]{\\metre\\per\\second\\kelvin}",
       "{\\mathrm{m}\\,\\mathrm{s}^{-1}\\,\\mathrm{K}^{-1}}"},
      {"\\si[parse-units=false]{ \\metre }", "{\\metre}"},
      {"\\si[inter-unit-product={}]{\\metre\\squared\\second}", "{\\mathrm{m}^{2}\\mathrm{s}}"},
      {"\\si{\\metre\\of{max}}", "{\\mathrm{m}_{\\mathrm{max}}}"},
      {"\\DeclareSIUnit\\mps{m/s}\\si{\\mps}", "{\\mathrm{m/s}}"},
      {"\\DeclareSIUnit[per-mode=fraction]\\mps{\\metre\\per\\second}\\si{\\mps}"
       "\\si{\\metre\\per\\second}",
       "{\\frac{\\mathrm{m}}{\\mathrm{s}}}{\\mathrm{m}\\,\\mathrm{s}^{-1}}"},
      {"\\DeclareSIPrefix\\kibi{Ki}{10}\\DeclareSIQualifier\\pol{pol}\\si{\\kibi\\byte\\pol}",
       "{\\mathrm{KiB}_{\\mathrm{pol}}}"},
  });
}

// A value with a separate uncertainty is bracketed before a unit, because otherwise the unit would
// seem to belong to the uncertainty alone. The same holds for complex values with two parts, so
// 1+2i is bracketed and 5 is not.
TEST(SiunitxQuantities, QuantitiesListsRangesProductsAnglesDurations) {
  // Empty list items are dropped before separators are chosen, so "1;;2" is a pair joined by
  // "and", while three items use a comma first. With product-units=power the exponent is the
  // number of factors: 1 x 2 in metres gives m^2. Angles convert by sixties, so 1.5 degrees is 1
  // degree 30 minutes, and 1;30 turns back into 1.5.
  expectSi({
      {"\\SI{5}{\\metre}", "{5\\,\\mathrm{m}}"},
      {"\\qty{5}{\\metre}", "{5\\,\\mathrm{m}}"},
      {"\\SI{5}{\\degree}", "{5\\mathrm{\u00B0}}"},
      {"\\SI{5}[\\kilo]{\\metre}", "{\\mathrm{k}5\\,\\mathrm{m}}"},
      {"\\SI{1.5e3}{\\kilo\\gram}", "{1.5\\times 10^{3}\\,\\mathrm{kg}}"},
      {"\\SI[uncertainty-mode=separate]{1.23(4)}{\\metre}", "{(1.23\\pm 0.04)\\,\\mathrm{m}}"},
      {"\\SI[uncertainty-mode=separate,separate-uncertainty-units=repeat]{1.23(4)}{\\metre}",
       "{1.23\\,\\mathrm{m}\\pm 0.04\\,\\mathrm{m}}"},
      {"\\SI[uncertainty-mode=separate,separate-uncertainty-units=single]{1.23(4)}{\\metre}",
       "{1.23\\pm 0.04\\,\\mathrm{m}}"},
      {"\\numlist{1;2;3}", "{1\\text{, }2\\text{ and }3}"},
      {"\\numlist{1;;2}", "{1\\text{ and }2}"},
      {"\\qtylist{1;2}{\\metre}", "{1\\,\\mathrm{m}\\text{ and }2\\,\\mathrm{m}}"},
      {"\\qtyrange{1}{2}{\\metre}", "{1\\,\\mathrm{m}\\text{ to }2\\,\\mathrm{m}}"},
      {"\\qtyrange[range-units=single]{1}{2}{\\metre}", "{1\\text{ to }2\\,\\mathrm{m}}"},
      {"\\qtyrange[range-units=bracket]{1}{2}{\\metre}", "{(1\\text{ to }2)\\,\\mathrm{m}}"},
      {"\\numproduct{1 x 2}", "{1\\times 2}"},
      {"\\qtyproduct[product-units=power]{1 x 2}{\\metre}", "{1\\times 2\\,\\mathrm{m}^{2}}"},
      {"\\ang{1;2;3}", "{1\\text{\u00B0}2\\text{\u2032}3\\text{\u2033}}"},
      {"\\ang[angle-symbol-over-decimal]{12.5}", "{12\\mathrlap{.}\\text{\u00B0}5}"},
      {"\\ang[angle-mode=arc]{1.5}", "{1\\text{\u00B0}30\\text{\u2032}}"},
      {"\\ang[angle-mode=decimal]{1;30}", "{1.5\\text{\u00B0}}"},
      {"\\duration{1;30}", "{1\\,\\mathrm{h}\\ 30\\,\\mathrm{min}}"},
      {"\\complexqty{1+2i}{\\metre}", "{(1+2\\mathrm{i})\\,\\mathrm{m}}"},
      {"\\complexqty{5}{\\metre}", "{5\\,\\mathrm{m}}"},
  });
}

// \sisetup is scoped by braces: the second 1.234 in the round-mode row, outside the group, prints
// unrounded.
TEST(SiunitxSettings, KeysGroupsAndQtyDispatch) {
  // \qty serves two packages. A parenthesis, a bar or \big after it selects the physics
  // delimiters. A bracket is ambiguous: followed by two braced arguments it holds siunitx options,
  // but in "[x]{y}" and "[x] y" the second one is missing, so the bracket becomes the delimiter
  // and the rest is left in place.
  expectSi({
      {"\\sisetup{group-digits=false}\\num{12345}", "{12345}"},
      {"\\sisetup{group-four-digits}\\num{1234}", "{1\\,234}"},
      {"{\\sisetup{round-mode=places}\\num{1.234}}\\num{1.234}", "{{1.23}}{1.234}"},
      {"\\sisetup{qualifier-mode=space}\\si{\\metre\\of{x}}", "{\\mathrm{m}\\ \\mathrm{x}}"},
      {"\\sisetup{per-mode=reciprocal}\\si{\\metre\\per\\second}",
       "{\\mathrm{m}\\,\\mathrm{s}^{-1}}"},
      {"\\qty[drop-uncertainty]{1(2)}{\\metre}", "{1\\,\\mathrm{m}}"},
      {"\\qty[round-mode=places]{1}{\\metre}", "{1.00\\,\\mathrm{m}}"},
      {"\\qty(x)", "\\left({x}\\right)"},
      {"\\qty|x|", "\\left\\lvert{x}\\right\\rvert"},
      {"\\qty\\big(x)", "\\bigl({x}\\bigr)"},
      {"\\qty[x]{y}", "\\left\\lbrack{x}\\right\\rbrack{y}"},
      {"\\qty[x] y", "\\left\\lbrack{x}\\right\\rbrack y"},
  });
  // Commas inside braces do not split the list. One pair of braces around the whole value is
  // removed, so {x,y} gives "x,y", but {q}r keeps its braces because they enclose just part of it.
  auto kv = pkg::siKeyValues(u"a = {x,y}, b, c={q}r");
  ASSERT_EQ(kv.size(), 3u);
  EXPECT_EQ(kv[0].second, std::u16string(u"x,y"));
  // A key without "=" has no value at all, which differs from an empty one; applying it below
  // turns it into "true".
  EXPECT_FALSE(kv[1].second.has_value());
  EXPECT_EQ(kv[2].second, std::u16string(u"{q}r"));
  pkg::SiOptions o = pkg::SiOptions{}.apply(u"qualifier-mode=space, drop-uncertainty");
  EXPECT_EQ(o.values.at(u"qualifier-mode"), u"phrase");
  EXPECT_EQ(o.values.at(u"qualifier-phrase"), u"\\ ");
  EXPECT_EQ(o.values.at(u"drop-uncertainty"), u"true");
}

// Units are remembered per thread with their settings; the same text under other settings, or
// after the unit is redefined, must still be set afresh.
TEST(SiunitxUnits, RememberedUnitsFollowTheSettings) {
  // In the last row \kilo is redefined between two identical quantities. The second must print Xm,
  // so a remembered km may not be reused. The doubled braces in the first row come from the
  // source's own group around the command's group.
  expectSi({
      {"\\si{\\metre\\per\\second}\\si[per-mode=symbol]{\\metre\\per\\second}"
       "{\\sisetup{per-mode=fraction}\\si{\\metre\\per\\second}}\\si{\\metre\\per\\second}",
       "{\\mathrm{m}\\,\\mathrm{s}^{-1}}{\\mathrm{m}/\\mathrm{s}}"
       "{{\\frac{\\mathrm{m}}{\\mathrm{s}}}}{\\mathrm{m}\\,\\mathrm{s}^{-1}}"},
      {"\\qty{2}{\\kilo\\metre}\\DeclareSIPrefix\\kilo{X}{3}\\qty{2}{\\kilo\\metre}",
       "{2\\,\\mathrm{km}}{2\\,\\mathrm{Xm}}"},
  });
  // Taken before \mps is declared, as the reference for the last check. All three expansions run
  // on this thread, so a declaration made in the middle one would show up there if it outlived its
  // expansion.
  const std::string undefined = PackageExpansion("\\si{\\mps}").text();
  EXPECT_EQ(PackageExpansion("\\DeclareSIUnit\\mps{m/s}\\si{\\mps}").text(),
            golden("{\\mathrm{m/s}}"));
  EXPECT_EQ(PackageExpansion("\\si{\\mps}").text(), undefined);
}

// Text far longer than any unit (here from a range whose unit swallowed the rest of the input)
// is not read unit by unit at every number that repeats it.
TEST(SiunitxUnits, OverlongUnitTextIsSetAsItStands) {
  std::string unit;
  // Each \metre is six characters, so fifty make a 300-character unit, which must come out
  // unchanged.
  for (int i = 0; i < 50; ++i) unit += "\\metre";
  PackageExpansion r("\\si{" + unit + "}");
  EXPECT_EQ(r.text(), golden("{" + unit + "}"));
  EXPECT_TRUE(r.limit.empty()) << r.limit;
  // Forty copies, 240 characters, are still read as units; finding "mathrm" in the output shows
  // that the cutoff lies above this length.
  PackageExpansion under("\\si{" + unit.substr(0, 6 * 40) + "}");
  EXPECT_NE(under.text().find("mathrm"), std::string::npos);
}

TEST(SiunitxCommands, InputEndingInsideAnArgumentShowsAnOpenGroup) {
  // The expected texts lack closing braces on purpose: what was read before the input ended is
  // still typeset, but its group stays open. An unfinished option list leaves just the opening
  // brace, and \sisetup, which prints nothing, leaves no text.
  expectSi({
      {"\\num{123", "{123"},
      {"\\si{\\kilo\\met", "{\\mathrm{k}"},
      {"\\SI{5}{\\metre\\per", "{5\\,\\mathrm{m}"},  // the partial name is dropped
      {"\\num[round-mode", "{"},
      {"\\sisetup{round-mode=places", ""},
  });
}

TEST(SiunitxCommands, HostileSettingsAndUnitsStayBounded) {
  // The values cover numbers one past the 32-bit range, digit strings too long for 64 bits, and
  // units defined through themselves. Expanding \a as \a\a would double the text at each level,
  // and the pair \a and \b would multiply it by four.
  for (const char* src : {
           "\\num[minimum-integer-digits=999999999999]{1}",
           "\\num[minimum-decimal-digits=99999999999999999999]{1}",
           "\\num[round-mode=places,round-precision=2147483648]{1.5}",
           "\\num[round-mode=figures,round-precision=-99999999]{123}",
           "\\num[exponent-mode=fixed,fixed-exponent=-999999999]{1}",
           "\\num[exponent-mode=scientific]{1e99999999999999999999999999}",
           "\\num[exponent-mode=engineering]{1e-99999999999999999999999999}",
           "\\DeclareSIUnit\\a{\\a\\a}\\si{\\a}",
           "\\DeclareSIUnit\\a{\\b\\b\\b\\b}\\DeclareSIUnit\\b{\\a\\a\\a\\a}\\si{\\a}",
           "\\si{\\raiseto{1e308}\\metre}",
       }) {
    PackageExpansion r(src);
    std::string out = r.text();
    EXPECT_LT(out.size(), 20000u) << src;
    // An empty limit shows that the expansion's own budgets were not what stopped the growth.
    // Diagnostics are not checked here, so these inputs may raise them.
    EXPECT_TRUE(r.limit.empty()) << src << " " << r.limit;
  }
}

// The remembered text of a unit belongs to its settings: switching back and forth between
// settings gives each its own text every time.
TEST(SiunitxUnits, RememberedUnitsAreKeptPerSetting) {
  // The first row asks for one unit text as symbol, fraction, symbol, default and fraction. The
  // third answer must be the slash form again although a fraction was set in between, so neither
  // the latest nor the first result may stand in for the rest.
  expectSi({
      {"\\si[per-mode=symbol]{\\metre\\per\\second}\\si[per-mode=fraction]{\\metre\\per\\second}"
       "\\si[per-mode=symbol]{\\metre\\per\\second}\\si{\\metre\\per\\second}"
       "\\si[per-mode=fraction]{\\metre\\per\\second}",
       "{\\mathrm{m}/\\mathrm{s}}{\\frac{\\mathrm{m}}{\\mathrm{s}}}{\\mathrm{m}/\\mathrm{s}}"
       "{\\mathrm{m}\\,\\mathrm{s}^{-1}}{\\frac{\\mathrm{m}}{\\mathrm{s}}}"},
      {"\\si[inter-unit-product=\\cdot]{\\newton\\metre}\\si{\\newton\\metre}"
       "\\si[inter-unit-product=\\cdot]{\\newton\\metre}",
       "{\\mathrm{N}\\cdot\\mathrm{m}}{\\mathrm{N}\\,\\mathrm{m}}{\\mathrm{N}\\cdot\\mathrm{m}}"},
  });
}

// Whole-number settings are read as siunitx reads them: blanks and one plus sign around the
// digits, any number of leading zeros; anything else leaves the default in force.
TEST(SiunitxNumbers, WholeNumberSettingsAreReadAsWritten) {
  // The long run of zeros shows that the value counts, not the number of digits: it still means 3
  // and pads 5 to 005. "3x", "++3", a lone plus and a non-ASCII digit three are not whole numbers,
  // so 5 stays unpadded. A negative minimum asks for no padding, and 1.5 is printed as it is.
  expectSi({
      {"\\num[minimum-integer-digits={ 3 }]{5}", "{005}"},
      {"\\num[minimum-integer-digits=+3]{5}", "{005}"},
      {"\\num[minimum-integer-digits=000000000000000000000000000000000003]{5}", "{005}"},
      {"\\num[minimum-integer-digits=+]{5}", "{5}"},
      {"\\num[minimum-integer-digits=3x]{5}", "{5}"},
      {"\\num[minimum-integer-digits=++3]{5}", "{5}"},
      {"\\num[minimum-integer-digits=\u0663]{5}", "{5}"},
      {"\\num[minimum-decimal-digits=2]{1.5}", "{1.50}"},
      {"\\num[minimum-decimal-digits=-2]{1.5}", "{1.5}"},
  });
}

// Pairs have to be recognized before their single characters, or "<=5" would be read as "<"
// followed by "=5". A leading minus-plus sign becomes \mp, yet between two numbers it does not
// introduce an uncertainty the way plus-minus does, so "1 ∓ 0.2" is echoed. The Unicode minus
// turns into an ordinary one, and a leading plus is dropped.
TEST(SiunitxNumbers, ComparatorsAndSignPairsAreRewrittenInEverySpelling) {
  // ASCII pairs, their single-character forms and the commands all read alike; plain signs and
  // numbers without any of them pass unchanged.
  expectSi({
      {"\\num{<=5}", "{\\mathord{\\leq}5}"},
      {"\\num{\u22645}", "{\\mathord{\\leq}5}"},
      {"\\num{\\leq5}", "{\\mathord{\\leq}5}"},
      {"\\num{>=5}", "{\\mathord{\\geq}5}"},
      {"\\num{\u22655}", "{\\mathord{\\geq}5}"},
      {"\\num{<<5}", "{\\mathord{\\ll}5}"},
      {"\\num{>>5}", "{\\mathord{\\gg}5}"},
      {"\\num{\u22485}", "{\\mathord{\\approx}5}"},
      {"\\num{\\approx 5}", "{\\mathord{\\approx}5}"},
      {"\\num{\\sim 5}", "{\\mathord{\\sim}5}"},
      {"\\num{=5}", "{\\mathord{=}5}"},
      {"\\num{>5}", "{\\mathord{>}5}"},
      {"\\num{-+5}", "{\\mp 5}"},
      {"\\num{\u2213 5}", "{\\mp 5}"},
      {"\\num{\u22125}", "{-5}"},
      {"\\num{1 \u2213 0.2}", "{1 \u2213 0.2}"},
      {"\\num{+5}", "{5}"},
      {"\\num{5}", "{5}"},
  });
}

TEST(SiunitxSettings, CommandOptionsApplyOverTheSettingsInForce) {
  // The same option before and after \\sisetup, and two options one after the other: each
  // command reads its option over the settings of its own place.
  const std::pair<const char*, const char*> cases[] = {
      {"\\num[group-digits=false]{12345.5}\\sisetup{output-decimal-marker={,}}"
       "\\num[group-digits=false]{12345.5}",
       "{12345.5}{12345\\mathord{,}5}"},
      {"\\num[group-digits=false]{12345} \\num[group-digits=true]{12345} "
       "\\num[group-digits=false]{12345}",
       "{12345} {12\\,345} {12345}"},
      {"\\si[per-mode=fraction]{\\kilo\\gram\\metre\\per\\second} "
       "\\sisetup{inter-unit-product=\\cdot}\\si[per-mode=fraction]{"
       "\\kilo\\gram\\metre\\per\\second}",
       "{\\frac{\\mathrm{kg}\\,\\mathrm{m}}{\\mathrm{s}}} "
       "{\\frac{\\mathrm{kg}\\cdot \\mathrm{m}}{\\mathrm{s}}}"},
  };
  // In the first case the same option text appears twice, but the second 12345.5 must show the
  // comma marker set in between; reusing the first merged settings would print a point. The
  // reverse holds in the second case, where the ungrouped form has to return after a grouped one.
  for (const auto& [input, output] : cases) {
    PackageExpansion r(input);
    EXPECT_EQ(r.text(), golden(output)) << input;
    // Checked apart from the text, since matching output alone would not reveal that an option had
    // been reported as a problem.
    EXPECT_TRUE(r.diagnostics.empty()) << input << ": " << r.messages();
  }
}

}  // namespace
}  // namespace zeph::latex
