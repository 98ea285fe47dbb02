#include "markdown/incremental_document.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "markdown/markdown_definitions.h"
#include "markdown/stream_hold.h"

namespace markdown {

namespace {
__extension__ using Wide = unsigned __int128;
// Both halves of the full product: every input bit reaches many output bits.
inline uint64_t mum(uint64_t a, uint64_t b) {
  Wide r = static_cast<Wide>(a) * b;
  return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}
}  // namespace

size_t IncrementalDocument::TextHash::operator()(U16View text) const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size() * sizeof(char16_t), i = 0;
  // Sixteen bytes per multiplication, chained: finished segments are hashed whole once each.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n, w0, w1;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(&w0, p + i, 8);
    std::memcpy(&w1, p + i + 8, 8);
    h ^= mum(w0 ^ 0xA0761D6478BD642Full, w1 ^ h);
  }
  unsigned char last[16] = {};
  if (i < n) std::memcpy(last, p + i, n - i);
  std::memcpy(&w0, last, 8);
  std::memcpy(&w1, last + 8, 8);
  h ^= mum(w0 ^ 0xE7037ED1A0B428DBull, w1 ^ h);
  return static_cast<size_t>(mum(h ^ 0x8EBC6AF09C88C6E3ull, n ^ 0x589965CC75374CC3ull));
}

namespace {
enum Unit : unsigned {
  kControl = 1,  // a line feed, carriage return, NUL or another unit below 14
  kBracket = 2,  // '[' or ']'
  kBackslash = 4,
  kBacktick = 8,
  kDollar = 16,
  kCarriageReturn = 32,
};

unsigned unitOf(char16_t c) {
  if (c <= 13) return c == u'\r' ? kControl | kCarriageReturn : kControl;
  switch (c) {
    case u'[':
    case u']':
      return kBracket;
    case u'\\':
      return kBackslash;
    case u'`':
      return kBacktick;
    case u'$':
      return kDollar;
    default:
      return 0;
  }
}

// Which of the units above `s` holds, in one pass.
unsigned unitsIn(U16View s) {
  const char16_t* p = s.data();
  size_t n = s.size();
#if defined(__SSE2__)
  if (n >= 16) {
    // Sixteen units at a time as bytes, saturated as signed (no unit above 126 becomes one of
    // the above). Each kind of unit gathers its lanes in its own register, without a branch on
    // the text; each register then gives its bit.
    const __m128i ctl = _mm_set1_epi8(13), lb = _mm_set1_epi8('['), rb = _mm_set1_epi8(']'),
                  bs = _mm_set1_epi8('\\'), bt = _mm_set1_epi8('`'), dl = _mm_set1_epi8('$'),
                  zero = _mm_setzero_si128();
    __m128i control = zero, bracket = zero, backslash = zero, backtick = zero, dollar = zero,
            cr = zero;
    // One loop body, the last load ending at the end: the code stays short, as it runs once
    // per chunk and is mostly out of the cache by the next one.
    for (size_t i = 0;; i += 16) {
      if (i + 16 > n) i = n - 16;
      const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
      __m128i v = _mm_packs_epi16(_mm_loadu_si128(q), _mm_loadu_si128(q + 1));
      control = _mm_or_si128(control, _mm_cmpeq_epi8(_mm_subs_epu8(v, ctl), zero));
      cr = _mm_or_si128(cr, _mm_cmpeq_epi8(v, ctl));
      bracket = _mm_or_si128(bracket, _mm_or_si128(_mm_cmpeq_epi8(v, lb), _mm_cmpeq_epi8(v, rb)));
      backslash = _mm_or_si128(backslash, _mm_cmpeq_epi8(v, bs));
      backtick = _mm_or_si128(backtick, _mm_cmpeq_epi8(v, bt));
      dollar = _mm_or_si128(dollar, _mm_cmpeq_epi8(v, dl));
      if (i + 16 >= n) break;
    }
    auto bit = [](__m128i m, unsigned b) {
      return _mm_and_si128(m, _mm_set1_epi8(static_cast<char>(b)));
    };
    __m128i all =
        _mm_or_si128(_mm_or_si128(bit(control, kControl), bit(cr, kCarriageReturn)),
                     _mm_or_si128(_mm_or_si128(bit(bracket, kBracket), bit(backslash, kBackslash)),
                                  _mm_or_si128(bit(backtick, kBacktick), bit(dollar, kDollar))));
    all = _mm_or_si128(all, _mm_srli_si128(all, 8));
    all = _mm_or_si128(all, _mm_srli_si128(all, 4));
    all = _mm_or_si128(all, _mm_srli_si128(all, 2));
    all = _mm_or_si128(all, _mm_srli_si128(all, 1));
    return static_cast<unsigned>(_mm_cvtsi128_si32(all)) & 0xFFu;
  }
#endif
  unsigned r = 0;
  for (size_t i = 0; i < n; ++i) r |= unitOf(p[i]);
  return r;
}

// A streamed text grows by small pieces to a size not known ahead: its buffer grows four times
// over rather than twice, so that less of it is copied again on the way.
void appendGrowing(U16& s, U16View more) {
  size_t need = s.size() + more.size();
  if (need > s.capacity()) s.reserve(std::max(need, 4 * s.capacity()));
  s.append(more);
}
}  // namespace

