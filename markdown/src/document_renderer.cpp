/*
 * Renders a tree of Markdown nodes as a list of spans, in which blocks, images and formulas become
 * spans carrying BlockData. Block input goes through blockSpans, which renders each node with
 * block and puts separators between the results; inline input goes through inlineSpans. The two
 * sides call each other, because list items and quotes hold both sorts of node. Style and scope
 * travel down in MarkdownViewConfig: a node that changes them derives a copy for its children, so
 * its siblings keep the old values. Null nodes are skipped throughout.
 */
#include "markdown/document_renderer.h"

#include <algorithm>

#include "markdown/autolink.h"
#include "markdown/html_table_grid.h"
#include "markdown/markdown_html.h"
#include "markdown/source.h"

namespace markdown {

SpanStyle toSpanStyle(const TextStyleRecord& text) {
  SpanStyle s;
  s.color = text.color;
  s.fontSize = text.fontSize;
  s.weight = text.fontWeight;
  s.height = text.height;
  s.fontFamily = text.fontFamily;
  return s;
}

// An absent argument keeps the current value. The fields without a parameter, such as theme,
// scheme and latexHook, always carry over, so derived configs render with the same settings as
// their parent.
MarkdownViewConfig MarkdownViewConfig::copyWith(std::optional<SpanStyle> s,
                                                std::optional<MarkdownScope> sc,
                                                std::optional<bool> direct) const {
  MarkdownViewConfig c = *this;
  if (s) c.style = *s;
  if (sc) c.scope = *sc;
  if (direct) c.blocksRenderDirectly = *direct;
  return c;
}

bool MarkdownViewConfig::isSame(const MarkdownViewConfig& o) const {
  return style == o.style && scope == o.scope && blocksRenderDirectly == o.blocksRenderDirectly &&
         theme == o.theme && scheme == o.scheme;
}

const MarkdownViewThemeData& MarkdownViewConfig::themeData() const {
  // Static, because the function returns a reference that must stay valid when no theme is set.
  static const MarkdownViewThemeData fallback;
  return theme ? *theme : fallback;
}

namespace {

// Declared ahead because inline and block rendering are mutually recursive.
SpanList inlineSpans(const NodeList& nodes, const MarkdownViewConfig& c, bool inLinkLabel);
SpanList blockSpans(const NodeList& blocks, const MarkdownViewConfig& c, U16View separator);

SpanPtr withChildren(const SpanStyle& style, SpanList children) {
  return textSpan({}, style, std::move(children));
}

// Takes only colour and size from the current style and fixes the line height at 1.15, so the gap
// between blocks does not follow the height, weight or decoration of the surrounding text.
SpanPtr paragraphBreak(const MarkdownViewConfig& c) {
  SpanStyle s;
  s.color = c.style.color;
  s.fontSize = c.baseSize();
  s.height = 1.15;
  return textSpan(u"\n\n", s);
}

SpanPtr revealable(BlockData data) {
  return blockSpan(std::move(data), SpanKind::revealable);
}

// The block takes the style of the config passed in, so a caller that changes the style has to
// derive its config first and pass that one.
BlockData blockOf(BlockKind kind, const MarkdownViewConfig& c) {
  BlockData b;
  b.kind = kind;
  b.style = c.style;
  return b;
}

// Children with a change of style.
SpanPtr styled(const NodeList& children, const MarkdownViewConfig& c, const SpanStyle& change,
               bool inLinkLabel) {
  // The same derived config serves the wrapper and the children, so nested marks add up: italic
  // inside bold starts from the bold style.
  auto d = c.copyWith(c.style.merge(change));
  return withChildren(d.style, inlineSpans(children, d, inLinkLabel));
}

// Renders the label in link colours under the linkLabel scope. textSpans builds links whose label
// is the address text itself, and that text comes back through here to textSpans. The recursion
// therefore relies on autolinkSegments reporting no targets in the linkLabel scope, so the scope
// must be set before the children are rendered.
SpanPtr linkSpan(const MdLink& link, const MarkdownViewConfig& c) {
  const auto& theme = c.themeData();
  SpanStyle label = c.style;
  label.color = theme.linkColor;
  label.decorationColor = theme.linkColor;
  label.decoration = TextDecoration::underline;
  auto lc = c.copyWith(label, MarkdownScope::linkLabel);
  auto s = std::make_shared<Span>();
  s->kind = SpanKind::link;
  s->style = label;
  s->href = link.href;
  // A plain-text form of the label is stored beside the styled children.
  s->label = plainTextOfNodes(link.children);
  s->children = inlineSpans(link.children, lc, true);
  return s;
}

SpanPtr imageSpan(const MdImage& image, const MarkdownViewConfig& c) {
  BlockData b = blockOf(BlockKind::image, c);
  b.url = image.src;
  b.alt = image.alt;
  b.width = image.width;
  b.height = image.height;
  return blockSpan(std::move(b), SpanKind::placeholder);
}

SpanPtr scriptSpan(const NodeList& children, const MarkdownViewConfig& c, bool superscript) {
  SpanStyle small = c.style;
  // Scripts are drawn at three quarters of the base size: 16 gives 12. The block and its content
  // both use the derived config, so they agree on the size.
  small.fontSize = c.baseSize() * 0.75;
  auto d = c.copyWith(small);
  BlockData b = blockOf(superscript ? BlockKind::superscript : BlockKind::subscript, d);
  b.content = inlineSpans(children, d, false);
  return blockSpan(std::move(b), SpanKind::placeholder);
}

// Renders an HTML element that sits within text. An SVG becomes a placeholder; any other tag,
// known or not, shows its children, or its raw text when it has none.
SpanPtr htmlInline(const MdCustomBlock& node, const MarkdownViewConfig& c, bool inLinkLabel) {
  const HtmlElementData& e = node.data;
  const HtmlTagSyntax* syntax = MarkdownHtml::defaults().find(e.tag);
  if (syntax && syntax->kind == HtmlTagKind::svg) {
    BlockData b = blockOf(BlockKind::svg, c);
    b.closed = node.closed;
    b.text = e.text;
    // The span gets its own copy of the element, so it does not point into the node.
    b.element = std::make_shared<HtmlElementData>(e);
    return blockSpan(std::move(b), SpanKind::placeholder);
  }
  if (e.children.empty()) return textSpan(e.text, c.style);
  return withChildren(c.style, inlineSpans(e.children, c, inLinkLabel));
}

SpanList textSpans(const U16& text, const MarkdownViewConfig& c) {
  // A cheap test first: text that cannot hold a link skips the segmentation and becomes a single
  // span.
  if (!mayHoldLink(text)) return {textSpan(text, c.style)};
  SpanList out;
  for (auto& seg : autolinkSegments(text, c.scope)) {
    if (!seg.target) {
      out.push_back(textSpan(seg.text, c.style));
      continue;
    }
    // A detected address is wrapped in a link node with its own text as the label, so it takes the
    // same path and gets the same look as a written link.
    MdLink link({std::make_shared<MdText>(seg.text)}, *seg.target, true);
    out.push_back(linkSpan(link, c));
  }
  return out;
}

// Returns exactly one span per node; a node that yields several pieces gets a wrapper span around
// them.
SpanPtr inlineSpan(const NodePtr& node, const MarkdownViewConfig& c, bool inLinkLabel) {
  const MdNode& n = *node;
  // The inner link's children are spliced into the outer label, and its own target is dropped.
  if (inLinkLabel && n.kind == MdKind::link) {
    // A link inside a link label is not a second link.
    return withChildren(c.style,
                        inlineSpans(static_cast<const MdLink&>(n).children, c, inLinkLabel));
  }
  // With a link builder, an image in a label is shown as its Markdown source: alt "a" and source
  // "b.png" give the text "![a](b.png)".
  if (inLinkLabel && n.kind == MdKind::image && c.hasLinkBuilder) {
    const auto& img = static_cast<const MdImage&>(n);
    return textSpan(u"![" + img.alt + u"](" + img.src + u")", c.style);
  }
  // A lambda, so that the cast to MdContainer happens only in the cases whose nodes are
  // containers.
  auto children = [&]() -> const NodeList& { return static_cast<const MdContainer&>(n).children; };
  SpanStyle change;
  switch (n.kind) {
    case MdKind::lineBreak:
      return textSpan(u"\n", c.style);
    case MdKind::inlineLatex: {
      BlockData b = blockOf(BlockKind::latex, c);
      const U16& src = static_cast<const MdInlineLatex&>(n).latex;
      // The hook may rewrite the formula before it is stored. plainInto does not apply it, so
      // plain text keeps the source as written.
      b.text = c.latexHook ? c.latexHook(src) : src;
      return blockSpan(std::move(b), SpanKind::placeholder);
    }
    case MdKind::inlineCode: {
      auto s = std::make_shared<Span>();
      s->kind = SpanKind::code;
      s->text = static_cast<const MdInlineCode&>(n).text;
      s->style = c.style;
      return s;
    }
    case MdKind::underline:
      change.decoration = TextDecoration::underline;
      // The line takes the colour of the current text, so an underline inside a link label has the
      // link colour.
      change.decorationColor = c.style.color;
      return styled(children(), c, change, inLinkLabel);
    case MdKind::strike:
      change.decoration = TextDecoration::lineThrough;
      change.decorationColor = c.style.color;
      return styled(children(), c, change, inLinkLabel);
    case MdKind::italic:
      change.italic = true;
      return styled(children(), c, change, inLinkLabel);
    case MdKind::bold:
      change.weight = 700;
      return styled(children(), c, change, inLinkLabel);
    case MdKind::highlight: {
      auto h = HighlightStyle{}.resolve(c.scheme);
      change.background = h.backgroundColor;
      // The text colour changes only if the highlight style names one; otherwise the surrounding
      // colour stays.
      if (h.textColor) change.color = h.textColor;
      return styled(children(), c, change, inLinkLabel);
    }
    case MdKind::text:
      return withChildren(c.style, textSpans(static_cast<const MdText&>(n).text, c));
    case MdKind::customBlock:
      return htmlInline(static_cast<const MdCustomBlock&>(n), c, inLinkLabel);
    case MdKind::footnoteReference: {
      SpanStyle small = c.style;
      small.fontSize = c.baseSize() * 0.75;
      BlockData b = blockOf(BlockKind::footnoteReference, c.copyWith(small));
      b.text = toU16(std::to_string(static_cast<const MdFootnoteReference&>(n).number));
      return blockSpan(std::move(b), SpanKind::placeholder);
    }
    case MdKind::sourceTag: {
      const auto& t = static_cast<const MdSourceTag&>(n);
      BlockData b = blockOf(BlockKind::sourceTag, c);
      b.text = t.label;
      if (t.url) b.url = *t.url;
      return blockSpan(std::move(b), SpanKind::placeholder);
    }
    case MdKind::image:
      return imageSpan(static_cast<const MdImage&>(n), c);
    case MdKind::link:
      return linkSpan(static_cast<const MdLink&>(n), c);
    case MdKind::subscript:
      return scriptSpan(children(), c, false);
    case MdKind::superscript:
      return scriptSpan(children(), c, true);
    // Reached by block nodes in an inline position, such as a list inside an inline HTML element.
    // A single result is returned as it is; none or several are wrapped. block falls back to
    // inlineSpan in the same way, so a node kind must have a case of its own in at least one of
    // the two, or they would call each other without end.
    default: {
      SpanList blocks = blockSpans({node}, c, u"\n\n");
      if (blocks.size() == 1) return blocks[0];
      return withChildren(c.style, std::move(blocks));
    }
  }
}

SpanList inlineSpans(const NodeList& nodes, const MarkdownViewConfig& c, bool inLinkLabel) {
  SpanList out;
  out.reserve(nodes.size());
  for (const auto& n : nodes)
    if (n) out.push_back(inlineSpan(n, c, inLinkLabel));
  return out;
}

// Tells listSpans where an item's leading text ends. The kinds here match the cases of inlineSpan
// and should change together with them; an HTML element counts as inline unless its data marks it
// as a block.
bool isInlineNode(const MdNode& n) {
  switch (n.kind) {
    case MdKind::lineBreak:
    case MdKind::footnoteReference:
    case MdKind::sourceTag:
    case MdKind::image:
    case MdKind::link:
    case MdKind::inlineLatex:
    case MdKind::inlineCode:
    case MdKind::highlight:
    case MdKind::subscript:
    case MdKind::superscript:
    case MdKind::underline:
    case MdKind::strike:
    case MdKind::italic:
    case MdKind::bold:
    case MdKind::text:
      return true;
    case MdKind::customBlock:
      return !static_cast<const MdCustomBlock&>(n).data.block;
    default:
      return false;
  }
}

// Makes one block span per item, with a newline span between items. An item's content is its
// leading inline nodes followed by its nested blocks.
SpanList listSpans(const std::vector<MdListItem>& items, const MarkdownViewConfig& c, bool ordered,
                   long long start) {
  SpanList out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!out.empty()) out.push_back(textSpan(u"\n", c.style));
    NodeList lead, blocks;
    for (const auto& n : items[i].children) {
      // Once one block node has been seen, the rest go to blocks even if they are inline, which
      // keeps the order. Text, bold, list, text splits into a lead of text and bold, and blocks of
      // list and text.
      if (!n) continue;
      (blocks.empty() && isInlineNode(*n) ? lead : blocks).push_back(n);
    }
    BlockData b = blockOf(ordered ? BlockKind::orderedItem : BlockKind::bulletItem, c);
    if (ordered) {
      // An item's own number wins; otherwise it is the start plus the index, so with start 3 the
      // second item shows 4.
      long long number = items[i].number ? *items[i].number : start + static_cast<long long>(i);
      b.text = toU16(std::to_string(number));
    }
    b.content = inlineSpans(lead, c, false);
    if (!blocks.empty()) {
      // The newline parts the leading text from the nested blocks, so an item without leading text
      // does not open with an empty line.
      if (!lead.empty()) b.content.push_back(textSpan(u"\n", c.style));
      // Nested blocks are joined by a single newline, not a paragraph break, and are rendered with
      // blocksRenderDirectly off, as inside quotes.
      for (auto& s : blockSpans(blocks, c.copyWith(std::nullopt, std::nullopt, false), u"\n"))
        b.content.push_back(std::move(s));
    }
    out.push_back(revealable(std::move(b)));
  }
  return out;
}

