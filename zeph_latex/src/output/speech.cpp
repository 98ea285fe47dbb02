/*
 * Turns a parsed formula into one line of English words that can be read aloud. toSpeech hands the
 * items of the parse root to a Speaker, which walks the tree depth first and appends each piece to
 * a single output string. Node looks up a node's exact class in a static table and sends it to the
 * matching reader, and the readers call node again for their parts. All spoken text passes through
 * say, which alone decides where spaces go, so readers add words without caring what came before.
 * The words come from static tables, and a result is taken from a Speaker once, at the end of the
 * walk.
 */
#include "zeph_latex/output/speech.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "output/speech_names.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {
namespace {

using View = std::u16string_view;

// White space as the renderer counts it; runs of it become one space in the spoken text.
bool isWhite(char16_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160 || c == 5760 ||
         (c >= 8192 && c <= 8202) || c == 8232 || c == 8233 || c == 8239 || c == 8287 ||
         c == 12288 || c == 65279;
}

// The result is a view into the caller's storage, so that storage must outlive it. Text made up of
// white space alone gives an empty view.
View trimmed(View t) {
  while (!t.empty() && isWhite(t.front())) t.remove_prefix(1);
  while (!t.empty() && isWhite(t.back())) t.remove_suffix(1);
  return t;
}

// Builds the decimal digits from the last to the first, inserting each at the front: 12 gives "2"
// and then "12". The do-while runs once even for 0, which therefore gives "0" and not an empty
// string.
std::u16string number(std::size_t n) {
  std::u16string out;
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return out;
}

using WordTable = std::unordered_map<View, View>;

// The vocabulary of one language. Keys and values are views that own nothing, so the text behind
// them must live as long as the tables; here they are string literals.
struct Words {
  // Keyed by the symbol's own text, whereas the two tables below are keyed by names used in the
  // code.
  WordTable symbols;
  WordTable phrases;
  // Wording for proof trees and diagrams. The keys "from", "to" and "by" occur here and in
  // phrases, so either wording can change without touching the other.
  WordTable structures;
};

const Words& english() {
  // Built on the first call and kept until the program ends, which lets a Speaker hold a plain
  // reference to it.
  static const Words words{
      {
          {u"+", u"plus"},
          {u"\u2212", u"minus"},
          {u"\u00B1", u"plus or minus"},
          {u"\u2213", u"minus or plus"},
          {u"\u00D7", u"times"},
          {u"\u22C5", u"times"},
          {u"\u2217", u"times"},
          {u"\u00F7", u"divided by"},
          {u"/", u"over"},
          {u"=", u"equals"},
          {u"\u2260", u"is not equal to"},
          {u"<", u"is less than"},
          {u">", u"is greater than"},
          {u"\u2264", u"is less than or equal to"},
          {u"\u2265", u"is greater than or equal to"},
          {u"\u2248", u"is approximately equal to"},
          {u"\u2261", u"is equivalent to"},
          {u"\u223C", u"is similar to"},
          {u"\u2245", u"is congruent to"},
          {u"\u221D", u"is proportional to"},
          {u"\u2208", u"is an element of"},
          {u"\u2209", u"is not an element of"},
          {u"\u2282", u"is a subset of"},
          {u"\u2286", u"is a subset of or equal to"},
          {u"\u2283", u"is a superset of"},
          {u"\u222A", u"union"},
          {u"\u2229", u"intersection"},
          {u"\u2216", u"set minus"},
          {u"\u2192", u"goes to"},
          {u"\u2190", u"left arrow"},
          {u"\u21D2", u"implies"},
          {u"\u27F9", u"implies"},
          {u"\u21D4", u"if and only if"},
          {u"\u27FA", u"if and only if"},
          {u"\u21A6", u"maps to"},
          {u"\u221E", u"infinity"},
          {u"\u2202", u"partial"},
          {u"\u2207", u"nabla"},
          {u"\u2200", u"for all"},
          {u"\u2203", u"there exists"},
          {u"\u2205", u"the empty set"},
          {u"\u00AC", u"not"},
          {u"\u2227", u"and"},
          {u"\u2228", u"or"},
          {u"\u2218", u"composed with"},
          {u"\u2026", u"dot dot dot"},
          {u"\u22EF", u"dot dot dot"},
          {u"\u2032", u"prime"},
          {u"\u00B0", u"degrees"},
          {u"!", u"factorial"},
          {u",", u"comma"},
          {u";", u"semicolon"},
          {u":", u"colon"},
          {u"\u2223", u"divides"},
          {u"\u2225", u"is parallel to"},
          {u"\u22A5", u"is perpendicular to"},
          {u"\u211D", u"the real numbers"},
          {u"\u2115", u"the natural numbers"},
          {u"\u2124", u"the integers"},
          {u"\u211A", u"the rational numbers"},
          {u"\u2102", u"the complex numbers"},
          {u"\u03B1", u"alpha"},
          {u"\u03B2", u"beta"},
          {u"\u03B3", u"gamma"},
          {u"\u03B4", u"delta"},
          {u"\u03F5", u"epsilon"},
          {u"\u03B5", u"epsilon"},
          {u"\u03B6", u"zeta"},
          {u"\u03B7", u"eta"},
          {u"\u03B8", u"theta"},
          {u"\u03D1", u"theta"},
          {u"\u03B9", u"iota"},
          {u"\u03BA", u"kappa"},
          {u"\u03BB", u"lambda"},
          {u"\u03BC", u"mu"},
          {u"\u03BD", u"nu"},
          {u"\u03BE", u"xi"},
          {u"\u03C0", u"pi"},
          {u"\u03C1", u"rho"},
          {u"\u03C3", u"sigma"},
          {u"\u03C4", u"tau"},
          {u"\u03C5", u"upsilon"},
          {u"\u03D5", u"phi"},
          {u"\u03C6", u"phi"},
          {u"\u03C7", u"chi"},
          {u"\u03C8", u"psi"},
          {u"\u03C9", u"omega"},
          {u"\u0393", u"capital gamma"},
          {u"\u0394", u"capital delta"},
          {u"\u0398", u"capital theta"},
          {u"\u039B", u"capital lambda"},
          {u"\u039E", u"capital xi"},
          {u"\u03A0", u"capital pi"},
          {u"\u03A3", u"capital sigma"},
          {u"\u03A6", u"capital phi"},
          {u"\u03A8", u"capital psi"},
          {u"\u03A9", u"capital omega"},
      },
      {
          {u"squared", u"squared"},
          {u"cubed", u"cubed"},
          {u"power", u"to the power of"},
          {u"endPower", u"end exponent"},
          {u"sub", u"sub"},
          {u"over", u"over"},
          {u"fraction", u"the fraction with numerator"},
          {u"denominator", u"and denominator"},
          {u"endFraction", u"end fraction"},
          {u"binom", u"choose"},
          {u"sqrt", u"the square root of"},
          {u"cbrt", u"the cube root of"},
          {u"root", u"the root of index"},
          {u"of", u"of"},
          {u"endRoot", u"end root"},
          {u"sum", u"the sum"},
          {u"product", u"the product"},
          {u"integral", u"the integral"},
          {u"from", u"from"},
          {u"to", u"to"},
          {u"limit", u"the limit as"},
          {u"open", u"open paren"},
          {u"close", u"close paren"},
          {u"hat", u"hat"},
          {u"bar", u"bar"},
          {u"vec", u"vector"},
          {u"dot", u"dot"},
          {u"tilde", u"tilde"},
          {u"cases", u"cases"},
          {u"matrix", u"matrix"},
          {u"by", u"by"},
          {u"row", u"row"},
          {u"endMatrix", u"end matrix"},
          {u"table", u"table"},
          {u"endTable", u"end table"},
          {u"list", u"list"},
          {u"item", u"item"},
          {u"endList", u"end list"},
      },
      {
          {u"proof", u"proof tree"},
          {u"from", u"from"},
          {u"and", u"and"},
          {u"infer", u"infer"},
          {u"by", u"by"},
          {u"endProof", u"end proof tree"},
          {u"diagram", u"commutative diagram with"},
          {u"object", u"object"},
          {u"objects", u"objects"},
          {u"arrow", u"arrow"},
          {u"arrows", u"arrows"},
          {u"to", u"to"},
          {u"labelled", u"labelled"},
          {u"endDiagram", u"end diagram"},
      },
  };
  return words;
}

// A missing key comes back unchanged, so a mistyped key is not reported but spoken as it stands.
// In that case the returned view points to the caller's text and not into the table.
View lookup(const WordTable& table, View key) {
  auto it = table.find(key);
  return it == table.end() ? key : it->second;
}

bool isOneOf(View text, std::initializer_list<View> set) {
  for (View v : set) {
    if (text == v) return true;
  }
  return false;
}

// Every node class the reader tells apart.
enum class Kind {
  row,
  symbol,
  text,
  verb,
  ref,
  graphics,
  middle,
  cdArrow,
  extArrow,
  overUnder,
  mathChoice,
  frac,
  sqrt,
  scripts,
  op,
  leftRight,
  delimSize,
  accent,
  array,
  proofTree,
  diagram,
  wrapper,
  silent,
};

// The cast is unchecked. It holds because wrapper<T>() stores this function under the type index
// of the same T, and node calls it just for an object whose class matched that index.
template <class T>
const MathNode* bodyOf(const MathNode& n) {
  return static_cast<const T&>(n).body.get();
}

// What the class table stores for a node class. The body function is called without a null test,
// so an entry of Kind::wrapper has to be made with wrapper<T>(), not with entry<T>().
struct KindEntry {
  Kind kind;
  const MathNode* (*body)(const MathNode&) = nullptr;  // for Kind::wrapper
};

template <class T>
std::pair<std::type_index, KindEntry> entry(Kind k) {
  return {std::type_index(typeid(T)), KindEntry{k}};
}

// The nodes that speak only their body, with no word of their own.
template <class T>
std::pair<std::type_index, KindEntry> wrapper() {
  return {std::type_index(typeid(T)), KindEntry{Kind::wrapper, &bodyOf<T>}};
}

// The key is the exact dynamic class: a class derived from a listed one does not match and needs a
// line of its own. A new Kind also needs a case in Speaker::node.
const std::unordered_map<std::type_index, KindEntry>& kinds() {
  static const std::unordered_map<std::type_index, KindEntry> table{
      entry<RowNode>(Kind::row),
      entry<SymbolNode>(Kind::symbol),
      entry<TextNode>(Kind::text),
      entry<VerbNode>(Kind::verb),
      entry<RefNode>(Kind::ref),
      entry<GraphicsNode>(Kind::graphics),
      entry<MiddleNode>(Kind::middle),
      entry<CdArrowNode>(Kind::cdArrow),
      entry<ExtArrowNode>(Kind::extArrow),
      entry<OverUnderNode>(Kind::overUnder),
      entry<MathChoiceNode>(Kind::mathChoice),
      entry<FracNode>(Kind::frac),
      entry<SqrtNode>(Kind::sqrt),
      entry<ScriptsNode>(Kind::scripts),
      entry<OpNode>(Kind::op),
      entry<LeftRightNode>(Kind::leftRight),
      entry<DelimSizeNode>(Kind::delimSize),
      entry<AccentNode>(Kind::accent),
      entry<ArrayNode>(Kind::array),
      entry<ProofTreeNode>(Kind::proofTree),
      entry<DiagramNode>(Kind::diagram),
      entry<SpaceNode>(Kind::silent),
      entry<BreakNode>(Kind::silent),
      entry<LineBreakNode>(Kind::silent),
      entry<CellColorNode>(Kind::silent),
      entry<RuleNode>(Kind::silent),
      entry<PhantomNode>(Kind::silent),
      entry<ErrorNode>(Kind::silent),
      entry<IncompleteNode>(Kind::silent),
      wrapper<TagNode>(),
      wrapper<TextGroupNode>(),
      wrapper<VCenterNode>(),
      wrapper<RaiseNode>(),
      wrapper<LapNode>(),
      wrapper<SmashNode>(),
      wrapper<EncloseNode>(),
      wrapper<BraceNode>(),
      wrapper<LineNode>(),
      wrapper<HtmlNode>(),
      wrapper<MultiColumnNode>(),
      wrapper<LinkNode>(),
      wrapper<MultiRowNode>(),
      wrapper<ClassNode>(),
      wrapper<ColorNode>(),
      wrapper<FontNode>(),
      wrapper<SizeNode>(),
      wrapper<StyleNode>(),
      wrapper<ReflectNode>(),
  };
  return table;
}

// Holds the text spoken so far while it walks one tree. The readers append to that shared text, so
// the order of their calls is the order of the words.
class Speaker {
 public:
  explicit Speaker(const Words& words) : words_(words) {}

