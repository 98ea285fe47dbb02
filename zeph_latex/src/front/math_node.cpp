/*
 * Describes formula tree nodes through two views, props() for named values and slots() for named
 * children, and prints them as nested parenthesised text. dumpTo() normally passes both to
 * dumpWith(), which writes the kind, then the properties, then the children recursively. An empty
 * PropValue or a false flag means "leave it out", so the props() methods use empty values for
 * defaults. Arrays, diagrams and proof trees write their own layout, because rows, arrows and
 * inference steps carry data that slots() doesn't. children() is built from slots() too, so slot
 * order is also child order.
 */
#include "zeph_latex/front/math_node.h"

#include <cmath>
#include <cstdint>

#include "number_format.h"
#include "parser/node_arena.h"

namespace zeph::latex {
namespace {

void appendAscii(std::u16string& out, std::string_view s) {
  // The cast through unsigned char stops a byte above 0x7F from being sign-extended. Each byte
  // becomes one unit, so this is no UTF-8 decoder.
  for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

std::u16string widen(std::string_view s) {
  std::u16string out;
  appendAscii(out, s);
  return out;
}

PropValue txt(std::string_view s) {
  return widen(s);
}
// An absent optional becomes the empty alternative, which dumpProps() skips; an optional that
// holds an empty string is still printed, as "".
PropValue opt(const std::optional<std::u16string>& v) {
  return v ? PropValue(*v) : PropValue();
}
PropValue opt(const std::optional<Dimension>& v) {
  return v ? PropValue(*v) : PropValue();
}
PropValue opt(const std::optional<LatexColor>& v) {
  return v ? PropValue(*v) : PropValue();
}
PropValue opt(const std::optional<double>& v) {
  return v ? PropValue(*v) : PropValue();
}
PropValue opt(const std::optional<MathStyle>& v) {
  return v ? txt(valueName(*v)) : PropValue();
}
PropValue opt(const std::optional<AtomType>& v) {
  return v ? txt(valueName(*v)) : PropValue();
}
// "r0c1": letters and decimal indexes, built by appending (no operator+ on a literal).
std::string slotName(char a, std::size_t i, const char* b = "", std::size_t j = SIZE_MAX) {
  // SIZE_MAX means there is no second index: ('r', 2, "tag") gives "r2tag", ('s', 3) gives "s3".
  std::string out(1, a);
  out += std::to_string(i);
  out += b;
  if (j != SIZE_MAX) out += std::to_string(j);
  return out;
}

// Picks the integer alternative, which prints as 2 where a double would print as 2.0.
PropValue num(std::int64_t v) {
  return v;
}
// Zero counts as not given and drops out of the dump.
PropValue factor(double v) {
  return v == 0 ? PropValue() : PropValue(v);
}

std::u16string columnsText(const std::vector<ColumnPtr>& cols) {
  std::u16string out;
  for (const auto& c : cols) out += c->toString();
  return out;
}

std::u16string joined(const std::vector<std::u16string>& items, std::u16string_view sep) {
  std::u16string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

void writeValue(std::u16string& out, const PropValue& v) {
  struct Visitor {
    std::u16string& out;
    // Empty values and flags write nothing here; dumpProps() has dealt with them before it calls
    // writeValue(). The overloads must still exist, as std::visit needs one for each alternative.
    void operator()(std::monostate) const {}
    void operator()(const std::u16string& s) const { quoteText(out, s); }
    void operator()(bool) const {}
    void operator()(std::int64_t i) const { appendAscii(out, std::to_string(i)); }
    void operator()(double d) const { appendAscii(out, formatReal(d)); }
    void operator()(const Dimension& d) const { appendAscii(out, d.toString()); }
    void operator()(const LatexColor& c) const { appendAscii(out, c.toString()); }
  };
  std::visit(Visitor{out}, v);
}

// Escapes only the backslash and the double quote, so a"b becomes a\"b; line feeds pass through
// unchanged.
void appendEscaped(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\\') {
      out += u"\\\\";
    } else if (c == u'"') {
      out += u"\\\"";
    } else {
      out.push_back(c);
    }
  }
}

void writeColumns(std::u16string& out, const std::vector<ColumnPtr>& cols) {
  out.push_back(u'"');
  for (const auto& c : cols) {
    // A spacer holds a node, whose dump is inserted as it stands. Going through toString() and
    // appendEscaped() would put backslashes before the quotes of that nested dump.
    if (auto* spacer = dynamic_cast<const SpacerColumn*>(c.get())) {
      out += u"@{";
      if (spacer->content) spacer->content->dumpTo(out);
      out.push_back(u'}');
    } else {
      appendEscaped(out, c->toString());
    }
  }
  out.push_back(u'"');
}

// Writes nothing for a null node. Callers have already written the separating space or label, so
// an empty cell still leaves its space in the row.
void dumpChild(std::u16string& out, const NodePtr& node) {
  if (node) node->dumpTo(out);
}

}  // namespace

void quoteText(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  appendEscaped(out, text);
  out.push_back(u'"');
}

std::string formatReal(double v) {
  std::string s = shortestDecimal(v);
  // Keeps reals distinct from integers: "2" becomes "2.0", while text that already has a point or
  // an exponent stays as it is. Infinity and NaN get no suffix.
  if (std::isfinite(v) && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::vector<NodePtr> MathNode::children() const {
  std::vector<NodePtr> out;
  // slots() returns a fresh list, so moving the pointers out of it leaves the node's own members
  // untouched. Null slots are dropped, so a position here need not match the position in slots().
  for (auto& [name, node] : slots())
    if (node) out.push_back(std::move(node));
  return out;
}

std::u16string MathNode::dump() const {
  std::u16string out;
  dumpTo(out);
  return out;
}

// A true flag prints as its bare key, a false one not at all, and other values as key=value. When
// `cols` is given, the property named "cols" only marks where to write the columns, and its own
// value is ignored.
void MathNode::dumpProps(std::u16string& out, const Props& props,
                         const std::vector<ColumnPtr>* cols) const {
  for (const auto& [key, value] : props) {
    // Must come before the "cols" test: an empty marker is how an array without columns keeps the
    // key out.
    if (std::holds_alternative<std::monostate>(value)) continue;
    if (cols && key == "cols") {
      out += u" cols=";
      writeColumns(out, *cols);
      continue;
    }
    if (const bool* b = std::get_if<bool>(&value); b && !*b) continue;
    out.push_back(u' ');
    appendAscii(out, key);
    if (std::holds_alternative<bool>(value)) continue;
    out.push_back(u'=');
    writeValue(out, value);
  }
}

void MathNode::dumpTo(std::u16string& out) const {
  dumpWith(out, props(), nullptr);
}

void MathNode::dumpWith(std::u16string& out, const Props& props,
                        const std::vector<ColumnPtr>* cols) const {
  out.push_back(u'(');
  appendAscii(out, kind());
  dumpProps(out, props, cols);
  for (const auto& [name, node] : slots()) {
    // Null children vanish together with their label; a child with an empty name is printed
    // without one.
    if (!node) continue;
    out.push_back(u' ');
    if (!name.empty()) {
      appendAscii(out, name);
      out.push_back(u':');
    }
    node->dumpTo(out);
  }
  out.push_back(u')');
}

// Value types.

std::u16string AlignColumn::toString() const {
  // Follows the order of a column preamble: before = \bfseries with align c gives >{\bfseries}c,
  // and a width goes in braces right after the letter.
  std::u16string out;
  if (before) out += u">{" + *before + u"}";
  out += align;
  if (width) out += u"{" + widen(width->toString()) + u"}";
  if (after) out += u"<{" + *after + u"}";
  return out;
}

// Derives the alignment of lines in a cell from the declarations put before it. The first match in
// this order wins, whatever their order in the code. \raggedleft leaves the left edge ragged,
// hence "r". With none of them, or no code at all, the result is "j" for justified.
std::u16string AlignColumn::lineAlign() const {
  const std::u16string code = before.value_or(u"");
  if (code.find(u"\\centering") != std::u16string::npos) return u"c";
  if (code.find(u"\\raggedleft") != std::u16string::npos) return u"r";
  if (code.find(u"\\raggedright") != std::u16string::npos) return u"l";
  return u"j";
}

std::u16string SpacerColumn::toString() const {
  return u"@{" + (content ? content->dump() : std::u16string()) + u"}";
}

// A stored command wins over the name derived from style and range, and loses its leading
// backslash: \toprule gives "toprule". A range is appended in either case, with 0 for a missing
// end, so from = 2 and to = 3 without a command give "cline2-3".
std::u16string HLine::toString() const {
  std::u16string out;
  const bool partial = from.has_value() || to.has_value();
  if (command) {
    out = command->starts_with(u'\\') ? command->substr(1) : *command;
  } else if (partial) {
    out = u"cline";
  } else {
    out = style == LineStyle::solid ? u"hline" : u"hdashline";
  }
  if (partial)
    out += widen(std::to_string(from.value_or(0)) + "-" + std::to_string(to.value_or(0)));
  return out;
}

// Nodes.

Props RowNode::props() const {
  return {{"braced", braced}, {"incomplete", incomplete}};
}
Slots RowNode::slots() const {
  Slots s;
  s.reserve(items.size());
  // Null items are kept here; children() and the dump skip them.
  for (const auto& c : items) s.emplace_back("", c);
  return s;
}

Props SymbolNode::props() const {
  return {{"text", text}, {"atom", txt(valueName(atom))}, {"cmd", opt(cmd)}, {"variant", variant}};
}

Props TextNode::props() const {
  return {{"text", text}};
}

Props SpaceNode::props() const {
  return {{"width", opt(width)},
          {"kind", spaceKind == SpaceKind::fixed ? PropValue() : txt(valueName(spaceKind))},
          {"cmd", opt(cmd)}};
}

Props RuleNode::props() const {
  return {{"width", width}, {"height", height}, {"shift", shift}};
}

Props VerbNode::props() const {
  return {{"text", text}, {"starred", starred}};
}

Props GraphicsNode::props() const {
  return {{"src", src},
          {"width", opt(width)},
          {"height", opt(height)},
          {"totalheight", opt(totalheight)},
          {"alt", opt(alt)}};
}

Props FracNode::props() const {
  // The bar flag is inverted so that an ordinary fraction, which has a bar, prints nothing for it.
  return {{"nobar", !hasBar},    {"bar", opt(bar)},     {"left", opt(left)},
          {"right", opt(right)}, {"style", opt(style)}, {"continued", continued},
          {"align", opt(align)}};
}
Slots FracNode::slots() const {
  return {{"num", num}, {"den", den}};
}

Slots ScriptsNode::slots() const {
  // Left scripts come before the base and right scripts after it, so children() returns the parts
  // in reading order.
  return {{"presub", presub}, {"presup", presup}, {"base", base}, {"sub", sub}, {"sup", sup}};
}

Slots SqrtNode::slots() const {
  return {{"index", index}, {"body", body}};
}

Props OpNode::props() const {
  return {{"symbol", symbol},
          {"defaultLimits", defaultLimits},
          {"limits", limits == LimitsMode::auto_ ? PropValue() : txt(valueName(limits))},
          {"cmd", opt(cmd)}};
}
Slots OpNode::slots() const {
  return {{"", body}};
}
// Leaves this node as it is and returns a changed copy. The body isn't cloned: both nodes point to
// the same one.
std::shared_ptr<const OpNode> OpNode::withLimits(LimitsMode mode, SourceSpan s) const {
  auto copy = newNode<OpNode>(*this);
  copy->limits = mode;
  copy->span = s;
  return copy;
}

Props LeftRightNode::props() const {
  return {{"left", opt(left)}, {"right", opt(right)}, {"incomplete", incomplete}};
}
Slots LeftRightNode::slots() const {
  return {{"", body}};
}

Props MiddleNode::props() const {
  return {{"delim", delim}};
}

Props DelimSizeNode::props() const {
  return {{"delim", delim}, {"size", num(size)}, {"atom", txt(valueName(atom))}};
}

Props AccentNode::props() const {
  return {{"accent", accent},
          {"stretchy", stretchy},
          {"under", under},
          {"cmd", cmd},
          {"skew", factor(skew)}};
}
Slots AccentNode::slots() const {
  return {{"", base}};
}

Slots LineNode::slots() const {
  return {{"", body}};
}

Props BraceNode::props() const {
  return {{"brace", brace}, {"over", over}};
}
Slots BraceNode::slots() const {
  return {{"", body}};
}

Props OverUnderNode::props() const {
  return {{"atom", opt(atom)}};
}
Slots OverUnderNode::slots() const {
  // Listed from top to bottom, with the base between its two attachments.
  return {{"over", over}, {"base", base}, {"under", under}};
}

Props ExtArrowNode::props() const {
  return {{"cmd", cmd}};
}
Slots ExtArrowNode::slots() const {
  return {{"above", above}, {"below", below}};
}

Props EncloseNode::props() const {
  // An empty set still prints, as notation="", because the value is an empty string and not an
  // empty PropValue. Sorting makes the dump independent of the order in which notations were
  // added.
  std::u16string names;
  for (const auto& n : notation) {  // std::set keeps them sorted
    if (!names.empty()) names += u",";
    names += n;
  }
  return {{"notation", names}, {"bg", opt(bg)}, {"border", opt(border)},
          {"cmd", opt(cmd)},   {"pad", pad},    {"rule", rule}};
}
Slots EncloseNode::slots() const {
  return {{"", body}, {"to", to}};
}

Props PhantomNode::props() const {
  return {{"width", width}, {"height", height}};
}
Slots PhantomNode::slots() const {
  return {{"", body}};
}

Props SmashNode::props() const {
  return {{"height", height}, {"depth", depth}};
}
Slots SmashNode::slots() const {
  return {{"", body}};
}

Props LapNode::props() const {
  return {{"side", side}};
}
Slots LapNode::slots() const {
  return {{"", body}};
}

Props ReflectNode::props() const {
  return {{"command", command}};
}
Slots ReflectNode::slots() const {
  return {{"", body}};
}

Props RaiseNode::props() const {
  // A zero height, depth or width factor drops out, while shift is passed on without that test.
  return {{"shift", shift},
          {"height", factor(height)},
          {"depth", factor(depth)},
          {"width", factor(width)}};
}
Slots RaiseNode::slots() const {
  return {{"", body}};
}

Slots VCenterNode::slots() const {
  return {{"", body}};
}

Props StyleNode::props() const {
  // With an inherited style the stored `style` isn't reported; only `cramped` can then show.
  return {{"style", inherited ? PropValue() : txt(valueName(style))}, {"cramped", cramped}};
}
Slots StyleNode::slots() const {
  return {{"", body}};
}

Props SizeNode::props() const {
  return {{"size", num(size)}};
}
Slots SizeNode::slots() const {
  return {{"", body}};
}

Props FontNode::props() const {
  return {{"font", font}};
}
Slots FontNode::slots() const {
  return {{"", body}};
}

Props ColorNode::props() const {
  return {{"color", color}};
}
Slots ColorNode::slots() const {
  return {{"", body}};
}

Props TextGroupNode::props() const {
  return {{"cmd", opt(cmd)}};
}
Slots TextGroupNode::slots() const {
  return {{"", body}};
}

Props ClassNode::props() const {
  return {{"atom", txt(valueName(atom))}};
}
Slots ClassNode::slots() const {
  return {{"", body}};
}

Slots MathChoiceNode::slots() const {
  return {{"d", d}, {"t", t}, {"s", s}, {"ss", ss}};
}

Props ArrayNode::props() const {
  return propsWithColumns(cols.empty() ? PropValue() : PropValue(columnsText(cols)));
}
// Lets dumpTo() replace the column value by a marker while the other properties and their order
// stay shared with props().
Props ArrayNode::propsWithColumns(PropValue colsValue) const {
  return {{"env", env},
          {"kind", txt(valueName(arrayKind))},
          {"cols", std::move(colsValue)},
          {"left", opt(left)},
          {"right", opt(right)},
          {"style", opt(style)},
          {"stretch", opt(stretch)},
          {"incomplete", incomplete},
          {"container", opt(container)},
          {"pos", opt(pos)},
          {"colsep", opt(colsep)},
          {"jot", opt(jot)}};
}
Slots ArrayNode::slots() const {
  Slots s;
  // Cells of a row come first, then its tag: a row 0 with two cells and a tag gives r0c0, r0c1,
  // r0tag. Rows may differ in length, and null cells keep their slot while a null tag gets none.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].cells.size(); ++j)
      s.emplace_back(slotName('r', i, "c", j), rows[i].cells[j]);
    if (rows[i].tag) s.emplace_back(slotName('r', i, "tag"), rows[i].tag);
  }
  return s;
}
void ArrayNode::dumpTo(std::u16string& out) const {
  out += u"(array";
  // Only a marker: the columns are written from `cols` itself.
  dumpProps(out, propsWithColumns(cols.empty() ? PropValue() : PropValue(true)), &cols);
  // Rows are written by hand because rules, gaps, numbering and labels belong to no slot. The
  // rules of a row come before its cells.
  for (const ArrayRow& row : rows) {
    out += u" (tr";
    for (const HLine& h : row.hlines) out += u" " + h.toString();
    if (row.gap) out += u" gap=" + widen(row.gap->toString());
    if (row.numbered) out += u" numbered";
    if (row.label) out += u" label=\"" + *row.label + u"\"";
    for (const NodePtr& cell : row.cells) {
      out.push_back(u' ');
      dumpChild(out, cell);
    }
    if (row.tag) {
      out += u" tag:";
      row.tag->dumpTo(out);
    }
    out.push_back(u')');
  }
  // These rules belong to the array and not to a row, and are printed after the last one.
  for (const HLine& h : hlines) out += u" " + h.toString();
  out.push_back(u')');
}

Props MultiColumnNode::props() const {
  return {{"count", num(count)}, {"cols", columnsText(cols)}};
}
void MultiColumnNode::dumpTo(std::u16string& out) const {
  // Repeats the keys of props() with a flag in place of the column text, so a property added there
  // has to be added here too. The marker is set even for an empty list, which then prints as
  // cols="".
  dumpWith(out, {{"count", num(count)}, {"cols", true}}, &cols);
}
Slots MultiColumnNode::slots() const {
  return {{"", body}};
}

Props MultiRowNode::props() const {
  return {{"count", num(count)},
          {"pos", opt(pos)},
          {"width", width ? PropValue(widen(width->toString())) : PropValue()},
          {"move", move ? PropValue(widen(move->toString())) : PropValue()}};
}
Slots MultiRowNode::slots() const {
  return {{"", body}};
}

Props CellColorNode::props() const {
  return {{"color", color}, {"row", row}};
}

Props CdArrowNode::props() const {
  return {{"dir", dir}};
}
Slots CdArrowNode::slots() const {
  return {{"a", a}, {"b", b}};
}

Props TagNode::props() const {
  return {{"starred", starred}, {"left", left}};
}
Slots TagNode::slots() const {
  return {{"", body}};
}

Props RefNode::props() const {
  return {{"name", name}, {"eq", eq}};
}

Props LinkNode::props() const {
  return {{"url", url}};
}
Slots LinkNode::slots() const {
  return {{"", body}};
}

Props HtmlNode::props() const {
  return {{"attr", attr}, {"value", value}};
}
Slots HtmlNode::slots() const {
  return {{"", body}};
}

Props LineBreakNode::props() const {
  return {{"gap", opt(gap)}};
}

Props BreakNode::props() const {
  return {{"penalty", num(penalty)}, {"cmd", cmd}};
}

Props ErrorNode::props() const {
  return {{"code", code}, {"raw", raw}};
}

Props IncompleteNode::props() const {
  return {{"partial", partial.empty() ? PropValue() : PropValue(partial)}};
}

Props DiagramNode::props() const {
  return {{"options", options.empty() ? PropValue() : PropValue(joined(options, u", "))},
          {"incomplete", incomplete}};
}
Slots DiagramNode::slots() const {
  Slots s;
  // Cells come first, row by row, then the labels of each arrow: a1l0 is label 0 of arrow 1. Both
  // indexes count from 0.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      s.emplace_back(slotName('r', i, "c", j), rows[i][j]);
  for (std::size_t i = 0; i < arrows.size(); ++i)
    for (std::size_t k = 0; k < arrows[i].labels.size(); ++k)
      s.emplace_back(slotName('a', i, "l", k), arrows[i].labels[k].content);
  return s;
}
void DiagramNode::dumpTo(std::u16string& out) const {
  out += u"(tikzcd";
  dumpProps(out);
  for (const auto& row : rows) {
    out += u" (tr";
    for (const NodePtr& cell : row) {
      out.push_back(u' ');
      dumpChild(out, cell);
    }
    out.push_back(u')');
  }
  for (const DiagramArrow& a : arrows) {
    // Arrow ends are printed as row,column, so an arrow from the first cell to its right neighbour
    // starts with from=0,0 to=0,1.
    out += widen(" (arrow from=" + std::to_string(a.fromRow) + "," + std::to_string(a.fromColumn) +
                 " to=" + std::to_string(a.toRow) + "," + std::to_string(a.toColumn));
    if (!a.options.empty()) {
      out += u" opts=";
      quoteText(out, joined(a.options, u", "));
    }
    for (const DiagramLabel& l : a.labels) {
      out += u" label";
      if (!l.options.empty()) out += u"[" + joined(l.options, u", ") + u"]";
      out.push_back(u':');
      dumpChild(out, l.content);
    }
    out.push_back(u')');
  }
  out.push_back(u')');
}
int DiagramNode::columnCount() const {
  // Rows can have unequal lengths, so the widest one decides; without rows the result is 0.
  std::size_t n = 0;
  for (const auto& row : rows) n = std::max(n, row.size());
  return static_cast<int>(n);
}

namespace {

// Visits premises before the step they lead to: a root R with premises P and Q gives P, Q, R. The
// pointers refer to steps inside the tree and are good only as long as it lives unchanged.
void collectSteps(const ProofStep& step, std::vector<const ProofStep*>& out) {
  for (const ProofStep& p : step.premises) collectSteps(p, out);
  out.push_back(&step);
}

// Nests premises inside their conclusion's step, where collectSteps() flattens them. A single rule
// and a solid line are the defaults and aren't printed.
void dumpStep(std::u16string& out, const ProofStep& step) {
  out += u" (infer cmd=";
  quoteText(out, step.command);
  if (step.rule != ProofRule::single) out += u" rule=" + widen(valueName(step.rule));
  if (step.line != DiagramLine::solid) out += u" style=" + widen(valueName(step.line));
  for (const ProofStep& p : step.premises) dumpStep(out, p);
  if (step.left) {
    out += u" left:";
    step.left->dumpTo(out);
  }
  if (step.before) {
    out += u" before:";
    step.before->dumpTo(out);
  }
  out.push_back(u' ');
  dumpChild(out, step.conclusion);
  if (step.right) {
    out += u" right:";
    step.right->dumpTo(out);
  }
  out.push_back(u')');
}

}  // namespace

Props ProofTreeNode::props() const {
  return {{"rootAtTop", rootAtTop}, {"incomplete", incomplete}};
}
std::vector<const ProofStep*> ProofTreeNode::steps() const {
  std::vector<const ProofStep*> out;
  for (const ProofStep& r : roots) collectSteps(r, out);
  return out;
}
Slots ProofTreeNode::slots() const {
  Slots s;
  const auto all = steps();
  // The index is the position in steps(), so s0 is the conclusion of the first root's leftmost,
  // topmost premise. Each step adds four slots, null ones included.
  for (std::size_t i = 0; i < all.size(); ++i) {
    s.emplace_back(slotName('s', i, "left"), all[i]->left);
    s.emplace_back(slotName('s', i, "before"), all[i]->before);
    s.emplace_back(slotName('s', i), all[i]->conclusion);
    s.emplace_back(slotName('s', i, "right"), all[i]->right);
  }
  return s;
}
void ProofTreeNode::dumpTo(std::u16string& out) const {
  out += u"(prooftree";
  dumpProps(out);
  for (const ProofStep& r : roots) dumpStep(out, r);
  out.push_back(u')');
}

}  // namespace zeph::latex
