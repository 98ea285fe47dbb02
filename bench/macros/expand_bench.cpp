// Expansion throughput over 10 000 formulas of the kind the question bank and the AI tutor
// show, with the built-in macros, definitions, counters and registers that formulas use.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/expander.h"

using namespace zeph::latex;

namespace {

const char16_t* const kBase[] = {
    u"\\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}",
    u"\\newcommand{\\R}{\\mathbb{R}} f\\colon \\R \\to \\R",
    u"\\def\\vv#1{\\vec{#1}} \\vv{F} = m\\vv{a}",
    u"x \\in \\set{1, 2 | x > 0}",
    u"\\bra{\\psi} A \\ket{\\phi} = \\braket{\\psi|\\phi}",
    u"a \\equiv b \\pmod{n}",
    u"\\argmax_{x} f(x) \\implies \\dots",
    u"\\DeclareMathOperator{\\sen}{sen} \\sen^2 x + \\cos^2 x = 1",
    u"\\DeclarePairedDelimiter\\abs{\\lvert}{\\rvert} \\abs{x - 3} \\le 2",
    u"\\ifnum 3>2 \\alpha\\else\\beta\\fi + \\ifcase 1 a\\or b\\fi",
    u"\\setcounter{equation}{4}\\stepcounter{equation} (\\theequation)",
    u"\\hspace{\\the\\textwidth} \\the\\numexpr 2*3\\relax",
    u"\\mathchar\"0241 + \\mathchar\"1350_{i=1}^n",
    u"\\textcolor{red}{x} + \\blue{y} = \\LaTeX",
    u"\\NewDocumentCommand{\\pd}{om}{\\frac{\\partial #2}{\\partial x}} \\pd{f}",
    u"v = v_0 + a t \\quad s = s_0 + v_0 t + \\tfrac{1}{2} a t^2",
    u"\\Delta H = \\sum H_{\\text{produtos}} - \\sum H_{\\text{reagentes}}",
    u"\\lim_{x \\to 0} \\frac{\\sin x}{x} = 1",
    u"\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}",
    u"\\binom{n}{k} = \\frac{n!}{k!(n-k)!} \\iff k \\le n",
};

std::vector<std::u16string> buildCorpus() {
  std::vector<std::u16string> corpus;
  corpus.reserve(10000);
  const std::size_t n = std::size(kBase);
  for (int i = 0; corpus.size() < 10000; ++i) {
    std::u16string f = kBase[static_cast<std::size_t>(i) % n];
    for (char c : " + " + std::to_string(i)) f.push_back(static_cast<char16_t>(c));
    corpus.push_back(std::move(f));
  }
  return corpus;
}

void BM_ExpandCorpus(benchmark::State& state) {
  const auto corpus = buildCorpus();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (const auto& formula : corpus) {
      Lexer lexer(formula, true);
      MacroTable table(builtinMacros());
      MacroExpander ex(
          lexer, table, [&](const std::u16string& name) { return table.hasOwn(name); },
          [](const Diagnostic&) {});
      table.beginGroup();
      for (Token t = ex.pop(); t.kind != TokenKind::eof; t = ex.pop()) {
        benchmark::DoNotOptimize(t);
        ++tokens;
      }
      table.endGroup();
    }
  }
  state.counters["tokens_per_second"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["formulas"] = static_cast<double>(corpus.size());
}
BENCHMARK(BM_ExpandCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
