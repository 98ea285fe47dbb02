// Entry, top level, node dispatch, inter-atom spacing and the small constructions.
#include "engine_impl.h"

#include <algorithm>
#include <cmath>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/front/math_symbols.h"
#include "zeph_latex/parser/parse_latex.h"

namespace zeph::latex {

// ---------------------------------------------------------------- entry

bool MathLayout::leqno() const {
  // One number flagged left is enough to make the whole formula count as left numbered; with no
  // numbers the answer is false.
  return std::any_of(numbers.begin(), numbers.end(), [](const auto& n) { return n.left; });
}

PreparedFormula::PreparedFormula(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}
// The destructor and the move constructor are defaulted here, where Engine is a complete type,
// because unique_ptr needs that to delete it.
PreparedFormula::~PreparedFormula() = default;
PreparedFormula::PreparedFormula(PreparedFormula&&) noexcept = default;

// Lays out on the first successful call and hands out the stored result afterwards. cache_ is
// assigned only once layoutUnbroken() has returned, so a throw leaves it empty.
const MathLayout& PreparedFormula::layoutAt() {
  if (cache_) return *cache_;
  try {
    cache_ = std::make_unique<MathLayout>(engine_->layoutUnbroken());
  } catch (const LayoutError&) {
    // This handler comes first so that a LayoutError passes through unchanged instead of being
    // rebuilt from its message below.
    throw;
  } catch (const std::exception& e) {
    // Reported, not cached: a later call tries again.
    throw LayoutError(e.what());
  }
  return *cache_;
}

PreparedFormula prepareFormula(std::shared_ptr<const ParseResult> result, LayoutOptions options,
                               ParagraphTextShaper& shaper) {
  return prepareFormula(std::move(result), std::move(options), shaper, MathFont::latinModern());
}

// The engine shares ownership of the parse result but keeps only the addresses of shaper and font,
// so both must outlive the PreparedFormula.
PreparedFormula prepareFormula(std::shared_ptr<const ParseResult> result, LayoutOptions options,
                               ParagraphTextShaper& shaper, const MathFont& font) {
  return PreparedFormula(
      std::make_unique<Engine>(std::move(result), std::move(options), font, shaper));
}

std::u16string subequationSuffix(int n) {
  // Bijective base 26, so the 27th number continues with "aa".
  std::u16string s;
  // n counts from zero and is raised by one first. Subtracting one before both the remainder and
  // the division makes the digits run from a to z with no zero digit: 0 gives "a", 25 gives "z",
  // 26 gives "aa" and 27 gives "ab".
  for (++n; n > 0; n = (n - 1) / 26)
    s.insert(s.begin(), static_cast<char16_t>(u'a' + (n - 1) % 26));
  return s;
}

// ctx_ reads options_ and not the parameter, which has been moved from by then, so options_ has to
// be declared before ctx_ in the class.
Engine::Engine(std::shared_ptr<const ParseResult> result, LayoutOptions options,
               const MathFont& font, ParagraphTextShaper& shaper)
    : result_(std::move(result)),
      options_(std::move(options)),
      font_(&font),
      shaper_(&shaper),
      stretcher_(font),
      ctx_(LayoutContext::root(font, options_.displayMode)) {}

// ---------------------------------------------------------------- top level

MathLayout Engine::layoutUnbroken() {
  // Every attempt starts from the initial state, so a failed one leaves nothing behind.
  equation_ = 0;
  fillDotsLeft_ = kMaxFillDots;
  numbers_.clear();
  depth_ = 0;
  islands_ = 0;
  subequation_.reset();
  subletter_ = 0;
  topArrays_.clear();
  const LayoutContext& ctx = ctx_;
  const auto& rootItems = result_->root()->items;
  // Only direct children of the root count as line breaks here. One nested deeper, in a colour
  // group for example, does not split the formula and is dropped by pieces().
  const bool oneLine = std::none_of(rootItems.begin(), rootItems.end(), [](const NodePtr& n) {
    return nodeAs<LineBreakNode>(n.get()) != nullptr;
  });
  if (oneLine) {
    Box box = rowWithNumbers(rootItems, ctx);
    const double v = vspaceIn(rootItems);
    // vspaceIn() returns ems of the root size, so the sum is scaled back to a length here. Zero,
    // negative and NaN sums leave the box as it is.
    if (v > 0) box = box.withSize(box.depth + v * ctx.scale());
    if (const auto& tag = result_->tag()) numbers_.push_back({tag->left, tagBox(*tag, ctx), 0});
    return MathLayout{box, numbers_, false};
  }
  // n breaks give n + 1 lines and n gaps, and gaps[i] lies between lines[i] and lines[i + 1]. A
  // break at the very end therefore leaves an empty last line.
  std::vector<std::vector<NodePtr>> lines(1);
  std::vector<std::optional<Dimension>> gaps;
  for (const NodePtr& n : rootItems) {
    if (auto* br = nodeAs<LineBreakNode>(n.get())) {
      // Vertical space inside the line just closed widens the gap after it. Both parts are added
      // in ems: a break gap of 0.5em and a \vspace of 1em give 1.5em. Without such space the gap
      // is passed on as it was, including an absent one.
      const double v = vspaceIn(lines.back());
      if (v != 0 || std::isnan(v)) {
        const double own = br->gap ? ctx.length(*br->gap) / ctx.scale() : 0;
        gaps.emplace_back(Dimension(own + v, LengthUnit::em));
      } else {
        gaps.push_back(br->gap);
      }
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(n);
  }
  std::vector<Box> boxes;
  std::vector<std::size_t> firstNumber;
  for (const auto& l : lines) {
    firstNumber.push_back(numbers_.size());
    boxes.push_back(rowWithNumbers(l, ctx));
  }
  Box box;
  if (boxes.size() == 1) {
    box = boxes.front();
  } else {
    std::vector<double> ys;
    box = stackLines(boxes, gaps, ctx, ys);
    // Numbers of later lines sit on their own line, not on the first one.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // The last line has no successor to mark its end, so its range runs to the end of numbers_.
      const std::size_t end = i + 1 < lines.size() ? firstNumber[i + 1] : numbers_.size();
      for (std::size_t k = firstNumber[i]; k < end; ++k) numbers_[k].y += ys[i];
    }
  }
  // The last line has no gap after it, so its vertical space becomes extra depth of the whole box.
  const double v = vspaceIn(lines.back());
  if (v > 0) box = box.withSize(box.depth + v * ctx.scale());
  // The tag is appended after the shifting loop and so keeps y = 0, the baseline of the first
  // line. Appended before the loop, it would be moved along with the numbers of the last line.
  if (const auto& tag = result_->tag()) numbers_.push_back({tag->left, tagBox(*tag, ctx), 0});
  return MathLayout{box, numbers_, false};
}

// Stacks lines by their baselines and reports each baseline in ys, with the first at 0 and later
// ones further down. The caller uses ys to move the equation numbers.
Box Engine::stackLines(const std::vector<Box>& lines,
                       const std::vector<std::optional<Dimension>>& gaps, const LayoutContext& ctx,
                       std::vector<double>& ys) {
  std::vector<Box::Placed> rows;
  double y = 0;
  ys.assign(lines.size(), 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      // Baselines are 1.2em apart unless the boxes would overlap. At scale 1, a depth of 0.3 above
      // a height of 0.7 keeps 1.2, while 0.6 above 0.9 needs 1.5 and gets 1.6. An explicit gap is
      // added on top of either distance.
      double skip = 1.2 * ctx.scale();
      if (skip - lines[i - 1].depth - lines[i].height < 0)
        skip = lines[i - 1].depth + lines[i].height + 0.1;
      y += skip + (i - 1 < gaps.size() && gaps[i - 1] ? ctx.length(*gaps[i - 1]) : 0);
    }
    ys[i] = y;
    // rows refers to the caller's boxes by address, so lines must stay unchanged until vbox() has
    // run.
    rows.push_back({&lines[i], y, 0});
  }
  return Box::vbox(rows);
}

