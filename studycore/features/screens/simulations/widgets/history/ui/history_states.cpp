/*
 * Provides the views that stand in for the history: pulsing placeholder cards while it loads, a
 * message with a retry button after a failure, and a message with a hint when it is empty. The
 * error and empty views share one centred column and one badge, and add their own texts and button
 * or pill. The placeholder cards keep no progress of their own; each works out its position from
 * the monotonic clock, so all of them move in step. Motion follows GTK's animation setting.
 */
#include "features/screens/simulations/widgets/history/ui/history_states.h"

#include <cmath>

#include <gtkmm/settings.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/simulations/widgets/history/ui/stats_ui.h"

namespace pexaro {

namespace {

using namespace stats_colours;

constexpr char32_t kStatesIconAlert = 0xE077, kStatesIconRefresh = 0xE145,
                   kStatesIconChart = 0xE2A5;

// Without a settings object, as when there is no default screen, animations count as on.
bool statesAnimationsOn() {
  auto settings = Gtk::Settings::get_default();
  return !settings || settings->property_gtk_enable_animations().get_value();
}

// A glyph on a faint disc of its colour.
Gtk::Widget* statesBadge(const Responsive& r, char32_t icon, Color colour) {
  const double d = 72 * r.scaleFactor();
  auto* s = Gtk::make_managed<Surface>();
  s->set_size_request(statsPx(d), statsPx(d));
  s->set_halign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because painting happens after this function has returned. The
  // radius uses the shorter side, so the disc stays round if the widget is stretched.
  s->setPainter([colour](cairo_t* c, double w, double h) {
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, colour.withOpacity(0.14));
    cairo_fill(c);
  });
  auto* g = statsIcon(icon, 32 * r.scaleFactor(), colour);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  g->set_vexpand(true);
  s->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  return s;
}

// The width request is 80 % of the window up to 420: a window 400 wide gives 320, and from 525 on
// it stays at 420.
Gtk::Box* statesColumn(const Responsive& r) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, statsPx(12 * r.scaleFactor()));
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_size_request(std::min(420, static_cast<int>(r.width() * 0.8)), -1);
  return col;
}

}  // namespace

HistorySkeletonCard::HistorySkeletonCard(double height) {
  set_name("history-skeleton-card");
  set_size_request(-1, statsPx(height));
  set_hexpand(true);
  // The setting is read here once for the redraws, so a card built with animations off does not
  // start moving later. GTK drops the callback together with the widget, so `this` stays valid;
  // returning true keeps it running.
  if (statesAnimationsOn())
    add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      queue_draw();
      return true;
    });
}

// Runs from 0 to 1 and back in 2.8 seconds. At 0.7 s the cycle is 0.5; at 2.1 s it is 1.5, which
// folds back to 0.5. With animations off it rests at 0.5, the middle of the card.
double HistorySkeletonCard::phase() const {
  if (!statesAnimationsOn()) return 0.5;
  const double t = static_cast<double>(g_get_monotonic_time()) / 1e6;
  const double cycle = std::fmod(t, 2.8) / 1.4;  // there and back again
  return cycle <= 1 ? cycle : 2 - cycle;
}

bool HistorySkeletonCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  canvas::roundedRect(c, 0, 0, w, h, 16);
  canvas::setColour(c, Color(0xFF241F29));  // One-off: the empty state's disc.
  // Keeps the rounded path, so the band of light filled below is cut to the same corners.
  cairo_fill_preserve(c);
  // The band is 0.4 of the width and starts and ends just outside the card. For a width of 200, x
  // runs from -80 to 200, and phase 0.5 puts the band at 60 to 140.
  const double x = -w * 0.4 + phase() * w * 1.4;
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w * 0.4, 0);
  // Both end stops are fully transparent. Cairo extends them past the ends of a linear gradient,
  // so the rest of the card keeps its colour.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.06);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(c, p);
  cairo_fill(c);
  // The context holds its own reference to the pattern; this gives up ours, which would otherwise
  // leak on each frame.
  cairo_pattern_destroy(p);
  return true;
}

