/*
 * Builds styled spans, classifies them and turns span trees into plain text or a readable dump. A
 * span carries its own text and children or, for the placeholder, block and revealable kinds, a
 * BlockData with nested content. The dump goes back and forth between dumpInto, which walks a list
 * of spans, and dumpBlock, which writes one block and calls dumpInto for its content or table
 * cells. Along the way the enclosing span's style is passed down, so that only differences are
 * printed.
 */
#include "markdown/render_span.h"

#include <initializer_list>
#include <string_view>

namespace markdown {

// Fields set in o win and the others keep their value from *this. An italic explicitly set to
// false counts as set, so it can turn off an inherited italic.
SpanStyle SpanStyle::merge(const SpanStyle& o) const {
  SpanStyle r = *this;
  if (o.color) r.color = o.color;
  if (o.background) r.background = o.background;
  if (o.fontSize) r.fontSize = o.fontSize;
  if (o.height) r.height = o.height;
  if (o.weight) r.weight = o.weight;
  if (o.italic) r.italic = o.italic;
  if (o.decoration) r.decoration = o.decoration;
  if (o.decorationColor) r.decorationColor = o.decorationColor;
  if (o.fontFamily) r.fontFamily = o.fontFamily;
  return r;
}

SpanPtr textSpan(U16 text, SpanStyle style, SpanList children) {
  auto s = std::make_shared<Span>();
  s->kind = SpanKind::text;
  s->text = std::move(text);
  s->style = std::move(style);
  s->children = std::move(children);
  return s;
}

SpanPtr blockSpan(BlockData data, SpanKind kind) {
  auto s = std::make_shared<Span>();
  s->kind = kind;
  // The style is copied before data is moved on the next line; afterwards data could no longer be
  // relied on. Span and block thus both carry it.
  s->style = data.style;
  s->block = std::make_shared<BlockData>(std::move(data));
  return s;
}

// The recursion looks through wrappers nested to any depth. A wrapper with text of its own, or
// with two children, is not block level, and neither is a placeholder.
bool isBlockLevel(const Span& span) {
  if (span.kind == SpanKind::revealable || span.kind == SpanKind::block) return true;
  // A text span without own text whose one child is a block stands for that block.
  return span.kind == SpanKind::text && span.text.empty() && span.children.size() == 1 &&
         isBlockLevel(*span.children[0]);
}

namespace {

void spansPlainInto(const SpanList& spans, U16& out) {
  for (const auto& s : spans) {
    switch (s->kind) {
      case SpanKind::placeholder:
      case SpanKind::block:
        // A placeholder or block counts as exactly one UTF-16 unit, the object replacement
        // character, so text a, a placeholder and text b give a length of 3.
        out += u'\uFFFC';
        break;
      case SpanKind::revealable:
        // A revealable is looked through: its content is written in place and it adds no character
        // itself.
        spansPlainInto(s->block->content, out);
        break;
      // Takes text, code and link spans; a span's own text comes before that of its children.
      default:
        out += s->text;
        spansPlainInto(s->children, out);
    }
  }
}

const char* kindName(BlockKind k) {
  switch (k) {
    case BlockKind::heading:
      return "h";
    case BlockKind::blockQuote:
      return "quote";
    case BlockKind::alert:
      return "alert";
    case BlockKind::codeBlock:
      return "code";
    case BlockKind::latex:
      return "math";
    case BlockKind::rule:
      return "hr";
    case BlockKind::table:
      return "table";
    case BlockKind::htmlTable:
      return "htable";
    case BlockKind::bulletItem:
      return "li";
    case BlockKind::orderedItem:
      return "ol";
    case BlockKind::checkbox:
      return "cb";
    case BlockKind::radio:
      return "rb";
    case BlockKind::image:
      return "img";
    case BlockKind::svg:
      return "svg";
    case BlockKind::superscript:
      return "sup";
    case BlockKind::subscript:
      return "sub";
    case BlockKind::footnoteReference:
      return "fn";
    case BlockKind::sourceTag:
      return "src";
    case BlockKind::group:
      return "group";
  }
  // Reached only by a value that has no case above.
  return "?";
}

std::string dumpQuoted(const U16& t) {
  std::string s = toUtf8(t), out = "\"";
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else
      out += c;
  }
  return out + "\"";
}

// Only what changed against the enclosing span.
std::string styleMarks(const SpanStyle& s, const SpanStyle& parent) {
  std::string m;
  // Bold starts at weight 600, and a mark is given only when the span turns it on: 700 inside 400
  // gives b, 700 inside 600 gives nothing. Turning a style off is not marked either, so upright
  // text inside italic shows no sign of it.
  auto bold = [](const SpanStyle& x) { return x.weight && *x.weight >= 600; };
  if (bold(s) && !bold(parent)) m += "b";
  if (s.italic.value_or(false) && !parent.italic.value_or(false)) m += "i";
  if (s.decoration != parent.decoration && s.decoration == TextDecoration::underline) m += "u";
  if (s.decoration != parent.decoration && s.decoration == TextDecoration::lineThrough) m += "s";
  if (s.background && s.background != parent.background) m += "h";
  return m.empty() ? "" : "[" + m + "]";
}

// Declared ahead because dumpBlock and dumpInto call each other. dumpBlock passes no parent, so
// the content of a block is compared with an empty style and shows all its marks afresh.
void dumpInto(const SpanList& spans, std::string& out, const SpanStyle& parent = {});

// Appends the pieces in order (GCC 12 warns falsely on literal + temporary string).
void put(std::string& out, std::initializer_list<std::string_view> pieces) {
  // The views often point into temporary strings made in the caller's argument list. Those live
  // until the call is over, so the pieces may be appended here but not kept.
  for (auto p : pieces) out.append(p);
}

void dumpBlock(const BlockData& b, std::string& out) {
  out += kindName(b.kind);
  switch (b.kind) {
    case BlockKind::heading:
      out += std::to_string(b.level);
      break;
    case BlockKind::orderedItem:
    case BlockKind::footnoteReference:
    case BlockKind::sourceTag:
      put(out, {" ", toUtf8(b.text)});
      break;
    case BlockKind::checkbox:
    case BlockKind::radio:
      out += b.checked ? " x" : " _";
      break;
    case BlockKind::alert:
      // Drops the 18 characters of "MarkdownAlertType." that toString puts in front, leaving a
      // name such as note.
      put(out, {" ", toString(b.alertType).substr(18)});
      break;
    case BlockKind::codeBlock:
      put(out, {" ", toUtf8(b.language), b.closed ? "" : " open", " ", dumpQuoted(b.text)});
      break;
    case BlockKind::latex:
      put(out, {b.display ? " display " : " inline ", dumpQuoted(b.text)});
      break;
    case BlockKind::image:
      put(out, {" ", toUtf8(b.url)});
      break;
    case BlockKind::table:
    case BlockKind::htmlTable:
      put(out, {" ", std::to_string(b.rowCount), "x", std::to_string(b.columnCount)});
      for (const auto& c : b.cells) {
        put(out, {" (", std::to_string(c.row), ",", std::to_string(c.column)});
        // A span is printed only when it is not 1x1, rows first: a header cell at row 0, column 1
        // that covers two rows gives (0,1 2x1 th {...}).
        if (c.rowSpan != 1 || c.colSpan != 1)
          put(out, {" ", std::to_string(c.rowSpan), "x", std::to_string(c.colSpan)});
        if (c.isHeader) out += " th";
        if (!c.empty) {
          out += " ";
          dumpInto(c.content, out);
        }
        out += ")";
      }
      break;
    default:
      break;
  }
  // Both table kinds have already written their cells above, so they are left out here.
  if (!b.content.empty() && b.kind != BlockKind::table && b.kind != BlockKind::htmlTable) {
    out += " ";
    dumpInto(b.content, out);
  }
}

void dumpInto(const SpanList& spans, std::string& out, const SpanStyle& parent) {
  out += "{";
  bool first = true;
  for (const auto& s : spans) {
    if (!first) out += " ";
    first = false;
    switch (s->kind) {
      case SpanKind::text:
        out += styleMarks(s->style, parent);
        if (!s->text.empty()) out += dumpQuoted(s->text);
        // Children are compared with this span's style, not with the parent's, so a mark is not
        // repeated at each level.
        if (!s->children.empty()) dumpInto(s->children, out, s->style);
        // An empty span still writes a pair of quotes, so it can be seen in the dump.
        if (s->text.empty() && s->children.empty()) out += "\"\"";
        break;
      case SpanKind::code:
        put(out, {"`", toUtf8(s->text), "`"});
        break;
      case SpanKind::link:
        put(out, {"link<", toUtf8(s->href), ">", styleMarks(s->style, parent)});
        dumpInto(s->children, out, s->style);
        break;
      // The three kinds below differ in their brackets: <...> for a placeholder, [...] for a block
      // and R[...] for a revealable. All of them need block to be set, as blockSpan does.
      case SpanKind::placeholder:
        out += "<";
        dumpBlock(*s->block, out);
        out += ">";
        break;
      case SpanKind::block:
        out += "[";
        dumpBlock(*s->block, out);
        out += "]";
        break;
      case SpanKind::revealable:
        out += "R[";
        dumpBlock(*s->block, out);
        out += "]";
        break;
    }
  }
  out += "}";
}

}  // namespace

U16 plainTextOf(const SpanList& spans) {
  U16 out;
  spansPlainInto(spans, out);
  return out;
}

std::string dumpSpans(const SpanList& spans) {
  std::string out;
  dumpInto(spans, out);
  return out;
}

}  // namespace markdown
