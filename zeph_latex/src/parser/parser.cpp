// Parse entry, rows, atoms, scripts and groups, limits and recovery.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <mutex>
#include <new>
#include <unordered_set>
#include <utility>

#include "parser/environments.h"
#include "parser/latex_parser.h"
#include "parser/name_table.h"
#include "zeph_latex/front/delimiters.h"
#include "zeph_latex/macros/builtins.h"
#include "zeph_latex/macros/extensions.h"

namespace zeph::latex {

// Widens byte by byte without decoding, so one byte becomes one unit and the input has to be plain
// ASCII. The callers here pass error codes and node kinds.
std::u16string asciiText(std::string_view s) {
  return std::u16string(s.begin(), s.end());
}

// to_chars writes digits without a terminating null, so the string is built up to r.ptr. The
// longest value, -9223372036854775808, takes 20 characters, which leaves the 24-byte buffer with
// room to spare.
std::u16string numberText(long long n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::u16string(buf, r.ptr);
}

namespace {

// A parse asks for blocks of 4, 8, 16, 32 and 64 KB in turn, as it needs them: each thread
// keeps one freed block of each size for its next parse, which spares the heap a block
// allocation and release per parse and size.
constexpr std::size_t kFirstBlock = 4096;
constexpr int kKeptSizes = 5;
// A plain array of pointers has no destructor, so it can still be read while the thread's other
// thread_local objects are being destroyed. Emptying it is left to SpareBlockOwner below. A block
// is kept by the thread that frees it, which need not be the one that took it.
thread_local void* tSpareBlocks[kKeptSizes] = {};
thread_local bool tSpareGone = false;  // the thread is ending: keep nothing more
struct SpareBlockOwner {
  ~SpareBlockOwner() {
    for (void*& b : tSpareBlocks) {
      ::operator delete(b);
      b = nullptr;
    }
    // Set after the slots are emptied. An arena that dies later in the thread's shutdown finds
    // this flag in giveBlock and sends its blocks to the heap, as no owner would run again to free
    // a kept one.
    tSpareGone = true;
  }
};
thread_local SpareBlockOwner tSpareOwner;

// The slot for blocks of `bytes`, or -1 for a size that is not kept.
int spareSlot(std::size_t bytes) {
  // Not std::has_single_bit: without a popcount instruction that is a library call.
  if (bytes < kFirstBlock || (bytes & (bytes - 1)) != 0) return -1;
  // For a power of two the trailing zero count is its logarithm, so the difference numbers the
  // sizes from 0: 4096 gives 12 - 12 = 0, 65536 gives 16 - 12 = 4, and 131072 gives 5, which is
  // past the last slot and becomes -1.
  const int slot = std::countr_zero(bytes) - std::countr_zero(kFirstBlock);
  return slot < kKeptSizes ? slot : -1;
}

void* takeBlock(std::size_t bytes) {
  const int slot = spareSlot(bytes);
  // The exchange empties the slot as it hands the block out, so one block cannot go to two arenas.
  // A reused block still holds its old bytes: create and grow write the whole header again before
  // linking it.
  if (slot >= 0 && tSpareBlocks[slot]) return std::exchange(tSpareBlocks[slot], nullptr);
  return ::operator new(bytes);
}

// The size must be the one the block was taken with, since it picks the slot. A second block of a
// size whose slot is already full goes straight to the heap, so a thread keeps at most one block
// per size.
void giveBlock(void* block, std::size_t bytes) noexcept {
  const int slot = spareSlot(bytes);
  if (slot >= 0 && !tSpareBlocks[slot] && !tSpareGone) {
    (void)&tSpareOwner;  // registers the owner on this thread
    tSpareBlocks[slot] = block;
    return;
  }
  ::operator delete(block);
}

// The header keeps the block's first byte aligned for any node.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

}  // namespace

// Lays out the first block as block header, then the arena object, then free space. The object's
// size is rounded up to a multiple of the header size, so cur_ starts as well aligned as the block
// itself. The new arena has a holder count of 1, which belongs to the caller.
NodeArena* NodeArena::create() {
  static_assert(sizeof(Block) <= kBlockHeader);
  constexpr std::size_t kArenaBytes =
      (sizeof(NodeArena) + kBlockHeader - 1) / kBlockHeader * kBlockHeader;
  // Keeps the header and the arena object under a quarter of the first block, so that at least
  // three quarters of it are left for nodes.
  static_assert(kBlockHeader + kArenaBytes < kFirstBlock / 4);
  char* memory = static_cast<char*>(takeBlock(kFirstBlock));
  auto* block = reinterpret_cast<Block*>(memory);
  block->bytes = kFirstBlock;
  block->next = nullptr;
  auto* arena = new (memory + kBlockHeader) NodeArena();
  arena->blocks_ = block;
  arena->cur_ = memory + kBlockHeader + kArenaBytes;
  arena->end_ = memory + kFirstBlock;
  // The first block was already 4096 bytes, so the next one asked for by grow is 8192.
  arena->nextSize_ = 2 * kFirstBlock;
  return arena;
}

void NodeArena::destroy(NodeArena* arena) noexcept {
  // The list head is copied out before the arena's destructor runs, because the arena lies inside
  // one of these blocks. grow links new blocks at the front, so the walk goes from the newest to
  // that first block.
  Block* block = arena->blocks_;
  arena->~NodeArena();
  while (block) {
    // Read before giveBlock, which may return the block's memory, header included, to the heap.
    Block* next = block->next;
    giveBlock(block, block->bytes);
    block = next;
  }
}

void* NodeArena::grow(std::size_t size, std::size_t align) {
  // Adding the full alignment covers the worst padding, so the allocate call at the end must fit
  // in the new block and cannot come back here a second time.
  const std::size_t need = kBlockHeader + size + align;
  const std::size_t bytes = std::max(nextSize_, need);
  // Doubling stops at 64 KB: later blocks are that size unless one request needs more. Such an
  // oversized block gets exactly the bytes it needs, and spareSlot will usually refuse to keep it,
  // as the size is rarely a power of two.
  if (nextSize_ < 64 * 1024) nextSize_ *= 2;
  auto* block = static_cast<Block*>(takeBlock(bytes));
  block->bytes = bytes;
  block->next = blocks_;
  // The new block becomes the current one. Whatever was free at the end of the previous block is
  // not used again, but goes back with that block when the arena ends.
  blocks_ = block;
  cur_ = reinterpret_cast<char*>(block) + kBlockHeader;
  end_ = reinterpret_cast<char*>(block) + bytes;
  return allocate(size, align);
}

// cur_, end_ and the block list are plain fields, so threads that grow lists of a finished parse
// have to take turns. One lock serves all arenas. The share is added after the allocation
// succeeded, so a failed one leaves the count as it was.
void* NodeArena::allocateShared(std::size_t size, std::size_t align) {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  void* p = allocate(size, align);
  holders_.fetch_add(1, std::memory_order_relaxed);
  return p;
}

NodeArena* currentNodeArena() noexcept {
  return tNodeArena;
}

// Picks one of three sources: the heap without an arena, the locked path when the arena is not
// current on this thread, and the quick path with a share out of the credit otherwise. Each buffer
// cut from an arena holds one share, which nodeListDeallocate gives back.
void* nodeListAllocate(NodeArena* arena, std::size_t bytes, std::size_t align) {
  if (!arena) return ::operator new(bytes);
  if (arena != tNodeArena) return arena->allocateShared(bytes, align);
  void* p = arena->allocate(bytes, align);
  arena->retainLocal();
  return p;
}

// For an arena buffer only the share is returned. The bytes stay in their block until the last
// holder is gone, so a list that grows several times leaves its old buffers behind in the arena.
void nodeListDeallocate(NodeArena* arena, void* p, std::size_t) noexcept {
  // Unsized: clang builds do not enable sized deallocation.
  if (arena)
    arena->release();
  else
    ::operator delete(p);
}

NodePtr makeErrorNode(SourceSpan span, std::u16string code, std::u16string raw) {
  return newNode<ErrorNode>(span, std::move(code), std::move(raw));
}

// Flattened, like the other makers of common nodes: the node and its arena share are written
// inline.
[[gnu::flatten]] RowPtr makeRow(SourceSpan span, NodeList&& items, bool braced, bool incomplete) {
  return newNode<RowNode>(span, std::move(items), braced, incomplete);
}

// Copies the list, not the nodes: the new row shares its items with whoever owns the original
// list.
RowPtr makeRow(SourceSpan span, const NodeList& items, bool braced, bool incomplete) {
  return makeRow(span, NodeList(items), braced, incomplete);
}

// The row must be moved in for the in-place path to be taken: a caller that keeps its own pointer
// raises the count to 2 and gets a new row over the same items. This lets group finish a row that
// readRow built before the closing brace was known.
RowPtr reshapeRow(RowPtr row, SourceSpan span, bool braced, bool incomplete) {
  if (row.use_count() == 1) {
    // Nobody else holds the row yet: it is still ours to finish.
    auto& r = const_cast<RowNode&>(*row);
    r.span = span;
    r.braced = braced;
    r.incomplete = incomplete;
    return row;
  }
  return makeRow(span, row->items, braced, incomplete);
}

NodePtr makeIncomplete(SourceSpan span, std::u16string partial) {
  auto n = newNode<IncompleteNode>(span);
  n->partial = std::move(partial);
  return n;
}

// The span marks whether the buffer holds anything, so an empty buffer gives null instead of an
// empty text node. The text is cleared after the move because a moved-from string has no promised
// content, and the buffer is filled again later.
NodePtr TextBuffer::take() {
  if (!span) return nullptr;
  auto n = newNode<TextNode>(*span, std::move(text));
  text.clear();
  span.reset();
  return n;
}

// ---- tables of the row parser

namespace {

// Keys carry the backslash, values are font names without it, as FontNode stores them. Several
// switches share a value, such as \it and \mit. rowCommands and appendSwitchNames read this table
// too, so a new entry reaches both without further work.
const std::unordered_map<std::u16string_view, std::u16string_view>& fontSwitches() {
  static const std::unordered_map<std::u16string_view, std::u16string_view> m{
      {u"\\rm", u"mathrm"},
      {u"\\sf", u"mathsf"},
      {u"\\tt", u"mathtt"},
      {u"\\bf", u"mathbf"},
      {u"\\it", u"mathit"},
      {u"\\cal", u"mathcal"},
      {u"\\scr", u"mathscr"},
      {u"\\bbFont", u"mathbb"},
      {u"\\sl", u"textsl"},
      {u"\\sc", u"textsc"},
      {u"\\mit", u"mathit"},
      {u"\\boldmath", u"boldsymbol"},
      {u"\\unboldmath", u"mathnormal"},
      {u"\\rmfamily", u"textrm"},
      {u"\\sffamily", u"textsf"},
      {u"\\ttfamily", u"texttt"},
      {u"\\bfseries", u"textbf"},
      {u"\\mdseries", u"textmd"},
      {u"\\itshape", u"textit"},
      {u"\\slshape", u"textsl"},
      {u"\\upshape", u"textup"},
      {u"\\scshape", u"textsc"},
      {u"\\normalfont", u"textnormal"},
      {u"\\em", u"emph"}};
  return m;
}

// Looked up before fontSwitches in text mode. A switch missing here, such as \bfseries or \cal,
// falls through to the general table in switchRow and gets no textnormal wrapper.
const std::unordered_map<std::u16string_view, std::u16string_view>& textFontSwitches() {
  static const std::unordered_map<std::u16string_view, std::u16string_view> m{
      {u"\\rm", u"textrm"}, {u"\\sf", u"textsf"}, {u"\\tt", u"texttt"}, {u"\\bf", u"textbf"},
      {u"\\it", u"textit"}, {u"\\sl", u"textsl"}, {u"\\sc", u"textsc"}};
  return m;
}

const std::unordered_map<std::u16string_view, MathStyle>& styleSwitches() {
  static const std::unordered_map<std::u16string_view, MathStyle> m{
      {u"\\displaystyle", MathStyle::display},
      {u"\\textstyle", MathStyle::text},
      {u"\\scriptstyle", MathStyle::script},
      {u"\\scriptscriptstyle", MathStyle::scriptScript}};
  return m;
}

// Kept as a list so that appendSwitchNames can give the names in order from smallest to largest;
// sizeSwitches builds its lookup map from the same data. The number is what SizeNode stores as its
// size.
const std::vector<std::pair<std::u16string_view, int>>& sizeSwitchList() {
  static const std::vector<std::pair<std::u16string_view, int>> v{
      {u"\\tiny", 1},  {u"\\sixptsize", 2},  {u"\\scriptsize", 3}, {u"\\footnotesize", 4},
      {u"\\small", 5}, {u"\\normalsize", 6}, {u"\\large", 7},      {u"\\Large", 8},
      {u"\\LARGE", 9}, {u"\\huge", 10},      {u"\\Huge", 11}};
  return v;
}

const std::unordered_map<std::u16string_view, int>& sizeSwitches() {
  static const std::unordered_map<std::u16string_view, int> m(sizeSwitchList().begin(),
                                                              sizeSwitchList().end());
  return m;
}

// Keyed by a single UTF-16 unit, so a character that needs a surrogate pair cannot be listed. The
// superscript minus maps to the minus sign U+2212 and not to the ASCII hyphen; subscripts does the
// same.
const std::unordered_map<char16_t, std::u16string_view>& superscripts() {
  static const std::unordered_map<char16_t, std::u16string_view> m{
      {u'⁰', u"0"}, {u'¹', u"1"}, {u'²', u"2"}, {u'³', u"3"}, {u'⁴', u"4"}, {u'⁵', u"5"},
      {u'⁶', u"6"}, {u'⁷', u"7"}, {u'⁸', u"8"}, {u'⁹', u"9"}, {u'⁺', u"+"}, {u'⁻', u"\u2212"},
      {u'⁼', u"="}, {u'⁽', u"("}, {u'⁾', u")"}, {u'ⁿ', u"n"}, {u'ⁱ', u"i"}, {u'ᴬ', u"A"},
      {u'ᴮ', u"B"}, {u'ᴰ', u"D"}, {u'ᴱ', u"E"}, {u'ᴳ', u"G"}, {u'ᴴ', u"H"}, {u'ᴵ', u"I"},
      {u'ᴶ', u"J"}, {u'ᴷ', u"K"}, {u'ᴸ', u"L"}, {u'ᴹ', u"M"}, {u'ᴺ', u"N"}, {u'ᴼ', u"O"},
      {u'ᴾ', u"P"}, {u'ᴿ', u"R"}, {u'ᵀ', u"T"}, {u'ᵁ', u"U"}, {u'ⱽ', u"V"}, {u'ᵂ', u"W"},
      {u'ᵃ', u"a"}, {u'ᵇ', u"b"}, {u'ᶜ', u"c"}, {u'ᵈ', u"d"}, {u'ᵉ', u"e"}, {u'ᶠ', u"f"},
      {u'ᵍ', u"g"}, {u'ʰ', u"h"}, {u'ʲ', u"j"}, {u'ᵏ', u"k"}, {u'ˡ', u"l"}, {u'ᵐ', u"m"},
      {u'ᵒ', u"o"}, {u'ᵖ', u"p"}, {u'ʳ', u"r"}, {u'ˢ', u"s"}, {u'ᵗ', u"t"}, {u'ᵘ', u"u"},
      {u'ᵛ', u"v"}, {u'ʷ', u"w"}, {u'ˣ', u"x"}, {u'ʸ', u"y"}, {u'ᶻ', u"z"}, {u'ᵅ', u"α"},
      {u'ᵝ', u"β"}, {u'ᵞ', u"γ"}, {u'ᵟ', u"δ"}, {u'ᵋ', u"ε"}, {u'ᶿ', u"θ"}, {u'ᶥ', u"ι"},
      {u'ᵠ', u"φ"}, {u'ᵡ', u"χ"}};
  return m;
}

const std::unordered_map<char16_t, std::u16string_view>& subscripts() {
  static const std::unordered_map<char16_t, std::u16string_view> m{
      {u'₀', u"0"}, {u'₁', u"1"}, {u'₂', u"2"}, {u'₃', u"3"}, {u'₄', u"4"}, {u'₅', u"5"},
      {u'₆', u"6"}, {u'₇', u"7"}, {u'₈', u"8"}, {u'₉', u"9"}, {u'₊', u"+"}, {u'₋', u"\u2212"},
      {u'₌', u"="}, {u'₍', u"("}, {u'₎', u")"}, {u'ₐ', u"a"}, {u'ₑ', u"e"}, {u'ₒ', u"o"},
      {u'ₓ', u"x"}, {u'ₕ', u"h"}, {u'ₖ', u"k"}, {u'ₗ', u"l"}, {u'ₘ', u"m"}, {u'ₙ', u"n"},
      {u'ₚ', u"p"}, {u'ₛ', u"s"}, {u'ₜ', u"t"}, {u'ᵢ', u"i"}, {u'ⱼ', u"j"}, {u'ᵣ', u"r"},
      {u'ᵤ', u"u"}, {u'ᵥ', u"v"}, {u'ₔ', u"ə"}, {u'ᵦ', u"β"}, {u'ᵧ', u"γ"}, {u'ᵨ', u"ρ"},
      {u'ᵩ', u"φ"}, {u'ᵪ', u"χ"}};
  return m;
}

// \color is tested by name because it takes an argument and stands in none of the three tables.
// switchRow has to handle every name accepted here.
bool isSwitch(std::u16string_view name) {
  return fontSwitches().count(name) || styleSwitches().count(name) || sizeSwitches().count(name) ||
         name == u"\\color";
}

// Holds every command that stopsRow, misplaced, isSwitch or infixBuilder may act on in a row.
// readRow sends a control sequence outside this set straight to the atom reader, so a new stop or
// misplaced command that is not listed here would never reach its test.
const NameTable& rowCommands() {
  static const NameTable s = [] {
    std::vector<std::u16string_view> r{u"\\item",           u"\\end",     u"\\\\",    u"\\cr",
                                       u"\\tabularnewline", u"\\newline", u"\\right", u"\\middle",
                                       u"\\endgroup",       u"\\)",       u"\\]",     u"\\par",
                                       u"\\color"};
    // The table stores views, so the keys of infixCommands must stay in place for the life of the
    // program, just as the literals in the switch tables do.
    for (const auto& [k, v] : infixCommands()) r.push_back(k);
    for (const auto& [k, v] : fontSwitches()) r.push_back(k);
    for (const auto& [k, v] : styleSwitches()) r.push_back(k);
    for (const auto& [k, v] : sizeSwitches()) r.push_back(k);
    return NameTable(std::move(r));
  }();
  return s;
}

// Writes sup only when it finds a match, and the returned view points into a static table, so it
// stays valid after the token is gone. The mayBeUnicodeScript test spares most tokens the two map
// lookups.
std::optional<std::u16string_view> scriptChar(const Token& t, bool& sup) {
  if (!mayBeUnicodeScript(t)) return std::nullopt;
  if (auto it = superscripts().find(t.text[0]); it != superscripts().end()) {
    sup = true;
    return it->second;
  }
  if (auto it = subscripts().find(t.text[0]); it != subscripts().end()) {
    sup = false;
    return it->second;
  }
  return std::nullopt;
}

}  // namespace

bool isUnicodeScriptChar(const Token& t) {
  bool sup = false;
  return scriptChar(t, sup).has_value();
}

// Names of the switches and infix commands, for the definedness test and the name list.
bool isSwitchOrInfix(std::u16string_view name) {
  return isSwitch(name) || infixBuilder(name) != nullptr;
}

void appendSwitchNames(std::vector<std::u16string>& out) {
  std::vector<std::u16string> fonts;
  for (const auto& [k, v] : fontSwitches()) fonts.emplace_back(k);
  // An unordered map has no fixed iteration order, so the font names are sorted to make the list
  // come out the same each time. The styles and sizes that follow keep their order by size.
  std::sort(fonts.begin(), fonts.end());
  out.insert(out.end(), fonts.begin(), fonts.end());
  for (auto n : {u"\\displaystyle", u"\\textstyle", u"\\scriptstyle", u"\\scriptscriptstyle"})
    out.emplace_back(n);
  for (const auto& [k, v] : sizeSwitchList()) out.emplace_back(k);
  for (const auto& [k, v] : infixCommands()) out.push_back(k);
}

// ---- construction and the parse

namespace {

MacroMapPtr fallbackLayer();

}  // namespace

// The expander keeps lambdas that capture this, and the lexer borrows the text in source_. The
// parser therefore has to stay at one address, and source_ has to stay untouched until the parse
// has read its last token.
LatexParser::LatexParser(std::u16string source, const ParseOptions& options, bool asAligned)
    : options_(options),
      source_(std::move(source)),
      table_(builtinMacros(), extensionMacros(options_.extensions, options_.physics),
             fallbackLayer()),
      asAligned_(asAligned),
      shortAtoms_(shortAtomTable().data()),
      sourceAtoms_(sourceAtomTable().data()),
      rowLengths_(rowCommandLengths().data()) {
  // The user's macros go in before looksDoubled runs, because its answer depends on which names
  // are defined at that moment.
  for (const auto& [name, body] : options_.macros) table_.set(name, TokenMacro::parse(body));
  doubled_ = looksDoubled(source_.text());
  lexer_.emplace(Lexer::Borrow{}, source_.text(), true, doubled_.has_value());
  x_.emplace(
      *lexer_, table_, [this](const std::u16string& n) { return isDefined(n); },
      [this](const Diagnostic& d) { diagnostics_.push_back(d); }, options_.maxExpand,
      options_.maxTokens);
}

// Returns the span of the first doubled command, provided that every run of backslashes in the
// text has even length. For a text of two backslashes and frac{1}{2}, the run is 2, the name is
// frac and the span is 0 to 6.
std::optional<SourceSpan> LatexParser::looksDoubled(std::u16string_view text) const {
  // No scan of the whole text first: nearly every formula has a lone backslash near its start,
  // and the first odd run settles it.
  std::optional<SourceSpan> found;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  while (i < n) {
    if (text[i] != u'\\') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && text[j] == u'\\') ++j;
    const std::size_t run = j - i;
    // One odd run proves that single backslashes are in use, so it cancels an earlier find too. A
    // row break directly before a command makes a run of three and ends the search here.
    if (run % 2 == 1) return std::nullopt;
    if (run == 2 && !found) {
      std::size_t k = j;
      while (k < n && letter(text[k])) ++k;
      // Two letters or more are required because a real row break is often followed by a
      // one-letter variable. The name must also be defined, so a row break followed by an ordinary
      // word does not count.
      if (k - j >= 2 && isDefined(u"\\" + std::u16string(text.substr(j, k - j)))) {
        found = SourceSpan(static_cast<int>(i), static_cast<int>(k));
      }
    }
    i = j;
  }
  return found;
}