// Lays out one top-level line after recording which arrays in it may carry numbers. The set has to
// be complete before row() starts, as the arrays are laid out during that call.
Box Engine::rowWithNumbers(std::span<const NodePtr> nodes, const LayoutContext& ctx) {
  topArrays_.clear();
  std::vector<const MathNode*> stack;
  for (const auto& n : nodes) stack.push_back(n.get());
  // Arrays reachable without entering braces, fractions or scripts may carry numbers.
  while (!stack.empty()) {
    const MathNode* n = stack.back();
    stack.pop_back();
    // The cells of an array are not searched, so an array nested in another one is not recorded.
    // The order of the walk does not matter, because the result is a set.
    if (auto* a = nodeAs<ArrayNode>(n)) {
      topArrays_.insert(a);
    } else if (auto* r = nodeAs<RowNode>(n); r && !r->braced) {
      for (const auto& c : r->items) stack.push_back(c.get());
    } else if (auto* e = nodeAs<EncloseNode>(n); e && e->body) {
      stack.push_back(e->body.get());
    } else if (auto* lr = nodeAs<LeftRightNode>(n); lr && lr->body) {
      for (const auto& c : lr->body->items) stack.push_back(c.get());
    }
  }
  // Clears the set on every way out, including an exception, so that its raw node pointers are not
  // kept past this line.
  struct Reset {
    std::unordered_set<const ArrayNode*>& s;
    ~Reset() { s.clear(); }
  } reset{topArrays_};
  return row(nodes, ctx);
}

// Sums \vspace amounts in ems of the root size, whatever size applies where they stand. It
// descends into rows, text groups, font groups and colour groups; space inside other
// constructions, such as fractions or size groups, is not counted.
double Engine::vspaceIn(std::span<const NodePtr> nodes) const {
  double sum = 0;
  for (const auto& n : nodes) {
    if (auto* s = nodeAs<SpaceNode>(n.get())) {
      if (s->cmd == u"\\vspace" && s->width) sum += ctx_.length(*s->width) / ctx_.scale();
    } else if (auto* r = nodeAs<RowNode>(n.get())) {
      sum += vspaceIn(r->items);
    } else if (auto* t = nodeAs<TextGroupNode>(n.get()); t && t->body) {
      sum += vspaceIn(t->body->items);
    } else if (auto* f = nodeAs<FontNode>(n.get()); f && f->body) {
      sum += vspaceIn(f->body->items);
    } else if (auto* c = nodeAs<ColorNode>(n.get()); c && c->body) {
      sum += vspaceIn(c->body->items);
    }
  }
  return sum;
}

// A tag is set in text style and text mode even if the formula around it is smaller. The starred
// form shows the body alone, the plain form goes through formed() for its delimiters.
Box Engine::tagBox(const TagNode& tag, const LayoutContext& ctx) {
  LayoutContext t = ctx.withStyle(MathStyle::text);
  t.textMode = true;
  if (tag.starred) return textGroup(tag.body.get(), t);
  return formed(tag.body, t, tag);
}

// Puts the delimiters around a tag, an automatic number or an equation reference. Without a tag
// form these are upright parentheses; with one they are its own left and right parts, set as text.
Box Engine::formed(const RowPtr& content, const LayoutContext& ctx, const MathNode& node) {
  const auto& form = result_->tagForm();
  if (!form) {
    const TextFont roman;
    return Box::hbox({shapeText(u"(", roman, ctx, info(node)), textGroup(content.get(), ctx),
                      shapeText(u")", roman, ctx, info(node))});
  }
  RowPtr body = content;
  // The first character of the format is dropped and the rest names the font. A format of length 0
  // or 1 leaves the content as it is. The FontNode is put in a row of its own because textGroup()
  // works on rows.
  if (form->format && form->format->size() > 1) {
    auto f = std::make_shared<FontNode>(content ? content->span : SourceSpan());
    f->font = form->format->substr(1);
    f->body = content;
    body = std::make_shared<RowNode>(f->span, std::vector<NodePtr>{f});
  }
  return Box::hbox({textGroup(form->left.get(), ctx), textGroup(body.get(), ctx),
                    textGroup(form->right.get(), ctx)});
}

