/*
 * Lays out a title with a hint for the current value, a row of ten chips and a description, all in
 * the constructor. Two motions a chip drive its painter and the label's colour, and a tap passes
 * the chip's number to the callback.
 */
#include "features/screens/study_cycle/sheets/weight_selector.h"

#include <gtkmm.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"
#include "features/screens/study_cycle/sheets/sheet_rules.h"

namespace pexaro {

using namespace cycle;

WeightSelector::WeightSelector(const std::string& name, int64_t value,
                               std::function<void(int64_t)> onChange, const std::string& title,
                               const std::string& description, Color colour, bool enabled,
                               const LookMemory* looks)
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
  // With a value of 4, chips 1 to 4 are filled, 4 is also current and 5 to 10 are plain. A value
  // of 0 fills none; 12 fills all ten with none current.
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
    // Two looks, each 0..1: filled (at most the value) and current (the value itself).
    auto look = [&](const char* slot, bool on) -> LookMotion& {
      // Each chip stores two looks in one memory, so the slot is part of the key: "w-3:filled" and
      // "w-3:current" for chip 3 of "w". Selectors sharing a memory need different names.
      const std::string key = name + "-" + std::to_string(n) + ":" + slot;
      if (!looks)
        return LookMotion::attach(*chip, slot, std::chrono::milliseconds(0), curves::linear,
                                  on ? 1 : 0);
      return LookMotion::remembered(*chip, slot, std::chrono::milliseconds(160), curves::easeOut,
                                    *looks, key, on ? 1 : 0);
    };
    LookMotion& fill = look("filled", filled);
    LookMotion& cur = look("current", current);
    chip->setPainter([&fill, &cur, colour](cairo_t* cr, double w, double h) {
      // Every effect of k is weighted by f, so a chip losing its fill loses its emphasis too. At f
      // = 1 the tint goes from 0.14 to 0.26 and the rim from 1.0 to 1.6 as k goes from 0 to 1.
      const double f = fill.value(), k = cur.value();
      const Color bg =
          Color::lerp(palette::kPageBackground, colour.withOpacity(0.14 + 0.12 * k), f);
      const Color rim =
          Color::lerp(palette::kTileBorder, Color::lerp(colour.withOpacity(0.35), colour, k), f);
      ringedRect(cr, w, h, 10, bg, rim, 1.0 + 0.6 * k * f);
    });
    // The label's colour follows the fill alone; being current shows in its weight, which does not
    // ease.
    auto tint = [l, &fill, colour] {
      setLabelColour(*l, Color::lerp(kSheetMuted, colour, fill.value()));
    };
    fill.onStep(tint);
    tint();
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