void IncrementalDocument::noteAdded(U16View more) {
  unsigned units = unitsIn(more);
  addedUnits_ |= units;
  if (units & kCarriageReturn) {
    carriageReturn_ = true;
    addedUnits_ = ~0u;
  }
}

void IncrementalDocument::textChanged() {
  prepared_ = false;
  if (holdPending_) {
    holdPending_ = false;
    if (onCancelHold) onCancelHold();
  }
  holdReleased_ = false;
}

void IncrementalDocument::growText(U16View more) {
  const char16_t* old = text_.data();
  size_t oldSize = text_.size();
  appendGrowing(text_, more);
  if (text_.data() != old && !entries_.empty()) keysMoved(old, oldSize);
}

void IncrementalDocument::keysMoved(const char16_t* old, size_t oldSize) {
  auto at = [](const char16_t* p) { return reinterpret_cast<uintptr_t>(p); };
  for (size_t i = 0; i < entries_.size(); ++i) {
    CacheEntry& e = *entries_[i];
    U16View& k = e.first.text;
    // An entry shared by two segments moves once: the buffers are apart.
    if (e.second.borrowed && at(k.data()) >= at(old) && at(k.data()) <= at(old + oldSize))
      k = U16View(text_.data() + (k.data() - old), k.size());
    visible_[i].text = k;
  }
}

void IncrementalDocument::ownKeys() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    CacheEntry& e = *entries_[i];
    if (!e.second.borrowed) continue;
    e.second.own = U16(e.first.text);
    e.first.text = e.second.own;
    e.second.borrowed = false;
    visible_[i].text = e.first.text;
  }
}

bool replacesRevealedText(U16View before, U16View now) {
  const size_t n = std::min(before.size(), now.size());
  size_t i = 0;
  while (i < n && before[i] == now[i]) ++i;
  if (i == before.size()) return false;
  if (now.size() >= before.size() && before[i] == u'$' && now[i] == u'\\') return false;
  return i == 0 || before.size() - i > 168;
}

void IncrementalDocument::update(U16View text, bool reveal, bool dollarMath) {
  bool same = hasText_ && text == U16View(text_);
  bool changed = !same || reveal != reveal_ || dollarMath != dollarMath_;
  bool extends = false;
  replaced_ = false;
  if (hasText_ && !same) {
    if (startsWith(text, text_)) {
      streamed_ = true;
      extends = true;
    } else {
      stableEnd_ = 0;
      replaced_ = !reveal || replacesRevealedText(text_, text);
      if (replaced_) streamed_ = false;
      addedUnits_ = ~0u;
    }
  }
  if (changed) textChanged();
  // The tail's math scan depends on whether dollars count: start it again.
  if (dollarMath != dollarMath_) addedUnits_ = ~0u;
  if (extends) {
    U16View more = text.substr(text_.size());
    noteAdded(more);
    growText(more);
  } else if (!same) {
    U16 replaced(text);
    ownKeys();
    text_ = std::move(replaced);
    carriageReturn_ = findUnit(text, u'\r') != U16View::npos;
  }
  reveal_ = reveal;
  dollarMath_ = dollarMath;
  hasText_ = true;
  if (carriageReturn_) addedUnits_ = ~0u;
}

void IncrementalDocument::append(U16View chunk) {
  if (chunk.empty()) return;
  if (hasText_) streamed_ = true;
  replaced_ = false;
  noteAdded(chunk);
  growText(chunk);
  hasText_ = true;
  textChanged();
}

void IncrementalDocument::releaseHold() {
  holdPending_ = false;
  holdReleased_ = true;
  prepared_ = false;
}

void IncrementalDocument::armHold() {
  if (holdPending_) return;
  holdPending_ = true;
  if (onArmHold) onArmHold();
}