// Outside subequations this advances the equation counter: 1, 2, 3. Inside, the main number stays
// fixed and only the letter advances: with *subequation_ equal to 3 the results are 3a, 3b and so
// on. Each call uses up a number, so call it once per numbered line.
Box Engine::autoNumber(const LayoutContext& ctx, const MathNode& node) {
  std::u16string number;
  if (!subequation_) {
    ++equation_;
    for (char ch : std::to_string(equation_)) number += static_cast<char16_t>(ch);
  } else {
    for (char ch : std::to_string(*subequation_)) number += static_cast<char16_t>(ch);
    number += subequationSuffix(subletter_++);
  }
  LayoutContext t = ctx.withStyle(MathStyle::text);
  t.textMode = true;
  if (!result_->tagForm()) return shapeText(u"(" + number + u")", TextFont(), t, info(node));
  // A custom tag form takes a row of nodes, so the number is wrapped in a text node that borrows
  // the span of the node it belongs to.
  auto text = std::make_shared<TextNode>(node.span, number);
  return formed(std::make_shared<RowNode>(node.span, std::vector<NodePtr>{text}), t, node);
}

// ---------------------------------------------------------------- dispatch

InfoPtr Engine::info(const MathNode& node) const {
  // While ownNodes_ is positive, the nodes in hand are ones the layout made itself, like the local
  // SymbolNode in composite(). Their items get the source span only, not the address of a node
  // that is about to vanish.
  std::shared_ptr<const ItemInfo> out =
      ownNodes_ > 0 ? ItemInfo::make(node.span) : ItemInfo::ofNode(node.span, result_, &node);
  if (islandNow_) const_cast<ItemInfo&>(*out).island = islandNow_;  // fresh, not yet shared
  return out;
}

// Lays out any node as a box of its own, closed off from the spacing of its surroundings. Null
// gives an empty box. Rows go to row(), which counts its own nesting level.
Box Engine::nodeBox(const NodePtr& node, const LayoutContext& ctx) {
  if (!node) return Box();
  Nested nested(breakHere_);
  if (auto* r = nodeAs<RowNode>(node.get())) {
    if (r->items.empty() && r->incomplete) return Box();
    return row(r->items, ctx);
  }
  DepthGuard g(depth_);
  // Input nested deeper than kMaxDepth ends in an error box here instead of recursing further,
  // which bounds the use of the call stack.
  if (depth_ > kMaxDepth) return error(*node, u"", ctx);
  std::vector<Piece> ps;
  pieces(node, ctx, ps);
  return assemble(ps, ctx);
}

// Works in two steps: the whole row is first flattened into pieces and then assembled, since the
// class of a binary operator depends on the atoms on both sides.
Box Engine::row(std::span<const NodePtr> nodes, const LayoutContext& ctx) {
  DepthGuard g(depth_);
  Nested nested(breakHere_);
  if (depth_ > kMaxDepth) {
    if (nodes.empty()) return Box();
    return error(*nodes.front(), u"", ctx);
  }
  std::vector<Piece> ps;
  ps.reserve(nodes.size());
  rowPieces(nodes, ctx, ps);
  return assemble(ps, ctx);
}

namespace {

// Scale and style are stored with the piece because pieces from size and style groups land in the
// list of the surrounding row, where assemble() still needs the values they were laid out with.
Piece atomPiece(Box box, AtomType type, const LayoutContext& ctx) {
  Piece p;
  p.box = std::move(box);
  p.type = type;
  p.ctxScale = ctx.scale();
  p.ctxStyle = ctx.style;
  return p;
}

Piece gluePiece(Box box) {
  Piece p;
  p.kind = Piece::Kind::glue;
  p.box = std::move(box);
  return p;
}

// Empty text also counts as invisible, so callers that care must test for it first.
bool invisibleText(std::u16string_view text) {
  for (std::uint32_t cp : codePoints(text))
    if (!isDefaultIgnorable(cp)) return false;
  return true;
}

// Sizes run from 1 to 11, with 6 as normal size (1.0) and 7 as 1.2. A number outside that range
// keeps the current factor.
double sizeFactor(int size, double current) {
  static const double kFactors[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.44, 1.728, 2.074, 2.488};
  return size >= 1 && size <= 11 ? kFactors[size - 1] : current;
}

}  // namespace

// Turns sibling nodes into pieces, joining those that belong together: a run of number symbols, or
// a typed radical sign and its argument. Neither is joined in text mode.
void Engine::rowPieces(std::span<const NodePtr> nodes, const LayoutContext& ctx,
                       std::vector<Piece>& out) {
  for (std::size_t i = 0; i < nodes.size();) {
    if (!ctx.textMode) {
      const std::size_t end = numberEnd(nodes, i);
      if (end > i) {
        // The cast below is unchecked and relies on numberEnd() covering nothing but SymbolNodes.
        std::vector<const SymbolNode*> run;
        for (std::size_t k = i; k < end; ++k)
          run.push_back(static_cast<const SymbolNode*>(nodes[k].get()));
        // The whole run becomes a single ordinary atom, so nothing is inserted between its digits.
        out.push_back(atomPiece(number(run, ctx), AtomType::ord, ctx));
        i = end;
        continue;
      }
      auto* sym = nodeAs<SymbolNode>(nodes[i].get());
      // Square, cube and fourth root characters (U+221A to U+221C) typed directly, not through a
      // command, take the following node as their radicand.
      if (sym && !sym->cmd && !sym->text.empty() && i + 1 < nodes.size() &&
          (sym->text[0] == 0x221A || sym->text[0] == 0x221B || sym->text[0] == 0x221C)) {
        // A null result means no radical could be formed; the sign is then laid out below as a
        // plain symbol and the next node in its own turn.
        if (NodePtr radical = typedRadical(*sym, nodes[i + 1])) {
          pieces(radical, ctx, out);
          // Both nodes are used up. Advancing by one would show the radicand a second time.
          i += 2;
          continue;
        }
      }
    }
    pieces(nodes[i], ctx, out);
    ++i;
  }
}

