/*
 * Provides the smaller pieces of the dashboard: the range chips, the sideways pager of key figures
 * and the three ways to show a detail. A DashDetail is drawn either as a heading with lines, in
 * the sheet and the side panel, or as tiles in a desktop dialog that has its own heading. The side
 * panel is an overlay whose one animation value, from 0 to 1, drives its position, the dimming of
 * the grid and whether both are visible at all. Painters run long after the functions that set
 * them, so they capture colours by value.
 */
#include "features/screens/study_cycle/dashboard/widgets/dash_parts.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/dashboard/shared/dash_kpis.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

const Color kCdpPurple(palette::kBrandPurple), kCdpWhite(palette::kWhite),
    kCdpGrey(palette::kTertiaryText), kCdpLight(palette::kSecondaryText),
    kCdpGreen(palette::kSuccess), kCdpDim(palette::kOutline);

}  // namespace

// ---- range bar

DashRangeBar::DashRangeBar(const Responsive& r, DashboardRange selected,
                           std::function<void(DashboardRange)> onChange, bool compact)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, compact ? 6 : 8) {
  set_name(compact ? "cycle-dash-range-compact" : "cycle-dash-range");
  for (DashboardRange range : kDashboardRanges) {
    // Fixed when the chip is built: a tap reports the range but does not move the selection, so
    // showing a new one takes a new bar.
    const bool sel = range == selected;
    auto* chip = Gtk::make_managed<Surface>();
    chip->set_name(sel ? "cycle-dash-range-chip-selected" : "cycle-dash-range-chip");
    chip->setPadding(EdgeInsets::symmetric(compact ? 12 : 14, compact ? 5 : 7));
    chip->setHoverable(true);
    chip->setCursorName("pointer");
    // Fill and border ease over 200 ms under the pointer.
    LookMotion& hover = LookMotion::hover(*chip, std::chrono::milliseconds(200));
    // The motion is captured by reference and read on each paint, so it has to live as long as the
    // chip does.
    chip->setPainter([&hover, sel](cairo_t* cr, double w, double h) {
      const double t = hover.value();
      // A selected chip keeps its colours under the pointer; only the others blend with `t`.
      const Color fill = sel ? kCdpPurple.withOpacity(0.18)
                             : Color::lerp(palette::kSurface, palette::kRaisedSurface, t);
      const Color border = sel ? kCdpPurple : Color::lerp(palette::kRaisedSurface, kCdpDim, t);
      const double lw = sel ? 1.4 : 1;
      // Cairo centres a stroke on its path, so the path is inset by half the line width to keep
      // the border inside the widget. For a selected chip that is 0.7 on each side. A radius of
      // half the height gives a pill shape.
      canvas::roundedRect(cr, lw / 2, lw / 2, w - lw, h - lw, (h - lw) / 2);
      canvas::setColour(cr, fill);
      // Keeps the path after filling, because the stroke below uses the same outline.
      cairo_fill_preserve(cr);
      canvas::setColour(cr, border);
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    });
    auto* text = cycle::viewLabel(std::string(dashboardRangeShortLabel(range)),
                                  r.text(compact ? 11.5 : 12.5), sel ? 600 : 500,
                                  sel ? kCdpWhite : kCdpLight);
    // Labels keep their full width; when the chips do not fit, the scroller around the bar takes
    // up the excess.
    text->set_ellipsize(Pango::ELLIPSIZE_NONE);
    chip->box().pack_start(*text, false, false);
    // The callback is copied into each chip, as the constructor's parameter is gone by the time of
    // a tap.
    chip->setOnTap([onChange, range] {
      if (onChange) onChange(range);
    });
    chip->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*chip, false, false);
  }
}

// ---- key-figure pager

