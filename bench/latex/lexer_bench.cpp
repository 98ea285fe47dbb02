// Lexing throughput over a corpus of 10 000 formulas of the kind the question bank and the
// AI tutor show (school physics, chemistry and mathematics), with some accented and
// non-ASCII text so that the normalisation path is taken too.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zeph_latex/front/lexer.h"
#include "zeph_latex/front/source_text.h"

using namespace zeph::latex;

namespace {

// Cycles through these patterns to make 10 000 formulas, then times two stages over them: building
// a SourceText alone, and building it and reading every token from a Lexer. The token rate
// therefore includes normalisation, which BM_NormaliseCorpus measures by itself. Besides ordinary
// formulas, the patterns hold mismatched delimiters, precomposed letters beside combining accents
// (a followed by U+0301), CRLF line ends and a character outside the basic plane.
const char16_t* const kBase[] = {
    u"a\\over b\\over c",
    u"x^2^3",
    u"x'^2",
    u"x^2'",
    u"x\u00B2\u00B3",
    u"\\sum\\limits_{i=0}^{n} i = \\frac{n(n+1)}{2}",
    u"\\sum_0\\limits^n a_k",
    u"a & b \\\\ c & d",
    u"\\bf x y",
    u"\\color{red} x + \\color{nosuch} y",
    u"\\left\\[ x\\right)",
    u"\\left\\alpha x\\right)",
    u"\\\\frac{1}{2}",
    u"\\def\\a{\\a}\\a",
    u"\\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}",
    u"E = mc^2",
    u"F = G\\,\\frac{m_1 m_2}{r^2}",
    u"v = v_0 + a t",
    u"s = s_0 + v_0 t + \\tfrac{1}{2} a t^2",
    u"v^2 = v_0^2 + 2 a \\Delta s",
    u"P V = n R T",
    u"\\Delta H = \\sum H_{\\text{produtos}} - \\sum H_{\\text{reagentes}}",
    u"\\mathrm{pH} = -\\log[\\mathrm{H}^+]",
    u"\\ce{2H2 + O2 -> 2H2O}",
    u"\\int_0^{\\pi} \\sin x \\, dx = 2",
    u"\\lim_{x \\to 0} \\frac{\\sin x}{x} = 1",
    u"\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}",
    u"\\begin{cases} x + y = 5 \\\\ x - y = 1 \\end{cases}",
    u"f(x) = \\begin{cases} x^2, & x \\geq 0 \\\\ -x, & x < 0 \\end{cases}",
    u"\\binom{n}{k} = \\frac{n!}{k!(n-k)!}",
    u"\\overrightarrow{AB} \\cdot \\overrightarrow{CD} = 0",
    u"\\widehat{ABC} = 90^\\circ",
    u"\\text{\u00E1rea} = \\pi r^2",
    u"\\text{velocidade m\u00E9dia} = \\dfrac{\\Delta s}{\\Delta t}",
    u"\\text{ra\u0301pido}\\ \\text{e\u0301 f\u00E1cil}",
    u"\\sqrt[3]{27} = 3",
    u"\\log_2 8 = 3",
    u"a_n = a_1 + (n-1) r",
    u"S_n = \\frac{a_1 (q^n - 1)}{q - 1}",
    u"\\vec{F}_{\\text{res}} = m \\vec{a}",
    u"\\tau = F \\cdot d \\cdot \\cos\\theta",
    u"\\eta = 1 - \\frac{T_f}{T_q}",
    u"n_1 \\sin\\theta_1 = n_2 \\sin\\theta_2",
    u"\\frac{1}{f} = \\frac{1}{p} + \\frac{1}{p'}",
    u"U = R \\cdot i",
    u"\\mathbb{R}, \\mathbb{N} \\subset \\mathbb{Z} \\subset \\mathbb{Q}",
    u"\\forall \\varepsilon > 0\\ \\exists \\delta > 0",
    u"|x - 3| \\le 2 \\iff 1 \\le x \\le 5",
    u"\\verb|a b| \\quad % coment\u00E1rio\n x",
    u"\\underbrace{1 + 2 + \\cdots + n}_{n\\ \\text{termos}}",
    u"\\left( \\frac{a}{b} \\right)^{-1} = \\frac{b}{a}",
    u"\\cos^2 x + \\sin^2 x = 1",
    u"e^{i\\pi} + 1 = 0",
    u"\\mbfA \\mitalpha \\Bbbzero \U0001D400",
    u"x\r\ny\r\n\r\nz",
    u"\\begin{array}{c|c} a & b \\\\ \\hline c & d \\end{array}",
};

std::vector<std::u16string> buildCorpus() {
  std::vector<std::u16string> corpus;
  corpus.reserve(10000);
  // Taking the size from the array lets patterns be added without touching the loop. With 56
  // entries, each one is used 178 or 179 times.
  const std::size_t n = std::size(kBase);
  for (int i = 0; corpus.size() < 10000; ++i) {
    std::u16string f = kBase[static_cast<std::size_t>(i) % n];
    // Vary numbers so that the corpus is not a handful of repeated strings.
    const std::u16string k = [](int v) {
      std::u16string s;
      for (char c : std::to_string(v)) s.push_back(static_cast<char16_t>(c));
      return s;
    }(i);
    // The number i makes every string distinct, and every third one also gets a unit. For i = 57
    // the pattern is 57 % 56 = 1, so the result is x^2^3 + 57\,\mathrm{m/s}. As 56 is not a
    // multiple of 3, each pattern occurs both with and without the unit.
    f += u" + " + k + (i % 3 == 0 ? u"\\,\\mathrm{m/s}" : u"");
    corpus.push_back(std::move(f));
  }
  return corpus;
}

void BM_LexCorpus(benchmark::State& state) {
  const auto corpus = buildCorpus();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (const auto& formula : corpus) {
      // Built inside the timed loop, and declared before the lexer so that it outlives it.
      const SourceText source(formula);
      Lexer lexer(source.text(), true, false);
      // The eof token ends the loop and is not counted, so next() runs once more per formula than
      // the tally shows.
      for (Token t = lexer.next(); t.kind != TokenKind::eof; t = lexer.next()) {
        benchmark::DoNotOptimize(t);
        ++tokens;
      }
    }
  }
  // The tally runs over all iterations, and kIsRate divides it by the measured time; resetting it
  // on each pass would make the rate too low.
  state.counters["tokens_per_second"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["formulas"] = static_cast<double>(corpus.size());
}
BENCHMARK(BM_LexCorpus)->Unit(benchmark::kMillisecond);

void BM_NormaliseCorpus(benchmark::State& state) {
  const auto corpus = buildCorpus();
  for (auto _ : state)
    for (const auto& formula : corpus) benchmark::DoNotOptimize(SourceText(formula).text().size());
  // Items are formulas, so the total is the number of passes times 10 000. The multiplication is
  // done in 64 bits, since many passes could exceed a 32-bit count.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}
BENCHMARK(BM_NormaliseCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
