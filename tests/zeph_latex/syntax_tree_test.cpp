/*
 * Builds small syntax trees by hand and compares their one-line printed form, and the slots and
 * children they report, with exact text. No parser takes part: helpers make nodes with a default
 * span, the tests fill in public fields, and dump turns the UTF-16 result into UTF-8 for the
 * comparison. Because the expected strings are literal, they pin down field order, quoting, number
 * format and which default values stay out of the output. Nodes are shared pointers, so a node is
 * filled completely before it is printed.
 */
#include <gtest/gtest.h>

#include "test_text.h"
#include "zeph_latex/front/math_node.h"

using namespace zeph::latex;

namespace {

template <typename T>
std::shared_ptr<T> node(SourceSpan s = {}) {
  return std::make_shared<T>(s);
}

// The items are moved into the row and the span stays at its default, so two helper rows differ
// just in their items and the braced flag, which prints as the word braced.
RowPtr row(std::vector<NodePtr> items = {}, bool braced = false) {
  return std::make_shared<RowNode>(SourceSpan(), std::move(items), braced);
}

NodePtr sym(std::u16string text, AtomType atom = AtomType::ord) {
  return std::make_shared<SymbolNode>(SourceSpan(), std::move(text), atom);
}

std::string dump(const NodePtr& n) {
  return utf8(n->dump());
}

}  // namespace