// Appends the pieces of one node to out. Groups that only change appearance, such as colour, font,
// size, style, links and unbraced rows, add their contents directly to the list of the surrounding
// row, so spacing and the binary operator rules work across their edges.
void Engine::pieces(const NodePtr& node, const LayoutContext& ctx, std::vector<Piece>& out) {
  const MathNode* n = node.get();
  if (!n) return;
  // A break turns into a piece only where breakHere_ is set; elsewhere the next test discards it.
  if (auto* b = nodeAs<BreakNode>(n); b && breakHere_) {
    Piece p;
    p.kind = Piece::Kind::brk;
    p.penalty = b->penalty;
    out.push_back(std::move(p));
    return;
  }
  if (nodeAs<BreakNode>(n) || nodeAs<LineBreakNode>(n) || nodeAs<CellColorNode>(n)) return;
  // Where the row may be broken, a text group and a \left...\right pair can contribute several
  // pieces. Elsewhere atomFor() turns each into one box.
  if (breakHere_ && !ctx.textMode) {
    if (auto* t = nodeAs<TextGroupNode>(n)) {
      textWords(*t, ctx, out);
      return;
    }
    if (auto* lr = nodeAs<LeftRightNode>(n)) {
      std::vector<Piece> ps = leftRightPieces(*lr, ctx);
      for (Piece& p : ps) out.push_back(std::move(p));
      return;
    }
  }
  if (depth_ > kMaxDepth) {
    out.push_back(atomPiece(error(*n, u"", ctx), AtomType::ord, ctx));
    return;
  }
  if (auto* h = nodeAs<HtmlNode>(n)) {
    LayoutContext c = ctx;
    if (h->attr == u"class" && !options_.classScales.empty()) {
      double factor = 1;
      std::size_t start = 0;
      // The factors of all listed classes are multiplied: with 1.2 for a and 0.5 for b, the value
      // "a b" gives 0.6. Classes without an entry change nothing. The scale has to be known before
      // the body is laid out.
      for (;;) {
        const std::size_t sp = h->value.find(u' ', start);
        auto it = options_.classScales.find(h->value.substr(start, sp - start));
        if (it != options_.classScales.end()) factor *= it->second;
        if (sp == std::u16string::npos) break;
        start = sp + 1;
      }
      if (factor != 1) c.sizeMultiplier *= factor;
    }
    // Remembers where the pieces of the body start, so that the decoration below does not touch
    // pieces the row already had.
    const std::size_t from = out.size();
    DepthGuard g(depth_);
    pieces(h->body, c, out);
    // An attribute other than class is kept in the same string as name:value.
    const std::u16string cls = h->attr == u"class" ? h->value : h->attr + u":" + h->value;
    for (std::size_t k = from; k < out.size(); ++k)
      if (out[k].kind != Piece::Kind::brk) out[k].box = out[k].box.decorate(cls);
    return;
  }
  if (auto* l = nodeAs<LinkNode>(n)) {
    const std::size_t from = out.size();
    DepthGuard g(depth_);
    pieces(l->body, ctx, out);
    for (std::size_t k = from; k < out.size(); ++k)
      if (out[k].kind != Piece::Kind::brk)
        out[k].box = out[k].box.decorate(std::nullopt, std::nullopt, l->url);
    return;
  }
  if (auto* m = nodeAs<MathChoiceNode>(n)) {
    // The style's numeric value is the index, so this order has to match the MathStyle
    // enumerators, and a new style needs a branch here.
    const NodePtr* branches[] = {&m->d, &m->t, &m->s, &m->ss};
    DepthGuard g(depth_);
    pieces(*branches[static_cast<int>(ctx.style)], ctx, out);
    return;
  }
  if (auto* c = nodeAs<ColorNode>(n)) {
    LayoutContext cc = ctx;
    cc.color = c->color;
    DepthGuard g(depth_);
    if (c->body) rowPieces(c->body->items, cc, out);
    return;
  }
  if (auto* f = nodeAs<FontNode>(n)) {
    DepthGuard g(depth_);
    if (f->body) rowPieces(f->body->items, withFont(ctx, f->font), out);
    return;
  }
  if (auto* s = nodeAs<SizeNode>(n)) {
    LayoutContext sc = ctx;
    // The factor replaces the current one, so nested size commands do not add up: size 7 inside
    // size 8 gives 1.2, not 1.728.
    sc.sizeMultiplier = sizeFactor(s->size, ctx.sizeMultiplier);
    DepthGuard g(depth_);
    if (s->body)
      for (const auto& c : s->body->items) pieces(c, sc, out);
    return;
  }
  if (auto* st = nodeAs<StyleNode>(n)) {
    LayoutContext sc = ctx;
    // An inherited style keeps the one around it, but cramped is taken from the node in either
    // case.
    if (!st->inherited) sc.style = st->style;
    sc.cramped = st->cramped;
    DepthGuard g(depth_);
    if (st->body)
      for (const auto& c : st->body->items) pieces(c, sc, out);
    return;
  }
  if (auto* sp = nodeAs<SpaceNode>(n)) {
    out.push_back(gluePiece(space(*sp, ctx)));
    return;
  }
  if (auto* r = nodeAs<RowNode>(n)) {
    // An unbraced row dissolves into its surroundings. A braced one becomes a single ordinary
    // atom, which is why the plus in a{+}b gets no operator spacing.
    if (!r->braced) {
      DepthGuard g(depth_);
      rowPieces(r->items, ctx, out);
    } else {
      out.push_back(atomPiece(r->items.empty() && r->incomplete ? Box() : row(r->items, ctx),
                              AtomType::ord, ctx));
    }
    return;
  }
  // In text mode whatever is left becomes glue, which the class and spacing rules skip. The groups
  // above are handled earlier so that their contents are still flattened.
  if (ctx.textMode) {
    out.push_back(gluePiece(textNode(node, ctx)));
    return;
  }
  if (auto* sym = nodeAs<SymbolNode>(n)) {
    // Text made up only of invisible characters yields no piece at all, since even an empty atom
    // would affect the spacing of its neighbours. The first ignorable code point is U+00AD, so the
    // comparison spares ordinary symbols the scan.
    if (!sym->text.empty() && sym->text[0] > 0xAC && invisibleText(sym->text)) return;
    // An ideographic space is one em of glue, not an atom.
    if (sym->text == u"\u3000") {
      out.push_back(gluePiece(Box::space(ctx.scale())));
      return;
    }
  }
  out.push_back(atomFor(node, ctx));
}

