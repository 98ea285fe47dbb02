/*
 * Turns a document tree into HTML text, and evens out HTML so that two renderings can be compared
 * as strings. toHtml hands the top-level nodes to blocks, which passes inline content to inlines
 * and list entries to items; these call back into blocks for nested blocks. The writers all append
 * to one string, so output order is simply the order of the walk. normalizeHtml works on text
 * alone and knows nothing of the tree.
 */
#include "test_html_writer.h"

namespace mdtest {

using namespace markdown;

namespace {

// Going byte by byte through UTF-8 is sound because the four escaped characters are ASCII, and the
// bytes of a multi-byte character are all 0x80 or above, so they never match.
void escape(std::string& o, U16View t) {
  for (char c : toUtf8(t)) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '"':
        o += "&quot;";
        break;
      default:
        o += c;
    }
  }
}

// Percent-encodes the UTF-8 bytes that may not stand in a URL, then escapes the result for an
// attribute: a space becomes %20, and é, the bytes C3 A9, becomes %C3%A9.
void url(std::string& o, U16View t) {
  static const char* hex = "0123456789ABCDEF";
  std::string u = toUtf8(t);
  std::string enc;
  for (size_t i = 0; i < u.size(); ++i) {
    // Must be unsigned: the character class functions are undefined for negative values, and the
    // shift below has to give an index from 0 to 15.
    unsigned char c = u[i];
    bool keep =
        std::isalnum(c) || std::string_view("-._~!*'();:@&=+$,/?#").find(c) != std::string::npos;
    // A percent sign is kept only before two hex digits, so an existing %20 does not turn into
    // %2520, while a lone % becomes %25.
    if (c == '%' && i + 2 < u.size() + 0 && std::isxdigit((unsigned char)u[i + 1]) &&
        std::isxdigit((unsigned char)u[i + 2]))
      keep = true;
    if (keep) {
      enc += static_cast<char>(c);
    } else {
      enc += '%';
      enc += hex[c >> 4];
      enc += hex[c & 15];
    }
  }
  // An ampersand passes the encoding unchanged and still has to become &amp; inside the attribute.
  escape(o, toU16(enc));
}

void inlines(std::string& o, const NodeList& nodes);
void blocks(std::string& o, const NodeList& nodes);

// Decides whether inlines hands a node to blocks or to inlineNode. A custom block is not listed,
// so it is written by inlineNode even at the top level.
bool isBlockKind(MdKind k) {
  switch (k) {
    case MdKind::paragraph:
    case MdKind::heading:
    case MdKind::codeBlock:
    case MdKind::blockLatex:
    case MdKind::blockQuote:
    case MdKind::unorderedList:
    case MdKind::orderedList:
    case MdKind::checkbox:
    case MdKind::radio:
    case MdKind::table:
    case MdKind::footnoteDefinitions:
    case MdKind::horizontalRule:
      return true;
    default:
      return false;
  }
}

