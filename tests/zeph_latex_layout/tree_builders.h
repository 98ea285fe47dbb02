/*
 * Builds math nodes by hand, each with the same one-character span, and lays them out so tests can
 * check numbers without any source text. The node builders return shared pointers that nest into
 * rows, array rows and columns. layTree prepares such a list and lays it out, boxOf keeps just the
 * resulting box, and collect picks the items of one kind out of a box.
 */
#pragma once
// Small builders of syntax trees for layout tests that do not go through the parser.

#include <memory>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "zeph_latex/front/math_node.h"

namespace layouttest {

using namespace zeph::latex;

inline NodePtr sym(std::u16string text, AtomType atom = AtomType::ord) {
  return std::make_shared<SymbolNode>(SourceSpan(0, 1), std::move(text), atom);
}
inline std::shared_ptr<RowNode> rowOf(std::vector<NodePtr> items, bool braced = false) {
  return std::make_shared<RowNode>(SourceSpan(0, 1), std::move(items), braced);
}
// Without a factor the node keeps its default width and carries just the command name.
inline NodePtr fill(std::u16string cmd, std::optional<double> factor = std::nullopt) {
  auto s = std::make_shared<SpaceNode>(SourceSpan(0, 1));
  s->cmd = std::move(cmd);
  if (factor) s->width = Dimension(*factor, LengthUnit::em);
  return s;
}
inline NodePtr space(double em) {
  auto s = std::make_shared<SpaceNode>(SourceSpan(0, 1));
  s->width = Dimension(em, LengthUnit::em);
  return s;
}

inline ArrayRow rowCells(std::vector<NodePtr> cells) {
  ArrayRow r;
  r.cells = std::move(cells);
  return r;
}

inline std::shared_ptr<ArrayNode> arrayOf(ArrayKind kind, std::vector<ArrayRow> rows,
                                          std::u16string env = u"array") {
  auto a = std::make_shared<ArrayNode>(SourceSpan(0, 1));
  a->arrayKind = kind;
  a->env = std::move(env);
  a->rows = std::move(rows);
  return a;
}

inline ColumnPtr col(std::u16string letter, std::optional<Dimension> width = std::nullopt) {
  return std::make_shared<AlignColumn>(std::move(letter), width);
}
inline ColumnPtr bar(LineStyle s = LineStyle::solid) {
  return std::make_shared<SeparatorColumn>(s);
}
inline ColumnPtr spacerCol(std::vector<NodePtr> content = {}) {
  return std::make_shared<SpacerColumn>(rowOf(std::move(content)));
}

// Lays out hand-built nodes on one line; keeps the formula alive for its numbers.
struct Laid {
  // Declared before the formula that is prepared with it, so it is destroyed after the formula.
  FixedShaper shaper;
  std::optional<PreparedFormula> formula;
  MathLayout layout;
};
inline std::unique_ptr<Laid> layTree(std::vector<NodePtr> nodes) {
  auto out = std::make_unique<Laid>();
  out->formula.emplace(prepareTree(std::move(nodes), out->shaper));
  out->layout = out->formula->layoutAt();
  return out;
}
// The Laid dies on return; a test that still needs the formula or the shaper must hold the result
// of layTree.
inline Box boxOf(std::vector<NodePtr> nodes) {
  return layTree(std::move(nodes))->layout.box;
}

// The pointers lead into the box's own item list, which must be non-null and must outlive them.
template <class T>
std::vector<const T*> collect(const Box& b) {
  std::vector<const T*> out;
  for (const auto& i : *b.items)
    if (auto* t = i.as<T>()) out.push_back(t);
  return out;
}

}  // namespace layouttest
