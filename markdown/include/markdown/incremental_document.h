// The toolkit-free core of the incremental Markdown view: segments, per-segment parse cache,
// definitions across segments and the holds of a growing tail. The view owns the timers and
// calls back into this object when they fire.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "markdown/block_parser.h"
#include "markdown/stream_hold.h"
#include "markdown/stream_segments.h"

namespace markdown {

// A segment as shown. `text` lies in the document's own buffers: it stays valid until the next
// update(), append(), releaseHold() or prepare() call that changes what is shown.
struct VisibleSegment {
  U16View text;
  std::shared_ptr<const MdDocument> document;
};

// Whether `now`, which does not merely extend `before`, replaces it for a progressive reveal:
// a change within the last 168 code units, or a "$" rewritten into "\(" once its formula
// closed, is a revision the reveal goes on from.
bool replacesRevealedText(U16View before, U16View now);

class IncrementalDocument {
 public:
  IncrementalDocument() = default;
  // Cache keys and shown texts point into the document's own buffers.
  IncrementalDocument(const IncrementalDocument&) = delete;
  IncrementalDocument& operator=(const IncrementalDocument&) = delete;

  // Called when held-back text should be released after 1500 ms of quiet (the view starts its
  // timer and calls releaseHold()); cancelled by every text change.
  std::function<void()> onArmHold;
  std::function<void()> onCancelHold;

  // The view's update with the prepared text.
  void update(U16View text, bool reveal, bool dollarMath);
  // The same as update(text() + chunk) without comparing the whole text again.
  void append(U16View chunk);
  const U16& text() const { return text_; }
  // The hold timer fired.
  void releaseHold();
  // Visible segments with their documents; parses only what the caches lack.
  const std::vector<VisibleSegment>& prepare();

  const MarkdownDefinitions& definitions() const { return definitions_; }
  bool holdPending() const { return holdPending_; }
  bool streamed() const { return streamed_; }
  // The last change of the text was not a growth at its end nor, with the reveal on, a
  // revision of its tail: a reveal starts again from the beginning.
  bool textReplaced() const { return replaced_; }
  long long parses() const { return parses_; }

  // Exposed for tests of the hold rules.
  std::vector<U16> visibleSegments(U16View text, const std::vector<U16>& segments);

 private:
  // One parse per distinct segment text, shared by every visible segment with that text.
  struct CachedParse {
    std::shared_ptr<const MdDocument> document;
    KeySet keys;         // definition keys the parse looked up
    size_t users = 0;    // visible segments with this text
    bool stale = false;  // a definition it looked up has changed
    // The key's text is `own`, or (borrowed) a finished segment's place in text_, which follows
    // that buffer when it moves: a streamed segment is not copied when it is finished.
    bool borrowed = false;
    U16 own;
  };
  struct TextKey {
    mutable U16View text;
    friend bool operator==(const TextKey& a, const TextKey& b) { return a.text == b.text; }
    friend bool operator==(const TextKey& a, U16View b) { return a.text == b; }
  };
  struct TextHash {
    using is_transparent = void;
    // Eight bytes at a time in two lanes: finished segments are hashed whole once each.
    size_t operator()(U16View text) const;
    size_t operator()(const TextKey& key) const { return (*this)(key.text); }
  };
  using DocumentCache = std::unordered_map<TextKey, CachedParse, TextHash, std::equal_to<>>;
  using CacheEntry = DocumentCache::value_type;

  // How the last segment is shown: whole, or its first `cut` code units followed by `suffix`
  // (nothing when that is blank).
  struct ShownLast {
    bool whole = true;
    size_t cut = 0;
    U16 suffix;
  };
  // Where the growing last segment has been looked at already.
  struct TailScan {
    FenceWalk fences;
    size_t mathFrom = 0, mathResume = 0;
    InlineSafeScan safe;  // the safe-length scan from mathFrom
  };
  ShownLast shownLast(U16View text, U16View last, size_t lastStart, bool lastStartKnown,
                      TailScan& scan);

  void armHold();
  [[gnu::always_inline]] inline void textChanged();
  // The text grew in place; borrowed keys follow its buffer when it moves.
  [[gnu::always_inline]] inline void growText(U16View more);
  [[gnu::cold, gnu::noinline]] void keysMoved(const char16_t* old, size_t oldSize);
  // The text is about to be replaced: borrowed keys take copies of their texts.
  void ownKeys();
  // Marks the cached parses that looked up a changed key (`stale` tells whether there are
  // some); returns the changed keys.
  KeySet updateDefinitions(const MarkdownDefinitions& collected, bool& stale);
  const MarkdownDefinitions& collectDefinitions(U16View src, U16View last, bool hasLast);
  U16View segmentAt(U16View src, size_t i) const {
    auto r = splitter_.at(i);
    return src.substr(r.start, r.end - r.start);
  }
  [[gnu::always_inline]] inline void scanLabels(U16View last);
  CacheEntry& acquire(U16View text);
  CacheEntry& use(CacheEntry& entry);
  void release(CacheEntry* entry);
  void parseInto(CacheEntry& entry);
  // The steps of prepare(): the common one, where only the shown last segment grew, and the
  // rest out of its way.
  void growTail(U16View src, U16View last, size_t lastStart);
  [[gnu::noinline]] void definitionsChangedUnderTail(const MarkdownDefinitions& collected);
  [[gnu::noinline]] void prepareSegments(U16View src, U16View last, size_t lastStart, size_t count,
                                         size_t kept, bool grown, bool sameTail);
  void reparseStale(size_t n);
  [[gnu::always_inline]] inline void showTail(U16View last, const ShownLast& shown,
                                              VisibleSegment& tail, bool tailInPlace);