ParseResult LatexParser::parse() {
  // Declared before root, so root is destroyed first and gives its share back to the credit while
  // the arena is still current. The result takes its own share before this scope settles and
  // releases.
  NodeArenaScope arena;
  table_.beginGroup();
  struct CloseGroup {
    MacroTable& t;
    ~CloseGroup() { t.endGroup(); }
  };
  RowPtr root;
  {
    // Closes the macro group on the way out even if reading throws. Definitions made by the
    // formula end here and do not outlast the parse.
    CloseGroup close{table_};
    if (doubled_) {
      diagnostics_.push_back(
          Diagnostic{"doubledBackslashes",
                     u"Every backslash is doubled (\\\\frac); read as single backslashes",
                     *doubled_, Severity::warning});
    }
    if (asAligned_) {
      root = alignedRoot();
    } else {
      root = readRow(Stops{});
    }
    // A limit ends the reading early but keeps the tree built so far. The error node is added at
    // the end of a copy of the items, since the nodes of a finished row are const.
    if (limitHit_) {
      NodeList items = root->items;
      items.push_back(makeErrorNode(limitHit_->span, asciiText(limitHit_->code), u""));
      root = makeRow(root->span, std::move(items));
    }
  }
  // misplaced met a top-level & and asked for a fresh start. The second parser reads the original
  // input again, and the findings of this pass are dropped with it. It cannot ask for another
  // retry, as misplaced tests asAligned_ first.
  if (retryAligned_) {
    LatexParser again(source_.input(), options_, true);
    return again.parse();
  }
  std::optional<TagForm> form = tagForm_;
  // The parser ends with this result: its source and findings move over.
  return ParseResult(std::move(source_), root, std::move(diagnostics_), std::move(pendingTag_),
                     std::move(form), arena.arena());
}

