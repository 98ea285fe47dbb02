/*
 * Defines the syntax tree a parse builds: a base node plus one derived type per kind of construct,
 * each holding its own values and child pointers. A derived type describes itself through kind(),
 * props() and slots(), and the base turns these into the child list and the printed form. Child
 * lists of rows come from an allocator bound to the arena current on the constructing thread, so
 * that arena has to be made current before nodes are built. Nodes end either by their destructor
 * or by teardown(), which lets a whole parse's memory go at once.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zeph_latex/front/node_values.h"

namespace zeph::latex {

// Named here without a definition because the code below handles arenas only by pointer and the
// teardown only by reference; code that calls into either needs its full type.
class NodeArena;
class NodeTeardown;

// Rows are made by the thousand per parse: their lists are cut from the parse's node arena
// (the arena current on this thread when the list is made or copied), from the heap otherwise.
NodeArena* currentNodeArena() noexcept;
// A block has to go back with the arena it was requested from and the same byte count. The
// allocator therefore carries its arena instead of asking for the current one at release, when
// another parse, or none, may be current.
void* nodeListAllocate(NodeArena* arena, std::size_t bytes, std::size_t align);
void nodeListDeallocate(NodeArena* arena, void* p, std::size_t bytes) noexcept;

// Ties a list to one arena for its whole storage. Move assignment and swap take the arena along
// with the buffer, so no element is moved singly. Copy assignment has no such trait and the
// default is false: the target keeps its own arena and copies the elements into it.
template <typename T>
struct NodeListAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  // Not owned. The list passes this pointer along when it releases its buffer, so a list that
  // still runs its destructor must do so while the arena exists.
  NodeArena* arena;

  // The arena is fixed when the list is constructed, not when it first grows. A list made before
  // the arena becomes current stays outside it, however many nodes are added later.
  NodeListAllocator() noexcept : arena(currentNodeArena()) {}
  // Keeps the source's arena instead of reading the current one: a container may rebind the
  // allocator to another element type, and both versions must be able to release each other's
  // blocks.
  template <typename U>
  NodeListAllocator(const NodeListAllocator<U>& other) noexcept : arena(other.arena) {}

  // The byte count must match the one deallocate computes for the same n. With 16-byte elements, n
  // = 8 requests 128 bytes here and returns 128 there. std::vector keeps n within max_size(), so
  // the product does not overflow.
  T* allocate(std::size_t n) {
    return static_cast<T*>(nodeListAllocate(arena, n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { nodeListDeallocate(arena, p, n * sizeof(T)); }
  // The empty braces run the default constructor, so a copied list belongs to the arena current on
  // the copying thread, not to the source's arena. A copy made after the parse thus does not
  // depend on that parse's memory.
  NodeListAllocator select_on_container_copy_construction() const { return {}; }
  // Two allocators are equal exactly when one may release what the other allocated. Answering true
  // for different arenas would let a vector adopt a buffer and later return it to the wrong owner.
  template <typename U>
  bool operator==(const NodeListAllocator<U>& other) const noexcept {
    return arena == other.arena;
  }
};

using NodeList = std::vector<NodePtr, NodeListAllocator<NodePtr>>;

// A property value of a node; monostate stands for none.
using PropValue =
    std::variant<std::monostate, std::u16string, bool, std::int64_t, double, Dimension, LatexColor>;
using Props = std::vector<std::pair<std::string_view, PropValue>>;
using Slots = std::vector<std::pair<std::string, NodePtr>>;

// Base of the syntax tree. Nodes are immutable once built and compared by identity.
class MathNode {
 public:
  // Most derived types inherit this constructor, so such a node starts with its span and the
  // default values of its fields. The builder fills in the rest before the node is shared.
  explicit MathNode(SourceSpan s) : span(s) {}
  // Needed because the default teardown() runs the destructor through the base, which must reach
  // the members of the derived type.
  virtual ~MathNode() = default;
  // Copying is allowed so that a changed variant can be made from a finished node, as
  // OpNode::withLimits does. Assignment is deleted because it would alter a node others may
  // already point to. The copy also takes over endKind_, so a copied symbol is still ended as a
  // symbol.
  MathNode(const MathNode&) = default;
  MathNode& operator=(const MathNode&) = delete;

  // Half-open range of positions in the source, counted in UTF-16 units: a single character read
  // at position 4 has the span from 4 to 5.
  SourceSpan span;

  // The overrides here return string literals, so the view stays valid even after the node is
  // gone.
  virtual std::string_view kind() const = 0;
  // Built anew on each call. The keys are string_views, so an override must use names that outlive
  // the returned list, such as literals. A type without an override has no properties in its dump.
  virtual Props props() const { return {}; }
  // children() is derived from this list, so a child pointer that an override leaves out is
  // invisible to code that walks the tree generically. The empty default marks a leaf.
  virtual Slots slots() const { return {}; }
  // The nodes of slots(), in order, empty slots skipped.
  std::vector<NodePtr> children() const;

  // Ends the node in place while its parse's memory goes as a whole: hands its children to
  // `t` and frees only what lies outside that memory. The default runs the destructor; a type
  // that overrides it must free every member that can keep memory of its own.
  virtual void teardown(NodeTeardown& t) noexcept;

  // One-line printed form: "(kind props slots)".
  std::u16string dump() const;
  std::u16string toString() const { return dump(); }
  // Appends to `out` without clearing it, so nested nodes can write into one string. Types that
  // hold columns, diagram cells or proof steps override it, since plain properties and slots do
  // not suit their layout.
  virtual void dumpTo(std::u16string& out) const;

 protected:
  // Calls the virtual props(), so the derived type's values are written. The null columns mean
  // that a "cols" property, if there is one, is written as it stands.
  void dumpProps(std::u16string& out) const { dumpProps(out, props(), nullptr); }
  // With `cols`, the "cols" property is written from those columns, spacer contents unquoted:
  // quoting a nested array's dump at every level would grow the text exponentially with depth.
  void dumpProps(std::u16string& out, const Props& props, const std::vector<ColumnPtr>* cols) const;
  void dumpWith(std::u16string& out, const Props& props, const std::vector<ColumnPtr>* cols) const;

  // How the teardown ends a node: symbols, the commonest leaves, without a virtual call.
  enum class EndKind : std::uint8_t { general, symbol };
  // Inherited constructors keep their access, so this one stays protected in the derived types
  // too, and only a type itself can choose how it is ended.
  MathNode(SourceSpan s, EndKind k) : span(s), endKind_(k) {}

 private:
  // Lets the teardown read endKind_ directly and pick the short way for symbols before making any
  // virtual call.
  friend class NodeTeardown;
  // A type derived from SymbolNode that keeps more memory of its own sets it back to general.
  EndKind endKind_ = EndKind::general;
};

// Writes a text in double quotes, backslashes doubled and quotes escaped.
void quoteText(std::u16string& out, std::u16string_view text);
// Shortest round-trip decimal with ".0" on whole numbers.
std::string formatReal(double v);

// An ordered sequence of nodes. Several other types hold a row as their body, so its list is the
// one given arena storage.
class RowNode : public MathNode {
 public:
  using MathNode::MathNode;
  // Moving the list in keeps its buffer and its arena: a list filled under the parse's arena is
  // adopted without reallocation.
  RowNode(SourceSpan s, NodeList c, bool b = false, bool inc = false)
      : MathNode(s), items(std::move(c)), braced(b), incomplete(inc) {}
  // A plain vector uses another allocator, so its buffer cannot be adopted. The pointers are moved
  // one by one into a new list in the current arena; the move iterators avoid copying each
  // pointer.
  RowNode(SourceSpan s, std::vector<NodePtr> c, bool b = false, bool inc = false)
      : MathNode(s),
        items(std::make_move_iterator(c.begin()), std::make_move_iterator(c.end())),
        braced(b),
        incomplete(inc) {}
  NodeList items;  // the row's children
  bool braced = false;
  bool incomplete = false;
  // The list may have been made while no arena was current and then lies on the heap, so its
  // storage has to be released here as well as its children handed over.
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "row"; }
  Props props() const override;
  Slots slots() const override;
};

// Does not inherit the base constructors: both of its own pass EndKind::symbol, which is what
// selects the teardown without a virtual call. A new constructor must do the same to keep that.
class SymbolNode : public MathNode {
 public:
  explicit SymbolNode(SourceSpan s) : MathNode(s, EndKind::symbol) {}
  SymbolNode(SourceSpan s, std::u16string t, AtomType a,
             std::optional<std::u16string> c = std::nullopt, bool v = false)
      : MathNode(s, EndKind::symbol), text(std::move(t)), atom(a), cmd(std::move(c)), variant(v) {}
  std::u16string text;
  AtomType atom = AtomType::ord;
  // None means no command was recorded, which is different from an empty string.
  std::optional<std::u16string> cmd;
  bool variant = false;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "sym"; }
  Props props() const override;
};

class TextNode : public MathNode {
 public:
  using MathNode::MathNode;
  TextNode(SourceSpan s, std::u16string t) : MathNode(s), text(std::move(t)) {}
  std::u16string text;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "text"; }
  Props props() const override;
};

class SpaceNode : public MathNode {
 public:
  using MathNode::MathNode;
  // None is distinct from a zero width, because a default Dimension already reads as 0pt.
  std::optional<Dimension> width;
  SpaceKind spaceKind = SpaceKind::fixed;
  std::optional<std::u16string> cmd;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "space"; }
  Props props() const override;
};

// A Dimension is only a number and a unit, so this node owns no further memory and the default
// teardown is enough. All three lengths start at 0pt.
class RuleNode : public MathNode {
 public:
  using MathNode::MathNode;
  Dimension width, height, shift;
  std::string_view kind() const override { return "rule"; }
  Props props() const override;
};

class VerbNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string text;
  bool starred = false;
  std::string_view kind() const override { return "verb"; }
  Props props() const override;
};

class GraphicsNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string src;
  std::optional<Dimension> width, height, totalheight;
  std::optional<std::u16string> alt;
  std::string_view kind() const override { return "graphics"; }
  Props props() const override;
};

class FracNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr num, den;
  bool hasBar = true;
  // An optional because 0pt is a possible written thickness; only the missing value can mean that
  // none was given.
  std::optional<Dimension> bar;
  std::optional<std::u16string> left, right;
  std::optional<MathStyle> style;
  bool continued = false;
  std::optional<std::u16string> align;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "frac"; }
  Props props() const override;
  Slots slots() const override;
};

// Any of the five pointers may be null. children() skips empty slots, so with a base and one
// script it gives two nodes, and the position does not tell which script the second is; use
// slots() or the fields for that.
class ScriptsNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr base, sub, sup, presub, presup;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "scripts"; }
  Slots slots() const override;
};

class SqrtNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body, index;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "sqrt"; }
  Slots slots() const override;
};

// withLimits() returns a changed copy because a finished node must stay as it is. The copy is a
// separate node, and since nodes compare by identity it is not equal to the original.
class OpNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  bool symbol = false;
  bool defaultLimits = false;
  LimitsMode limits = LimitsMode::auto_;
  std::optional<std::u16string> cmd;
  std::optional<std::u16string> smashedLimits;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "op"; }
  Props props() const override;
  Slots slots() const override;
  // A copy with another limits mode and span.
  std::shared_ptr<const OpNode> withLimits(LimitsMode mode, SourceSpan s) const;
};

class LeftRightNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::optional<std::u16string> left, right;
  RowPtr body;
  bool incomplete = false;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "leftright"; }
  Props props() const override;
  Slots slots() const override;
};

class MiddleNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string delim;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "middle"; }
  Props props() const override;
};

class DelimSizeNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string delim;
  int size = 1;
  AtomType atom = AtomType::ord;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "delimsize"; }
  Props props() const override;
};

class AccentNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr base;
  // An owned string, unlike AccentInfo::accent, which is only a view, so the node does not depend
  // on the lifetime of other text.
  std::u16string accent;
  bool stretchy = false;
  bool under = false;
  std::u16string cmd;
  double skew = 0;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "accent"; }
  Props props() const override;
  Slots slots() const override;
};

class LineNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  bool over = true;
  void teardown(NodeTeardown& t) noexcept override;
  // The type has no props(), so the kind is the one place where the dump shows which side the line
  // is on.
  std::string_view kind() const override { return over ? "overline" : "underline"; }
  Slots slots() const override;
};

class BraceNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  std::u16string brace;
  bool over = true;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "brace"; }
  Props props() const override;
  Slots slots() const override;
};

class OverUnderNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr base, over, under;
  // None cannot be replaced by AtomType::ord, which is a real class of its own.
  std::optional<AtomType> atom;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "overunder"; }
  Props props() const override;
  Slots slots() const override;
};

class ExtArrowNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string cmd;
  NodePtr above, below;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "xarrow"; }
  Props props() const override;
  Slots slots() const override;
};

class EncloseNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  // Both start at 0pt, so the value alone cannot tell an unset length from a written zero; read
  // padSet and ruleSet first.
  Dimension pad, rule;
  // The formula set them (\fboxsep, \fboxrule): an explicit 0pt holds; unset, the layout's
  // default applies.
  bool padSet = false, ruleSet = false;
  // A set, so a notation given twice is kept once and iteration follows the sorted order, not the
  // order written.
  std::set<std::u16string> notation;
  std::optional<LatexColor> bg, border;
  NodePtr to;  // drawn over the body
  std::optional<std::u16string> cmd;
  std::string_view kind() const override { return "enclose"; }
  Props props() const override;
  Slots slots() const override;
};

class PhantomNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  bool width = true, height = true;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "phantom"; }
  Props props() const override;
  Slots slots() const override;
};

class SmashNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  bool height = true, depth = true;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "smash"; }
  Props props() const override;
  Slots slots() const override;
};

// Uses the default teardown: the destructor releases both the body and the string.
class LapNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  std::u16string side;
  std::string_view kind() const override { return "lap"; }
  Props props() const override;
  Slots slots() const override;
};

class ReflectNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string command;
  NodePtr body;
  std::string_view kind() const override { return "reflect"; }
  Props props() const override;
  Slots slots() const override;
};

class RaiseNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  Dimension shift;
  double height = 0, depth = 0, width = 0;
  std::string_view kind() const override { return "raise"; }
  Props props() const override;
  Slots slots() const override;
};

class VCenterNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr body;
  std::string_view kind() const override { return "vcenter"; }
  Slots slots() const override;
};

class StyleNode : public MathNode {
 public:
  using MathNode::MathNode;
  // Always holds a value, even when `inherited` is true, so check that flag before using it.
  MathStyle style = MathStyle::text;
  RowPtr body;
  bool cramped = false;
  bool inherited = false;  // the style stays that of the surroundings
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "style"; }
  Props props() const override;
  Slots slots() const override;
};

class SizeNode : public MathNode {
 public:
  using MathNode::MathNode;
  int size = 6;  // 1 for the smallest
  RowPtr body;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "size"; }
  Props props() const override;
  Slots slots() const override;
};

class FontNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string font;
  RowPtr body;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "font"; }
  Props props() const override;
  Slots slots() const override;
};

class ColorNode : public MathNode {
 public:
  using MathNode::MathNode;
  // Has no unset state: the default is 0xFF000000, opaque black with an alpha() of 255.
  LatexColor color;
  RowPtr body;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "color"; }
  Props props() const override;
  Slots slots() const override;
};

class TextGroupNode : public MathNode {
 public:
  using MathNode::MathNode;
  RowPtr body;
  std::optional<std::u16string> cmd;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "textgroup"; }
  Props props() const override;
  Slots slots() const override;
};

class ClassNode : public MathNode {
 public:
  using MathNode::MathNode;
  AtomType atom = AtomType::ord;
  NodePtr body;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "class"; }
  Props props() const override;
  Slots slots() const override;
};

class MathChoiceNode : public MathNode {
 public:
  using MathNode::MathNode;
  NodePtr d, t, s, ss;
  // The parameter is `td` here because the usual name `t` would hide the member of that name
  // inside the function.
  void teardown(NodeTeardown& td) noexcept override;
  std::string_view kind() const override { return "mathchoice"; }
  Slots slots() const override;
};

// Keeps nodes in more than one place, under the rows and possibly the columns, so a new member
// that can hold nodes or memory has to be considered in slots(), dumpTo() and teardown() together.
class ArrayNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string env;
  ArrayKind arrayKind = ArrayKind::array;
  std::vector<ArrayRow> rows;
  std::vector<ColumnPtr> cols;
  std::vector<HLine> hlines;  // after the last row
  std::optional<std::u16string> left, right;
  std::optional<MathStyle> style;
  std::optional<double> stretch;
  bool incomplete = false;
  std::optional<std::u16string> container, pos;
  std::optional<Dimension> colsep, jot;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "array"; }
  Props props() const override;
  Slots slots() const override;
  // Writes the columns directly instead of quoting their dump as text. Quoting doubles backslashes
  // and escapes quotes, so one quote mark becomes 2 units, then 4, then 8, and over a thousand
  // after ten nested levels.
  void dumpTo(std::u16string& out) const override;

 private:
  // Takes the "cols" value from the caller so the other properties need listing only once,
  // whichever form the columns take.
  Props propsWithColumns(PropValue colsValue) const;
};

class MultiColumnNode : public MathNode {
 public:
  using MathNode::MathNode;
  int count = 1;
  std::vector<ColumnPtr> cols;
  NodePtr body;
  std::string_view kind() const override { return "multicolumn"; }
  Props props() const override;
  Slots slots() const override;
  // Has columns of its own, so it needs the same unquoted column output as an array.
  void dumpTo(std::u16string& out) const override;
};

class MultiRowNode : public MathNode {
 public:
  using MathNode::MathNode;
  int count = 1;
  NodePtr body;
  std::optional<std::u16string> pos;
  std::optional<Dimension> width, move;
  std::string_view kind() const override { return "multirow"; }
  Props props() const override;
  Slots slots() const override;
};

// A leaf: it carries a colour but no content, so the cell's nodes are not found beneath it.
class CellColorNode : public MathNode {
 public:
  using MathNode::MathNode;
  LatexColor color;
  bool row = false;  // made by \rowcolor
  std::string_view kind() const override { return "cellcolor"; }
  Props props() const override;
};

class CdArrowNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string dir;
  NodePtr a, b;
  std::string_view kind() const override { return "cdarrow"; }
  Props props() const override;
  Slots slots() const override;
};

class TagNode : public MathNode {
 public:
  using MathNode::MathNode;
  RowPtr body;
  bool starred = false;
  bool left = false;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "tag"; }
  Props props() const override;
  Slots slots() const override;
};

class RefNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string name;
  bool eq = false;
  std::string_view kind() const override { return "ref"; }
  Props props() const override;
};

class LinkNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string url;
  NodePtr body;
  std::string_view kind() const override { return "link"; }
  Props props() const override;
  Slots slots() const override;
};

class HtmlNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string attr, value;
  NodePtr body;
  std::string_view kind() const override { return "html"; }
  Props props() const override;
  Slots slots() const override;
};

class LineBreakNode : public MathNode {
 public:
  using MathNode::MathNode;
  // None means no extra gap was given, as opposed to a written 0pt.
  std::optional<Dimension> gap;
  std::string_view kind() const override { return "newline"; }
  Props props() const override;
};

class BreakNode : public MathNode {
 public:
  using MathNode::MathNode;
  int penalty = 0;
  std::u16string cmd;
  std::string_view kind() const override { return "break"; }
  Props props() const override;
};

class ErrorNode : public MathNode {
 public:
  using MathNode::MathNode;
  ErrorNode(SourceSpan s, std::u16string c, std::u16string r)
      : MathNode(s), code(std::move(c)), raw(std::move(r)) {}
  // UTF-16, whereas Diagnostic::code is a std::string, so matching a node to a diagnostic by code
  // needs a conversion.
  std::u16string code, raw;
  void teardown(NodeTeardown& t) noexcept override;
  std::string_view kind() const override { return "error"; }
  Props props() const override;
};

class IncompleteNode : public MathNode {
 public:
  using MathNode::MathNode;
  std::u16string partial;  // what was typed of an unfinished command
  std::string_view kind() const override { return "incomplete"; }
  Props props() const override;
};

class DiagramNode : public MathNode {
 public:
  using MathNode::MathNode;
  // Rows may differ in length, and columnCount() gives the longest: rows of 2, 4 and 3 cells give
  // 4. Check a row's own size before indexing it by column.
  std::vector<std::vector<NodePtr>> rows;
  std::vector<DiagramArrow> arrows;
  std::vector<std::u16string> options;
  std::optional<Dimension> rowSep, columnSep;
  bool rowSepBetweenOrigins = false, columnSepBetweenOrigins = false;
  bool incomplete = false;
  std::string_view kind() const override { return "tikzcd"; }
  Props props() const override;
  Slots slots() const override;
  void dumpTo(std::u16string& out) const override;
  // The largest number of cells in any row.
  int columnCount() const;
};

class ProofTreeNode : public MathNode {
 public:
  using MathNode::MathNode;
  // Holds the steps by value, and steps() returns pointers to them, so those pointers are valid
  // only while this node lives. For a root with premises A and B, in that order, steps() gives A,
  // B, then the root.
  std::vector<ProofStep> roots;
  bool rootAtTop = false;
  bool incomplete = false;
  std::string_view kind() const override { return "prooftree"; }
  Props props() const override;
  Slots slots() const override;
  void dumpTo(std::u16string& out) const override;
  // Every step in post-order: premises first, then the step.
  std::vector<const ProofStep*> steps() const;
};

}  // namespace zeph::latex