DashKpiPager::DashKpiPager(const Responsive& r, const StudyCycleDashboard& dashboard)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("cycle-dash-kpi-pager");
  scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller_->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_->set_overlay_scrolling(true);
  // Follows the text scale within limits: scale 1 gives 158, 0.8 would give 126 and is raised to
  // 146, and 1.3 would give 205 and is cut to 190.
  const int height = static_cast<int>(std::clamp(r.scaleFactor() * 158, 146.0, 190.0));
  scroller_->set_size_request(-1, height);
  strip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  for (const DashKpi& kpi : buildDashKpis(dashboard)) {
    auto* tile = Gtk::make_managed<DashKpiTile>(r, kpi, false);
    tile->set_name("cycle-dash-kpi");
    strip_->pack_start(*tile, false, false);
    // Tiles and dots are created in the same order, so an index means the same page in both.
    pages_.push_back(tile);
  }
  scroller_->add(*strip_);
  pack_start(*scroller_, false, false);
  dots_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  dots_->set_halign(Gtk::ALIGN_CENTER);
  for (size_t i = 0; i < pages_.size(); ++i) {
    auto* dot = Gtk::make_managed<Surface>();
    // The first page starts as current, matching the motion's start value of 1, so nothing
    // animates when the pager appears.
    dot->set_size_request(i == 0 ? 16 : 5, 5);
    // Width and colour ease over 220 ms when the current page changes.
    LookMotion& look = LookMotion::attach(*dot, "current", std::chrono::milliseconds(220),
                                          curves::easeOut, i == 0 ? 1 : 0);
    // The width runs from 5 to 16; halfway it is 5 + 5.5 = 10.5, rounded to 11.
    look.onStep([dot, &look] {
      dot->set_size_request(static_cast<int>(std::lround(5 + 11 * look.value())), 5);
    });
    dot->setPainter([&look](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, Color::lerp(kCdpDim, kCdpPurple, look.value()));
      cairo_fill(cr);
    });
    dots_->pack_start(*dot, false, false);
  }
  pack_start(*dots_, false, false);
  // Dragging, wheel and showPage() all move this adjustment, so the dots follow from one place.
  scroller_->get_hadjustment()->signal_value_changed().connect([this] { sync(); });
  sync();
}

// Tiles are sized from the pager's own width, which is known only at allocation. A width of 400
// gives tiles of 248, so part of the next one shows; a width of 150 would give 93 and is raised to
// 120.
void DashKpiPager::on_size_allocate(Gtk::Allocation& allocation) {
  const int width = allocation.get_width();
  // A size request queues another layout pass. Acting only on a new width keeps that from
  // repeating without end.
  if (width != laidOutWidth_) {
    laidOutWidth_ = width;
    const int page = std::max(120, static_cast<int>(std::round(width * 0.62)));
    for (Gtk::Widget* p : pages_) p->set_size_request(page, -1);
  }
  Gtk::Box::on_size_allocate(allocation);
}

// Scrolls to a page at once; numbers outside the range go to the first or last page, and an empty
// pager ignores the call.
void DashKpiPager::showPage(int page) {
  if (pages_.empty()) return;
  page = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
  auto adj = scroller_->get_hadjustment();
  // The 10 is the strip's spacing and must match it, here and in sync(). Tiles of 248 put page 2
  // at 2 * 258 = 516.
  const double step = pages_[0]->get_allocated_width() + 10;
  adj->set_value(std::min(adj->get_upper() - adj->get_page_size(), page * step));
  current_ = page;
  // An adjustment emits no signal when its value stays the same, so the dots are updated
  // explicitly too.
  sync();
}

// Works out the current page from the scroll position and gives the dots their targets. Before the
// first layout the position is 0, which yields page 0.
void DashKpiPager::sync() {
  if (!pages_.empty()) {
    auto adj = scroller_->get_hadjustment();
    const double step = std::max(1, pages_[0]->get_allocated_width()) + 10;
    // The nearest page wins, so the change comes about half a tile into the scroll. The last tile
    // cannot reach the left edge: six tiles of 248 in a view of 400 scroll to 1138 at most, and
    // 1138 / 258 rounds to 4, not 5. The end check below corrects this, and leaves alone a strip
    // that fits without scrolling.
    int page = static_cast<int>(std::round(adj->get_value() / step));
    // At the end of the strip the last tile is the one in view.
    if (adj->get_upper() > adj->get_page_size() &&
        adj->get_value() >= adj->get_upper() - adj->get_page_size() - 1)
      page = static_cast<int>(pages_.size()) - 1;
    current_ = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
  }
  int i = 0;
  for (Gtk::Widget* dot : dots_->get_children()) {
    // The key must be the one used when the motion was attached to the dot.
    if (LookMotion* look = LookMotion::find(*dot, "current"))
      look->setTarget(i == current_ ? 1 : 0);
    ++i;
  }
}

