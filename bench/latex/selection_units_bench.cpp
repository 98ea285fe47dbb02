// Selection units of a statement's long formula (nested fractions over 8 000 terms): the deep
// units and the layout-time check against laying the formula out, and against the item-by-leaf
// search the units used before (every item tried against every leaf), on the same layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_once.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/layout/hit_test.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex/layout/shaper.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;

namespace {

class FixedShaper : public ParagraphTextShaper {
 public:
  ShapedText shape(const std::u16string& text, const TextFont&) override {
    return {0.5 * static_cast<double>(text.size()), 0.7, 0.2};
  }
};

// depth nested fractions, each numerator holding terms a_{d} and the next fraction.
std::u16string longFormula(int depth, int terms) {
  std::u16string src;
  for (int d = 0; d < depth; ++d) {
    src += u"\\frac{";
    for (int t = 0; t < terms; ++t)
      src += u"a_{" + std::u16string(1, static_cast<char16_t>(u'0' + t % 10)) + u"}+";
  }
  src += u"b";
  for (int d = 0; d < depth; ++d) src += u"}{c}";
  return src;
}

struct Laid {
  FixedShaper shaper;
  std::shared_ptr<const ParseResult> result;
  std::unique_ptr<PreparedFormula> formula;
  const MathLayout* layout = nullptr;
  Laid() {
    ParseOptions o;
    o.maxNesting = 1000;
    result = std::make_shared<const ParseResult>(
        parseLatex(longFormula(pexaro::bench::sized(100, 4), pexaro::bench::sized(80, 8)), o));
    formula = std::make_unique<PreparedFormula>(prepareFormula(result, LayoutOptions{}, shaper));
    layout = &formula->layoutAt();
  }
};

Laid& laid() {
  static Laid l;
  return l;
}

// The former search: each item against the leaves from the last one back.
std::size_t everyItemAgainstEveryLeaf(const ParseResult& result, const MathLayout& layout) {
  std::vector<NodePtr> leaves;
  std::vector<NodePtr> stack{result.root()};
  while (!stack.empty()) {
    NodePtr n = stack.back();
    stack.pop_back();
    if (!n) continue;
    auto kids = n->children();
    if (kids.empty()) leaves.push_back(n);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  std::vector<std::optional<EmRect>> rects(leaves.size());
  for (const auto& item : *layout.box.items) {
    if (!item.info || !item.info->span) continue;
    SourceSpan s = *item.info->span;
    for (std::size_t k = leaves.size(); k-- > 0;) {
      SourceSpan n = leaves[k]->span;
      if (s.start < n.start || s.end > n.end) continue;
      if (auto b = itemBounds(item)) rects[k] = rects[k] ? rects[k]->unite(*b) : *b;
      break;
    }
  }
  std::size_t found = 0;
  for (const auto& r : rects) found += r.has_value();
  return found;
}

void BM_LayOutLongFormula(benchmark::State& state) {
  FixedShaper shaper;
  ParseOptions o;
  o.maxNesting = 1000;
  const auto src = longFormula(pexaro::bench::sized(static_cast<int>(state.range(0)), 4),
                               pexaro::bench::sized(static_cast<int>(state.range(1)), 8));
  std::size_t nodes = 0;
  for (auto _ : state) {
    auto result = std::make_shared<const ParseResult>(parseLatex(src, o));
    PreparedFormula p = prepareFormula(result, LayoutOptions{}, shaper);
    benchmark::DoNotOptimize(p.layoutAt().box.width);
    nodes = deepSelectionUnits(*result, p.layoutAt()).size();
  }
  state.counters["units"] = static_cast<double>(nodes);
}
// Depth x terms: the statement's formula, then the same terms flatter, then a formula just
// inside the views' node bound.
BENCHMARK(BM_LayOutLongFormula)
    ->Args({100, 80})
    ->Args({10, 800})
    ->Args({1, 8000})
    ->Args({40, 100})
    ->Unit(benchmark::kMillisecond);

void BM_DeepSelectionUnits(benchmark::State& state) {
  auto& l = laid();
  for (auto _ : state) benchmark::DoNotOptimize(deepSelectionUnits(*l.result, *l.layout).size());
}
BENCHMARK(BM_DeepSelectionUnits)->Unit(benchmark::kMillisecond);

void BM_HasSelectionUnitsAtLayout(benchmark::State& state) {
  auto& l = laid();
  for (auto _ : state) benchmark::DoNotOptimize(hasSelectionUnits(*l.result, *l.layout));
}
BENCHMARK(BM_HasSelectionUnitsAtLayout)->Unit(benchmark::kMillisecond);

void BM_FormerItemByLeafSearch(benchmark::State& state) {
  auto& l = laid();
  for (auto _ : state) benchmark::DoNotOptimize(everyItemAgainstEveryLeaf(*l.result, *l.layout));
}
BENCHMARK(BM_FormerItemByLeafSearch)->Unit(benchmark::kMillisecond);

}  // namespace