IncrementalDocument::ShownLast IncrementalDocument::shownLast(U16View text, U16View view,
                                                              size_t lastStart, bool lastStartKnown,
                                                              TailScan& scan) {
  bool inlineHolding = reveal_ && !holdReleased_;
  auto replaced = [](size_t cut, U16 suffix = {}) {
    return ShownLast{false, cut, std::move(suffix)};
  };
  // A last segment that reaches the end of the text grew by what was appended.
  bool atEnd = lastStartKnown && lastStart + view.size() == text.size();
  bool lineFeedFree = atEnd && holdsNone(lastStart + scan.fences.searched, kControl);
  // The splitter has just found the line feeds of what was appended, in the text this one ends.
  SegmentFences fences =
      segmentFencesFrom(view, scan.fences, lineFeedFree, atEnd ? &splitter_ : nullptr, lastStart);
  if (!holdReleased_) {
    if (auto off = fences.partialOpener) {
      armHold();
      return replaced(*off);
    }
  }
  if (fences.openAtEnd) {
    if (holdReleased_) return {};
    size_t nl = view.rfind(u'\n');
    U16View lastLine = view.substr(nl == U16View::npos ? 0 : nl + 1);
    // "^\s*(`+|~+)$"
    U16View t = trimLeftView(lastLine);
    bool run = !t.empty() && (t[0] == u'`' || t[0] == u'~');
    for (char16_t c : t)
      if (c != t[0]) run = false;
    if (run) {
      armHold();
      return replaced(nl == U16View::npos ? 0 : nl + 1);
    }
    return {};
  }
  size_t a = fences.afterLastFence;
  std::optional<MathCompletion> completion;
  if (streamed_) {
    if (scan.mathFrom != a) {
      scan.mathFrom = a;
      scan.mathResume = 0;
      scan.safe.reset();
    }
    // Past the resume point the scan stops only at these; without them it moves to the end.
    unsigned marks = kBackslash | kBacktick | (dollarMath_ ? unsigned{kDollar} : 0u);
    if (atEnd && holdsNone(lastStart + a + scan.mathResume, marks))
      scan.mathResume = view.size() - a;
    else
      completion = completeOpenMathFrom(view.substr(a), dollarMath_, scan.mathResume);
  }
  size_t b = completion ? a + completion->start : view.size();
  if (!inlineHolding) {
    if (!completion) return {};
    return replaced(b, std::move(completion->text));
  }
  if (!completion && startsWith(trimLeftView(view), u"\\[") && !contains(view, u"\\]")) {
    armHold();
    return replaced(0);
  }
  // Later calls pass at least the text before the math scan's resume point: an open formula
  // found later starts there or after it.
  size_t keep = streamed_ ? scan.mathResume : 0;
  a += inlineSafeLengthFrom(view.substr(a, b - a), dollarMath_, *html_, scan.safe, keep);
  size_t s = lastStartKnown ? lastStart : text.rfind(view);
  if (s != U16View::npos) {
    if (stableEnd_ > s && a < stableEnd_ - s) a = std::min(stableEnd_ - s, view.size());
    a = std::min(a, b);
    stableEnd_ = s + a;
  }
  if (completion && a >= b) return replaced(b, std::move(completion->text));
  if (a >= view.size()) return {};
  armHold();
  return replaced(a);
}

namespace {
bool usesAny(const KeySet& keys, const KeySet& changed) {
  for (auto& k : changed)
    if (keys.count(k)) return true;
  return false;
}

bool shownBlank(U16View last, size_t cut, const U16& suffix) {
  return isBlank(last.substr(0, cut)) && isBlank(suffix);
}
}  // namespace

std::vector<U16> IncrementalDocument::visibleSegments(U16View text,
                                                      const std::vector<U16>& segments) {
  if (segments.empty()) return segments;
  TailScan scan;
  ShownLast shown = shownLast(text, segments.back(), 0, false, scan);
  if (shown.whole) return segments;
  std::vector<U16> out(segments.begin(), segments.end() - 1);
  U16View last(segments.back());
  if (!shownBlank(last, shown.cut, shown.suffix))
    out.push_back(U16(last.substr(0, shown.cut)) + shown.suffix);
  return out;
}

KeySet IncrementalDocument::updateDefinitions(const MarkdownDefinitions& collected, bool& stale) {
  stale = false;
  if (collected == definitions_) return {};
  KeySet changed = collected.changedKeys(definitions_);
  definitions_ = collected;
  tailDefinitionsFresh_ = false;
  for (auto& [text, entry] : documentCache_) {
    if (entry.stale || entry.keys.empty()) continue;
    for (auto& k : changed)
      if (entry.keys.count(k)) {
        entry.stale = true;
        stale = true;
        break;
      }
  }
  return changed;
}

