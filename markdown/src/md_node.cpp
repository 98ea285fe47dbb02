/*
 * Small helpers for the node tree: shared instances of two nodes, recognition of alert markers,
 * and lookups of an attribute or a child list.
 */
#include "markdown/md_node.h"

namespace markdown {

const NodePtr& MdHorizontalRule::instance() {
  // Made once, on the first call, and kept until the program ends. It uses make_shared and not
  // newNode, so it holds no share of an arena that happens to be current then.
  static const NodePtr n = std::make_shared<MdHorizontalRule>();
  return n;
}

const NodePtr& MdLineBreak::instance() {
  static const NodePtr n = std::make_shared<MdLineBreak>();
  return n;
}

std::optional<MarkdownAlertType> alertTypeFromMarker(U16View line) {
  U16View t = trimView(line);
  // At least four characters leave room for a word of one. For [!NOTE] the size is 7, so substr(2,
  // 4) yields NOTE. The size comparison below rejects longer words such as notes.
  if (t.size() < 4 || !startsWith(t, u"[!") || t.back() != u']') return std::nullopt;
  U16View word = t.substr(2, t.size() - 3);
  static const std::pair<U16View, MarkdownAlertType> names[] = {
      {u"note", MarkdownAlertType::note},
      {u"tip", MarkdownAlertType::tip},
      {u"important", MarkdownAlertType::important},
      {u"warning", MarkdownAlertType::warning},
      {u"caution", MarkdownAlertType::caution}};
  for (auto& [n, v] : names)
    if (word.size() == n.size() && matchesIgnoringCase(word, 0, n)) return v;
  return std::nullopt;
}

// Returns the first exact match, as a pointer into attrs that is valid only as long as attrs is
// unchanged. Null means absent; an empty value still gives a pointer.
const U16* findAttribute(const HtmlAttributes& attrs, U16View name) {
  for (auto& [k, v] : attrs)
    if (k == name) return &v;
  return nullptr;
}

// Null does not mean a leaf: quotes, lists, tables and footnote definitions also reach the
// default, so a walker must handle their nested nodes itself.
const NodeList* childrenOf(const MdNode& n) {
  switch (n.kind) {
    case MdKind::paragraph:
      return &static_cast<const MdParagraph&>(n).children;
    case MdKind::heading:
      return &static_cast<const MdHeading&>(n).children;
    case MdKind::checkbox:
      return &static_cast<const MdCheckbox&>(n).children;
    case MdKind::radio:
      return &static_cast<const MdRadio&>(n).children;
    case MdKind::link:
      return &static_cast<const MdLink&>(n).children;
    case MdKind::customBlock:
      return &static_cast<const MdCustomBlock&>(n).data.children;
    case MdKind::bold:
    case MdKind::italic:
    case MdKind::strike:
    case MdKind::underline:
    case MdKind::superscript:
    case MdKind::subscript:
    case MdKind::highlight:
      return &static_cast<const MdContainer&>(n).children;
    default:
      return nullptr;
  }
}

}  // namespace markdown
