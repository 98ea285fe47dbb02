/*
 * Reads HTML tags inside Markdown and says how they are to be treated. MarkdownHtml maps tag names
 * to a kind, and htmlTagAt parses one tag at a given position without needing that table.
 * matchingCloseTag and stripBlockTags build on htmlTagAt, to find the end of an element and to
 * peel wrappers off a line. Names are lower-cased both when the table is built and when a tag is
 * parsed, so lookups compare them directly.
 */
#include "markdown/markdown_html.h"

#include <functional>

namespace markdown {

bool HtmlTagSyntax::spansLines() const {
  switch (kind) {
    case HtmlTagKind::quote:
    case HtmlTagKind::codeBlock:
    case HtmlTagKind::heading:
    case HtmlTagKind::hidden:
    case HtmlTagKind::table:
    case HtmlTagKind::unorderedList:
    case HtmlTagKind::orderedList:
    case HtmlTagKind::svg:
    case HtmlTagKind::blockElement:
      return true;
    // blockContent ends up here: tags such as div are not line-spanning elements, and
    // stripBlockTags removes them from the ends of a line.
    default:
      return false;
  }
}

// Code and hidden kinds are raw whatever their flag says; the flag can make other kinds raw as
// well.
bool htmlContentIsRaw(const HtmlTagSyntax& s) {
  return s.raw || s.kind == HtmlTagKind::code || s.kind == HtmlTagKind::codeBlock ||
         s.kind == HtmlTagKind::hidden || s.kind == HtmlTagKind::svg;
}

MarkdownHtml::MarkdownHtml(std::vector<std::pair<U16, HtmlTagSyntax>> tags) {
  // emplace keeps the first entry when a name occurs twice, also when the two differ only in case.
  for (auto& [name, syntax] : tags) tags_.emplace(toLowerAscii(name), syntax);
}

const MarkdownHtml& MarkdownHtml::defaults() {
  static const MarkdownHtml table = [] {
    using K = HtmlTagKind;
    std::vector<std::pair<U16, HtmlTagSyntax>> t;
    auto add = [&](std::initializer_list<const char16_t*> names, K kind, bool raw = false) {
      for (auto* n : names) t.emplace_back(n, HtmlTagSyntax{kind, raw});
    };
    add({u"b", u"strong"}, K::bold);
    add({u"i", u"em", u"cite", u"var"}, K::italic);
    add({u"s", u"del", u"strike"}, K::strike);
    add({u"u", u"ins"}, K::underline);
    add({u"code", u"kbd", u"samp", u"tt"}, K::code);
    add({u"sup"}, K::superscript);
    add({u"sub"}, K::subscript);
    add({u"mark"}, K::highlight);
    add({u"table"}, K::table);
    add({u"ul"}, K::unorderedList);
    add({u"ol"}, K::orderedList);
    add({u"input"}, K::checkbox);
    add({u"br"}, K::lineBreak);
    add({u"img"}, K::image);
    add({u"a"}, K::link);
    add({u"hr"}, K::rule);
    add({u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"}, K::heading);
    add({u"blockquote"}, K::quote);
    add({u"pre"}, K::codeBlock);
    add({u"svg"}, K::svg, true);
    add({u"script", u"style", u"iframe", u"object", u"embed", u"noscript", u"template", u"head",
         u"title", u"meta", u"link"},
        K::hidden);
    add({u"span", u"small", u"big", u"font", u"abbr", u"q"}, K::inlineContent);
    add({u"div", u"p", u"center", u"section", u"article", u"header", u"footer", u"main", u"aside",
         u"nav", u"figure", u"figcaption", u"details", u"summary", u"body", u"html"},
        K::blockContent);
    return MarkdownHtml(std::move(t));
  }();
  return table;
}

// name must already be in lower case, as htmlTagAt delivers it. The pointer is into the table and
// lives no longer than it.
const HtmlTagSyntax* MarkdownHtml::find(U16View name) const {
  auto it = tags_.find(U16(name));
  return it == tags_.end() ? nullptr : &it->second;
}

std::vector<U16> MarkdownHtml::names() const {
  std::vector<U16> out;
  for (auto& [k, v] : tags_) out.push_back(k);
  return out;
}

size_t MarkdownHtml::hash() const {
  size_t h = tags_.size();
  for (auto& [k, v] : tags_) {  // order-independent combination
    // Doubling the kind leaves the lowest bit of that term for raw, so two entries that differ
    // only in raw hash differently.
    size_t e = std::hash<U16>()(k) * 31 + static_cast<size_t>(v.kind) * 2 + (v.raw ? 1 : 0);
    h += e * 0x9E3779B97F4A7C15ull;
  }
  return h;
}

bool isVoidTagName(U16View n) {
  static const char16_t* names[] = {u"area",  u"base",   u"br",    u"col",  u"embed",
                                    u"hr",    u"img",    u"input", u"link", u"meta",
                                    u"param", u"source", u"track", u"wbr"};
  for (auto* v : names)
    if (n == v) return true;
  return false;
}

bool ParsedHtmlTag::isVoid() const {
  return selfClosing || isVoidTagName(name);
}

namespace {
bool tagSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n';
}
}  // namespace

// Parses the tag whose '<' is at p, or returns nullopt if it is malformed or incomplete. Line ends
// are allowed inside it. end is the position just past the '>'.
std::optional<ParsedHtmlTag> htmlTagAt(U16View text, size_t p) {
  // A tag must close within 2000 units, which bounds the cost of a stray '<' in a long text. The
  // test below also guarantees that the unit after '<' can be read.
  size_t limit = std::min(text.size(), p + 2000);
  if (p >= text.size() || limit < p + 2 || text[p] != u'<') return std::nullopt;
  ParsedHtmlTag tag;
  size_t i = p + 1;
  if (text[i] == u'/') {
    tag.closing = true;
    ++i;
  }
  if (i >= limit || !isAsciiLetter(text[i])) return std::nullopt;
  size_t ns = i;
  while (i < limit && (isAsciiAlnum(text[i]) || text[i] == u'-')) ++i;
  tag.name = toLowerAscii(text.substr(ns, i - ns));
  // A closing tag may have blanks before its '>' but no attributes.
  if (tag.closing) {
    while (i < limit && tagSpace(text[i])) ++i;
    if (i < limit && text[i] == u'>') {
      tag.end = i + 1;
      return tag;
    }
    return std::nullopt;
  }
  while (true) {
    size_t ws = i;
    while (i < limit && tagSpace(text[i])) ++i;
    if (i >= limit) return std::nullopt;
    char16_t c = text[i];
    if (c == u'>') {
      tag.end = i + 1;
      return tag;
    }
    if (c == u'/') {
      if (i + 1 < limit && text[i + 1] == u'>') {
        tag.selfClosing = true;
        tag.end = i + 2;
        return tag;
      }
      return std::nullopt;
    }
    // i == ws means nothing separated this attribute from what came before, so <a
    // href="x"title="y"> is not a tag.
    if (i == ws || !(isAsciiLetter(c) || c == u'_' || c == u':')) return std::nullopt;
    size_t as = i;
    while (i < limit && (isAsciiAlnum(text[i]) || text[i] == u'_' || text[i] == u':' ||
                         text[i] == u'.' || text[i] == u'-'))
      ++i;
    U16 name = toLowerAscii(text.substr(as, i - as));
    U16 value;
    // j looks ahead for '=' while i stays behind. In <input checked disabled> the blank after
    // "checked" is thus still there to separate the next attribute.
    size_t j = i;
    while (j < limit && tagSpace(text[j])) ++j;
    if (j < limit && text[j] == u'=') {
      ++j;
      while (j < limit && tagSpace(text[j])) ++j;
      if (j >= limit) return std::nullopt;
      if (text[j] == u'"' || text[j] == u'\'') {
        char16_t q = text[j];
        size_t k = j + 1;
        while (k < limit && text[k] != q) ++k;
        if (k >= limit) return std::nullopt;
        value = U16(text.substr(j + 1, k - j - 1));
        i = k + 1;
      } else {
        // An unquoted value may contain '/', so <a href=x/> has the value "x/" and is not
        // self-closing. An empty one makes the whole tag invalid.
        size_t k = j;
        while (k < limit) {
          char16_t d = text[k];
          if (tagSpace(d) || d < 32 || d == 127 || d == u'"' || d == u'\'' || d == u'<' ||
              d == u'=' || d == u'>' || d == u'`' || isWhite(d))
            break;
          ++k;
        }
        if (k == j) return std::nullopt;
        value = U16(text.substr(j, k - j));
        i = k;
      }
    }
    // The first of several attributes with the same name wins.
    if (!findAttribute(tag.attributes, name)) tag.attributes.emplace_back(name, value);
  }
}

// Searches from a point after the opening tag and returns the closing tag's end first, then its
// start. With nested set, inner tags of the same name are paired off: in "<b>x</b>y</b>" the
// second </b> is returned, otherwise the first.
std::optional<std::pair<size_t, size_t>> matchingCloseTag(U16View text, U16View name, size_t from,
                                                          bool nested) {
  int depth = 0;
  size_t i = from;
  while (true) {
    i = text.find(u'<', i);
    if (i == U16View::npos) return std::nullopt;
    auto tag = htmlTagAt(text, i);
    if (!tag || tag->name != name || tag->selfClosing || (!nested && !tag->closing)) {
      ++i;
      continue;
    }
    if (tag->closing) {
      if (depth == 0) return std::make_pair(tag->end, i);
      --depth;
    } else if (++depth > 32) {
      return std::nullopt;
    }
    i = tag->end;
  }
}

MdAlign htmlAlign(const HtmlAttributes& attrs) {
  U16 v;
  if (auto* a = findAttribute(attrs, u"align")) v = toLowerAscii(*a);
  // The style attribute is read only when align is missing or empty. An align with an unknown
  // value gives none.
  if (v.empty()) {
    if (auto* s = findAttribute(attrs, u"style")) {
      U16 st = toLowerAscii(*s);
      size_t k = st.find(u"text-align");
      if (k != U16::npos) v = st.substr(k);
    }
  }
  if (contains(v, u"center")) return MdAlign::center;
  if (contains(v, u"right")) return MdAlign::right;
  if (contains(v, u"left")) return MdAlign::left;
  return MdAlign::none;
}

// Peels blockContent tags off both ends of a line, so "<div><b>x</b></div>" gives "<b>x</b>".
// Pairs are not checked, and "<div>x" gives "x". nullopt means nothing was removed, which differs
// from an empty result, where the line held nothing but such tags.
std::optional<U16> stripBlockTags(U16View line, const MarkdownHtml& table) {
  U16 s = trim(line);
  bool removed = false;
  auto isBlockTag = [&](const ParsedHtmlTag& t) {
    auto* syn = table.find(t.name);
    return syn && syn->kind == HtmlTagKind::blockContent;
  };
  while (!s.empty() && s[0] == u'<') {
    auto t = htmlTagAt(s, 0);
    if (!t || !isBlockTag(*t)) break;
    s = trimLeft(U16View(s).substr(t->end));
    removed = true;
  }
  while (!s.empty() && s.back() == u'>') {
    size_t lt = s.rfind(u'<');
    if (lt == U16::npos) break;
    auto t = htmlTagAt(s, lt);
    // The tag has to end exactly where the line does; otherwise the last '<' belongs to something
    // else and the text stays.
    if (!t || t->end != s.size() || !isBlockTag(*t)) break;
    s = trimRight(U16View(s).substr(0, lt));
    removed = true;
  }
  if (!removed) return std::nullopt;
  return s;
}

}  // namespace markdown
