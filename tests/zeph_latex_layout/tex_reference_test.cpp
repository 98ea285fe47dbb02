// Our boxes against TeX's own (LuaLaTeX, unicode-math, Latin Modern Math at 10 pt), read from
// data/tex_boxes.tsv, which zeph_latex/tools/tex_reference.py writes when TeX is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "layout_fixture.h"
#include "pexaro_tree_paths.h"
#include "textconv/utf.h"
#include "zeph_latex/front/math_node.h"

using namespace zeph::latex;

namespace {

struct Reference {
  bool display = false;
  double width = 0, height = 0, depth = 0;
  std::string formula;
};

double readNumber(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::vector<Reference> references(const char* file = "tex_boxes.tsv") {
  std::vector<Reference> out;
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_latex_layout/data/" + file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, '\t');) f.push_back(part);
    if (f.size() < 5) continue;
    out.push_back({f[0] == "display", readNumber(f[1]), readNumber(f[2]), readNumber(f[3]), f[4]});
  }
  return out;
}

// Relative difference, with lengths under 0.1 em counted against 0.1 em (depths near 0).
double relative(double ours, double tex) {
  return std::abs(ours - tex) / std::max(std::abs(tex), 0.1);
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Median and 90th percentile of the relative differences over a reference file.
void compareWithTex(const std::vector<Reference>& refs) {
  std::vector<double> dw, dh, dd;
  std::ostringstream outliers;
  for (const Reference& r : refs) {
    layouttest::FixedShaper shaper;
    auto f = layouttest::prepare(textconv::utf8ToUtf16(r.formula), shaper, r.display);
    const Box& b = f.layoutAt().box;
    dw.push_back(relative(b.width, r.width));
    dh.push_back(relative(b.height, r.height));
    dd.push_back(relative(b.depth, r.depth));
    if (dw.back() > 0.05 || dh.back() > 0.05 || dd.back() > 0.05)
      outliers << (r.display ? "D " : "T ") << r.formula << "  w " << b.width << "/" << r.width
               << " h " << b.height << "/" << r.height << " d " << b.depth << "/" << r.depth
               << "\n";
  }
  const double medW = quantile(dw, 0.5);
  const double p90[] = {quantile(dw, 0.9), quantile(dh, 0.9), quantile(dd, 0.9)};
  std::cout << "formulas " << refs.size() << "\nmedian w " << medW << " h " << quantile(dh, 0.5)
            << " d " << quantile(dd, 0.5) << "\np90 w " << p90[0] << " h " << p90[1] << " d "
            << p90[2] << "\noutliers beyond 5%:\n"
            << outliers.str();
  EXPECT_LT(medW, 0.01);
  for (double p : p90) EXPECT_LE(p, 0.05);
}

TEST(LayoutTexReference, BoxesAgreeWithTex) {
  const auto refs = references();
  ASSERT_GE(refs.size(), 300u);
  compareWithTex(refs);
}

// Matrices, cases, aligned, gathered, array and \substack.
TEST(LayoutTexReference, ArraysAgreeWithTex) {
  const auto refs = references("tex_arrays.tsv");
  ASSERT_GE(refs.size(), 2 * 80u);
  // An environment the parser did not build would come back as an unknown one.
  const ParseResult probe = parseLatex(textconv::utf8ToUtf16(refs[2].formula));
  const auto* a = probe.root()->items.empty()
                      ? nullptr
                      : dynamic_cast<const ArrayNode*>(probe.root()->items[0].get());
  ASSERT_TRUE(a && a->arrayKind == ArrayKind::matrix && a->left) << refs[2].formula;
  // Where our layout differs from LaTeX's on purpose: amsmath leaves its 1 em column-pair gap
  // after the last pair of aligned, LaTeX's own | rules take no width, and smallmatrix spaces
  // its columns by a text-size thick space. These are reported apart, outside the goal.
  const char* const kByDesign[] = {"\\begin{aligned}", "{|", "|}", "||", "c|", "smallmatrix"};
  std::vector<Reference> measured, apart;
  for (const Reference& r : refs) {
    bool differs = false;
    for (const char* k : kByDesign) differs |= r.formula.find(k) != std::string::npos;
    (differs ? apart : measured).push_back(r);
  }
  ASSERT_GE(measured.size(), 2 * 60u);
  compareWithTex(measured);
  std::cout << "apart by design:\n";
  for (const Reference& r : apart) {
    layouttest::FixedShaper shaper;
    auto f = layouttest::prepare(textconv::utf8ToUtf16(r.formula), shaper, r.display);
    const Box& b = f.layoutAt().box;
    std::cout << (r.display ? "D " : "T ") << r.formula << "  w " << b.width << "/" << r.width
              << "\n";
  }
}

}  // namespace