// ---- detail

Gtk::Widget* dashDetailBody(const Responsive& r, const DashDetail& d) {
  // Body with its own heading, for the sheet and the side panel, which have none. The caller owns
  // the placing; the widget is managed.
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->set_name("cycle-dash-detail");
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* tile = Gtk::make_managed<Surface>();
  tile->setPadding(EdgeInsets::all(10));
  // Copied out of the detail because the painters below may run after `d` is gone.
  const Color accent = d.color;
  tile->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, accent.withOpacity(0.15));
    cairo_fill(cr);
  });
  tile->box().pack_start(*Gtk::make_managed<GlyphIcon>(d.icon, r.icon(20), accent), false, false);
  tile->set_valign(Gtk::ALIGN_CENTER);
  head->pack_start(*tile, false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  titles->pack_start(*cycle::viewLabel(d.title, r.text(16), 700, kCdpWhite), false, false);
  if (!d.subtitle.empty())
    titles->pack_start(*cycle::viewLabel(d.subtitle, r.text(12.5), 400, kCdpGrey), false, false);
  head->pack_start(*titles, true, true);
  body->pack_start(*head, false, false);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  rows->set_margin_top(6);
  for (const DashDetailRow& row : d.rows) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->set_name("cycle-dash-detail-row");
    // The label takes the spare width and so pushes the value to the right edge.
    line->pack_start(*cycle::viewLabel(row.label, r.text(13.5), 400, kCdpLight), true, true);
    line->pack_start(
        *cycle::viewLabel(row.value, r.text(13.5), 700, row.highlight ? kCdpGreen : kCdpWhite),
        false, false);
    rows->pack_start(*line, false, false);
  }
  body->pack_start(*rows, false, false);
  // The note is optional; without one there is no tinted box and no gap for it.
  if (d.note) {
    auto* note = Gtk::make_managed<Surface>();
    note->setPadding(EdgeInsets::all(12));
    note->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, accent.withOpacity(0.09));
      cairo_fill(cr);
    });
    note->box().pack_start(
        *cycle::viewLabel(*d.note, r.text(12.5), 400, kCdpLight, cycle::kWrapped), false, false);
    note->set_margin_top(4);
    body->pack_start(*note, false, false);
  }
  return body;
}

namespace {

// The dialog's rows as tiles, two to a line.
Gtk::Widget* cdpDialogTiles(const Responsive& r, const DashDetail& d) {
  // No heading here: the dialog's configuration already carries the icon, title and subtitle.
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  col->set_name("cycle-dash-detail");
  // Two rows per step. Five rows make three lines, for indexes 0-1, 2-3 and 4, and the inner bound
  // stops the last line at the end of the vector.
  for (size_t i = 0; i < d.rows.size(); i += 2) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    line->set_homogeneous(true);
    for (size_t j = i; j < std::min(i + 2, d.rows.size()); ++j) {
      const DashDetailRow& row = d.rows[j];
      auto* tile = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 4);
      tile->set_name("cycle-dash-detail-row");
      tile->setPadding(EdgeInsets::all(14));
      tile->setPainter([](cairo_t* cr, double w, double h) {
        canvas::borderedRect(cr, w, h, 12, palette::kPlumRaised, palette::kPlumHairline);
      });
      tile->box().pack_start(*cycle::viewLabel(row.label, r.text(12), 500, kCdpLight), false,
                             false);
      tile->box().pack_start(
          *cycle::viewLabel(row.value, r.text(20), 800, row.highlight ? kCdpGreen : kCdpWhite),
          false, false);
      line->pack_start(*tile, true, true);
    }
    // An empty box fills the second half of an odd last line. Without it the single tile would
    // stretch over the full width.
    if (i + 1 >= d.rows.size()) line->pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
    col->pack_start(*line, false, false);
  }
  if (d.note) {
    auto* note = Gtk::make_managed<Surface>();
    note->setPadding(EdgeInsets::all(12));
    const Color accent = d.color;
    note->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, accent.withOpacity(0.09));
      cairo_fill(cr);
    });
    note->box().pack_start(
        *cycle::viewLabel(*d.note, r.text(12.5), 400, kCdpLight, cycle::kWrapped), false, false);
    col->pack_start(*note, false, false);
  }
  return col;
}

}  // namespace

