// Text inside formulas: every run is measured by the shaper and drawn as one text item.
#include "engine_impl.h"

namespace zeph::latex {

// Measuring is left to the shaper and scaling to shapedRun, so a caller that already holds a
// ShapedText can go to shapedRun directly.
Box Engine::shapeText(const std::u16string& text, const TextFont& font, const LayoutContext& ctx,
                      const InfoPtr& inf) {
  return shapedRun(text, font, ctx, inf, shaper_->shape(text, font));
}

// Places the children side by side in one hbox; a null or empty row gives an empty box. depth_ is
// shared with textNode, so each nested group counts against kMaxDepth twice.
Box Engine::textGroup(const RowNode* row, const LayoutContext& ctx) {
  if (!row || row->items.empty()) return Box();
  DepthGuard g(depth_);
  if (depth_ > kMaxDepth) return error(*row, u"", ctx);
  std::vector<Box> boxes;
  boxes.reserve(row->items.size());
  for (const NodePtr& c : row->items) boxes.push_back(textNode(c, ctx));
  return Box::hbox(boxes);
}

Box Engine::textNode(const NodePtr& node, const LayoutContext& ctx) {
  const MathNode* n = node.get();
  if (!n) return Box();
  DepthGuard g(depth_);
  if (depth_ > kMaxDepth) return error(*n, u"", ctx);
  if (auto* t = nodeAs<TextNode>(n)) return shapeText(t->text, ctx.textFont, ctx, info(*t));
  if (auto* s = nodeAs<SymbolNode>(n)) return shapeText(s->text, ctx.textFont, ctx, info(*s));
  if (auto* v = nodeAs<VerbNode>(n)) {
    // A copy is needed because a starred node shows its spaces as visible marks, while the parsed
    // node must keep its text.
    std::u16string text = v->text;
    if (v->starred)
      for (char16_t& c : text)
        if (c == u' ') c = 0x2423;
    return shapeText(text, TextFont{TextFamily::mono}, ctx, info(*v));
  }
  if (auto* sp = nodeAs<SpaceNode>(n)) return space(*sp, ctx);
  if (auto* tg = nodeAs<TextGroupNode>(n)) return textGroup(tg->body.get(), ctx);
  if (auto* r = nodeAs<RowNode>(n)) {
    // Braces only group, so a braced row stays text. An unbraced row holds math and is set in text
    // style with textMode off.
    if (r->braced) return textGroup(r, ctx);
    LayoutContext m = ctx.withStyle(MathStyle::text);
    m.textMode = false;
    return row(r->items, m);
  }
  if (auto* st = nodeAs<StyleNode>(n)) return textGroup(st->body.get(), ctx);
  if (auto* sz = nodeAs<SizeNode>(n)) {
    // Sizes run from 1 to 11 and index the table at size - 1: size 6 gives 1.0, size 8 gives 1.44.
    // The factor replaces the current multiplier, so nested sizes do not compound. A size out of
    // range leaves the multiplier alone.
    static const double kFactors[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.44, 1.728, 2.074, 2.488};
    LayoutContext c = ctx;
    if (sz->size >= 1 && sz->size <= 11) c.sizeMultiplier = kFactors[sz->size - 1];
    return textGroup(sz->body.get(), c);
  }
  if (auto* c = nodeAs<ColorNode>(n)) {
    LayoutContext cc = ctx;
    cc.color = c->color;
    return textGroup(c->body.get(), cc);
  }
  if (auto* f = nodeAs<FontNode>(n)) return textGroup(f->body.get(), withFont(ctx, f->font));
  // A class is recorded as its bare value, other attributes as name and value: id with x becomes
  // "id:x".
  if (auto* h = nodeAs<HtmlNode>(n))
    return textNode(h->body, ctx)
        .decorate(h->attr == u"class" ? h->value : h->attr + u":" + h->value);
  if (auto* l = nodeAs<LinkNode>(n))
    return textNode(l->body, ctx).decorate(std::nullopt, std::nullopt, l->url);
  if (nodeAs<BreakNode>(n) || nodeAs<LineBreakNode>(n) || nodeAs<CellColorNode>(n)) return Box();
  LayoutContext m = ctx.withStyle(MathStyle::text);
  m.textMode = false;
  return nodeBox(node, m);
}

// Returns a changed copy, so the font ends with the group it was made for. Text commands set one
// property and keep the rest, while textnormal resets them all and emph flips italic, so a nested
// emph is upright again.
LayoutContext Engine::withFont(const LayoutContext& ctx, std::u16string_view cmd) const {
  LayoutContext c = ctx;
  TextFont& f = c.textFont;
  if (cmd == u"textrm")
    f.family = TextFamily::roman;
  else if (cmd == u"textsf")
    f.family = TextFamily::sans;
  else if (cmd == u"texttt")
    f.family = TextFamily::mono;
  else if (cmd == u"textbf")
    f.bold = true;
  else if (cmd == u"textmd")
    f.bold = false;
  else if (cmd == u"textit")
    f.italic = true, f.slanted = false;
  else if (cmd == u"textsl")
    f.slanted = true, f.italic = false;
  else if (cmd == u"textup")
    f.italic = false, f.slanted = false;
  else if (cmd == u"textsc")
    f.smallCaps = true;
  else if (cmd == u"textnormal")
    f = TextFont();
  else if (cmd == u"emph")
    f.italic = !f.italic;
  else {
    // Any other name is taken as a math font. The few with a text counterpart change the text font
    // too, so text inside them matches.
    c.mathFont = std::u16string(cmd);
    if (cmd == u"mathbf" || cmd == u"boldsymbol" || cmd == u"pmb")
      f.bold = true;
    else if (cmd == u"mathit")
      f.italic = true;
    else if (cmd == u"mathsf")
      f.family = TextFamily::sans;
    else if (cmd == u"mathtt")
      f.family = TextFamily::mono;
  }
  return c;
}

}  // namespace zeph::latex
