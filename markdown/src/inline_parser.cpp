#include "markdown/inline_parser.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "markdown/block_parser.h"
#include "node_arena.h"

namespace markdown {

// ------------------------------------------------------------------ shared scanners

U16 unescapeBackslashes(U16View t) {
  if (t.find(u'\\') == U16View::npos) return U16(t);
  U16 out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'\\' && i + 1 < t.size() && isAsciiPunctuation(t[i + 1])) ++i;
    out += t[i];
  }
  return out;
}

std::optional<CodeSpan> codeSpanAt(U16View t, size_t start, size_t end) {
  if (end > t.size()) end = t.size();
  if (start >= end || t[start] != u'`') return std::nullopt;
  size_t n = 0;
  while (start + n < end && t[start + n] == u'`') ++n;
  size_t i = start + n;
  while (i < end) {
    size_t j = t.find(u'`', i);
    if (j == U16View::npos || j >= end) return std::nullopt;
    size_t k = j;
    while (k < t.size() && t[k] == u'`') ++k;
    if (k - j == n) return CodeSpan{j, n};
    i = k;
  }
  return std::nullopt;
}

U16 codeSpanContent(U16View raw) {
  U16 s(raw);
  for (auto& c : s)
    if (c == u'\n') c = u' ';
  if (s.size() >= 2 && s.front() == u' ' && s.back() == u' ') {
    bool allSpace = true;
    for (char16_t c : s)
      if (c != u' ') allSpace = false;
    if (!allSpace) s = s.substr(1, s.size() - 2);
  }
  return s;
}

U16 plainText(const NodeList& nodes) {
  U16 out;
  for (auto& n : nodes) {
    switch (n->kind) {
      case MdKind::text:
        out += static_cast<const MdText&>(*n).text;
        break;
      case MdKind::inlineCode:
        out += static_cast<const MdInlineCode&>(*n).text;
        break;
      case MdKind::inlineLatex:
        out += static_cast<const MdInlineLatex&>(*n).latex;
        break;
      case MdKind::lineBreak:
        out += u'\n';
        break;
      case MdKind::sourceTag:
        out += u"[" + static_cast<const MdSourceTag&>(*n).label + u"]";
        break;
      case MdKind::image:
        out += static_cast<const MdImage&>(*n).alt;
        break;
      case MdKind::link:
        out += plainText(static_cast<const MdLink&>(*n).children);
        break;
      case MdKind::bold:
      case MdKind::italic:
      case MdKind::strike:
      case MdKind::underline:
      case MdKind::superscript:
      case MdKind::subscript:
      case MdKind::highlight:
        out += plainText(static_cast<const MdContainer&>(*n).children);
        break;
      default:
        break;
    }
  }
  return out;
}

namespace {
bool wordPart(int c) {
  return isAsciiAlnum(c) || c == '\\' || c == '^' || c == '_' || c == '{' || c == '}';
}
}  // namespace

bool leadsPrice(U16View t, size_t i) {
  size_t j = i + 1;
  if (j >= t.size() || !isAsciiDigit(t[j])) return false;
  while (j < t.size()) {
    if (isAsciiDigit(t[j])) {
      ++j;
    } else if ((t[j] == u',' || t[j] == u'.') && j + 1 < t.size() && isAsciiDigit(t[j + 1])) {
      ++j;
    } else {
      break;
    }
  }
  if (j + 1 < t.size() && t[j] == u'b' && t[j + 1] == u'n')
    j += 2;
  else if (j < t.size() &&
           (t[j] == u'B' || t[j] == u'K' || t[j] == u'M' || t[j] == u'k' || t[j] == u'm'))
    ++j;
  return j >= t.size() || !wordPart(t[j]);
}

bool followsPrice(U16View t, size_t i) {
  if (i == 0 || !isAsciiDigit(t[i - 1])) return false;
  size_t j = i - 1;  // index of a digit
  while (true) {
    if (j > 0 && isAsciiDigit(t[j - 1])) {
      --j;
    } else if (j >= 2 && (t[j - 1] == u',' || t[j - 1] == u'.') && isAsciiDigit(t[j - 2])) {
      j -= 2;
    } else {
      break;
    }
  }
  if (j > 0 && wordPart(t[j - 1])) return false;
  return i + 1 >= t.size() || !wordPart(t[i + 1]);
}

long DollarMathCloser::find(size_t i) {
  if (static_cast<long>(i) == lastRejected_) return -1;
  if ((i > 0 && text_[i - 1] == u'$') || (i + 1 < text_.size() && text_[i + 1] == u'$')) return -1;
  size_t j = i + 1;
  for (; j < text_.size(); ++j) {
    if (text_[j] == u'\n') return -1;
    if (text_[j] == u'$' && text_[j - 1] != u'\\') break;
  }
  if (j >= text_.size()) return -1;
  bool allWhite = true;
  for (size_t k = i + 1; k < j; ++k)
    if (!isUnicodeWhitespace(text_[k])) allWhite = false;
  if (allWhite) return -1;
  if (j + 1 < text_.size() && text_[j + 1] == u'$') return -1;
  if ((leadsPrice(text_, i) && leadsPrice(text_, j)) ||
      (followsPrice(text_, i) && followsPrice(text_, j))) {
    lastRejected_ = static_cast<long>(j);
    return -1;
  }
  return static_cast<long>(j);
}

// ------------------------------------------------------------------ the parser

namespace {

constexpr std::array<bool, 128> kTriggers = [] {
  std::array<bool, 128> a{};
  for (char c : std::string_view("!$&*_<[]\\`~\n")) a[static_cast<unsigned char>(c)] = true;
  return a;
}();

inline bool isTriggerAt(U16View t, size_t i) {
  char16_t c = t[i];
  if (c >= 128 || !kTriggers[c]) return false;
  if (c == u'_' && i > 0 && i + 1 < t.size() && isAsciiAlnum(t[i - 1]) && isAsciiAlnum(t[i + 1]))
    return false;
  return true;
}

// The first trigger at or after `i`, or the text's size.
size_t nextTrigger(U16View t, size_t i) {
  const size_t n = t.size();
#if defined(__SSE2__)
  // Eight units at a time: only units that may be triggers ("\n", "!" to "*" but for a space,
  // "<", "[" to "`" and "~") are looked at one by one; letters, digits, spaces, common
  // punctuation and all non-ASCII pass at once.
  if (n >= 8 && i < n) {
    const char16_t* p = t.data();
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    auto below = [](int c) { return _mm_set1_epi16(static_cast<short>(c ^ 0x8000)); };
    // The first trigger among the eight units at `at`, not before `i`; n if none.
    auto block = [&](size_t at) -> size_t {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      __m128i x = _mm_xor_si128(v, flip);  // unsigned order as signed
      __m128i low = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u' ')),
                                     _mm_cmplt_epi16(x, below(0x2B)));
      __m128i bracket =
          _mm_and_si128(_mm_cmpgt_epi16(x, below(0x5A)), _mm_cmplt_epi16(x, below(0x61)));
      __m128i single = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'<')),
                                    _mm_cmpeq_epi16(v, _mm_set1_epi16(u'~')));
      auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, bracket), single)));
      while (mask) {
        const size_t k = at + static_cast<size_t>(__builtin_ctz(mask)) / 2;
        if (k >= i && isTriggerAt(t, k)) return k;
        mask &= mask - 1;
        mask &= mask - 1;  // both bytes of the unit
      }
      return n;
    };
    for (; i + 8 <= n; i += 8)
      if (size_t k = block(i); k < n) return k;
    // The last units in one block that ends with the text.
    return i < n ? block(n - 8) : n;
  }
#endif
  while (i < n && !isTriggerAt(t, i)) ++i;
  return i;
}