// Builds a full rectangular grid, row by row, with the header as row 0. The widest row sets the
// column count, and shorter rows are filled up with cells that get no content: a header of two
// cells above a row of three gives the header an empty third cell.
SpanPtr tableSpan(const MdTable& t, const MarkdownViewConfig& c) {
  std::vector<const MdTableRow*> rows{&t.header};
  for (const auto& r : t.rows) rows.push_back(&r);
  size_t columns = 0;
  for (auto* r : rows) columns = std::max(columns, r->cells.size());
  // Without columns there is nothing to lay out, but the function must return a span, so it gives
  // one with empty text.
  if (columns == 0) return textSpan({}, c.style);
  BlockData b = blockOf(BlockKind::table, c);
  b.rowCount = static_cast<int>(rows.size());
  b.columnCount = static_cast<int>(columns);
  auto cellConfig = c.copyWith(std::nullopt, MarkdownScope::tableCell);
  for (size_t i = 0; i < rows.size(); ++i) {
    b.headerRows.push_back(i == 0);
    for (size_t col = 0; col < columns; ++col) {
      TableCellSpans cell;
      cell.row = static_cast<int>(i);
      cell.column = static_cast<int>(col);
      cell.isHeader = i == 0;
      // The alignment list may be shorter than the widest row; columns beyond it have no
      // alignment.
      MdAlign a = col < t.aligns.size() ? t.aligns[col] : MdAlign::none;
      cell.align = a;
      if (col < rows[i]->cells.size() && !rows[i]->cells[col].children.empty()) {
        cell.empty = false;
        cell.content = inlineSpans(rows[i]->cells[col].children, cellConfig, false);
      }
      b.cells.push_back(std::move(cell));
    }
  }
  return blockSpan(std::move(b));
}

