// Text and boxes: frames, cancels, colour boxes, raised, smashed and phantom boxes.

#include <set>

#include "parser/handlers.h"
#include "zeph_latex/front/accents.h"
#include "zeph_latex/front/colors.h"
#include "zeph_latex/macros/extensions.h"

namespace zeph::latex {

// Both callers in this file accept an empty result: h_multirow takes it as 1, h_hdotsfor reports
// it and then uses 1.
std::optional<int> parseInt32(std::u16string_view text);

namespace {

// Keys and values are views of string literals, so the static map owns no text. A command missing
// here, such as \hbox, gets no FontNode from h_text and its body comes back without a font.
const std::unordered_map<std::u16string_view, std::u16string_view>& textFonts() {
  static const std::unordered_map<std::u16string_view, std::u16string_view> m{
      {u"\\textrm", u"textrm"},         {u"\\textsf", u"textsf"}, {u"\\texttt", u"texttt"},
      {u"\\textnormal", u"textnormal"}, {u"\\textbf", u"textbf"}, {u"\\textmd", u"textmd"},
      {u"\\textit", u"textit"},         {u"\\textsl", u"textsl"}, {u"\\textup", u"textup"},
      {u"\\textsc", u"textsc"},         {u"\\emph", u"emph"}};
  return m;
}

// Fills only what every enclosure has. The pointer is to a mutable node so that the handlers can
// add colours, frame sizes or the second body (to) before returning it.
std::shared_ptr<EncloseNode> enclose(SourceSpan span, NodePtr body,
                                     std::set<std::u16string> notation, std::u16string cmd) {
  auto e = newNode<EncloseNode>(span);
  e->body = std::move(body);
  e->notation = std::move(notation);
  e->cmd = std::move(cmd);
  return e;
}

// The box's padding and rule, when the formula set \fboxsep or \fboxrule (an explicit 0pt
// included); otherwise the layout's defaults apply.
void frameSizes(LatexParser& p, EncloseNode& e, bool rule) {
  if (auto d = p.lengthSet(u"\\fboxsep")) {
    e.pad = *d;
    e.padSet = true;
  }
  // \colorbox passes false because it draws no frame, so a set \fboxrule must not reach its node.
  if (rule) {
    if (auto d = p.lengthSet(u"\\fboxrule")) {
      e.rule = *d;
      e.ruleSet = true;
    }
  }
}

// The value of a "border: ..." or "border-color: ..." style anywhere in the piece.
std::optional<std::u16string> borderStyle(std::u16string_view piece) {
  auto space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
  };
  // Each occurrence of the word is tried in turn, so "border-style: x; border: red" moves past the
  // first, where a dash and not a colon follows, and returns "red".
  for (std::size_t at = piece.find(u"border"); at != std::u16string_view::npos;
       at = piece.find(u"border", at + 1)) {
    // The offset after "border-color" (12 characters) is tried before the one after plain "border"
    // (6). For "border:1px solid red" the first fails, as ":1px s" is not "-color", and the second
    // finds the colon at 6 and yields "1px solid red".
    for (std::size_t i : {at + 6 + 6, at + 6}) {
      if (i == at + 12 && piece.substr(at + 6, 6) != u"-color") continue;
      std::size_t k = i;
      while (k < piece.size() && space(piece[k])) ++k;
      // The bounds test must come first: the word may be the last thing in the piece, with no
      // colon to look at.
      if (k >= piece.size() || piece[k] != u':') continue;
      ++k;
      while (k < piece.size() && space(piece[k])) ++k;
      // The value runs to the next semicolon or, without one, to the end of the piece.
      std::size_t e = piece.find(u';', k);
      if (e == std::u16string_view::npos) e = piece.size();
      return std::u16string(piece.substr(k, e - k));
    }
  }
  return std::nullopt;
}

}  // namespace

// ---- text