namespace {
bool segmentHasLabelColon(U16View segment) {
  for (size_t i = findUnit(segment, u']'); i != U16View::npos; i = findUnit(segment, u']', i + 1))
    if (i + 1 < segment.size() && segment[i + 1] == u':') return true;
  return false;
}

bool hasFootnoteOpener(U16View segment) {
  for (size_t i = findUnit(segment, u'['); i != U16View::npos; i = findUnit(segment, u'[', i + 1))
    if (i + 1 < segment.size() && segment[i + 1] == u'^') return true;
  return false;
}

DefinitionSink sinkOf(U16View segment) {
  // Footnote references count even without definitions here; a segment without "]:" or "[^"
  // contributes nothing.
  if (!hasFootnoteOpener(segment) && !segmentHasLabelColon(segment)) return {};
  // The lines as views of the segment: a growing tail with "]:" is collected on every chunk.
  std::vector<U16View> lines;
  for (size_t s = 0;;) {
    size_t e = findUnit(segment, u'\n', s);
    lines.push_back(segment.substr(s, e == U16View::npos ? U16View::npos : e - s));
    if (e == U16View::npos) break;
    s = e + 1;
  }
  DefinitionSink sink;
  collectIntoSink(lines, MarkdownHtml::defaults(), sink);
  return sink;
}

bool sinkIsEmpty(const DefinitionSink& s) {
  return s.links.empty() && s.definedFootnotes.empty() && s.referencedFootnotes.items().empty();
}

// Adds a later segment's definitions (the first definition of a label wins); true when
// anything was new.
bool mergeSink(DefinitionSink& into, const DefinitionSink& from) {
  bool added = false;
  for (auto& [k, v] : from.links) added |= into.links.emplace(k, v).second;
  for (auto& l : from.definedFootnotes) added |= into.definedFootnotes.insert(l).second;
  for (auto& l : from.referencedFootnotes.items()) added |= into.referencedFootnotes.add(l);
  return added;
}

// Whether appending `tail` after `prefix` changes the definitions they make: a new link label,
// a new footnote definition, or a first reference to a defined footnote.
bool addsDefinitions(const DefinitionSink& prefix, const DefinitionSink& tail) {
  for (auto& [k, v] : tail.links)
    if (!prefix.links.count(k)) return true;
  for (auto& l : tail.definedFootnotes)
    if (!prefix.definedFootnotes.count(l)) return true;
  for (auto& l : tail.referencedFootnotes.items())
    if (!prefix.referencedFootnotes.has(l) &&
        (prefix.definedFootnotes.count(l) || tail.definedFootnotes.count(l)))
      return true;
  return false;
}

// Whether `segment` may hold a first reference to a footnote `prefix` defines: a "[^label]"
// with such a label. Escapes and code spans are not told apart, so this may say yes where the
// collection then finds nothing.
bool referencesUnnumberedFootnote(U16View segment, const DefinitionSink& prefix) {
  bool left = false;
  for (auto& l : prefix.definedFootnotes)
    if (!prefix.referencedFootnotes.has(l)) {
      left = true;
      break;
    }
  if (!left) return false;
  for (size_t i = findUnit(segment, u'['); i != U16View::npos; i = findUnit(segment, u'[', i + 1)) {
    if (i + 1 >= segment.size() || segment[i + 1] != u'^') continue;
    size_t close = findUnit(segment, u']', i + 2);
    if (close == U16View::npos || close == i + 2) continue;
    U16View label = segment.substr(i + 2, close - i - 2);
    bool ok = true;
    for (char16_t d : label)
      if (isWhite(d) || d == u'[') ok = false;
    if (!ok) continue;
    U16 key = normalizeLabel(label);
    if (prefix.definedFootnotes.count(key) && !prefix.referencedFootnotes.has(key)) return true;
  }
  return false;
}

MarkdownDefinitions definitionsOf(const DefinitionSink& sink) {
  if (sink.links.empty() && sink.definedFootnotes.empty()) return MarkdownDefinitions::empty();
  std::map<U16, int> numbers;
  int next = 1;
  for (auto& l : sink.referencedFootnotes.items())
    if (sink.definedFootnotes.count(l)) numbers[l] = next++;
  return MarkdownDefinitions(sink.links, std::move(numbers), sink.definedFootnotes);
}
}  // namespace

// The definitions of the whole text, collected per segment: finished segments are merged into
// the prefix once; the growing last segment is looked at on every call.
// The last segment usually grew at its end since the previous call: only the new part is
// scanned for "]:" and "[^".
namespace {
// Looks for "]:" and "[^" in `t` from `from` on, until both are known to be there.
void scanLabelPairs(U16View t, size_t from, bool& colon, bool& caret) {
  for (size_t i = findEither(t, from, u']', u'['); i != U16View::npos && !(colon && caret);
       i = findEither(t, i + 1, u']', u'[')) {
    if (i + 1 >= t.size()) break;
    if (t[i] == u']' && t[i + 1] == u':') colon = true;
    if (t[i] == u'[' && t[i + 1] == u'^') caret = true;
  }
}
}  // namespace

