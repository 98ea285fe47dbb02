// The command table, the infix builders and the handlers of fractions, roots, operators,
// delimiters and scripts.

#include <algorithm>
#include <cmath>

#include "parser/environments.h"
#include "parser/handlers.h"
#include "zeph_latex/front/delimiters.h"

namespace zeph::latex {

namespace {

// False for a null pointer as well as for a node of another kind, since dynamic_cast on null gives
// null. h_prescript uses it to tell an empty {} argument from real content.
bool isEmptyRow(const NodePtr& n) {
  auto* r = dynamic_cast<const RowNode*>(n.get());
  return r && r->items.empty();
}

// Reads the character after the backslash: \dfrac and \dbinom give display, \tfrac and \tbinom
// give text. For \frac and \binom that letter is f or b, so nullopt comes back and the node's
// style stays unset. The size test keeps a name of one character from being indexed past its end.
std::optional<MathStyle> fracStyle(std::u16string_view name) {
  if (name.size() > 1 && name[1] == u'd') return MathStyle::display;
  if (name.size() > 1 && name[1] == u't') return MathStyle::text;
  return std::nullopt;
}

// Shared by the prefix handlers and by infixFrac. It fills in only the two halves, so bar,
// delimiters and style keep the defaults of FracNode until the caller sets them.
std::shared_ptr<FracNode> fracOf(SourceSpan span, NodePtr num, NodePtr den) {
  auto f = newNode<FracNode>(span);
  f->num = std::move(num);
  f->den = std::move(den);
  return f;
}

// The single child of a one-child row, else the node.
const MathNode* decidingNode(const NodePtr& n) {
  // The returned pointer is borrowed from n. Callers must keep the NodePtr they passed in for as
  // long as they use the result, as h_mathop does with arg.
  if (auto* r = dynamic_cast<const RowNode*>(n.get()); r && r->items.size() == 1)
    return r->items[0].get();
  return n.get();
}

// Returns a tree in which the operators carry smashedLimits. Nodes are reached through const
// pointers and may be shared, so each changed node is a copy and the input stays as it was. The
// walk goes through rows and the base of a scripts node only; an operator inside a fraction, for
// example, is returned unchanged.
NodePtr smashNode(const NodePtr& n, const std::u16string& side) {
  if (auto* op = dynamic_cast<const OpNode*>(n.get())) {
    auto c = newNode<OpNode>(*op);
    c->smashedLimits = side;
    return c;
  }
  // In \sum_{i}^{n} the operator is the base of a scripts node, so both levels are copied: the
  // scripts node first, then its base through the recursive call. Scripts on anything other than
  // an operator come back as they are.
  if (auto* s = dynamic_cast<const ScriptsNode*>(n.get())) {
    if (dynamic_cast<const OpNode*>(s->base.get())) {
      auto c = newNode<ScriptsNode>(*s);
      c->base = smashNode(s->base, side);
      return c;
    }
    return n;
  }
  if (auto* r = dynamic_cast<const RowNode*>(n.get())) {
    NodeList items;
    // The row is rebuilt with its old span and braced flag, so only the operators inside it differ
    // from the input.
    for (const auto& i : r->items) items.push_back(smashNode(i, side));
    return makeRow(r->span, std::move(items), r->braced);
  }
  return n;
}

// Takes the subscript and superscript from an argument made of scripts alone, such as {_a^b},
// whose scripts node has no base. For x_a the base is set, so the result is a null pair, as it is
// for an argument without scripts.
std::pair<NodePtr, NodePtr> scriptsOf(const NodePtr& n) {
  const MathNode* d = decidingNode(n);
  if (auto* s = dynamic_cast<const ScriptsNode*>(d); s && !s->base) return {s->sub, s->sup};
  return {nullptr, nullptr};
}

// Keys and values are views into string literals, which live as long as the program, so the map
// can hold them without copies. The last two entries have a combining U+0338 in the value instead
// of a single negated character. h_not builds the same form itself for symbols that are not
// listed.
const std::unordered_map<std::u16string_view, std::u16string_view>& negations() {
  static const std::unordered_map<std::u16string_view, std::u16string_view> m{
      {u"=", u"≠"},       {u"<", u"≮"},      {u">", u"≯"}, {u"≤", u"≰"}, {u"≥", u"≱"}, {u"∈", u"∉"},
      {u"∋", u"∌"},       {u"⊂", u"⊄"},      {u"⊃", u"⊅"}, {u"⊆", u"⊈"}, {u"⊇", u"⊉"}, {u"∼", u"≁"},
      {u"≃", u"≄"},       {u"≈", u"≉"},      {u"≅", u"≇"}, {u"≡", u"≢"}, {u"∣", u"∤"}, {u"∥", u"∦"},
      {u"≺", u"⊀"},       {u"≻", u"⊁"},      {u"⊢", u"⊬"}, {u"⊨", u"⊭"}, {u"⊩", u"⊮"}, {u"⊫", u"⊯"},
      {u"→", u"↛"},       {u"←", u"↚"},      {u"↔", u"↮"}, {u"⇒", u"⇏"}, {u"⇐", u"⇍"}, {u"⇔", u"⇎"},
      {u"∃", u"∄"},       {u"≍", u"≭"},      {u"⊑", u"⋢"}, {u"⊒", u"⋣"}, {u"⊲", u"⋪"}, {u"⊳", u"⋫"},
      {u"⊴", u"⋬"},       {u"⊵", u"⋭"},      {u"≲", u"≴"}, {u"≳", u"≵"}, {u"≶", u"≸"}, {u"≷", u"≹"},
      {u"⪯", u"⪯\u0338"}, {u"⪰", u"⪰\u0338"}};
  return m;
}

}  // namespace

// ---- fractions

NodePtr h_frac(LatexParser& p, const Token& t) {
  // Numerator first, then denominator: each mathArgument call consumes input, so the order of
  // these two statements is the order in the source. The span runs from the command to the end of
  // the denominator.
  NodePtr num = p.mathArgument(t);
  NodePtr den = p.mathArgument(t);
  auto f = fracOf(through(t, den), num, den);
  f->style = fracStyle(t.text);
  return f;
}

NodePtr h_binom(LatexParser& p, const Token& t) {
  NodePtr num = p.mathArgument(t);
  NodePtr den = p.mathArgument(t);
  auto f = fracOf(through(t, den), num, den);
  // A binomial is stored as a fraction without a bar and with fixed parentheses, the same shape
  // that infixFrac builds for \choose.
  f->hasBar = false;
  f->left = u"(";
  f->right = u")";
  f->style = fracStyle(t.text);
  return f;
}

NodePtr h_cfrac(LatexParser& p, const Token& t) {
  // The alignment has to be read before the two math arguments because it comes first in the
  // source. Without it the string is empty and align stays unset.
  std::u16string align = trim(p.rawStringArg(true));
  NodePtr num = p.mathArgument(t);
  NodePtr den = p.mathArgument(t);
  // A bad alignment is reported only after both arguments are consumed, so parsing carries on
  // behind the fraction and the node is still built, just without an alignment. The value c is
  // accepted but also leaves align unset.
  if (!align.empty() && align != u"l" && align != u"r" && align != u"c") {
    p.error("invalidAlign", u"\\cfrac alignment must be l, c or r", t.span);
  }
  auto f = fracOf(through(t, den), num, den);
  f->style = MathStyle::display;
  f->continued = true;
  if (align == u"l" || align == u"r") f->align = align;
  return f;
}

NodePtr h_genfrac(LatexParser& p, const Token& t) {
  // An empty argument and a single dot both mean no delimiter on that side and become nullopt.
  // Other text goes through delimiterText.
  auto delim = [&](std::u16string s) -> std::optional<std::u16string> {
    s = trim(s);
    if (s.empty() || s == u".") return std::nullopt;
    return delimiterText(s);
  };
  auto left = delim(p.rawStringArg());
  auto right = delim(p.rawStringArg());
  std::u16string thick = trim(p.rawStringArg());
  // The flag is read straight after the thickness argument, before the next rawStringArg call can
  // change it. If the argument was cut short, the invalidSize error further down is held back.
  const bool thickCut = p.rawArgCut_;
  std::u16string style = trim(p.rawStringArg());
  std::optional<Dimension> bar;
  if (!thick.empty()) {
    bar = p.dimensionOf(thick, t);
    if (!bar && !thickCut) {
      p.error("invalidSize", u"Invalid bar thickness '" + thick + u"'", t.span);
    }
  }
  NodePtr num = p.mathArgument(t);
  NodePtr den = p.mathArgument(t);
  auto f = fracOf(through(t, den), num, den);
  f->left = left;
  f->right = right;
  f->bar = bar;
  // Only an explicit zero removes the bar. With 0pt, bar holds the value 0 and hasBar is false;
  // with an empty thickness bar is nullopt and hasBar is true, which leaves the thickness to the
  // default.
  f->hasBar = !(bar && bar->value == 0);
  // The style argument is compared as text, so only the single digits 0 to 3 set a style. Empty or
  // other text leaves it unset.
  if (style == u"0") f->style = MathStyle::display;
  if (style == u"1") f->style = MathStyle::text;
  if (style == u"2") f->style = MathStyle::script;
  if (style == u"3") f->style = MathStyle::scriptScript;
  return f;
}

// ---- radicals

NodePtr h_sqrt(LatexParser& p, const Token& t) {
  // The index in brackets comes before the radicand in the source, so it must be read first. The
  // result is stored as it comes, without a check here.
  RowPtr index = p.optionalArgument();
  NodePtr body = p.mathArgument(t);
  auto s = newNode<SqrtNode>(through(t, body));
  s->body = body;
  s->index = index;
  return s;
}

NodePtr h_root(LatexParser& p, const Token& t) {
  // Plain TeX writes the index before a delimiter word, as in \root 3 \of x. The tokens up to \of
  // are taken raw and compared by name, so \of needs no definition or table entry of its own.
  TokenList collected;
  for (;;) {
    Token r = p.x_->popRaw();
    // If the input ends before \of, the gap is reported and the loop stops. What was collected
    // still becomes the index, so the node is built in this case too.
    if (r.kind == TokenKind::eof) {
      p.incomplete(u"\\of", r.span);
      break;
    }
    if (r.kind == TokenKind::controlWord && r.text == u"\\of") break;
    collected.push_back(std::move(r));
  }
  // Putting braces around the collected tokens and pushing them back makes the index a single
  // argument. For \root 3 \of x the input becomes {3 }x, so the first mathArgument call reads the
  // index and the second reads x. Both braces carry the span of the command because they have no
  // place of their own in the source.
  TokenList wrapped;
  wrapped.emplace_back(TokenKind::character, u"{", t.span);
  wrapped.insert(wrapped.end(), collected.begin(), collected.end());
  wrapped.emplace_back(TokenKind::character, u"}", t.span);
  p.x_->pushAll(wrapped);
  NodePtr index = p.mathArgument(t);
  NodePtr body = p.mathArgument(t);
  auto s = newNode<SqrtNode>(through(t, body));
  s->body = body;
  s->index = index;
  return s;
}

NodePtr h_rootNudge(LatexParser& p, const Token& t) {
  std::u16string text = trim(p.rawStringArg());
  double v = p.factor(text, t).value_or(0);
  auto s = newNode<SpaceNode>(t.span);
  s->width = Dimension(v, LengthUnit::mu);
  s->cmd = t.text;
  return s;
}

// ---- operators and classes

NodePtr h_mathop(LatexParser& p, const Token& t) {
  NodePtr arg = p.mathArgument(t);
  const MathNode* d = decidingNode(arg);
  auto op = newNode<OpNode>(through(t, arg));
  // If the argument is already an operator, alone or in a row of one, its body and symbol flag are
  // taken over instead of wrapping one operator in another. Otherwise the argument becomes the
  // body, and symbol is true only when it is a single symbol.
  if (auto* inner = dynamic_cast<const OpNode*>(d)) {
    op->body = inner->body;
    op->symbol = inner->symbol;
  } else {
    op->body = arg;
    op->symbol = dynamic_cast<const SymbolNode*>(d) != nullptr;
  }
  op->defaultLimits = true;
  op->cmd = u"\\mathop";
  return op;
}

NodePtr h_operatorname(LatexParser& p, const Token& t) {
  bool star = false;
  // The star is looked for raw, directly behind the command, and is dropped before the argument is
  // read. If it stayed in the input, mathArgument would take the star itself as the operator name.
  if (isChar(p.x_->peekRaw(), u'*')) {
    p.x_->dropRaw();
    star = true;
  }
  NodePtr arg = p.mathArgument(t);
  auto op = newNode<OpNode>(through(t, arg));
  op->body = arg;
  // Limits are on by default for the starred form and for \operatornamewithlimits; plain
  // \operatorname leaves them off.
  op->defaultLimits = star || t.text == u"\\operatornamewithlimits";
  op->cmd = t.text;
  return op;
}

NodePtr h_mathClass(LatexParser& p, const Token& t) {
  NodePtr arg = p.mathArgument(t);
  auto c = newNode<ClassNode>(through(t, arg));
  const auto& n = t.text;
  // The last arm is the one for \mathord. A new name registered for this handler without its own
  // arm would also become an ordinary atom.
  c->atom = n == u"\\mathbin"     ? AtomType::bin
            : n == u"\\mathrel"   ? AtomType::rel
            : n == u"\\mathopen"  ? AtomType::open
            : n == u"\\mathclose" ? AtomType::close
            : n == u"\\mathpunct" ? AtomType::punct
            : n == u"\\mathinner" ? AtomType::inner
                                  : AtomType::ord;
  c->body = arg;
  return c;
}

// Runs when \limits, \nolimits or \displaylimits is looked up in the command table as a command of
// its own. It yields an error node that names the command, and reads no argument.
NodePtr h_misplacedLimits(LatexParser& p, const Token& t) {
  return p.errorNode("limitsWithoutOperator", t.text + u" must follow a large operator", t);
}

NodePtr h_smashoperator(LatexParser& p, const Token& t) {
  std::u16string side = trim(p.rawStringArg(true));
  // Without the optional argument both sides are smashed, written as lr. Any other text is handed
  // on to smashNode unchecked.
  if (side.empty()) side = u"lr";
  NodePtr arg = p.mathArgument(t);
  NodePtr r = smashNode(arg, side);
  // Rebuilding the row without passing its braced flag means that a braced argument does not stay
  // a group of its own in the result.
  if (auto* row = dynamic_cast<const RowNode*>(r.get())) return makeRow(row->span, row->items);
  return r;
}

NodePtr h_not(LatexParser& p, const Token& t) {
  // This bare overlay symbol is the result when there is nothing to negate: at the end of the
  // input, which is also reported, or before a token that cannot start an argument. That token is
  // only peeked at, so it stays in the input for the caller.
  auto lone = newNode<SymbolNode>(t.span, u"\u0338", AtomType::rel, u"\\not");
  p.skipSpaces();
  Token next = p.peek();
  if (next.kind == TokenKind::eof) {
    p.incomplete(u"a relation after \\not", next.span);
    return lone;
  }
  if (LatexParser::stopsArgument(next)) return lone;
  NodePtr arg = p.mathArgument(t);
  if (auto* s = dynamic_cast<const SymbolNode*>(arg.get())) {
    // Looks up a ready-made negated character by the symbol's text and otherwise appends U+0338.
    // So = becomes ≠, while a symbol such as a, which the map does not list, becomes a followed by
    // the overlay.
    auto it = negations().find(s->text);
    std::u16string text =
        it != negations().end() ? std::u16string(it->second) : s->text + u"\u0338";
    std::u16string cmd;
    if (s->cmd) {
      cmd = u"\\not" + *s->cmd;
    } else {
      // The command text has to read back as the same input. A letter needs a space, because \not
      // joined to a would read as the control word \nota; for = the result is \not= without one.
      bool letter = !s->text.empty() && ((s->text[0] >= u'a' && s->text[0] <= u'z') ||
                                         (s->text[0] >= u'A' && s->text[0] <= u'Z'));
      cmd = u"\\not" + std::u16string(letter ? u" " : u"") + s->text;
    }
    return newNode<SymbolNode>(through(t, arg), text, s->atom, cmd);
  }
  // An argument that is more than one symbol cannot be looked up, so the overlay is placed in
  // front of it in a row.
  return makeRow(through(t, arg), {lone, arg});
}

// ---- delimiters

NodePtr h_left(LatexParser& p, const Token& t) {
  std::u16string left = p.delimiter(t);
  // Definitions made between \left and \right are local. The End object closes the group when the
  // function is left by any path, including an exception, so beginGroup and endGroup stay paired.
  p.table_.beginGroup();
  struct End {
    MacroTable& m;
    ~End() { m.endGroup(); }
  } end{p.table_};
  NodeList items;
  // The stops in force around this construct are extended rather than replaced, so a row inside
  // also ends at whatever would have ended the outer one. That is how a missing \right is noticed.
  Stops stops = p.stops_->withRight();
  std::u16string right = u".";
  bool incomplete = false;
  int endOffset = t.span.end;
  for (;;) {
    auto [row, stop] = p.parseRow(stops);
    // Each pass adds one stretch of the body to the same list, so \left( a \middle| b \right) ends
    // up as one flat body: a, the middle node, b.
    items.insert(items.end(), row->items.begin(), row->items.end());
    if (stop.isControl() && stop.is(u"\\middle"sv)) {
      Token mid = p.pop();
      auto m = newNode<MiddleNode>(mid.span);
      m->delim = p.delimiter(mid);
      items.push_back(m);
      continue;
    }
    if (stop.isControl() && stop.is(u"\\right"sv)) {
      Token r = p.pop();
      // Cleared first so that a value left by an earlier delimiter cannot lengthen this span.
      // After p.delimiter it gives the end of the delimiter just read. For a null delimiter the
      // span ends with the \right token itself.
      p.lastDelimiterEnd_ = 0;
      right = p.delimiter(r);
      endOffset = std::max(r.span.end, right != u"." ? p.lastDelimiterEnd_ : 0);
      break;
    }
    // The row ended at something other than \middle or \right. At the end of the input the node
    // reaches to the end of the source. Otherwise the error points at the \left, the node stops
    // just before the foreign token, and that token is not consumed, so the enclosing parser still
    // sees it. In both cases right stays a dot.
    incomplete = true;
    if (stop.kind == TokenKind::eof) {
      p.incomplete(u"\\right", stop.span);
      endOffset = p.sourceEnd();
    } else {
      p.error("missingRight", u"Missing \\right", t.span);
      endOffset = stop.span.start;
    }
    break;
  }
  SourceSpan span = SourceSpan::between(t.span.start, endOffset);
  auto n = newNode<LeftRightNode>(span);
  n->left = left;
  n->right = right;
  n->body = makeRow(span, std::move(items));
  n->incomplete = incomplete;
  return n;
}

NodePtr h_bigDelimiter(LatexParser& p, const Token& t) {
  std::u16string_view name(t.text);
  name.remove_prefix(1);
  int size = 1;
  // Length of the size word without its backslash: 3 for big and Big, 4 for bigg and Bigg. What
  // follows it is the suffix. For \Biggl this gives size 4 and suffix l, hence an opening atom;
  // for \big the suffix is empty and the atom ordinary.
  std::size_t word = 3;
  // The longer names must be tested first, because Bigg also starts with Big. In the other order
  // \Biggl would get size 2 and the suffix gl.
  if (name.starts_with(u"Bigg")) {
    size = 4;
    word = 4;
  } else if (name.starts_with(u"bigg")) {
    size = 3;
    word = 4;
  } else if (name.starts_with(u"Big")) {
    size = 2;
  }
  std::u16string_view suffix = name.substr(word);
  auto n = newNode<DelimSizeNode>(t.span);
  n->size = size;
  n->atom = suffix == u"l"   ? AtomType::open
            : suffix == u"r" ? AtomType::close
            : suffix == u"m" ? AtomType::rel
                             : AtomType::ord;
  n->delim = p.delimiter(t);
  return n;
}

// ---- stacks and scripts

NodePtr h_line(LatexParser& p, const Token& t) {
  NodePtr body = p.mathArgument(t);
  auto n = newNode<LineNode>(through(t, body));
  n->body = body;
  n->over = t.text == u"\\overline";
  return n;
}

NodePtr h_overset(LatexParser& p, const Token& t) {
  // The annotation comes before the base in the source, so the span is closed with the base.
  // \stackrel shares this handler and differs only in being made a relation.
  NodePtr over = p.mathArgument(t);
  NodePtr base = p.mathArgument(t);
  auto n = newNode<OverUnderNode>(through(t, base));
  n->base = base;
  n->over = over;
  if (t.text == u"\\stackrel") n->atom = AtomType::rel;
  return n;
}

NodePtr h_underset(LatexParser& p, const Token& t) {
  NodePtr under = p.mathArgument(t);
  NodePtr base = p.mathArgument(t);
  auto n = newNode<OverUnderNode>(through(t, base));
  n->base = base;
  n->under = under;
  return n;
}

NodePtr h_substack(LatexParser& p, const Token& t) {
  p.skipSpaces();
  Token next = p.peek();
  // At the end of the input the result is a zero-width incomplete node at that point, so the
  // caller gets a node in this case as well.
  if (next.kind == TokenKind::eof) {
    p.incomplete(u"the argument of \\substack", next.span);
    return makeIncomplete(SourceSpan(next.span.start, next.span.start));
  }
  // The opening brace has to be dropped here because the array parser starts inside the group, and
  // untilBrace tells it to end at the closing brace. A brace marked noexpand does not count as the
  // start of a group.
  if (isChar(next, u'{') && !next.noexpand) {
    p.drop();
    ArrayRequest request;
    request.style = MathStyle::script;
    request.untilBrace = true;
    return p.arrayNode(t, u"\\substack", ArrayKind::substack, request);
  }
  if (LatexParser::stopsArgument(next)) {
    return p.errorNode("missingArgument", u"\\substack needs {…}", t);
  }
  // An argument without braces, as in \substack x, becomes an array with one row and one cell,
  // with the same env, kind and style as the braced form.
  NodePtr arg = p.mathArgument(t);
  auto a = newNode<ArrayNode>(through(t, arg));
  a->env = u"\\substack";
  a->arrayKind = ArrayKind::substack;
  a->style = MathStyle::script;
  ArrayRow row;
  row.cells.push_back(arg);
  a->rows.push_back(std::move(row));
  return a;
}

NodePtr h_sideset(LatexParser& p, const Token& t) {
  NodePtr left = p.mathArgument(t);
  NodePtr right = p.mathArgument(t);
  NodePtr base = p.mathArgument(t);
  auto [lsub, lsup] = scriptsOf(left);
  auto [rsub, rsup] = scriptsOf(right);
  // The operator is copied with its limits mode set, so scripts written after the whole construct
  // can go above and below while the side scripts take the corners. Only a bare operator is
  // switched; another base is used unchanged.
  if (auto* op = dynamic_cast<const OpNode*>(base.get()))
    base = op->withLimits(LimitsMode::limits, op->span);
  auto s = newNode<ScriptsNode>(through(t, base));
  s->base = base;
  // For \sideset{_a^b}{_c^d}\sum the right pair becomes sub c and sup d, and the left pair becomes
  // presub a and presup b.
  s->sub = rsub;
  s->sup = rsup;
  s->presub = lsub;
  s->presup = lsup;
  return s;
}

NodePtr h_prescript(LatexParser& p, const Token& t) {
  NodePtr presup = p.mathArgument(t);
  NodePtr presub = p.mathArgument(t);
  NodePtr base = p.mathArgument(t);
  auto s = newNode<ScriptsNode>(through(t, base));
  s->base = base;
  // The source order is superscript, subscript, base. An empty {} is turned into null, so the node
  // has no script there rather than an empty one.
  s->presup = isEmptyRow(presup) ? nullptr : presup;
  s->presub = isEmptyRow(presub) ? nullptr : presub;
  return s;
}

NodePtr h_overprint(LatexParser& p, const Token& t) {
  NodePtr body = p.mathArgument(t);
  auto e = newNode<EncloseNode>(through(t, body));
  e->body = body;
  e->notation = {u"overprint"};
  e->cmd = t.text;
  const auto& n = t.text;
  // The mark laid over the body is chosen by command name; the last branch serves \APLvert. The
  // mark takes the span of the command, as it has no text of its own in the source.
  if (n == u"\\APLnot")
    e->to = newNode<SymbolNode>(t.span, u"\u223C", AtomType::rel);
  else if (n == u"\\APLcirc")
    e->to = newNode<SymbolNode>(t.span, u"\u2218", AtomType::bin);
  else
    e->to = newNode<SymbolNode>(t.span, u"|", AtomType::ord);
  return e;
}

// ---- inline entries

NodePtr h_mathParen(LatexParser& p, const Token& t) {
  return p.mathIsland(t);
}

NodePtr h_breakInline(LatexParser&, const Token& t) {
  auto b = newNode<BreakNode>(t.span);
  // Uses TeX's penalty scale, where 10000 forbids a break. \allowbreak falls through to 0, a break
  // that costs nothing, and \* gets 700, which discourages a break but still permits it.
  b->penalty = t.text == u"\\*" ? 700 : t.text == u"\\nobreak" ? 10000 : 0;
  b->cmd = t.text;
  return b;
}

// For commands that are accepted but leave nothing behind, such as \relax. The result is null, so
// code that parses an atom must expect a null node, as the loop in proofTreeNode does.
NodePtr h_nothing(LatexParser&, const Token&) {
  return nullptr;
}

// A backslash followed by U+00A0 is recorded with the command text of backslash and ordinary
// space, so later stages cannot tell the two spellings apart.
NodePtr h_nbspSpace(LatexParser&, const Token& t) {
  auto s = newNode<SpaceNode>(t.span);
  s->spaceKind = SpaceKind::interword;
  s->cmd = u"\\ ";
  return s;
}

// ---- the tables

namespace {

// Serves every infix command; the name in the token decides. \over and \overwithdelims have a bar,
// the \atop forms, \choose, \brace and \brack have none, and for the \above forms the size
// decides: 0pt removes the bar, while a missing size keeps it.
NodePtr infixFrac(const Infix& in, RowPtr num, RowPtr den, SourceSpan span) {
  auto f = fracOf(span, std::move(num), std::move(den));
  const auto& n = in.token.text;
  f->hasBar = n == u"\\over" || n == u"\\overwithdelims";
  if (n == u"\\above" || n == u"\\abovewithdelims") {
    f->bar = in.size;
    f->hasBar = !(in.size && in.size->value == 0);
  }
  if (n == u"\\choose") {
    f->left = u"(";
    f->right = u")";
  } else if (n == u"\\brace") {
    f->left = u"{";
    f->right = u"}";
  } else if (n == u"\\brack") {
    f->left = u"[";
    f->right = u"]";
  } else if (n.ends_with(u"withdelims")) {
    f->left = in.left;
    f->right = in.right;
  }
  return f;
}

}  // namespace

const std::vector<std::pair<std::u16string, InfixBuilder>>& infixCommands() {
  static const std::vector<std::pair<std::u16string, InfixBuilder>> v{
      {u"\\over", infixFrac},           {u"\\atop", infixFrac},
      {u"\\choose", infixFrac},         {u"\\brace", infixFrac},
      {u"\\brack", infixFrac},          {u"\\overwithdelims", infixFrac},
      {u"\\atopwithdelims", infixFrac}, {u"\\abovewithdelims", infixFrac},
      {u"\\above", infixFrac}};
  return v;
}

InfixBuilder infixBuilder(std::u16string_view name) {
  static const std::unordered_map<std::u16string_view, InfixBuilder> m = [] {
    std::unordered_map<std::u16string_view, InfixBuilder> r;
    // The keys are views into the strings of the static vector. The loop must therefore bind by
    // reference, and the vector must not be changed after this point, or the keys would dangle.
    for (const auto& [k, b] : infixCommands()) r.emplace(k, b);
    return r;
  }();
  auto it = m.find(name);
  // A null builder tells the caller that the name is not an infix command.
  return it == m.end() ? nullptr : it->second;
}

const CommandTable& commandTable() {
  // Built once, on the first call, and constant after that, so callers may keep references into
  // it. C++ guarantees that a static local is initialised once even when several threads arrive
  // together.
  static const CommandTable table = [] {
    CommandTable t;
    auto add = [&t](std::initializer_list<std::u16string_view> names, Handler h, bool text) {
      for (auto n : names) t.entries.emplace_back(std::u16string(n), CommandEntry{h, true, text});
    };
    add({u"\\frac", u"\\dfrac", u"\\tfrac"}, h_frac, false);
    add({u"\\cfrac"}, h_cfrac, false);
    add({u"\\binom", u"\\dbinom", u"\\tbinom"}, h_binom, false);
    add({u"\\genfrac"}, h_genfrac, false);
    add({u"\\sqrt"}, h_sqrt, false);
    add({u"\\root"}, h_root, false);
    add({u"\\operatorname", u"\\operatornamewithlimits"}, h_operatorname, false);
    add({u"\\mathop"}, h_mathop, false);
    add({u"\\mathord", u"\\mathbin", u"\\mathrel", u"\\mathopen", u"\\mathclose", u"\\mathpunct",
         u"\\mathinner"},
        h_mathClass, false);
    add({u"\\limits", u"\\nolimits", u"\\displaylimits"}, h_misplacedLimits, false);
    add({u"\\not"}, h_not, false);
    add({u"\\left"}, h_left, false);
    // Joins four size words with four suffixes, one of them empty, to get 16 names from \big to
    // \Biggm. h_bigDelimiter takes the names apart again by the same lengths, so a new word or
    // suffix has to be added there too.
    for (auto word : {u"big", u"Big", u"bigg", u"Bigg"}) {
      for (auto suffix : {u"", u"l", u"r", u"m"}) {
        std::u16string name(u"\\");
        name += word;
        name += suffix;
        t.entries.emplace_back(std::move(name), CommandEntry{h_bigDelimiter, true, false});
      }
    }
    add({u"\\overline"}, h_line, false);
    add({u"\\underline"}, h_line, true);
    add({u"\\overset"}, h_overset, false);
    add({u"\\underset"}, h_underset, false);
    add({u"\\stackrel"}, h_overset, false);
    add({u"\\substack"}, h_substack, false);
    add({u"\\sideset"}, h_sideset, false);
    add({u"\\prescript"}, h_prescript, false);
    add({u"\\boxed"}, h_enclose, false);
    add({u"\\fbox"}, h_enclose, true);
    add({u"\\colorbox"}, h_colorbox, true);
    add({u"\\fcolorbox"}, h_fcolorbox, true);
    add({u"\\cancel", u"\\bcancel", u"\\xcancel"}, h_enclose, false);
    add({u"\\sout"}, h_enclose, true);
    add({u"\\cancelto"}, h_cancelto, false);
    add({u"\\skew"}, h_skew, false);
    add({u"\\multirow"}, h_multirow, true);
    add({u"\\cramped"}, h_cramped, false);
    add({u"\\smashoperator"}, h_smashoperator, false);
    add({u"\\leftroot", u"\\uproot"}, h_rootNudge, false);
    add({u"\\slashed", u"\\centernot", u"\\notaccent"}, h_enclose, false);
    add({u"\\angl", u"\\phase", u"\\longdiv"}, h_enclose, false);
    add({u"\\textcircled"}, h_enclose, true);
    add({u"\\enclose"}, h_encloseCommand, false);
    add({u"\\bbox"}, h_bbox, false);
    add({u"\\centerOver"}, h_centerOver, false);
    add({u"\\phantom", u"\\hphantom", u"\\vphantom"}, h_phantom, true);
    add({u"\\smash"}, h_smash, true);
    add({u"\\llap", u"\\rlap", u"\\clap"}, h_lap, true);
    add({u"\\mathllap", u"\\mathrlap", u"\\mathclap"}, h_lap, false);
    add({u"\\reflectbox"}, h_reflect, true);
    add({u"\\mathreflectbox"}, h_reflect, false);
    add({u"\\raisebox"}, h_raisebox, true);
    add({u"\\raise", u"\\lower"}, h_raise, true);
    add({u"\\vcenter"}, h_vcenter, false);
    add({u"\\rule"}, h_rule, true);
    add({u"\\text", u"\\textrm", u"\\textsf", u"\\texttt", u"\\textnormal", u"\\textbf",
         u"\\textmd", u"\\textit", u"\\textsl", u"\\textup", u"\\textsc", u"\\emph", u"\\mbox",
         u"\\intertext", u"\\shortintertext", u"\\hbox"},
        h_text, true);
    add({u"\\("}, h_mathParen, true);
    add({u"\\["}, h_displayIsland, true);
    add({u"\\vbox", u"\\vtop"}, h_vbox, true);
    add({u"\\moveleft", u"\\moveright"}, h_move, true);
    // The names are listed without their backslash, which the loop body adds. All of them go to
    // one handler, so it has to tell them apart by the token text.
    for (auto w :
         {u"mathrm",     u"mathit",     u"mathbf",    u"mathsf",     u"mathtt",     u"mathcal",
          u"mathscr",    u"mathfrak",   u"mathbb",    u"mathnormal", u"boldsymbol", u"pmb",
          u"mathsfit",   u"mathbfit",   u"mathup",    u"mathbfup",   u"mathsfup",   u"mathbfsf",
          u"mathbfsfup", u"mathbfsfit", u"mathbfcal", u"mathbfscr",  u"mathbffrak", u"mathbbit",
          u"symup",      u"symrm",      u"symit",     u"symbf",      u"symbfup",    u"symbfit",
          u"symsf",      u"symsfup",    u"symsfit",   u"symbfsf",    u"symbfsfup",  u"symbfsfit",
          u"symtt",      u"symbb",      u"symbbit",   u"symcal",     u"symbfcal",   u"symscr",
          u"symbfscr",   u"symfrak",    u"symbffrak", u"symnormal",  u"symliteral"}) {
      std::u16string name(u"\\");
      name += w;
      t.entries.emplace_back(std::move(name), CommandEntry{h_mathFont, true, false});
    }
    add({u"\\Bbb", u"\\bold", u"\\frak", u"\\bm"}, h_mathFont, false);
    add({u"\\textcolor", u"\\color"}, h_textcolor, true);
    add({u"\\mathchoice"}, h_mathchoice, false);
    // Only the names are taken from the width table here, so a space added to fixedSpaceWidths
    // becomes a command without a change to this function.
    for (const auto& [name, width] : fixedSpaceWidths()) {
      t.entries.emplace_back(std::u16string(name), CommandEntry{h_fixedSpace, true, true});
    }
    add({u"\\ ", u"\\space", u"\\nobreakspace"}, h_interwordSpace, true);
    add({u"\\hspace"}, h_hspace, true);
    add({u"\\vspace"}, h_vspace, true);
    add({u"\\hfill", u"\\hfil", u"\\dotfill", u"\\hrulefill", u"\\downbracefill", u"\\upbracefill"},
        h_fill, true);
    add({u"\\hskip", u"\\kern"}, h_kern, true);
    add({u"\\mkern", u"\\mskip"}, h_kern, false);
    add({u"\\hss"}, h_zeroFill, true);
    add({u"\\hfilll"}, h_fill, true);
    add({u"\\hfilneg"}, h_zeroFill, true);
    add({u"\\rightarrowfill", u"\\leftarrowfill"}, h_fill, true);
    add({u"\\vskip"}, h_vskip, true);
    add({u"\\vrule", u"\\hrule"}, h_texRule, true);
    add({u"\\vline"}, h_vline, true);
    add({u"\\*"}, h_breakInline, false);
    add({u"\\-", u"\\par"}, h_nothing, true);
    add({u"\\\u00A0"}, h_nbspSpace, true);
    add({u"\\allowbreak"}, h_breakInline, true);
    add({u"\\nobreak"}, h_breakInline, true);
    add({u"\\penalty"}, h_penalty, true);
    add({u"\\linebreak", u"\\nolinebreak"}, h_linebreak, true);
    add({u"\\relax", u"\\nonscript", u"\\/", u"\\@"}, h_nothing, true);
    add({u"\\begingroup"}, h_begingroup, true);
    add({u"\\tag"}, h_tag, false);
    add({u"\\eqno", u"\\leqno"}, h_eqno, false);
    add({u"\\newtagform", u"\\renewtagform"}, h_newtagform, true);
    add({u"\\usetagform"}, h_usetagform, true);
    add({u"\\label"}, h_label, true);
    add({u"\\ref", u"\\eqref"}, h_ref, true);
    add({u"\\notag", u"\\nonumber"}, h_notag, false);
    add({u"\\href"}, h_href, true);
    add({u"\\url"}, h_url, true);
    add({u"\\htmlClass", u"\\htmlId", u"\\htmlStyle", u"\\htmlData", u"\\class", u"\\cssId",
         u"\\style"},
        h_html, true);
    add({u"\\includegraphics"}, h_includegraphics, true);
    add({u"\\begin"}, h_begin, true);
    add({u"\\noalign"}, h_misplacedNoalign, true);
    add({u"\\count", u"\\dimen", u"\\skip", u"\\muskip", u"\\toks"}, h_numberedRegister, true);
    add({u"\\matrix", u"\\pmatrix", u"\\bordermatrix", u"\\cases", u"\\displaylines",
         u"\\eqalignno", u"\\leqalignno"},
        h_plainArray, false);
    add({u"\\oalign"}, h_plainArray, true);
    add({u"\\ooalign"}, h_ooalign, true);
    add({u"\\hline", u"\\hdashline", u"\\cline"}, h_misplacedRule, true);
    add({u"\\multicolumn"}, h_multicolumn, true);
    add({u"\\APLnot", u"\\APLcirc", u"\\APLvert"}, h_overprint, false);
    add({u"\\hdotsfor"}, h_hdotsfor, false);
    add({u"\\cellcolor", u"\\rowcolor"}, h_cellcolor, true);
    // The index is filled last, from the finished entry list, so both hold the same commands.
    // Because emplace does not overwrite, the first entry would win if a name were registered
    // twice.
    for (const auto& e : t.entries) t.index.emplace(e.first, e.second);
    return t;
  }();
  return table;
}

}  // namespace zeph::latex