// The position after the last space or tab among p[from, to), `from` when there is none: the
// start of the word that ends at `to`.
[[gnu::always_inline]] inline size_t afterLastBlank(const char16_t* p, size_t from, size_t to) {
#if defined(__SSE2__)
  // Eight units at a time back from `to`, the units before `from` masked out of the last block.
  while (to >= 8 && to > from) {
    const size_t at = to - 8;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi16(v, _mm_set1_epi16(u' ')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\t')))));
    if (at < from) mask &= ~0u << (2 * (from - at));
    if (mask) return at + static_cast<size_t>(31 - __builtin_clz(mask)) / 2 + 1;
    if (at <= from) return from;
    to = at;
  }
#endif
  while (to > from && p[to - 1] != u' ' && p[to - 1] != u'\t') --to;
  return to;
}

bool isExtensionLabel(U16View label) {
  if (!label.empty() && label[0] == u'^') return true;
  if (label.empty()) return false;
  for (char16_t c : label)
    if (!isAsciiDigit(c)) return false;
  return true;
}

NodePtr makeText(U16 t) {
  return newNode<MdText>(std::move(t));
}

// Units that turn into a text node's string where the node is built, so the string is not made
// first and then moved in.
struct TextUnits {
  U16View units;
  operator U16() const { return U16(units); }
};
NodePtr textNode(U16View t) {
  return newNode<MdText>(TextUnits{t});
}
// A code span's content, made the same way.
struct CodeContent {
  U16View raw;
  operator U16() const { return codeSpanContent(raw); }
};

NodeList single(NodePtr n) {
  NodeList out;
  out.reserve(1);
  out.push_back(std::move(n));
  return out;
}

// A destination or title as written: backslash escapes removed, then references decoded.
U16 decodeTarget(U16View v) {
  if (v.find_first_of(u"\\&") == U16View::npos) return U16(v);
  return decodeEntities(unescapeBackslashes(v));
}

int nodeDepth(const NodePtr& n);

int listDepth(const NodeList& l) {
  int d = 0;
  for (auto& n : l) d = std::max(d, nodeDepth(n));
  return d;
}

int nodeDepth(const NodePtr& n) {
  if (auto* c = childrenOf(*n)) return 1 + listDepth(*c);
  return 1;
}

class BareUrls {
 public:
  explicit BareUrls(U16View t) : t_(t) {}
  // Queried at growing positions only, so every character is looked at a bounded number of times.
  bool inside(size_t pos) {
    if (pos >= t_.size() || isUnicodeWhitespace(t_[pos])) return false;
    if (!(pos >= tokenStart_ && pos < tokenEnd_)) {
      size_t s = pos;
      while (s > tokenEnd_ && !isUnicodeWhitespace(t_[s - 1])) --s;
      size_t e = pos;
      while (e < t_.size() && !isUnicodeWhitespace(t_[e])) ++e;
      tokenStart_ = s;
      tokenEnd_ = e;
      U16View tok = t_.substr(s, e - s);
      hasScheme_ = tok.find(u"://") != U16View::npos;
      www_ = matchesIgnoringCase(tok, 0, u"www.");
    }
    return hasScheme_ || (www_ && pos >= tokenStart_ + 4);
  }

 private:
  U16View t_;
  size_t tokenStart_ = 0, tokenEnd_ = 0;
  bool hasScheme_ = false, www_ = false;
};

// What a delimiter run's neighbour is for its flanking; the text's edge counts as white space.
struct Flank {
  bool white, punct;
};
[[gnu::noinline]] Flank flankOfCodePoint(U16View t, size_t i, bool after) {
  const int c = after ? codePointAt(t, i) : codePointBefore(t, i);
  return {isUnicodeWhitespace(c), isUnicodePunctuation(c)};
}
// `unit`: the unit after (or before) the run, -1 at the text's edge; ASCII is told here.
inline Flank flankOf(int unit, U16View t, size_t i, bool after) {
  if (unit < 0) return {true, false};
  if (unit >= 128) return flankOfCodePoint(t, i, after);
  const bool white = unit == ' ' || unit == '\t' || unit == '\n' || unit == '\f' || unit == '\r';
  const bool punct = (unit >= 33 && unit <= 47) || (unit >= 58 && unit <= 64) ||
                     (unit >= 91 && unit <= 96) || (unit >= 123 && unit <= 126);
  return {white, punct};
}

// Text items are slices of the parser's text buffer; delimiter runs shrink in place. A node
// item's node is kept apart (`node` indexes the parse's item nodes), so items destruct for free.
struct Item {
  bool isText = true;
  bool mark = false;  // a resumed parse may start `markAt` units into this text item
  unsigned off = 0, len = 0, markAt = 0;
  unsigned node = 0;
  int prev = -1, next = -1;
  int depth = 0;
};
static_assert(std::is_trivially_destructible_v<Item>);

struct Delim {
  int item;
  char16_t ch;
  int count;
  int initial;
  bool canOpen, canClose;
  int prev = -1, next = -1;
};

struct Bracket {
  int item;
  bool image;
  size_t pos;
  int delimTop;
  bool active = true;
  bool bracketAfter = false;
};

// The characters of a parse's text items. Appends are inline: a parse reserves its source's size
// up front, so they only grow the buffer when a construct writes more than it read.
class TextBuffer {
 public:
  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  const char16_t* data() const { return p_.get(); }
  U16View view(size_t off, size_t len) const { return U16View(p_.get() + off, len); }
  void reserve(size_t n) {
    if (n > cap_) grow(n);
  }
  [[gnu::always_inline]] void append(U16View v) {
    if (v.size() > cap_ - size_) grow(size_ + v.size());
    if (!v.empty()) std::memcpy(p_.get() + size_, v.data(), v.size() * sizeof(char16_t));
    size_ += v.size();
  }
  TextBuffer& operator+=(U16View v) {
    append(v);
    return *this;
  }
  TextBuffer& operator+=(char16_t c) {
    if (size_ == cap_) grow(size_ + 1);
    p_[size_++] = c;
    return *this;
  }
  // Drops units at the end.
  void shrink(size_t n) {
    assert(n <= size_);
    size_ = n;
  }
  void clear() { size_ = 0; }
  void release() {
    p_.reset();
    size_ = cap_ = 0;
  }

 private:
  [[gnu::noinline]] void grow(size_t n) {
    const size_t cap = std::max(n, 2 * cap_ + 32);
    auto p = std::make_unique_for_overwrite<char16_t[]>(cap);
    if (size_) std::memcpy(p.get(), p_.get(), size_ * sizeof(char16_t));
    p_ = std::move(p);
    cap_ = cap;
  }
  std::unique_ptr<char16_t[]> p_;
  size_t size_ = 0, cap_ = 0;
};

// Work buffers of a parse, kept per thread between parses so that one paragraph after another
// reuses their storage instead of growing fresh vectors (and strings) each time.
struct Scratch {
  std::vector<Item> items;
  std::vector<Delim> delims;
  std::vector<Bracket> brackets;
  std::vector<NodePtr> nodes;  // on the heap: it outlives the tree being parsed
  std::vector<NodePtr> itemNodes;
  TextBuffer text;
  std::vector<std::pair<int, size_t>> marks;  // marked items and where their words start
};

// The work buffers of the parses on one thread, a set for each level of nesting: parses nest, so
// the set a parse gives back is the last one taken.
class ScratchPool {
 public:
  Scratch* take() {
    if (used_ < kKept) return &kept_[used_++];
    ++used_;
    return new Scratch;
  }
  void give(Scratch* s) {
    if (used_-- > kKept) {
      delete s;
      return;
    }
    assert(s == &kept_[used_]);
    // An unusually long text does not pin its buffers for the thread's lifetime.
    if (s->items.capacity() > 4096 || s->text.capacity() > 32768) {
      *s = Scratch();
      return;
    }
    s->items.clear();
    s->delims.clear();
    s->brackets.clear();
    s->nodes.clear();
    s->itemNodes.clear();
    s->text.clear();
    s->marks.clear();
  }

 private:
  static constexpr size_t kKept = 4;
  Scratch kept_[kKept];
  size_t used_ = 0;
};

// A text node of `a` then `b`: joined in a buffer kept for the thread, so the node's string is
// made once at its size.
NodePtr joinedText(U16View a, U16View b) {
  thread_local TextBuffer joined;
  joined.clear();
  joined.append(a);
  joined.append(b);
  NodePtr n = textNode(U16View(joined.data(), joined.size()));
  // An unusually long text does not pin the buffer for the thread's lifetime.
  if (joined.capacity() > 32768) joined.release();
  return n;
}

ScratchPool& scratchPool() {
  thread_local ScratchPool pool;
  return pool;
}

// Where a later parse of a longer text may start over: a word start after a space or tab that
// nothing before waits on and no construct spans. `nodes` of the result come before it, the text
// run it falls in included; `text` code units of that run lie before it (npos: no run). `at` 0:
// none.
struct ResumeCut {
  size_t at = 0, nodes = 0, text = U16View::npos;
};

class InlineParser {
 public:
  InlineParser(U16View src, const MarkdownDefinitions& defs, const MarkdownHtml& html, int depth)
      : s_(src), defs_(defs), html_(html), urls_(src), depth_(depth) {
    text_.reserve(src.size());
  }
  ~InlineParser() { scratchPool().give(scratch_); }
  InlineParser(const InlineParser&) = delete;
  InlineParser& operator=(const InlineParser&) = delete;

  // Whether text appended to the source could change what was parsed: an opener still waiting
  // for its closer, or a construct that looked for one to the end.
  bool pending() const { return pending_; }
  // Looks for a resume cut while scanning (see ResumeCut).
  void noteCuts() { cuts_ = true; }

  // `from`: the first position that may hold a trigger; the text before it is plain.
  NodeList run(size_t from = 0) {
    scan(from);
    return build();
  }
  // The same nodes appended to `out`, without a list of their own; `lead` is text that comes
  // before the source, joined to its first text run.
  void runInto(size_t from, NodeList& out, U16View lead = {}, ResumeCut* cut = nullptr) {
    text_.append(lead);
    scan(from);
    gatherInto(out, head_, -1, nullptr, cut && !marks_.empty() ? cut : nullptr);
  }

 private:
  void scan(size_t from) {
    text_.append(U16View(s_.data(), from));
    size_t i = from, n = s_.size();
    while (i < n) {
      if (isTriggerAt(s_, i)) {
        if (cuts_) noteCut(i);
        i = handle(i);
        plainFrom_ = i;
      } else {
        size_t j = nextTrigger(s_, i + 1);
        text_.append(U16View(s_.data() + i, j - i));
        i = j;
      }
    }
    flush();
    processEmphasis(-1);
  }

  U16View s_;
  const MarkdownDefinitions& defs_;
  const MarkdownHtml& html_;
  BareUrls urls_;
  int depth_;
  Scratch* scratch_ = scratchPool().take();
  std::vector<Item>& items_ = scratch_->items;
  std::vector<NodePtr>& itemNodes_ = scratch_->itemNodes;
  int head_ = -1, tail_ = -1;
  // Every text item's characters; the part from bufStart_ on is the text not yet in an item.
  TextBuffer& text_ = scratch_->text;
  size_t bufStart_ = 0;
  std::vector<Delim>& delims_ = scratch_->delims;
  int delimTop_ = -1;
  std::vector<Bracket>& brackets_ = scratch_->brackets;
  long noCloserParen_ = -1, noCloserBracket_ = -1;
  bool pending_ = false;
  bool cuts_ = false;
  size_t plainFrom_ = 0;     // the source from here to the next trigger is in `text_` as it is
  int firstOpen_ = INT_MAX;  // the first item of an opener left waiting for its closer
  std::vector<std::pair<int, size_t>>& marks_ = scratch_->marks;
  // A mark for the text not yet in an item: where the word starts in `text_` (npos: none) and in
  // the source.
  size_t markAt_ = U16View::npos, markWord_ = 0;
  // Per tag name: where its last closing tag starts (-1: none).
  std::vector<std::pair<U16, long>> lastClose_;

  // ---- resume cuts
  // Trigger `i` is in a word that starts after a space or tab: the text item that will hold the
  // word's start is marked there, so that the nodes before it can be told once the parse is
  // built. Nothing after an opener that waits can be a cut, and a word holding an earlier trigger
  // has its mark. Of the marks in one item the last is the one a gather would keep.
  void noteCut(size_t i) {
    if (pending_) return;
    const size_t k = afterLastBlank(s_.data(), plainFrom_, i);
    if (k == 0 || (s_[k - 1] != u' ' && s_[k - 1] != u'\t') || s_[k] == u'\n' || s_[k] == u'\r')
      return;
    size_t at = text_.size() - (i - k);
    if (text_.size() > bufStart_) {
      // The text waiting for its item holds the word's start: flush marks it.
      markAt_ = at;
      markWord_ = k;
      return;
    }
    Item& marker = push();
    marker.mark = true;
    marker.off = static_cast<unsigned>(at);
    marks_.emplace_back(tail_, k);
  }
  // ---- item list
  // A text item at the end of the list, filled in place (no item is moved in); it stays valid
  // until the next item is made.
  Item& push() {
    const int idx = static_cast<int>(items_.size());
    Item& it = items_.emplace_back();
    it.prev = tail_;
    if (tail_ >= 0)
      items_[tail_].next = idx;
    else
      head_ = idx;
    tail_ = idx;
    return it;
  }
  void flush() {
    const size_t at = std::exchange(markAt_, U16View::npos);
    if (text_.size() == bufStart_) return;
    Item& it = push();
    it.off = static_cast<unsigned>(bufStart_);
    it.len = static_cast<unsigned>(text_.size() - bufStart_);
    bufStart_ = text_.size();
    // A mark past the text kept (trailing spaces dropped before a line break) is let go.
    if (at <= bufStart_) {
      it.mark = true;
      it.markAt = static_cast<unsigned>(at - it.off);
      marks_.emplace_back(tail_, markWord_);
    }
  }
  int appendText(U16View t) {
    flush();
    Item& it = push();
    it.off = static_cast<unsigned>(text_.size());
    it.len = static_cast<unsigned>(t.size());
    text_.append(t);
    bufStart_ = text_.size();
    return tail_;
  }
  int appendNode(NodePtr n, int depth = 1) {
    flush();
    Item& it = push();
    it.isText = false;
    it.node = keepNode(std::move(n));
    it.depth = depth;
    return tail_;
  }
  unsigned keepNode(NodePtr n) {
    itemNodes_.push_back(std::move(n));
    return static_cast<unsigned>(itemNodes_.size() - 1);
  }
  void unlink(int idx) {
    Item& it = items_[idx];
    if (it.prev >= 0)
      items_[it.prev].next = it.next;
    else
      head_ = it.next;
    if (it.next >= 0)
      items_[it.next].prev = it.prev;
    else
      tail_ = it.prev;
    it.prev = it.next = -1;
  }
  void insertAfter(int at, int idx) {
    Item& it = items_[idx];
    it.prev = at;
    it.next = items_[at].next;
    if (it.next >= 0)
      items_[it.next].prev = idx;
    else
      tail_ = idx;
    items_[at].next = idx;
  }
  int newDetached(NodePtr n, int depth) {
    Item& it = items_.emplace_back();
    it.isText = false;
    it.node = keepNode(std::move(n));
    it.depth = depth;
    return static_cast<int>(items_.size()) - 1;
  }
  // The items from `first` up to `stop` (-1: to the end) as nodes, each run of text items one
  // text node; the items give up their nodes.
  NodeList nodesOf(int first, int stop, int* maxDepth) {
    NodeList out;
    // One text item, as most emphasis holds: its node, without gathering.
    if (first >= 0 && first != stop && items_[first].isText && items_[first].next == stop) {
      if (maxDepth) *maxDepth = 0;
      if (items_[first].len > 0) {
        out.reserve(1);
        out.push_back(textNode(text_.view(items_[first].off, items_[first].len)));
      }
      return out;
    }
    // Gathered in the reused list first, so the result is allocated once at its final size.
    auto& nodes = gather(first, stop, maxDepth);
    out.assign(std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
    nodes.clear();
    return out;
  }
  std::vector<NodePtr>& gather(int first, int stop, int* maxDepth) {
    auto& nodes = scratch_->nodes;
    nodes.clear();
    gatherInto(nodes, first, stop, maxDepth, nullptr);
    return nodes;
  }
  // The nodes appended to `nodes`. With `cut`, the last marker in this top level before every
  // opener left waiting becomes the resume cut (see ResumeCut), its node count taken from
  // `nodes`.
  template <class List>
  void gatherInto(List& nodes, int first, int stop, int* maxDepth, ResumeCut* cut) {
    int d = 0;
    int cur = first;
    size_t mark = 0;
    while (cur != stop && cur >= 0) {
      Item& it = items_[cur];
      if (!it.isText) {
        nodes.push_back(std::move(itemNodes_[it.node]));
        d = std::max(d, it.depth);
        cur = it.next;
        continue;
      }
      size_t total = 0;
      int end = cur;
      for (; end != stop && end >= 0 && items_[end].isText; end = items_[end].next) {
        if (cut && items_[end].mark && end < firstOpen_) {
          while (marks_[mark].first != end) ++mark;
          const size_t before = total + items_[end].markAt;
          cut->at = marks_[mark].second;
          cut->nodes = nodes.size() + (before > 0 ? 1 : 0);
          cut->text = before > 0 ? before : U16View::npos;
        }
        total += items_[end].len;
      }
      if (total > 0) {
        if (items_[cur].next == end) {
          nodes.push_back(textNode(text_.view(items_[cur].off, items_[cur].len)));
        } else {
          U16 t;
          t.reserve(total);
          for (int k = cur; k != end; k = items_[k].next)
            t.append(text_.view(items_[k].off, items_[k].len));
          nodes.push_back(makeText(std::move(t)));
        }
      }
      cur = end;
    }
    if (maxDepth) *maxDepth = d;
  }
  // Items strictly between a and b (b == -1: to the end) as nodes, unlinked.
  NodeList takeBetween(int a, int b, int* maxDepth) {
    NodeList out = nodesOf(items_[a].next, b, maxDepth);
    for (int cur = items_[a].next; cur != b && cur >= 0;) {
      int nx = items_[cur].next;
      items_[cur].prev = items_[cur].next = -1;
      cur = nx;
    }
    items_[a].next = b;
    if (b >= 0)
      items_[b].prev = a;
    else
      tail_ = a;
    return out;
  }
  int depthBetween(int a, int b) {
    int d = 0;
    for (int cur = items_[a].next; cur != b && cur >= 0; cur = items_[cur].next)
      if (!items_[cur].isText) d = std::max(d, items_[cur].depth);
    return d;
  }
  NodeList build() { return nodesOf(head_, -1, nullptr); }

  // ---- delimiters
  void pushDelim(int item, char16_t ch, int n, bool open, bool close) {
    Delim d{item, ch, n, n, open, close, delimTop_, -1};
    int idx = static_cast<int>(delims_.size());
    delims_.push_back(d);
    if (delimTop_ >= 0) delims_[delimTop_].next = idx;
    delimTop_ = idx;
  }
  void removeDelim(int idx) {
    Delim& d = delims_[idx];
    if (d.prev >= 0) delims_[d.prev].next = d.next;
    if (d.next >= 0)
      delims_[d.next].prev = d.prev;
    else
      delimTop_ = d.prev;
    d.prev = d.next = -2;
  }

  void processEmphasis(int bottom) {
    if (delimTop_ == bottom) return;  // no delimiter above bottom
    std::array<int, 18> openersBottom;
    openersBottom.fill(bottom);
    // Find the first delimiter above bottom.
    int cur = bottom >= 0 ? delims_[bottom].next : -1;
    if (bottom < 0) {
      cur = delimTop_;
      while (cur >= 0 && delims_[cur].prev >= 0) cur = delims_[cur].prev;
    }
    while (cur >= 0) {
      Delim& closer = delims_[cur];
      if (!closer.canClose) {
        cur = closer.next;
        continue;
      }
      int chIdx = closer.ch == u'*' ? 0 : closer.ch == u'_' ? 1 : 2;
      int key = chIdx * 6 + (closer.canOpen ? 3 : 0) + closer.initial % 3;
      int op = closer.prev;
      bool found = false;
      while (op >= 0 && op != bottom && op != openersBottom[key]) {
        Delim& o = delims_[op];
        if (o.ch == closer.ch && o.canOpen) {
          bool ok = true;
          if (o.ch != u'~' && (closer.canOpen || o.canClose) &&
              (o.initial + closer.initial) % 3 == 0 && closer.initial % 3 != 0)
            ok = false;
          if (ok && depthBetween(o.item, closer.item) >= kMaxInlineDepth) ok = false;
          if (ok) {
            found = true;
            break;
          }
        }
        op = o.prev;
      }
      if (!found) {
        openersBottom[key] = closer.prev;
        int nx = closer.next;
        if (!closer.canOpen) removeDelim(cur);
        cur = nx;
        continue;
      }
      Delim& o = delims_[op];
      int use = o.ch == u'~' ? 2 : (o.count >= 2 && closer.count >= 2 ? 2 : 1);
      o.count -= use;
      closer.count -= use;
      items_[o.item].len -= use;
      items_[closer.item].off += use;
      items_[closer.item].len -= use;
      int depth = 0;
      NodeList children = takeBetween(o.item, closer.item, &depth);
      MdKind kind = o.ch == u'~' ? MdKind::strike : use == 2 ? MdKind::bold : MdKind::italic;
      int ni = newDetached(newNode<MdContainer>(kind, std::move(children)), depth + 1);
      insertAfter(o.item, ni);
      // Remove delimiters between opener and closer.
      for (int k = o.next; k >= 0 && k != cur;) {
        int nx = delims_[k].next;
        removeDelim(k);
        k = nx;
      }
      if (o.count == 0) {
        unlink(o.item);
        removeDelim(op);
      }
      if (closer.count == 0) {
        int nx = closer.next;
        unlink(closer.item);
        removeDelim(cur);
        cur = nx;
      }
    }
    // An opener left over could still be closed by text that follows.
    if (bottom < 0)
      for (int d = delimTop_; d >= 0 && !pending_; d = delims_[d].prev)
        pending_ = delims_[d].canOpen && delims_[d].count > 0;
    if (bottom < 0 && cuts_)
      for (int d = delimTop_; d >= 0; d = delims_[d].prev)
        if (delims_[d].canOpen && delims_[d].count > 0)
          firstOpen_ = std::min(firstOpen_, delims_[d].item);
    // Remove all delimiters above bottom.
    while (delimTop_ >= 0 && delimTop_ != bottom) removeDelim(delimTop_);
  }

  // ---- handlers
  // Each construct has a handler of its own, out of line: a chunk of a stream meets a few of
  // them, and the dispatch stays small.
  size_t handle(size_t i) {
    char16_t c = s_[i];
    switch (c) {
      case u'\n':
        return lineBreak(i);
      case u'!':
      case u'[':
        return openBracket(i);
      case u'&':
        return entity(i);
      case u'*':
      case u'_':
        return delimRun(i);
      case u'<':
        pending_ = true;
        return angle(i);
      case u'\\':
        return backslash(i);
      case u']':
        return closeBracket(i);
      case u'`':
        return codeSpan(i);
      case u'~':
        return tildes(i);
      default:  // "$"
        text_ += c;
        return i + 1;
    }
  }

  [[gnu::noinline]] size_t openBracket(size_t i) {
    if (s_[i] == u'[') {
      pending_ = true;
      pushBracket(appendText(u"["), false, i + 1);
      return i + 1;
    }
    if (i + 1 < s_.size() && s_[i + 1] == u'[') {
      pending_ = true;
      pushBracket(appendText(u"!["), true, i + 2);
      return i + 2;
    }
    text_ += u'!';
    return i + 1;
  }

  [[gnu::noinline]] size_t entity(size_t i) {
    if (!urls_.inside(i)) {
      if (auto m = entityAt(s_, i)) {
        text_ += m->replacement;
        return m->end;
      }
    }
    text_ += u'&';
    return i + 1;
  }

  [[gnu::noinline]] size_t codeSpan(size_t i) {
    size_t n = 0;
    while (i + n < s_.size() && s_[i + n] == u'`') ++n;
    if (auto cs = codeSpanAt(s_, i)) {
      const U16View raw(s_.data() + i + n, cs->closeStart - i - n);
      appendNode(newNode<MdInlineCode>(CodeContent{raw}));
      return cs->closeStart + cs->length;
    }
    pending_ = true;  // a later run may close it
    text_.append(s_.substr(i, n));
    return i + n;
  }

  [[gnu::noinline]] size_t tildes(size_t i) {
    size_t n = 0;
    while (i + n < s_.size() && s_[i + n] == u'~') ++n;
    if (n == 2) {
      int it = appendText(u"~~");
      pushDelim(it, u'~', 2, true, true);
    } else {
      text_.append(s_.substr(i, n));
    }
    return i + n;
  }

  [[gnu::noinline]] size_t lineBreak(size_t p) {
    size_t spaces = 0;
    while (spaces < p && s_[p - 1 - spaces] == u' ') ++spaces;
    size_t drop = std::min(spaces, text_.size() - bufStart_);
    text_.shrink(text_.size() - drop);
    if (spaces >= 2) {
      appendNode(MdLineBreak::instance());
    } else {
      text_ += u'\n';
      flush();
    }
    size_t j = p + 1;
    while (j < s_.size() && isBlankChar(s_[j])) ++j;
    return j;
  }

  [[gnu::noinline]] size_t backslash(size_t p) {
    if (p + 1 >= s_.size()) {
      text_ += u'\\';
      return p + 1;
    }
    char16_t c = s_[p + 1];
    if (c == u'(' || c == u'[') {
      bool pendingBefore = pending_;
      pending_ = true;  // unless it makes a formula below
      long& memo = c == u'(' ? noCloserParen_ : noCloserBracket_;
      const char16_t* closer = c == u'(' ? u"\\)" : u"\\]";
      if (memo < 0 || static_cast<long>(p) < memo) {
        size_t e = s_.find(closer, p + 2);
        if (e == U16View::npos) {
          memo = static_cast<long>(p);
        } else {
          const U16View body = trimView(U16View(s_.data() + p + 2, e - p - 2));
          if (isMathBody(body)) {
            if (c == u'(')
              appendNode(newNode<MdInlineLatex>(TextUnits{body}));
            else
              appendNode(newNode<MdBlockLatex>(TextUnits{body}));
            pending_ = pendingBefore;
            return e + 2;
          }
        }
      }
    }
    if (c == u'\n') {
      appendNode(MdLineBreak::instance());
      size_t j = p + 2;
      while (j < s_.size() && isBlankChar(s_[j])) ++j;
      return j;
    }
    if (isAsciiPunctuation(c)) {
      text_ += c;
      return p + 2;
    }
    text_ += u'\\';
    return p + 1;
  }

  [[gnu::noinline]] size_t delimRun(size_t s) {
    char16_t ch = s_[s];
    size_t n = 0;
    while (s + n < s_.size() && s_[s + n] == ch) ++n;
    const Flank after = flankOf(s + n < s_.size() ? s_[s + n] : -1, s_, s + n, true);
    const Flank before = flankOf(s > 0 ? s_[s - 1] : -1, s_, s, false);
    bool canOpen = false, canClose = false;
    if (!after.white) {
      if (ch == u'*' && n >= 2) {
        canOpen = true;
      } else {
        bool left = !after.punct || before.white || before.punct;
        if (left) canOpen = ch == u'*' || ((before.white || before.punct) && !urls_.inside(s));
      }
    }
    if (!before.white) {
      if (ch == u'*' && n >= 2) {
        canClose = true;
      } else {
        bool right = !before.punct || after.white || after.punct;
        if (right) canClose = ch == u'*' || after.white || after.punct;
      }
    }
    int it = appendText(U16View(s_.data() + s, n));
    if (canOpen || canClose) pushDelim(it, ch, static_cast<int>(n), canOpen, canClose);
    return s + n;
  }

  void pushBracket(int item, bool image, size_t pos) {
    if (!brackets_.empty()) brackets_.back().bracketAfter = true;
    brackets_.push_back(Bracket{item, image, pos, delimTop_});
  }

  struct Target {
    size_t end;
    U16 dest;
  };

  std::optional<Target> strictTarget(size_t q) {
    size_t i = q + 1, n = s_.size();
    auto skipWs = [&] {
      while (i < n && (s_[i] == u' ' || s_[i] == u'\t' || s_[i] == u'\n')) ++i;
    };
    skipWs();
    U16View dest;
    if (i < n && s_[i] == u'<') {
      size_t j = i + 1;
      while (j < n && s_[j] != u'>') {
        if (s_[j] == u'\n' || s_[j] == u'<') return std::nullopt;
        if (s_[j] == u'\\' && j + 1 < n && isAsciiPunctuation(s_[j + 1])) ++j;
        ++j;
      }
      if (j >= n) return std::nullopt;
      dest = s_.substr(i + 1, j - i - 1);
      i = j + 1;
    } else {
      size_t j = i;
      int open = 0;
      while (j < n && s_[j] >= 33) {
        if (s_[j] == u'\\' && j + 1 < n && isAsciiPunctuation(s_[j + 1])) {
          j += 2;
          continue;
        }
        if (s_[j] == u'(') {
          if (++open > 32) return std::nullopt;
        } else if (s_[j] == u')') {
          if (open == 0) break;
          --open;
        }
        ++j;
      }
      if (open != 0) return std::nullopt;
      dest = s_.substr(i, j - i);
      i = j;
    }
    size_t beforeWs = i;
    skipWs();
    if (i < n && i > beforeWs && (s_[i] == u'"' || s_[i] == u'\'' || s_[i] == u'(')) {
      char16_t open = s_[i], close = open == u'(' ? u')' : open;
      size_t j = i + 1;
      while (j < n && s_[j] != close) {
        if (s_[j] == u'\\' && j + 1 < n && isAsciiPunctuation(s_[j + 1])) {
          j += 2;
          continue;
        }
        if (open == u'(' && s_[j] == u'(') return std::nullopt;
        ++j;
      }
      if (j >= n) return std::nullopt;
      i = j + 1;
      skipWs();
    }
    if (i >= n || s_[i] != u')') return std::nullopt;
    return Target{i + 1, decodeTarget(dest)};
  }

  std::optional<Target> lenientTarget(size_t q, U16View label) {
    size_t firstClose = s_.find(u')', q);
    if (firstClose == U16View::npos) return std::nullopt;
    size_t firstLf = s_.find(u'\n', q);
    if (firstLf != U16View::npos && firstLf < firstClose) return std::nullopt;
    size_t j = q + 1;
    int depth = 0;
    while (j < s_.size()) {
      char16_t c = s_[j];
      if (c == u'\n') return std::nullopt;
      if (c == u'\\' && j + 1 < s_.size()) {
        j += 2;
        continue;
      }
      if (c == u'(') {
        if (++depth > 32) return std::nullopt;
      } else if (c == u')') {
        if (depth == 0) break;
        --depth;
      }
      ++j;
    }
    if (j >= s_.size()) return std::nullopt;
    U16View dest = trimView(s_.substr(q + 1, j - q - 1));
    if (dest.empty() || dest[0] == u'<') return std::nullopt;
    if (label.size() <= 999 && defs_.link(label)) return std::nullopt;
    return Target{j + 1, decodeTarget(dest)};
  }

  // The following "[label]": (end, label); label empty for "[]".
  std::optional<std::pair<size_t, U16View>> referenceAt(size_t p) {
    if (p >= s_.size() || s_[p] != u'[') return std::nullopt;
    size_t j = p + 1;
    while (j < s_.size() && j - p <= 1000) {
      char16_t c = s_[j];
      if (c == u'\\' && j + 1 < s_.size()) {
        j += 2;
        continue;
      }
      if (c == u'[') return std::nullopt;
      if (c == u']') {
        U16View label = s_.substr(p + 1, j - p - 1);
        if (!label.empty() && isBlank(label)) return std::nullopt;
        return std::make_pair(j + 1, label);
      }
      ++j;
    }
    return std::nullopt;
  }

  NodePtr buildLinkOrImage(const Bracket& b, U16 dest) {
    processEmphasis(b.delimTop);
    int depth = 0;
    NodeList children = takeBetween(b.item, -1, &depth);
    if (!b.image) return newNode<MdLink>(std::move(children), std::move(dest), false);
    U16 alt = plainText(children);
    std::optional<double> w, h;
    U16 a = trim(alt);
    size_t x = a.find(u'x');
    if (x != U16::npos) {
      U16 l = a.substr(0, x), r = a.substr(x + 1);
      auto digits = [](const U16& s) {
        for (char16_t c : s)
          if (!isAsciiDigit(c)) return false;
        return true;
      };
      auto num = [](const U16& s) {
        double v = 0;
        for (char16_t c : s) v = v * 10 + (c - u'0');
        return v;
      };
      if (digits(l) && digits(r) && (!l.empty() || !r.empty())) {
        if (!l.empty()) w = num(l);
        if (!r.empty()) h = num(r);
      }
    }
    return newNode<MdImage>(std::move(dest), std::move(alt), w, h);
  }

  [[gnu::noinline]] size_t closeBracket(size_t p) {
    if (brackets_.empty()) {
      text_ += u']';
      return p + 1;
    }
    Bracket t = brackets_.back();
    if (!t.active) {
      brackets_.pop_back();
      text_ += u']';
      return p + 1;
    }
    flush();
    U16View label = s_.substr(t.pos, p - t.pos);
    NodePtr built;
    size_t next = p + 1;
    if (p + 1 < s_.size() && s_[p + 1] == u'(') {
      auto target = strictTarget(p + 1);
      if (!target) target = lenientTarget(p + 1, label);
      if (target) {
        built = buildLinkOrImage(t, std::move(target->dest));
        next = target->end;
      }
    }
    bool ext = isExtensionLabel(label);
    if (!built) {
      auto ref = referenceAt(p + 1);
      bool full = ref && !ref->second.empty();
      U16View key;
      bool tryLookup = false;
      if (full) {
        key = ref->second;
        tryLookup = true;
      } else if (!t.bracketAfter && !ext && label.size() <= 999) {
        key = label;
        tryLookup = true;
      }
      if (tryLookup && key.size() <= 999) {
        if (auto* def = defs_.link(key)) {
          built = buildLinkOrImage(t, def->destination);
          next = ref ? ref->first : p + 1;
        }
      }
      if (!built && full && !ext) {
        brackets_.pop_back();
        text_ += u']';
        return p + 1;
      }
    }
    if (!built && !t.image && ext) {
      if (label[0] == u'^') {
        U16View fl = label.substr(1);
        bool ok = !fl.empty();
        for (char16_t c : fl)
          if (isWhite(c) || c == u'[') ok = false;
        if (ok) {
          if (auto num = defs_.footnote(fl)) {
            processEmphasis(t.delimTop);
            takeBetween(t.item, -1, nullptr);
            built = newNode<MdFootnoteReference>(*num);
            next = p + 1;
          }
        }
      } else {
        std::optional<U16> url;
        if (auto* def = defs_.link(label)) url = def->destination;
        processEmphasis(t.delimTop);
        takeBetween(t.item, -1, nullptr);
        built = newNode<MdSourceTag>(U16(label), std::move(url));
        next = p + 1;
      }
    }
    if (!built) {
      brackets_.pop_back();
      text_ += u']';
      return p + 1;
    }
    int ni = newDetached(built, nodeDepth(built));
    insertAfter(t.item, ni);
    unlink(t.item);
    brackets_.pop_back();
    if (!t.image && built->kind == MdKind::link)
      for (auto& b : brackets_)
        if (!b.image) b.active = false;
    return next;
  }

  static bool emailLocal(char16_t c) {
    return isAsciiAlnum(c) ||
           (c < 128 && U16View(u".!#$%&'*+/=?^_`{|}~-").find(c) != U16View::npos);
  }

  static bool emailAddress(U16View a) {
    size_t at = a.find(u'@');
    if (at == U16View::npos || at == 0) return false;
    for (size_t i = 0; i < at; ++i)
      if (!emailLocal(a[i])) return false;
    U16View dom = a.substr(at + 1);
    if (dom.empty()) return false;
    size_t s = 0;
    while (true) {
      size_t e = dom.find(u'.', s);
      U16View lab = dom.substr(s, e == U16View::npos ? U16View::npos : e - s);
      if (lab.empty() || lab.size() > 63 || !isAsciiAlnum(lab.front()) || !isAsciiAlnum(lab.back()))
        return false;
      for (char16_t c : lab)
        if (!isAsciiAlnum(c) && c != u'-') return false;
      if (e == U16View::npos) break;
      s = e + 1;
    }
    return true;
  }

  [[gnu::noinline]] size_t angle(size_t p) {
    if (s_.substr(p, 4) == u"<!--") {
      size_t e = s_.find(u"-->", p + 4);
      if (e != U16View::npos) {
        flush();
        return e + 3;
      }
    }
    // Scheme autolink.
    size_t j = p + 1;
    if (j < s_.size() && isAsciiLetter(s_[j])) {
      size_t k = j + 1;
      while (k < s_.size() && k - j < 33 &&
             (isAsciiAlnum(s_[k]) || s_[k] == u'+' || s_[k] == u'.' || s_[k] == u'-'))
        ++k;
      if (k - j >= 2 && k - j <= 32 && k < s_.size() && s_[k] == u':') {
        size_t m = k + 1;
        while (m < s_.size() && s_[m] > 32 && s_[m] != 127 && s_[m] != u'<' && s_[m] != u'>') ++m;
        if (m < s_.size() && s_[m] == u'>') {
          U16 inner(s_.substr(p + 1, m - p - 1));
          appendNode(newNode<MdLink>(single(makeText(inner)), inner, true), 2);
          return m + 1;
        }
      }
    }
    size_t gt = s_.find(u'>', p + 1);
    if (gt != U16View::npos && gt - p < 400 && emailAddress(s_.substr(p + 1, gt - p - 1))) {
      U16 inner(s_.substr(p + 1, gt - p - 1));
      appendNode(newNode<MdLink>(single(makeText(inner)), u"mailto:" + inner, true), 2);
      return gt + 1;
    }
    if (auto tag = htmlTagAt(s_, p)) {
      if (tag->closing) {
        auto* syn = html_.find(tag->name);
        if (syn && isVoidTagName(tag->name)) {
          if (tag->name == u"br") appendNode(MdLineBreak::instance());
          return tag->end;
        }
      } else if (auto e = htmlTag(*tag)) {
        return *e;
      }
    }
    text_ += u'<';
    return p + 1;
  }

  std::optional<size_t> closingFor(const ParsedHtmlTag& tag, bool raw) {
    auto it = std::find_if(lastClose_.begin(), lastClose_.end(),
                           [&](const auto& e) { return e.first == tag.name; });
    long last;
    if (it == lastClose_.end()) {
      last = -1;
      U16 needle = u"</";
      size_t pos = s_.size();
      while (pos > 0) {
        size_t k = s_.rfind(needle, pos - 1);
        if (k == U16View::npos) break;
        auto t = htmlTagAt(s_, k);
        if (t && t->closing && t->name == tag.name) {
          last = static_cast<long>(k);
          break;
        }
        if (k == 0) break;
        pos = k;
      }
      lastClose_.emplace_back(tag.name, last);
    } else {
      last = it->second;
    }
    if (last < static_cast<long>(tag.end)) return std::nullopt;
    auto m = matchingCloseTag(s_, tag.name, tag.end, !raw);
    if (!m) return std::nullopt;
    return m->second;  // start of the closing tag
  }

  NodeList nested(U16View content) {
    if (depth_ + 1 >= kMaxInlineDepth) {
      if (content.empty()) return {};
      return single(textNode(content));
    }
    InlineParser p(content, defs_, html_, depth_ + 1);
    return p.run();
  }

  void splice(const NodeList& nodes) {
    for (auto& n : nodes) {
      if (n->kind == MdKind::text)
        text_ += static_cast<const MdText&>(*n).text;
      else
        appendNode(n, nodeDepth(n));
    }
  }

  NodePtr element(const ParsedHtmlTag& tag, U16View content, NodeList children) {
    HtmlElementData data;
    data.tag = tag.name;
    for (auto& [k, v] : tag.attributes) data.attributes.emplace_back(k, decodeEntities(v));
    data.children = std::move(children);
    data.text = U16(content);
    data.block = false;
    return newNode<MdCustomBlock>(u"torvane.html", U16(content), std::move(data), true);
  }

  std::optional<size_t> htmlTag(const ParsedHtmlTag& tag) {
    auto* syn = html_.find(tag.name);
    if (!syn) return std::nullopt;
    using K = HtmlTagKind;
    auto attr = [&](U16View n) -> std::optional<U16> {
      if (auto* v = findAttribute(tag.attributes, n)) return decodeEntities(*v);
      return std::nullopt;
    };
    switch (syn->kind) {
      case K::lineBreak:
        appendNode(MdLineBreak::instance());
        return tag.end;
      case K::image: {
        auto src = attr(u"src");
        if (!src || src->empty()) return std::nullopt;
        auto num = [&](U16View n) -> std::optional<double> {
          auto v = attr(n);
          if (!v) return std::nullopt;
          std::string s = toUtf8(trim(*v));
          if (s.empty()) return std::nullopt;
          // from_chars: a '.' whatever the C locale says.
          double d = 0;
          const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
          if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d))
            return std::nullopt;
          return d;
        };
        appendNode(
            newNode<MdImage>(*src, attr(u"alt").value_or(U16()), num(u"width"), num(u"height")));
        return tag.end;
      }
      case K::checkbox: {
        auto type = attr(u"type");
        if (!type || toLowerAscii(*type) != u"checkbox") return std::nullopt;
        text_ += findAttribute(tag.attributes, u"checked") ? u"\u2611" : u"\u2610";
        return tag.end;
      }
      case K::rule:
        return std::nullopt;
      default:
        break;
    }
    if (tag.isVoid()) {
      if (syn->kind == K::inlineElement || syn->kind == K::blockElement || syn->kind == K::svg) {
        appendNode(element(tag, U16View(), {}));
        return tag.end;
      }
      if (syn->kind == K::hidden) return tag.end;
      return std::nullopt;
    }
    bool raw = htmlContentIsRaw(*syn);
    auto closeStart = closingFor(tag, raw);
    if (!closeStart) return std::nullopt;
    auto closeTag = htmlTagAt(s_, *closeStart);
    size_t after = closeTag ? closeTag->end : *closeStart;
    U16View content = s_.substr(tag.end, *closeStart - tag.end);
    switch (syn->kind) {
      case K::hidden:
        break;
      case K::code:
      case K::codeBlock:
        appendNode(newNode<MdInlineCode>(decodeEntities(content)));
        break;
      case K::bold:
      case K::italic:
      case K::strike:
      case K::underline:
      case K::superscript:
      case K::subscript:
      case K::highlight: {
        static const MdKind kinds[] = {MdKind::bold,      MdKind::italic,   MdKind::strike,
                                       MdKind::underline, MdKind::italic,   MdKind::superscript,
                                       MdKind::subscript, MdKind::highlight};
        NodeList ch = nested(content);
        int d = listDepth(ch);
        appendNode(newNode<MdContainer>(kinds[static_cast<int>(syn->kind)], std::move(ch)), d + 1);
        break;
      }
      case K::link: {
        auto href = attr(u"href");
        NodeList ch = nested(content);
        if (href) {
          int d = listDepth(ch);
          appendNode(newNode<MdLink>(std::move(ch), *href, false), d + 1);
        } else {
          splice(ch);
        }
        break;
      }
      case K::inlineElement:
      case K::blockElement:
      case K::svg: {
        NodeList ch = syn->raw ? NodeList{} : nested(content);
        auto el = element(tag, content, std::move(ch));
        appendNode(el, nodeDepth(el));
        break;
      }
      default:
        splice(nested(content));
        break;
    }
    return after;
  }
};

}  // namespace