  void node(const MathNode* n) {
    // A null node is silent, which is why the readers pass optional parts on without testing them
    // first.
    if (!n) return;
    // Dereferencing first makes typeid report the class of the object itself and not MathNode.
    auto it = kinds().find(std::type_index(typeid(*n)));
    // A node class this reader does not know speaks its content.
    if (it == kinds().end()) return nodes(n->children());
    switch (it->second.kind) {
      case Kind::row:
        return nodes(static_cast<const RowNode&>(*n).items);
      case Kind::symbol:
        return say(name(static_cast<const SymbolNode&>(*n).text));
      case Kind::text:
        // Literal text skips the symbol table, so a "+" typed as text stays "+", while a "+"
        // symbol is spoken as "plus".
        return say(trimmed(static_cast<const TextNode&>(*n).text));
      case Kind::verb:
        return say(static_cast<const VerbNode&>(*n).text);
      case Kind::ref:
        return say(static_cast<const RefNode&>(*n).name);
      case Kind::graphics: {
        const auto& g = static_cast<const GraphicsNode&>(*n);
        // A picture without alternative text adds nothing to the speech.
        if (g.alt) say(*g.alt);
        return;
      }
      case Kind::middle:
        return say(name(static_cast<const MiddleNode&>(*n).delim));
      case Kind::cdArrow:
        return say(name(u"\u2192"));
      case Kind::extArrow: {
        const auto& x = static_cast<const ExtArrowNode&>(*n);
        say(name(u"\u2192"));
        node(x.above.get());
        return node(x.below.get());
      }
      case Kind::overUnder: {
        const auto& x = static_cast<const OverUnderNode&>(*n);
        node(x.base.get());
        node(x.over.get());
        return node(x.under.get());
      }
      case Kind::mathChoice:
        return node(static_cast<const MathChoiceNode&>(*n).d.get());
      case Kind::frac:
        return fraction(static_cast<const FracNode&>(*n));
      case Kind::sqrt:
        return root(static_cast<const SqrtNode&>(*n));
      case Kind::scripts:
        return scripts(static_cast<const ScriptsNode&>(*n));
      case Kind::op:
        return operator_(static_cast<const OpNode&>(*n), nullptr, nullptr);
      case Kind::leftRight: {
        const auto& x = static_cast<const LeftRightNode&>(*n);
        // The left delimiter alone decides, so "open paren" and "close paren" are spoken together
        // or not at all. With any other left delimiter, or none, the body is read by itself.
        const bool paren = x.left && isOneOf(*x.left, {u"(", u"["});
        if (paren) say(p(u"open"));
        node(x.body.get());
        if (paren) say(p(u"close"));
        return;
      }
      case Kind::delimSize: {
        // Sized delimiters are separate nodes without a partner to consult, so each speaks for
        // itself, and any delimiter other than these four is silent.
        const View d = static_cast<const DelimSizeNode&>(*n).delim;
        if (isOneOf(d, {u"(", u"["})) say(p(u"open"));
        if (isOneOf(d, {u")", u"]"})) say(p(u"close"));
        return;
      }
      case Kind::accent:
        return accent(static_cast<const AccentNode&>(*n));
      case Kind::array:
        return array(static_cast<const ArrayNode&>(*n));
      case Kind::proofTree:
        return proofTree(static_cast<const ProofTreeNode&>(*n));
      case Kind::diagram:
        return diagram(static_cast<const DiagramNode&>(*n));
      case Kind::wrapper:
        // The table entry found above supplies the function that fetches the body for this class;
        // a null body is then silent.
        return node(it->second.body(*n));
      case Kind::silent:
        return;
    }
  }