// Unlike tableSpan, this lists only the cells that exist, each with its position and spans, so
// positions covered by a span or left open have no entry.
SpanList htmlTableSpans(const HtmlElementData& e, const MarkdownViewConfig& c) {
  HtmlTableGrid g = HtmlTableGrid::of(e);
  BlockData b = blockOf(BlockKind::htmlTable, c);
  auto cellConfig = c.copyWith(std::nullopt, MarkdownScope::tableCell);
  // The caption is not a cell, so it is rendered in the surrounding scope and stored as the
  // block's content.
  if (g.caption && !g.caption->children.empty())
    b.content = inlineSpans(g.caption->children, c, false);
  // A table without cells shrinks to a group that holds just its caption; with no caption content
  // either, it yields no spans.
  if (g.cells.empty()) {
    if (b.content.empty()) return {};
    b.kind = BlockKind::group;
    return {blockSpan(std::move(b))};
  }
  b.rowCount = g.rowCount;
  b.columnCount = g.columnCount;
  b.headerRows = g.headerRows;
  for (const auto& gc : g.cells) {
    TableCellSpans cell;
    cell.row = gc.row;
    cell.column = gc.column;
    cell.rowSpan = gc.rowSpan;
    cell.colSpan = gc.colSpan;
    cell.isHeader = gc.isHeader;
    cell.align = gc.align;
    if (!gc.element->children.empty()) {
      cell.empty = false;
      cell.content = inlineSpans(gc.element->children, cellConfig, false);
    }
    b.cells.push_back(std::move(cell));
  }
  return {blockSpan(std::move(b))};
}

