// The span tree the renderer makes of a parsed document: styled text, links, inline code and
// placeholders for the views of blocks. No toolkit types, so the tree can be dumped and tested
// headless; the view library turns it into widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "markdown/markdown_theme.h"
#include "markdown/md_node.h"
#include "markdown/text.h"

namespace markdown {

enum class TextDecoration { none, underline, lineThrough };

struct SpanStyle {
  std::optional<Color> color;
  std::optional<Color> background;
  std::optional<double> fontSize;
  std::optional<double> height;
  std::optional<int> weight;
  std::optional<bool> italic;
  std::optional<TextDecoration> decoration;
  std::optional<Color> decorationColor;
  std::optional<std::string> fontFamily;
  bool operator==(const SpanStyle&) const = default;
  // other's set fields over this style's.
  SpanStyle merge(const SpanStyle& other) const;
};

enum class SpanKind {
  text,         // own text and children
  code,         // inline code: own text, painted box behind it
  link,         // children, with a target
  placeholder,  // one inline view (formula, image, script, footnote mark, source tag, svg)
  block,        // the view of a whole block (code, display formula, rule, table, html block)
  revealable    // a block whose view is rebuilt from its (cut) content spans
};

enum class BlockKind {
  heading,
  blockQuote,
  alert,
  codeBlock,
  latex,
  rule,
  table,
  htmlTable,
  bulletItem,
  orderedItem,
  checkbox,
  radio,
  image,
  svg,
  superscript,
  subscript,
  footnoteReference,
  sourceTag,
  group  // several blocks of an HTML element
};

struct Span;
using SpanPtr = std::shared_ptr<const Span>;
using SpanList = std::vector<SpanPtr>;

struct TableCellSpans {
  int row = 0, column = 0, rowSpan = 1, colSpan = 1;
  bool isHeader = false;
  MdAlign align = MdAlign::none;
  bool empty = true;
  SpanList content;
};

// What a block or placeholder view is made of.
struct BlockData {
  BlockKind kind = BlockKind::rule;
  int level = 0;         // heading level
  bool checked = false;  // check box, radio
  bool closed = true;    // code fence, svg element
  bool display = false;  // display formula
  U16 text;              // code, formula source, marker text, footnote number, label
  U16 language;          // code fence info
  U16 url;               // image source, source tag address
  U16 alt;               // image alt text
  std::optional<double> width, height;
  MarkdownAlertType alertType = MarkdownAlertType::note;
  SpanStyle style;   // the style in force where the block stands
  SpanList content;  // revealable content, caption, script or group children
  // Tables: the grid.
  int rowCount = 0, columnCount = 0;
  std::vector<bool> headerRows;
  std::vector<TableCellSpans> cells;
  std::shared_ptr<const HtmlElementData> element;  // svg element
};

struct Span {
  SpanKind kind = SpanKind::text;
  U16 text;
  SpanStyle style;
  SpanList children;
  U16 href;                                // links
  U16 label;                               // links: the plain label text
  std::shared_ptr<const BlockData> block;  // placeholder, block, revealable
};

SpanPtr textSpan(U16 text, SpanStyle style, SpanList children = {});
SpanPtr blockSpan(BlockData data, SpanKind kind = SpanKind::block);

// A block span (block or revealable) that stands on its own line rather than inside text.
bool isBlockLevel(const Span& span);
// Concatenated text; placeholders give U+FFFC.
U16 plainTextOf(const SpanList& spans);
// A compact one-line form for tests and debugging.
std::string dumpSpans(const SpanList& spans);

}  // namespace markdown