  void nodes(std::span<const NodePtr> list) {
    for (const auto& n : list) node(n.get());
  }

  // Appends one piece: pieces are joined by one space, runs of white space shrink to one
  // space and the ends are trimmed.
  void say(View text) {
    // Forces a gap between this piece and the one before it, even if neither has white space at
    // the joint.
    pendingSpace_ = true;
    for (char16_t c : text) {
      if (isWhite(c)) {
        pendingSpace_ = true;
        continue;
      }
      // The space is written just before the next visible character and never at the time white
      // space is met. That is what keeps the ends trimmed: saying " a  b " and then "c" gives "a b
      // c". Empty text adds nothing.
      if (pendingSpace_ && !out_.empty()) out_ += u' ';
      pendingSpace_ = false;
      out_ += c;
    }
    pendingSpace_ = true;
  }

  // Moves the text out, so it can be called only on an expiring Speaker, as in
  // std::move(speaker).result(). Do not go on speaking with that object afterwards.
  std::u16string result() && { return std::move(out_); }

 private:
  View p(View key) const { return lookup(words_.phrases, key); }
  View dw(View key) const { return lookup(words_.structures, key); }

  // The order matters: the word table comes first, so its wording wins over the one from
  // characterName. A text that neither knows, such as a plain digit string without a name, is
  // spoken as it is.
  View name(View text) const {
    auto it = words_.symbols.find(text);
    if (it != words_.symbols.end()) return it->second;
    if (auto n = characterName(text)) return *n;
    return text;
  }

