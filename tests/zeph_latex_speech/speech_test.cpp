// Spoken English for formulas: parsed sources, and hand-built trees for every node class.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_text.h"
#include "textconv/utf.h"
#include "zeph_latex/output/speech.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {
namespace {

// Goes from UTF-8 to UTF-16 for the parser and back again, so that the tables can hold ordinary
// string literals.
std::string spoken(std::string_view source) {
  return utf8(toSpeech(parseLatex(textconv::utf8ToUtf16(source))));
}

// A result around a hand-built root row.
std::string spokenTree(std::vector<NodePtr> items) {
  // The root covers no source and the source text below is empty, so every word that comes out has
  // to come from the nodes themselves.
  auto root = std::make_shared<RowNode>(SourceSpan{0, 0}, std::move(items));
  ParseResult r(SourceText(u""), root, {}, nullptr, std::nullopt);
  return utf8(toSpeech(r));
}
std::string spokenNode(NodePtr n) {
  return spokenTree({std::move(n)});
}

std::u16string u16(std::string_view s) {
  return textconv::utf8ToUtf16(s);
}

// The atom type defaults to ordinary, which is enough for most words: sym("=") is still read as
// "equals". Tests pass rel, bin or op where a parsed tree would carry them.
NodePtr sym(std::string_view text, AtomType atom = AtomType::ord) {
  return std::make_shared<SymbolNode>(SourceSpan{}, u16(text), atom);
}
NodePtr txt(std::string_view text) {
  return std::make_shared<TextNode>(SourceSpan{}, u16(text));
}
// Returns the concrete row type and not NodePtr, because fields such as the body of a text group
// are assigned from it directly.
std::shared_ptr<RowNode> row(std::vector<NodePtr> items = {}) {
  return std::make_shared<RowNode>(SourceSpan{}, std::move(items));
}
// A row of ordinary symbols, one per character of an ASCII text.
std::shared_ptr<RowNode> ords(std::string_view chars) {
  // Each byte becomes a node of its own, so a character of several UTF-8 bytes would be torn
  // apart. Use sym for those.
  std::vector<NodePtr> items;
  for (char c : chars) items.push_back(sym(std::string(1, c)));
  return row(std::move(items));
}
NodePtr space() {
  return std::make_shared<SpaceNode>(SourceSpan{});
}

// Builds a node from an empty span alone. The other fields keep their defaults until the test sets
// them, which is how the tests reach shapes such as an operator without a body.
template <class T>
std::shared_ptr<T> make() {
  return std::make_shared<T>(SourceSpan{});
}

struct Case {
  const char* source;
  const char* speech;
};

// A closing phrase tells the listener where a longer part ends. Up to three plain symbols need
// none, so x^{abc} stops after "c", while x^{abcd} and x^{\frac12} add "end exponent". An operator
// inside also calls for it, as in e^{x+1}, although that too has three items. Subscripts have no
// closing phrase: a_{n+1} is just "a sub n plus 1".
TEST(SpeechOfSources, ReadsFormulasAsEnglish) {
  // Delimiters depend on how they are written: a plain "(" uses its character name, but after
  // \left or \big it is "open paren", and so is "[". Braces after \left are silent. Sums, products
  // and limits end with "of", even with nothing behind them as in \sum^2, while integrals run
  // straight on. \bigcup has no phrase of its own and takes the ordinary script words, "sub i".
  const Case cases[] = {
      // Empty and silent formulas.
      {"", ""},
      {"\\, \\quad \\rule{1em}{2pt} \\\\ \\allowbreak", ""},
      // Symbols: words first, then character names, then the text itself.
      {"a \\leq b", "a is less than or equal to b"},
      {"(a)", "left parenthesis a right parenthesis"},
      {"x.y", "x full stop y"},
      {"x1Z", "x 1 Z"},
      {"\\alpha \\to \\infty", "alpha goes to infinity"},
      {"\\nleqq", "not less-than over equal to"},
      {"\\mathbb{R} \\ni \\xi", "R contains as member xi"},
      {"a - b", "a minus b"},
      // Superscripts and subscripts.
      {"x^2", "x squared"},
      {"x_i^3", "x sub i cubed"},
      {"x^{2}", "x squared"},
      {"e^{x+1}", "e to the power of x plus 1 end exponent"},
      {"x^{n}", "x to the power of n"},
      {"x^{abc}", "x to the power of a b c"},
      {"x^{abcd}", "x to the power of a b c d end exponent"},
      {"x^{\\frac12}", "x to the power of 1 over 2 end exponent"},
      {"a_{n+1}", "a sub n plus 1"},
      // Fractions.
      {"\\frac{1}{2}", "1 over 2"},
      {"\\frac{x+1}{2}", "the fraction with numerator x plus 1 and denominator 2 end fraction"},
      {"\\binom{n}{k}", "n choose k"},
      {"{n \\atop k}", "n over k"},
      {"{n \\choose k}", "n choose k"},
      // Roots.
      {"\\sqrt{x}", "the square root of x"},
      {"\\sqrt{x+1}", "the square root of x plus 1 end root"},
      {"\\sqrt[3]{x+1}", "the cube root of x plus 1 end root"},
      {"\\sqrt[n]{x}", "the root of index n of x"},
      // Large operators and limits.
      {"\\sum_{i=1}^{n} i", "the sum from i equals 1 to n of i"},
      {"\\prod_k a_k", "the product from k of a sub k"},
      {"\\int_0^1 f", "the integral from 0 to 1 f"},
      {"\\oint f", "the integral f"},
      {"\\sum^2", "the sum to 2 of"},
      {"\\lim_{x\\to 0} f", "the limit as x goes to 0 of f"},
      {"\\lim x", "lim x"},
      {"\\sin^2 x", "sin squared x"},
      {"\\log_2 n", "log sub 2 n"},
      {"\\operatorname{foo} x", "foo x"},
      {"\\bigcup_i A", "n-ary union sub i A"},
      // Delimiters.
      {"\\left[ 0, 1 \\right)", "open paren 0 comma 1 close paren"},
      {"\\left. x \\right)", "x"},
      {"\\left\\{ x \\right\\}", "x"},
      {"\\left( a \\middle| b \\right)", "open paren a divides b close paren"},
      {"\\big( x \\big]", "open paren x close paren"},
      {"\\Big\\{", ""},
      // Accents.
      {"\\hat{x}", "x hat"},
      {"\\bar{x}", "x bar"},
      {"\\vec{v}", "v vector"},
      {"\\overrightarrow{v}", "v vector"},
      {"\\dot{x}", "x dot"},
      {"\\tilde{x}", "x tilde"},
      {"\\check{x}", "x"},
      // Formatting is silent; the content is heard.
      {"\\color{red}{x} + \\mathbf{y}", "x plus y"},
      {"\\text{ two   words }", "two words"},
      {"\\overbrace{a+b}^{n}", "a plus b to the power of n"},
      {"\\phantom{x} y", "y"},
      {"\\xrightarrow[b]{a}", "goes to a b"},
      // An error node is silent, and the denominator holding it is not simple.
      {"\\frac{1}{\\naoexiste}", "the fraction with numerator 1 and denominator end fraction"},
  };
  // EXPECT keeps the loop going after a mismatch, so one run shows every formula whose wording
  // changed.
  for (const auto& c : cases) EXPECT_EQ(spoken(c.source), c.speech) << c.source;
}

TEST(SpeechOfSources, ReadsParsedEnvironments) {
  const Case cases[] = {
      {"\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix}",
       "2 by 2 matrix row 1 1 2 row 2 3 4 end matrix"},
      {"\\begin{bmatrix} a & b & c \\\\ d \\end{bmatrix}",
       "2 by 3 matrix row 1 a b c row 2 d end matrix"},
      {"\\begin{array}{c|c} a & b \\\\ \\hline c & d \\end{array}",
       "2 by 2 matrix row 1 a b row 2 c d end matrix"},
      {"\\begin{cases} 1 & x>0 \\\\ 0 & \\text{otherwise} \\end{cases}",
       "cases 1 x is greater than 0 0 otherwise"},
      {"\\begin{aligned} x &= 1 \\\\ y &= 2 \\end{aligned}", "x equals 1 y equals 2"},
      {"\\begin{tabular}{ll} a & b \\\\ c & d \\end{tabular}",
       "table row 1 a b row 2 c d end table"},
      {"\\begin{itemize} \\item first \\item[--] second \\end{itemize}",
       "list item first item second end list"},
      {"\\begin{enumerate} \\item one \\item two \\end{enumerate}", "list 1. one 2. two end list"},
      {"\\begin{description} \\item[Term] meaning \\end{description}",
       "list Term meaning end list"},
      {"\\begin{prooftree} \\AxiomC{A} \\AxiomC{B} \\RightLabel{mp} \\BinaryInfC{C} "
       "\\end{prooftree}",
       "proof tree from A and B infer C by mp end proof tree"},
      {"\\begin{tikzcd} A \\arrow[r, \"f\"] \\arrow[d, phantom] & B \\arrow[d] \\\\ & C "
       "\\end{tikzcd}",
       "commutative diagram with 3 objects and 2 arrows from A to B labelled f from B to C end "
       "diagram"},
      {"\\begin{tikzcd} A & B & C \\arrow[l, phantom] \\end{tikzcd}",
       "commutative diagram with 3 objects and 0 arrows end diagram"},
      {"\\begin{CD} A @>f>> B \\end{CD}", "A goes to B"},
  };
  for (const auto& c : cases) EXPECT_EQ(spoken(c.source), c.speech) << c.source;
}

TEST(SpeechOfTrees, SilentAndPlainNodes) {
  auto verb = make<VerbNode>();
  verb->text = u"a  b";
  auto ref = make<RefNode>();
  ref->name = u"eq:1";
  auto pic = make<GraphicsNode>();
  pic->src = u"x.png";
  pic->alt = u"a cat";
  auto noAlt = make<GraphicsNode>();
  noAlt->src = u"x.png";
  // Neither the error code nor the raw command may be heard; the silent row below includes this
  // node.
  auto err = std::make_shared<ErrorNode>(SourceSpan{}, u"undefinedControlSequence", u"\\foo");
  auto inc = make<IncompleteNode>();
  inc->partial = u"\\fr";
  auto phantom = make<PhantomNode>();
  phantom->body = sym("q");
  auto cellColor = make<CellColorNode>();

  EXPECT_EQ(spokenTree({}), "");
  // Eight silent nodes in a row must give an empty string, so they may not leave separating spaces
  // behind either.
  EXPECT_EQ(spokenTree({space(), make<RuleNode>(), make<BreakNode>(), make<LineBreakNode>(),
                        cellColor, phantom, err, inc}),
            "");
  // Tabs and line ends count as white space: they are cut at both ends of the text and shrink to
  // one space inside it.
  EXPECT_EQ(spokenTree({txt("  \t hello \n  world  "), sym("=")}), "hello world equals");
  EXPECT_EQ(spokenNode(verb), "a b");  // runs of white space shrink in the joined text
  EXPECT_EQ(spokenNode(ref), "eq:1");
  // A picture is heard through its alternative text. Without one it says nothing, and its file
  // name is not used instead.
  EXPECT_EQ(spokenTree({sym("x"), pic, noAlt, sym("y")}), "x a cat y");
  // Blank and empty text must not put a space before or after the x.
  EXPECT_EQ(spokenTree({txt("   "), sym("x"), txt("")}), "x");
}

TEST(SpeechOfTrees, WrappersSpeakOnlyTheirBody) {
  std::vector<NodePtr> all;
  // The body field is a general node pointer in some classes and a row pointer in others, so the
  // cast goes to whatever type the field declares. A body of the wrong class becomes null. The
  // ASSERT then leaves only this lambda, not the test, and the node is missing from the list; the
  // size check further down catches that.
  auto add = [&](auto n, NodePtr body) {
    n->body = std::dynamic_pointer_cast<std::remove_reference_t<decltype(*n->body)>>(body);
    ASSERT_TRUE(n->body);
    all.push_back(n);
  };
  // A lone symbol would turn into null in the cast above wherever the body is declared as a row,
  // so those wrappers get a row with one symbol.
  auto rowBody = [] { return ords("x"); };
  add(make<TagNode>(), rowBody());
  add(make<TextGroupNode>(), rowBody());
  add(make<VCenterNode>(), sym("x"));
  add(make<RaiseNode>(), sym("x"));
  add(make<LapNode>(), sym("x"));
  add(make<SmashNode>(), sym("x"));
  auto enclose = make<EncloseNode>();
  enclose->notation = {u"box"};
  enclose->to = sym("z");  // drawn over the body, never heard
  add(enclose, sym("x"));
  auto brace = make<BraceNode>();
  // The brace character is set so that the test would notice if it were read along with the body.
  brace->brace = u"\u23DE";
  add(brace, sym("x"));
  add(make<LineNode>(), sym("x"));
  add(make<HtmlNode>(), sym("x"));
  add(make<MultiColumnNode>(), sym("x"));
  auto link = make<LinkNode>();
  // The target of a link must stay silent; only its body is expected.
  link->url = u"https://example.com";
  add(link, sym("x"));
  add(make<MultiRowNode>(), sym("x"));
  add(make<ClassNode>(), sym("x"));
  add(make<ColorNode>(), rowBody());
  add(make<FontNode>(), rowBody());
  add(make<SizeNode>(), rowBody());
  add(make<StyleNode>(), rowBody());
  add(make<ReflectNode>(), sym("x"));
  // One entry for each add call above. Raise the number when a wrapper is added, or a failed cast
  // could go unnoticed.
  ASSERT_EQ(all.size(), 19u);
  for (const auto& n : all) EXPECT_EQ(spokenNode(n), "x") << n->kind();
  auto empty = make<ColorNode>();  // no body at all
  EXPECT_EQ(spokenNode(empty), "");
}

TEST(SpeechOfTrees, ArrowsStackedMaterialAndChoices) {
  auto middle = make<MiddleNode>();
  // U+2223 is read with the same word as the "|" after \middle in the source table.
  middle->delim = u"\u2223";
  EXPECT_EQ(spokenNode(middle), "divides");

  auto cd = make<CdArrowNode>();
  cd->dir = u">";
  cd->a = sym("f");  // labels of a CD arrow are not read
  EXPECT_EQ(spokenNode(cd), "goes to");

  auto ext = make<ExtArrowNode>();
  ext->cmd = u"\\xrightarrow";
  ext->above = sym("f");
  EXPECT_EQ(spokenNode(ext), "goes to f");
  // The same node is changed and spoken again. The label above comes first and the one below
  // second.
  ext->below = sym("g");
  EXPECT_EQ(spokenNode(ext), "goes to f g");

  auto ou = make<OverUnderNode>();
  ou->base = sym("=");
  ou->under = sym("n");
  EXPECT_EQ(spokenNode(ou), "equals n");
  // The material above is read before the material below, although the test sets it last: the
  // order belongs to the speech rules, not to the order of assignment.
  ou->over = sym("d");
  EXPECT_EQ(spokenNode(ou), "equals d n");

  auto choice = make<MathChoiceNode>();
  // Of the four styles only the display branch is read. Each branch has its own letter, so a wrong
  // choice shows in the output.
  choice->d = sym("D");
  choice->t = sym("T");
  choice->s = sym("S");
  choice->ss = sym("s");
  EXPECT_EQ(spokenNode(choice), "D");
}

TEST(SpeechOfTrees, OperatorsWithoutParserHelp) {
  // A lone operator with no body and no command says nothing; with a command, its name.
  auto bare = make<OpNode>();
  EXPECT_EQ(spokenNode(bare), "");
  auto named = make<OpNode>();
  named->cmd = u"\\weird";
  EXPECT_EQ(spokenNode(named), "weird");
  // The lower and upper limits of a phrase operator; an integral runs into what follows.
  auto integral = make<OpNode>();
  // U+222D is the triple integral; it shares the phrase "the integral" with the single one.
  integral->body = sym("\u222D");
  auto sc = make<ScriptsNode>();
  sc->base = integral;
  sc->sup = ords("2");
  EXPECT_EQ(spokenTree({sc, sym("f")}), "the integral to 2 f");
  // \lim without a subscript, or any symbol operator, takes the plain script words.
  auto coprod = make<OpNode>();
  // Here the superscript 3 is "cubed" and not "to 3 of", because the coproduct is read by its
  // character name and has no phrase with limits.
  coprod->body = sym("\u2210", AtomType::op);
  auto sc2 = make<ScriptsNode>();
  sc2->base = coprod;
  sc2->sup = ords("3");
  EXPECT_EQ(spokenNode(sc2), "n-ary coproduct cubed");
  // Pre-scripts are not heard; a script without a base reads its scripts.
  auto pre = make<ScriptsNode>();
  pre->base = sym("C");
  pre->presub = sym("6");
  pre->presup = sym("14");
  EXPECT_EQ(spokenNode(pre), "C");
  auto noBase = make<ScriptsNode>();
  // Without a base the script words still come out, and with no stray space in front of them.
  noBase->sub = sym("i");
  EXPECT_EQ(spokenNode(noBase), "sub i");
  // A braced single script is simple: no closing phrase.
  auto braced = make<ScriptsNode>();
  braced->base = sym("x");
  // The plus lies two rows deep. Both rows have to be unwrapped before the script is judged,
  // otherwise "end exponent" would follow.
  braced->sup = row({row({sym("+", AtomType::bin)})});
  EXPECT_EQ(spokenNode(braced), "x to the power of plus");
}

// Takes both the environment name and the kind because the wording depends on both: "tabular" and
// "array" share the kind array here, yet one is read as a table and the other as a matrix.
std::shared_ptr<ArrayNode> array(std::u16string env, ArrayKind kind,
                                 std::vector<std::vector<NodePtr>> rows) {
  auto a = make<ArrayNode>();
  a->env = std::move(env);
  a->arrayKind = kind;
  // The rows were passed by value, so the cells can be moved out of this copy.
  for (auto& cells : rows) {
    ArrayRow r;
    r.cells = std::move(cells);
    a->rows.push_back(std::move(r));
  }
  return a;
}

TEST(SpeechOfTrees, ArraysByKindAndEnvironment) {
  struct ArrayCase {
    const char* what;
    NodePtr node;
    const char* speech;
  };
  // In itemize the mark in the first cell is replaced by "item" when its text is a bullet, en
  // dash, U+2217 or U+00B7, with spaces around it ignored. An empty mark adds no word, so its row
  // is only "a". In enumerate and description the mark is read as it stands. A row with a single
  // cell has that cell read and no "item" added.
  const ArrayCase cases[] = {
      {"pmatrix",
       array(u"pmatrix", ArrayKind::matrix, {{ords("1"), ords("2")}, {ords("3"), ords("4")}}),
       "2 by 2 matrix row 1 1 2 row 2 3 4 end matrix"},
      {"ragged array, widest row counts",
       array(u"array", ArrayKind::array, {{ords("a")}, {ords("b"), ords("c"), ords("d")}}),
       "2 by 3 matrix row 1 a row 2 b c d end matrix"},
      {"empty matrix", array(u"matrix", ArrayKind::matrix, {}), "0 by 0 matrix end matrix"},
      {"cases",
       array(u"cases", ArrayKind::cases,
             {{ords("1"), row({sym("x"), sym(">", AtomType::rel), sym("0")})},
              {ords("0"), row({txt("otherwise")})}}),
       "cases 1 x is greater than 0 0 otherwise"},
      {"tabular, even with a matrix-like kind",
       array(u"tabular", ArrayKind::array, {{txt("a"), txt("b")}, {txt("c"), txt("d")}}),
       "table row 1 a b row 2 c d end table"},
      {"table*", array(u"table*", ArrayKind::array, {{txt("a")}}), "table row 1 a end table"},
      {"aligned",
       array(u"aligned", ArrayKind::aligned,
             {{ords("x"), row({sym("=", AtomType::rel), sym("1")})}, {ords("y")}}),
       "x equals 1 y"},
      {"gathered", array(u"gather", ArrayKind::gathered, {{ords("a")}, {ords("b")}}), "a b"},
      {"cd", array(u"CD", ArrayKind::cd, {{ords("A"), make<CdArrowNode>(), ords("B")}}),
       "A goes to B"},
      {"itemize with bullets",
       array(u"itemize", ArrayKind::array,
             {{row({txt(" \u2022 ")}), row({txt("first")})},
              {row({txt("\u2013")}), row({txt("second")})}}),
       "list item first item second end list"},
      {"itemize with a starred or dotted mark",
       array(u"itemize", ArrayKind::array,
             {{std::make_shared<TextGroupNode>(SourceSpan{}), txt("a")},
              {txt("\u2217"), txt("b")},
              {txt("\u00B7"), txt("c")}}),
       "list a item b item c end list"},
      {"enumerate reads its numbers",
       array(u"enumerate", ArrayKind::array,
             {{row({txt("1.")}), txt("one")}, {row({txt("2.")}), txt("two")}}),
       "list 1. one 2. two end list"},
      {"description reads its terms",
       array(u"description", ArrayKind::array, {{row({txt("Term")}), txt("meaning")}}),
       "list Term meaning end list"},
      {"a list row with an empty mark, one with a single cell",
       array(u"itemize", ArrayKind::array, {{row(), txt("a")}, {txt("b")}}), "list a b end list"},
      {"a mark made of a symbol is read, never counted as a bullet",
       array(u"itemize", ArrayKind::array, {{row({sym("\u2022")}), txt("a")}}),
       "list bullet a end list"},
  };
  for (const auto& c : cases) EXPECT_EQ(spokenNode(c.node), c.speech) << c.what;

  // A text mark nested deep inside the cell still counts.
  auto color = make<ColorNode>();
  // The search for the mark's text has to pass through the colour node and two rows before it
  // finds the bullet.
  color->body = row({row({txt("\u2022")})});
  EXPECT_EQ(spokenNode(array(u"itemize", ArrayKind::array, {{color, txt("deep")}})),
            "list item deep end list");
}

// An axiom is a step with a conclusion and no premises. When another step uses it, only its
// formula is read, without an "infer" of its own.
ProofStep leaf(NodePtr formula) {
  ProofStep s;
  s.command = u"\\AxiomC";
  s.conclusion = std::move(formula);
  return s;
}

// Wraps the text in a row inside a text group, so that reading a label also goes through these two
// layers.
std::shared_ptr<TextGroupNode> label(std::string_view text) {
  auto g = make<TextGroupNode>();
  g->body = row({txt(text)});
  return g;
}

TEST(SpeechOfTrees, ProofTreesFromTheLeavesUp) {
  auto one = make<ProofTreeNode>();
  ProofStep c;
  c.conclusion = sym("C");
  c.premises = {leaf(sym("A")), leaf(sym("B"))};
  // The steps are held by value, so c is copied here and has to be complete first; later changes
  // to c would not reach the tree.
  one->roots = {c};
  EXPECT_EQ(spokenNode(one), "proof tree from A and B infer C end proof tree");

  // Two levels, labels (right wins over left), material before a conclusion.
  auto two = make<ProofTreeNode>();
  ProofStep mid;
  mid.conclusion = sym("B");
  mid.premises = {leaf(sym("A"))};
  // The inner step has only a left label and is read with "by L", so the left one serves when
  // there is no right one.
  mid.left = label("L");
  ProofStep top;
  // Material before a conclusion is read after "infer" and before the formula, which gives "infer
  // G C".
  top.before = ords("G");
  top.conclusion = sym("C");
  // One premise is itself derived, the other is an axiom. The derived one is spoken in full first,
  // "from A infer B by L", and then both are named by their formulas in "from B and D".
  top.premises = {mid, leaf(sym("D"))};
  top.left = label("ignored");
  top.right = label("mp");
  two->roots = {top};
  EXPECT_EQ(spokenNode(two),
            "proof tree from A infer B by L from B and D infer G C by mp end proof tree");

  // A root without premises is its formula alone; an empty tree has only its frame.
  auto axiom = make<ProofTreeNode>();
  axiom->roots = {leaf(sym("A"))};
  EXPECT_EQ(spokenNode(axiom), "proof tree A end proof tree");
  EXPECT_EQ(spokenNode(make<ProofTreeNode>()), "proof tree end proof tree");
}

// The order is row before column and start before end, counted from zero: arrow(0, 0, 0, 1) goes
// from the first cell of the first row to its neighbour on the right.
DiagramArrow arrow(int fr, int fc, int tr, int tc) {
  DiagramArrow a;
  a.fromRow = fr;
  a.fromColumn = fc;
  a.toRow = tr;
  a.toColumn = tc;
  return a;
}

TEST(SpeechOfTrees, CommutativeDiagrams) {
  auto d = make<DiagramNode>();
  // The lower left cell holds nothing but spaces, so it is no object and the grid of four cells
  // counts as three.
  d->rows = {{ords("A"), ords("B")}, {row({space(), space()}), ords("C")}};
  auto f = arrow(0, 0, 0, 1);
  DiagramLabel fl;
  fl.content = sym("f");
  DiagramLabel fl2;
  fl2.content = sym("g");
  // Each label gets its own "labelled", in the order of this list.
  f.labels = {fl, fl2};
  auto phantom = arrow(0, 0, 1, 1);
  // An arrow that is not drawn drops out of the count as well as the list.
  phantom.draw = false;
  // This arrow starts and ends in the same cell. It is left out like the phantom one, so two of
  // the four arrows remain.
  auto loop = arrow(0, 1, 0, 1);
  auto h = arrow(0, 1, 1, 1);
  // Copies the arrows, so the fields above must be set before this line. It also leaves phantom
  // free to be used again below.
  d->arrows = {f, phantom, loop, h};
  EXPECT_EQ(spokenNode(d),
            "commutative diagram with 3 objects and 2 arrows from A to B labelled f labelled g "
            "from B to C end diagram");

  // Only a phantom arrow: none is listed.
  auto ph = make<DiagramNode>();
  ph->rows = {{ords("A"), ords("B"), ords("C")}};
  ph->arrows = {phantom};
  EXPECT_EQ(spokenNode(ph), "commutative diagram with 3 objects and 0 arrows end diagram");

  // Singular words; a target outside the grid reads as nothing; non-row cells always count.
  auto single = make<DiagramNode>();
  single->rows = {{sym("X"), row()}};
  // Row 5 does not exist. The arrow still counts and the words "from X to" stay; only the name of
  // the target is missing.
  single->arrows = {arrow(0, 0, 5, 0)};
  EXPECT_EQ(spokenNode(single),
            "commutative diagram with 1 object and 1 arrow from X to end diagram");
  auto negative = make<DiagramNode>();
  negative->rows = {{ords("X")}};
  // Negative positions at both ends: each index has to be checked against zero as well as against
  // the grid size before a cell is looked up.
  negative->arrows = {arrow(-1, 0, 0, -3)};
  EXPECT_EQ(spokenNode(negative),
            "commutative diagram with 1 object and 1 arrow from to end diagram");
}

}  // namespace
}  // namespace zeph::latex