// Shows the detail as a dialog or a bottom sheet and finishes when the awaited call does. `d` is
// taken by value so that it lives in the coroutine's frame; `context` is only a reference, so the
// caller has to keep it alive.
Task<void> DashDetailSheet::show(Gtk::Widget& context, DashDetail d) {
  const Responsive r = responsiveFor(context);
  if (DesktopDialog::applies(context)) {
    DesktopDialogConfig cfg;
    cfg.icon = d.icon;
    cfg.accent = d.color;
    cfg.title = d.title;
    // The dialog's subtitle is set only when there is text, which leaves the default in place
    // otherwise.
    if (!d.subtitle.empty()) cfg.subtitle = d.subtitle;
    cfg.child = cdpDialogTiles(r, d);
    cfg.maxWidth = 560;
    cfg.backgroundColor = palette::kPlumCard;
    auto* dialog = Gtk::make_managed<DesktopDialog>(cfg);
    dialog->set_name("cycle-dash-detail-dialog");
    dialog->show_all();
    co_await DesktopDialog::show(context, *dialog, true);
    co_return;
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 12);
  sheet->set_name("cycle-dash-detail-sheet");
  sheet->setPadding({20, 22, 20, 24});
  const Color accent = d.color;
  sheet->setPainter([accent](cairo_t* cr, double w, double h) {
    // The shape is drawn 24 taller than the sheet, more than its corner radius of 22, so the lower
    // corners and the bottom border fall below the edge and only the top looks rounded.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h + 24, 22);
    canvas::setColour(cr, palette::kPageBackground);
    cairo_fill_preserve(cr);
    canvas::setColour(cr, accent.withOpacity(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The grab handle, a bar of 36 by 4 centred near the top.
    canvas::roundedRect(cr, w / 2 - 18, 9, 36, 4, 2);
    canvas::setColour(cr, palette::kGrey55);
    cairo_fill(cr);
  });
  sheet->box().pack_start(*dashDetailBody(r, d), false, false);
  SheetOptions options;
  options.maxWidth = 640;
  sheet->show_all();
  co_await OverlayHost::of(context)->showSheet(*sheet, options);
}

// ---- side panel

DashDetailPanel::DashDetailPanel(Gtk::Widget& view, std::function<void()> onClose)
    : onClose_(std::move(onClose)) {
  set_name("cycle-dash-detail-host");
  // The wrapped view is the overlay's main child. The scrim is added next and the panel last, so
  // the panel lies above the scrim and gets its own clicks.
  add(view);
  scrim_ = Gtk::make_managed<Gtk::EventBox>();
  scrim_->set_name("cycle-dash-detail-scrim");
  // Without a visible window the grid stays visible beneath, and the scrim only tints it while
  // still receiving button events.
  scrim_->set_visible_window(false);
  scrim_->set_app_paintable(true);
  scrim_->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  scrim_->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The tint follows the slide: 0.14 opacity halfway, 0.28 when fully open.
    canvas::setColour(cr->cobj(), palette::kBlack.withOpacity(0.28 * progress()));
    cr->paint();
    return false;
  });
  scrim_->signal_button_release_event().connect([this](GdkEventButton*) {
    if (onClose_) onClose_();
    // Marks the release as handled, so the click that closes the panel goes no further.
    return true;
  });
  add_overlay(*scrim_);
  panel_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 8);
  panel_->set_name("cycle-dash-detail-panel");
  panel_->setPadding(EdgeInsets::all(20));
  // The shadow is built from twelve overlapping strips to the left of the panel. The pixel next to
  // the edge lies under all twelve and the one twelve pixels out under just one, which makes it
  // fade outwards.
  panel_->setPainter([](cairo_t* cr, double w, double h) {
    for (int i = 1; i <= 12; ++i) {
      cairo_rectangle(cr, -i, 0, i, h);
      canvas::setColour(cr, palette::kBlack.withOpacity(0.16 * (1 - i / 13.0) / 3));
      cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    canvas::setColour(cr, palette::kSurface);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 1, h);
    canvas::setColour(cr, kCdpDim);
    cairo_fill(cr);
  });
  // Same reach as the twelve strips the painter draws outside the widget's own bounds; change both
  // together.
  panel_->setShadowClip(12);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("cycle-dash-detail-close");
  close->setPadding(EdgeInsets::all(8));
  close->setHoverable(true);
  close->setCursorName("pointer");
  auto* icon = Gtk::make_managed<GlyphIcon>(0xE1B2, 18, kCdpGrey);
  close->box().pack_start(*icon, false, false);
  // The painter also sets the icon's colour, so icon and background change together with the hover
  // state.
  close->setPainter([close, icon](cairo_t* cr, double w, double h) {
    const bool hover = close->hovered();
    icon->setColour(hover ? kCdpWhite : kCdpGrey);
    if (!hover) return;
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, palette::kRaisedSurface);
    cairo_fill(cr);
  });
  close->setOnTap([this] {
    if (onClose_) onClose_();
  });
  OverlayHost::attachTooltip(*close, "Fechar");
  top->pack_end(*close, false, false);
  panel_->box().pack_start(*top, false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // A long detail scrolls vertically inside the panel while the close button above stays in view.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_overlay_scrolling(true);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  scroll->add(*content_);
  panel_->box().pack_start(*scroll, true, true);
  add_overlay(*panel_);
  // The controller is given this ticker, so the ticker is created first and the destructor
  // releases them in the opposite order.
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  slide_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(420));
  slide_->signalValue().connect([this] {
    // The panel's position is computed during allocation from the animation value, so each step
    // has to ask for a new allocation; the scrim needs a redraw for its tint.
    queue_allocate();
    scrim_->queue_draw();
    // Near 0 both are hidden, otherwise the transparent scrim would still take the clicks meant
    // for the grid.
    const bool shown = slide_->value() > 0.001;
    scrim_->set_visible(shown);
    panel_->set_visible(shown);
  });
  // Shown only while a detail is open or closing; the rest of the time the grid gets every click.
  panel_->box().show_all();
  // A show_all() on a parent, as the views call when building, must not reveal these two; they
  // appear only through explicit calls.
  scrim_->set_no_show_all(true);
  panel_->set_no_show_all(true);
  scrim_->hide();
  panel_->hide();
}

