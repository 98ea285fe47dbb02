#include "markdown/stream_segments.h"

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

std::optional<U16> unorderedMarker(U16View line) {
  if (line.size() < 2 || (line[0] != u'-' && line[0] != u'*' && line[0] != u'+') || line[1] != u' ')
    return std::nullopt;
  return U16(line.substr(2));
}

std::optional<OrderedMarker> orderedMarker(U16View line) {
  size_t i = 0;
  while (i < line.size() && isAsciiDigit(line[i])) ++i;
  if (i == 0 || i + 1 >= line.size() || (line[i] != u'.' && line[i] != u')') || line[i + 1] != u' ')
    return std::nullopt;
  long long start = 1;
  if (i <= 18) {
    start = 0;
    for (size_t k = 0; k < i; ++k) start = start * 10 + (line[k] - u'0');
  }
  return OrderedMarker{U16(line.substr(i + 2)), start};
}

bool continuesAfterBlank(const std::vector<U16>& lines, U16View next) {
  int ind = indentColumns(next);
  if (ind == 0) return false;
  for (size_t k = lines.size(); k-- > 0;) {
    if (isBlank(lines[k])) continue;
    if (indentColumns(lines[k]) >= ind) continue;
    U16 t = trimLeft(lines[k]);
    if (unorderedMarker(t) || orderedMarker(t)) return true;
    return ind >= 4 && startsWith(t, u"[^");
  }
  return false;
}

namespace {
bool closesFence(U16View line, const FenceInfo& f) {
  U16 t = trim(unquoted(line));
  if (static_cast<int>(t.size()) < f.runLength) return false;
  for (char16_t c : t)
    if (c != f.fenceCharacter) return false;
  return true;
}
}  // namespace

std::vector<U16> splitStreamSegments(U16View input, const MarkdownHtml& html) {
  U16 text = normalizeLineEnds(input);
  std::vector<U16> lines = splitLines(text);
  std::vector<U16> segments;
  std::vector<U16> cur;
  HtmlBlockTracker tracker(html);
  std::optional<FenceInfo> fence;
  bool math = false, comment = false;
  auto close = [&] {
    if (cur.empty()) return;
    U16 s;
    for (size_t i = 0; i < cur.size(); ++i) {
      if (i) s += u'\n';
      s += cur[i];
    }
    segments.push_back(std::move(s));
    cur.clear();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const U16& line = lines[i];
    if (fence) {
      cur.push_back(line);
      U16 t = trim(line);
      bool closes = static_cast<int>(t.size()) >= fence->runLength;
      for (char16_t c : t)
        if (c != fence->fenceCharacter) closes = false;
      if (closes) fence.reset();
      continue;
    }
    if (math) {
      cur.push_back(line);
      if (contains(line, u"\\]")) math = false;
      continue;
    }
    if (comment) {
      cur.push_back(line);
      if (contains(line, u"-->")) comment = false;
      continue;
    }
    if (tracker.openTag()) {
      cur.push_back(line);
      tracker.add(line);
      continue;
    }
    if (!isBlank(line)) {
      cur.push_back(line);
      tracker.add(line);
      if (tracker.openTag()) continue;
      U16 stripped = trimLeft(line);
      if ((fence = fenceOpen(stripped))) continue;
      if (startsWith(stripped, u"<!--") && !contains(U16View(stripped).substr(4), u"-->")) {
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
    size_t k = i + 1;
    while (k < lines.size() && isBlank(lines[k])) ++k;
    if (!cur.empty() && k < lines.size() && continuesAfterBlank(cur, lines[k])) {
      cur.push_back(line);
    } else {
      close();
    }
  }
  close();
  return segments;
}

const std::vector<U16>& MarkdownSegmentCache::update(U16View text, const MarkdownHtml& html) {
  bool sameTable = html_ == &html || (html_ && *html_ == html);
  if (sameTable && text == U16View(text_) && html_) return segments_;
  std::vector<U16> kept;
  size_t from = 0;
  if (sameTable && html_ && !segments_.empty() && text.find(u'\r') == U16View::npos &&
      startsWith(text, text_)) {
    size_t at = text_.rfind(segments_.back());
    if (at != U16::npos) {
      kept.assign(segments_.begin(), segments_.end() - 1);
      from = at;
    }
  }
  auto tail = splitStreamSegments(text.substr(from), html);
  kept.insert(kept.end(), std::make_move_iterator(tail.begin()),
              std::make_move_iterator(tail.end()));
  segments_ = std::move(kept);
  text_ = U16(text);
  html_ = &html;
  return segments_;
}

std::optional<FenceInfo> openFenceAfter(const std::vector<U16>& lines) {
  std::optional<FenceInfo> fence;
  int depth = 0;
  for (auto& line : lines) {
    int d = quoteDepth(line);
    if (!fence || d < depth) {
      fence = fenceOpen(unquoted(line));
      depth = d;
    } else if (closesFence(line, *fence)) {
      fence.reset();
    }
  }
  return fence;
}

bool hasOpenFence(U16View segment) {
  return openFenceAfter(splitLines(segment)).has_value();
}

size_t afterLastFence(U16View segment) {
  std::optional<FenceInfo> fence;
  int depth = 0;
  size_t result = 0, start = 0;
  while (start <= segment.size()) {
    size_t e = segment.find(u'\n', start);
    size_t end = e == U16View::npos ? segment.size() : e;
    U16View line = segment.substr(start, end - start);
    int d = quoteDepth(line);
    if (fence && d < depth) {
      fence.reset();
      result = start;
    }
    if (!fence) {
      fence = fenceOpen(unquoted(line));
      depth = d;
    } else if (closesFence(line, *fence)) {
      fence.reset();
      result = std::min(segment.size(), end + 1);
    }
    if (e == U16View::npos) break;
    start = e + 1;
  }
  return result;
}

std::optional<size_t> partialFenceOpener(U16View segment) {
  size_t nl = segment.rfind(u'\n');
  size_t start = nl == U16View::npos ? 0 : nl + 1;
  if (!fenceOpen(unquoted(segment.substr(start)))) return std::nullopt;
  if (start > 0 && openFenceAfter(splitLines(segment.substr(0, start - 1)))) return std::nullopt;
  return start;
}

}  // namespace markdown
