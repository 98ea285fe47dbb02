#include "markdown/incremental_document.h"

#include <set>

#include "markdown/markdown_definitions.h"

#include "markdown/stream_hold.h"

namespace markdown {

void IncrementalDocument::textChanged() {
  prepared_ = false;
  if (holdPending_) {
    holdPending_ = false;
    if (onCancelHold) onCancelHold();
  }
  holdReleased_ = false;
}

void IncrementalDocument::update(U16View text, bool reveal, bool dollarMath) {
  bool changed =
      !hasText_ || text != U16View(text_) || reveal != reveal_ || dollarMath != dollarMath_;
  if (hasText_ && text != U16View(text_)) {
    if (startsWith(text, text_)) {
      streamed_ = true;
    } else {
      stableEnd_ = 0;
      streamed_ = false;
      appendedOnly_ = false;
    }
  }
  if (changed) textChanged();
  text_ = U16(text);
  reveal_ = reveal;
  dollarMath_ = dollarMath;
  hasText_ = true;
}

void IncrementalDocument::append(U16View chunk) {
  if (chunk.empty()) return;
  if (hasText_) streamed_ = true;
  text_.append(chunk);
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

std::vector<U16> IncrementalDocument::visibleSegments(U16View text,
                                                      const std::vector<U16>& segments) {
  if (segments.empty()) return segments;
  const U16& L = segments.back();
  bool inlineHolding = reveal_ && !holdReleased_;
  auto replaceLast = [&](U16View last) {
    std::vector<U16> out(segments.begin(), segments.end() - 1);
    if (!isBlank(last)) out.emplace_back(last);
    return out;
  };
  if (!holdReleased_) {
    if (auto off = partialFenceOpener(L)) {
      armHold();
      return replaceLast(U16View(L).substr(0, *off));
    }
  }
  if (hasOpenFence(L)) {
    if (holdReleased_) return segments;
    size_t nl = L.rfind(u'\n');
    U16View lastLine = U16View(L).substr(nl == U16::npos ? 0 : nl + 1);
    // "^\s*(`+|~+)$"
    U16 t = trimLeft(lastLine);
    bool run = !t.empty() && (t[0] == u'`' || t[0] == u'~');
    for (char16_t c : t)
      if (c != t[0]) run = false;
    if (run) {
      armHold();
      return replaceLast(U16View(L).substr(0, nl == U16::npos ? 0 : nl + 1));
    }
    return segments;
  }
  size_t a = afterLastFence(L);
  std::optional<MathCompletion> completion;
  if (streamed_) completion = completeOpenMath(U16View(L).substr(a), dollarMath_);
  size_t b = completion ? a + completion->start : L.size();
  if (!inlineHolding) {
    if (!completion) return segments;
    return replaceLast(U16(U16View(L).substr(0, b)) + completion->text);
  }
  if (!completion && startsWith(trimLeft(L), u"\\[") && !contains(L, u"\\]")) {
    armHold();
    return std::vector<U16>(segments.begin(), segments.end() - 1);
  }
  a += inlineSafeLength(U16View(L).substr(a, b - a), dollarMath_, MarkdownHtml::defaults());
  size_t s = lastStartKnown_ ? lastStart_ : text.rfind(L);
  if (s != U16View::npos) {
    if (stableEnd_ > s && a < stableEnd_ - s) a = std::min(stableEnd_ - s, L.size());
    a = std::min(a, b);
    stableEnd_ = s + a;
  }
  if (completion && a >= b) return replaceLast(U16(U16View(L).substr(0, b)) + completion->text);
  if (a >= L.size()) return segments;
  armHold();
  return replaceLast(U16View(L).substr(0, a));
}

bool IncrementalDocument::updateDefinitions(const MarkdownDefinitions& collected) {
  if (collected == definitions_) return false;
  KeySet changed = collected.changedKeys(definitions_);
  definitions_ = collected;
  bool evicted = false;
  for (auto it = usedKeys_.begin(); it != usedKeys_.end();) {
    bool stale = false;
    for (auto& k : changed)
      if (it->second.count(k)) {
        stale = true;
        break;
      }
    if (stale) {
      documentCache_.erase(it->first);
      it = usedKeys_.erase(it);
      evicted = true;
    } else {
      ++it;
    }
  }
  return evicted;
}

namespace {
void mergeSink(DefinitionSink& into, const DefinitionSink& from) {
  for (auto& [k, v] : from.links) into.links.emplace(k, v);
  into.definedFootnotes.insert(from.definedFootnotes.begin(), from.definedFootnotes.end());
  for (auto& l : from.referencedFootnotes.items()) into.referencedFootnotes.add(l);
}

bool mayDefine(const U16& segment) {
  for (size_t i = segment.find(u']'); i != U16::npos; i = segment.find(u']', i + 1))
    if (i + 1 < segment.size() && segment[i + 1] == u':') return true;
  return false;
}

DefinitionSink sinkOf(const U16& segment) {
  // Footnote references count even without definitions here; a segment without "]:" or "[^"
  // contributes nothing.
  if (segment.find(u"[^") == U16::npos && !mayDefine(segment)) return {};
  return markdown::collectDefinitions(splitLines(segment), MarkdownHtml::defaults());
}
}  // namespace

// The definitions of the whole text, collected per segment: finished segments are merged once.
MarkdownDefinitions IncrementalDocument::collectDefinitions(const std::vector<U16>& segments,
                                                            size_t stable) {
  if (stable < prefixSinkCount_) {
    prefixSink_ = DefinitionSink{};
    prefixSinkCount_ = 0;
  }
  size_t finished = segments.empty() ? 0 : segments.size() - 1;
  finished = std::min(finished, stable);
  for (; prefixSinkCount_ < finished; ++prefixSinkCount_)
    mergeSink(prefixSink_, sinkOf(segments[prefixSinkCount_]));
  DefinitionSink all = prefixSink_;
  for (size_t i = prefixSinkCount_; i < segments.size(); ++i) mergeSink(all, sinkOf(segments[i]));
  if (all.links.empty() && all.definedFootnotes.empty()) return MarkdownDefinitions::empty();
  std::map<U16, int> numbers;
  int next = 1;
  for (auto& l : all.referencedFootnotes.items())
    if (all.definedFootnotes.count(l)) numbers[l] = next++;
  return MarkdownDefinitions(std::move(all.links), std::move(numbers),
                             std::move(all.definedFootnotes));
}

const std::vector<VisibleSegment>& IncrementalDocument::prepare() {
  if (prepared_) return visible_;
  auto& html = MarkdownHtml::defaults();
  bool wasExtension = appendedOnly_ || (segmentCache_.text().size() <= text_.size() &&
                                        startsWith(text_, segmentCache_.text()));
  wasExtension = wasExtension && !segmentCache_.segments().empty();
  size_t oldCount = segmentCache_.segments().size();
  const auto& all =
      wasExtension ? segmentCache_.append(U16View(text_).substr(segmentCache_.text().size()), html)
                   : segmentCache_.update(text_, html);
  size_t kept = wasExtension ? std::min(segmentCache_.keptPrefix(), oldCount) : 0;
  stablePrefix_ = std::min(stablePrefix_, kept);
  lastStart_ = segmentCache_.lastStart();
  lastStartKnown_ = true;
  std::vector<U16> tailIn(all.begin() + static_cast<long>(std::min(stablePrefix_, all.size())),
                          all.end());
  // The hold rules only look at the last segment; run them on the tail.
  std::vector<U16> tail = visibleSegments(text_, tailIn);
  bool evicted = updateDefinitions(collectDefinitions(all, stablePrefix_));
  if (evicted) {
    // A definition changed under a finished segment: rebuild every entry from the caches.
    stablePrefix_ = 0;
    tailIn.assign(all.begin(), all.end());
    tail = visibleSegments(text_, tailIn);
  }
  size_t keepVisible = std::min(stablePrefix_, visible_.size());
  // Forget documents of tail entries that are replaced.
  std::set<U16> newTail(tail.begin(), tail.end());
  for (size_t i = keepVisible; i < visible_.size(); ++i) {
    const U16& t = visible_[i].text;
    if (!newTail.count(t)) {
      documentCache_.erase(t);
      usedKeys_.erase(t);
    }
  }
  visible_.resize(keepVisible);
  for (auto& t : tail) {
    auto& doc = documentCache_[t];
    if (!doc) {
      KeySet& keys = usedKeys_[t];
      keys.clear();
      doc =
          std::make_shared<const MdDocument>(parseDocument(t, definitions_.recording(&keys), html));
      ++parses_;
    }
    visible_.push_back(VisibleSegment{t, doc});
  }
  // Everything but the last segment is final until the text stops extending.
  stablePrefix_ = all.empty() ? 0 : all.size() - 1;
  if (tail.size() + keepVisible < all.size())
    stablePrefix_ = std::min(stablePrefix_, visible_.size());
  prepared_ = true;
  appendedOnly_ = true;
  return visible_;
}

}  // namespace markdown