namespace {
// `closed`: whether nothing in the text waits for what may follow it.
NodeList parseInlineClosed(U16View text, const MarkdownDefinitions& definitions,
                           const MarkdownHtml& html, bool& closed) {
  closed = true;
  if (text.empty()) return {};
  size_t first = nextTrigger(text, 0);
  if (first == text.size()) return single(textNode(text));
  InlineParser p(text, definitions, html, 0);
  NodeList nodes = p.run(first);
  closed = !p.pending();
  return nodes;
}

// parseInlineClosed's nodes appended to `out`, after a text run `lead` that the first text run of
// `text` continues (`text` starts a word).
void parseInlineInto(U16View text, const MarkdownDefinitions& definitions, const MarkdownHtml& html,
                     bool& closed, NodeList& out, U16View lead = {}, ResumeCut* cut = nullptr) {
  closed = true;
  size_t first = nextTrigger(text, 0);
  if (first == text.size()) {
    if (text.empty() && lead.empty()) return;
    out.push_back(lead.empty() ? textNode(text) : joinedText(lead, text));
    return;
  }
  InlineParser p(text, definitions, html, 0);
  if (cut) p.noteCuts();
  p.runInto(first, out, lead, cut);
  closed = !p.pending();
}
}  // namespace

NodeList parseInline(U16View text, const MarkdownDefinitions& definitions,
                     const MarkdownHtml& html) {
  bool closed;
  return parseInlineClosed(text, definitions, html, closed);
}

