// The toolkit-free core of the incremental Markdown view: segments, per-segment parse cache,
// definitions across segments and the holds of a growing tail. The view owns the timers and
// calls back into this object when they fire.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "markdown/block_parser.h"
#include "markdown/stream_segments.h"

namespace markdown {

struct VisibleSegment {
  U16 text;
  std::shared_ptr<const MdDocument> document;
};

class IncrementalDocument {
 public:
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
  long long parses() const { return parses_; }

  // Exposed for tests of the hold rules.
  std::vector<U16> visibleSegments(U16View text, const std::vector<U16>& segments);

 private:
  void armHold();
  void textChanged();
  // Returns true when documents were evicted because a definition they used changed.
  bool updateDefinitions(const MarkdownDefinitions& collected);
  MarkdownDefinitions collectDefinitions(const std::vector<U16>& segments, size_t stable);

  // Definition sinks of finished segments, merged, so a growing tail re-collects only itself.
  DefinitionSink prefixSink_;
  size_t prefixSinkCount_ = 0;
  size_t stablePrefix_ = 0;  // leading segments unchanged since the last prepare
  size_t lastStart_ = 0;
  bool lastStartKnown_ = false;

  U16 text_;
  bool reveal_ = false, dollarMath_ = true;
  bool prepared_ = false, streamed_ = false, holdReleased_ = false, holdPending_ = false;
  bool hasText_ = false;
  bool appendedOnly_ = false;  // every change since the last prepare extended the text
  size_t stableEnd_ = 0;
  long long parses_ = 0;
  MarkdownSegmentCache segmentCache_;
  MarkdownDefinitions definitions_;
  std::map<U16, std::shared_ptr<const MdDocument>> documentCache_;
  std::map<U16, KeySet> usedKeys_;
  std::vector<VisibleSegment> visible_;
};

}  // namespace markdown