ParseResult parseLatex(std::u16string source, const ParseOptions& options) {
  try {
    LatexParser parser(std::move(source), options);
    return parser.parse();
  } catch (const std::exception&) {
    // A fault of our own must not take the caller down; the formula shows as empty.
    SourceText empty(u"");
    // The source has been moved into the failed parser, so the result carries an empty text. No
    // arena is passed, which makes the destructor return at once and lets the row go in the
    // ordinary way.
    return ParseResult(empty, makeRow(SourceSpan(0, 0), {}),
                       {Diagnostic{"internalError", u"The formula could not be read",
                                   SourceSpan(0, 0), Severity::error}},
                       nullptr, std::nullopt);
  }
}

// ---- results

namespace {

// Takes the share that the result holds for its whole life, on top of those held by the nodes.
// ArenaShare gives it back. Null passes through for results made without an arena.
NodeArena* shareOf(NodeArena* arena) {
  if (arena) arena->retainShared();
  return arena;
}

}  // namespace

ParseResult::ParseResult(SourceText source, RowPtr root, std::vector<Diagnostic> diagnostics,
                         std::shared_ptr<const TagNode> tag, std::optional<TagForm> tagForm,
                         NodeArena* arena)
    : arena_(shareOf(arena)),
      source_(std::move(source)),
      root_(std::move(root)),
      diagnostics_(std::move(diagnostics)),
      tag_(std::move(tag)),
      tagForm_(std::move(tagForm)) {}

ParseResult::~ParseResult() {
  if (!arena_) return;
  // With the arena current, the nodes cut from it give their shares back without an atomic
  // operation each; nodes of other arenas and nodes kept elsewhere are not affected.
  NodeArena* saved = tNodeArena;
  // The previous arena is saved and restored because a result may die while another parse is
  // running on the same thread.
  tNodeArena = arena_.get();
  NodeTeardown teardown(arena_.get());
  teardown.drop(root_);
  teardown.drop(tag_);
  if (tagForm_) {
    teardown.drop(tagForm_->left);
    teardown.drop(tagForm_->right);
  }
  tagForm_.reset();
  // Nodes ended in place did not release their shares one by one, so their number goes into the
  // credit here. settle then takes the credit off the shared count in one step. The result's own
  // share is still held, so that step cannot bring the count to zero.
  arena_->giveBack(teardown.ended());
  tNodeArena = saved;
  arena_->settle();
}

void ParseResult::ArenaShare::operator()(NodeArena* arena) const noexcept {
  arena->release();
}

bool ParseResult::hasErrors() const {
  return std::any_of(diagnostics_.begin(), diagnostics_.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::error; });
}

