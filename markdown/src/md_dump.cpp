/*
 * Turns a tree of markdown nodes into one compact string. The two public functions hand the work
 * to list, which puts a single space between siblings and passes each one to node; node writes a
 * short tag for the kind and calls list again for nested content. The helpers all append to the
 * same string, so the order of calls is the order of the output. Text content is quoted and
 * escaped, while link targets, languages and labels are written as they are.
 */
#include "markdown/md_dump.h"

#include <charconv>
#include <cmath>

namespace markdown {

namespace {

void quoted(std::string& o, U16View s) {
  o += '"';
  // Works on UTF-8 bytes. Bytes of a multi-byte character are all 0x80 or above, so none can be
  // mistaken for a newline, quote or backslash.
  for (char c : toUtf8(s)) {
    if (c == '\n')
      o += "\\n";
    else if (c == '"' || c == '\\')
      o += '\\', o += c;
    else
      o += c;
  }
  o += '"';
}

// Declared ahead because node and list call each other.
void list(std::string& o, const NodeList& nodes);

void num(std::string& o, double v) {
  // Whole numbers lose their fraction, so 120.0 prints as 120, while 12.5 takes the other branch
  // and prints as 12.5.
  if (std::floor(v) == v)
    o += std::to_string(static_cast<long long>(v));
  else {
    char buf[32];
    // to_chars writes no terminating zero, so the text is appended as the range from buf to the
    // returned end pointer.
    o.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
}

void node(std::string& o, const MdNode& n) {
  auto group = [&](const char* name, const NodeList& c) {
    o += name;
    o += '(';
    list(o, c);
    o += ')';
  };
  // Each cast below trusts kind to name the node's real class; nothing checks it at run time. A
  // new kind needs a case here, or it leaves no trace in the dump.
  switch (n.kind) {
    case MdKind::paragraph:
      group("p", static_cast<const MdParagraph&>(n).children);
      break;
    case MdKind::heading: {
      auto& h = static_cast<const MdHeading&>(n);
      std::string name = "h";
      name += std::to_string(h.level);
      group(name.c_str(), h.children);
      break;
    }
    case MdKind::codeBlock: {
      auto& c = static_cast<const MdCodeBlock&>(n);
      o += "code";
      if (!c.language.empty()) {
        o += '[';
        o += toUtf8(c.language);
        o += ']';
      }
      // Marks a block whose closed flag is not set, between language and code, as in
      // code[dart]!open"x".
      if (!c.closed) o += "!open";
      quoted(o, c.code);
      break;
    }
    case MdKind::blockLatex:
      o += "math";
      quoted(o, static_cast<const MdBlockLatex&>(n).latex);
      break;
    case MdKind::blockQuote: {
      auto& q = static_cast<const MdBlockQuote&>(n);
      group("quote", q.children);
      if (q.alert) {
        static const char* names[] = {"note", "tip", "important", "warning", "caution"};
        // The alert follows its quote with no space, as in quote(...)!note(...). The temporary
        // string lives until group returns, so the pointer from c_str stays valid for the call.
        group((std::string("!") + names[static_cast<int>(q.alert->type)]).c_str(),
              q.alert->children);
      }
      break;
    }
    case MdKind::unorderedList:
    case MdKind::orderedList: {
      // Points at the items of either list class, so that one loop serves both. An ordered list
      // that starts at 3, with items numbered 3 and 4, gives ol3(li3(...) li4(...)).
      const std::vector<MdListItem>* items;
      if (n.kind == MdKind::orderedList) {
        auto& l = static_cast<const MdOrderedList&>(n);
        o += "ol";
        o += std::to_string(l.start);
        o += '(';
        items = &l.items;
      } else {
        o += "ul(";
        items = &static_cast<const MdUnorderedList&>(n).items;
      }
      bool first = true;
      for (auto& it : *items) {
        if (!first) o += ' ';
        first = false;
        o += "li";
        if (it.number) o += std::to_string(*it.number);
        o += '(';
        list(o, it.children);
        o += ')';
      }
      o += ')';
      break;
    }
    case MdKind::checkbox: {
      auto& c = static_cast<const MdCheckbox&>(n);
      group(c.checked ? "cb+" : "cb-", c.children);
      break;
    }
    case MdKind::radio: {
      auto& c = static_cast<const MdRadio&>(n);
      group(c.checked ? "rb+" : "rb-", c.children);
      break;
    }
    case MdKind::table: {
      auto& t = static_cast<const MdTable&>(n);
      o += "table[";
      // Indexed by the alignment's enum value, one letter per column, so the order must match the
      // enumerators.
      static const char* al[] = {"-", "l", "c", "r"};
      for (size_t i = 0; i < t.aligns.size(); ++i) o += al[static_cast<int>(t.aligns[i])];
      o += "](";
      auto row = [&](const MdTableRow& r, const char* name) {
        o += name;
        o += '(';
        for (size_t i = 0; i < r.cells.size(); ++i) {
          if (i) o += ' ';
          o += "td(";
          list(o, r.cells[i].children);
          o += ')';
        }
        o += ')';
      };
      // The header row differs from the others only in its name; its cells are written as td too,
      // as in th(td(...) td(...)) tr(...).
      row(t.header, "th");
      for (auto& r : t.rows) {
        o += ' ';
        row(r, "tr");
      }
      o += ')';
      break;
    }
    case MdKind::footnoteDefinitions: {
      o += "fns(";
      bool first = true;
      for (auto& f : static_cast<const MdFootnoteDefinitions&>(n).footnotes) {
        if (!first) o += ' ';
        first = false;
        std::string name = "fn";
        name += std::to_string(f.number);
        group(name.c_str(), f.children);
      }
      o += ')';
      break;
    }
    case MdKind::horizontalRule:
      o += "hr";
      break;
    case MdKind::customBlock: {
      auto& c = static_cast<const MdCustomBlock&>(n);
      o += '<' + toUtf8(c.data.tag);
      for (auto& [k, v] : c.data.attributes) {
        o += ' ' + toUtf8(k) + '=';
        quoted(o, v);
      }
      if (c.data.block) o += " block";
      if (!c.closed) o += " !open";
      o += ">(";
      list(o, c.data.children);
      o += ')';
      // The raw text appears only when there are no child nodes, so a block with both shows just
      // its children.
      if (c.data.children.empty() && !c.data.text.empty()) quoted(o, c.data.text);
      break;
    }
    case MdKind::text:
      quoted(o, static_cast<const MdText&>(n).text);
      break;
    // The seven kinds from bold to highlight are all read through MdContainer and differ only in
    // their tag.
    case MdKind::bold:
      group("b", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::italic:
      group("i", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::strike:
      group("s", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::underline:
      group("u", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::superscript:
      group("sup", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::subscript:
      group("sub", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::highlight:
      group("mark", static_cast<const MdContainer&>(n).children);
      break;
    case MdKind::inlineCode:
      o += '`';
      quoted(o, static_cast<const MdInlineCode&>(n).text);
      break;
    case MdKind::inlineLatex:
      o += '$';
      quoted(o, static_cast<const MdInlineLatex&>(n).latex);
      break;
    case MdKind::link: {
      auto& l = static_cast<const MdLink&>(n);
      o += l.autolink ? "a<" : "a[";
      o += toUtf8(l.href);
      o += l.autolink ? ">" : "]";
      o += '(';
      list(o, l.children);
      o += ')';
      break;
    }
    case MdKind::image: {
      auto& i = static_cast<const MdImage&>(n);
      o += "img[" + toUtf8(i.src) + ",";
      quoted(o, i.alt);
      // Either side may be missing, and the x shows which one: a width of 120 alone gives ,120x
      // and a height of 80 alone gives ,x80.
      if (i.width || i.height) {
        o += ',';
        if (i.width) num(o, *i.width);
        o += 'x';
        if (i.height) num(o, *i.height);
      }
      o += ']';
      break;
    }
    case MdKind::footnoteReference:
      o += '^';
      o += std::to_string(static_cast<const MdFootnoteReference&>(n).number);
      break;
    case MdKind::sourceTag: {
      auto& s = static_cast<const MdSourceTag&>(n);
      o += "src[" + toUtf8(s.label);
      // Tests for presence, so a url that is set but empty still leaves its comma.
      if (s.url) {
        o += ',';
        o += toUtf8(*s.url);
      }
      o += ']';
      break;
    }
    case MdKind::lineBreak:
      o += "br";
      break;
  }
}

void list(std::string& o, const NodeList& nodes) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i) o += ' ';
    node(o, *nodes[i]);
  }
}

}  // namespace

std::string dumpNodes(const NodeList& nodes) {
  std::string o;
  list(o, nodes);
  return o;
}

// Covers the document's blocks and nothing else it may hold.
std::string dumpDocument(const MdDocument& d) {
  return dumpNodes(d.blocks);
}

}  // namespace markdown
