#include "markdown/stream_segments.h"
#include "markdown/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace markdown {

std::vector<U16> splitLines(U16View t) {
  std::vector<U16> lines;
  size_t s = 0;
  while (true) {
    size_t e = t.find(u'\n', s);
    if (e == U16View::npos) {
      lines.emplace_back(t.substr(s));
      return lines;
    }
    lines.emplace_back(t.substr(s, e - s));
    s = e + 1;
  }
}

void HtmlBlockTracker::count(U16View line, size_t from) {
  size_t k = from;
  while ((k = line.find(u'<', k)) != U16View::npos) {
    auto tag = htmlTagAt(line, k);
    if (!tag) {
      ++k;
      continue;
    }
    if (tag->name == *openTag_ && !tag->selfClosing) {
      depth_ += tag->closing ? -1 : 1;
      if (depth_ <= 0) {
        depth_ = 0;
        openTag_.reset();
        return;
      }
    }
    k = tag->end;
  }
}

void HtmlBlockTracker::add(U16View line) {
  if (openTag_) {
    count(line, 0);
    return;
  }
  size_t i = 0;
  while (i < line.size() && isBlankChar(line[i])) ++i;
  if (i >= line.size() || line[i] != u'<') return;
  auto tag = htmlTagAt(line, i);
  if (!tag || tag->closing || tag->isVoid()) return;
  auto* syn = html_->find(tag->name);
  if (!syn || !syn->spansLines()) return;
  openTag_ = tag->name;
  depth_ = 1;
  count(line, tag->end);
}

namespace {
// The marker tests without building the rest of the line.
bool isUnorderedMarker(U16View line) {
  return line.size() >= 2 && (line[0] == u'-' || line[0] == u'*' || line[0] == u'+') &&
         line[1] == u' ';
}
bool isOrderedMarker(U16View line) {
  size_t i = 0;
  while (i < line.size() && isAsciiDigit(line[i])) ++i;
  return i > 0 && i + 1 < line.size() && (line[i] == u'.' || line[i] == u')') &&
         line[i + 1] == u' ';
}

template <class Lines>
bool continuesAfterBlankIn(const Lines& lines, U16View next) {
  int ind = indentColumns(next);
  if (ind == 0) return false;
  for (size_t k = lines.size(); k-- > 0;) {
    U16View line = lines[k];
    if (isBlank(line)) continue;
    if (indentColumns(line) >= ind) continue;
    U16View t = trimLeftView(line);
    if (isUnorderedMarker(t) || isOrderedMarker(t)) return true;
    return ind >= 4 && startsWith(t, u"[^");
  }
  return false;
}

U16View unquotedView(U16View line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == u' ' || line[i] == u'\t' || line[i] == u'>')) ++i;
  return line.substr(i);
}

bool closesFenceRun(U16View line, const FenceInfo& f) {
  U16View t = trimView(line);
  if (static_cast<int>(t.size()) < f.runLength) return false;
  for (char16_t c : t)
    if (c != f.fenceCharacter) return false;
  return true;
}
bool closesFence(U16View line, const FenceInfo& f) {
  return closesFenceRun(unquotedView(line), f);
}
}  // namespace

std::optional<U16> unorderedMarker(U16View line) {
  if (!isUnorderedMarker(line)) return std::nullopt;
  return U16(line.substr(2));
}

std::optional<OrderedMarker> orderedMarker(U16View line) {
  if (!isOrderedMarker(line)) return std::nullopt;
  size_t i = 0;
  while (isAsciiDigit(line[i])) ++i;
  long long start = 1;
  if (i <= 18) {
    start = 0;
    for (size_t k = 0; k < i; ++k) start = start * 10 + (line[k] - u'0');
  }
  return OrderedMarker{U16(line.substr(i + 2)), start};
}

bool continuesAfterBlank(const std::vector<U16>& lines, U16View next) {
  return continuesAfterBlankIn(lines, next);
}