namespace {

// Handles "\hbox to <size>" and "\hbox spread <size>". A null result tells h_text to carry on with
// the ordinary \hbox path, so it must be returned before the size or the body is read.
NodePtr hboxTo(LatexParser& p, const Token& t) {
  p.x_->skipRawSpaces();
  Token next = p.x_->peekRaw();
  // Only "to" and "spread" matter here, so any other first letter, or the opening brace of a plain
  // \hbox, leaves before a scanner is built.
  if (!(isChar(next, u't') || isChar(next, u's'))) return nullptr;
  std::optional<Dimension> size;
  bool spread = false;
  bool matched = false;
  try {
    TexScanner sc(*p.x_);
    if (sc.keyword(u"spread")) {
      spread = true;
      matched = true;
    } else if (sc.keyword(u"to")) {
      matched = true;
    }
  } catch (const LimitExceeded& limit) {
    p.abort(limit);
    return nullptr;
  }
  if (!matched) return nullptr;
  // The size stands before the body in the source and has to be read first, even for spread, where
  // it is then dropped and the body keeps its natural width. A missing size counts as 0pt.
  size = p.sizeArg(t).value_or(Dimension(0, LengthUnit::pt));
  NodePtr body = p.textBody(t, u"\\hbox");
  if (spread) return body;
  NodePtr group = body;
  // The cell content must be a text group; a body that already is one is used as it stands.
  if (!dynamic_cast<const TextGroupNode*>(body.get())) {
    auto g = newNode<TextGroupNode>(body->span);
    g->body = LatexParser::asRow(body);
    group = g;
  }
  SourceSpan span = through(t, body);
  // The fixed width comes from a one-cell array: "\hbox to 3cm{ab}" becomes one row with a single
  // left-aligned column 3cm wide.
  auto a = newNode<ArrayNode>(span);
  a->env = u"\\hbox";
  a->arrayKind = ArrayKind::multline;
  ArrayRow row;
  row.cells.push_back(makeRow(group->span, {group}));
  a->rows.push_back(std::move(row));
  a->cols.push_back(newNode<AlignColumn>(u"l", *size));
  a->pos = u"t";
  return a;
}

}  // namespace

NodePtr h_text(LatexParser& p, const Token& t) {
  if (t.text == u"\\hbox") {
    if (NodePtr n = hboxTo(p, t)) return n;
  }
  const bool saved = p.ligatures_;
  // The destructor puts the flag back on every way out, exceptions included. Since it restores the
  // saved value instead of true, a \texttt nested in another leaves ligatures off for the rest of
  // the outer one.
  struct Restore {
    LatexParser& p;
    bool v;
    ~Restore() { p.ligatures_ = v; }
  } restore{p, saved};
  // This has to happen before textBody, which parses the content while the flag is in force. Other
  // fonts don't touch it, so \textbf inside \texttt keeps ligatures off.
  if (t.text == u"\\texttt") p.ligatures_ = false;
  NodePtr body = p.textBody(t, t.text);
  if (auto it = textFonts().find(t.text); it != textFonts().end()) {
    auto f = newNode<FontNode>(through(t, body));
    f->font = std::u16string(it->second);
    f->body = LatexParser::asRow(body);
    return f;
  }
  // Within a vertical box a row is wrapped in a group that carries the \hbox name, so it stays
  // recognisable as one box. A body that is not a row is returned unwrapped.
  if (t.text == u"\\hbox" && p.vboxDepth_ >= 1) {
    if (auto r = std::dynamic_pointer_cast<const RowNode>(body)) {
      auto g = newNode<TextGroupNode>(r->span);
      g->body = r;
      g->cmd = u"\\hbox";
      return g;
    }
  }
  return body;
}

// ---- enclosures