// Builds ids from kind, start offset and depth, as in text@4:1. A second node with the same three
// gets text@4:1#2. An id thus depends on the visit order among equal bases, and changing the
// traversal would change ids.
void ParseResult::assignIds() const {
  ids_ = std::make_unique<std::unordered_map<const MathNode*, std::u16string>>();
  std::unordered_map<std::u16string, int> counts;
  // Explicit stack: node, depth; children pushed in reverse so the visit order is preorder.
  std::vector<std::pair<const MathNode*, int>> stack;
  auto visitTree = [&](const MathNode* top) {
    stack.emplace_back(top, 0);
    while (!stack.empty()) {
      auto [node, d] = stack.back();
      stack.pop_back();
      std::u16string base =
          asciiText(node->kind()) + u"@" + numberText(node->span.start) + u":" + numberText(d);
      int& c = counts[base];
      ++c;
      if (c > 1) base += u"#" + numberText(c);
      // emplace does not overwrite, so a node reachable by two paths keeps the id of its first
      // visit.
      ids_->emplace(node, std::move(base));
      auto kids = node->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(it->get(), d + 1);
    }
  };
  if (root_) visitTree(root_.get());
  // Visited after the root with the same counts, so the presence of a tag does not alter any id in
  // the main tree.
  if (tag_) visitTree(tag_.get());
}

// The map is filled at the first request, so results that are never asked for ids pay nothing.
// Lookup is by address: an equal copy of a node is not found.
NodeIdLookup ParseResult::idOf(const MathNode& node) const {
  if (!ids_) assignIds();
  auto it = ids_->find(&node);
  if (it == ids_->end()) return NodeIdLookup{std::nullopt, "node is not part of this tree"};
  return NodeIdLookup{it->second, {}};
}

// ---- token access

const Token& LatexParser::peekSlow() {
  // After a limit or a retry request, each peek gives an end token. The nested readers then see
  // the end of input and return by their normal paths, with no exception passing through them.
  // end_ is a member so that the returned reference stays valid.
  if (!aborted_) {
    try {
      return x_->peek();
    } catch (const LimitExceeded& limit) {
      abort(limit);
    }
  }
  end_ = endToken();
  return end_;
}

Token LatexParser::popSlow() {
  if (aborted_) return endToken();
  try {
    return x_->pop();
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return endToken();
  }
}

void LatexParser::dropSlow() {
  if (aborted_) return;
  try {
    x_->drop();
  } catch (const LimitExceeded& limit) {
    abort(limit);
  }
}

void LatexParser::skipSpaces() {
  while (peek().kind == TokenKind::space) drop();
}

// ---- rows

const std::array<std::uint64_t, 128>& rowCommandLengths() {
  static const auto lengths = [] {
    std::array<std::uint64_t, 128> bits{};
    // Sets one bit for each name length, filed under the unit after the backslash: \end sets bit 4
    // in the entry for e. A set bit is only a hint, as \eta has the same lead and length, so a
    // full comparison is still needed. Lengths of 63 and more share the top bit.
    for (std::u16string_view n : rowCommands().names())
      if (n.size() >= 2)
        bits[n[1] & 127] |= std::uint64_t(1) << std::min<std::size_t>(n.size(), 63);
    return bits;
  }();
  return lengths;
}

bool LatexParser::isRowCommandName(std::u16string_view name) {
  return rowCommands().contains(name);
}

namespace {

// The single code unit of a one-unit token text, or 0.
char16_t soleUnit(const Token& t) {
  return t.text.size() == 1 ? t.text[0] : char16_t(0);
}

// The unit after the backslash of a control sequence (names are looked at by it first).
char16_t nameLead(std::u16string_view n) {
  return n.size() >= 2 ? n[1] : char16_t(0);
}

// A cheaper test than a dynamic cast; no node type derives from TextNode.
const TextNode* asText(const NodePtr& n) {
  return n && n->kind() == "text" ? static_cast<const TextNode*>(n.get()) : nullptr;
}

// A character token that stops no row under `s` and is never a misplaced token.
bool plainCharacter(const Token& t, const Stops& s) {
  if (t.kind != TokenKind::character) return false;
  if (t.noexpand) return true;
  // With a stop character set, no character counts as plain, so each one goes through the full
  // comparison in stopsRow.
  if (!s.stopChar.empty()) return false;
  switch (soleUnit(t)) {
    case u'}':
    case u'&':
    case u']':
    case u'$':
      return false;
    default:
      return true;
  }
}

}  // namespace

// Only tells whether the row ends at the token, which stays in place for the caller to take. Every
// stop but the end of input depends on a field of s, so the same & ends a table cell but is
// reported as misplaced in a braced group.
bool LatexParser::stopsRow(const Token& t, const Stops& s) const {
  if (t.kind == TokenKind::eof) return true;
  if (t.kind == TokenKind::character && t.noexpand) return false;
  if (t.isControl()) {
    const std::u16string_view n = t.text;
    // Branching on the first letter avoids comparing against every name. Names under grouped leads
    // are tested together, so a new stop needs its own lead among the cases as well as the
    // comparison.
    switch (nameLead(n)) {
      case u'i':
        return n == u"\\item" && s.untilItem;
      case u'e':
        if (n == u"\\end") return s.untilCell || s.untilItem;
        return n == u"\\endgroup" && s.untilEndgroup;
      case u'\\':
      case u'c':
      case u't':
        return (n == u"\\\\" || n == u"\\cr" || n == u"\\tabularnewline") && s.untilCell;
      case u'r':
      case u'm':
        return (n == u"\\right" || n == u"\\middle") && s.untilRight;
      case u')':
      case u']':
        return (n == u"\\)" || n == u"\\]") && !s.closer.empty() && s.closer == n;
      default:
        return false;
    }
  }
  if (t.kind != TokenKind::character) return false;
  switch (soleUnit(t)) {
    case u'}':
      return s.untilBrace;
    case u'&':
      return s.untilCell;
    case u']':
      return s.untilBracket;
    case u'$':
      return s.closer == u"$";
    default:
      return !s.stopChar.empty() && t.text == s.stopChar;
  }
}

// Tokens that cannot begin a script argument, whatever the enclosing row stops at. The caller
// reports the missing argument and leaves the token, so in {x^} the brace still closes its group.
bool LatexParser::stopsArgument(const Token& t) {
  if (t.kind == TokenKind::character) {
    if (t.noexpand) return false;
    const char16_t c = soleUnit(t);
    return c == u'}' || c == u'&' || c == u'^' || c == u'_';
  }
  if (!t.isControl()) return false;
  const std::u16string_view n = t.text;
  switch (nameLead(n)) {
    case u'\\':
    case u'c':
    case u'e':
    case u'r':
    case u'm':
      return n == u"\\\\" || n == u"\\cr" || n == u"\\end" || n == u"\\right" || n == u"\\middle" ||
             n == u"\\endgroup";
    default:
      return false;
  }
}

std::pair<RowPtr, Token> LatexParser::parseRow(const Stops& stops, bool braced) {
  RowPtr row = readRow(stops, braced);
  // Copied, because rowEnding_ points at a token slot that the next read may overwrite.
  return {std::move(row), *rowEnding_};
}