HistoryLoadingView::HistoryLoadingView(const Responsive& r)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, statsPx(14 * r.scaleFactor())) {
  set_name("history-loading");
  const int gap = statsPx(14 * r.scaleFactor());
  set_border_width(static_cast<guint>(statsPx((r.isDesktop() ? 24 : 16) * r.scaleFactor())));
  firstRow_ = r.width() >= 600 ? 4 : 2;
  // Adds one row of `n` equally wide cards. It captures by reference, which holds because it is
  // only called inside this constructor.
  auto row = [&](int n, double height) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap);
    box->set_homogeneous(true);
    for (int i = 0; i < n; ++i)
      box->pack_start(*Gtk::make_managed<HistorySkeletonCard>(height), Gtk::PACK_EXPAND_WIDGET);
    pack_start(*box, Gtk::PACK_SHRINK);
  };
  // The placeholders grow with the window-size factor, as the gaps between them do.
  const double k = r.scaleFactor();
  // At factor 1 the six rows and their five gaps take 80 + 220 + 180 + 3 * 56 + 5 * 14 = 718,
  // without the border.
  row(firstRow_, 80 * k);
  row(1, 220 * k);
  row(2, 180 * k);
  for (int i = 0; i < 3; ++i) row(1, 56 * k);
}

// `message` is shown as given under the fixed title. `retry` may be empty; the button then still
// appears but does nothing.
HistoryErrorView::HistoryErrorView(const Responsive& r, const std::string& message,
                                   std::function<void()> retry)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), retry_(std::move(retry)) {
  set_name("history-error");
  auto* col = statesColumn(r);
  col->pack_start(*statesBadge(r, kStatesIconAlert, kRed), Gtk::PACK_SHRINK);
  col->pack_start(*statsLabel(kTitle, r.text(18), 700, kWhite, true, 0.5), Gtk::PACK_SHRINK);
  auto* msg = statsLabel(message, r.text(13.5), 400, kLightGrey, true, 0.5);
  msg->set_justify(Gtk::JUSTIFY_CENTER);
  col->pack_start(*msg, Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  button->set_name("history-retry");
  button->setPadding(EdgeInsets::symmetric(22, 11));
  button->setHoverable(true);
  button->set_halign(Gtk::ALIGN_CENTER);
  button->box().pack_start(*statsIcon(kStatesIconRefresh, 16, kWhite), Gtk::PACK_SHRINK);
  button->box().pack_start(*statsLabel(kRetry, r.text(14), 600, kWhite), Gtk::PACK_SHRINK);
  // Reads the hover state at each paint, so the colour follows the pointer without rebuilding the
  // button.
  button->setPainter([button](cairo_t* c, double w, double h) {
    canvas::roundedRect(c, 0, 0, w, h, 12);
    canvas::setColour(c, button->hovered() ? palette::kPurpleHover : kPurple);
    cairo_fill(c);
  });
  // `this->` is needed: the parameter of the same name hides the method here and has already been
  // moved from. Going through the method also brings its check for an empty callback.
  button->setOnTap([this] { this->retry(); });
  button->set_margin_top(statsPx(6));
  col->pack_start(*button, Gtk::PACK_SHRINK);
  pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
}

// Changes nothing in the view itself; the message stays until the callback's owner replaces it.
void HistoryErrorView::retry() {
  if (retry_) retry_();
}

// Has no action of its own: the pill at the bottom is a fixed hint without a tap handler.
HistoryEmptyView::HistoryEmptyView(const Responsive& r, const std::string& title,
                                   const std::string& message)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("history-empty");
  auto* col = statesColumn(r);
  col->pack_start(*statesBadge(r, kStatesIconChart, kPurple), Gtk::PACK_SHRINK);
  col->pack_start(*statsLabel(title, r.text(18), 700, kWhite, true, 0.5), Gtk::PACK_SHRINK);
  auto* msg = statsLabel(message, r.text(13.5), 400, kLightGrey, true, 0.5);
  msg->set_justify(Gtk::JUSTIFY_CENTER);
  col->pack_start(*msg, Gtk::PACK_SHRINK);
  auto* pill = Gtk::make_managed<Surface>();
  pill->setPadding(EdgeInsets::symmetric(14, 7));
  pill->set_halign(Gtk::ALIGN_CENTER);
  pill->box().pack_start(*statsLabel(kHint, r.text(12), 600, palette::kStatsLilac),
                         Gtk::PACK_SHRINK);
  pill->setPainter([](cairo_t* c, double w, double h) {
    // Half a pixel of inset keeps the 1 wide outline inside the widget, and a radius of half the
    // height makes the ends round.
    canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, h / 2);
    canvas::setColour(c, kPurple.withOpacity(0.16));
    cairo_fill_preserve(c);
    canvas::setColour(c, kPurple.withOpacity(0.5));
    cairo_set_line_width(c, 1);
    cairo_stroke(c);
  });
  pill->set_margin_top(statsPx(6));
  col->pack_start(*pill, Gtk::PACK_SHRINK);
  pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace pexaro