TEST(SyntaxTree, PrintsNodesAsOneLine) {
  auto frac = node<FracNode>();
  frac->num = row({}, true);
  frac->den = row({}, true);
  // A bar is the default and stays silent in the output, so the node with hasBar off is the one
  // that prints nobar.
  auto nobar = node<FracNode>();
  nobar->num = sym(u"a");
  nobar->den = sym(u"b");
  nobar->hasBar = false;
  nobar->style = MathStyle::display;

  // The text is a letter, a quote and a backslash. Both special characters must gain a backslash
  // when printed, so three characters become five between the quotes, and the backslash of the
  // command is doubled too. The final true prints as variant.
  auto quoted = std::make_shared<SymbolNode>(SourceSpan(), u"a\"\\", AtomType::rel, u"\\q", true);
  // A space with a width prints the width and no kind; the interword one below prints its kind and
  // no width.
  auto fixed = node<SpaceNode>();
  fixed->width = Dimension(3, LengthUnit::mu);
  fixed->cmd = u"\\,";
  auto interword = node<SpaceNode>();
  interword->spaceKind = SpaceKind::interword;

  // inherited leaves the style name out of the output, so this node prints just cramped, while the
  // next one prints its style.
  auto inherited = node<StyleNode>();
  inherited->inherited = true;
  inherited->cramped = true;
  inherited->body = row();
  auto script = node<StyleNode>();
  script->style = MathStyle::scriptScript;
  script->body = row();

  auto raise = node<RaiseNode>();
  raise->shift = Dimension(-2.5, LengthUnit::pt);
  raise->body = row();
  // Height and width are plain numbers and print with a decimal point, 1 as 1.0, whereas the shift
  // is a Dimension and prints 0 as 0pt. The node above leaves both unset and prints neither.
  auto raiseFactors = node<RaiseNode>();
  raiseFactors->shift = Dimension(0, LengthUnit::pt);
  raiseFactors->height = 1;
  raiseFactors->width = 0.25;
  raiseFactors->body = row();

  auto multirow = node<MultiRowNode>();
  multirow->count = 2;
  multirow->width = Dimension(2, LengthUnit::em);
  multirow->move = Dimension(-1, LengthUnit::pt);
  multirow->body = sym(u"x");
  auto rule = node<RuleNode>();
  rule->width = Dimension(2, LengthUnit::em);
  rule->height = Dimension(0.5, LengthUnit::pt);

  auto accent = node<AccentNode>();
  accent->base = sym(u"x");
  accent->accent = u"^";
  accent->cmd = u"\\hat";
  accent->skew = 2;
  // A plain number this small prints with an exponent, 1e-7, so skew does not follow the fixed
  // notation used for lengths.
  auto tinySkew = node<AccentNode>();
  tinySkew->base = sym(u"y");
  tinySkew->accent = u"~";
  tinySkew->cmd = u"\\tilde";
  tinySkew->skew = 1e-7;

  auto enclose = node<EncloseNode>();
  enclose->body = sym(u"x");
  // The names are given out of order and must print sorted as box, circle, updiagonalstrike, so
  // the output does not depend on how they were inserted.
  enclose->notation = {u"updiagonalstrike", u"box", u"circle"};
  enclose->border = LatexColor(0xFFCC0000);
  enclose->pad = Dimension(3, LengthUnit::pt);
  enclose->rule = Dimension(0.4, LengthUnit::pt);

  auto op = node<OpNode>();
  op->body = sym(u"\u2211", AtomType::op);
  op->symbol = true;
  op->defaultLimits = true;
  op->cmd = u"\\sum";

  auto color = node<ColorNode>();
  // The top byte is alpha. 0x80 moves to the end, giving #ff000080, while the opaque border above
  // prints the short form #cc0000.
  color->color = LatexColor(0x80FF0000);
  color->body = row({std::make_shared<TextNode>(SourceSpan(), u"t\u00E9")});

  auto incomplete = node<IncompleteNode>();
  auto partial = node<IncompleteNode>();
  partial->partial = u"\\fr";
  auto line = node<LineNode>();
  line->body = sym(u"x");
  // Turning over off changes the printed name itself, to underline, instead of adding a flag.
  line->over = false;

  struct Case {
    NodePtr node;
    std::string expected;
  };
  // op appears twice: as built, and through withLimits, which runs while this table is filled.
  // Printing waits for the loop afterwards, so a withLimits that changed op in place would also
  // make the plain op case fail.
  const Case cases[] = {
      {row({row({}, true)}), "(row (row braced))"},
      {row({frac}), "(row (frac num:(row braced) den:(row braced)))"},
      {nobar,
       "(frac nobar style=\"display\" num:(sym text=\"a\" atom=\"ord\") den:(sym text=\"b\" "
       "atom=\"ord\"))"},
      {quoted, "(sym text=\"a\\\"\\\\\" atom=\"rel\" cmd=\"\\\\q\" variant)"},
      {fixed, "(space width=3mu cmd=\"\\\\,\")"},
      {interword, "(space kind=\"interword\")"},
      {inherited, "(style cramped (row))"},
      {script, "(style style=\"scriptScript\" (row))"},
      {raise, "(raise shift=-2.5pt (row))"},
      {raiseFactors, "(raise shift=0pt height=1.0 width=0.25 (row))"},
      {multirow, "(multirow count=2 width=\"2em\" move=\"-1pt\" (sym text=\"x\" atom=\"ord\"))"},
      {rule, "(rule width=2em height=0.5pt shift=0pt)"},
      {accent, "(accent accent=\"^\" cmd=\"\\\\hat\" skew=2.0 (sym text=\"x\" atom=\"ord\"))"},
      {tinySkew, "(accent accent=\"~\" cmd=\"\\\\tilde\" skew=1e-7 (sym text=\"y\" atom=\"ord\"))"},
      {enclose,
       "(enclose notation=\"box,circle,updiagonalstrike\" border=#cc0000 pad=3pt rule=0.4pt (sym "
       "text=\"x\" "
       "atom=\"ord\"))"},
      {op, "(op symbol defaultLimits cmd=\"\\\\sum\" (sym text=\"\u2211\" atom=\"op\"))"},
      {op->withLimits(LimitsMode::noLimits, SourceSpan(0, 9)),
       "(op symbol defaultLimits limits=\"noLimits\" cmd=\"\\\\sum\" (sym text=\"\u2211\" "
       "atom=\"op\"))"},
      {color, "(color color=#ff000080 (row (text text=\"t\u00E9\")))"},
      {incomplete, "(incomplete)"},
      {partial, "(incomplete partial=\"\\\\fr\")"},
      {line, "(underline (sym text=\"x\" atom=\"ord\"))"},
  };
  for (const Case& c : cases) EXPECT_EQ(dump(c.node), c.expected);
  // The new node takes the span passed in, not the one of the node it was made from.
  EXPECT_EQ(op->withLimits(LimitsMode::limits, SourceSpan(0, 9))->span, SourceSpan(0, 9));
  EXPECT_EQ(op->limits, LimitsMode::auto_);  // the original is untouched
}

TEST(SyntaxTree, SlotsAndChildren) {
  auto scripts = node<ScriptsNode>();
  scripts->base = sym(u"x");
  scripts->sup = sym(u"2");
  // slots lists all five positions, filled or not, in a fixed order, so the base sits at index 2
  // even with no prescripts. children drops the empty ones, which is why two remain.
  const Slots slots = scripts->slots();
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[0].first, "presub");
  EXPECT_EQ(slots[2].first, "base");
  EXPECT_EQ(slots[4].first, "sup");
  const auto children = scripts->children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], scripts->base);
  EXPECT_EQ(children[1], scripts->sup);
  EXPECT_EQ(dump(scripts),
            "(scripts base:(sym text=\"x\" atom=\"ord\") sup:(sym text=\"2\" atom=\"ord\"))");
}

