/*
 * Runs a guided tour on top of a window: it dims everything except a circle around the current
 * step's widget and places a card with text and buttons by it. start() adds the tour to the
 * overlay host and records it as the active one. Each change of step goes through show(), which
 * queues a resize and a redraw, and both passes ask anchorRect() where the widget is now. end()
 * takes effect once, however often it is called.
 */
#include "core/widgets/coach_mark_overlay.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/coach_mark_rules.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

namespace {

constexpr double kCoachTooltipWidth = 300;
constexpr Color kCoachTooltipFill{0xFF1F1F24};

// One pointer for the whole process, returned by reference so that callers can assign it. It does
// not own the tour; end() sets it back to null.
CoachMarkTour*& activeCoachTour() {
  static CoachMarkTour* tour = nullptr;
  return tour;
}

}  // namespace

CoachMarkTour* CoachMarkTour::start(Gtk::Widget& context, std::vector<CoachMarkStep> steps,
                                    std::function<void(End)> onEnd) {
  OverlayHost* host = OverlayHost::of(context);
  if (!host || steps.empty()) return nullptr;
  // Anchors of later steps must be mapped already as well: a single one that is not refuses the
  // whole tour.
  for (const auto& s : steps)
    if (!s.anchor || !s.anchor->get_mapped()) return nullptr;
  // The running tour is stopped only after the checks, so a refused start leaves it in place.
  if (auto* old = activeCoachTour()) old->stop();
  auto* tour = Gtk::manage(new CoachMarkTour(std::move(steps), std::move(onEnd)));
  host->add_overlay(*tour);
  tour->show_all();
  tour->show(tour->index_);  // the step's own buttons only
  // With the focus here, Escape reaches on_key_press_event.
  tour->grab_focus();
  activeCoachTour() = tour;
  return tour;
}

CoachMarkTour* CoachMarkTour::active(Gtk::Widget& context) {
  CoachMarkTour* t = activeCoachTour();
  if (!t) return nullptr;
  // A tour running in another window counts as none for this context.
  return t->get_toplevel() == context.get_toplevel() ? t : nullptr;
}

CoachMarkTour::CoachMarkTour(std::vector<CoachMarkStep> steps, std::function<void(End)> onEnd)
    : steps_(std::move(steps)), onEnd_(std::move(onEnd)) {
  set_name("coach-mark-tour");
  set_visible_window(false);
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::KEY_PRESS_MASK);
  // Kept parallel to steps_, so that a step's raw anchor pointer is checked for destruction before
  // it is used.
  for (auto& s : steps_) anchorsAlive_.push_back(widgetLifetime(*s.anchor));

  tooltip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  card->set_name("coach-mark-tooltip");
  card->setPadding({16, 14, 16, 12});
  card->setShadowClip(16);
  card->setPainter([](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(14), {Color(0x66000000), 16, 0, 4, 0});
    canvas::borderedRect(cr, w, h, 14, kCoachTooltipFill, Color(0xFF34343C));
  });
  LabelStyle ts;
  ts.size = 15;
  ts.weight = 700;
  ts.wrap = true;
  title_ = styledLabel("", ts);
  LabelStyle ds;
  ds.size = 13;
  ds.colour = palette::kSecondaryText;
  ds.wrap = true;
  ds.lineHeight = 1.45;
  description_ = styledLabel("", ds);
  title_->set_max_width_chars(30);
  description_->set_max_width_chars(34);
  card->box().pack_start(*title_, Gtk::PACK_SHRINK);
  card->box().pack_start(*description_, Gtk::PACK_SHRINK);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_margin_top(8);
  prev_ = kitButton(
      "Anterior", KitButtonKind::text, [this] { previous(); }, 13);
  prev_->set_name("coach-previous");
  next_ = kitButton(
      "Próximo", KitButtonKind::filled, [this] { next(); }, 13);
  next_->set_name("coach-next");
  // Shares next() with the button above, which on the last step completes the tour.
  done_ = kitButton(
      "Entendi", KitButtonKind::filled, [this] { next(); }, 13);
  done_->set_name("coach-done");
  buttons->pack_start(*prev_, Gtk::PACK_SHRINK);
  buttons->pack_end(*done_, Gtk::PACK_SHRINK);
  buttons->pack_end(*next_, Gtk::PACK_SHRINK);
  card->box().pack_start(*buttons, Gtk::PACK_SHRINK);
  tooltip_->pack_start(*card, Gtk::PACK_SHRINK);
  tooltip_->set_size_request(static_cast<int>(kCoachTooltipWidth), -1);
  add(*tooltip_);
  // Comes last because show() writes into the labels and buttons built above.
  show(0);
}

// Gives the current anchor's box in the tour's own coordinates. It returns false, leaving the
// outputs as they were, when the index is out of range or the anchor is destroyed, unmapped or
// cannot be translated to this widget.
bool CoachMarkTour::anchorRect(double& x, double& y, double& w, double& h) {
  if (index_ < 0 || index_ >= count()) return false;
  if (!anchorsAlive_[static_cast<size_t>(index_)]) return false;
  Gtk::Widget* a = steps_[static_cast<size_t>(index_)].anchor;
  if (!a->get_mapped()) return false;
  int ax = 0, ay = 0;
  if (!a->translate_coordinates(*this, 0, 0, ax, ay)) return false;
  x = ax;
  y = ay;
  w = a->get_allocated_width();
  h = a->get_allocated_height();
  return true;
}

