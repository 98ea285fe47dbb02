/*
 * Draws the round as a row of block segments with hover tooltips, wraps that row in a summary
 * strip, and paints two animated progress shapes, a ring and a bar. The strip reads the home data
 * once in its constructor and passes copied blocks, colours and the current id to the track. In
 * the track, pointer events go through segmentAt to hoverSegment, which owns the tooltip timer;
 * segmentAt, the tooltip and on_draw each work out the same segment geometry. Ring and bar share
 * one scheme: setValue moves the goal, the controller asks for redraws, and drawn() blends from
 * the old fill to the new one.
 */
#include "features/screens/study_cycle/home/cycle_round_visuals.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/input_window.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/study_cycle/home/cycle_card_texts.h"
#include "features/screens/study_cycle/home/cycle_cards.h"
#include "features/screens/study_cycle/sheets/sheet_parts.h"

namespace pexaro {

namespace {

constexpr Color kCrGold{palette::kAccentGold};
constexpr Color kCrTrack{palette::kRaisedSurface};
constexpr Color kCrGrey{palette::kSecondaryText};
constexpr char32_t kCrIconZap = 0xE1B4;
constexpr double kCrTwoPi = 6.283185307179586;

// A colour given for the subject wins; the block's own colour is used when the map has no entry
// for it.
Color crBlockColour(const StudyBlock& b, const CycleSubjectColors& colors) {
  if (const Color* c = cycleColorOf(colors, b.subjectId)) return *c;
  return b.color();
}

}  // namespace

// ---- track

CycleRoundTrack::CycleRoundTrack(std::vector<StudyBlock> blocks, CycleSubjectColors colors,
                                 std::optional<std::string> currentBlockId, double height)
    : blocks_(std::move(blocks)),
      colors_(std::move(colors)),
      currentId_(std::move(currentBlockId)),
      height_(height) {
  set_name("cycle-round-track");
  set_has_window(false);
  // No blocks: it takes no space.
  set_size_request(-1, blocks_.empty() ? 0 : static_cast<int>(std::ceil(height_)));
  // An empty track stops here, so it asks for no pointer events, and on_realize makes no input
  // window for it either.
  if (blocks_.empty()) return;
  add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK);
}

CycleRoundTrack::~CycleRoundTrack() {
  // The pending timeout captures a raw this, so it has to be cut before the members go away.
  tipTimer_.disconnect();
}

void CycleRoundTrack::on_realize() {
  Gtk::DrawingArea::on_realize();
  // The pointer over the segments, without a window to paint: a card around keeps its image.
  if (!blocks_.empty()) input_ = realizeInputWindow(*this);
}

void CycleRoundTrack::on_unrealize() {
  // The input window goes first, while the widget is still realized.
  unrealizeInputWindow(*this, input_);
  Gtk::DrawingArea::on_unrealize();
}

void CycleRoundTrack::on_map() {
  Gtk::DrawingArea::on_map();
  if (input_) input_->show();
}

void CycleRoundTrack::on_unmap() {
  // Clearing the hover also stops the timer and hides this track's tooltip, so neither outlives
  // the visible widget.
  hoverSegment(std::nullopt);
  if (input_) input_->hide();
  Gtk::DrawingArea::on_unmap();
}

void CycleRoundTrack::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  // The widget has no window of its own, so its allocation is in the parent window's coordinates.
  // The input window must follow each new allocation, or the hover areas would stay where the
  // track was before.
  if (input_)
    input_->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                        allocation.get_height());
}

bool CycleRoundTrack::on_motion_notify_event(GdkEventMotion* event) {
  hoverSegment(segmentAt(event->x));
  return false;
}

bool CycleRoundTrack::on_leave_notify_event(GdkEventCrossing*) {
  hoverSegment(std::nullopt);
  return false;
}