// Turns one math node into one piece, choosing the layout method and the atom class by node type.
// The nesting value is +1 for an opening atom, -1 for a closing one and 0 otherwise.
Piece Engine::atomFor(const NodePtr& node, const LayoutContext& ctx) {
  const MathNode* n = node.get();
  if (auto* s = nodeAs<SymbolNode>(n)) {
    const AtomType t = symbolAtom(*s);
    Piece p = atomPiece(symbol(*s, ctx), t, ctx);
    // Asks assemble() to add the italic correction after the symbol.
    p.withItalic = true;
    if (breaking_) p.text = s->text;  // only the break penalties read it
    p.nesting = t == AtomType::open ? 1 : t == AtomType::close ? -1 : 0;
    return p;
  }
  if (auto* s = nodeAs<ScriptsNode>(n)) {
    Piece p = scripts(*s, ctx);
    // Scripts do not hide a delimiter: the closing parenthesis in (a+b)^2 still counts as closing,
    // through the base of the scripts node.
    if (auto* b = nodeAs<SymbolNode>(s->base.get()))
      p.nesting = b->atom == AtomType::open ? 1 : b->atom == AtomType::close ? -1 : 0;
    return p;
  }
  if (auto* o = nodeAs<OpNode>(n)) return atomPiece(op(*o, ctx), AtomType::op, ctx);
  if (auto* f = nodeAs<FracNode>(n)) {
    Piece p = atomPiece(frac(*f, ctx), AtomType::inner, ctx);
    // Lets the fraction be laid out again for a given width. The callback holds copies of the node
    // pointer and the context, so it can run after this call, but it uses this engine and must not
    // outlive it.
    if (breaking_)
      p.refit = [this, node, ctx](double width) {
        return fracFit(static_cast<const FracNode&>(*node), ctx, width);
      };
    return p;
  }
  if (auto* q = nodeAs<SqrtNode>(n)) return atomPiece(sqrt(*q, ctx), AtomType::ord, ctx);
  if (auto* a = nodeAs<AccentNode>(n)) return atomPiece(accent(*a, ctx), AtomType::ord, ctx);
  if (auto* o = nodeAs<OverUnderNode>(n)) return atomPiece(overUnder(*o, ctx), typeOf(o), ctx);
  if (auto* b = nodeAs<BraceNode>(n)) return atomPiece(brace(*b, ctx), AtomType::op, ctx);
  if (auto* l = nodeAs<LineNode>(n)) return atomPiece(line(*l, ctx), AtomType::ord, ctx);
  if (auto* x = nodeAs<ExtArrowNode>(n)) return atomPiece(extArrow(*x, ctx), AtomType::rel, ctx);
  if (auto* d = nodeAs<DelimSizeNode>(n)) {
    Piece p = atomPiece(delimSize(*d, ctx), d->atom, ctx);
    p.nesting = d->atom == AtomType::open ? 1 : d->atom == AtomType::close ? -1 : 0;
    return p;
  }
  if (auto* m = nodeAs<MiddleNode>(n))
    return atomPiece(delimiter(m->delim, ctx, info(*m), ctx.scale()), AtomType::ord, ctx);
  if (auto* lr = nodeAs<LeftRightNode>(n)) {
    std::vector<Piece> ps = leftRightPieces(*lr, ctx);
    return atomPiece(assemble(ps, ctx), AtomType::inner, ctx);
  }
  if (auto* a = nodeAs<ArrayNode>(n)) return atomPiece(array(*a, ctx), AtomType::ord, ctx);
  if (auto* e = nodeAs<EncloseNode>(n))
    return atomPiece(enclose(*e, ctx), e->cmd == u"\\centernot" ? AtomType::rel : AtomType::ord,
                     ctx);
  if (auto* t = nodeAs<TextGroupNode>(n))
    return atomPiece(textGroup(t->body.get(), ctx.textModeHere()), AtomType::ord, ctx);
  if (nodeAs<TextNode>(n) || nodeAs<VerbNode>(n))
    return atomPiece(textNode(node, ctx), AtomType::ord, ctx);
  if (auto* c = nodeAs<ClassNode>(n)) return atomPiece(nodeBox(c->body, ctx), c->atom, ctx);
  if (auto* m = nodeAs<MultiRowNode>(n))
    return atomPiece(nodeBox(m->body, ctx), AtomType::ord, ctx);
  if (auto* m = nodeAs<MultiColumnNode>(n))
    return atomPiece(nodeBox(m->body, ctx), AtomType::ord, ctx);
  if (auto* t = nodeAs<TagNode>(n)) return atomPiece(tagBox(*t, ctx), AtomType::ord, ctx);
  if (auto* r = nodeAs<RefNode>(n)) return atomPiece(ref(*r, ctx), AtomType::ord, ctx);
  if (auto* e = nodeAs<ErrorNode>(n)) return atomPiece(error(*e, e->raw, ctx), AtomType::ord, ctx);
  // An unfinished part is empty yet still an atom. In "a +" followed by one, the plus is not last
  // in the row and so keeps its binary spacing.
  if (nodeAs<IncompleteNode>(n)) return atomPiece(Box(), AtomType::ord, ctx);
  if (auto* r = nodeAs<RuleNode>(n)) return atomPiece(rule(*r, ctx), AtomType::ord, ctx);
  if (auto* g = nodeAs<GraphicsNode>(n)) return atomPiece(graphics(*g, ctx), AtomType::ord, ctx);
  if (auto* v = nodeAs<VCenterNode>(n))
    return atomPiece(centerOnAxis(nodeBox(v->body, ctx), ctx), AtomType::ord, ctx);
  if (auto* r = nodeAs<RaiseNode>(n)) {
    Box b = nodeBox(r->body, ctx);
    // The shift can include multiples of the box's own dimensions, so the body is laid out first.
    // A shift of 0.1 and a height factor of 0.5 on a box 0.8 high raise it by 0.5.
    const double amount =
        ctx.length(r->shift) + b.height * r->height + b.depth * r->depth + b.width * r->width;
    return atomPiece(b.raise(amount), AtomType::ord, ctx);
  }
  if (auto* r = nodeAs<ReflectNode>(n))
    return atomPiece(reflect(nodeBox(r->body, ctx)), AtomType::ord, ctx);
  if (auto* l = nodeAs<LapNode>(n)) return atomPiece(lap(*l, ctx), AtomType::ord, ctx);
  if (auto* s = nodeAs<SmashNode>(n)) {
    // Only the reported height or depth becomes zero; the contents are still drawn in full.
    Box b = nodeBox(s->body, ctx);
    return atomPiece(b.withSize(s->depth ? 0 : b.depth, s->height ? 0.0 : b.height), AtomType::ord,
                     ctx);
  }
  if (auto* p = nodeAs<PhantomNode>(n)) return atomPiece(phantom(*p, ctx), AtomType::ord, ctx);
  if (auto* p = nodeAs<ProofTreeNode>(n)) return atomPiece(proofTree(*p, ctx), AtomType::ord, ctx);
  if (auto* d = nodeAs<DiagramNode>(n)) return atomPiece(diagram(*d, ctx), AtomType::ord, ctx);
  if (auto* a = nodeAs<CdArrowNode>(n))
    return atomPiece(cdArrow(*a, ctx, 2.5 * ctx.scale()), AtomType::rel, ctx);
  // Any other node type shows its children side by side as one ordinary atom, with no class
  // spacing between them.
  std::vector<Box> parts;
  for (const NodePtr& c : n->children()) parts.push_back(nodeBox(c, ctx));
  return atomPiece(Box::hbox(parts), AtomType::ord, ctx);
}

