/*
 * Builds the week's XP card: a row with the active days, the week's total counting up, two
 * sentences, and a bar comparing the week with the best one. weekPulseBoard first decides whether
 * this week is a record, and that choice sets the tone that the dots and the bar take over. The
 * wide and narrow layouts use the same widgets and differ in sizes and in whether the number
 * stands beside or above the sentences. The draw handlers run long after the builders return, so
 * they capture plain values and not the pulse.
 */
#include <algorithm>
#include <cmath>

#include <gtkmm.h>

#include "core/motion/count_up_text.h"
#include "core/motion/curves.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"

namespace pexaro {

using namespace profile_tokens;

namespace {

// Draws the seven dots by hand in one small area and puts the pulse's own days line after them.
Gtk::Widget* pulseDaysChip(const ProfilePulse& pulse, Color tone) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* dots = Gtk::make_managed<Gtk::DrawingArea>();
  // Each dot takes 9 px, 6 of dot and 3 of gap. The centres run from 6 to 60 with radius 3, so the
  // last dot ends exactly at 63, the requested width.
  dots->set_size_request(7 * 9, 6);
  dots->set_valign(Gtk::ALIGN_CENTER);
  // More than seven active days still fill seven dots, and zero fills none.
  const int64_t filled = std::min<int64_t>(pulse.activeDays, 7);
  dots->signal_draw().connect([filled, tone](const Cairo::RefPtr<Cairo::Context>& cr) {
    for (int i = 0; i < 7; ++i) {
      cr->arc(3 + 3 + i * 9, 3, 3, 0, 2 * M_PI);
      canvas::setColour(cr->cobj(), i < filled ? tone : palette::kOutline);
      cr->fill();
    }
    return true;
  });
  row->pack_start(*dots, Gtk::PACK_SHRINK);
  row->pack_start(*styledLabel(pulse.daysLine(), ProfileType::caption()), Gtk::PACK_SHRINK);
  return row;
}

// The record bar: this week against the best, last week marked.
class PulseRecordBar : public Gtk::Box {
 public:
  // Stacks the bar with last week's marker over a legend that explains the marker and names the
  // record.
  PulseRecordBar(const ProfilePulse& pulse, Color tone) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
    set_name("week-pulse-record-bar");
    bar_ =
        Gtk::make_managed<AppProgressBar>(pulse.weekProgress(), tone, 12, palette::kRaisedSurface);
    // This bar grows with an ease-out cubic, not the kit's quart.
    bar_->setMotion(std::chrono::milliseconds(900), curves::easeOutCubic);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*bar_);
    // Both figures must be above zero: without a last week there is nothing to mark, and the best
    // week is the divisor below.
    if (pulse.lastWeekXp > 0 && pulse.bestWeekXp > 0) {
      // The clamp keeps the marker on the bar even if last week's figure is above the best one.
      const double q = std::clamp(double(pulse.lastWeekXp) / double(pulse.bestWeekXp), 0.0, 1.0);
      auto* marker = Gtk::make_managed<Gtk::DrawingArea>();
      marker->set_size_request(-1, 18);
      marker->set_valign(Gtk::ALIGN_CENTER);
      marker->signal_draw().connect([marker, q](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = marker->get_allocated_width();
        // Centres the 2 px line on its position and keeps it inside the bar. At a width of 200, q
        // = 0.5 gives x = 99, while q = 1 would give 199 and is pulled back to 198.
        const double x = std::clamp(q * w - 1, 0.0, w - 2);
        canvas::roundedRect(cr->cobj(), x, 0, 2, 18, 1);
        canvas::setColour(cr->cobj(), palette::kWhite.withOpacity(0.55));
        cr->fill();
        return true;
      });
      overlay->add_overlay(*marker);
      // The marker's area covers the whole bar, so pointer events have to pass through it.
      overlay->set_overlay_pass_through(*marker, true);
    }
    // A Gtk::Overlay takes its size from the main child alone, so the 18 px that the marker needs
    // are requested here.
    overlay->set_size_request(-1, 18);
    pack_start(*overlay, Gtk::PACK_SHRINK);
    auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    // The tick repeats the marker's colour as its key. A zero last week drops the tick and its
    // label together.
    if (pulse.lastWeekXp > 0) {
      auto* tick = Gtk::make_managed<Gtk::DrawingArea>();
      tick->set_size_request(2, 10);
      tick->set_valign(Gtk::ALIGN_CENTER);
      tick->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), palette::kWhite.withOpacity(0.55));
        cr->paint();
        return true;
      });
      legend->pack_start(*tick, Gtk::PACK_SHRINK);
      auto* last = styledLabel("semana passada: " + std::to_string(pulse.lastWeekXp),
                               ProfileType::caption());
      // Ellipsizing lowers the label's minimum width, so a narrow card shortens the text and is
      // not pushed wider by it.
      last->set_ellipsize(Pango::ELLIPSIZE_END);
      last->set_margin_start(6);
      last->set_margin_end(12);
      legend->pack_start(*last, Gtk::PACK_SHRINK);
    }
    legend->pack_start(*Gtk::make_managed<GlyphIcon>(0xE373, 12, kGold.withOpacity(0.8)),
                       Gtk::PACK_SHRINK);
    auto* best =
        styledLabel("seu recorde: " + std::to_string(pulse.bestWeekXp), ProfileType::caption());
    best->set_ellipsize(Pango::ELLIPSIZE_END);
    best->set_margin_start(5);
    legend->pack_start(*best, Gtk::PACK_SHRINK);
    pack_start(*legend, Gtk::PACK_SHRINK);
  }

 private:
  // A managed widget that the overlay owns, so it must not be deleted here.
  AppProgressBar* bar_ = nullptr;
};

}  // namespace