void CycleRoundTrack::hoverSegment(std::optional<size_t> segment) {
  // Motion inside one segment leaves here, so small movements do not restart the delay. A change
  // of segment falls through, cancels the old timer and starts a new one.
  if (segment == hovered_) return;
  hovered_ = segment;
  tipTimer_.disconnect();
  auto* host = OverlayHost::of(*this);
  // The overlay host may be showing another widget's tooltip; only one that targets this track is
  // taken down.
  if (host && host->tooltipTarget() == this) host->hideTooltip();
  if (!segment) return;
  // The app's own tooltip over the segment, after a short rest on it.
  tipTimer_ = Glib::signal_timeout().connect(
      [this] {
        // Hover or mapping may have changed during the delay. Every path returns false, which
        // makes the timeout fire once.
        if (!hovered_ || !get_mapped()) return false;
        auto* h = OverlayHost::of(*this);
        if (!h) return false;
        const double w = get_allocated_width();
        // Must match the geometry in segmentAt and on_draw, or the tooltip would stand over a
        // different segment than the one under the pointer.
        const double gap = trackGap(blocks_.size());
        const double n = static_cast<double>(blocks_.size());
        const double seg = (w - gap * (n - 1)) / n;
        const int x = static_cast<int>(*hovered_ * (seg + gap));
        auto* label = Gtk::make_managed<Gtk::Label>(segmentTooltip(blocks_[*hovered_]));
        label->set_name("cycle-track-tooltip");
        label->get_style_context()->add_class("app-tooltip");
        h->showTooltipOver(
            *this, Gdk::Rectangle(x, 0, std::max(1, static_cast<int>(seg)), get_allocated_height()),
            *label, std::chrono::seconds(10));
        return false;
      },
      static_cast<unsigned>(kTooltipDelay.count()));
}

// Equal segments share what the gaps leave over. With a width of 100, 3 blocks and a gap of 5, a
// segment is (100 - 10) / 3 = 30 wide and they start at 0, 35 and 70; x = 40 gives index 1, while
// x = 32 falls in the first gap and gives none.
std::optional<size_t> CycleRoundTrack::segmentAt(double x) const {
  if (blocks_.empty()) return std::nullopt;
  const double w = get_allocated_width();
  const double gap = trackGap(blocks_.size());
  const double n = static_cast<double>(blocks_.size());
  const double seg = (w - gap * (n - 1)) / n;
  // Too many blocks for the width make seg zero or negative, and a negative x must not reach the
  // cast to an unsigned index.
  if (seg <= 0 || x < 0 || x > w) return std::nullopt;
  // The clamp keeps the right edge in range: with no gap, x equal to the width would otherwise
  // give an index one past the last block.
  const size_t i = std::min(blocks_.size() - 1, static_cast<size_t>(x / (seg + gap)));
  if (x > i * (seg + gap) + seg) return std::nullopt;
  return i;
}

bool CycleRoundTrack::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (blocks_.empty()) return true;
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width();
  const double h = height_;
  const double y = (get_allocated_height() - h) / 2;
  const double gap = trackGap(blocks_.size());
  const double n = static_cast<double>(blocks_.size());
  // Before a real width is allocated, or with very many blocks, the share can drop to zero or
  // below; half a pixel keeps the shape drawable.
  const double seg = std::max(0.5, (w - gap * (n - 1)) / n);
  const double r = std::min(h / 2, seg / 2);
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const StudyBlock& b = blocks_[i];
    const Color colour = crBlockColour(b, colors_);
    const double x = i * (seg + gap);
    canvas::roundedRect(c, x, y, seg, h, r);
    // An opaque base goes under the 22% tint, so the tint looks the same whatever the parent
    // painted behind the track.
    canvas::setColour(c, palette::kPanel);
    cairo_fill_preserve(c);
    canvas::setColour(c, colour.withOpacity(0.22));
    cairo_fill(c);
    // A done block is filled completely, whatever progress its minutes would give.
    const double part = b.status == BlockStatus::done ? 1.0 : b.progress();
    if (part > 0) {
      // The fill is a plain rectangle clipped to the rounded outline, so a partial fill has round
      // left corners and a straight right edge. The restore drops the clip before the next
      // segment.
      cairo_save(c);
      canvas::roundedRect(c, x, y, seg, h, r);
      cairo_clip(c);
      cairo_rectangle(c, x, y, seg * part, h);
      canvas::setColour(c, colour);
      cairo_fill(c);
      cairo_restore(c);
    }
    if (currentId_ && b.id == *currentId_) {
      // The inset of 0.75 is half the 1.5 line width, which keeps the whole rim inside the
      // segment.
      canvas::roundedRect(c, x + 0.75, y + 0.75, seg - 1.5, h - 1.5, std::max(0.0, r - 0.75));
      canvas::setColour(c, kCrGold);
      cairo_set_line_width(c, 1.5);
      cairo_stroke(c);
    }
  }
  return true;
}