NodePtr h_enclose(LatexParser& p, const Token& t) {
  const auto& n = t.text;
  // These two take text; all other commands of this handler take a math argument. Only \fbox picks
  // up the \fboxsep and \fboxrule settings, the circle does not.
  if (n == u"\\fbox" || n == u"\\textcircled") {
    NodePtr body = p.textBody(t);
    auto e = enclose(through(t, body), body, {n == u"\\fbox" ? u"box" : u"circle"}, n);
    if (n == u"\\fbox") frameSizes(p, *e, true);
    return e;
  }
  NodePtr body = p.mathArgument(t);
  SourceSpan span = through(t, body);
  if (n == u"\\boxed") {
    // The content of \boxed is set in display style whatever the style around it. The style node
    // spans the body alone, the enclosure the whole command.
    auto st = newNode<StyleNode>(body->span);
    st->style = MathStyle::display;
    st->body = LatexParser::asRow(body);
    auto e = enclose(span, st, {u"box"}, n);
    frameSizes(p, *e, true);
    return e;
  }
  // The last branch has no test: a command routed here without a branch of its own gets "slash".
  std::set<std::u16string> notation;
  if (n == u"\\cancel")
    notation = {u"updiagonalstrike"};
  else if (n == u"\\bcancel")
    notation = {u"downdiagonalstrike"};
  else if (n == u"\\xcancel")
    notation = {u"updiagonalstrike", u"downdiagonalstrike"};
  else if (n == u"\\sout")
    notation = {u"horizontalstrike"};
  else if (n == u"\\angl")
    notation = {u"actuarial"};
  else if (n == u"\\phase")
    notation = {u"phasorangle"};
  else if (n == u"\\longdiv")
    notation = {u"longdiv"};
  else
    notation = {u"slash"};
  return enclose(span, body, std::move(notation), n);
}

// The first argument is the value the arrow points to and the second the struck-out body, so the
// order of the two reads matters.
NodePtr h_cancelto(LatexParser& p, const Token& t) {
  NodePtr target = p.mathArgument(t);
  NodePtr body = p.mathArgument(t);
  auto e = enclose(through(t, body), body, {u"updiagonalarrow"}, t.text);
  e->to = target;
  return e;
}

NodePtr h_colorbox(LatexParser& p, const Token& t) {
  auto color = p.colorArg(t);
  NodePtr body = p.textBody(t);
  // The notation is empty because only the background is painted.
  auto e = enclose(through(t, body), body, {}, t.text);
  e->bg = color;
  frameSizes(p, *e, false);
  return e;
}

NodePtr h_fcolorbox(LatexParser& p, const Token& t) {
  // One optional model serves both colours: in \fcolorbox[rgb]{1,0,0}{1,1,1}{x} frame and
  // background are both read as rgb. The frame colour comes first in the source.
  std::u16string model = trim(p.rawStringArg(true));
  auto frame = p.colorArg(t, model);
  auto bg = p.colorArg(t, model);
  NodePtr body = p.textBody(t);
  auto e = enclose(through(t, body), body, {u"box"}, t.text);
  e->border = frame;
  e->bg = bg;
  frameSizes(p, *e, true);
  return e;
}

NodePtr h_encloseCommand(LatexParser& p, const Token& t) {
  std::u16string list = p.rawStringArg();
  // The optional attributes are read only to get past them; otherwise the bracket would be taken
  // for the body.
  p.rawStringArg(true);
  NodePtr body = p.mathArgument(t);
  std::set<std::u16string> notation;
  std::u16string cur;
  // Adds the word collected so far. Runs of separators produce no empty names, and the set drops
  // repeats: "box, circle box" gives box and circle. Names are not checked here.
  auto flush = [&] {
    if (!cur.empty()) notation.insert(cur);
    cur.clear();
  };
  for (char16_t c : list) {
    if (c == u' ' || c == u',' || c == u'\t' || c == u'\n' || c == u'\r') {
      flush();
    } else {
      cur.push_back(c);
    }
  }
  // The last name has no separator after it, so the loop alone would lose it.
  flush();
  return enclose(through(t, body), body, std::move(notation), t.text);
}