TEST(SyntaxTree, ArraysPrintRowsRulesAndTags) {
  auto array = node<ArrayNode>();
  array->env = u"array";
  EXPECT_EQ(dump(array), "(array env=\"array\" kind=\"array\")");

  // In cols a solid separator prints as |, a dashed one as : and a spacer as @{...} around the
  // dump of its row. Joined with the letters this gives l|r:@{...}.
  array->cols = {
      std::make_shared<AlignColumn>(u"l"), std::make_shared<SeparatorColumn>(LineStyle::solid),
      std::make_shared<AlignColumn>(u"r"), std::make_shared<SeparatorColumn>(LineStyle::dashed),
      std::make_shared<SpacerColumn>(row({sym(u",", AtomType::punct)}))};
  ArrayRow first;
  first.cells = {sym(u"a"), sym(u"b")};
  // A row's own hlines print before its cells; those of the array, set further down, print after
  // the last row.
  first.hlines = {HLine{}};
  first.gap = Dimension(1, LengthUnit::ex);
  first.numbered = true;
  first.label = u"eq:1";
  auto tag = node<TagNode>();
  tag->body = row({std::make_shared<TextNode>(SourceSpan(), u"1")});
  first.tag = tag;
  ArrayRow second;
  second.cells = {sym(u"c")};
  array->rows = {first, second};
  // With from and to set, a rule without a command prints as cline1-2 instead of hline.
  HLine partial;
  partial.from = 1;
  partial.to = 2;
  array->hlines = {partial};
  EXPECT_EQ(dump(array),
            "(array env=\"array\" kind=\"array\" cols=\"l|r:@{(row (sym text=\",\" "
            "atom=\"punct\"))}\""
            " (tr hline gap=1ex numbered label=\"eq:1\" (sym text=\"a\" atom=\"ord\") (sym "
            "text=\"b\" atom=\"ord\")"
            " tag:(tag (row (text text=\"1\")))) (tr (sym text=\"c\" atom=\"ord\")) cline1-2)");
  // Cells and tags get slots named by row and column, and a row's tag follows its cells. The
  // symbol in the spacer column gets none, so the count is 3 cells plus 1 tag.
  const Slots slots = array->slots();
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0].first, "r0c0");
  EXPECT_EQ(slots[1].first, "r0c1");
  EXPECT_EQ(slots[2].first, "r0tag");
  EXPECT_EQ(slots[3].first, "r1c0");
}

TEST(SyntaxTree, ArraysNestedInSpacerColumnsPrintInLinearSize) {
  // Each level used to quote the level inside it, doubling every backslash per level.
  NodePtr inner = sym(u"\"");
  // Even depths wrap inner in a multicolumn and odd depths in an array, so depth 39, the last,
  // leaves an array outermost, as the prefix check below expects.
  for (int depth = 0; depth < 40; ++depth) {
    auto spacer = std::make_shared<SpacerColumn>(row({inner}));
    if (depth % 2 == 0) {
      auto multi = node<MultiColumnNode>();
      multi->cols = {spacer};
      multi->body = sym(u"b");
      inner = multi;
    } else {
      auto array = node<ArrayNode>();
      array->env = u"array";
      array->cols = {std::make_shared<AlignColumn>(u"l", std::nullopt, u"\\bf"), spacer};
      inner = array;
    }
  }
  const std::string text = dump(inner);
  // This allows 100 bytes for each of the 40 levels, 4000 in all. Backslashes that doubled at each
  // level would pass that limit long before the last one.
  EXPECT_LT(text.size(), 40u * 100u);
  // rfind limited to position 0 tests for a prefix. The quotes of the nested nodes stand unescaped
  // inside cols, while the backslash of the column's command is doubled once.
  EXPECT_EQ(text.rfind("(array env=\"array\" kind=\"array\" cols=\">{\\\\bf}l@{(row (multicolumn "
                       "count=1 cols=\"@{(row (array ",
                       0),
            0u);
  // The innermost quote, 40 levels down, must still be escaped exactly once.
  EXPECT_NE(text.find("(sym text=\"\\\"\" atom=\"ord\")"), std::string::npos);
}