RowPtr LatexParser::readRow(const Stops& stops, bool braced) {
  struct Restore {
    const Stops*& slot;
    const Stops* saved;
    ~Restore() { slot = saved; }
  } restore{stops_, stops_};
  // Publishes the stops of the innermost row to the other readers. Restore puts the outer ones
  // back on every way out, including a throw, as this pointer must not outlive the caller's Stops.
  stops_ = &stops;

  NodeList children;
  children.reserve(8);
  TextBuffer buffer;
  // Whether a child is text, to be merged. Only children of the atom readers are tested, as
  // they are pushed: plain characters and their scripts never are text.
  bool hasText = false;
  auto pushAtom = [&](NodePtr&& n) {
    if (asText(n)) hasText = true;
    children.push_back(std::move(n));
  };
  // The test stays in the loop: the lambda itself is not inlined, and text is rare in a row.
  auto flushText = [&] {
    // Run before any node is pushed, so that buffered text lands in front of it and source order
    // is kept.
    children.push_back(buffer.take());
    hasText = true;
  };
  auto flush = [&] {
    if (buffer.span) [[unlikely]]
      flushText();
  };
  const int start = peek().span.start;
  std::unique_ptr<Infix> infix;  // rare: kept off the frame of every row

  Token textToken;                // text mode reads the token after taking it off
  const Token* ending = nullptr;  // the stop, when the loop saw it; else peeked below
  for (;;) {
    // Straight from the source when nothing waits: the token would only be made and dropped.
    if (mode_ == Mode::math && stops.stopChar.empty() && !aborted_ && x_->idle()) {
      if (NodePtr n = sourceSymbol()) {
        flush();
        // The script reader runs here as well, so a symbol taken from the source by the short path
        // still gets its scripts before it becomes a child.
        if (scriptsFollow(true)) n = scriptsAfter(std::move(n));
        children.push_back(std::move(n));
        continue;
      }
    }
    const Token* front = &peek();
    // Ordinary tokens go straight to the atom reader: no stop, misplaced-token, switch or infix
    // test can apply to them. Most of a formula is such characters.
    const bool ordinary = front->isControl() ? !isRowCommand(*front)
                                             : mode_ == Mode::math && plainCharacter(*front, stops);
    // A closing brace, the most common stop, is tested here without the call.
    if (!ordinary && (front->kind == TokenKind::character && !front->noexpand &&
                              front->text.size() == 1 && front->text[0] == u'}'
                          ? stops.untilBrace
                          : stopsRow(*front, stops))) {  // the stop stays in place
      ending = front;
      break;
    }
    if (mode_ == Mode::text) {
      if (plainTextStep(*front, buffer)) continue;
      // Copied because textModeStep may take the token off, after which the peeked reference would
      // show something else. The shorter plainTextStep is tried first so that common text avoids
      // this copy.
      textToken = *front;
      if (textModeStep(textToken, buffer)) continue;
      front = &textToken;
    }
    // Until the token is taken off below, `t` stays where peek left it.
    const Token& t = *front;
    if (ordinary) {
      flush();
      NodePtr n;
      if (mode_ == Mode::math) {
        // Letters, digits and signs, most of a formula, skip the general atom reader.
        if (t.kind == TokenKind::character && !t.noexpand && t.text.size() == 1 &&
            t.text[0] < 0x80 && (n = asciiSymbol(t))) {
          if (scriptsFollow(true)) n = scriptsAfter(std::move(n));
          children.push_back(std::move(n));
          continue;
        }
        n = parseAtom(t);
      } else {
        n = parseBase(t);
      }
      if (n) pushAtom(std::move(n));
      continue;
    }
    if (NodePtr n = misplaced(t, stops)) {
      flush();
      pushAtom(std::move(n));
      continue;
    }
    if (aborted_) continue;  // the retry or a limit: the next peek is the end
    if (t.kind == TokenKind::space) {
      drop();
      continue;
    }
    if (t.isControl() && isSwitch(t.text)) {
      flush();
      // The switch reads the remaining items with the same stops, so it returns with the row's
      // stop next in line. Hence the break: nothing is left for this loop, and the ending is
      // peeked below.
      NodePtr n = switchRow(stops);
      if (n) pushAtom(std::move(n));
      break;
    }
    if (t.isControl() && infixBuilder(t.text)) {
      flush();
      takeInfix(infix, children.size());
      continue;
    }
    flush();
    NodePtr n = mode_ == Mode::math ? parseAtom() : parseBase();
    if (n) pushAtom(std::move(n));
  }
  flush();
  if (!ending) ending = &peek();
  rowEnding_ = ending;
  // At the end of input the row is stretched to the end of the source, not to wherever the end
  // token happens to be placed.
  int endOffset = ending->kind == TokenKind::eof ? sourceEnd() : ending->span.start;
  SourceSpan span = SourceSpan::between(start, endOffset);
  if (!infix) {
    // mergeText scans all the children, so it is skipped for rows in which no text was pushed.
    if (!hasText) return makeRow(span, std::move(children), braced);
    return makeRow(span, mergeText(std::move(children)), braced);
  }
  return infixRow(children, *infix, span, braced);
}

// The command is read, with its arguments, before the check, so a repeated one is consumed and not
// met again. In a\over b\over c the first \over wins, the second is reported, and b and c both
// land in the denominator.
void LatexParser::takeInfix(std::unique_ptr<Infix>& infix, std::size_t index) {
  Infix rec = readInfix(index);
  if (!infix) {
    infix = std::make_unique<Infix>(std::move(rec));
  } else {
    error("multipleInfix", u"Only one infix operator (" + infix->token.text + u") per group",
          rec.token.span);
  }
}

RowPtr LatexParser::infixRow(NodeList& children, const Infix& infix, SourceSpan span, bool braced) {
  // The index is the number of children read before the command: for a\over b it is 1, which puts
  // a above and b below. Both halves are moved out, so the passed list holds only empty pointers
  // afterwards.
  const auto split = children.begin() + static_cast<long>(infix.index);
  NodeList numItems(std::make_move_iterator(children.begin()), std::make_move_iterator(split));
  NodeList denItems(std::make_move_iterator(split), std::make_move_iterator(children.end()));
  numItems = mergeText(std::move(numItems));
  denItems = mergeText(std::move(denItems));
  // An empty half gets a zero-width span, at the row's start for the numerator and just after the
  // command for the denominator.
  SourceSpan numSpan = cover(numItems, span.start);
  SourceSpan denSpan = cover(denItems, infix.token.span.end);
  RowPtr num = makeRow(numSpan, std::move(numItems));
  RowPtr den = makeRow(denSpan, std::move(denItems));
  // The builder is called without a null test because readRow calls takeInfix only for names that
  // have one.
  NodePtr frac = infixBuilder(infix.token.text)(infix, num, den, span);
  return makeRow(span, {frac}, braced);
}

// A font, style, size or colour switch: it takes the rest of the row as its body.
NodePtr LatexParser::switchRow(const Stops& stops) {
  Token sw = pop();
  auto wrap = [&]() -> NodePtr {
    auto inner = [&]() -> NodePtr {
      auto wrapper = std::function<NodePtr(RowPtr)>();
      NodePtr result;
      // \color reads its colour before the rest of the row.
      std::optional<LatexColor> color;
      bool isColor = sw.is(u"\\color"sv);
      if (isColor) color = colorArg(sw);
      if (!isColor && mode_ == Mode::math && sw.is(u"\\boldmath"sv)) {
        nonstrict("boldmathInMath", sw.text + u" is for text (it changes the math that follows)",
                  sw.span);
      }
      // Reading with the caller's stops makes later switches nest: in \bf a \it b the \it part
      // lies inside the body of \bf.
      RowPtr row = readRow(stops);
      SourceSpan span = sw.span.cover(row->span);
      if (auto it = styleSwitches().find(sw.text); it != styleSwitches().end()) {
        auto n = newNode<StyleNode>(span);
        n->style = it->second;
        n->body = row;
        return n;
      }
      if (auto it = sizeSwitches().find(sw.text); it != sizeSwitches().end()) {
        auto n = newNode<SizeNode>(span);
        n->size = it->second;
        n->body = row;
        return n;
      }
      if (mode_ == Mode::text) {
        if (auto it = textFontSwitches().find(sw.text); it != textFontSwitches().end()) {
          RowPtr body = row;
          // In text mode these switches replace the current font, so the font sits inside a
          // textnormal wrapper: \bf gives textbf within textnormal. \rm needs only the wrapper, as
          // that alone is the plain face.
          if (it->second != u"textrm") {
            auto f = newNode<FontNode>(span);
            f->font = std::u16string(it->second);
            f->body = row;
            body = makeRow(span, {f});
          }
          auto n = newNode<FontNode>(span);
          n->font = u"textnormal";
          n->body = body;
          return n;
        }
      }
      if (auto it = fontSwitches().find(sw.text); it != fontSwitches().end()) {
        auto n = newNode<FontNode>(span);
        n->font = std::u16string(it->second);
        n->body = row;
        return n;
      }
      if (!color) return row;
      auto n = newNode<ColorNode>(span);
      n->color = *color;
      n->body = row;
      return n;
    };
    return nestedOrNull(sw, inner);
  };
  return wrap();
}

// An infix fraction command met in a row, with its delimiters and bar size.
Infix LatexParser::readInfix(std::size_t index) {
  Token cmd = pop();
  Infix rec;
  rec.token = cmd;
  rec.index = index;
  // withdelims itself is 10 units long, so the size test asks for something in front of it.
  // Delimiters come before the bar size: \abovewithdelims()1pt gives left (, right ) and size 1pt.
  const bool delims = cmd.text.size() > 10 && cmd.text.ends_with(u"withdelims");
  auto readDelim = [&]() -> std::optional<std::u16string> {
    x_->skipRawSpaces();
    Token d = x_->peekRaw();
    if (d.kind == TokenKind::eof) return std::nullopt;
    x_->dropRaw();
    auto text = delimiterText(d.text);
    // A dot means no delimiter and is stored the same way as one that could not be read. The token
    // is already consumed by then, so an unknown delimiter does not turn up again as part of the
    // denominator.
    if (!text || *text == u".") return std::nullopt;
    return text;
  };
  try {
    if (delims) {
      rec.left = readDelim();
      rec.right = readDelim();
    }
    if (cmd.is(u"\\above"sv) || cmd.is(u"\\abovewithdelims"sv)) {
      if (auto g = lengthArg(cmd)) rec.size = clampSize(g->natural.toDimension(), &cmd);
    }
  } catch (const LimitExceeded& limit) {
    // The record is returned with what was read so far. Parsing is over, so the row loop meets the
    // end token next and still builds a fraction from it.
    abort(limit);
  }
  return rec;
}

SourceSpan LatexParser::cover(const NodeList& nodes, int fallback) {
  if (nodes.empty()) return SourceSpan(fallback, fallback);
  SourceSpan s = nodes.front()->span;
  for (const auto& n : nodes) s = s.cover(n->span);
  return s;
}

// Unbraced rows are opened up so that their items lie side by side in the joined row. A braced row
// stays a single item, because its braces carry grouping that must survive.
RowPtr LatexParser::joinRows(const NodePtr& a, const NodePtr& b) {
  NodeList items;
  auto* ra = dynamic_cast<const RowNode*>(a.get());
  if (ra && !ra->braced) {
    items = ra->items;
  } else {
    items.push_back(a);
  }
  auto* rb = dynamic_cast<const RowNode*>(b.get());
  if (rb && !rb->braced) {
    items.insert(items.end(), rb->items.begin(), rb->items.end());
  } else {
    items.push_back(b);
  }
  return makeRow(a->span.cover(b->span), std::move(items));
}