// Finds the class of a node without laying it out, so that a construction can take its class from
// its base. Null and unlisted types are ordinary.
AtomType Engine::typeOf(const MathNode* n) const {
  if (!n) return AtomType::ord;
  if (auto* c = nodeAs<ClassNode>(n)) return c->atom;
  if (auto* e = nodeAs<EncloseNode>(n))
    return e->cmd == u"\\centernot" ? AtomType::rel : AtomType::ord;
  if (nodeAs<ExtArrowNode>(n)) return AtomType::rel;
  if (auto* o = nodeAs<OverUnderNode>(n)) {
    if (o->atom) return *o->atom;
    const MathNode* b = o->base.get();
    // A row with a single item is looked through, braced or not, so an equals sign with something
    // stacked on it stays a relation. Classes other than relation and binary become ordinary; an
    // operator base, for instance, is not passed on.
    if (auto* r = nodeAs<RowNode>(b); r && r->items.size() == 1) b = r->items[0].get();
    const AtomType t = typeOf(b);
    return t == AtomType::rel || t == AtomType::bin ? t : AtomType::ord;
  }
  if (nodeAs<BraceNode>(n) || nodeAs<OpNode>(n)) return AtomType::op;
  if (auto* d = nodeAs<DelimSizeNode>(n)) return d->atom;
  if (auto* s = nodeAs<ScriptsNode>(n)) return typeOf(s->base.get());
  if (auto* r = nodeAs<RowNode>(n))
    return r->braced || r->items.size() != 1 ? AtomType::ord : typeOf(r->items[0].get());
  if (nodeAs<LeftRightNode>(n) || nodeAs<FracNode>(n)) return AtomType::inner;
  if (auto* s = nodeAs<SymbolNode>(n)) return symbolAtom(*s);
  return AtomType::ord;
}

// Applies the binary operator rules to a list of atoms in place. The first loop sees its own
// changes: in "= + + b" the first plus becomes ordinary after the relation, so the second plus,
// now following an ordinary atom, stays binary.
void Engine::binToOrd(std::vector<Piece*>& atoms) {
  auto is = [](const Piece* p, std::initializer_list<AtomType> ts) {
    return std::find(ts.begin(), ts.end(), p->type) != ts.end();
  };
  using A = AtomType;
  for (std::size_t i = 0; i < atoms.size(); ++i)
    if (atoms[i]->type == A::bin &&
        (i == 0 || is(atoms[i - 1], {A::bin, A::op, A::rel, A::open, A::punct})))
      atoms[i]->type = A::ord;
  for (std::size_t i = 1; i < atoms.size(); ++i)
    if (is(atoms[i], {A::rel, A::close, A::punct}) && atoms[i - 1]->type == A::bin)
      atoms[i - 1]->type = A::ord;
  if (!atoms.empty() && atoms.back()->type == A::bin) atoms.back()->type = A::ord;
}

namespace {
// TeX's inter-atom spaces: 0 none, 1 thin, 2 medium, 3 thick; negative only in display/text.
constexpr signed char kSpacing[8][8] = {
    {0, 1, -2, -3, 0, 0, 0, -1},     {1, 1, 0, -3, 0, 0, 0, -1},    {-2, -2, 0, 0, -2, 0, 0, -2},
    {-3, -3, 0, 0, -3, 0, 0, -3},    {0, 0, 0, 0, 0, 0, 0, 0},      {0, 1, -2, -3, 0, 0, 0, -1},
    {-1, -1, 0, -1, -1, -1, -1, -1}, {-1, 1, -2, -3, -1, 0, -1, -1}};
}  // namespace

// Codes 1, 2 and 3 become 3/18, 4/18 and 5/18 em. An ordinary atom before a binary one has -2, so
// at scale 1 it gets 0.222 in text style and nothing in script style. The class values index the
// table and must keep its order.
double atomSpace(AtomType left, AtomType right, MathStyle style, double scale) {
  const int e = kSpacing[static_cast<int>(left)][static_cast<int>(right)];
  const bool tight = style == MathStyle::script || style == MathStyle::scriptScript;
  const int n = e < 0 ? (tight ? 0 : -e) : e;
  return n > 0 ? (n + 2) / 18.0 * scale : 0;
}

