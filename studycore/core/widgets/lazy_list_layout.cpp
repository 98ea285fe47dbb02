#include "core/widgets/lazy_list_layout.h"

#include <algorithm>
#include <cmath>

namespace pexaro {

namespace {
int linesFor(int count, int columns) {
  return count <= 0 ? 0 : (count + columns - 1) / columns;
}
}  // namespace

ListLayout::ListLayout(double estimate, int columns, double spacing)
    : columns_(std::max(1, columns)),
      spacing_(std::max(0.0, spacing)),
      firstEstimate_(std::max(1.0, estimate)) {}

void ListLayout::resizeLines() {
  const int lines = linesFor(count_, columns_);
  if (lines < lineCount()) {
    for (int i = lines; i < lineCount(); ++i)
      if (heights_[static_cast<size_t>(i)] >= 0) {
        measuredSum_ -= heights_[static_cast<size_t>(i)];
        --measuredCount_;
      }
  }
  heights_.resize(static_cast<size_t>(lines), -1);
  touch(std::max(0, std::min(lines, lineCount()) - 1));
}

void ListLayout::touch(int line) {
  dirtyFrom_ = std::min(dirtyFrom_, std::max(0, line));
}

void ListLayout::setCount(int count) {
  count = std::max(0, count);
  if (count == count_) return;
  // The last line may gain or lose items: its height is measured again.
  const int oldLast = lineCount() - 1;
  count_ = count;
  resizeLines();
  if (oldLast >= 0 && oldLast < lineCount()) invalidate(oldLast);
}

void ListLayout::insert(int index, int n) {
  if (n <= 0) return;
  index = std::clamp(index, 0, count_);
  if (columns_ == 1) {
    heights_.insert(heights_.begin() + index, static_cast<size_t>(n), -1.0);
    count_ += n;
    touch(index);
    return;
  }
  count_ += n;
  const int from = lineOf(index);
  resizeLines();
  for (int i = from; i < lineCount(); ++i) invalidate(i);
}

void ListLayout::remove(int index, int n) {
  index = std::clamp(index, 0, count_);
  n = std::clamp(n, 0, count_ - index);
  if (n == 0) return;
  if (columns_ == 1) {
    for (int i = index; i < index + n; ++i)
      if (heights_[static_cast<size_t>(i)] >= 0) {
        measuredSum_ -= heights_[static_cast<size_t>(i)];
        --measuredCount_;
      }
    heights_.erase(heights_.begin() + index, heights_.begin() + index + n);
    count_ -= n;
    touch(index);
    return;
  }
  count_ -= n;
  const int from = lineOf(index);
  resizeLines();
  for (int i = from; i < lineCount(); ++i) invalidate(i);
}

void ListLayout::setColumns(int columns) {
  columns = std::max(1, columns);
  if (columns == columns_) return;
  columns_ = columns;
  heights_.assign(static_cast<size_t>(linesFor(count_, columns_)), -1);
  measuredSum_ = 0;
  measuredCount_ = 0;
  dirtyFrom_ = 0;
}

double ListLayout::estimate() const {
  return measuredCount_ > 0 ? measuredSum_ / measuredCount_ : firstEstimate_;
}

double ListLayout::heightOf(int line) const {
  if (line < 0 || line >= lineCount()) return 0;
  const double h = heights_[static_cast<size_t>(line)];
  return h >= 0 ? h : estimate();
}

bool ListLayout::measured(int line) const {
  return line >= 0 && line < lineCount() && heights_[static_cast<size_t>(line)] >= 0;
}

double ListLayout::setMeasured(int line, double height) {
  if (line < 0 || line >= lineCount()) return 0;
  height = std::max(0.0, height);
  const double before = totalHeight();
  double& h = heights_[static_cast<size_t>(line)];
  if (h >= 0) {
    if (h == height) return 0;
    measuredSum_ -= h;
  } else {
    ++measuredCount_;
  }
  h = height;
  measuredSum_ += height;
  // The mean moves every estimated line: offsets are computed again from the first one.
  touch(measuredCount_ < lineCount() ? 0 : line);
  return totalHeight() - before;
}

void ListLayout::invalidate(int line) {
  if (line < 0 || line >= lineCount()) return;
  double& h = heights_[static_cast<size_t>(line)];
  if (h < 0) return;
  measuredSum_ -= h;
  --measuredCount_;
  h = -1;
  touch(0);
}

void ListLayout::refresh() const {
  const auto lines = static_cast<size_t>(lineCount());
  if (offsets_.size() != lines + 1) {
    offsets_.resize(lines + 1);
    dirtyFrom_ = 0;
  }
  if (dirtyFrom_ > static_cast<int>(lines)) return;
  const double est = estimate();
  double y = dirtyFrom_ == 0 ? 0 : offsets_[static_cast<size_t>(dirtyFrom_)];
  for (size_t i = static_cast<size_t>(dirtyFrom_); i < lines; ++i) {
    offsets_[i] = y;
    y += (heights_[i] >= 0 ? heights_[i] : est) + (i + 1 < lines ? spacing_ : 0);
  }
  offsets_[lines] = y;
  dirtyFrom_ = static_cast<int>(lines) + 1;
}

double ListLayout::offsetOf(int line) const {
  refresh();
  line = std::clamp(line, 0, lineCount());
  return offsets_[static_cast<size_t>(line)];
}

double ListLayout::totalHeight() const {
  refresh();
  return offsets_.back();
}

int ListLayout::lineAt(double y) const {
  if (lineCount() == 0) return -1;
  refresh();
  // The last line whose top is at or above y.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end() - 1, y);
  const int line = static_cast<int>(it - offsets_.begin()) - 1;
  return std::clamp(line, 0, lineCount() - 1);
}

ListLayout::Range ListLayout::visible(double top, double viewport, double margin) const {
  if (lineCount() == 0 || viewport <= 0) return {};
  const double from = top - margin, to = top + viewport + margin;
  Range r;
  r.first = lineAt(std::max(0.0, from));
  r.last = lineAt(std::max(0.0, to)) + 1;
  // A line that ends exactly where the range starts is out of it.
  if (r.first < lineCount() && offsetOf(r.first) + heightOf(r.first) <= from &&
      r.first + 1 < r.last)
    ++r.first;
  if (offsetOf(r.last - 1) >= to && r.last - 1 > r.first) --r.last;
  return r;
}

ListLayout::Anchor ListLayout::anchorAt(double top) const {
  const int line = lineAt(std::max(0.0, top));
  if (line < 0) return {};
  return {line, top - offsetOf(line)};
}

double ListLayout::topFor(const Anchor& a) const {
  if (lineCount() == 0) return 0;
  return offsetOf(std::clamp(a.line, 0, lineCount() - 1)) + a.within;
}

ListLayout::Anchor ListLayout::shiftedForInsert(Anchor a, int index, int n) const {
  // Called before insert(): lines wholly above the anchor's line move it down.
  if (n <= 0) return a;
  const int line = lineOf(std::clamp(index, 0, count_));
  if (columns_ == 1 ? index <= a.line : line < a.line) a.line += (n + columns_ - 1) / columns_;
  return a;
}

ListLayout::Anchor ListLayout::shiftedForRemove(Anchor a, int index, int n) const {
  if (n <= 0) return a;
  const int firstLine = lineOf(index), lastLine = lineOf(index + n - 1);
  if (columns_ > 1) {
    if (lastLine < a.line) a.line -= std::min(a.line, (n + columns_ - 1) / columns_);
    return a;
  }
  if (lastLine < a.line) {
    a.line -= n;
  } else if (firstLine <= a.line) {
    // The anchor's own row went: the next row takes its place at the top.
    a.line = firstLine;
    a.within = 0;
  }
  return a;
}

}  // namespace pexaro