NodePtr h_bbox(LatexParser& p, const Token& t) {
  std::u16string options = p.rawStringArg(true);
  std::optional<LatexColor> bg, border;
  bool framed = false;
  // Lets a background name refer to a colour the document has defined, by way of the parser's
  // table.
  DefinedColors defined = [&p](std::u16string_view n) { return definedColor(p.table_, n); };
  std::size_t start = 0;
  // With <= an empty option string still makes one pass, which finds an empty piece and stops. For
  // "5px,yellow" the starts are 0 and 4, then 11, past the length of 10, ends the loop.
  while (start <= options.size()) {
    std::size_t comma = options.find(u',', start);
    if (comma == std::u16string::npos) comma = options.size();
    std::u16string piece = trim(std::u16string_view(options).substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    // A bare length is recognised so that it isn't tried as a colour; it sets nothing on the node.
    if (parseDimension(piece)) continue;
    // Must precede the colon test below, which would discard border styles along with the rest.
    if (auto value = borderStyle(piece)) {
      // A border style draws the box even when none of its words is a colour.
      framed = true;
      std::u16string word;
      auto take = [&] {
        if (word.empty()) return;
        // Every word of the value is tried, and those that don't parse as a colour are passed
        // over. If several do, the last one stays.
        std::optional<LatexColor> c = parseColor(word);
        if (c) border = c;
        word.clear();
      };
      for (char16_t c : *value) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
          take();
        else
          word.push_back(c);
      }
      take();
      continue;
    }
    // Any other "name: value" style is ignored.
    if (piece.find(u':') != std::u16string::npos) continue;
    // A later colour replaces an earlier one, and a piece that fails to parse leaves the
    // background as it was.
    if (auto c = parseColor(piece, defined)) bg = c;
  }
  NodePtr body = p.mathArgument(t);
  auto e = enclose(through(t, body), body,
                   framed ? std::set<std::u16string>{u"box"} : std::set<std::u16string>{}, t.text);
  e->bg = bg;
  e->border = border;
  return e;
}

NodePtr h_centerOver(LatexParser& p, const Token& t) {
  NodePtr body = p.mathArgument(t);
  NodePtr over = p.mathArgument(t);
  SourceSpan span = through(t, over);
  auto e = enclose(span, body, {u"overprint"}, t.text);
  e->to = over;
  // A row holding a single item is looked through, so a braced symbol counts like a bare one. If
  // that symbol is not ordinary, the result is wrapped in its atom class, and a relation with
  // something printed over it still spaces as a relation.
  const MathNode* d = body.get();
  if (auto* r = dynamic_cast<const RowNode*>(d); r && r->items.size() == 1) d = r->items[0].get();
  if (auto* s = dynamic_cast<const SymbolNode*>(d); s && s->atom != AtomType::ord) {
    auto c = newNode<ClassNode>(span);
    c->atom = s->atom;
    c->body = e;
    return c;
  }
  return e;
}

// ---- accents, styles and array cells

NodePtr h_skew(LatexParser& p, const Token& t) {
  std::u16string amount = p.rawStringArg();
  // An amount that can't be read as a number means no skew.
  double skew = p.factor(amount, t).value_or(0);
  std::u16string accent = trim(p.rawStringArg());
  NodePtr base = p.mathArgument(t);
  auto it = accents().find(accent);
  // An unknown accent yields the base alone. All three arguments have been read by now, so none of
  // them spills into the formula as content.
  if (it == accents().end()) return base;
  auto a = newNode<AccentNode>(through(t, base));
  a->base = base;
  a->accent = std::u16string(it->second.accent);
  a->stretchy = it->second.stretchy;
  a->under = it->second.under;
  a->cmd = accent;
  a->skew = skew;
  return a;
}

NodePtr h_cramped(LatexParser& p, const Token& t) {
  std::u16string s = trim(p.rawStringArg(true));
  NodePtr body = p.mathArgument(t);
  auto st = newNode<StyleNode>(through(t, body));
  st->body = LatexParser::asRow(body);
  // Cramping applies in each case; the option only picks the style. With no option, or one not
  // listed, the surrounding style is inherited.
  st->cramped = true;
  if (s == u"\\displaystyle")
    st->style = MathStyle::display;
  else if (s == u"\\textstyle")
    st->style = MathStyle::text;
  else if (s == u"\\scriptstyle")
    st->style = MathStyle::script;
  else if (s == u"\\scriptscriptstyle")
    st->style = MathStyle::scriptScript;
  else
    st->inherited = true;
  return st;
}