NodeList LatexParser::mergeText(NodeList nodes) const {
  bool any = false;
  for (const auto& n : nodes)
    if (asText(n)) any = true;
  if (!any) return nodes;
  NodeList out;
  out.reserve(nodes.size());
  std::u16string run;
  std::optional<SourceSpan> runSpan;
  auto flushRun = [&] {
    if (!runSpan) return;
    out.push_back(finishText(newNode<TextNode>(*runSpan, std::move(run))));
    run.clear();
    runSpan.reset();
  };
  for (auto& n : nodes) {
    if (auto* t = asText(n)) {
      // Neighbouring text nodes become one whose span covers them all: ab at 0 to 2 and cd at 2 to
      // 4 give abcd at 0 to 4. Any other node ends the run.
      run += t->text;
      runSpan = runSpan ? runSpan->cover(t->span) : t->span;
    } else {
      flushRun();
      out.push_back(std::move(n));
    }
  }
  flushRun();
  return out;
}

// ---- misplaced tokens

NodePtr LatexParser::misplaced(const Token& front, const Stops& stops) {
  if (front.kind == TokenKind::character) {
    if (front.noexpand) return nullptr;
    const char16_t c = soleUnit(front);
    if (c != u'}' && c != u'&' && c != u'$') return nullptr;
    const Token t = front;  // read after it is taken off
    if (t.is(u"}"sv)) {
      drop();
      return errorNode("extraBrace", u"Unmatched }", t);
    }
    if (t.is(u"&"sv)) {
      // Only a bare formula qualifies: math mode, depth 0 and no stops. Setting aborted_ makes the
      // next peek the end token, so the pass winds down quickly without a limit being recorded,
      // and parse() then starts over.
      if (mode_ == Mode::math && depth_ == 0 && !asAligned_ && stops.none()) {
        retryAligned_ = true;
        aborted_ = true;
        return nullptr;
      }
      drop();
      return errorNode("misplacedAlignment",
                       u"& is only allowed inside an array or aligned environment", t);
    }
    if (t.is(u"$"sv) && mode_ == Mode::math) return dollarInMath(t);
    return nullptr;
  }
  if (!front.isControl()) return nullptr;
  // A quick filter before the token is copied. A name handled further down needs its first letter
  // in this list, or it is never looked at.
  switch (nameLead(front.text)) {  // the leads of the names below
    case u'c':
    case u't':
    case u'e':
    case u'r':
    case u'm':
    case u')':
    case u'p':
    case u']':
    case u'\\':
    case u'n':
      break;
    default:
      return nullptr;
  }
  const Token t = front;  // read after it is taken off
  const std::u16string_view n = t.text;
  if ((n == u"\\cr" || n == u"\\tabularnewline" || n == u"\\end" || n == u"\\right" ||
       n == u"\\middle" || n == u"\\endgroup" || n == u"\\)") &&
      isPartialAtEnd(t)) {
    drop();
    return makeIncomplete(t.span, t.text);
  }
  if (n == u"\\par") {
    drop();
    if (mode_ == Mode::math) {
      nonstrict("paragraphInMath", u"An empty line (\\par) ends a paragraph, not allowed in math",
                t.span);
      if (depth_ == 0 && stops.none()) return newNode<LineBreakNode>(t.span);
      return nullptr;
    }
    if (vboxDepth_ > 0) return newNode<LineBreakNode>(t.span);
    return nullptr;
  }
  if (n == u"\\]") {
    drop();
    return errorNode("unmatchedBracket", u"\\] without \\[", t);
  }
  if (n == u"\\\\" || n == u"\\newline") {
    drop();
    std::optional<Dimension> gap;
    if (n == u"\\\\") {
      // optionalGap may run into a limit; the line break is still made, only without a gap.
      try {
        gap = optionalGap();
      } catch (const LimitExceeded& limit) {
        abort(limit);
      }
    }
    if (mode_ == Mode::text) x_->skipRawSpaces();
    auto lb = newNode<LineBreakNode>(t.span);
    lb->gap = gap;
    return lb;
  }
  if (n == u"\\cr" || n == u"\\tabularnewline") {
    drop();
    return errorNode("misplacedCr", t.text + u" is only allowed inside an environment", t);
  }
  if (n == u"\\end") {
    drop();
    // The name is consumed here both for the message and so that {name} does not show up as an
    // ordinary group after the error.
    std::u16string name = rawStringArg();
    return errorNode("unexpectedEnd", u"\\end{" + name + u"} without a matching \\begin", t);
  }
  if (n == u"\\right" || n == u"\\middle") {
    drop();
    // Called to consume the delimiter that belongs to the command; its text is not used. Without
    // this call the bracket after a stray \right would be read as a symbol.
    delimiter(t);
    return n == u"\\right" ? errorNode("unmatchedRight", u"\\right without \\left", t)
                           : errorNode("unmatchedMiddle", u"\\middle without \\left", t);
  }
  if (n == u"\\endgroup") {
    drop();
    return errorNode("unmatchedEndgroup", u"\\endgroup without \\begingroup", t);
  }
  if (n == u"\\)") {
    drop();
    return errorNode("unmatchedParen", u"\\) without \\(", t);
  }
  return nullptr;
}

NodePtr LatexParser::dollarInMath(const Token& t) {
  drop();
  bool twice = false;
  // A second $ right after the first makes it the doubled form, whose content is wrapped in
  // display style when the closing $ is found.
  if (isCharToken(x_->peekRaw(), u'$')) {
    x_->dropRaw();
    twice = true;
  }
  return nestedOrNull(t, [&]() -> NodePtr {
    Stops s;
    s.closer = u"$";
    auto [row, end] = parseRow(s);
    if (isCharToken(end, u'$')) {
      Token last = pop();
      if (twice && isCharToken(x_->peekRaw(), u'$')) last = x_->popRaw();
      SourceSpan span = t.span.cover(last.span);
      nonstrict("mathShiftInMath",
                std::u16string(twice ? u"$$" : u"$") + u" inside math does nothing here", t.span);
      RowPtr r = makeRow(span, row->items);
      if (!twice) return r;
      auto st = newNode<StyleNode>(span);
      st->style = MathStyle::display;
      st->body = r;
      return st;
    }
    // No closing $ came before the row ended. The content read so far is kept as a plain row, so
    // only the dollar sign itself is reported.
    error("misplacedDollar", u"$ cannot appear inside math; use \\$ for a dollar sign", t.span);
    return makeRow(t.span.cover(row->span), row->items);
  });
}

// ---- bases and atoms

void LatexParser::tooManyNodes(const Token& t) {
  throw LimitExceeded(
      "maxNodes", u"Formula has more than " + numberText(options_.maxNodes) + u" nodes", t.span);
}

void LatexParser::enter(SourceSpan at) {
  // The new level is counted before the test, so with maxNesting 3 the fourth level raises depth_
  // to 4 and then throws.
  if (++depth_ > options_.maxNesting) {
    throw LimitExceeded("maxNesting",
                        u"Nesting deeper than " + numberText(options_.maxNesting) + u" levels", at);
  }
}

NodePtr LatexParser::parseBase(const Token& front) {
  try {
    // Each base counts against the node limit before it is read. On overflow the caller gets null
    // and finds the end token at its next peek.
    countAtom(front);
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return nullptr;
  }
  if (front.kind == TokenKind::character) {
    // character() takes the token off itself and reads only what it took.
    if (front.noexpand) return character(front);
    if (front.is(u"{"sv)) return group(front);
    if (front.is(u"$"sv) && mode_ == Mode::text) {
      Token opener = pop();
      return mathIsland(opener);
    }
    return character(front);
  }
  // Taken off by moving: the handlers below read it afterwards, and a copy would allocate
  // for every long name.
  if (front.kind == TokenKind::verb) {
    const Token t = pop();
    return verb(t);
  }
  if (front.isControl()) {
    const Token t = pop();
    return command(t);
  }
  // Any other kind yields no node, but it must still be taken off, or the row loop would see the
  // same token forever.
  drop();
  return nullptr;
}

NodePtr LatexParser::group(const Token& front) {
  // Only the brace's span is read: no copy of the token is taken off.
  const SourceSpan open = front.span;
  drop();
  return nestedOrNull(open, [&]() -> NodePtr {
    // Macros defined inside the braces last until the closing one. End runs on each way out, so
    // the table's groups stay balanced when a nested reader throws.
    table_.beginGroup();
    struct End {
      MacroTable& t;
      ~End() { t.endGroup(); }
    } end{table_};
    Stops s;
    s.untilBrace = true;
    RowPtr row = readRow(s, true);
    const Token& stop = *rowEnding_;
    if (stop.kind == TokenKind::eof) {
      incomplete(u"}", stop.span);
      // The group was never closed: it is marked incomplete and runs to the end of the source. The
      // row is moved in both returns so that reshapeRow can edit it in place.
      return reshapeRow(std::move(row), SourceSpan::between(open.start, sourceEnd()), true, true);
    }
    // Copied before drop, as stop refers to a token that drop takes away.
    const SourceSpan closeSpan = stop.span;
    drop();
    return reshapeRow(std::move(row), open.cover(closeSpan), true);
  });
}

