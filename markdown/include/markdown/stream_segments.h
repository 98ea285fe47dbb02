// Splitting a streamed answer into block segments that parse on their own.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "markdown/markdown_html.h"
#include "markdown/source.h"

namespace markdown {

class HtmlBlockTracker {
 public:
  explicit HtmlBlockTracker(const MarkdownHtml& html) : html_(&html) {}
  void add(U16View line);
  const std::optional<U16>& openTag() const { return openTag_; }
  int depth() const { return depth_; }
  const MarkdownHtml& html() const { return *html_; }

 private:
  void count(U16View line, size_t from);
  const MarkdownHtml* html_;
  std::optional<U16> openTag_;
  int depth_ = 0;
};

std::vector<U16> splitStreamSegments(U16View text, const MarkdownHtml& html);

// Buffers of the segment splitter, kept between splits.
struct SplitScratch {
  std::vector<U16View> lines, current;
  std::vector<size_t> starts;
};

class MarkdownSegmentCache {
 public:
  const std::vector<U16>& update(U16View text, const MarkdownHtml& html);
  const U16& text() const { return text_; }
  const std::vector<U16>& segments() const { return segments_; }
  // Offset of the last segment in the text.
  size_t lastStart() const { return lastStart_; }
  // How many leading segments the last update kept unchanged.
  size_t keptPrefix() const { return kept_; }

 private:
  void resplitFrom(size_t from, size_t keep, const MarkdownHtml& html);
  U16 text_;
  std::vector<U16> segments_;
  size_t lastStart_ = 0;
  size_t kept_ = 0;
  const MarkdownHtml* html_ = nullptr;
  SplitScratch scratch_;
};

// Splits the (line-feed) text again from offset `from`, where segment `keep` starts: segments
// [0, keep) stay, the rest are replaced. `lastStart` becomes the offset of the last segment.
void resplitSegments(U16View text, size_t from, size_t keep, const MarkdownHtml& html,
                     std::vector<U16>& segments, size_t& lastStart, SplitScratch& scratch);

// Splits a text that grows at its end. Complete lines are looked at once; only the line still
// being written is looked at again on every call. The segments are those splitStreamSegments
// gives for the (line-feed) text.
class StreamSplitter {
 public:
  struct Range {
    size_t start = 0, end = 0;
  };
  explicit StreamSplitter(const MarkdownHtml& html) : tracker_(html) {}
  // Forgets everything: the next split starts at offset 0.
  void reset();
  // `text` is the text of the previous call with more appended, or any text after reset().
  // `lineFeedFree`: what was appended holds no line feed.
  void split(U16View text, bool lineFeedFree = false) {
    // Without a new line, only the line still being written grew: once it holds more than
    // blanks (or a block spanning lines is open) the segments stay, the last one reaching
    // further.
    if (lineFeedFree && lastFixed_) {
      last_->end = text.size();
      lineEnds_.clear();
      endsFrom_ = searched_;
      searched_ = text.size();
      return;
    }
    splitLines(text);
  }
  // The line feeds the last split found: all those of its text from lineEndsFrom() on, in order.
  const std::vector<size_t>& lineEnds() const { return lineEnds_; }
  size_t lineEndsFrom() const { return endsFrom_; }
  // Segments closed by complete lines; this only grows between resets.
  const std::vector<Range>& closed() const { return closed_; }
  // Then the segment closed by the line still being written, and the one that reaches the end.
  const std::optional<Range>& closing() const { return closing_; }
  const std::optional<Range>& last() const { return last_; }
  size_t count() const { return closed_.size() + (closing_ ? 1 : 0) + (last_ ? 1 : 0); }
  // Segment `i` of count().
  Range at(size_t i) const {
    if (i < closed_.size()) return closed_[i];
    if (i == closed_.size() && closing_) return *closing_;
    return *last_;
  }

 private:
  void splitLines(U16View text);
  [[gnu::always_inline]] inline void line(U16View text, size_t start, size_t end);
  // A line that may open, close or continue a block spanning lines, or follows blank lines.
  [[gnu::cold, gnu::noinline]] void blockLine(U16View text, size_t start, size_t end);
  [[gnu::always_inline]] inline void add(size_t start, size_t end);
  void close();
  bool continuesAfterBlank(U16View text, U16View next) const;