// The controller goes before the ticker it was built on.
DashDetailPanel::~DashDetailPanel() {
  slide_.reset();
  ticks_.reset();
}

// Drawing and allocation can ask for this before the controller exists or after it is released;
// the panel then counts as closed.
double DashDetailPanel::progress() const {
  return slide_ ? slide_->value() : 0;
}

// A value opens the panel or swaps its contents, and no value closes it. The old contents are
// removed in both cases, so a closing panel slides out with only its close button.
void DashDetailPanel::setDetail(std::optional<DashDetail> detail) {
  detail_ = std::move(detail);
  for (Gtk::Widget* c : content_->get_children()) {
    content_->remove(*c);
    // remove() leaves a managed widget alive, so it is deleted by hand.
    delete c;
  }
  if (detail_) {
    content_->pack_start(*dashDetailBody(responsiveFor(*this), *detail_), false, false);
    content_->show_all();
    // Made visible before the animation starts; from then on the value handler decides, and it
    // hides both again at the end of closing.
    scrim_->show();
    panel_->show();
  }
  animateTo(detail_ ? 1 : 0);
}

void DashDetailPanel::animateTo(double target) {
  slide_->animateTo(target, std::chrono::milliseconds(420),
                    target > 0 ? curves::easeOut : curves::easeOut);
}

// Places the two overlay children by hand, in the overlay's own coordinates. The panel keeps its
// full width and only its x moves: in an overlay 1200 wide it starts at 1200, just outside, is at
// 1030 halfway and rests at 860.
bool DashDetailPanel::on_get_child_position(Gtk::Widget* widget, Gdk::Rectangle& allocation) {
  const Gtk::Allocation own = get_allocation();
  if (widget == scrim_) {
    // The scrim covers the whole area regardless of progress, so a click anywhere beside the panel
    // closes it.
    allocation = Gdk::Rectangle(0, 0, own.get_width(), own.get_height());
    return true;
  }
  if (widget == panel_) {
    const int w = 340;
    const double t = progress();
    const int x = static_cast<int>(std::round(own.get_width() - w * t));
    allocation = Gdk::Rectangle(x, 0, w, own.get_height());
    return true;
  }
  // Other overlay children keep GTK's usual placement.
  return Gtk::Overlay::on_get_child_position(widget, allocation);
}

}  // namespace pexaro