void IncrementalDocument::scanParagraphLines(U16View last, size_t i) {
  auto& s = labelScan_;
  // A segment that opens a block (a list, say) is not looked at further.
  if (s.paragraph && !s.opened && !isBlank(last)) {
    s.paragraph = startsNoBlock(last);
    s.opened = true;
  }
  while (s.paragraph && i < last.size()) {
    if (s.openLine != U16View::npos) {
      while (i < last.size() && isBlankChar(last[i])) ++i;
      if (i == last.size()) break;
      // A blank line with more after it ends the paragraph; so may a line opening a block.
      char16_t c = last[i];
      s.paragraph = !isWhite(c) && c != 0 && startsNoBlock(last.substr(i, 1));
      s.openLine = U16View::npos;
      continue;
    }
    size_t e = findEither(last, i, u'\n', 0);
    if (e == U16View::npos) break;
    if (last[e] == 0) {
      s.paragraph = false;
      break;
    }
    // Only a first line with a pipe can head a table.
    if (!s.severalLines && findUnit(last.substr(0, e), u'|') != U16View::npos) s.paragraph = false;
    s.severalLines = true;
    s.openLine = e + 1;
    i = e + 1;
  }
}

void IncrementalDocument::scanLabels(U16View last) {
  auto& s = labelScan_;
  bool grown = s.valid && s.start == tailStart_ && s.length <= last.size() && onlyGrown();
  if (!grown) {
    s.colon = s.caret = s.severalLines = s.opened = false;
    s.paragraph = true;
    s.openLine = U16View::npos;
    s.references = FootnoteReferenceScan{};
    s.settledEnd = 0;
    s.settledSink = DefinitionSink{};
    tailSettledStart_ = U16::npos;
  }
  s.grown = grown;
  // What was appended since holds no bracket, and no pair straddles the end of the part
  // scanned before: no pair is new.
  size_t from = tailStart_ + s.length;
  bool pairsKept = (s.colon && s.caret) ||
                   (grown && holdsNone(from, kBracket) &&
                    (s.length == 0 || (last[s.length - 1] != u']' && last[s.length - 1] != u'[')));
  if (!pairsKept) scanLabelPairs(last, grown && s.length > 0 ? s.length - 1 : 0, s.colon, s.caret);
  // Nor is anything for the paragraph test without a line end or NUL, inside a line that has
  // begun.
  bool linesKept = !s.paragraph ||
                   (grown && s.opened && s.openLine == U16View::npos && holdsNone(from, kControl));
  if (!linesKept) scanParagraphLines(last, grown ? s.length : 0);
  s.start = tailStart_;
  s.length = last.size();
  s.valid = true;
}

const MarkdownDefinitions& IncrementalDocument::collectDefinitions(U16View src, U16View last,
                                                                   bool hasLast) {
  // A segment that was the last one is scanned for "]:" and "[^" only past where its scan as the
  // last one stopped; without them it contributes nothing.
  const auto& s = labelScan_;
  for (; prefixCount_ < segmentCount_; ++prefixCount_) {
    auto r = splitter_.at(prefixCount_);
    U16View segment = segmentAt(src, prefixCount_);
    bool scanKept = s.valid && !s.colon && !s.caret && onlyGrown();
    if (scanKept && r.start == s.start) {
      bool colon = false, caret = false;
      size_t scanned = std::min(s.length, segment.size());
      scanLabelPairs(segment, scanned > 0 ? scanned - 1 : 0, colon, caret);
      if (!colon && !caret) continue;
    }
    prefixChanged_ |= mergeSink(prefixSink_, sinkOf(segment));
  }
  if (prefixChanged_) {
    prefixDefinitions_ = definitionsOf(prefixSink_);
    prefixChanged_ = false;
    ++prefixGeneration_;
  }
  if (!hasLast) return prefixDefinitions_;
  scanLabels(last);
  // A last segment that is one fenced code block, still open, defines and references nothing
  // whatever its code holds ("d[i]:", "[^1]"): it is not collected again on every chunk. Outside
  // a quote only a closing line can end the fence, and the block is still all code then.
  const FenceWalk& fences = tailScan_.fences;
  if (fences.fence && fences.fenceStart == 0 && fences.depth == 0) return prefixDefinitions_;
  if (s.paragraph && s.opened && !carriageReturn_) return paragraphDefinitions(last);
  // Without "]:" the last segment defines nothing; its references then matter only when they
  // are the first to a footnote an earlier segment defines.
  if (!s.colon && (!s.caret || !referencesUnnumberedFootnote(last, prefixSink_)))
    return prefixDefinitions_;
  // The blocks and list items the tail parser has settled are collected once; only the rest is
  // collected again.
  if (!s.colon && s.grown && tailSettledStart_ == tailStart_) {
    auto& scan = labelScan_;
    size_t settled = std::max(scan.settledEnd, std::min(tailSettled_, last.size()));
    if (settled > scan.settledEnd) {
      mergeSink(scan.settledSink, sinkOf(last.substr(scan.settledEnd, settled - scan.settledEnd)));
      scan.settledEnd = settled;
    }
  }
  if (!s.colon && s.settledEnd > 0) {
    DefinitionSink rest = sinkOf(last.substr(s.settledEnd));
    return numberedDefinitions(s.settledSink.referencedFootnotes.items(),
                               rest.referencedFootnotes.items());
  }
  DefinitionSink tail = sinkOf(last);
  if (sinkIsEmpty(tail) || !addsDefinitions(prefixSink_, tail)) return prefixDefinitions_;
  DefinitionSink all = prefixSink_;
  mergeSink(all, tail);
  withTailDefinitions_ = definitionsOf(all);
  paragraphGeneration_ = 0;
  return withTailDefinitions_;
}

