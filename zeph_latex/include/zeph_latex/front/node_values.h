#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zeph_latex/front/dimension.h"
#include "zeph_latex/front/latex_color.h"
#include "zeph_latex/front/node_enums.h"
#include "zeph_latex/front/source_span.h"

namespace zeph::latex {

class MathNode;
class RowNode;
class TagNode;
class TextGroupNode;
using NodePtr = std::shared_ptr<const MathNode>;
using RowPtr = std::shared_ptr<const RowNode>;

// One column of an array's column specification.
class ColumnSpec {
 public:
  virtual ~ColumnSpec() = default;
  virtual std::u16string toString() const = 0;
};
using ColumnPtr = std::shared_ptr<const ColumnSpec>;

class AlignColumn : public ColumnSpec {
 public:
  std::u16string align;  // the column letter
  std::optional<Dimension> width;
  std::optional<std::u16string> before, after;

  AlignColumn(std::u16string a, std::optional<Dimension> w = std::nullopt,
              std::optional<std::u16string> b = std::nullopt,
              std::optional<std::u16string> f = std::nullopt)
      : align(std::move(a)), width(w), before(std::move(b)), after(std::move(f)) {}
  std::u16string toString() const override;
  // Line alignment of a paragraph cell from its `before` code: "c", "r", "l" or "j".
  std::u16string lineAlign() const;
};

class SeparatorColumn : public ColumnSpec {
 public:
  LineStyle style;
  explicit SeparatorColumn(LineStyle s) : style(s) {}
  std::u16string toString() const override { return style == LineStyle::solid ? u"|" : u":"; }
};

class SpacerColumn : public ColumnSpec {
 public:
  RowPtr content;
  explicit SpacerColumn(RowPtr c) : content(std::move(c)) {}
  std::u16string toString() const override;
};

// A rule between array rows.
struct HLine {
  LineStyle style = LineStyle::solid;
  double weight = 0, above = 0, below = 0;
  std::optional<std::u16string> command;
  std::optional<int> from, to;

  std::u16string toString() const;
};

struct ArrayRow {
  std::vector<NodePtr> cells;
  std::optional<Dimension> gap;
  std::vector<HLine> hlines;  // rules before the row
  std::shared_ptr<const TagNode> tag;
  std::optional<std::u16string> label;
  bool numbered = false;
};

struct ProofStep {
  std::u16string command;
  NodePtr conclusion;
  RowPtr before;
  std::vector<ProofStep> premises;
  std::shared_ptr<const TextGroupNode> left, right;
  ProofRule rule = ProofRule::single;
  DiagramLine line = DiagramLine::solid;
};

struct DiagramLabel {
  NodePtr content;
  std::vector<std::u16string> options;
  bool swap = false;
  double position = 0.5;
  DiagramLabelPlacement placement = DiagramLabelPlacement::auto_;
  std::optional<LatexColor> color;
};

struct DiagramArrow {
  SourceSpan span;
  int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
  std::vector<DiagramLabel> labels;
  std::vector<std::u16string> options;
  DiagramTip head = DiagramTip::arrow, tail = DiagramTip::none;
  bool double_ = false;
  DiagramLine line = DiagramLine::solid;
  bool draw = true;
  double bend = 0;
  std::optional<Dimension> shift;
  bool crossingOver = false;
  std::optional<LatexColor> color;
};

}  // namespace zeph::latex