NodePtr h_multirow(LatexParser& p, const Token& t) {
  std::u16string pos = trim(p.rawStringArg(true));
  std::u16string count = trim(p.rawStringArg());
  // The optional argument between count and width is read and dropped to reach the width.
  p.rawStringArg(true);
  std::u16string width = trim(p.rawStringArg());
  std::u16string move = trim(p.rawStringArg(true));
  NodePtr body = p.textBody(t);
  auto m = newNode<MultiRowNode>(through(t, body));
  m->count = parseInt32(count).value_or(1);
  m->body = body;
  if (pos == u"t" || pos == u"b") m->pos = pos;
  // "*" and "=" are not lengths, so for them the node's width stays unset.
  if (width != u"*" && width != u"=") m->width = p.dimensionOf(width, t);
  if (!move.empty()) m->move = p.dimensionOf(move, t);
  return m;
}

NodePtr h_hdotsfor(LatexParser& p, const Token& t) {
  std::u16string spacing = trim(p.rawStringArg(true));
  std::u16string countText = trim(p.rawStringArg());
  const bool cut = p.rawArgCut_;
  std::optional<int> count = parseInt32(countText);
  double gap = 1;
  // The option scales the gap in em: \hdotsfor[2]{4} gives a 2em space in a cell spanning 4
  // columns. An empty or unreadable option means 1.
  if (!spacing.empty()) gap = p.factor(spacing, t).value_or(1);
  // A count whose argument was cut reports nothing here. Reported or not, a missing count or one
  // below 1 becomes 1, so the node always spans at least one column.
  if (!cut && (!count || *count < 1)) {
    p.error("invalidMulticolumn", u"\\hdotsfor needs a column count", t.span);
  }
  if (!count || *count < 1) count = 1;
  int next = p.peek().span.start;
  // The span reaches up to the next token. If the command covers 10 to 19 and the next token
  // starts at 22, it is 10 to 22; max keeps it from ending before the command does.
  SourceSpan span = SourceSpan::between(t.span.start, std::max(next, t.span.end));
  auto m = newNode<MultiColumnNode>(span);
  m->count = *count;
  m->cols.push_back(newNode<AlignColumn>(u"c"));
  auto s = newNode<SpaceNode>(span);
  s->width = Dimension(gap, LengthUnit::em);
  s->cmd = u"\\hdotsfor";
  m->body = s;
  return m;
}

NodePtr h_cellcolor(LatexParser& p, const Token& t) {
  auto c = p.colorArg(t);
  if (!c) return makeErrorNode(t.span, u"invalidColor", t.text);
  auto n = newNode<CellColorNode>(t.span);
  n->color = *c;
  n->row = t.text == u"\\rowcolor";
  return n;
}

// ---- boxes

NodePtr h_phantom(LatexParser& p, const Token& t) {
  NodePtr body = p.mathArgument(t);
  auto n = newNode<PhantomNode>(through(t, body));
  n->body = body;
  // \phantom keeps both sizes, \vphantom only the height and \hphantom only the width.
  n->width = t.text != u"\\vphantom";
  n->height = t.text != u"\\hphantom";
  return n;
}

NodePtr h_smash(LatexParser& p, const Token& t) {
  std::u16string which = p.rawStringArg(true);
  NodePtr body = p.mathArgument(t);
  auto n = newNode<SmashNode>(through(t, body));
  n->body = body;
  // Without an option the node's defaults stand. With one, only the named sides are smashed: "t"
  // the height, "b" the depth, "tb" both.
  if (!trim(which).empty()) {
    n->height = which.find(u't') != std::u16string::npos;
    n->depth = which.find(u'b') != std::u16string::npos;
  }
  return n;
}