// A last segment that is one paragraph defines nothing, and only its first references to
// footnotes the finished segments define can change the numbers. Its references are scanned on
// from where more text can no longer change them, so a long paragraph is not collected again on
// every chunk. Leading blanks of its lines and line ends change no reference, so the segment's
// own text is scanned.
const MarkdownDefinitions& IncrementalDocument::paragraphDefinitions(U16View last) {
  if (!labelScan_.caret) return prefixDefinitions_;
  U16View t = trimLeftView(last);
  while (!t.empty() && isBlankChar(t.back())) t.remove_suffix(1);
  FootnoteReferenceScan& scan = labelScan_.references;
  scanFootnoteReferencesFrom(t, scan, paragraphPending_);
  return numberedDefinitions(scan.settled.items(), paragraphPending_);
}

// The definitions with the last segment's first references to footnotes the finished segments
// define and have not numbered: those in `first`, then those in `then`. Made again only when
// these change.
const MarkdownDefinitions& IncrementalDocument::numberedDefinitions(const std::vector<U16>& first,
                                                                    const std::vector<U16>& then) {
  auto numbers = [&](const U16& l) {
    return prefixSink_.definedFootnotes.count(l) && !prefixSink_.referencedFootnotes.has(l);
  };
  size_t n = 0;
  bool same = paragraphGeneration_ == prefixGeneration_;
  auto take = [&](const U16& l) {
    if (!numbers(l)) return;
    for (size_t k = 0; k < n; ++k)
      if (paragraphNumbered_[k] == l) return;
    if (n < paragraphNumbered_.size() && paragraphNumbered_[n] == l) {
      ++n;
      return;
    }
    same = false;
    paragraphNumbered_.resize(n);
    paragraphNumbered_.push_back(l);
    ++n;
  };
  for (auto& l : first) take(l);
  for (auto& l : then) take(l);
  if (n < paragraphNumbered_.size()) {
    same = false;
    paragraphNumbered_.resize(n);
  }
  if (n == 0) return prefixDefinitions_;
  if (same) return withTailDefinitions_;
  DefinitionSink all = prefixSink_;
  for (auto& l : paragraphNumbered_) all.referencedFootnotes.add(l);
  withTailDefinitions_ = definitionsOf(all);
  paragraphGeneration_ = prefixGeneration_;
  return withTailDefinitions_;
}

void IncrementalDocument::parseInto(CacheEntry& entry) {
  CachedParse& c = entry.second;
  c.keys.clear();
  c.document = std::make_shared<const MdDocument>(
      parseDocument(entry.first.text, definitions_.recording(&c.keys), MarkdownHtml::defaults()));
  c.stale = false;
  ++parses_;
}

IncrementalDocument::CacheEntry& IncrementalDocument::acquire(U16View text) {
  auto it = documentCache_.find(text);
  if (it == documentCache_.end()) {
    it = documentCache_.try_emplace(TextKey{text}).first;
    it->second.own = U16(text);
    it->first.text = it->second.own;
    parseInto(*it);
  } else if (it->second.stale) {
    parseInto(*it);
  }
  ++it->second.users;
  return *it;
}

IncrementalDocument::CacheEntry& IncrementalDocument::use(CacheEntry& entry) {
  if (entry.second.stale) parseInto(entry);
  ++entry.second.users;
  return entry;
}

void IncrementalDocument::release(CacheEntry* entry) {
  if (--entry->second.users > 0) return;
  // No visible segment has this text any more.
  documentCache_.erase(documentCache_.find(entry->first));
}