  // Gathers the text of symbols and descends through rows, so an exponent stored as the symbol 2
  // and one stored as a row around that symbol both give "2". Out is appended to and not cleared.
  static void collectText(const MathNode* n, std::u16string& out) {
    if (!n) return;
    if (auto* s = dynamic_cast<const SymbolNode*>(n)) {
      out += s->text;
    } else if (auto* r = dynamic_cast<const RowNode*>(n)) {
      for (const auto& c : r->items) collectText(c.get(), out);
    }
  }

  static std::u16string plainText(const MathNode* n) {
    std::u16string out;
    collectText(n, out);
    return out;
  }

  // Tells whether a part is short enough to be heard without a closing phrase. Null, a single text
  // or symbol, and an empty row qualify. The callers add phrases such as "end fraction" or "end
  // root" when it returns false, so loosening this test removes the words that mark where a part
  // ends.
  static bool simple(const MathNode* n) {
    if (!n) return true;
    if (dynamic_cast<const TextNode*>(n) || dynamic_cast<const SymbolNode*>(n)) return true;
    auto* r = dynamic_cast<const RowNode*>(n);
    if (!r) return false;
    if (r->items.empty()) return true;
    // Up to three ordinary symbols in a row still count as simple, such as a 2 followed by an x.
    // Three items of which one is a relation do not.
    if (r->items.size() <= 3) {
      bool ords = true;
      for (const auto& c : r->items) {
        auto* s = dynamic_cast<const SymbolNode*>(c.get());
        if (!s || s->atom != AtomType::ord) ords = false;
      }
      if (ords) return true;
    }
    // A row around a single item is as simple as that item, so extra grouping does not change the
    // wording.
    return r->items.size() == 1 && simple(r->items.front().get());
  }

