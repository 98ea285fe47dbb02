/*
 * Tests commands that create other commands: cases-like and gathered environments, and extensible
 * arrows. Each input first declares something and then uses it in the same expansion, so the
 * result shows both how the declaration was read and how it is applied. One test also covers
 * \begin being shared with \newenvironment, including a name that neither side knows.
 */
#include <gtest/gtest.h>

#include "package_harness.h"

namespace zeph::latex {
namespace {

using testing::golden;
using testing::GoldenCase;
using testing::PackageExpansion;

// The arguments are the name, the gap between the columns, a template for each column and the two
// fences. The cell replaces the parameter sign in its template. Dollar signs make the first column
// math, and the second, which has none, is set as text.
constexpr const char* kMyCases =
    "\\newcases{mycases}{\\quad}{$\\m@th\\displaystyle{##}$\\hfil}{{##}\\hfil}{\\lbrace}{.}";

void expectEnvironments(std::initializer_list<GoldenCase> cases) {
  for (const auto& c : cases) {
    PackageExpansion r(c.input);
    EXPECT_EQ(r.text(), golden(c.output)) << c.input;
    EXPECT_TRUE(r.diagnostics.empty()) << c.input << ": " << r.messages();
  }
}

TEST(PackageEnvironments, CasesRowsSeparatorsAndNesting) {
  std::string def = kMyCases;
  expectEnvironments({
      {(def + "\\begin{mycases} a & b \\\\ c & d \\end{mycases}").c_str(),
       "\\left\\lbrace\\begin{array}{@{}l@{\\text{\\quad}}l@{}}{\\displaystyle{ a }}&\\text{{b}}"
       "\\\\{\\displaystyle{ c }}&\\text{{d}}\\end{array}\\right."},
      {(def + "\\begin{mycases} a \\\\ \\end{mycases}").c_str(),
       "\\left\\lbrace\\begin{array}{@{}l@{\\text{\\quad}}l@{}}{\\displaystyle{ a }}"
       "\\end{array}\\right."},
      {(def + "\\begin{mycases} a & b & c \\\\[2pt] d \\end{mycases}").c_str(),
       "\\left\\lbrace\\begin{array}{@{}l@{\\text{\\quad}}l@{}}{\\displaystyle{ a }}&"
       "\\text{{b & c}}\\\\[2pt]{\\displaystyle{ d }}\\end{array}\\right."},
      {"\\newcases{p}{,}{#}{#}{}{}\\begin{p} x & {y \\\\ z} \\end{p}",
       "\\left.\\begin{array}{@{}l@{\\text{,}}l@{}}\\text{x}&\\text{{y \\\\ "
       "z}}\\end{array}\\right."},
      // Without a placeholder the cells stay as they are, blanks included.
      {"\\newcases{p}{,}{l}{r}{}{}\\begin{p} x & y \\end{p}",
       "\\left.\\begin{array}{@{}l@{\\text{,}}l@{}} x & y \\end{array}\\right."},
      {"\\newcases{}{x}{#}{#}{(}{)}y", "y"},
  });
  // Without its \end the generated \end and what follows are left out.
  PackageExpansion open(def + "\\begin{mycases} a & b");
  EXPECT_EQ(open.text(), golden("\\left\\lbrace\\begin{array}{@{}l@{\\text{\\quad}}l@{}}"
                                "{\\displaystyle{ a }}&\\text{{b}}"));
}

TEST(PackageEnvironments, GatheredTargets) {
  // The side of the fill decides the alignment: a fill after the cell gives lgathered, one on both
  // sides gathered, and one before it rgathered, where \hss counts as a fill too. Other material
  // in the template is kept as text, like the x here, and the last argument follows the \end.
  expectEnvironments({
      {"\\newgathered{g}{}{\\hfil}{}\\begin{g}a\\\\b\\end{g}",
       "\\begin{lgathered}a\\\\b\\end{lgathered}"},
      {"\\newgathered{g}{\\hfil}{\\hfil}{!}\\begin{g}a\\end{g}",
       "\\begin{gathered}a\\end{gathered}!"},
      {"\\newgathered{g}{\\hss x}{}{}\\begin{g}a\\end{g}",
       "\\begin{rgathered}\\text{x}a\\end{rgathered}"},
  });
}

TEST(PackageEnvironments, BeginHasOneOwnerAtATime) {
  // Both kinds of environment work together, whichever was declared last.
  std::string both = std::string(kMyCases) + "\\newenvironment{box}{[}{]}";
  // Both orders are tried because each declaration needs \begin for itself; the later one must not
  // cut off the environments of the earlier one.
  for (const std::string& src : {both, std::string("\\newenvironment{box}{[}{]}") + kMyCases}) {
    PackageExpansion r(src + "\\begin{box}x\\end{box}\\begin{mycases}a\\end{mycases}");
    std::string out = r.text();
    EXPECT_NE(out.find("[x]"), std::string::npos) << src << "\n" << out;
    EXPECT_NE(out.find("\\left \\lbrace"), std::string::npos) << src << "\n" << out;
    EXPECT_TRUE(r.diagnostics.empty()) << r.messages();
  }
  // A name neither knows reaches the parser as a flagged \begin.
  PackageExpansion r(both + "\\begin{matrix}");
  // Tokens are taken here instead of text, since the flag checked below is not part of the text.
  // The declarations print nothing, so the \begin is the first token.
  TokenList out = r.drain();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].text, u"\\begin");
  EXPECT_TRUE(out[0].noexpand);
}

TEST(PackageEnvironments, ExtensibleArrows) {
  expectEnvironments({
      {"\\newextarrow{\\xfoo}{0,0,0,0}{\\relbar\\joinrel\\rightarrow}\\xfoo{a}",
       "\\xrightarrow{a}"},
      {"\\newextarrow{\\xfoo}{0,0,0,0}{\\mapstochar\\rightarrow}\\xfoo{a}", "\\xmapsto{a}"},
      {"\\newextarrow{\\xfoo}{0,0,0,0}{\\Relbar}\\xfoo{a}", "\\xlongequal{a}"},
      {"\\newextarrow{\\xfoo}{0,0,0,0}{\\leftarrow\\rightarrow}\\xfoo[b]{a}",
       "\\mathrel{\\overset{a}{\\underset{b}{\\leftarrow\\rightarrow}}}"},
      {"\\Newextarrow{\\xbar}{5,5}{0x21C4}\\xbar{a}", "\\xtofrom{a}"},
      {"\\Newextarrow{\\xq}{5,5}{0x2A}\\xq{a}", "\\mathrel{\\overset{a}{\\underset{}{*}}}"},
      {"\\Newextarrow{\\xz}{5,5}{31}\\xz", "\\xz"},
      {"\\Newextarrow{\\xz}{5,5}{0xD800}\\xz", "\\xz"},
  });
}

}  // namespace
}  // namespace zeph::latex