// ---- strip

CycleRoundStrip::CycleRoundStrip(const CycleHomeData& data, bool wide)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("cycle-round-strip");
  auto* panel = Gtk::make_managed<CyclePanel>(
      CyclePanelStyle{EdgeInsets::all(wide ? 20 : 14), std::nullopt, std::nullopt, false});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  LabelStyle small;
  small.size = 11.5;
  small.weight = 800;
  small.colour = palette::kTertiaryText;
  small.letterSpacing = 1.2;
  texts->pack_start(*styledLabel(stripTitle(data.roundNumber()), small), Gtk::PACK_SHRINK);
  const bool complete = data.roundComplete();
  auto* headline =
      cycle::viewLabel(stripHeadline(complete, data.pendingCount(), data.totalCount()),
                       wide ? 20 : 17, 800, complete ? kCrGold : palette::kWhite, cycle::kWrapped);
  headline->set_name("cycle-strip-headline");
  texts->pack_start(*headline, Gtk::PACK_SHRINK);
  texts->pack_start(*cycle::viewLabel(stripSubline(complete, data.roundMinutesLeft()), 12.5, 400,
                                      kCrGrey, cycle::kWrapped),
                    Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  // No label means no pill, and the texts then take the whole row.
  if (auto xp = stripXpLabel(data.timerDoneCount(), wide)) {
    Surface* pill = cyclePill(kCrIconZap, *xp, kCrGold);
    pill->set_name("cycle-strip-xp");
    pill->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*pill,
                               "Blocos feitos com cronômetro viram XP quando a rodada "
                               "fecha.");
    row->pack_end(*pill, Gtk::PACK_SHRINK);
  }
  panel->box().pack_start(*row, Gtk::PACK_SHRINK);
  // Stays empty when nothing is current, and the track then draws no gold rim.
  std::optional<std::string> current;
  if (auto now = data.now()) current = now->block.id;
  if (data.hasRound()) {
    auto* track = Gtk::make_managed<CycleRoundTrack>(data.wheelBlocks(), data.subjectColors(),
                                                     current, wide ? 10 : 8);
    track->set_margin_top(wide ? 16 : 12);
    panel->box().pack_start(*track, Gtk::PACK_SHRINK);
  }
  pack_start(*panel, Gtk::PACK_SHRINK);
  show_all();
}

// ---- ring

CycleProgressRing::CycleProgressRing(double value, double size, double strokeWidth, Color colour,
                                     Gtk::Widget* child)
    : value_(value),
      size_(size),
      stroke_(strokeWidth),
      colour_(colour),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      anim_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(620))) {
  set_name("cycle-progress-ring");
  const int side = static_cast<int>(std::lround(size));
  set_size_request(side, side);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  // Only the goal is set here. from_ stays 0, so the first fill grows from empty once the ring is
  // mapped.
  to_ = drawnProgress(value);
  anim_->signalValue().connect([this] { queue_draw(); });
  signal_map().connect([this] {
    // Starts the first fill only. Once the controller has left 0, hiding and showing the ring
    // again does not replay it, and a goal of 0 has nothing to animate.
    if (anim_->value() == 0 && to_ != from_) anim_->forward(0.0);
  });
  setPainter([this](cairo_t* c, double w, double h) {
    const double side = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    // The stroke is centred on the radius, so half of it lies outside. For a side of 60 and a
    // stroke of 6 the radius is 27, and the outer edge ends at 30.
    const double r = (side - stroke_) / 2;
    cairo_new_path(c);
    cairo_arc(c, cx, cy, r, 0, kCrTwoPi);
    canvas::setColour(c, kCrTrack);
    cairo_set_line_width(c, stroke_);
    cairo_stroke(c);
    const double p = drawn();
    if (p <= 0) return;
    const Color ring = ringColour();
    cairo_pattern_t* sweep =
        canvas::sweepGradient(cx, cy, r + stroke_, {{0.0, ring.withOpacity(0.65)}, {1.0, ring}},
                              -kCrTwoPi / 4, 3 * kCrTwoPi / 4);
    cairo_new_path(c);
    // Cairo's angle 0 points to 3 o'clock and grows clockwise here, so a quarter turn back starts
    // the arc at 12. With p = 0.25 it ends at angle 0, which is 3 o'clock.
    cairo_arc(c, cx, cy, r, -kCrTwoPi / 4, -kCrTwoPi / 4 + p * kCrTwoPi);
    cairo_set_source(c, sweep);
    cairo_set_line_width(c, stroke_);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(c);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
    // The context took its own reference in cairo_set_source; this releases the one held here.
    cairo_pattern_destroy(sweep);
  });
  if (child) {
    child->set_halign(Gtk::ALIGN_CENTER);
    child->set_valign(Gtk::ALIGN_CENTER);
    add(*child);
  }
}