// The index is not checked here: callers keep it from 0 to count() - 1. The resize moves the card
// to the new anchor and the redraw moves the circle.
void CoachMarkTour::show(int index) {
  index_ = index;
  const auto& s = steps_[static_cast<size_t>(index)];
  title_->set_text(s.title);
  description_->set_text(s.description);
  const CoachMarkButtons b = coachMarkButtons(index, count());
  prev_->set_visible(b.previous);
  next_->set_visible(b.next);
  done_->set_visible(b.done);
  queue_resize();
  queue_draw();
}

void CoachMarkTour::next() {
  if (ended_) return;
  // With three steps, index 2 is the last: 2 + 1 reaches the count and the tour completes.
  if (index_ + 1 >= count()) {
    end(End::completed);
    return;
  }
  show(index_ + 1);
}

void CoachMarkTour::previous() {
  if (ended_ || index_ == 0) return;
  show(index_ - 1);
}

void CoachMarkTour::end(End how) {
  if (ended_) return;
  ended_ = true;
  if (activeCoachTour() == this) activeCoachTour() = nullptr;
  // Moved to a local and called last, when the tour is already hidden and no longer active, so the
  // callback may start another tour.
  auto onEnd = std::move(onEnd_);
  // Removed on the next turn: the end may come from one of the tooltip's own buttons.
  hide();
  auto alive = widgetLifetime(*this);
  beforeNextFrame([this, alive] {
    // The widget may have been destroyed with its window before this runs.
    if (!alive) return;
    if (auto* parent = get_parent()) dynamic_cast<Gtk::Container*>(parent)->remove(*this);
  });
  if (onEnd) onEnd(how);
}

void CoachMarkTour::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  double x = 0, y = 0, w = 0, h = 0;
  if (!anchorRect(x, y, w, h)) {
    // The control went away with its page: nothing left to point at.
    auto alive = widgetLifetime(*this);
    // end() hides the widget, so it waits until this allocation pass is over. Several passes may
    // queue it, but only the first call counts.
    beforeNextFrame([this, alive] {
      if (alive) end(End::abandoned);
    });
    return;
  }
  int minH = 0, natH = 0;
  // Leaves 24 pixels free in a narrow window: 320 wide gives a card of 296, while 400 gives the
  // full 300.
  const int tw =
      static_cast<int>(std::min<double>(kCoachTooltipWidth, allocation.get_width() - 24));
  tooltip_->get_preferred_height_for_width(tw, minH, natH);
  const CoachMarkCircle c = coachMarkCircle({x, y, w, h});
  const CoachMarkPoint p =
      coachMarkTooltipAt(c, tw, natH, allocation.get_width(), allocation.get_height());
  // The tour has no visible window of its own, so the child's place needs the tour's origin added:
  // a point at (20, 30) in a tour at (0, 56) becomes (20, 86).
  Gtk::Allocation child(allocation.get_x() + static_cast<int>(p.x),
                        allocation.get_y() + static_cast<int>(p.y), tw, natH);
  tooltip_->size_allocate(child);
}

bool CoachMarkTour::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double W = get_allocated_width(), H = get_allocated_height();
  double x = 0, y = 0, w = 0, h = 0;
  cairo_t* c = cr->cobj();
  cairo_save(c);
  cairo_rectangle(c, 0, 0, W, H);
  CoachMarkCircle circle;
  const bool has = anchorRect(x, y, w, h);
  if (has) {
    circle = coachMarkCircle({x, y, w, h});
    // Without a new sub-path, a line would join the rectangle's corner to the start of the circle.
    cairo_new_sub_path(c);
    cairo_arc(c, circle.cx, circle.cy, circle.r, 0, 2 * G_PI);
  }
  // Rectangle and circle form one path. Inside the circle both overlap, which even-odd counts as
  // outside, so that area stays undimmed.
  cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
  canvas::setColour(c, Color(0xB8000000));
  cairo_fill(c);
  if (has) {
    // The fill consumed the path, so the circle is traced again for its outline.
    cairo_arc(c, circle.cx, circle.cy, circle.r, 0, 2 * G_PI);
    cairo_set_line_width(c, 2);
    canvas::setColour(c, palette::kLightPurple);
    cairo_stroke(c);
  }
  cairo_restore(c);
  // The base class draws the card last, on top of the dimming.
  return Gtk::EventBox::on_draw(cr);
}

bool CoachMarkTour::on_button_press_event(GdkEventButton* event) {
  // Presses inside the tooltip reach its buttons; one outside it ends the tour.
  Gtk::Allocation t = tooltip_->get_allocation();
  Gtk::Allocation me = get_allocation();
  // The press is relative to the tour but the card's allocation is not, so the tour's origin is
  // added before they are compared.
  const double ex = event->x + me.get_x(), ey = event->y + me.get_y();
  if (ex >= t.get_x() && ex < t.get_x() + t.get_width() && ey >= t.get_y() &&
      ey < t.get_y() + t.get_height())
    return false;
  dismiss();
  return true;
}

bool CoachMarkTour::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    dismiss();
    return true;
  }
  return Gtk::EventBox::on_key_press_event(event);
}

}  // namespace pexaro