SpanList htmlBlock(const MdCustomBlock& node, const MarkdownViewConfig& c) {
  const HtmlElementData& e = node.data;
  const HtmlTagSyntax* syntax = MarkdownHtml::defaults().find(e.tag);
  if (syntax && syntax->kind == HtmlTagKind::table) return htmlTableSpans(e, c);
  if (syntax && syntax->kind == HtmlTagKind::svg) {
    BlockData b = blockOf(BlockKind::svg, c);
    b.closed = node.closed;
    b.text = e.text;
    b.element = std::make_shared<HtmlElementData>(e);
    return {blockSpan(std::move(b))};
  }
  // Elements other than tables and SVG have no box of their own; their children are rendered in
  // place as blocks.
  if (!e.children.empty()) return blockSpans(e.children, c, u"\n\n");
  // Text of nothing but whitespace yields no span, and so blockSpans adds no separator for it.
  if (trimView(e.text).empty()) return {};
  return {textSpan(e.text, c.style)};
}

// Returns a list because one node can give several spans, as a list does with its items, or none,
// as a blank HTML element does.
SpanList block(const NodePtr& node, const MarkdownViewConfig& c) {
  const MdNode& n = *node;
  switch (n.kind) {
    case MdKind::paragraph:
      return inlineSpans(static_cast<const MdParagraph&>(n).children, c, false);
    case MdKind::heading: {
      const auto& h = static_cast<const MdHeading&>(n);
      const auto& theme = c.themeData();
      const TextStyleRecord* headingStyles[] = {&theme.heading1Style, &theme.heading2Style,
                                                &theme.heading3Style, &theme.heading4Style,
                                                &theme.heading5Style, &theme.heading6Style};
      // The level is used as an index into six styles, so it is clamped first: 0 becomes 1 and 9
      // becomes 6.
      int level = std::clamp(h.level, 1, 6);
      auto hc =
          c.copyWith(c.style.merge(toSpanStyle(*headingStyles[level - 1])), MarkdownScope::heading);
      // The block and its content both use the heading config, so inline text starts from the
      // merged heading style and is scanned for links in the heading scope.
      BlockData b = blockOf(BlockKind::heading, hc);
      b.level = level;
      b.content = inlineSpans(h.children, hc, false);
      return {revealable(std::move(b))};
    }
    case MdKind::blockQuote: {
      const auto& q = static_cast<const MdBlockQuote&>(n);
      auto inner = c.copyWith(std::nullopt, std::nullopt, false);
      BlockData b = blockOf(q.alert ? BlockKind::alert : BlockKind::blockQuote, c);
      if (q.alert) b.alertType = q.alert->type;
      // An alert keeps its body in its own child list, so that list is rendered in place of the
      // quote's children.
      b.content = blockSpans(q.alert ? q.alert->children : q.children, inner, u"\n\n");
      return {revealable(std::move(b))};
    }
    case MdKind::codeBlock: {
      const auto& code = static_cast<const MdCodeBlock&>(n);
      BlockData b = blockOf(BlockKind::codeBlock, c);
      b.text = code.code;
      b.language = code.language;
      b.closed = code.closed;
      return {blockSpan(std::move(b))};
    }
    case MdKind::blockLatex: {
      BlockData b = blockOf(BlockKind::latex, c);
      const U16& src = static_cast<const MdBlockLatex&>(n).latex;
      b.text = c.latexHook ? c.latexHook(src) : src;
      b.display = true;
      return {blockSpan(std::move(b))};
    }
    case MdKind::horizontalRule:
      return {blockSpan(blockOf(BlockKind::rule, c))};
    case MdKind::table:
      return {tableSpan(static_cast<const MdTable&>(n), c)};
    case MdKind::orderedList: {
      const auto& l = static_cast<const MdOrderedList&>(n);
      return listSpans(l.items, c, true, l.start);
    }
    case MdKind::unorderedList:
      return listSpans(static_cast<const MdUnorderedList&>(n).items, c, false, 1);
    case MdKind::checkbox:
    case MdKind::radio: {
      bool cb = n.kind == MdKind::checkbox;
      BlockData b = blockOf(cb ? BlockKind::checkbox : BlockKind::radio, c);
      b.checked =
          cb ? static_cast<const MdCheckbox&>(n).checked : static_cast<const MdRadio&>(n).checked;
      const NodeList& kids =
          cb ? static_cast<const MdCheckbox&>(n).children : static_cast<const MdRadio&>(n).children;
      b.content = inlineSpans(kids, c, false);
      return {revealable(std::move(b))};
    }
    // Footnotes are rebuilt as items of an ordered list and drawn by listSpans, so they look the
    // same as a numbered list.
    case MdKind::footnoteDefinitions: {
      const auto& f = static_cast<const MdFootnoteDefinitions&>(n);
      std::vector<MdListItem> items;
      for (const auto& fn : f.footnotes) {
        MdListItem item;
        item.number = fn.number;
        for (size_t i = 0; i < fn.children.size(); ++i) {
          const auto& child = fn.children[i];
          // The inline children of a leading paragraph are unpacked, so they become the item's
          // leading text and not a nested block. Later children stay as they are.
          if (i == 0 && child && child->kind == MdKind::paragraph) {
            for (const auto& k : static_cast<const MdParagraph&>(*child).children)
              item.children.push_back(k);
          } else {
            item.children.push_back(child);
          }
        }
        items.push_back(std::move(item));
      }
      // Each item already carries its footnote's number, so this start is only a fallback for
      // listSpans.
      long long start = f.footnotes.empty() ? 1 : f.footnotes[0].number;
      return listSpans(items, c, true, start);
    }
    case MdKind::customBlock:
      return htmlBlock(static_cast<const MdCustomBlock&>(n), c);
    default:
      return {inlineSpan(node, c, false)};
  }
}