// ------------------------------------------------------------------ the memo

namespace {
// Characters that open, close or change the meaning of a construct: the triggers, plus the
// closers of link destinations and angle forms, which are no triggers themselves.
constexpr std::array<bool, 128> kOpensOrCloses = [] {
  std::array<bool, 128> a = kTriggers;
  a[')'] = a['>'] = a['\r'] = true;
  return a;
}();

bool opensOrCloses(char16_t c) {
  return c < 128 && kOpensOrCloses[c];
}

#if defined(__SSE2__)
// Of eight units, those holding a unit below '+' other than a space, or one of "<=>", "[\\]^_`"
// or "~" (two mask bits each): every unit that opens or closes is among them, while letters,
// digits, spaces, common punctuation and all non-ASCII are not.
unsigned maybeOpensOrCloses(__m128i v) {
  const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
  auto below = [&](int c) { return _mm_set1_epi16(static_cast<short>(c ^ 0x8000)); };
  __m128i x = _mm_xor_si128(v, flip);  // unsigned order as signed
  __m128i low =
      _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u' ')), _mm_cmplt_epi16(x, below(0x2B)));
  __m128i angle = _mm_and_si128(_mm_cmpgt_epi16(x, below(0x3B)), _mm_cmplt_epi16(x, below(0x3F)));
  __m128i bracket = _mm_and_si128(_mm_cmpgt_epi16(x, below(0x5A)), _mm_cmplt_epi16(x, below(0x61)));
  __m128i tilde = _mm_cmpeq_epi16(v, _mm_set1_epi16(u'~'));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, angle), _mm_or_si128(bracket, tilde))));
}
#endif