// Joins pieces into one box. It uses up its input: classes are rewritten in place, and with a
// single piece the box is moved out, so ps should not be read afterwards.
Box Engine::assemble(std::vector<Piece>& ps, const LayoutContext& ctx) {
  if (ps.empty()) return Box();
  if (ps.size() == 1 && ps[0].kind != Piece::Kind::brk) {
    // One piece: no classes to rewrite and no spaces to insert.
    Piece& p = ps[0];
    if (ctx.textMode || p.kind != Piece::Kind::atom || !p.withItalic || p.box.italic <= 0)
      return std::move(p.box);
    // Read first, because the box is moved from in the next statement.
    const double italic = p.box.italic;
    return Box::hbox({std::move(p.box), Box::space(italic)});
  }
  if (ctx.textMode) {
    // Text has no atom classes, so the boxes are simply set next to each other.
    std::vector<Box> boxes;
    boxes.reserve(ps.size());
    for (const Piece& p : ps) boxes.push_back(p.box);
    return Box::hbox(boxes);
  }
  // TeX's bin rules, over the atoms only (glue and breaks are skipped).
  using A = AtomType;
  // prev is the last atom seen. A rewritten class is visible to the next atom, as in binToOrd().
  Piece* prev = nullptr;
  for (Piece& p : ps) {
    if (p.kind != Piece::Kind::atom) continue;
    if (p.type == A::bin &&
        (!prev || prev->type == A::bin || prev->type == A::op || prev->type == A::rel ||
         prev->type == A::open || prev->type == A::punct))
      p.type = A::ord;
    prev = &p;
  }
  // This pass needs the atom that follows, so it looks back from each atom and corrects the one
  // before it.
  prev = nullptr;
  for (Piece& p : ps) {
    if (p.kind != Piece::Kind::atom) continue;
    if (prev && prev->type == A::bin &&
        (p.type == A::rel || p.type == A::close || p.type == A::punct))
      prev->type = A::ord;
    prev = &p;
  }
  if (prev && prev->type == A::bin) prev->type = A::ord;

  // Side by side with the table's spaces, without intermediate boxes.
  std::size_t total = 0;
  // items is read without a null test, so every box, even an empty one, must point to a list.
  for (const Piece& p : ps) total += p.box.items->size();
  auto list = std::make_shared<std::vector<DisplayItem>>();
  list->reserve(total);
  Box out;
  double x = 0;
  prev = nullptr;
  for (Piece& p : ps) {
    if (p.kind == Piece::Kind::brk) continue;
    if (p.kind == Piece::Kind::atom) {
      if (prev) {
        // The same rule as atomSpace(), with style and scale taken from the right-hand atom. At
        // scale 10 in text style, a+b gets 4/18 * 10 = 2.22 on each side of the plus. Glue in
        // between leaves prev alone, so its width comes on top of this space.
        const int e = kSpacing[static_cast<int>(prev->type)][static_cast<int>(p.type)];
        const bool tight = p.ctxStyle == MathStyle::script || p.ctxStyle == MathStyle::scriptScript;
        const int n = e < 0 ? (tight ? 0 : -e) : e;
        if (n > 0) x += (n + 2) / 18.0 * p.ctxScale;
      }
      prev = &p;
    }
    p.box.appendItemsAt(*list, x, 0);
    x += p.box.width;
    out.height = std::max(out.height, p.box.height);
    out.depth = std::max(out.depth, p.box.depth);
    // Ends up as the correction of the last piece. It is reset to 0 below if it is already part of
    // the width, so that a user of the box does not add it twice.
    out.italic = p.box.italic;
    if (p.kind == Piece::Kind::atom && p.withItalic && p.box.italic > 0) {
      x += p.box.italic;
      out.italic = 0;
    }
  }
  out.width = x;
  if (!list->empty()) out.items = std::move(list);
  return out;
}

// ---------------------------------------------------------------- small constructions

Box Engine::rule(const RuleNode& node, const LayoutContext& ctx) {
  const double w = ctx.length(node.width);
  // A negative height is treated as 0, while the shift may have either sign.
  const double h = std::max(0.0, ctx.length(node.height));
  const double s = ctx.length(node.shift);
  auto items = std::make_shared<std::vector<DisplayItem>>();
  // y grows downwards, so the top edge is negative. A height of 0.4 with a shift of -0.1 gives a
  // top at -0.3, a box height of 0.3 and a depth of 0.1.
  items->emplace_back(ctx.color, info(node), RectItem{0, -(h + s), w, h});
  return Box(w, h + s, -s, std::move(items));
}

Box Engine::space(const SpaceNode& node, const LayoutContext& ctx) {
  // Takes no room in the row; vspaceIn() collects the amount separately.
  if (node.cmd == u"\\vspace") return Box();
  if (node.cmd == u"\\dotfill" || node.cmd == u"\\hrulefill" || node.cmd == u"\\upbracefill" ||
      node.cmd == u"\\downbracefill" || node.cmd == u"\\hdotsfor")
    return fillBox(node, ctx);
  if (node.spaceKind == SpaceKind::fixed)
    return Box::space(node.width ? ctx.length(*node.width) : 0);
  // Glyph 0 means the font has no space character; a third of an em stands in for its width.
  const int g = font_->glyph(0x20);
  const double w = g ? font_->metrics(g).advance : 0.3333;
  return Box::space(w * ctx.scale());
}

Box Engine::centerOnAxis(const Box& box, const LayoutContext& ctx) {
  // Moves the middle of the box onto the math axis. With height 1, depth 0.2 and the axis at 0.25
  // the shift is 0.25 - 0.4 = -0.15, which leaves height 0.85 and depth 0.35.
  return box.raise(ctx.c(MathConst::axisHeight) - (box.height - box.depth) / 2);
}

Box Engine::lap(const LapNode& node, const LayoutContext& ctx) {
  Box b = nodeBox(node.body, ctx);
  // The contents move left by their full width, by half of it, or not at all, while the reported
  // width is 0, so the neighbours may overlap them.
  const double dx = node.side == u"left" ? -b.width : node.side == u"center" ? -b.width / 2 : 0;
  auto items = std::make_shared<std::vector<DisplayItem>>();
  b.appendItemsAt(*items, dx, 0);
  return Box(0, b.height, b.depth, std::move(items));
}