const std::vector<VisibleSegment>& IncrementalDocument::prepare() {
  if (prepared_) return visible_;
  // While the text only grows, the splitter goes on from where it stopped. A text with carriage
  // returns is normalised and split whole.
  bool grown = split_ && onlyGrown();
  U16View src;
  if (carriageReturn_) {
    normalized_ = normalizeLineEnds(text_);
    src = normalized_;
  } else {
    normalized_.clear();
    src = text_;
  }
  if (!grown) {
    splitter_.reset();
    segmentCount_ = 0;
    tailStart_ = U16::npos;
  }
  splitter_.split(src, grown && holdsNone(preparedSize_, kControl));
  split_ = true;

  // All segments but the last are finished.
  size_t count = splitter_.count();
  size_t finished = count == 0 ? 0 : count - 1;
  size_t kept = segmentCount_;
  segmentCount_ = finished;
  if (kept < prefixCount_) {
    prefixSink_ = DefinitionSink{};
    prefixCount_ = 0;
    prefixChanged_ = true;
  }
  U16View last;
  size_t lastStart = 0;
  if (count > 0) {
    auto r = splitter_.at(count - 1);
    last = U16View(src.data() + r.start, r.end - r.start);  // the splitter's ranges lie in src
    lastStart = r.start;
  }
  // A new last segment starts its own scans and parse; the parser of the old one finishes it
  // first.
  bool sameTail = grown && count > 0 && lastStart == tailStart_ && finished == tailIndex_;
  // The same tail, shown before, is updated where it stands at the back of the visible segments
  // (no finished segment is added or replaced then, so the reference to it stays valid).
  bool tailInPlace = sameTail && tailShown_ && kept == finished && entries_.size() == finished;
  if (tailInPlace)
    growTail(src, last, lastStart);
  else
    prepareSegments(src, last, lastStart, count, kept, grown, sameTail);
  prepared_ = true;
  addedUnits_ = carriageReturn_ ? ~0u : 0u;
  preparedSize_ = src.size();
  return visible_;
}

// The same last segment grew where it stands at the back of the visible segments: the common
// step of a stream, kept short.
void IncrementalDocument::growTail(U16View src, U16View last, size_t lastStart) {
  ShownLast shown = shownLast(src, last, lastStart, !carriageReturn_, tailScan_);
  const MarkdownDefinitions& collected = collectDefinitions(src, last, true);
  if (!(collected == definitions_)) definitionsChangedUnderTail(collected);
  showTail(last, shown, visible_.back(), true);
}

void IncrementalDocument::definitionsChangedUnderTail(const MarkdownDefinitions& collected) {
  bool stale = false;
  KeySet changed = updateDefinitions(collected, stale);
  if (usesAny(tailKeys_, changed)) {
    // A definition the tail looked up has changed: its settled parts go too.
    tailParser_.reset();
    tailKeys_.clear();
    tailCut_ = 0;
    visible_.back().document.reset();
  }
  if (stale) reparseStale(entries_.size());
}

void IncrementalDocument::reparseStale(size_t n) {
  // A definition changed under finished segments: parse each affected text once again.
  for (size_t i = 0; i < n; ++i) {
    CacheEntry& e = *entries_[i];
    if (e.second.stale) parseInto(e);
    visible_[i].document = e.second.document;
  }
}

