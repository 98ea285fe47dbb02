#include "markdown/incremental_document.h"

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
  bool same = hasText_ && text == U16View(text_);
  bool changed = !same || reveal != reveal_ || dollarMath != dollarMath_;
  bool extends = false;
  if (hasText_ && !same) {
    if (startsWith(text, text_)) {
      streamed_ = true;
      extends = true;
    } else {
      stableEnd_ = 0;
      streamed_ = false;
      appendedOnly_ = false;
    }
  }
  if (changed) textChanged();
  if (extends) {
    U16View more = text.substr(text_.size());
    if (more.find(u'\r') != U16View::npos) carriageReturn_ = true;
    text_.append(more);
  } else if (!same) {
    text_ = U16(text);
    carriageReturn_ = text.find(u'\r') != U16View::npos;
  }
  reveal_ = reveal;
  dollarMath_ = dollarMath;
  hasText_ = true;
}

void IncrementalDocument::append(U16View chunk) {
  if (chunk.empty()) return;
  if (hasText_) streamed_ = true;
  if (chunk.find(u'\r') != U16View::npos) carriageReturn_ = true;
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

IncrementalDocument::ShownLast IncrementalDocument::shownLast(U16View text, const U16& L,
                                                              size_t lastStart,
                                                              bool lastStartKnown) {
  bool inlineHolding = reveal_ && !holdReleased_;
  auto replaced = [](U16View shown) {
    ShownLast r{false, {}};
    if (!isBlank(shown)) r.text = U16(shown);
    return r;
  };
  U16View view(L);
  SegmentFences fences = segmentFences(L);
  if (!holdReleased_) {
    if (auto off = fences.partialOpener) {
      armHold();
      return replaced(view.substr(0, *off));
    }
  }
  if (fences.openAtEnd) {
    if (holdReleased_) return {};
    size_t nl = L.rfind(u'\n');
    U16View lastLine = view.substr(nl == U16::npos ? 0 : nl + 1);
    // "^\s*(`+|~+)$"
    U16View t = trimLeftView(lastLine);
    bool run = !t.empty() && (t[0] == u'`' || t[0] == u'~');
    for (char16_t c : t)
      if (c != t[0]) run = false;
    if (run) {
      armHold();
      return replaced(view.substr(0, nl == U16::npos ? 0 : nl + 1));
    }
    return {};
  }
  size_t a = fences.afterLastFence;
  std::optional<MathCompletion> completion;
  if (streamed_) completion = completeOpenMath(view.substr(a), dollarMath_);
  size_t b = completion ? a + completion->start : L.size();
  if (!inlineHolding) {
    if (!completion) return {};
    return replaced(U16(view.substr(0, b)) + completion->text);
  }
  if (!completion && startsWith(trimLeftView(L), u"\\[") && !contains(L, u"\\]")) {
    armHold();
    return replaced(U16View());
  }
  a += inlineSafeLength(view.substr(a, b - a), dollarMath_, MarkdownHtml::defaults());
  size_t s = lastStartKnown ? lastStart : text.rfind(L);
  if (s != U16View::npos) {
    if (stableEnd_ > s && a < stableEnd_ - s) a = std::min(stableEnd_ - s, L.size());
    a = std::min(a, b);
    stableEnd_ = s + a;
  }
  if (completion && a >= b) return replaced(U16(view.substr(0, b)) + completion->text);
  if (a >= L.size()) return {};
  armHold();
  return replaced(view.substr(0, a));
}

std::vector<U16> IncrementalDocument::visibleSegments(U16View text,
                                                      const std::vector<U16>& segments) {
  if (segments.empty()) return segments;
  ShownLast shown = shownLast(text, segments.back(), 0, false);
  if (shown.whole) return segments;
  std::vector<U16> out(segments.begin(), segments.end() - 1);
  if (!shown.text.empty()) out.push_back(std::move(shown.text));
  return out;
}

bool IncrementalDocument::updateDefinitions(const MarkdownDefinitions& collected) {
  if (collected == definitions_) return false;
  KeySet changed = collected.changedKeys(definitions_);
  definitions_ = collected;
  bool stale = false;
  for (auto& [text, entry] : documentCache_) {
    if (entry.stale || entry.keys.empty()) continue;
    for (auto& k : changed)
      if (entry.keys.count(k)) {
        entry.stale = true;
        stale = true;
        break;
      }
  }
  return stale;
}

namespace {
bool hasLabelColon(U16View segment) {
  for (size_t i = segment.find(u']'); i != U16View::npos; i = segment.find(u']', i + 1))
    if (i + 1 < segment.size() && segment[i + 1] == u':') return true;
  return false;
}

DefinitionSink sinkOf(const U16& segment) {
  // Footnote references count even without definitions here; a segment without "]:" or "[^"
  // contributes nothing.
  if (segment.find(u"[^") == U16::npos && !hasLabelColon(segment)) return {};
  return markdown::collectDefinitions(splitLines(segment), MarkdownHtml::defaults());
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
// scanned.
bool IncrementalDocument::lastHasLabelColon(const U16& last) {
  bool grown = colonScan_.start == lastStart_ && colonScan_.length <= last.size() &&
               !carriageReturn_ && appendedOnly_;
  if (!grown || !colonScan_.found) {
    size_t from = grown && colonScan_.length > 0 ? colonScan_.length - 1 : 0;
    colonScan_.found = hasLabelColon(U16View(last).substr(from));
  }
  colonScan_.start = lastStart_;
  colonScan_.length = last.size();
  return colonScan_.found;
}

MarkdownDefinitions IncrementalDocument::collectDefinitions(const std::vector<U16>& segments) {
  size_t finished = segments.empty() ? 0 : segments.size() - 1;
  for (; prefixCount_ < finished; ++prefixCount_)
    prefixChanged_ |= mergeSink(prefixSink_, sinkOf(segments[prefixCount_]));
  if (prefixChanged_) {
    prefixDefinitions_ = definitionsOf(prefixSink_);
    prefixChanged_ = false;
  }
  if (segments.empty()) return prefixDefinitions_;
  const U16& last = segments.back();
  // Without "]:" the last segment defines nothing; its references then matter only when an
  // earlier segment defines a footnote.
  if (prefixSink_.definedFootnotes.empty() && !lastHasLabelColon(last)) return prefixDefinitions_;
  DefinitionSink tail = sinkOf(last);
  if (sinkIsEmpty(tail) || !addsDefinitions(prefixSink_, tail)) return prefixDefinitions_;
  DefinitionSink all = prefixSink_;
  mergeSink(all, tail);
  return definitionsOf(all);
}

void IncrementalDocument::parseInto(CacheEntry& entry) {
  CachedParse& c = entry.second;
  c.keys.clear();
  c.document = std::make_shared<const MdDocument>(
      parseDocument(entry.first, definitions_.recording(&c.keys), MarkdownHtml::defaults()));
  c.stale = false;
  ++parses_;
}

IncrementalDocument::CacheEntry& IncrementalDocument::acquire(U16View text) {
  auto [it, added] = documentCache_.try_emplace(U16(text));
  if (added || it->second.stale) parseInto(*it);
  ++it->second.users;
  return *it;
}

void IncrementalDocument::release(CacheEntry* entry) {
  if (--entry->second.users > 0) return;
  // No visible segment has this text any more.
  documentCache_.erase(documentCache_.find(entry->first));
}

const std::vector<VisibleSegment>& IncrementalDocument::prepare() {
  if (prepared_) return visible_;
  auto& html = MarkdownHtml::defaults();
  // While the text only grows, the segments before the last one stay: split again from the
  // start of the last one. A text with carriage returns is normalised and split whole.
  size_t kept = 0;
  if (split_ && appendedOnly_ && !carriageReturn_ && !segments_.empty()) {
    kept = segments_.size() - 1;
    resplitSegments(text_, lastStart_, kept, html, segments_, lastStart_, scratch_);
  } else if (carriageReturn_) {
    resplitSegments(normalizeLineEnds(text_), 0, 0, html, segments_, lastStart_, scratch_);
  } else {
    resplitSegments(text_, 0, 0, html, segments_, lastStart_, scratch_);
  }
  split_ = true;
  const std::vector<U16>& all = segments_;
  if (kept < prefixCount_) {
    prefixSink_ = DefinitionSink{};
    prefixCount_ = 0;
    prefixChanged_ = true;
  }
  size_t keep = std::min(finished_, kept);

  ShownLast last;
  if (!all.empty()) last = shownLast(text_, all.back(), lastStart_, !carriageReturn_);
  bool stale = updateDefinitions(collectDefinitions(all));

  // The entries after the kept ones are replaced; new ones are taken before the old ones are
  // let go, so a text that stays visible keeps its parse.
  std::vector<CacheEntry*> replaced(entries_.begin() + static_cast<long>(keep), entries_.end());
  entries_.resize(keep);
  visible_.resize(keep);
  size_t finished = all.empty() ? 0 : all.size() - 1;
  auto show = [&](U16View text) {
    CacheEntry& e = acquire(text);
    entries_.push_back(&e);
    visible_.push_back(VisibleSegment{U16(text), e.second.document});
  };
  for (size_t i = keep; i < finished; ++i) show(all[i]);
  if (!all.empty()) {
    if (last.whole)
      show(all.back());
    else if (!last.text.empty())
      show(last.text);
  }
  for (auto* e : replaced) release(e);
  if (stale) {
    // A definition changed under finished segments: parse each affected text once again.
    for (size_t i = 0; i < keep; ++i) {
      CacheEntry& e = *entries_[i];
      if (e.second.stale) parseInto(e);
      visible_[i].document = e.second.document;
    }
  }
  finished_ = finished;
  prepared_ = true;
  appendedOnly_ = true;
  return visible_;
}

}  // namespace markdown