// The casts are unchecked, so a node's kind must match its real type. A kind with no case here,
// such as footnoteDefinitions, writes nothing.
void inlineNode(std::string& o, const MdNode& n) {
  auto wrap = [&](const char* tag, const NodeList& c) {
    o += std::string("<") + tag + ">";
    inlines(o, c);
    o += std::string("</") + tag + ">";
  };
  switch (n.kind) {
    case MdKind::text:
      escape(o, static_cast<const MdText&>(n).text);
      break;
    case MdKind::bold:
      wrap("strong", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::italic:
      wrap("em", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::strike:
      wrap("del", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::underline:
      wrap("u", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::superscript:
      wrap("sup", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::subscript:
      wrap("sub", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::highlight:
      wrap("mark", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::inlineCode:
      o += "<code>";
      escape(o, static_cast<const MdInlineCode&>(n).text);
      o += "</code>";
      break;
    case MdKind::inlineLatex:
      o += "<math>";
      escape(o, static_cast<const MdInlineLatex&>(n).latex);
      o += "</math>";
      break;
    case MdKind::link: {
      auto& l = static_cast<const MdLink&>(n);
      o += "<a href=\"";
      url(o, l.href);
      o += "\">";
      inlines(o, l.children);
      o += "</a>";
      break;
    }
    case MdKind::image: {
      auto& i = static_cast<const MdImage&>(n);
      o += "<img src=\"";
      url(o, i.src);
      o += "\" alt=\"";
      escape(o, i.alt);
      o += "\" />";
      break;
    }
    case MdKind::lineBreak:
      o += "<br />\n";
      break;
    case MdKind::sourceTag:
      o += "[";
      escape(o, static_cast<const MdSourceTag&>(n).label);
      o += "]";
      break;
    case MdKind::footnoteReference:
      o += "<sup>" + std::to_string(static_cast<const MdFootnoteReference&>(n).number) + "</sup>";
      break;
    case MdKind::customBlock: {
      auto& c = static_cast<const MdCustomBlock&>(n);
      o += "<" + toUtf8(c.data.tag) + ">";
      // Writes the stored source as escaped text, so markup inside the block shows up as
      // characters and not as nested tags.
      escape(o, c.source);
      o += "</" + toUtf8(c.data.tag) + ">";
      break;
    }
    default:
      break;
  }
}

void inlines(std::string& o, const NodeList& nodes) {
  for (auto& n : nodes) {
    if (isBlockKind(n->kind)) {
      // blocks takes a list, so the node is wrapped in one; this copies the pointer and not the
      // subtree.
      blocks(o, NodeList{n});
    } else if (n->kind == MdKind::blockLatex) {
      o += "<math>";
      escape(o, static_cast<const MdBlockLatex&>(n.get()[0]).latex);
      o += "</math>";
    } else {
      inlineNode(o, *n);
    }
  }
}

// Inline children at the front follow the opening tag directly. From the first block child on, the
// rest goes to blocks after a line feed, so text a with a nested list starts as <li>a, a line
// feed, then <ul>. Inline nodes that come later still work, because blocks passes kinds it does
// not handle to inlineNode.
void items(std::string& o, const std::vector<MdListItem>& list) {
  for (auto& it : list) {
    o += "<li>";
    size_t i = 0;
    NodeList lead;
    while (i < it.children.size() && !isBlockKind(it.children[i]->kind))
      lead.push_back(it.children[i++]);
    inlines(o, lead);
    if (i < it.children.size()) {
      o += "\n";
      blocks(o, NodeList(it.children.begin() + static_cast<long>(i), it.children.end()));
    }
    o += "</li>\n";
  }
}

void blocks(std::string& o, const NodeList& nodes) {
  for (auto& np : nodes) {
    const MdNode& n = *np;
    switch (n.kind) {
      case MdKind::paragraph:
        o += "<p>";
        inlines(o, static_cast<const MdParagraph&>(n).children);
        o += "</p>\n";
        break;
      case MdKind::heading: {
        auto& h = static_cast<const MdHeading&>(n);
        std::string t = "h" + std::to_string(h.level);
        o += "<" + t + ">";
        inlines(o, h.children);
        o += "</" + t + ">\n";
        break;
      }
      case MdKind::codeBlock: {
        auto& c = static_cast<const MdCodeBlock&>(n);
        o += "<pre><code";
        if (!c.language.empty()) {
          // Only the first word names the language: "py x" gives language-py. Without a space or
          // tab the search returns npos and substr keeps the whole string.
          U16 lang = c.language.substr(0, c.language.find_first_of(u" \t"));
          o += " class=\"language-";
          escape(o, lang);
          o += "\"";
        }
        o += ">";
        escape(o, c.code);
        // Non-empty code gets a closing line feed, while an empty block stays <code></code> with
        // nothing between.
        if (!c.code.empty()) o += "\n";
        o += "</code></pre>\n";
        break;
      }
      case MdKind::blockLatex:
        o += "<math display>";
        escape(o, static_cast<const MdBlockLatex&>(n).latex);
        o += "</math>\n";
        break;
      case MdKind::blockQuote:
        o += "<blockquote>\n";
        blocks(o, static_cast<const MdBlockQuote&>(n).children);
        o += "</blockquote>\n";
        break;
      case MdKind::unorderedList:
        o += "<ul>\n";
        items(o, static_cast<const MdUnorderedList&>(n).items);
        o += "</ul>\n";
        break;
      case MdKind::orderedList: {
        auto& l = static_cast<const MdOrderedList&>(n);
        o += l.start == 1 ? "<ol>\n" : "<ol start=\"" + std::to_string(l.start) + "\">\n";
        items(o, l.items);
        o += "</ol>\n";
        break;
      }
      case MdKind::horizontalRule:
        o += "<hr />\n";
        break;
      case MdKind::checkbox:
      case MdKind::radio:
        o += "<p>[x] ";
        inlines(o, *childrenOf(n));
        o += "</p>\n";
        break;
      case MdKind::table:
        o += "<table></table>\n";
        break;
      default:
        inlineNode(o, n);
        break;
    }
  }
}

}  // namespace

std::string toHtml(const MdDocument& d) {
  std::string o;
  blocks(o, d.blocks);
  return o;
}

std::string normalizeHtml(const std::string& input) {
  // Link and image titles are parsed but never kept by this dialect.
  std::string h;
  for (size_t i = 0; i < input.size(); ++i) {
    // The 8 characters compared include the leading space, so no gap stays behind. On a match i
    // moves to the closing quote and the loop steps past it; with no closing quote the text is
    // kept.
    if (input.compare(i, 8, " title=\"") == 0) {
      size_t e = input.find('"', i + 8);
      if (e != std::string::npos) {
        i = e;
        continue;
      }
    }
    h += input[i];
  }
  std::string o;
  for (size_t i = 0; i < h.size(); ++i) {
    char c = h[i];
    if (c == '\n') {
      // A line feed goes when it touches a tag or ends the text, but stays between words: <p>a,
      // line feed, b</p> is unchanged. Neighbours are looked up in h, not in the output, so of two
      // line feeds between a tag and a word just the first is dropped.
      bool beforeTag = i + 1 < h.size() && h[i + 1] == '<';
      bool afterTag = i > 0 && h[i - 1] == '>';
      if (beforeTag || afterTag || i + 1 == h.size()) continue;
    }
    o += c;
  }
  return o;
}

}  // namespace mdtest
