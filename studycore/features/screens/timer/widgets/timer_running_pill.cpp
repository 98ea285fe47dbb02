/*
 * Shows the run held by the timer beacon as a tappable capsule, which refresh() throws away and
 * builds anew. A beacon change refreshes at once, and mapping the widget starts a one-second
 * timeout that does the same while there is a run. When motionSeen() says the pill is out of
 * sight, the timeout ends and a SightWait takes over, which starts the ticking again later.
 * Unmapping and destruction drop the timeout, the wait and any queued restart.
 */
#include "features/screens/timer/widgets/timer_running_pill.h"

#include <gtkmm.h>

#include "core/app/my_app.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/time/clock.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"

namespace pexaro {

namespace running_pill_detail {
constexpr char32_t kTimerGlyph = 0xE1E0, kPauseGlyph = 0xE12E;
const Color kRunning{palette::kAccentGold}, kPaused{palette::kSecondaryText},
    kHint{palette::kTertiaryText};
}  // namespace running_pill_detail

TimerRunningPill::TimerRunningPill(std::function<void()> onTap) : onTap_(std::move(onTap)) {
  set_name("timer-running-pill");
  set_visible_window(false);
  // Hidden without a run, so that it takes no space; show_all of a parent leaves it so.
  set_no_show_all(true);
  if (!onTap_) onTap_ = [] { appRouter().go("/timer"); };
  beaconSub_ = TimerBeacon::instance().info().addListener([this] { refresh(); });
  refresh();
}

// The listener, the timeout, the idle call and the sight wait all capture `this`, so each is cut
// before the members go.
TimerRunningPill::~TimerRunningPill() {
  tick_.disconnect();
  seenAgain_.disconnect();
  sight_.reset();
  beaconSub_.reset();
}

void TimerRunningPill::on_map() {
  Gtk::EventBox::on_map();
  tickWhileSeen();
  refresh();
}

void TimerRunningPill::tickWhileSeen() {
  tick_.disconnect();
  seenAgain_.disconnect();
  sight_.reset();
  // The time is worked out from the start each second: a missed tick loses nothing, so a pill
  // nobody can see (its page covered, the window minimised) keeps no timer and is made again
  // when seen.
  tick_ = Glib::signal_timeout().connect_seconds(
      [this] {
        if (!motionSeen(*this)) {
          // Returning false below ends this timeout for good, so the wait is what brings the
          // ticking back.
          sight_ = std::make_unique<SightWait>(*this, [this] {
            // Left from the wait's own signal: the wait is dropped by tickWhileSeen.
            seenAgain_ = Glib::signal_idle().connect([this] {
              if (get_mapped()) {
                tickWhileSeen();
                refresh();
              }
              return false;
            });
          });
          return false;
        }
        if (TimerBeacon::instance().info().value()) refresh();
        return true;
      },
      1);
}

void TimerRunningPill::on_unmap() {
  tick_.disconnect();
  seenAgain_.disconnect();
  sight_.reset();
  Gtk::EventBox::on_unmap();
}

void TimerRunningPill::refresh() {
  namespace d = running_pill_detail;
  // An event box holds one child, so the old capsule has to leave before add() below. Without a
  // run the box stays empty and hidden.
  if (auto* old = get_child()) {
    remove();
    delete old;
  }
  const auto& info = TimerBeacon::instance().info().value();
  if (!info) {
    hide();
    return;
  }
  const int64_t s = timer_ui::pillSeconds(info->startedAt.epochMs(), info->targetMs, info->isPaused,
                                          info->pausedElapsedMs, Clock::instance().nowMs());
  const Color colour = info->isPaused ? d::kPaused : d::kRunning;
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pill->set_name("timer-pill-capsule");
  pill->setPadding({14, 8, 14, 8});
  pill->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, colour.withOpacity(0.12), colour.withOpacity(0.45));
  });
  pill->box().pack_start(
      *Gtk::make_managed<GlyphIcon>(info->isPaused ? d::kPauseGlyph : d::kTimerGlyph, 16, colour),
      false, false);
  LabelStyle st{13.5, 600, colour};
  st.ellipsize = true;
  auto* text = styledLabel(info->label + " · " + timer_ui::pillClock(s), st);
  text->set_name("timer-pill-text");
  // Setting attributes replaces the label's whole list. The tabular-figures feature is therefore
  // added to a copy of the present list, which keeps the styling; digits of equal width stop the
  // text from shifting each second.
  PangoAttrList* old = gtk_label_get_attributes(text->gobj());
  PangoAttrList* list = old ? pango_attr_list_copy(old) : pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_font_features_new("tnum 1"));
  gtk_label_set_attributes(text->gobj(), list);
  // The label took its own reference above, so this one is given up here.
  pango_attr_list_unref(list);
  pill->box().pack_start(*text, true, true);
  pill->box().pack_end(*styledLabel("voltar ao timer", LabelStyle{12, 400, d::kHint}), false,
                       false);
  // The handler holds its own copy of the callback and so never reaches through this widget.
  auto tap = onTap_;
  pill->setOnTap([tap] {
    if (tap) tap();
  });
  add(*pill);
  pill->show_all();
  show();
}

}  // namespace pexaro
