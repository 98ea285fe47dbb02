// Normalises, lexes, expands and parses arbitrary text and checks what the formula view relies
// on: a result for every input, diagnostics and nodes inside the source, a tree no deeper than
// the nesting bound allows, ids for every node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "zeph_latex/parser/parse_latex.h"

using namespace zeph::latex;
using zeph::latex::fuzz::check;

namespace {

void walk(const ParseResult& r, const NodePtr& root, int end) {
  std::vector<std::pair<const MathNode*, int>> stack{{root.get(), 0}};
  while (!stack.empty()) {
    auto [n, d] = stack.back();
    stack.pop_back();
    check(d < 4000);
    check(n->span.start >= 0 && n->span.end <= end && n->span.start <= n->span.end);
    check(r.idOf(*n).id.has_value());
    for (const auto& c : n->children()) stack.emplace_back(c.get(), d + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ParseOptions o;
  o.strict = static_cast<Strict>(data[0] % 3);
  o.partial = (data[0] & 4) != 0;
  o.maxNodes = fuzz::kMaxNodes;
  o.maxTokens = fuzz::kMaxTokens;
  const std::u16string input = fuzz::formulaText(data, size, data[0] & 8);
  const ParseResult r = parseLatex(input, o);
  const int end = static_cast<int>(r.source().text().size());
  for (const auto& d : r.diagnostics()) {
    check(d.span.start >= 0 && d.span.end <= end && d.span.start <= d.span.end);
  }
  walk(r, r.root(), end);
  if (r.tag()) walk(r, r.tag(), end);
  (void)r.root()->dump();
  return 0;
}