NodePtr LatexParser::scriptArg(const Token& token) {
  const Token& t = peekPastSpaces();  // only looked at: mathArgument takes it
  const bool sup = token.is(u"^"sv);
  if (t.kind == TokenKind::eof) {
    incomplete(sup ? u"a superscript" : u"a subscript", t.span);
    // An empty placeholder directly after the ^ or _, so the tree shows where the script is still
    // to come.
    return makeIncomplete(SourceSpan(token.span.end, token.span.end));
  }
  if (stopsArgument(t)) {
    return errorNode("missingScript",
                     std::u16string(u"Expected a ") + (sup ? u"superscript" : u"subscript") +
                         u" after " + token.text,
                     token);
  }
  return mathArgument(token);
}

namespace {

// Whether the token can continue an atom: a script, a prime or a limits switch.
bool continuesAtom(const Token& t) {
  if (t.kind == TokenKind::character) {
    // The one unit is read once: most atoms are followed by a plain character.
    if (t.noexpand || t.text.size() != 1) return false;
    const char16_t c = t.text[0];
    if (c == u'^' || c == u'_' || c == u'\'') return true;
    bool sup = false;
    // The smallest key in either script table is U+00B2, so this comparison alone turns away ASCII
    // without a map lookup.
    return c >= 0xB2 && scriptChar(t, sup).has_value();
  }
  return t.isControl() &&
         (t.is(u"\\limits"sv) || t.is(u"\\nolimits"sv) || t.is(u"\\displaylimits"sv));
}

}  // namespace

bool LatexParser::scriptsFollow(bool haveBase) {
  // Most atoms have no scripts: done without setting up the script reader. Spaces before a
  // script are skipped here too, unless there is no base: its span starts at the first one.
  for (;;) {
    if (!aborted_ && x_->idle()) {
      // A character read straight from the source that starts no script: nothing is lexed.
      const std::u16string_view text = x_->lexer().text();
      const std::size_t pos = static_cast<std::size_t>(x_->lexer().pos());
      // Looks at the raw text to say no without making a token. The prime is excluded by name
      // since it does start a script. A following unit of 0x300 or more sends the test through the
      // ordinary token path instead.
      if (pos < text.size() && text[pos] < 0x80 && sourceAtoms_[text[pos]] != kLongWay &&
          text[pos] != u'\'' && (pos + 1 == text.size() || text[pos + 1] < 0x300))
        return false;
      // A lone space before a possible script is passed the same way.
      if (haveBase && x_->lexer().quickUnit() == u' ') {
        x_->lexer().passQuick();
        continue;
      }
    }
    const Token& front = peek();
    if (front.kind == TokenKind::space && haveBase) {
      drop();
      continue;
    }
    // Reached with a space only when there is no base. Answering yes lets scriptsAfter take its
    // start offset from that space and then skip it.
    return front.kind == TokenKind::space || continuesAtom(front);
  }
}

// Gathers every script after the base in any order and builds a single node at the end. A null
// base is allowed and gives scripts attached to nothing. After \limits the base is replaced by a
// changed copy, as finished nodes are const.
NodePtr LatexParser::scriptsAfter(NodePtr base) {
  int start = base ? base->span.start : peek().span.start;
  int end = base ? base->span.end : start;
  NodePtr sub, sup;
  // Re-wrapping the base after a double script deepens the tree; count it like a group.
  int wraps = 0;
  struct Unwind {
    LatexParser& p;
    int& n;
    ~Unwind() { p.depth_ -= n; }
  } unwind{*this, wraps};
  auto rewrap = [&](const Token& at) {
    auto s = newNode<ScriptsNode>(SourceSpan(start, end));
    s->base = base;
    s->sub = sub;
    s->sup = sup;
    ++wraps;
    if (++depth_ > options_.maxNesting) {
      throw LimitExceeded("maxNesting",
                          u"Nesting deeper than " + numberText(options_.maxNesting) + u" levels",
                          at.span);
    }
    // Turns what has been collected into a braced base, so x^a^b is read as {x^a}^b: the first
    // superscript stays inside and the second starts afresh outside. Both slots are emptied for
    // the scripts that follow.
    base = makeRow(SourceSpan(start, end), {s}, true);
    sub.reset();
    sup.reset();
  };
  try {
    for (;;) {
      const Token& front = peek();
      if (front.kind == TokenKind::space) {
        drop();
        continue;
      }
      bool scriptSup = false;
      const bool limits =
          front.isControl() &&
          (front.is(u"\\limits"sv) || front.is(u"\\nolimits"sv) || front.is(u"\\displaylimits"sv));
      if (!limits && !isCharToken(front, u'^') && !isCharToken(front, u'_') &&
          !isCharToken(front, u'\'') &&
          (!mayBeUnicodeScript(front) || !scriptChar(front, scriptSup)))
        break;
      // Every case below reads the token after taking it off.
      Token t = front;
      if (limits) {
        drop();
        if (auto* op = dynamic_cast<const OpNode*>(base.get())) {
          LimitsMode m = t.is(u"\\limits"sv)     ? LimitsMode::limits
                         : t.is(u"\\nolimits"sv) ? LimitsMode::noLimits
                                                 : LimitsMode::displayLimits;
          base = op->withLimits(m, op->span.cover(t.span));
        } else {
          error("limitsWithoutOperator", t.text + u" must follow a large operator", t.span);
        }
        end = std::max(end, t.span.end);
        continue;
      }
      if (isCharToken(t, u'^') || isCharToken(t, u'_')) {
        drop();
        const bool isSup = t.is(u"^"sv);
        NodePtr arg = scriptArg(t);
        if ((isSup && sup) || (!isSup && sub)) {
          if (isSup) {
            error("doubleSuperscript", u"Double superscript", t.span);
          } else {
            error("doubleSubscript", u"Double subscript", t.span);
          }
          rewrap(t);
        }
        // scriptArg may return null when a limit was hit; the node then ends at the script sign.
        end = std::max(end, std::max(t.span.end, arg ? arg->span.end : 0));
        (isSup ? sup : sub) = std::move(arg);
        continue;
      }
      if (isCharToken(t, u'\'')) {
        NodeList primes;
        Token firstPrime = t;
        while (isCharToken(peek(), u'\'')) {
          Token p = pop();
          primes.push_back(newNode<SymbolNode>(p.span, u"\u2032", AtomType::ord, u"'"));
        }
        // A ^ after primes belongs to the same superscript, so f'^2 gets one superscript row
        // holding the prime and the 2, with no double superscript reported.
        if (isCharToken(peek(), u'^')) {
          Token caret = pop();
          if (NodePtr a = scriptArg(caret)) primes.push_back(a);
        }
        SourceSpan ps = cover(primes, firstPrime.span.start);
        RowPtr row = makeRow(ps, std::move(primes));
        if (sup) {
          nonstrict("primeAfterSuperscript", u"A prime after a superscript: read as {…}'",
                    firstPrime.span);
          NodePtr keepSub = sub;
          rewrap(firstPrime);
          (void)keepSub;
        }
        sup = row;
        end = std::max(end, row->span.end);
        continue;
      }
      bool isSup = false;
      if (scriptChar(t, isSup)) {
        NodeList items;
        bool s2 = false;
        while (true) {
          Token c = peek();
          auto mapped = scriptChar(c, s2);
          // The run ends at the first character of the other kind, so in x²₃ the ² goes to the
          // superscript and the outer loop then picks up ₃ for the subscript.
          if (!mapped || s2 != isSup) break;
          drop();
          items.push_back(
              newNode<SymbolNode>(c.span, std::u16string(*mapped), atomForCharacter(*mapped)));
        }
        SourceSpan rs = cover(items, t.span.start);
        NodePtr row = makeRow(rs, std::move(items));
        NodePtr& slot = isSup ? sup : sub;
        slot = slot ? NodePtr(joinRows(slot, row)) : row;
        end = std::max(end, rs.end);
        continue;
      }
      break;
    }
  } catch (const LimitExceeded& limit) {
    if (!aborted_) abort(limit);
    // The error node returned here already shows the limit at this place, so the record is cleared
    // to keep parse() from adding a second one. aborted_ and the diagnostic remain.
    limitHit_.reset();
    return makeErrorNode(limit.span, asciiText(limit.code), u"");
  }
  // Reached with both slots empty when only spaces or limits switches followed; no scripts node is
  // made around the base.
  if (!sub && !sup) return base;
  auto s = newNode<ScriptsNode>(SourceSpan(start, end));
  s->base = std::move(base);
  s->sub = std::move(sub);
  s->sup = std::move(sup);
  return s;
}

// ---- delimiters