  void fraction(const FracNode& f) {
    // A fraction without a bar whose left delimiter is "(" is read as a binomial: n, then
    // "choose", then k. This must come before the simple test, which would otherwise read short
    // ones with "over".
    if (!f.hasBar && f.left && *f.left == u"(") {
      node(f.num.get());
      say(p(u"binom"));
      return node(f.den.get());
    }
    // Both parts have to be simple. If one is longer, "a over b" would not tell where the
    // numerator begins or the denominator stops, so the long form names both parts and the end.
    if (simple(f.num.get()) && simple(f.den.get())) {
      node(f.num.get());
      say(p(u"over"));
      return node(f.den.get());
    }
    say(p(u"fraction"));
    node(f.num.get());
    say(p(u"denominator"));
    node(f.den.get());
    say(p(u"endFraction"));
  }

  void root(const SqrtNode& s) {
    // Three openings share one body: no index gives "the square root of", an index whose text is 3
    // gives "the cube root of", and another index n gives "the root of index", n, "of".
    if (!s.index) {
      say(p(u"sqrt"));
    } else if (plainText(s.index.get()) == u"3") {
      say(p(u"cbrt"));
    } else {
      say(p(u"root"));
      node(s.index.get());
      say(p(u"of"));
    }
    node(s.body.get());
    // The end is announced for a longer body only, so the listener knows which of the following
    // terms are outside the root.
    if (!simple(s.body.get())) say(p(u"endRoot"));
  }