// Renders blocks in order with a separator between them. The "\n\n" separator becomes a paragraph
// break with its own line height; any other text is inserted as it is in the current style.
SpanList blockSpans(const NodeList& blocks, const MarkdownViewConfig& c, U16View separator) {
  SpanList out;
  for (const auto& b : blocks) {
    if (!b) continue;
    SpanList spans = block(b, c);
    // The separator is added only if there is output on both sides. A block that renders to
    // nothing between two others therefore leaves one separator, not two.
    if (!out.empty() && !spans.empty())
      out.push_back(separator == u"\n\n" ? paragraphBreak(c) : textSpan(U16(separator), c.style));
    for (auto& s : spans) out.push_back(std::move(s));
  }
  return out;
}

// Appends the readable text of the nodes in order, adding nothing between them, so neighbouring
// blocks run together. An image gives its alt text, a formula its source and a footnote reference
// its number.
void plainInto(const NodeList& nodes, U16& out) {
  for (const auto& node : nodes) {
    if (!node) continue;
    const MdNode& n = *node;
    switch (n.kind) {
      case MdKind::text:
        out += static_cast<const MdText&>(n).text;
        break;
      case MdKind::inlineCode:
        out += static_cast<const MdInlineCode&>(n).text;
        break;
      case MdKind::inlineLatex:
        out += static_cast<const MdInlineLatex&>(n).latex;
        break;
      case MdKind::sourceTag:
        out += static_cast<const MdSourceTag&>(n).label;
        break;
      case MdKind::image:
        out += static_cast<const MdImage&>(n).alt;
        break;
      case MdKind::footnoteReference:
        out += toU16(std::to_string(static_cast<const MdFootnoteReference&>(n).number));
        break;
      case MdKind::customBlock: {
        const auto& e = static_cast<const MdCustomBlock&>(n).data;
        if (e.children.empty())
          out += e.text;
        else
          plainInto(e.children, out);
        break;
      }
      default:
        // Other kinds contribute only the text of their children, if childrenOf gives a list for
        // them.
        if (const NodeList* kids = childrenOf(n)) plainInto(*kids, out);
    }
  }
}

}  // namespace

SpanList renderDocument(const MdDocument& document, const MarkdownViewConfig& config) {
  return blockSpans(document.blocks, config, u"\n\n");
}

SpanList renderBlocks(const NodeList& blocks, const MarkdownViewConfig& config, U16View separator) {
  return blockSpans(blocks, config, separator);
}

SpanList renderInlines(const NodeList& nodes, const MarkdownViewConfig& config) {
  return inlineSpans(nodes, config, false);
}

U16 plainTextOfNodes(const NodeList& nodes) {
  U16 out;
  plainInto(nodes, out);
  return out;
}

}  // namespace markdown