Gtk::Widget* weekPulseBoard(const ProfilePulse& pulse, Color accent, bool wide) {
  // Equalling the best week counts as a record. The test for at least 1 XP keeps an empty week
  // with no best, 0 against 0, from turning gold.
  const bool record = pulse.weekXp >= 1 && pulse.weekXp >= pulse.bestWeekXp;
  const Color tone = record ? kGold : accent;
  const Color number = record ? kGold : palette::kWhite;
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name(record ? "week-pulse-record" : "week-pulse");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* eyebrow = styledLabel("ESTA SEMANA", ProfileType::eyebrow(record ? tone : kSoft));
  top->pack_start(*eyebrow, Gtk::PACK_SHRINK);
  top->pack_end(*pulseDaysChip(pulse, tone), Gtk::PACK_SHRINK);
  top->set_margin_bottom(wide ? 18 : 14);
  col->pack_start(*top, Gtk::PACK_SHRINK);

  const double size = wide ? 52 : 44;
  auto* big = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  big->set_baseline_position(Gtk::BASELINE_POSITION_CENTER);
  // The count passes through fractions on its way up, so each frame is rounded to a whole number:
  // 149.6 shows as 150.
  auto* count = Gtk::make_managed<CountUpText>(
      double(pulse.weekXp), ProfileType::display(size, number),
      [](double v) { return std::to_string(static_cast<int64_t>(std::llround(v))); });
  count->set_name("week-pulse-number");
  // The number and "XP" have very different sizes, and baseline alignment on both makes them stand
  // on the same line.
  count->set_valign(Gtk::ALIGN_BASELINE);
  big->pack_start(*count, Gtk::PACK_SHRINK);
  auto* xp = styledLabel("XP", ProfileType::eyebrow(number.withOpacity(0.75)));
  xp->set_valign(Gtk::ALIGN_BASELINE);
  big->pack_start(*xp, Gtk::PACK_SHRINK);

  auto* sentences = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* headline = styledLabel(pulse.headline(), ProfileType::title(wide ? 20 : 18));
  headline->set_line_wrap(true);
  headline->set_xalign(0);
  auto* support = styledLabel(pulse.support(), ProfileType::body(wide ? 14 : 13.5));
  support->set_line_wrap(true);
  support->set_xalign(0);
  sentences->pack_start(*headline, Gtk::PACK_SHRINK);
  sentences->pack_start(*support, Gtk::PACK_SHRINK);
  if (wide) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
    // Keeps the number at the top when the sentences wrap and make the row taller.
    big->set_valign(Gtk::ALIGN_START);
    row->pack_start(*big, Gtk::PACK_SHRINK);
    row->pack_start(*sentences, Gtk::PACK_EXPAND_WIDGET);
    col->pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    big->set_margin_bottom(12);
    col->pack_start(*big, Gtk::PACK_SHRINK);
    col->pack_start(*sentences, Gtk::PACK_SHRINK);
  }
  // With no best week there is no scale to measure against, so the bar and its legend are left
  // out.
  if (pulse.bestWeekXp > 0) {
    auto* bar = Gtk::make_managed<PulseRecordBar>(pulse, tone);
    bar->set_margin_top(wide ? 22 : 18);
    col->pack_start(*bar, Gtk::PACK_SHRINK);
  }
  // Only a record passes an accent and gets the tinted surface. An ordinary week keeps the plain
  // one, even though its dots and bar use the accent.
  return profileSurface(*col, EdgeInsets::all(wide ? 24 : 20),
                        record ? std::optional<Color>(kGold) : std::nullopt);
}

}  // namespace pexaro
