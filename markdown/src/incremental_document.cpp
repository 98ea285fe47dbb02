#include "markdown/incremental_document.h"

#include <set>

#include "markdown/stream_hold.h"

namespace markdown {

void IncrementalDocument::update(U16View text, bool reveal, bool dollarMath) {
  bool changed =
      !hasText_ || text != U16View(text_) || reveal != reveal_ || dollarMath != dollarMath_;
  if (hasText_ && text != U16View(text_)) {
    if (startsWith(text, text_)) {
      streamed_ = true;
    } else {
      stableEnd_ = 0;
      streamed_ = false;
    }
  }
  if (changed) {
    prepared_ = false;
    if (holdPending_) {
      holdPending_ = false;
      if (onCancelHold) onCancelHold();
    }
    holdReleased_ = false;
  }
  text_ = U16(text);
  reveal_ = reveal;
  dollarMath_ = dollarMath;
  hasText_ = true;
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
  size_t s = text.rfind(L);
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

void IncrementalDocument::updateDefinitions(const MarkdownDefinitions& collected) {
  if (collected == definitions_) return;
  KeySet changed = collected.changedKeys(definitions_);
  definitions_ = collected;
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
    } else {
      ++it;
    }
  }
}

const std::vector<VisibleSegment>& IncrementalDocument::prepare() {
  if (prepared_) return visible_;
  const auto& all = segmentCache_.update(text_, MarkdownHtml::defaults());
  std::vector<U16> texts = visibleSegments(text_, all);
  updateDefinitions(MarkdownDefinitions::collect(text_, MarkdownHtml::defaults()));
  std::set<U16> shown(texts.begin(), texts.end());
  for (auto it = documentCache_.begin(); it != documentCache_.end();)
    it = shown.count(it->first) ? std::next(it) : documentCache_.erase(it);
  for (auto it = usedKeys_.begin(); it != usedKeys_.end();)
    it = shown.count(it->first) ? std::next(it) : usedKeys_.erase(it);
  visible_.clear();
  for (auto& t : texts) {
    auto& doc = documentCache_[t];
    if (!doc) {
      KeySet& keys = usedKeys_[t];
      keys.clear();
      doc = std::make_shared<const MdDocument>(
          parseDocument(t, definitions_.recording(&keys), MarkdownHtml::defaults()));
      ++parses_;
    }
    visible_.push_back(VisibleSegment{t, doc});
  }
  prepared_ = true;
  return visible_;
}

}  // namespace markdown