// The length of the word `text` ends with when nothing in it could change with what follows
// (a delimiter's flanking, an entity, a bare URL's extent), none when it could or when a line
// feed precedes the white space the text may end with. Zero: the text ends with white space.
size_t cleanLastWord(U16View text) {
  size_t i = text.size();
  while (i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t')) --i;
  size_t end = i;
#if defined(__SSE2__)
  // A word that starts within the last eight units and holds none of the units
  // maybeOpensOrCloses marks is told from one block.
  if (end >= 8) {
    const char16_t* p = text.data() + end - 8;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto blank = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi16(v, _mm_set1_epi16(u' ')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\t')))));
    if (blank) {
      const int top = 31 - __builtin_clz(blank);  // the high byte of the last blank
      if (!(maybeOpensOrCloses(v) & (~0u << (top + 1))))
        return end == text.size() ? 7 - static_cast<size_t>(top) / 2 : 0;
    }
  }
#endif
  for (; i > 0 && text[i - 1] != u' ' && text[i - 1] != u'\t'; --i)
    if (opensOrCloses(text[i - 1])) return U16View::npos;
  return end == text.size() ? end - i : 0;
}

bool plainRun(const char16_t* p, size_t n) {
  // No early exit: the loop runs branch-free over a short text.
  bool any = false;
  for (size_t i = 0; i < n; ++i) any |= p[i] < 128 && kOpensOrCloses[p[i]];
  return !any;
}

bool plainExtension(U16View more) {
  const char16_t* p = more.data();
  size_t n = more.size(), i = 0;
#if defined(__SSE2__)
  auto plainBlock = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    // Only the marked units are looked at, two mask bits each.
    for (unsigned m = maybeOpensOrCloses(v); m; m &= m - 1, m &= m - 1)
      if (opensOrCloses(p[at + static_cast<size_t>(__builtin_ctz(m)) / 2])) return false;
    return true;
  };
  for (; i + 8 <= n; i += 8)
    if (!plainBlock(i)) return false;
  // The last units in one block that ends with the text.
  if (n >= 8) return i == n || plainBlock(n - 8);
#endif
  return plainRun(p + i, n - i);
}

// startsWithUnits, told at the first unit for most texts that do not share the start: a new
// block's text meets every entry.
bool sharesStart(U16View text, U16View prefix) {
  return prefix.size() <= text.size() &&
         (prefix.empty() || (prefix[0] == text[0] && startsWithUnits(text, prefix)));
}

// An entry's word not measured yet.
constexpr size_t kUnmeasured = U16View::npos - 1;

bool endsWithText(const NodeList& nodes) {
  return !nodes.empty() && nodes.back()->kind == MdKind::text;
}
}  // namespace