std::u16string LatexParser::delimiter(const Token& token) {
  // Each failure gives a dot, the empty delimiter, so callers can build their node without a
  // special case. This first part handles a command still being typed, which is dropped without an
  // error.
  try {
    x_->skipRawSpaces();
    const Token& raw = x_->peekRaw();  // only looked at
    if (raw.kind == TokenKind::controlWord && !delimiterText(raw.text) && isPartialAtEnd(raw)) {
      x_->dropRaw();
      return u".";
    }
  } catch (const LimitExceeded& limit) {
    abort(limit);
    return u".";
  }
  skipSpaces();
  Token t = pop();
  if (t.kind == TokenKind::eof) {
    incomplete(u"a delimiter after " + token.text, t.span);
    return u".";
  }
  auto d = delimiterText(t.text);
  if (!d && (t.is(u"\\["sv) || t.is(u"\\]"sv))) {
    d = t.is(u"\\["sv) ? u"[" : u"]";
    nonstrict("escapedBracket", t.text + u" is not a delimiter; read as " + *d, t.span);
  }
  if (d) {
    lastDelimiterEnd_ = t.span.end;
    return *d;
  }
  if (t.isControl() && isPartialAtEnd(t)) return u".";
  error("invalidDelimiter", u"Invalid delimiter '" + t.text + u"' after " + token.text, t.span);
  // Put back so that it is read as ordinary content: after \left x the x is reported as a
  // delimiter but still appears in the formula.
  x_->push(t);
  return u".";
}

// ---- recovery

void LatexParser::error(std::string code, std::u16string message, SourceSpan span) {
  diagnostics_.push_back(Diagnostic{std::move(code), std::move(message), span, Severity::error});
}

NodePtr LatexParser::errorNode(std::string code, std::u16string message, const Token& token) {
  // Converted before the code is moved into the diagnostic. The node and the diagnostic thus carry
  // the same code.
  std::u16string c = asciiText(code);
  error(std::move(code), std::move(message), token.span);
  return makeErrorNode(token.span, std::move(c), token.text);
}

void LatexParser::nonstrict(std::string code, std::u16string message, SourceSpan span) {
  if (options_.strict == Strict::ignore) return;
  diagnostics_.push_back(
      Diagnostic{std::move(code), std::move(message), span,
                 options_.strict == Strict::error ? Severity::error : Severity::warning});
}

void LatexParser::incomplete(std::u16string_view expected, SourceSpan span) {
  // With the partial option an unfinished formula is expected, so its missing parts are not
  // reported; callers still mark the tree as incomplete.
  if (options_.partial) return;
  error("unexpectedEnd", u"Unexpected end of input: expected " + std::u16string(expected), span);
}

void LatexParser::abort(const LimitExceeded& limit) {
  // Only records the state and reports. Control goes back to the caller, and the token readers act
  // on aborted_ from then on.
  aborted_ = true;
  limitHit_ = limit;
  error(limit.code, limit.message, limit.span);
}

bool LatexParser::typedAtEnd(const Token& t) const {
  if (!options_.partial || t.kind != TokenKind::controlWord) return false;
  if (t.span.end != sourceEnd()) return false;
  const std::u16string& src = source_.text();
  if (t.span.start < 0 || t.span.start > t.span.end) return false;
  // Compares the token with the source under its span. A token that came out of a macro body can
  // carry a span ending at the source's end without having been typed there, and it fails this
  // test.
  return std::u16string_view(src).substr(t.span.start, t.span.end - t.span.start) == t.text;
}

bool LatexParser::isPartialAtEnd(const Token& t) const {
  if (!typedAtEnd(t)) return false;
  auto longer = [&](const std::u16string& n) {
    // Strictly longer names only: \fra counts as partial because \frac exists. A complete command
    // counts too if some longer name begins with it.
    return n.size() > t.text.size() && n.compare(0, t.text.size(), t.text) == 0;
  };
  for (const auto& n : allCommandNames())
    if (longer(n)) return true;
  for (const auto& n : table_.definedNames())
    if (longer(n)) return true;
  return false;
}

int LatexParser::distance(std::u16string_view a, std::u16string_view b, int limit) {
  // Optimal string alignment distance, computed only within `limit` of the diagonal: a path
  // leaving that band already costs more than the limit. Above the limit the answer is
  // limit + 1.
  const std::size_t n = a.size(), m = b.size();
  const int over = limit + 1;
  if (m == 0) return n == 0 ? 0 : over;
  const std::size_t band = static_cast<std::size_t>(std::max(limit, 0));
  // The lengths alone give a lower bound: names of 4 and 7 units need at least 3 edits, so with
  // limit 2 the answer is 3 at once.
  if ((n > m ? n - m : m - n) > band) return over;
  // Command names are short: the three rows live on the stack unless a name is long.
  constexpr std::size_t kInline = 48;
  int inlineRows[3][kInline];
  std::vector<int> heap;
  int* prev2 = inlineRows[0];
  int* prev = inlineRows[1];
  int* cur = inlineRows[2];
  if (m + 1 > kInline) {
    heap.assign(3 * (m + 1), 0);
    prev2 = heap.data();
    prev = prev2 + (m + 1);
    cur = prev + (m + 1);
  }
  for (std::size_t j = 0; j <= m; ++j) prev[j] = j <= band ? static_cast<int>(j) : over;
  for (std::size_t j = 0; j <= m; ++j) prev2[j] = over;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t lo = i > band ? i - band : 1;
    const std::size_t hi = std::min(m, i + band);
    cur[0] = i <= band ? static_cast<int>(i) : over;
    // The three rows are reused, so this cell may hold a value from an earlier row. It is set to
    // over because the loop reads it as the left neighbour.
    if (lo > 1) cur[lo - 1] = over;
    int rowMin = over;
    if (lo == 1) rowMin = std::min(rowMin, cur[0]);
    for (std::size_t j = lo; j <= hi; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      // The previous row was filled only up to column i - 1 + band; past that point a stale value
      // must not be read.
      const int up = j <= i - 1 + band ? prev[j] : over;
      int v = std::min({up + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      // Counts a swap of two neighbouring units as one edit, taken from two rows back: apl against
      // alp costs 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        v = std::min(v, prev2[j - 2] + 1);
      v = std::min(v, over);
      cur[j] = v;
      rowMin = std::min(rowMin, v);
    }
    if (hi < m) cur[hi + 1] = over;
    // Later rows cannot get cheaper. That holds for swaps that jump over this row too, since a
    // substitution from the same starting cell into this row costs no more than the swap.
    if (rowMin > limit) return over;
    std::swap(prev2, prev);
    std::swap(prev, cur);
  }
  return std::min(prev[m], over);
}

std::optional<std::u16string> LatexParser::suggestCommand(
    std::u16string_view name, const std::vector<const std::vector<std::u16string>*>& lists) {
  // Short names get one edit and longer ones two, because two changes in a name of four units
  // could turn it into almost anything.
  const int limit = name.size() > 4 ? 2 : 1;
  int best = limit + 1;
  const std::u16string* choice = nullptr;
  // Each edit brings in or takes away at most one distinct letter on either side, so a
  // candidate with more letters (folded into 64 classes) missing than the limit is too far.
  auto letters = [](std::u16string_view s) {
    std::uint64_t m = 0;
    for (char16_t c : s) m |= std::uint64_t(1) << (c & 63);
    return m;
  };
  const std::uint64_t mine = letters(name);
  for (const auto* list : lists) {
    for (const auto& c : *list) {
      long diff = static_cast<long>(c.size()) - static_cast<long>(name.size());
      if (diff > limit || diff < -limit) continue;
      const std::uint64_t theirs = letters(c);
      // Folding letters into 64 classes can hide a difference but cannot invent one, so this test
      // drops only candidates that distance would reject as well.
      if (std::popcount(theirs & ~mine) > limit || std::popcount(mine & ~theirs) > limit) continue;
      int d = distance(name, c, limit);
      if (d < best) {
        best = d;
        choice = &c;
      } else if (d == best && choice && c.size() < choice->size()) {
        choice = &c;
      }
    }
  }
  if (choice && best <= limit) return *choice;
  return std::nullopt;
}

// ---- the aligned root

RowPtr LatexParser::alignedRoot() {
  diagnostics_.push_back(Diagnostic{
      "implicitAlignment",
      u"& outside an environment: the formula is laid out as \\begin{aligned}…\\end{aligned}",
      SourceSpan(0, sourceEnd()), Severity::warning});
  // A made-up token of zero width at offset 0, which stands in for the \begin that the source does
  // not have.
  Token begin(TokenKind::controlWord, u"\\begin", SourceSpan(0, 0));
  NodePtr array = nestedOrNull(begin, [&] {
    // The aligned entry, without its position option: the formula starts right here.
    static const EnvSpec entry = [] {
      EnvSpec e = *findEnvironment(u"aligned");
      // With the option left on, a formula that starts with a bracket could lose it as a position
      // argument. The change is made on a static copy, so a written \begin{aligned} keeps its
      // option.
      e.takesPosition = false;
      return e;
    }();
    ArrayRequest request;
    request.spec = &entry;
    request.untilEnd = true;
    return arrayNode(begin, u"aligned", ArrayKind::aligned, request);
  });
  return makeRow(SourceSpan(0, sourceEnd()), {array});
}

namespace {

MacroMapPtr fallbackLayer() {
  static const MacroMapPtr layer = [] {
    auto m = std::make_shared<MacroMap>();
    const MacroMap& base = *builtinMacros();
    for (const auto& [name, def] : fallbackMacros()) {
      // A fallback must not take over a name that the parser handles itself or that the builtin
      // macros define. The filtered layer is built once and then shared by every parser.
      if (parserOwnsName(name) || base.count(name)) continue;
      m->emplace(name, def);
    }
    return MacroTable::fixedMacros(m);
  }();
  return layer;
}

}  // namespace

}  // namespace zeph::latex
