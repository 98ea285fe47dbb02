#pragma once
// The measured rectangle of a piece of formula and the items that draw it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zeph_latex/layout/items.h"

namespace zeph::latex {

using ItemList = std::shared_ptr<const std::vector<DisplayItem>>;

struct Box {
  double width = 0, height = 0, depth = 0, italic = 0, accentShift = 0;
  ItemList items;  // never null

  Box();
  Box(double w, double h, double d, ItemList list = nullptr, double it = 0, double shift = 0);
  static Box space(double w) { return Box(w, 0, 0); }

  struct Placed {
    const Box* box;
    double y = 0, x = 0;
  };
  static Box hbox(const std::vector<Box>& boxes);
  static Box vbox(const std::vector<Placed>& rows, std::optional<double> width = std::nullopt);

  Box raise(double amount) const;
  Box decorate(const std::optional<std::u16string>& addClass = std::nullopt,
               const std::optional<LatexColor>& color = std::nullopt,
               const std::optional<std::u16string>& link = std::nullopt) const;
  Box withSize(double depth, std::optional<double> height = std::nullopt) const;
  Box island(int number) const;
  // Appends the items moved by (dx, dy) to out.
  void appendItemsAt(std::vector<DisplayItem>& out, double dx, double dy) const;
  std::size_t itemCount() const { return items->size(); }
  // "Box(w: 1.250, h: 0.500, d: 0.000, 2 items)"
  std::string toString() const;
};

}  // namespace zeph::latex