  // Used for superscripts on ordinary bases and on named operators. The texts 2 and 3 have their
  // own words and return early, with no closing phrase; a longer exponent is closed by "end
  // exponent".
  void power(const MathNode* sup) {
    const std::u16string text = plainText(sup);
    if (text == u"2") return say(p(u"squared"));
    if (text == u"3") return say(p(u"cubed"));
    say(p(u"power"));
    node(sup);
    if (!simple(sup)) say(p(u"endPower"));
  }

  void scripts(const ScriptsNode& s) {
    // Operators are caught before the base is spoken, since their limits belong between their own
    // words: "the sum", "from", lower limit, "to", upper limit, "of". A null base fails this cast
    // and is silent below.
    if (auto* op = dynamic_cast<const OpNode*>(s.base.get())) {
      return operator_(*op, s.sub.get(), s.sup.get());
    }
    node(s.base.get());
    if (s.sub) {
      say(p(u"sub"));
      node(s.sub.get());
    }
    if (s.sup) power(s.sup.get());
  }

  // Reads an operator with optional limits; node passes null for both when the operator stands
  // without scripts. It tries the large operators first, then a limit with a subscript, and then
  // treats the rest as a named function with ordinary scripts.
  void operator_(const OpNode& op, const MathNode* sub, const MathNode* sup) {
    auto* symbol = dynamic_cast<const SymbolNode*>(op.body.get());
    // Holds a key for the phrases table, not the spoken words. Empty means that the body is not
    // one of the large operators below.
    View phrase;
    if (symbol) {
      const View t = symbol->text;
      if (t == u"\u2211") phrase = u"sum";
      if (t == u"\u220F") phrase = u"product";
      if (isOneOf(t, {u"\u222B", u"\u222C", u"\u222D", u"\u222E"})) phrase = u"integral";
    }
    if (!phrase.empty()) {
      say(p(phrase));
      if (sub) {
        say(p(u"from"));
        node(sub);
      }
      if (sup) {
        say(p(u"to"));
        node(sup);
      }
      // An integral runs straight into its integrand.
      if (phrase != u"integral") say(p(u"of"));
      return;
    }
    // Without a subscript there is nothing for "the limit as" to introduce, so a bare \lim goes on
    // to the general case.
    if (op.cmd && *op.cmd == u"\\lim" && sub) {
      say(p(u"limit"));
      node(sub);
      say(p(u"of"));
      return;
    }
    std::u16string text = plainText(op.body.get());
    // With no text in the body the command name stands in, without its backslash: \sin becomes
    // "sin". If there is no command either, the text stays empty and say adds nothing.
    if (text.empty()) {
      if (op.cmd) {
        for (char16_t c : *op.cmd) {
          if (c != u'\\') text += c;
        }
      }
      say(text);
    } else {
      // A single symbol gets its spoken name; text gathered from a row of letters is already a
      // word and is not looked up.
      say(symbol ? name(text) : View(text));
    }
    if (sub) {
      say(p(u"sub"));
      node(sub);
    }
    if (sup) power(sup);
  }

  void accent(const AccentNode& a) {
    // The base comes before the mark, giving "x hat" or "x bar". An accent not listed below leaves
    // the base spoken alone.
    node(a.base.get());
    const View c = a.accent;
    if (c == u"^") return say(p(u"hat"));
    if (c == u"\u02C9") return say(p(u"bar"));
    if (isOneOf(c, {u"\u20D7", u"\u2192"})) return say(p(u"vec"));
    if (c == u"\u02D9") return say(p(u"dot"));
    if (c == u"~") return say(p(u"tilde"));
  }