  // Definitions of the finished segments, merged once each.
  DefinitionSink prefixSink_;
  size_t prefixCount_ = 0;
  bool prefixChanged_ = false;
  MarkdownDefinitions prefixDefinitions_;
  MarkdownDefinitions withTailDefinitions_;  // the prefix's and the last segment's

  U16 text_;
  bool reveal_ = false, dollarMath_ = true;
  bool prepared_ = false, streamed_ = false, replaced_ = false, holdReleased_ = false,
       holdPending_ = false;
  bool hasText_ = false;
  bool carriageReturn_ = false;  // line ends need normalising: the text is split whole
  // The characters the scans of the last segment look for, in what was appended since the last
  // prepare (which ended at preparedSize_): a scan that has looked at all before skips them
  // when they hold none of its characters. All bits while the text changed otherwise or holds
  // carriage returns, so that no scan skips then.
  unsigned addedUnits_ = ~0u;
  size_t preparedSize_ = 0;
  [[gnu::always_inline]] inline void noteAdded(U16View more);
  // The text only grew since the last prepare and holds no carriage return.
  bool onlyGrown() const { return addedUnits_ != ~0u; }
  bool holdsNone(size_t from, unsigned units) const {
    return from >= preparedSize_ && !(addedUnits_ & units);
  }
  size_t stableEnd_ = 0;
  long long parses_ = 0;
  const MarkdownHtml* html_ = &MarkdownHtml::defaults();  // looked up once, not on every chunk
  StreamSplitter splitter_{*html_};
  U16 normalized_;
  size_t segmentCount_ = 0;  // the finished segments (all but the last) of the text
  bool split_ = false;
  struct {
    size_t start = 0, length = 0;
    bool valid = false, colon = false, caret = false;
    // Whether the segment is one paragraph whatever follows, as far as scanned: its first line
    // starts no block (nor a table, when more lines follow) and every later line starts with
    // inline text, but for a blank last line. `openLine`: a line whose first character is to come.
    bool paragraph = true, severalLines = false, opened = false;  // opened: not blank
    size_t openLine = U16View::npos;
    // The footnote references of such a segment.
    FootnoteReferenceScan references;
    bool grown = false;  // the segment only grew since the last scan
    // The definitions of its first `settledEnd` code units, which the tail parser has settled.
    size_t settledEnd = 0;
    DefinitionSink settledSink;
  } labelScan_;  // whether the last segment holds "]:" and "[^", as far as it was scanned
  // The last segment's first references to footnotes the finished segments define, in order,
  // when withTailDefinitions_ was made from them for prefix generation `paragraphGeneration_`.
  std::vector<U16> paragraphNumbered_, paragraphPending_;
  size_t prefixGeneration_ = 1, paragraphGeneration_ = 0;  // 0: none
  const MarkdownDefinitions& paragraphDefinitions(U16View last);
  const MarkdownDefinitions& numberedDefinitions(const std::vector<U16>& first,
                                                 const std::vector<U16>& then);
  // The tail parser's settled text, as of its last parse of the segment at `tailSettledStart_`.
  size_t tailSettled_ = 0, tailSettledStart_ = U16View::npos;
  void scanParagraphLines(U16View last, size_t from);
  MarkdownDefinitions definitions_;
  // The same, recording the tail's lookups; made again when the definitions change.
  MarkdownDefinitions tailDefinitions_;
  bool tailDefinitionsFresh_ = false;
  DocumentCache documentCache_;
  std::vector<VisibleSegment> visible_;  // the finished segments, then the shown tail
  std::vector<CacheEntry*> entries_;     // the cache entry of each visible finished segment
  // The last segment: parsed by its own parser, which keeps what can no longer change.
  size_t tailStart_ = U16::npos, tailIndex_ = 0;
  TailScan tailScan_;
  TailParser tailParser_;
  KeySet tailKeys_;
  bool tailShown_ = false;
  size_t tailCut_ = 0;  // the shown tail's leading code units that are the segment's own
  VisibleSegment tail_;
  // The shown tail's text when it ends in a provisional suffix, and how many of its leading
  // units are the tail segment's own; otherwise the tail shows a stretch of the text itself.
  U16 tailOwn_;
  size_t tailOwnCut_ = 0;
  bool tailOwned_ = false;
};

}  // namespace markdown
