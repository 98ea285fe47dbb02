#pragma once
// The second step of a focus-history export: a fixed period, or a range of the user's own from
// the custom date dialog. A dialog on wide windows, a bottom sheet otherwise.

#include <optional>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/exports/export_format.h"
#include "features/screens/timer/history/models/export_custom_range.h"

namespace Gtk {
class Calendar;
class Label;
}  // namespace Gtk

namespace pexaro {

class Surface;

class ExportPeriodSheet {
 public:
  static Task<std::optional<ExportSelection>> show(Gtk::Widget& context,
                                                   std::optional<DateTime> firstFocusDay,
                                                   ExportFormat format);
  // The custom date dialog on its own: the chosen range, none when closed without generating.
  static Task<std::optional<ExportDateRange>> showCustom(Gtk::Widget& context,
                                                         std::optional<DateTime> firstFocusDay,
                                                         ExportFormat format);
};

// The custom date dialog's body.
class ExportCustomDateView : public Gtk::Box {
 public:
  ExportCustomDateView(std::optional<DateTime> firstFocusDay, ExportFormat format);
  ExportCustomRange& state() { return state_; }
  void refresh();
  static constexpr int kCustomDialogWidth = 560;

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  void onDayPicked();
  void showCalendarDate();

  ExportCustomRange state_;
  Gtk::Label* summaryDates_ = nullptr;
  Gtk::Label* summaryCount_ = nullptr;
  std::vector<Surface*> chips_;
  Surface* startCard_ = nullptr;
  Surface* endCard_ = nullptr;
  Gtk::Label* startValue_ = nullptr;
  Gtk::Label* endValue_ = nullptr;
  Gtk::Label* selecting_ = nullptr;
  Gtk::Label* month_ = nullptr;
  Gtk::Calendar* calendar_ = nullptr;
  Surface* generate_ = nullptr;
  bool syncing_ = false;
};

}  // namespace pexaro
