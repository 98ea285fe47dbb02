// The parsed Markdown tree: immutable node records shared read-only once built.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "markdown/text.h"

namespace markdown {

// Each piece of a parsed document is a node whose kind tells readers which derived struct to cast
// to. Nodes are held through shared pointers to const, so several trees or caches can refer to the
// same one, and child lists keep such pointers in storage drawn from a custom allocator. List
// items, table cells, footnotes and alerts are plain records inside their owning node, without a
// kind of their own. Constructors take their parts by value and move them in, storing them
// unchecked.
enum class MdKind {
  paragraph,
  heading,
  codeBlock,
  blockLatex,
  blockQuote,
  unorderedList,
  orderedList,
  checkbox,
  radio,
  table,
  footnoteDefinitions,
  horizontalRule,
  customBlock,
  text,
  bold,
  italic,
  strike,
  underline,
  superscript,
  subscript,
  highlight,
  inlineCode,
  inlineLatex,
  link,
  image,
  footnoteReference,
  sourceTag,
  lineBreak
};

struct MdNode {
  explicit MdNode(MdKind k) : kind(k) {}
  virtual ~MdNode() = default;
  // A copy through the base would keep only the kind and lose the derived fields. Deleting it also
  // rules out moves, so nodes are shared by pointer.
  MdNode(const MdNode&) = delete;
  MdNode& operator=(const MdNode&) = delete;
  // Fixed at construction, because a cast chosen by kind is valid only while it matches the real
  // type.
  const MdKind kind;
};

using NodePtr = std::shared_ptr<const MdNode>;

namespace detail {
void* allocateListStorage(std::size_t bytes);
// Receives the same byte count that was asked for at allocation. Pointer and size are all it is
// given to tell where the block came from, as the allocator holds no state.
void freeListStorage(void* p, std::size_t bytes) noexcept;
}  // namespace detail

// Storage of node lists: a list made while a tree is parsed sits with that tree's nodes and
// goes with them; elsewhere it is on the heap. Every instance is equal to every other.
template <typename T>
struct NodeListAllocator {
  using value_type = T;
  NodeListAllocator() noexcept = default;
  // Containers may rebind an allocator to another element type; there is no state to carry over.
  template <typename U>
  NodeListAllocator(const NodeListAllocator<U>&) noexcept {}
  // Turns an element count into bytes: with 16-byte shared pointers, room for 4 nodes asks for 64.
  T* allocate(std::size_t n) { return static_cast<T*>(detail::allocateListStorage(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::freeListStorage(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const NodeListAllocator<U>&) const noexcept {
    // Equality lets vectors swap or move-assign by handing over the buffer, so a block may be
    // freed by another list than the one that allocated it.
    return true;
  }
};

using NodeList = std::vector<NodePtr, NodeListAllocator<NodePtr>>;

enum class MdAlign { none, left, center, right };
// markdown_theme.h declares this enum ahead with the default underlying type; giving it another
// type here means changing both.
enum class MarkdownAlertType { note, tip, important, warning, caution };

// "[!NOTE]" and friends, any letter case, white space around allowed.
std::optional<MarkdownAlertType> alertTypeFromMarker(U16View line);

struct MdDocument {
  NodeList blocks;
};

struct MdParagraph : MdNode {
  explicit MdParagraph(NodeList c) : MdNode(MdKind::paragraph), children(std::move(c)) {}
  NodeList children;
};
struct MdHeading : MdNode {
  MdHeading(int l, NodeList c) : MdNode(MdKind::heading), level(l), children(std::move(c)) {}
  int level;
  NodeList children;
};
struct MdCodeBlock : MdNode {
  MdCodeBlock(U16 lang, U16 c, bool cl)
      : MdNode(MdKind::codeBlock), language(std::move(lang)), code(std::move(c)), closed(cl) {}
  U16 language, code;
  bool closed;
};
struct MdBlockLatex : MdNode {
  explicit MdBlockLatex(U16 l) : MdNode(MdKind::blockLatex), latex(std::move(l)) {}
  U16 latex;
};
struct MdAlert {
  MarkdownAlertType type = MarkdownAlertType::note;
  NodeList children;
};
// An ordinary quote leaves alert empty. An alert has a child list of its own, so a walk over the
// tree has to look at both lists.
struct MdBlockQuote : MdNode {
  explicit MdBlockQuote(NodeList c) : MdNode(MdKind::blockQuote), children(std::move(c)) {}
  MdBlockQuote(NodeList c, MdAlert a)
      : MdNode(MdKind::blockQuote), children(std::move(c)), alert(std::move(a)) {}
  NodeList children;
  std::optional<MdAlert> alert;
};
struct MdListItem {
  NodeList children;
  // Empty when the item carries no number, which is distinct from number 0.
  std::optional<long long> number;
};
struct MdUnorderedList : MdNode {
  explicit MdUnorderedList(std::vector<MdListItem> i)
      : MdNode(MdKind::unorderedList), items(std::move(i)) {}
  std::vector<MdListItem> items;
};
struct MdOrderedList : MdNode {
  MdOrderedList(long long s, std::vector<MdListItem> i)
      : MdNode(MdKind::orderedList), start(s), items(std::move(i)) {}
  long long start;
  std::vector<MdListItem> items;
};
struct MdCheckbox : MdNode {
  MdCheckbox(bool c, NodeList ch) : MdNode(MdKind::checkbox), checked(c), children(std::move(ch)) {}
  bool checked;
  NodeList children;
};
struct MdRadio : MdNode {
  MdRadio(bool c, NodeList ch) : MdNode(MdKind::radio), checked(c), children(std::move(ch)) {}
  bool checked;
  NodeList children;
};
struct MdTableCell {
  NodeList children;
};
struct MdTableRow {
  std::vector<MdTableCell> cells;
};
// Nothing here makes aligns, the header and the rows equally long, so check the bounds before
// indexing one by a column of another.
struct MdTable : MdNode {
  MdTable(std::vector<MdAlign> a, MdTableRow h, std::vector<MdTableRow> r)
      : MdNode(MdKind::table), aligns(std::move(a)), header(std::move(h)), rows(std::move(r)) {}
  std::vector<MdAlign> aligns;
  MdTableRow header;
  std::vector<MdTableRow> rows;
};
struct MdFootnote {
  int number;
  NodeList children;
};
struct MdFootnoteDefinitions : MdNode {
  explicit MdFootnoteDefinitions(std::vector<MdFootnote> f)
      : MdNode(MdKind::footnoteDefinitions), footnotes(std::move(f)) {}
  std::vector<MdFootnote> footnotes;
};
struct MdHorizontalRule : MdNode {
  MdHorizontalRule() : MdNode(MdKind::horizontalRule) {}
  // One shared node is enough because a rule has no fields. The constructor is public too, so
  // recognise a rule by its kind and not by this pointer.
  static const NodePtr& instance();
};

// Attributes in source order; the first occurrence of a name wins.
using HtmlAttributes = std::vector<std::pair<U16, U16>>;
// The list can hold a name twice: with width=10 followed by width=20 the answer is the 10. The
// result points to a string, so the attributes have to outlive its use.
const U16* findAttribute(const HtmlAttributes& attrs, U16View name);

struct HtmlElementData {
  U16 tag;
  HtmlAttributes attributes;
  NodeList children;
  U16 text;
  bool block = false;
};
struct MdCustomBlock : MdNode {
  MdCustomBlock(U16 t, U16 s, HtmlElementData d, bool c)
      : MdNode(MdKind::customBlock),
        type(std::move(t)),
        source(std::move(s)),
        data(std::move(d)),
        closed(c) {}
  U16 type;  // always "torvane.html"
  U16 source;
  HtmlElementData data;
  bool closed;
};

struct MdText : MdNode {
  explicit MdText(U16 t) : MdNode(MdKind::text), text(std::move(t)) {}
  U16 text;
};
// Bold, italic, strike, underline, superscript, subscript and highlight share one shape.
struct MdContainer : MdNode {
  // The kind is not checked. Pass only one of the seven named above: with MdKind::text, a reader
  // would cast this node to MdText, which is undefined behaviour.
  MdContainer(MdKind k, NodeList c) : MdNode(k), children(std::move(c)) {}
  NodeList children;
};
struct MdInlineCode : MdNode {
  explicit MdInlineCode(U16 t) : MdNode(MdKind::inlineCode), text(std::move(t)) {}
  U16 text;
};
struct MdInlineLatex : MdNode {
  explicit MdInlineLatex(U16 l) : MdNode(MdKind::inlineLatex), latex(std::move(l)) {}
  U16 latex;
};
struct MdLink : MdNode {
  MdLink(NodeList c, U16 h, bool a)
      : MdNode(MdKind::link), children(std::move(c)), href(std::move(h)), autolink(a) {}
  NodeList children;
  U16 href;
  bool autolink;
};
struct MdImage : MdNode {
  MdImage(U16 s, U16 a, std::optional<double> w, std::optional<double> h)
      : MdNode(MdKind::image), src(std::move(s)), alt(std::move(a)), width(w), height(h) {}
  U16 src, alt;
  // Independent of each other: an image may have a width and no height.
  std::optional<double> width, height;
};
struct MdFootnoteReference : MdNode {
  explicit MdFootnoteReference(int n) : MdNode(MdKind::footnoteReference), number(n) {}
  int number;
};
struct MdSourceTag : MdNode {
  MdSourceTag(U16 l, std::optional<U16> u)
      : MdNode(MdKind::sourceTag), label(std::move(l)), url(std::move(u)) {}
  U16 label;
  // No address and an empty address are different values.
  std::optional<U16> url;
};
struct MdLineBreak : MdNode {
  MdLineBreak() : MdNode(MdKind::lineBreak) {}
  static const NodePtr& instance();
};

struct MdLinkDefinition {
  U16 destination;
  std::optional<U16> title;
  // MarkdownDefinitions compares its link maps through this. A missing title and an empty one
  // count as different.
  bool operator==(const MdLinkDefinition&) const = default;
};

// Scanner results shared by the parsers.
struct ListMarker {
  int indent = 0;
  bool ordered = false;
  char16_t marker = 0;
  long long start = 0;
  int contentColumn = 0;
  U16 text;
  bool empty = false;
};

struct ParsedHtmlTag {
  U16 name;
  HtmlAttributes attributes;  // raw values
  bool closing = false;
  bool selfClosing = false;
  size_t end = 0;
  bool isVoid() const;
};

// The children a container-like node holds (inline containers, links, paragraphs, headings,
// checkboxes, radios); nullptr for other kinds.
const NodeList* childrenOf(const MdNode& node);

}  // namespace markdown