Box Engine::phantom(const PhantomNode& node, const LayoutContext& ctx) {
  Box b = nodeBox(node.body, ctx);
  // The result has the chosen dimensions but none of the body's items, so nothing is drawn.
  return Box(node.width ? b.width : 0, node.height ? b.height : 0, node.height ? b.depth : 0);
}

// Mirrors a box about its vertical centre line. An item anchored at its left edge goes to W - x -
// width: in a box 5 wide, an item of width 2 at x = 1 moves to 2. The flip flags are toggled, not
// set, so reflecting twice restores them.
Box Engine::reflect(const Box& box) {
  const double W = box.width;
  auto items = std::make_shared<std::vector<DisplayItem>>();
  for (const DisplayItem& item : *box.items) {
    ItemShape s = item.shape;
    if (auto* g = std::get_if<GlyphItem>(&s)) {
      g->x = W - g->x - g->advance();
      g->flip = !g->flip;
    } else if (auto* r = std::get_if<RectItem>(&s)) {
      r->x = W - r->x - r->width;
    } else if (auto* l = std::get_if<LineItem>(&s)) {
      // A line is given by two end points, so there is no width to subtract.
      l->x1 = W - l->x1;
      l->x2 = W - l->x2;
    } else if (auto* p = std::get_if<PathItem>(&s)) {
      // Copying the shape copies only the pointer to the commands, so a new list is built and the
      // original box keeps its own.
      p->commands = std::make_shared<const PathCommands>(Affine::mirror(W).path(*p->commands));
      if (p->source) p->source = p->source->mapped(Affine::mirror(W));
    } else if (auto* t = std::get_if<TextItem>(&s)) {
      t->x = W - t->x - t->width;
      t->reflected = !t->reflected;
    } else if (auto* im = std::get_if<ImageItem>(&s)) {
      im->x = W - im->x - im->width;
      im->reflected = !im->reflected;
    }
    items->emplace_back(item.color, item.info, std::move(s));
  }
  return Box(W, box.height, box.depth, std::move(items));
}

Box Engine::graphics(const GraphicsNode& node, const LayoutContext& ctx) {
  const double w = node.width ? ctx.length(*node.width) : ctx.scale();
  const std::optional<double> T =
      node.totalheight ? std::optional<double>(ctx.length(*node.totalheight)) : std::nullopt;
  // A missing height falls back to the total height, then to the width, which itself defaults to
  // one em. Depth is what the total height leaves over: a total of 3 with height 2 gives 1, and a
  // total below the height gives 0.
  const double h = node.height ? ctx.length(*node.height) : T ? *T : w;
  const double d = T ? std::max(0.0, *T - h) : 0;
  auto items = std::make_shared<std::vector<DisplayItem>>();
  items->emplace_back(std::nullopt, info(node),
                      ImageItem{false, node.src, 0, -h, w, h + d, node.alt});
  return Box(w, h, d, std::move(items));
}

Box Engine::ref(const RefNode& node, const LayoutContext& ctx) {
  auto it = options_.refLabels.find(node.name);
  std::u16string text = it == options_.refLabels.end() ? u"??" : it->second;
  // An equation reference uses the same custom form as the tags, so both look alike; without one
  // it gets plain parentheses.
  if (node.eq && result_->tagForm()) {
    auto t = std::make_shared<TextNode>(node.span, text);
    LayoutContext tc = ctx;
    tc.textMode = true;
    return formed(std::make_shared<RowNode>(node.span, std::vector<NodePtr>{t}), tc, node);
  }
  if (node.eq) text = u"(" + text + u")";
  return shapeText(text, TextFont(), ctx, info(node));
}

Box Engine::error(const MathNode& node, std::u16string raw, const LayoutContext& ctx) {
  if (raw.empty()) {
    const std::u16string& src = result_->source().text();
    // When the depth limit was hit, the source of the node is shown, cut to 64 UTF-16 units. The
    // bounds are tested because substr() throws if the start lies past the end of the text.
    if (node.span.start >= 0 && node.span.end <= static_cast<int>(src.size()) &&
        node.span.start < node.span.end && depth_ > kMaxDepth)
      raw = src.substr(node.span.start, std::min(node.span.end - node.span.start, 64));
  }
  // Keeps the error visible when there is no text to show.
  if (raw.empty()) raw.assign(1, u'?');
  return shapeText(raw, TextFont(), ctx, info(node)).decorate(std::nullopt, options_.errorColor);
}

// Lays out a symbol made of several code points. cps needs at least two entries, as cps[1] is read
// straight away.
Box Engine::composite(const SymbolNode& node, const std::vector<std::uint32_t>& cps,
                      const LayoutContext& ctx) {
  auto part = [&](std::uint32_t cp, AtomType atom) {
    // The symbol below is a local variable, so its items must not refer to it as a node; see
    // info().
    OwnNodes own(*this);
    SymbolNode s(node.span, fromCodePoint(cp), atom);
    return symbol(s, ctx);
  };
  // A base followed only by combining marks is handled by marked(). A leading U+0338, the long
  // slash overlay, is excluded because it is drawn as a real slash below.
  if (cps[1] != 0x338 && std::all_of(cps.begin() + 1, cps.end(), isCombiningMark))
    return marked(node, cps, ctx);
  if (cps.size() == 2 && cps[1] == 0x338) {
    Box base = part(cps[0], node.atom);
    Box slash = part('/', AtomType::ord);
    auto items = std::make_shared<std::vector<DisplayItem>>(*base.items);
    // The slash is centred over the base, and the width stays that of the base: 0.8 and 0.5 put
    // the slash at 0.15. If it is wider than the base, it sticks out equally on both sides.
    slash.appendItemsAt(*items, (base.width - slash.width) / 2, 0);
    return Box(base.width, std::max(base.height, slash.height), std::max(base.depth, slash.depth),
               std::move(items))
        .decorate(std::nullopt, ctx.color);
  }
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // The negative space pulls neighbouring parts together by 0.06em, so three parts come out
    // 0.12em narrower than their widths added up.
    if (i > 0) boxes.push_back(Box::space(-0.06 * ctx.scale()));
    boxes.push_back(part(cps[i], node.atom));
  }
  return Box::hbox(boxes);
}

}  // namespace zeph::latex