TEST(SyntaxTree, ColumnAndRulePrinting) {
  // toString gives raw text: backslashes stay single here and are doubled when a node dump quotes
  // them.
  EXPECT_EQ(utf8(AlignColumn(u"p", Dimension(2, LengthUnit::cm), u"\\centering", u"x").toString()),
            ">{\\centering}p{2cm}<{x}");
  struct LineCase {
    HLine line;
    std::string expected;
  };
  HLine dashed;
  dashed.style = LineStyle::dashed;
  // A command replaces the default name and prints without its backslash; the from and to range
  // follows as 2-3.
  HLine cmidrule;
  cmidrule.command = u"\\cmidrule";
  cmidrule.from = 2;
  cmidrule.to = 3;
  HLine toprule;
  toprule.command = u"\\toprule";
  const LineCase lines[] = {
      {HLine{}, "hline"}, {dashed, "hdashline"}, {cmidrule, "cmidrule2-3"}, {toprule, "toprule"}};
  for (const LineCase& c : lines) EXPECT_EQ(utf8(c.line.toString()), c.expected);

  struct AlignCase {
    std::optional<std::u16string> before;
    std::u16string expected;
  };
  // When several alignment commands are present the last one wins, so raggedright followed by
  // centering gives c. With no text before the cell, a p column gives j.
  const AlignCase aligns[] = {{std::nullopt, u"j"},
                              {u"\\raggedright\\centering", u"c"},
                              {u"\\raggedleft", u"r"},
                              {u"\\raggedright", u"l"}};
  for (const AlignCase& c : aligns)
    EXPECT_EQ(AlignColumn(u"p", std::nullopt, c.before).lineAlign(), c.expected);
}

TEST(SyntaxTree, DiagramsAndProofTrees) {
  auto diagram = node<DiagramNode>();
  diagram->rows = {{sym(u"A"), sym(u"B")}, {sym(u"C")}};
  DiagramArrow arrow;
  // The other end points keep their defaults, so the arrow prints from=0,0 to=0,1.
  arrow.toColumn = 1;
  arrow.options = {u"red", u"\"x\""};
  DiagramLabel label;
  label.content = sym(u"f");
  label.options = {u"swap"};
  arrow.labels = {label};
  diagram->arrows = {arrow};
  diagram->options = {u"sep=small", u"ampersand replacement"};
  EXPECT_EQ(diagram->columnCount(), 2);
  EXPECT_EQ(dump(diagram),
            "(tikzcd options=\"sep=small, ampersand replacement\" (tr (sym text=\"A\" "
            "atom=\"ord\") (sym text=\"B\" "
            "atom=\"ord\")) (tr (sym text=\"C\" atom=\"ord\")) (arrow from=0,0 to=0,1 opts=\"red, "
            "\\\"x\\\"\" "
            "label[swap]:(sym text=\"f\" atom=\"ord\")))");
  // Arrow labels come after the cells; a0l0 is label 0 of arrow 0.
  EXPECT_EQ(diagram->slots().back().first, "a0l0");
  EXPECT_EQ(node<DiagramNode>()->columnCount(), 0);

  ProofStep axiom;
  axiom.command = u"\\AxiomC";
  axiom.conclusion = sym(u"A");
  ProofStep unary;
  unary.command = u"\\UnaryInfC";
  unary.conclusion = sym(u"B");
  unary.premises = {axiom};
  unary.rule = ProofRule::double_;
  unary.line = DiagramLine::dashed;
  auto label2 = node<TextGroupNode>();
  label2->body = row();
  unary.right = label2;
  auto tree = node<ProofTreeNode>();
  tree->roots = {unary};
  EXPECT_EQ(dump(tree),
            "(prooftree (infer cmd=\"\\\\UnaryInfC\" rule=double style=dashed (infer "
            "cmd=\"\\\\AxiomC\" (sym "
            "text=\"A\" atom=\"ord\")) (sym text=\"B\" atom=\"ord\") right:(textgroup (row))))");
  const auto steps = tree->steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]->command, u"\\AxiomC");  // premises before their conclusion
  const Slots slots = tree->slots();
  // Two steps give eight slots, four each, with the conclusion third (s0 at index 2) and the right
  // label fourth (s1right at index 7). children keeps the filled ones: two conclusions and one
  // label.
  ASSERT_EQ(slots.size(), 8u);
  EXPECT_EQ(slots[2].first, "s0");
  EXPECT_EQ(slots[7].first, "s1right");
  EXPECT_EQ(tree->children().size(), 3u);
}

TEST(SyntaxTree, EnumerationsPrintTypeAndValue) {
  EXPECT_EQ(toString(AtomType::punct), "AtomType.punct");
  // auto and double are C++ keywords, so the enumerators carry an underscore that must not reach
  // the printed name.
  EXPECT_EQ(toString(LimitsMode::auto_), "LimitsMode.auto");
  EXPECT_EQ(toString(ProofRule::double_), "ProofRule.double");
  EXPECT_EQ(toString(MathStyle::scriptScript), "MathStyle.scriptScript");
  EXPECT_EQ(toString(DiagramLabelPlacement::auto_), "DiagramLabelPlacement.auto");
  EXPECT_EQ(toString(ArrayKind::substack), "ArrayKind.substack");
}