void InlineMemo::clear() {
  for (auto& e : entries_) e = Entry{};
  next_ = 0;
}

// The entry's text becomes `text`, which shares its first `resume` code units and the one after:
// the nodes before the cut stay and the rest is parsed alone.
const NodeList& InlineMemo::resume(Entry& e, U16View text, const MarkdownDefinitions& definitions,
                                   const MarkdownHtml& html) {
  // The entry's own list (the nodes handed out are copies): the nodes before the cut stay put,
  // and the text after it is parsed straight onto them.
  NodeList& nodes = e.nodes;
  // The text run the cut falls in is parsed again from its kept start, so that the parser joins
  // it to the text after the cut as it would have.
  NodePtr run;
  U16View kept;
  size_t stay = e.resumeNodes;
  if (e.resumeText != U16View::npos) {
    run = std::move(nodes[--stay]);
    kept = U16View(static_cast<const MdText&>(*run).text).substr(0, e.resumeText);
  }
  // Mostly a node or two after the cut.
  while (nodes.size() > stay) nodes.pop_back();
  bool closed;
  ResumeCut cut;
  parseInlineInto(text.substr(e.resume), definitions, html, closed, nodes, kept, &cut);
  e.text.resize(e.resume);
  e.text.append(text.substr(e.resume));
  e.closed = closed;
  e.word = kUnmeasured;
  if (cut.at > 0) {
    e.resume += cut.at;
    e.resumeNodes = cut.nodes;
    e.resumeText = cut.text;
  }
  ++reused_;
  return e.nodes;
}

