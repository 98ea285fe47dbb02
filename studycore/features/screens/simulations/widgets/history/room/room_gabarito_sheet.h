#pragma once
// The whole answer key of one room exam as cards: in a bottom sheet on narrow
// windows, in a dialog (one or two columns) from 700 wide.

#include <optional>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

class DesktopDialog;

class GabaritoCard : public Surface {
 public:
  GabaritoCard(const Responsive& r, const GabaritoQuestion& row,
               const std::optional<MyAnswer>& mine);
};

// The cards in rows of one, or of two from 820 wide; the list scrolls.
class GabaritoCardList : public Gtk::Box {
 public:
  GabaritoCardList(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                   const std::vector<MyAnswer>& myAnswers, bool twoColumnsFrom820);
  int columns() const { return columns_; }
  int rows() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build(int columns);
  Responsive r_;
  std::vector<GabaritoQuestion> gabarito_;
  std::vector<MyAnswer> answers_;
  bool adaptive_;
  int columns_ = 0;
  Gtk::Box* list_ = nullptr;
};

class GabaritoSheet : public Gtk::Box {
 public:
  // At most 85 % of the window's height.
  GabaritoSheet(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                const std::vector<MyAnswer>& myAnswers, double windowHeight);
};

DesktopDialog* gabaritoDialog(const Responsive& r, const std::vector<GabaritoQuestion>& gabarito,
                              const std::vector<MyAnswer>& myAnswers);

}  // namespace pexaro