namespace {
// Calls emit(start, segment) for each segment of the (line-feed) text; the scratch vectors
// are reused so that re-splitting a growing tail allocates little.
template <class Emit>
void splitInto(U16View text, const MarkdownHtml& html, SplitScratch& scratch, Emit&& emit) {
  HtmlBlockTracker tracker(html);
  std::optional<FenceInfo> fence;
  bool math = false, comment = false;
  // The current segment: lines [segStart, segEnd) of the text, as offsets.
  bool open = false;
  size_t segStart = 0, segEnd = 0;
  auto& cur = scratch.current;
  cur.clear();
  auto add = [&](U16View line, size_t start) {
    if (!open) {
      open = true;
      segStart = start;
      cur.clear();
    }
    segEnd = start + line.size();
    cur.push_back(line);
  };
  auto close = [&] {
    if (!open) return;
    emit(segStart, text.substr(segStart, segEnd - segStart));
    open = false;
    cur.clear();
  };
  auto& lines = scratch.lines;
  auto& starts = scratch.starts;
  lines.clear();
  starts.clear();
  for (size_t s = 0;;) {
    size_t e = text.find(u'\n', s);
    starts.push_back(s);
    if (e == U16View::npos) {
      lines.push_back(text.substr(s));
      break;
    }
    lines.push_back(text.substr(s, e - s));
    s = e + 1;
  }
  // The next non-blank line after a run of blank lines, found once per run.
  size_t nextNonBlank = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    U16View line = lines[i];
    size_t ls = starts[i];
    if (fence) {
      add(line, ls);
      if (closesFenceRun(line, *fence)) fence.reset();
      continue;
    }
    if (math) {
      add(line, ls);
      if (contains(line, u"\\]")) math = false;
      continue;
    }
    if (comment) {
      add(line, ls);
      if (contains(line, u"-->")) comment = false;
      continue;
    }
    if (tracker.openTag()) {
      add(line, ls);
      tracker.add(line);
      continue;
    }
    if (!isBlank(line)) {
      add(line, ls);
      tracker.add(line);
      if (tracker.openTag()) continue;
      U16View stripped = trimLeftView(line);
      if ((fence = fenceOpen(stripped))) continue;
      if (startsWith(stripped, u"<!--") && !contains(stripped.substr(4), u"-->")) {
        comment = true;
        continue;
      }
      if (startsWith(stripped, u"\\[")) {
        U16View rest(stripped);
        while (startsWith(rest, u"\\[")) rest.remove_prefix(2);
        if (!contains(rest, u"\\]")) math = true;
      }
      continue;
    }
    if (nextNonBlank <= i) {
      nextNonBlank = i + 1;
      while (nextNonBlank < lines.size() && isBlank(lines[nextNonBlank])) ++nextNonBlank;
    }
    size_t k = nextNonBlank;
    bool keep = open && k < lines.size() && continuesAfterBlankIn(cur, lines[k]);
    if (keep)
      add(line, ls);
    else
      close();
  }
  close();
}
}  // namespace

void StreamSplitter::reset() {
  tracker_ = HtmlBlockTracker(tracker_.html());
  fence_.reset();
  math_ = comment_ = open_ = false;
  segStart_ = segEnd_ = scanned_ = searched_ = 0;
  cur_.clear();
  blanks_.clear();
  closed_.clear();
  closing_.reset();
  last_.reset();
  lastFixed_ = false;
}

namespace {
// Appends the positions of the line feeds of `t` from `from` on, in one pass over the text.
void lineFeedsFrom(U16View t, size_t from, std::vector<size_t>& out) {
  const char16_t* p = t.data();
  size_t n = t.size(), i = from;
#if defined(__SSE2__)
  if (n - std::min(n, i) >= 8) {
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (;; i += 8) {
      // The last load ends at the end; the lanes it shares with the one before are masked off.
      size_t at = std::min(i, n - 8);
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
      unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, lf))) &
                   (0xFFFFu << (2 * (i - at)));
      for (; m; m &= m - 1, m &= m - 1) out.push_back(at + (__builtin_ctz(m) >> 1));
      if (i + 8 >= n) return;
    }
  }
#endif
  for (; i < n; ++i)
    if (p[i] == u'\n') out.push_back(i);
}
}  // namespace

inline void StreamSplitter::add(size_t start, size_t end) {
  if (!open_) {
    open_ = true;
    segStart_ = start;
    cur_.clear();
  }
  segEnd_ = end;
  cur_.push_back(Range{start, end});
}

void StreamSplitter::close() {
  if (!open_) return;
  closed_.push_back(Range{segStart_, segEnd_});
  open_ = false;
  cur_.clear();
}

bool StreamSplitter::continuesAfterBlank(U16View text, U16View next) const {
  struct Lines {
    U16View text;
    const std::vector<Range>* lines;
    size_t size() const { return lines->size(); }
    U16View operator[](size_t k) const {
      const Range& r = (*lines)[k];
      return text.substr(r.start, r.end - r.start);
    }
  };
  return continuesAfterBlankIn(Lines{text, &cur_}, next);
}

// The same steps as splitInto, one complete line at a time. Mostly the line is paragraph or list
// text after another such line: then only its first character past the indent matters.
inline void StreamSplitter::line(U16View text, size_t ls, size_t le) {
  if (!fence_ && !math_ && !comment_ && !tracker_.openTag()) {
    size_t a = ls;
    while (a < le && isWhite(text[a])) ++a;
    if (a == le) {
      if (open_) blanks_.push_back(Range{ls, le});
      return;
    }
    char16_t first = text[a];
    if (blanks_.empty() && first != u'<' && first != u'`' && first != u'~' && first != u'\\') {
      add(ls, le);
      return;
    }
  }
  blockLine(text, ls, le);
}