NodePtr h_lap(LatexParser& p, const Token& t) {
  const bool math = t.text.starts_with(u"\\math");
  NodePtr body = math ? p.argumentIn(Mode::math, t) : p.textBody(t);
  // The side letter follows the prefix: index 5 in \mathllap and index 1 in \llap are both "l". A
  // command sent here must have its letter in one of these places.
  char16_t letter = t.text[math ? 5 : 1];
  auto n = newNode<LapNode>(through(t, body));
  n->body = body;
  n->side = letter == u'l' ? u"left" : letter == u'r' ? u"right" : u"center";
  return n;
}

NodePtr h_reflect(LatexParser& p, const Token& t) {
  NodePtr body = t.text == u"\\reflectbox" ? p.textBody(t) : p.argumentIn(Mode::math, t);
  auto n = newNode<ReflectNode>(through(t, body));
  n->command = t.text;
  n->body = body;
  return n;
}

NodePtr h_raisebox(LatexParser& p, const Token& t) {
  auto g = p.lengthArg(t, true);
  TexLength shift = g ? g->natural : TexLength();
  TexLength absolute = shift;
  // The parts relative to the box's own height, depth and width are unknown until layout. They are
  // cleared here to get a plain amount, and handed to the node separately below.
  absolute.height = absolute.depth = absolute.width = 0;
  Dimension amount = p.clampSize(absolute.toDimension(), &t);
  auto height = p.sizeArg(t, true);
  std::optional<Dimension> depth;
  // The depth option is only looked for after a height option, as the second bracket of the pair.
  if (height) depth = p.sizeArg(t, true);
  NodePtr body = p.textBody(t);
  SourceSpan span = through(t, body);
  auto r = newNode<RaiseNode>(span);
  r->body = body;
  r->shift = amount;
  r->height = shift.height;
  r->depth = shift.depth;
  r->width = shift.width;
  if (!height) return r;
  auto smash = newNode<SmashNode>(span);
  smash->body = r;
  smash->height = true;
  // Without a depth option the raised box keeps its own depth; only its height is replaced by the
  // strut.
  smash->depth = depth.has_value();
  NodeList items{smash};
  auto strut = newNode<RuleNode>(t.span);
  strut->width = Dimension(0, LengthUnit::pt);
  strut->height = *height;
  items.push_back(strut);
  if (depth) {
    auto s2 = newNode<RuleNode>(t.span);
    s2->width = Dimension(0, LengthUnit::pt);
    s2->height = *depth;
    // The zero-width rule is lowered by its full height, so a depth of 2pt reaches from the
    // baseline to 2pt below it.
    s2->shift = -*depth;
    items.push_back(s2);
  }
  return makeRow(span, std::move(items));
}

NodePtr h_raise(LatexParser& p, const Token& t) {
  Dimension d = p.sizeArg(t).value_or(Dimension(0, LengthUnit::pt));
  // Both commands share one node; lowering is a negative shift.
  if (t.text == u"\\lower") d = -d;
  NodePtr body = p.mathArgument(t);
  auto r = newNode<RaiseNode>(through(t, body));
  r->body = body;
  r->shift = d;
  return r;
}

NodePtr h_vcenter(LatexParser& p, const Token& t) {
  NodePtr body = p.mathArgument(t);
  auto n = newNode<VCenterNode>(through(t, body));
  n->body = body;
  return n;
}

NodePtr h_rule(LatexParser& p, const Token& t) {
  // The optional raise precedes width and height in the source, so the three reads can't be
  // reordered.
  auto raise = p.sizeArg(t, true);
  auto width = p.sizeArg(t);
  auto height = p.sizeArg(t);
  auto r = newNode<RuleNode>(t.span);
  r->width = width.value_or(Dimension(0, LengthUnit::pt));
  r->height = height.value_or(Dimension(0, LengthUnit::pt));
  // RuleNode has no "none" shift; an absent raise is 0pt.
  r->shift = raise.value_or(Dimension(0, LengthUnit::pt));
  return r;
}

}  // namespace zeph::latex
