/*
 * The wheel keeps its blocks and one focused index, and hands both to paintCycleWheel on each
 * draw. Motion, leave and button release turn a pointer position into a slice index through
 * geometry_ and end in setFocus, which rebuilds the centre and queues a redraw when the index
 * changes. Realizing makes the input window and the intro controller, mapping starts the intro,
 * and reveal() passes its eased value to the painter.
 */
#include "features/screens/study_cycle/home/cycle_wheel.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/widgets/input_window.h"
#include "features/screens/study_cycle/home/cycle_wheel_paint.h"

namespace pexaro {

// geometry_ counts blocks_, not the moved-from parameter, so blocks_ must stay declared before
// geometry_.
CycleWheel::CycleWheel(std::vector<StudyBlock> blocks, CycleSubjectColors colors, double size,
                       std::optional<std::string> currentBlockId, CenterBuilder centerBuilder,
                       int placeholderCount)
    : blocks_(std::move(blocks)),
      colors_(std::move(colors)),
      currentId_(std::move(currentBlockId)),
      centerBuilder_(std::move(centerBuilder)),
      placeholderCount_(placeholderCount),
      geometry_{size, blocks_.empty() ? placeholderCount : static_cast<int>(blocks_.size())} {
  set_name("cycle-wheel");
  set_size_request(static_cast<int>(std::lround(size)), static_cast<int>(std::lround(size)));
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  setPainter([this](cairo_t* cr, double w, double h) {
    const double side = std::min(w, h);
    cairo_save(cr);
    cairo_translate(cr, (w - side) / 2, (h - side) / 2);
    paintCycleWheel(cr, side, blocks_, colors_, currentId_, focus_, reveal(), placeholderCount_);
    cairo_restore(cr);
  });
  signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    pointerMoved(e->x, e->y);
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    pointerLeft();
    return false;
  });
  // Connected ahead of the default handler: returning true for button 1 ends the press here, so no
  // ancestor acts on it, while other buttons pass on.
  signal_button_press_event().connect([](GdkEventButton* e) { return e->button == 1; }, false);
  signal_button_release_event().connect(
      [this](GdkEventButton* e) {
        if (e->button != 1) return false;
        tappedAt(e->x, e->y);
        return true;
      },
      false);
  rebuildCenter();
}

CycleWheel::~CycleWheel() = default;

double CycleWheel::reveal() const {
  if (!intro_) return introStarted_ ? 1.0 : 0.0;
  return curves::easeOutCubic(intro_->value());
}

void CycleWheel::on_realize() {
  CardSurface::on_realize();
  input_ = realizeInputWindow(*this);
  if (!ticks_) {
    ticks_ = tickerProviderFor(*this);
    // Built on *ticks_ and declared after it, so the controller is destroyed first. Both are made
    // once and survive an unrealize.
    intro_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900));
    intro_->signalValue().connect([this] { queue_draw(); });
  }
}

void CycleWheel::on_unrealize() {
  unrealizeInputWindow(*this, input_);
  CardSurface::on_unrealize();
}

void CycleWheel::on_unmap() {
  if (input_) input_->hide();
  CardSurface::on_unmap();
}

void CycleWheel::on_size_allocate(Gtk::Allocation& allocation) {
  CardSurface::on_size_allocate(allocation);
  if (input_)
    input_->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                        allocation.get_height());
}

void CycleWheel::on_map() {
  CardSurface::on_map();
  if (input_) input_->show();
  // Once, when first shown; new blocks later do not replay it.
  if (!introStarted_ && intro_) {
    introStarted_ = true;
    intro_->forward();
  }
}

// Placeholder slices are decoration: only blocks take the focus.
void CycleWheel::pointerMoved(double x, double y) {
  setFocus(blocks_.empty() ? std::nullopt : geometry_.hit(x, y));
}

void CycleWheel::pointerLeft() {
  setFocus(std::nullopt);
}

void CycleWheel::tappedAt(double x, double y) {
  std::optional<int> h = blocks_.empty() ? std::nullopt : geometry_.hit(x, y);
  // Tapping the focused slice clears it: with focus 3, a tap on slice 3 leaves none and a tap on
  // slice 5 moves the focus there.
  if (h == focus_) h.reset();
  setFocus(h);
}

void CycleWheel::setFocus(std::optional<int> index) {
  // Motion inside one slice stops here; otherwise each event would delete and rebuild the centre.
  if (index == focus_) return;
  focus_ = index;
  if (input_)
    input_->set_cursor(focus_ ? Gdk::Cursor::create(get_display(), "pointer")
                              : Glib::RefPtr<Gdk::Cursor>());
  rebuildCenter();
  queue_draw();
}

void CycleWheel::rebuildCenter() {
  if (Gtk::Widget* old = get_child()) {
    remove();
    // remove() only detaches the child, so it is deleted here. The builder must therefore return a
    // new heap widget on each call and keep no pointer to it.
    delete old;
  }
  if (!centerBuilder_) return;
  const StudyBlock* focused = nullptr;
  if (focus_ && *focus_ < static_cast<int>(blocks_.size()))
    focused = &blocks_[static_cast<size_t>(*focus_)];
  Gtk::Widget* centre = centerBuilder_(focused);
  if (!centre) return;
  // Small wheels give a negative diameter: size 50 has stroke 10 and radius 11.5, so 2 * (11.5 - 5
  // - 10) = -7, which becomes 0.
  const int inner = std::max(0, static_cast<int>(geometry_.innerDiameter()));
  centre->set_size_request(inner, inner);
  centre->set_halign(Gtk::ALIGN_CENTER);
  centre->set_valign(Gtk::ALIGN_CENTER);
  add(*centre);
  centre->show_all();
}

}  // namespace pexaro
