#pragma once
// Where the rows of a lazily built list stand, without GTK: items grouped into lines of
// `columns` (one for a plain list, two for the wide grids), each line's height measured or
// estimated until measured, the line offsets, the range to build for a viewport, and the scroll
// anchor that keeps the rows in view still when lines above them change.

#include <cstddef>
#include <vector>

namespace pexaro {

class ListLayout {
 public:
  struct Range {
    int first = 0;  // lines, [first, last)
    int last = 0;
    bool empty() const { return last <= first; }
    bool operator==(const Range&) const = default;
  };
  // The first line in view and how far the viewport's top is below that line's top.
  struct Anchor {
    int line = 0;
    double within = 0;
  };

  explicit ListLayout(double estimate = 120, int columns = 1, double spacing = 0);

  int count() const { return count_; }
  int columns() const { return columns_; }
  int lineCount() const { return static_cast<int>(heights_.size()); }
  int lineOf(int item) const { return item / columns_; }
  int firstItemOf(int line) const { return line * columns_; }
  double spacing() const { return spacing_; }

  // A new item count; measured lines that remain keep their heights.
  void setCount(int count);
  // Items inserted before `index` or removed from it: lines after them keep their heights
  // when the list has one column; with more, the lines from there on are measured again.
  void insert(int index, int n = 1);
  void remove(int index, int n = 1);
  // Regroups the items; every line is estimated again.
  void setColumns(int columns);

  double heightOf(int line) const;
  bool measured(int line) const;
  // Records a measured line; returns the change of the list's height.
  double setMeasured(int line, double height);
  // Forgets one line's measure (its content changed while off screen).
  void invalidate(int line);
  // The height given to lines not measured yet: the mean of the measured ones once there are
  // any, the first estimate before.
  double estimate() const;

  double offsetOf(int line) const;  // top of the line
  double totalHeight() const;
  // The line under y (clamped to the lines that exist); -1 when there are none.
  int lineAt(double y) const;
  // The lines that meet [top - margin, top + viewport + margin).
  Range visible(double top, double viewport, double margin) const;

  Anchor anchorAt(double top) const;
  // The viewport top that puts the anchor back where it was.
  double topFor(const Anchor& anchor) const;
  // The anchor after items were inserted or removed (in items, as insert/remove take them).
  Anchor shiftedForInsert(Anchor a, int index, int n) const;
  Anchor shiftedForRemove(Anchor a, int index, int n) const;

 private:
  void resizeLines();
  void touch(int line);
  void refresh() const;
  int count_ = 0;
  int columns_ = 1;
  double spacing_ = 0;
  double firstEstimate_;
  std::vector<double> heights_;  // < 0: not measured
  double measuredSum_ = 0;
  int measuredCount_ = 0;
  mutable std::vector<double> offsets_;  // lineCount + 1 entries once refreshed
  mutable int dirtyFrom_ = 0;
};

}  // namespace pexaro