const NodeList& InlineMemo::parse(U16View text, const MarkdownDefinitions& definitions,
                                  const MarkdownHtml& html) {
  // An entry this text extends but cannot resume is the one it replaces.
  Entry* stale = nullptr;
  for (auto& e : entries_) {
    if (!e.used || e.text.size() > text.size() || e.html != &html ||
        !e.definitions.sameAs(definitions) || !sharesStart(text, e.text))
      continue;
    if (e.text.size() == text.size()) {
      ++reused_;
      return e.nodes;
    }
    // Measured once a longer text comes: the last text of a block never needs it.
    if (e.word == kUnmeasured) e.word = cleanLastWord(e.text);
    U16View more = text.substr(e.text.size());
    bool extensible = e.word != U16View::npos && endsWithText(e.nodes);
    if (extensible && plainExtension(more)) {
      // Plain text only lengthens the last text run.
      auto& last = static_cast<const MdText&>(*e.nodes.back());
      e.nodes.back() = joinedText(last.text, more);
      e.text.append(more);
      // The last word is measured in the plain text added, or grows by all of it.
      const size_t w = afterLastBlank(more.data(), 0, more.size());
      e.word = w == more.size() ? 0 : w == 0 ? e.word + more.size() : more.size() - w;
      assert(e.word == cleanLastWord(e.text));
      ++reused_;
      return e.nodes;
    }
    // Nothing before the last word waits for a closer: the nodes before it stay, and the text
    // from that word on is parsed alone (starting at a word, so no flanking or line break
    // reaches back across the cut). Otherwise the text is parsed from the last such cut.
    auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    size_t cut = e.text.size() - (e.word == U16View::npos ? 0 : e.word);
    if (e.closed && e.word != U16View::npos && cut > 0 && cut >= e.resume && !white(text[cut]) &&
        (e.word == 0 || endsWithText(e.nodes))) {
      e.resume = cut;
      e.resumeNodes = e.nodes.size();
      e.resumeText = U16View::npos;
      if (endsWithText(e.nodes)) {
        size_t kept = static_cast<const MdText&>(*e.nodes.back()).text.size() - e.word;
        // The parser never puts two text runs side by side: the node before is no text.
        if (kept == 0)
          --e.resumeNodes;
        else
          e.resumeText = kept;
      }
    }
    if (e.resume == 0 || e.nodes.size() < e.resumeNodes) {
      stale = &e;
      continue;
    }
    return resume(e, text, definitions, html);
  }
  // A text shown with a provisional ending (a formula closed for the moment) is not extended
  // by the next one, which still shares what comes before that entry's last cut.
  for (auto& e : entries_) {
    if (!e.used || e.resume == 0 || e.resume >= e.text.size() || e.resume >= text.size() ||
        e.html != &html || e.nodes.size() < e.resumeNodes || !e.definitions.sameAs(definitions) ||
        !sharesStart(text, U16View(e.text).substr(0, e.resume + 1)))
      continue;
    return resume(e, text, definitions, html);
  }
  if (!stale) {
    stale = &entries_[next_];
    next_ = (next_ + 1) % kEntries;
  }
  Entry& e = *stale;
  e.nodes.clear();  // keeps its storage for the nodes of this text
  ResumeCut cut;
  parseInlineInto(text, definitions, html, e.closed, e.nodes, {}, &cut);
  e.text.assign(text);
  e.definitions = definitions;
  e.html = &html;
  e.word = kUnmeasured;
  e.used = true;
  e.resume = cut.at;
  e.resumeNodes = cut.nodes;
  e.resumeText = cut.text;
  return e.nodes;
}

bool InlineMemo::exchange(const NodeList& nodes, NodeList& other) {
  for (auto& e : entries_)
    if (&e.nodes == &nodes) {
      e.nodes.swap(other);
      return true;
    }
  return false;
}

}  // namespace markdown