void StreamSplitter::blockLine(U16View text, size_t ls, size_t le) {
  U16View line = text.substr(ls, le - ls);
  if (fence_) {
    add(ls, le);
    if (closesFenceRun(line, *fence_)) fence_.reset();
    return;
  }
  if (math_) {
    add(ls, le);
    if (contains(line, u"\\]")) math_ = false;
    return;
  }
  if (comment_) {
    add(ls, le);
    if (contains(line, u"-->")) comment_ = false;
    return;
  }
  if (tracker_.openTag()) {
    add(ls, le);
    tracker_.add(line);
    return;
  }
  if (isBlank(line)) {
    if (open_) blanks_.push_back(Range{ls, le});
    return;
  }
  if (!blanks_.empty()) {
    if (open_ && continuesAfterBlank(text, line)) {
      for (auto& b : blanks_) add(b.start, b.end);
    } else {
      close();
    }
    blanks_.clear();
  }
  add(ls, le);
  U16View stripped = trimLeftView(line);
  // Only a line that starts with one of these opens a block that spans lines.
  char16_t first = stripped.empty() ? u' ' : stripped[0];
  if (first != u'<' && first != u'`' && first != u'~' && first != u'\\') return;
  tracker_.add(line);
  if (tracker_.openTag()) return;
  if ((fence_ = fenceOpen(stripped))) return;
  if (startsWith(stripped, u"<!--") && !contains(stripped.substr(4), u"-->")) {
    comment_ = true;
    return;
  }
  if (startsWith(stripped, u"\\[")) {
    U16View rest(stripped);
    while (startsWith(rest, u"\\[")) rest.remove_prefix(2);
    if (!contains(rest, u"\\]")) math_ = true;
  }
}

void StreamSplitter::splitLines(U16View text) {
  // The line still being written was searched for its end up to `searched_` already.
  endsFrom_ = std::max(scanned_, searched_);
  lineEnds_.clear();
  lineFeedsFrom(text, endsFrom_, lineEnds_);
  for (size_t e : lineEnds_) {
    line(text, scanned_, e);
    scanned_ = e + 1;
  }
  searched_ = text.size();
  closing_.reset();
  last_.reset();
  lastFixed_ = true;
  // The line still being written ends the text: nothing after it can keep a segment open.
  size_t ls = scanned_, le = text.size();
  size_t a = ls;
  while (a < le && isWhite(text[a])) ++a;
  if (fence_ || math_ || comment_ || tracker_.openTag()) {
    last_ = Range{open_ ? segStart_ : ls, le};
  } else if (a < le) {
    U16View partial(text.data() + ls, le - ls);
    // Its indent, all the test below reads of it, is complete.
    bool continues = open_ && (blanks_.empty() || continuesAfterBlank(text, partial));
    if (open_ && !continues) closing_ = Range{segStart_, segEnd_};
    last_ = Range{continues ? segStart_ : ls, le};
  } else {
    lastFixed_ = false;
    if (open_) last_ = Range{segStart_, segEnd_};
  }
}

std::vector<std::pair<size_t, U16>> splitStreamSegmentsAt(U16View text, const MarkdownHtml& html) {
  std::vector<std::pair<size_t, U16>> segments;
  SplitScratch scratch;
  splitInto(text, html, scratch,
            [&](size_t start, U16View segment) { segments.emplace_back(start, U16(segment)); });
  return segments;
}

std::vector<U16> splitStreamSegments(U16View input, const MarkdownHtml& html) {
  U16 text = normalizeLineEnds(input);
  std::vector<U16> out;
  for (auto& [off, seg] : splitStreamSegmentsAt(text, html)) out.push_back(std::move(seg));
  return out;
}

void resplitSegments(U16View text, size_t from, size_t keep, const MarkdownHtml& html,
                     std::vector<U16>& segments, size_t& lastStart, SplitScratch& scratch) {
  size_t n = keep;
  splitInto(text.substr(from), html, scratch, [&](size_t start, U16View segment) {
    // Reuse the strings of the segments being replaced.
    if (n < segments.size())
      segments[n].assign(segment);
    else
      segments.emplace_back(segment);
    ++n;
    lastStart = from + start;
  });
  // Only blank text after the kept segments: the last kept one stays last.
  if (n == 0) lastStart = 0;
  segments.resize(n);
}

void MarkdownSegmentCache::resplitFrom(size_t from, size_t keep, const MarkdownHtml& html) {
  kept_ = keep;
  resplitSegments(text_, from, keep, html, segments_, lastStart_, scratch_);
  html_ = &html;
}