  // Unlike collectText, this takes the text of TextNode and follows all slots, so it finds text
  // inside nodes of other kinds as well. Symbols add nothing here.
  static void collectTexts(const MathNode* n, std::u16string& out) {
    if (!n) return;
    if (auto* t = dynamic_cast<const TextNode*>(n)) out += t->text;
    for (const auto& [slot, child] : n->slots()) collectTexts(child.get(), out);
  }

  // The mark is compared after trimming and must be the whole text of the cell, so an item label
  // that merely contains a dash is not taken for a bullet.
  static bool isListMark(const MathNode* cell) {
    std::u16string text;
    collectTexts(cell, text);
    return isOneOf(trimmed(text), {u"\u2022", u"\u2013", u"\u2217", u"\u00B7"});
  }

  void cells(const ArrayRow& row) {
    for (const auto& c : row.cells) node(c.get());
  }

  // The tests run from the specific to the general. Lists and tables are recognised by environment
  // name before the array kind is examined, because one whose kind is matrix or array would
  // otherwise be read as a matrix.
  void array(const ArrayNode& a) {
    if (a.arrayKind == ArrayKind::cases) {
      say(p(u"cases"));
      for (const auto& row : a.rows) cells(row);
      return;
    }
    if (isOneOf(a.env, {u"itemize", u"enumerate", u"description"})) {
      say(p(u"list"));
      for (const auto& row : a.rows) {
        std::size_t first = 0;
        // With two or more cells the first one is the mark and is dealt with apart from the
        // content. A row with a single cell has no mark, and that cell is read as content.
        if (row.cells.size() > 1) {
          const MathNode* mark = row.cells.front().get();
          auto* markRow = dynamic_cast<const RowNode*>(mark);
          if (markRow && markRow->items.empty()) {
            // an item without a mark
          } else if (isListMark(mark)) {
            say(p(u"item"));
          } else {
            // A mark that is not a bullet, such as a number or a description term, carries meaning
            // and is read out.
            node(mark);
          }
          first = 1;
        }
        for (std::size_t i = first; i < row.cells.size(); ++i) node(row.cells[i].get());
      }
      say(p(u"endList"));
      return;
    }
    if (isOneOf(a.env, {u"tabular", u"table", u"table*"})) {
      say(p(u"table"));
      for (std::size_t i = 0; i < a.rows.size(); ++i) {
        say(std::u16string(p(u"row")) + u' ' + number(i + 1));
        cells(a.rows[i]);
      }
      say(p(u"endTable"));
      return;
    }
    if (a.arrayKind == ArrayKind::matrix || a.arrayKind == ArrayKind::array) {
      std::size_t columns = 0;
      // Rows may differ in length, so the longest one gives the column count: rows of 2 and 3
      // cells are announced as "2 by 3 matrix". An array without rows gives "0 by 0 matrix".
      for (const auto& row : a.rows) columns = std::max(columns, row.cells.size());
      say(number(a.rows.size()) + u' ' + std::u16string(p(u"by")) + u' ' + number(columns) + u' ' +
          std::u16string(p(u"matrix")));
      for (std::size_t i = 0; i < a.rows.size(); ++i) {
        // Rows are numbered from 1 for the listener, while the index starts at 0.
        say(std::u16string(p(u"row")) + u' ' + number(i + 1));
        cells(a.rows[i]);
      }
      say(p(u"endMatrix"));
      return;
    }
    // The remaining kinds have their cells read in order, with no words for the layout.
    for (const auto& row : a.rows) cells(row);
  }

  // The formula of a step: the material before it, then its conclusion.
  void formula(const ProofStep& s) {
    node(s.before.get());
    node(s.conclusion.get());
  }

