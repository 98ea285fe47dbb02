/*
 * Builds and combines the boxes of the layout: metrics around a baseline plus a shared, immutable
 * list of display items. The operations return new boxes and leave their inputs alone, so lists
 * can be shared between copies and are rebuilt only when items move or change. y grows downwards
 * in item coordinates, while height counts upwards from the baseline.
 */
#include "zeph_latex/layout/box.h"

#include <algorithm>
#include <charconv>

namespace zeph::latex {

namespace {
// One shared empty list stands for no items, so the list pointer is not null after construction,
// and hbox can compare against it.
const ItemList& noItems() {
  static const ItemList empty = std::make_shared<const std::vector<DisplayItem>>();
  return empty;
}
}  // namespace

Box::Box() : items(noItems()) {}

Box::Box(double w, double h, double d, ItemList list, double it, double shift)
    : width(w),
      height(h),
      depth(d),
      italic(it),
      accentShift(shift),
      items(list ? std::move(list) : noItems()) {}

// Appends copies moved by the offset; without an offset they are copied unchanged.
void Box::appendItemsAt(std::vector<DisplayItem>& out, double dx, double dy) const {
  if (dx == 0 && dy == 0) {
    out.insert(out.end(), items->begin(), items->end());
    return;
  }
  for (const DisplayItem& item : *items) out.push_back(item.translate(dx, dy));
}

Box Box::hbox(const std::vector<Box>& boxes) {
  // A single box comes back whole, with its italic and accent shift.
  if (boxes.size() == 1) return boxes.front();
  Box out;
  std::size_t total = 0;
  int withItems = 0;
  for (const Box& b : boxes) {
    total += b.items->size();
    if (!b.items->empty()) ++withItems;
  }
  double x = 0;
  if (withItems == 1) {
    // One box holds every item: share its list when it starts at 0.
    for (const Box& b : boxes) {
      if (!b.items->empty() && x == 0) out.items = b.items;
      x += b.width;
    }
    x = 0;
  }
  // Sharing works when the list was taken over above or when nothing is drawn. Otherwise the items
  // are copied with their x offsets.
  const bool share = out.items != noItems() || total == 0;
  std::shared_ptr<std::vector<DisplayItem>> list;
  if (!share) {
    list = std::make_shared<std::vector<DisplayItem>>();
    list->reserve(total);
  }
  for (const Box& b : boxes) {
    if (!share) b.appendItemsAt(*list, x, 0);
    x += b.width;
    out.height = std::max(out.height, b.height);
    out.depth = std::max(out.depth, b.depth);
  }
  out.width = x;
  // Only the last box can lean out at the right end, so its italic is the one kept.
  out.italic = boxes.empty() ? 0 : boxes.back().italic;
  if (list) out.items = std::move(list);
  return out;
}

Box Box::vbox(const std::vector<Placed>& rows, std::optional<double> width) {
  Box out;
  double w = 0;
  std::size_t total = 0;
  for (const Placed& r : rows) total += r.box->items->size();
  std::shared_ptr<std::vector<DisplayItem>> list;
  if (total > 0) {
    list = std::make_shared<std::vector<DisplayItem>>();
    list->reserve(total);
  }
  for (const Placed& r : rows) {
    // A row at y = 2 with height 1 and depth 0.2 adds nothing above the baseline (1 - 2 is
    // negative) and 2.2 below it.
    out.height = std::max(out.height, r.box->height - r.y);
    out.depth = std::max(out.depth, r.box->depth + r.y);
    w = std::max(w, r.x + r.box->width);
    if (list) r.box->appendItemsAt(*list, r.x, r.y);
  }
  out.width = width ? *width : w;
  if (list) out.items = std::move(list);
  return out;
}

// A positive amount moves the content up: height 1 and depth 0.5 raised by 0.3 become 1.3 and 0.2.
Box Box::raise(double amount) const {
  Box out = *this;
  out.height = height + amount;
  out.depth = depth - amount;
  if (!items->empty()) {
    auto list = std::make_shared<std::vector<DisplayItem>>();
    list->reserve(items->size());
    for (const DisplayItem& item : *items) list->push_back(item.translate(0, -amount));
    out.items = std::move(list);
  }
  return out;
}

Box Box::decorate(const std::optional<std::u16string>& addClass,
                  const std::optional<LatexColor>& color,
                  const std::optional<std::u16string>& link) const {
  // With nothing to apply or nothing drawn, the copy keeps sharing the list.
  if ((!addClass && !color && !link) || items->empty()) return *this;
  Box out = *this;
  auto list = std::make_shared<std::vector<DisplayItem>>();
  list->reserve(items->size());
  for (const DisplayItem& item : *items) list->push_back(item.decorate(addClass, color, link));
  out.items = std::move(list);
  return out;
}

// Changes the reported metrics only; the items stay where they are.
Box Box::withSize(double d, std::optional<double> h) const {
  Box out = *this;
  out.depth = d;
  if (h) out.height = *h;
  return out;
}

Box Box::island(int number) const {
  Box out = *this;
  auto list = std::make_shared<std::vector<DisplayItem>>();
  list->reserve(items->size());
  for (const DisplayItem& item : *items)
    list->push_back(item.withInfo(item.info->withIsland(number)));
  out.items = std::move(list);
  return out;
}

std::string Box::toString() const {
  auto fixed3 = [](double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
  };
  return "Box(w: " + fixed3(width) + ", h: " + fixed3(height) + ", d: " + fixed3(depth) + ", " +
         std::to_string(items->size()) + " items)";
}

}  // namespace zeph::latex
