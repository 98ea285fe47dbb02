#include "features/screens/study_cycle/sheets/weight_selector.h"

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

using namespace cycle;

WeightSelector::WeightSelector(const std::string& name, int64_t value,
                               std::function<void(int64_t)> onChange, const std::string& title,
                               const std::string& description, Color colour, bool enabled)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name(name);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*sheetLabel(title, 13, 600, kSheetWhite), false, false);
  auto* hint = sheetLabel(std::string(weightHintFor(value)), 12, 600, colour);
  hint->set_name(name + "-hint");
  head->pack_end(*hint, false, false);
  pack_start(*head, false, false);

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->set_homogeneous(true);
  row->set_margin_top(8);
  for (int64_t n = 1; n <= 10; ++n) {
    const bool filled = n <= value, current = n == value;
    auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    chip->set_name(name + "-" + std::to_string(n));
    chip->set_size_request(-1, 44);
    auto* l = sheetLabel(std::to_string(n), 14, current ? 800 : 600, filled ? colour : kSheetMuted);
    l->set_halign(Gtk::ALIGN_CENTER);
    chip->box().set_halign(Gtk::ALIGN_CENTER);
    chip->box().set_valign(Gtk::ALIGN_CENTER);
    chip->box().pack_start(*l, false, false);
    chip->setPainter([filled, current, colour](cairo_t* cr, double w, double h) {
      if (!filled) {
        canvas::borderedRect(cr, w, h, 10, palette::kPageBackground, palette::kTileBorder);
        return;
      }
      ringedRect(cr, w, h, 10, colour.withOpacity(current ? 0.26 : 0.14),
                 current ? colour : colour.withOpacity(0.35), current ? 1.6 : 1.0);
    });
    chip->get_accessible()->set_name(weightChipAnnouncement(n));
    chip->setHoverable(enabled);
    chip->setEnabled(enabled);
    if (enabled) chip->setOnTap([onChange, n] { onChange(n); });
    row->pack_start(*chip, true, true);
  }
  pack_start(*row, false, false);
  auto* desc = sheetLabel(description, 11, 400, kSheetMuted, true);
  desc->set_xalign(0);
  desc->set_margin_top(6);
  pack_start(*desc, false, false);
}

}  // namespace pexaro