const std::vector<U16>& MarkdownSegmentCache::update(U16View text, const MarkdownHtml& html) {
  bool sameTable = html_ == &html || (html_ && *html_ == html);
  if (sameTable && html_ && text == U16View(text_)) {
    kept_ = segments_.size();
    return segments_;
  }
  if (sameTable && html_ && !segments_.empty() && text.find(u'\r') == U16View::npos &&
      startsWith(text, text_)) {
    text_.append(text.substr(text_.size()));
    resplitFrom(lastStart_, segments_.size() - 1, html);
    return segments_;
  }
  text_ = normalizeLineEnds(text);
  resplitFrom(0, 0, html);
  return segments_;
}

namespace {
// The fence still open after the lines [0, end) of a segment.
template <class Lines>
std::optional<FenceInfo> openFenceAfterLines(const Lines& lines) {
  std::optional<FenceInfo> fence;
  int depth = 0;
  for (U16View line : lines) {
    int d = quoteDepth(line);
    if (!fence || d < depth) {
      fence = fenceOpen(unquotedView(line));
      depth = d;
    } else if (closesFence(line, *fence)) {
      fence.reset();
    }
  }
  return fence;
}
}  // namespace

std::optional<FenceInfo> openFenceAfter(const std::vector<U16>& lines) {
  return openFenceAfterLines(lines);
}

namespace {
void walkFenceLine(U16View line, size_t start, size_t end, size_t size, FenceWalk& w) {
  // The quote depth and the line without its quote markers, in one pass.
  int d = 0;
  size_t i = 0;
  for (; i < line.size(); ++i) {
    if (line[i] == u'>')
      ++d;
    else if (line[i] != u' ' && line[i] != u'\t')
      break;
  }
  if (w.fence && d < w.depth) {
    // The quote that held the fence has ended.
    w.fence.reset();
    w.afterLastFence = start;
  }
  if (!w.fence) {
    if (i < line.size() && (line[i] == u'`' || line[i] == u'~')) {
      w.fence = fenceOpen(line.substr(i));
      w.fenceStart = start;
    }
    w.depth = d;
  } else if (closesFence(line, *w.fence)) {
    w.fence.reset();
    w.afterLastFence = std::min(size, end + 1);
  }
}
}  // namespace

SegmentFences walkSegmentFences(U16View segment, FenceWalk& walk, const KnownLineFeeds* known) {
  SegmentFences r{false, 0, std::nullopt};
  size_t from = std::max(walk.scanned, walk.searched);
  if (known && known->base + from >= known->from) {
    // The line feeds from here on are known: the segment's own from `from`, since it ends the text.
    for (size_t k = 0; k < known->count; ++k) {
      if (known->at[k] < known->base + from) continue;
      size_t e = known->at[k] - known->base;
      walkFenceLine(segment.substr(walk.scanned, e - walk.scanned), walk.scanned, e, segment.size(),
                    walk);
      walk.scanned = e + 1;
    }
  } else {
    for (size_t e; (e = findUnit(segment, u'\n', from)) != U16View::npos; from = walk.scanned) {
      walkFenceLine(segment.substr(walk.scanned, e - walk.scanned), walk.scanned, e, segment.size(),
                    walk);
      walk.scanned = e + 1;
    }
  }
  walk.searched = segment.size();
  // The last line may still grow: it is looked at without changing the walk, and mostly it
  // cannot open or close anything.
  size_t start = walk.scanned;
  U16View line = segment.substr(start);
  r.afterLastFence = walk.afterLastFence;
  if (!walk.fence) {
    if (walk.inertLine == start) return r;
    U16View u = unquotedView(line);
    if (u.empty()) return r;
    // Its first character after the quote markers has arrived: only a backtick or tilde can
    // make the line open a fence, however it grows.
    if (u[0] != u'`' && u[0] != u'~') {
      walk.inertLine = start;
    } else if (opensFence(u)) {
      r.openAtEnd = true;
      r.partialOpener = start;
    }
  } else if (quoteDepth(line) < walk.depth) {
    // The quote that held the fence has ended; the line may open another one.
    r.afterLastFence = start;
    r.openAtEnd = opensFence(unquotedView(line));
  } else if (closesFence(line, *walk.fence)) {
    r.afterLastFence = segment.size();
  } else {
    r.openAtEnd = true;
  }
  return r;
}

SegmentFences segmentFences(U16View segment) {
  FenceWalk walk;
  return segmentFencesFrom(segment, walk);
}

bool hasOpenFence(U16View segment) {
  return segmentFences(segment).openAtEnd;
}

size_t afterLastFence(U16View segment) {
  return segmentFences(segment).afterLastFence;
}

std::optional<size_t> partialFenceOpener(U16View segment) {
  return segmentFences(segment).partialOpener;
}

}  // namespace markdown