// Defined here because the header only forward-declares the ticker and the controller, and
// unique_ptr needs the complete types to delete them. Members die in reverse order, so the
// controller goes before the ticker provider it was built on.
CycleProgressRing::~CycleProgressRing() = default;

double CycleProgressRing::drawn() const {
  // Going from 0.2 to 0.6 with an eased value of 0.5 gives 0.2 + 0.4 * 0.5 = 0.4.
  return from_ + (to_ - from_) * curves::easeOutCubic(anim_->value());
}

Color CycleProgressRing::ringColour() const {
  // Judged by the value set, not by the animated fill, so the ring turns gold as soon as a full
  // value arrives.
  return value_ >= 1 ? kCrGold : colour_;
}

void CycleProgressRing::setValue(double value) {
  const double v = drawnProgress(value);
  value_ = value;
  // Two values can have the same drawn goal and still differ in colour, so the repaint is needed
  // even when nothing moves.
  if (v == to_) {
    queue_draw();
    return;
  }
  // Must run before to_ changes and the controller restarts, since drawn() reads both. A change
  // halfway through an animation then continues from the fill on screen instead of jumping.
  from_ = drawn();
  to_ = v;
  anim_->forward(0.0);
}

// ---- bar

CycleProgressBar::CycleProgressBar(double value, Color colour, double height)
    : value_(value),
      colour_(colour),
      height_(height),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      anim_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(520))) {
  set_name("cycle-progress-bar");
  set_has_window(false);
  set_size_request(-1, static_cast<int>(std::ceil(height)));
  to_ = drawnProgress(value);
  anim_->signalValue().connect([this] { queue_draw(); });
  signal_map().connect([this] {
    // As in the ring, the first growth waits for the map and is not repeated on later ones.
    if (anim_->value() == 0 && to_ != from_) anim_->forward(0.0);
  });
}

CycleProgressBar::~CycleProgressBar() = default;

double CycleProgressBar::drawn() const {
  return from_ + (to_ - from_) * curves::easeOutCubic(anim_->value());
}

void CycleProgressBar::setValue(double value) {
  // Same order as in the ring: take the current fill as the start, then move the goal, then
  // restart.
  const double v = drawnProgress(value);
  value_ = value;
  if (v == to_) {
    queue_draw();
    return;
  }
  from_ = drawn();
  to_ = v;
  anim_->forward(0.0);
}

bool CycleProgressBar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = height_;
  const double y = (get_allocated_height() - h) / 2;
  canvas::roundedRect(c, 0, y, w, h, 4);
  canvas::setColour(c, kCrTrack);
  cairo_fill(c);
  const double f = drawn();
  if (f <= 0) return true;
  cairo_save(c);
  // The clip repeats the rounded track shape, so the fill follows its corners. At a width of 200
  // and a fill of 0.25, the rectangle below covers the left 50 pixels.
  canvas::roundedRect(c, 0, y, w, h, 4);
  cairo_clip(c);
  cairo_rectangle(c, 0, y, w * f, h);
  canvas::setColour(c, value_ >= 1 ? kCrGold : colour_);
  cairo_fill(c);
  cairo_restore(c);
  return true;
}

}  // namespace pexaro