  // Premises first, so the reasoning is heard from the leaves up.
  void step(const ProofStep& s) {
    for (const auto& premise : s.premises) step(premise);
    // A step without premises says nothing here, as its formula is spoken by the step that uses it
    // or, for a root, by proofTree. If C follows from A and B, and A follows from D, the result is
    // "from D infer A from A and B infer C".
    if (s.premises.empty()) return;
    say(dw(u"from"));
    for (std::size_t i = 0; i < s.premises.size(); ++i) {
      if (i > 0) say(dw(u"and"));
      formula(s.premises[i]);
    }
    say(dw(u"infer"));
    formula(s);
    // The right label is preferred, and the left one is read only when there is no right one. With
    // neither, "by" is left out too.
    const MathNode* label = s.right ? s.right.get() : s.left.get();
    if (label) {
      say(dw(u"by"));
      node(label);
    }
  }

  void proofTree(const ProofTreeNode& t) {
    say(dw(u"proof"));
    for (const auto& r : t.roots) {
      // A root without premises has no parent to speak its formula and step would skip it, so it
      // is spoken here. For other roots step speaks the conclusion, and doing so here as well
      // would say it twice.
      if (r.premises.empty()) formula(r);
      step(r);
    }
    say(dw(u"endProof"));
  }

  // Decides which cells count as objects of a diagram. Null, an empty row and a row holding
  // nothing but spaces are empty; a node that is not a row counts as content.
  static bool emptyCell(const MathNode* cell) {
    if (!cell) return true;
    auto* r = dynamic_cast<const RowNode*>(cell);
    if (!r) return false;
    for (const auto& c : r->items) {
      if (!dynamic_cast<const SpaceNode*>(c.get())) return false;
    }
    return true;
  }

  // Arrow ends are signed and may lie outside the grid. The sign is tested before the cast, since
  // a negative number would turn into a huge index. Rows may have different lengths, so the column
  // is checked against its own row. Outside positions give null, which node passes over silently.
  static const MathNode* cellAt(const DiagramNode& d, int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= d.rows.size()) return nullptr;
    const auto& cells = d.rows[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(column)].get();
  }

  void diagram(const DiagramNode& d) {
    std::size_t objects = 0;
    for (const auto& row : d.rows) {
      for (const auto& cell : row) {
        if (!emptyCell(cell.get())) ++objects;
      }
    }
    // The arrows are chosen before anything is spoken, because the opening phrase states their
    // number and must agree with the list read afterwards. The pointers refer to elements of
    // d.arrows, which does not change during this call.
    std::vector<const DiagramArrow*> arrows;
    for (const auto& a : d.arrows) {
      // An arrow that starts and ends in the same cell is neither counted nor read, and the same
      // goes for one not marked to be drawn.
      const bool loop = a.fromRow == a.toRow && a.fromColumn == a.toColumn;
      if (a.draw && !loop) arrows.push_back(&a);
    }
    std::u16string head(dw(u"diagram"));
    head += u' ' + number(objects) + u' ';
    // Picks the singular for exactly 1, so 0 takes the plural. Two objects and one arrow open with
    // "commutative diagram with 2 objects and 1 arrow".
    head += dw(objects == 1 ? u"object" : u"objects");
    head += u' ';
    head += dw(u"and");
    head += u' ' + number(arrows.size()) + u' ';
    head += dw(arrows.size() == 1 ? u"arrow" : u"arrows");
    say(head);
    for (const DiagramArrow* a : arrows) {
      say(dw(u"from"));
      node(cellAt(d, a->fromRow, a->fromColumn));
      say(dw(u"to"));
      node(cellAt(d, a->toRow, a->toColumn));
      // An arrow may have several labels, and each gets its own "labelled"; without labels just
      // the two ends are read.
      for (const auto& label : a->labels) {
        say(dw(u"labelled"));
        node(label.content.get());
      }
    }
    say(dw(u"endDiagram"));
  }

  // Not owned: the tables must outlive the Speaker.
  const Words& words_;
  std::u16string out_;
  // True when a space is owed before the next visible character. It carries over from one say call
  // to the next.
  bool pendingSpace_ = false;
};

}  // namespace

// Each call uses its own Speaker, so nothing carries over between formulas. A result without a
// root gives an empty string.
std::u16string toSpeech(const ParseResult& result) {
  Speaker speaker(english());
  if (result.root()) speaker.nodes(result.root()->items);
  return std::move(speaker).result();
}

}  // namespace zeph::latex