  HtmlBlockTracker tracker_;
  std::optional<FenceInfo> fence_;
  bool math_ = false, comment_ = false;
  bool open_ = false;
  size_t segStart_ = 0, segEnd_ = 0;
  std::vector<Range> cur_;     // lines of the open segment
  std::vector<Range> blanks_;  // blank lines whose fate waits for the next non-blank line
  size_t scanned_ = 0;         // where the first line not yet looked at starts
  size_t searched_ = 0;        // the text before this holds no line feed after scanned_
  std::vector<Range> closed_;
  std::optional<Range> closing_, last_;
  // Until the next line feed, closing_ and last_ stay as they are but for where last_ ends.
  bool lastFixed_ = false;
  std::vector<size_t> lineEnds_;
  size_t endsFrom_ = 0;
};

// Segments with their start offsets in the (line-feed) text.
std::vector<std::pair<size_t, U16>> splitStreamSegmentsAt(U16View text, const MarkdownHtml& html);

std::optional<FenceInfo> openFenceAfter(const std::vector<U16>& lines);
bool continuesAfterBlank(const std::vector<U16>& segmentLines, U16View nextLine);
struct OrderedMarker {
  U16 rest;
  long long start;
};
std::optional<OrderedMarker> orderedMarker(U16View line);
std::optional<U16> unorderedMarker(U16View line);

std::vector<U16> splitLines(U16View text);
// What the streaming view needs to know of a segment's code fences, from one walk.
struct SegmentFences {
  bool openAtEnd;                       // a fence is still open after the last line
  size_t afterLastFence;                // the offset from which it holds no fenced code
  std::optional<size_t> partialOpener;  // a last line that opens a fence, with none open above
};
SegmentFences segmentFences(U16View segment);
// The same walk for a segment that grows at its end: `walk` keeps its state after the complete
// lines, so each call looks only at lines it has not seen.
struct FenceWalk {
  size_t scanned = 0;
  size_t searched = 0;  // the segment before this holds no line feed after `scanned`
  std::optional<FenceInfo> fence;
  size_t fenceStart = 0;  // where the line that opened `fence` starts
  int depth = 0;
  size_t afterLastFence = 0;
  size_t inertLine = static_cast<size_t>(-1);  // a line being written that can open no fence
};
// Line feeds found already in the text that holds a segment at offset `base` and ends with it:
// all those from offset `from` on, in order. A walk that has looked at the segment up to there
// takes its lines from them instead of searching again.
struct KnownLineFeeds {
  const size_t* at = nullptr;
  size_t count = 0, from = 0, base = 0;
};
SegmentFences walkSegmentFences(U16View segment, FenceWalk& walk,
                                const KnownLineFeeds* known = nullptr);
// `lineFeedFree`: the segment holds no line feed after `walk.searched`. `split`: the splitter
// that has just split the text the segment ends, at offset `base`.
inline SegmentFences segmentFencesFrom(U16View segment, FenceWalk& walk, bool lineFeedFree = false,
                                       const StreamSplitter* split = nullptr, size_t base = 0) {
  // A line being written that can open no fence, outside any fence, only grew.
  if (lineFeedFree && !walk.fence && walk.inertLine == walk.scanned) {
    walk.searched = segment.size();
    return SegmentFences{false, walk.afterLastFence, std::nullopt};
  }
  if (!split) return walkSegmentFences(segment, walk);
  KnownLineFeeds known{split->lineEnds().data(), split->lineEnds().size(), split->lineEndsFrom(),
                       base};
  return walkSegmentFences(segment, walk, &known);
}
// The offset from which a segment holds no fenced code.
size_t afterLastFence(U16View segment);
bool hasOpenFence(U16View segment);
// Offset of a last line that opens a fence (with none open above it), or none.
std::optional<size_t> partialFenceOpener(U16View segment);

}  // namespace markdown
