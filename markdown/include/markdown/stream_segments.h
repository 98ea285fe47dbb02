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

 private:
  void count(U16View line, size_t from);
  const MarkdownHtml* html_;
  std::optional<U16> openTag_;
  int depth_ = 0;
};

std::vector<U16> splitStreamSegments(U16View text, const MarkdownHtml& html);

class MarkdownSegmentCache {
 public:
  const std::vector<U16>& update(U16View text, const MarkdownHtml& html);
  const U16& text() const { return text_; }

 private:
  U16 text_;
  std::vector<U16> segments_;
  const MarkdownHtml* html_ = nullptr;
};

std::optional<FenceInfo> openFenceAfter(const std::vector<U16>& lines);
bool continuesAfterBlank(const std::vector<U16>& segmentLines, U16View nextLine);
struct OrderedMarker {
  U16 rest;
  long long start;
};
std::optional<OrderedMarker> orderedMarker(U16View line);
std::optional<U16> unorderedMarker(U16View line);

std::vector<U16> splitLines(U16View text);
// The offset from which a segment holds no fenced code.
size_t afterLastFence(U16View segment);
bool hasOpenFence(U16View segment);
// Offset of a last line that opens a fence (with none open above it), or none.
std::optional<size_t> partialFenceOpener(U16View segment);

}  // namespace markdown