// Segments were added, replaced or dropped, or the last one is new or was not shown.
void IncrementalDocument::prepareSegments(U16View src, U16View last, size_t lastStart, size_t count,
                                          size_t kept, bool grown, bool sameTail) {
  size_t finished = count == 0 ? 0 : count - 1;
  VisibleSegment oldTail;
  size_t oldTailIndex = tailIndex_, oldTailStart = tailStart_, oldTailCut = tailCut_;
  bool hadTail = tailShown_;
  if (tailShown_) {
    oldTail = std::move(visible_.back());
    visible_.pop_back();
    tailShown_ = false;
  }
  KeySet oldTailKeys;
  if (!sameTail) {
    oldTailKeys = std::move(tailKeys_);
    tailKeys_.clear();
    tailScan_ = TailScan{};
    tailStart_ = count > 0 ? lastStart : U16::npos;
    tailIndex_ = finished;
  } else {
    tail_ = std::move(oldTail);
  }
  VisibleSegment& tail = tail_;

  ShownLast shown =
      count > 0 ? shownLast(src, last, lastStart, !carriageReturn_, tailScan_) : ShownLast{};
  bool stale = false;
  KeySet changed = updateDefinitions(collectDefinitions(src, last, count > 0), stale);
  auto uses = [&](const KeySet& keys) { return usesAny(keys, changed); };
  // A definition the tail looked up has changed: its settled parts go too.
  if (!changed.empty() && sameTail && uses(tailKeys_)) {
    tailParser_.reset();
    tailKeys_.clear();
    tailCut_ = 0;
    tail.document.reset();
  }
  // The segment that was the last one and is finished now keeps its parse, unless a definition
  // it looked up has just changed.
  bool handOver = !sameTail && grown && hadTail && oldTail.document && !uses(oldTailKeys);

  // The finished segments after the kept ones are replaced; new ones are taken before the old
  // ones are let go, so a text that stays visible keeps its parse.
  size_t keep = std::min(entries_.size(), kept);
  if (keep < entries_.size() || keep < finished) {
    std::vector<CacheEntry*> replaced(entries_.begin() + static_cast<long>(keep), entries_.end());
    entries_.resize(keep);
    visible_.resize(keep);
    for (size_t i = keep; i < finished; ++i) {
      U16View text = segmentAt(src, i);
      CacheEntry* handed = nullptr;
      if (handOver && i == oldTailIndex && splitter_.at(i).start == oldTailStart) {
        // The shown tail's first `oldTailCut` units are this same place of a text that has only
        // grown since: only a provisional ending after them needs comparing. Without one the
        // tail showed the text itself, whose old buffer may be gone: only its size is read.
        bool cutKept = oldTailCut <= oldTail.text.size() && oldTailCut <= text.size();
        bool sameText;
        if (tailOwned_) {
          U16View own(tailOwn_);
          assert(!cutKept || startsWithUnits(text, own.substr(0, oldTailCut)));
          sameText = cutKept && own.size() == text.size() &&
                     own.substr(oldTailCut) == text.substr(oldTailCut);
        } else {
          sameText = oldTail.text.size() == oldTailCut && oldTailCut == text.size();
        }
        // When another visible segment has the same text, its parse is shared instead.
        auto [it, added] = documentCache_.try_emplace(TextKey{text});
        handed = &*it;
        if (added) {
          auto& entry = it->second;
          // The segment lies in text_, which only grows until it is replaced.
          if (src.data() == text_.data()) {
            entry.borrowed = true;
          } else {
            entry.own = U16(text);
            it->first.text = entry.own;
          }
          if (sameText) {
            entry.document = std::move(oldTail.document);
          } else {
            size_t same = std::min(oldTailCut, text.size());
            oldTail.document.reset();  // lets the parser change its own tree in place
            entry.document = tailParser_.parse(text, same, definitions_.recording(&oldTailKeys));
            ++parses_;
          }
          entry.keys = std::move(oldTailKeys);
        }
      }
      CacheEntry& e = handed ? use(*handed) : acquire(text);
      entries_.push_back(&e);
      // The cache entry's key holds the text while the segment is visible.
      visible_.push_back(VisibleSegment{e.first.text, e.second.document});
    }
    for (auto* e : replaced) release(e);
  }
  if (!sameTail) {
    tailParser_.reset();
    tailCut_ = 0;
    tail_ = VisibleSegment{};
    tailOwnCut_ = 0;
    tailOwned_ = false;
  }
  if (stale) reparseStale(keep);

  if (count > 0) showTail(last, shown, tail, false);
}

// The shown tail: the segment's first `cut` code units, then a suffix. What it shares with the
// previous one is kept and handed to the parser as unchanged.
void IncrementalDocument::showTail(U16View last, const ShownLast& shown, VisibleSegment& tail,
                                   bool tailInPlace) {
  size_t cut = shown.whole ? last.size() : shown.cut;
  const U16& suffix = shown.suffix;
  if (!shown.whole && shownBlank(last, cut, suffix)) {
    tail.text = {};
    tail.document.reset();
    tailCut_ = 0;
    tailOwned_ = false;
    if (tailInPlace) {
      visible_.pop_back();
      tailShown_ = false;
    }
  } else {
    size_t same = std::min(tailCut_, cut);
    bool unchanged = same == tail.text.size() && cut == same && suffix.empty() &&
                     tail.document != nullptr && !tailOwned_;
    if (!unchanged) {
      assert(cut <= last.size());
      if (suffix.empty()) {
        // The text itself is shown: no copy of it.
        tail.text = last.substr(0, cut);
        tailOwned_ = false;
      } else {
        // Only what follows the units it still shares with the segment is copied again.
        size_t own = std::min(tailOwnCut_, cut);
        tailOwn_.resize(own);
        appendGrowing(tailOwn_, U16View(last.data() + own, cut - own));
        tailOwnCut_ = cut;
        appendGrowing(tailOwn_, suffix);
        tail.text = tailOwn_;
        tailOwned_ = true;
      }
      tail.document.reset();
      if (!tailDefinitionsFresh_) {
        tailDefinitions_ = definitions_.recording(&tailKeys_);
        tailDefinitionsFresh_ = true;
      }
      tail.document = tailParser_.parse(tail.text, same, tailDefinitions_, *html_);
      ++parses_;
      // What settled it must be the segment's own text, not a provisional ending.
      TailParser::Settled st = tailParser_.settled();
      tailSettled_ = st.decidedBy <= cut ? st.end : 0;
      tailSettledStart_ = tailStart_;
    } else {
      // The same stretch, in a buffer that may have moved since.
      tail.text = last.substr(0, cut);
    }
    tailCut_ = cut;
    if (!tailInPlace) {
      visible_.push_back(std::move(tail_));
      tail_ = VisibleSegment{};
    }
    tailShown_ = true;
  }
}

}  // namespace markdown
