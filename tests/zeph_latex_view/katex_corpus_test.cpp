// The test formulas of a public web renderer of TeX math (data/katex_corpus.txt, see
// data/README.md): every line parses without errors under the default strict policy (warnings
// allowed), lays out and paints. The few lines that only that renderer accepts are listed with
// the reason LaTeX rejects them, and each of them must still report its error.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pexaro_tree_paths.h"
#include "textconv/utf.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_cache.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/render_math.h"

using namespace zeph::latex;

namespace {

struct CorpusLine {
  int number = 0;
  bool display = false;
  std::string text;    // as written in the file
  std::u16string tex;  // with its line breaks restored
};

// One formula a line: "i" or "d", a tab, the formula, whose own line breaks are written as a
// backslash, "n" and a blank. A doubled backslash is a row break, never the start of one.
std::u16string restoreBreaks(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    if (s[i + 1] == 'n' && i + 2 < s.size() && s[i + 2] == ' ') {
      out += '\n';
      i += 2;
      continue;
    }
    out += s[i];
    out += s[++i];
  }
  return textconv::utf8ToUtf16(out);
}

std::vector<CorpusLine> corpus() {
  std::vector<CorpusLine> out;
  std::ifstream in(std::string(PEXARO_SOURCE_DIR) + "/tests/zeph_latex_view/data/katex_corpus.txt");
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.size() < 2 || line[1] != '\t') continue;
    out.push_back({n, line[0] == 'd', line.substr(2), restoreBreaks(line.substr(2))});
  }
  return out;
}

// Input that LaTeX itself rejects, with the error we report.
struct Rejected {
  const char* text;  // found in exactly one line
  const char* code;
  const char* reason;
};
const std::vector<Rejected> kRejected = {
    {R"(\textcolor{#abc8}{w})", "invalidColor",
     "xcolor names no colour '#abc8': a CSS colour with alpha"},
    {R"(\href%end)", "unexpectedEnd", "\\href needs a braced address; % starts a comment"},
    {R"(\href %end)", "unexpectedEnd", "\\href needs a braced address; % starts a comment"},
    {R"(\url%end)", "unexpectedEnd", "\\url needs a braced address; % starts a comment"},
    {R"(\url %end)", "unexpectedEnd", "\\url needs a braced address; % starts a comment"},
    {R"(\url%%end\n )", "unexpectedEnd", "\\url needs a braced address; % starts a comment"},
    {R"(\text{\' })", "missingArgument",
     "\\' skips the blank as an undelimited argument and meets the closing brace"},
    {R"(\newcommand\foo[10]{#1^2}\foo 0123456789)", "invalidDefinition",
     "a LaTeX command takes at most 9 arguments"},
    {R"(L\@binrel+xR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel=xR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel xxR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{+}{x}R)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{=}{x}R)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{x}{x}R)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{+x}xR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{=x}xR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(L\@binrel{xx}xR)", "undefinedControlSequence", "\\@binrel is that renderer's own macro"},
    {R"(\def+{\a{1}})", "invalidDefinition",
     "\\def defines control sequences only, not the character +"},
};

std::string errorsOf(const ParseResult& r) {
  std::string out;
  for (const Diagnostic& d : r.diagnostics())
    if (d.severity == Severity::error) out += "\n    " + textconv::utf16ToUtf8(d.toString());
  return out;
}

bool finite(const Box& b) {
  return std::isfinite(b.width) && std::isfinite(b.height) && std::isfinite(b.depth);
}

}  // namespace

TEST(KatexCorpus, EveryFormulaParsesLaysOutAndPaints) {
  const auto lines = corpus();
  ASSERT_EQ(lines.size(), 892u) << "corpus missing or changed";
  EngineFont::of(MathFont::latinModern()).waitSettled();
  MathTextFonts fonts;
  MathPainter& painter = MathCache::painterFor(fonts);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
  cairo_t* cr = cairo_create(surface);
  std::multiset<std::string> rejectedSeen;
  int clean = 0;
  for (const CorpusLine& line : lines) {
    ParseOptions options;
    options.partial = false;
    auto result = std::make_shared<const ParseResult>(parseLatex(line.tex, options));
    const std::string errors = errorsOf(*result);
    const Rejected* rejected = nullptr;
    for (const Rejected& r : kRejected)
      if (line.text.find(r.text) != std::string::npos) rejected = &r;
    if (rejected) {
      rejectedSeen.insert(rejected->text);
      EXPECT_NE(errors.find(rejected->code), std::string::npos)
          << "line " << line.number << " no longer reports " << rejected->code << " ("
          << rejected->reason << "): " << line.text;
    } else if (errors.empty()) {
      ++clean;
    } else {
      ADD_FAILURE() << "line " << line.number << ": " << line.text << errors;
    }
    LayoutOptions layoutOptions;
    layoutOptions.displayMode = line.display;
    auto prepared = std::make_shared<PreparedFormula>(
        prepareFormula(result, layoutOptions, MathCache::shaperFor(fonts)));
    std::shared_ptr<const MathLayout> layout(prepared, &prepared->layoutAt());
    EXPECT_TRUE(finite(layout->box)) << "line " << line.number << ": " << line.text;
    RenderMath box(RenderMath::Args{layout, result, 20, 0xFF000000, &painter, 1});
    auto [w, h] = box.sizeFor(0, 400, 0, 1e6);
    box.performLayout(w, h);
    box.paint(cr, 0, 0);
  }
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  for (const Rejected& r : kRejected)
    EXPECT_EQ(rejectedSeen.count(r.text), 1u) << r.text << " is not in exactly one line";
  std::printf("%d of %zu formulas parse without errors\n", clean, lines.size());
}
