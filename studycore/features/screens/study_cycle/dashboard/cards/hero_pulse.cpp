/*
 * Builds the pulse widget from a custom-drawn ring area, a legend and rows of facts. The rings'
 * drawing and centre text are computed afresh on each draw from the stored week and the intro's
 * eased progress, so any change only has to store a value and queue a redraw. New data goes
 * through setData, which updates the rings in place but rebuilds the fact rows. In the narrow form
 * a second animation, driven by the pager's page signal, moves the page bars.
 */
#include "features/screens/study_cycle/dashboard/cards/hero_pulse.h"

#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/page_view.h"

namespace pexaro {

namespace {

constexpr Color kHpTrack{palette::kRaisedSurface}, kHpPurple{palette::kBrandPurple},
    // One-off: light end of the blue pulse.
    kHpPurpleLight{palette::kLightPurple}, kHpBlue{palette::kInfo}, kHpBlueLight{0xFF6FD3F7},
    kHpGold{palette::kAccentGold}, kHpGrey{palette::kTertiaryText}, kHpDotOff{palette::kOutline},
    kHpWhite{palette::kWhite};

// A painted piece drawn on its parent's window.
class HpArea : public Gtk::DrawingArea {
 public:
  // GTK still puts the origin of the draw context at the area's own top left, so the handlers can
  // paint from (0, 0).
  HpArea() { set_has_window(false); }
};

void hpStop(cairo_pattern_t* p, double at, Color c) {
  cairo_pattern_add_color_stop_rgba(p, at, c.redF(), c.greenF(), c.blueF(), c.opacity());
}

// One centred line of text with its top at y.
double hpText(cairo_t* cr, const std::string& text, double size, int weight, Color colour,
              double cx, double y) {
  // The set-up here and in hpTextHeight must stay alike: the rings' draw places the text from the
  // heights measured there.
  PangoLayout* l = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, "Poppins");
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_text(l, text.c_str(), -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  canvas::setColour(cr, colour);
  // Dividing by 2.0 keeps the half pixel of an odd width.
  cairo_move_to(cr, cx - w / 2.0, y);
  pango_cairo_show_layout(cr, l);
  g_object_unref(l);
  return h;
}

double hpTextHeight(cairo_t* cr, const std::string& text, double size, int weight) {
  PangoLayout* l = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, "Poppins");
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_text(l, text.c_str(), -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(l, &w, &h);
  g_object_unref(l);
  return h;
}

// Paints one ring in layers: the full track, the progress arc over it and the gold overflow on
// top. The centre is (c, c), so the caller must first move the origin to the corner of the rings'
// square.
void hpRing(cairo_t* cr, double c, const PulseArc& arc, Color from, Color to) {
  cairo_set_line_width(cr, arc.stroke);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, arc.radius, 0, 2 * M_PI);
  canvas::setColour(cr, kHpTrack);
  cairo_stroke(cr);
  // Round caps reach half a stroke past both ends, so even a very small sweep shows. At zero the
  // function leaves before the caps are set and only the track is seen.
  if (arc.sweep <= 0) return;
  // Cairo measures angles from the +x axis, clockwise on screen, so the arcs start at twelve
  // o'clock; a sweep of pi / 2 ends at three o'clock.
  const double top = -M_PI / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, arc.radius, top, top + arc.sweep);
  cairo_pattern_t* g =
      cairo_pattern_create_linear(c - arc.radius, c - arc.radius, c + arc.radius, c + arc.radius);
  hpStop(g, 0, from);
  hpStop(g, 1, to);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  if (arc.overflowSweep > 0) {
    // The overflow runs along the same radius but narrower, which leaves the ring's colour visible
    // on both sides. On a stroke of 10 the gold is 5.5 wide, with 2.25 showing at either edge.
    cairo_set_line_width(cr, arc.stroke * 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, arc.radius, top, top + arc.overflowSweep);
    canvas::setColour(cr, kHpGold);
    cairo_stroke(cr);
  }
  // Goes back to the cap that the context had by default, so the round one does not carry over
  // into later strokes.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The legend key: an 8 x 8 dot and its label.
Gtk::Widget* hpKey(const Responsive& r, Color colour, const std::string& label) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* dot = Gtk::make_managed<HpArea>();
  dot->set_size_request(8, 8);
  // Without this the row would stretch the dot's area to the label's height and the circle, drawn
  // around (4, 4), would sit at the top.
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_arc(cr->cobj(), 4, 4, 4, 0, 2 * M_PI);
    canvas::setColour(cr->cobj(), colour);
    cairo_fill(cr->cobj());
    return true;
  });
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*styledLabel(label, {r.text(11), 500, palette::kSecondaryText}),
                  Gtk::PACK_SHRINK);
  return row;
}

// The large form is for the narrow layout, where the facts have a page to themselves; beside the
// rings the small one is used.
Gtk::Widget* hpFact(const Responsive& r, const HeroFact& fact, bool large) {
  const double icon = r.icon(large ? 18 : 14);
  // The tile is twice the icon, rounded to whole pixels because size requests are integers: an
  // 18-pixel icon gets a 36-pixel square.
  const double tile = std::round(icon * 2);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL,
                                          static_cast<int>(std::lround(r.space(large ? 12 : 9))));
  row->set_name("hero-fact");
  auto* square = Gtk::make_managed<Surface>();
  square->set_size_request(static_cast<int>(tile), static_cast<int>(tile));
  square->set_valign(Gtk::ALIGN_CENTER);
  // Copied for the painter, which runs on later draws, when the fact that `fact` refers to is
  // gone.
  const Color accent = fact.accent;
  square->setPainter([accent, large](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, large ? 10 : 8);
    canvas::setColour(cr, accent.withOpacity(0.14));
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(fact.icon, icon, accent);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  square->box().set_center_widget(*glyph);
  square->box().set_orientation(Gtk::ORIENTATION_VERTICAL);
  row->pack_start(*square, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  column->set_valign(Gtk::ALIGN_CENTER);
  LabelStyle value{r.text(large ? 16 : 13), 600, kHpWhite};
  // With an ellipsis a long text is shortened where space is tight.
  value.ellipsize = true;
  LabelStyle label{r.text(large ? 12.5 : 10.5), 400, kHpGrey};
  label.ellipsize = true;
  column->pack_start(*styledLabel(fact.value, value), Gtk::PACK_SHRINK);
  column->pack_start(*styledLabel(fact.label, label), Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

}  // namespace

// ---- rings

PulseRings::PulseRings(const Responsive& r, const DashWeek& week, double size)
    : r_(r),
      week_(week),
      size_(size),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      intro_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900))) {
  set_name("hero-pulse-rings");
  set_has_window(false);
  const int s = static_cast<int>(std::lround(size));
  set_size_request(s, s);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  intro_->signalValue().connect([this] { queue_draw(); });
}

// Defined here because the header only forward-declares the types held by the unique_ptrs, and
// deleting them needs the full types.
PulseRings::~PulseRings() = default;

void PulseRings::on_map() {
  Gtk::DrawingArea::on_map();
  // Mapping can happen again, for instance when the widget is hidden and shown. An intro that has
  // begun or ended is not started over, and a setWeek before the first map skips it, as it leaves
  // the value at 1.
  if (intro_->value() > 0 || intro_->isAnimating()) return;
  // With reduced motion the rings go straight to their final state.
  if (AppMotion::isReduced(ticks_->motionContext()))
    intro_->setValue(1);
  else
    intro_->forward();
}

// Ends the intro if it is still under way. The explicit redraw is needed because the value may
// already be 1, while the week behind it has changed.
void PulseRings::setWeek(const DashWeek& week) {
  week_ = week;
  intro_->setValue(1);
  queue_draw();
}

double PulseRings::progress() const {
  // The curve runs fast first and settles slowly: halfway through the 900 ms the progress is
  // already about 0.94.
  return curves::easeOutQuart(intro_->value());
}

std::array<PulseArc, 2> PulseRings::arcs() const {
  const HeroPulseFigures f = heroPulseFigures(week_);
  const double t = progress();
  return pulseArcs(size_, f.targetRatio * t, f.queueRatio * t, f.hasTarget);
}

bool PulseRings::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_save(cr);
  // The allocation can differ from size_, which is not rounded, so the square is centred in
  // whatever room was given.
  cairo_translate(cr, (w - size_) / 2, (h - size_) / 2);
  const double c = size_ / 2;
  const auto a = arcs();
  hpRing(cr, c, a[0], kHpPurple, kHpPurpleLight);
  hpRing(cr, c, a[1], kHpBlue, kHpBlueLight);
  // The qualifier is needed because the local variable hides the method of the same name. Arcs and
  // figure read the same progress, so they count up together.
  const HeroCentre centre = this->centre();
  const double figure = r_.text(centre.size), caption = r_.text(11);
  const double fh = hpTextHeight(cr, centre.figure, figure, 700);
  const double ch = hpTextHeight(cr, centre.caption, caption, 500);
  // Figure and caption overlap by 4 pixels and are centred as one block. With heights of 42 and 16
  // the block is 54 high: it starts 27 above the centre, and the caption starts 11 below it.
  const double top = c - (fh + ch - 4) / 2;
  hpText(cr, centre.figure, figure, 700, kHpWhite, c, top);
  hpText(cr, centre.caption, caption, 500, kHpGrey, c, top + fh - 4);
  cairo_restore(cr);
  return true;
}

// ---- hero

HeroPulse::HeroPulse(const Responsive& r, const DashWeek& week, const DashStreak& streak, bool wide)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      r_(r),
      wide_(wide),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      dots_(std::make_unique<ImplicitValue>(*ticks_, std::chrono::milliseconds(220), 0.0,
                                            curves::easeOutCubic)) {
  set_name("hero-pulse");
  const double s = r.scaleFactor();
  const double size = heroRingSize(s, wide);
  rings_ = Gtk::make_managed<PulseRings>(r, week, size);
  auto* ringColumn =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(std::lround(8 * s)));
  ringColumn->set_valign(Gtk::ALIGN_CENTER);
  ringColumn->pack_start(*rings_, Gtk::PACK_SHRINK);
  auto* legend = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  legend->set_halign(Gtk::ALIGN_CENTER);
  // The legend uses the same colours that on_draw hands to the rings, purple for the outer and
  // blue for the inner, so they have to be changed together.
  legend->pack_start(*hpKey(r, kHpPurple, "Meta"), Gtk::PACK_SHRINK);
  legend->pack_start(*hpKey(r, kHpBlue, "Fila"), Gtk::PACK_SHRINK);
  ringColumn->pack_start(*legend, Gtk::PACK_SHRINK);

  facts_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL,
                                       static_cast<int>(std::lround((wide ? 9 : 14) * s)));
  facts_->set_name("hero-pulse-facts");
  facts_->set_valign(Gtk::ALIGN_CENTER);
  fillFacts(week, streak);

  if (wide) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL,
                                            static_cast<int>(std::lround(22 * s)));
    row->pack_start(*ringColumn, Gtk::PACK_SHRINK);
    row->pack_start(*facts_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*row, Gtk::PACK_SHRINK);
    return;
  }
  pager_ = Gtk::make_managed<PageView>();
  pager_->set_name("hero-pulse-pager");
  facts_->set_halign(Gtk::ALIGN_FILL);
  facts_->set_margin_start(static_cast<int>(std::lround(8 * s)));
  facts_->set_margin_end(static_cast<int>(std::lround(8 * s)));
  pager_->addPage(*ringColumn);
  pager_->addPage(*facts_);
  // The page number is also the animation's target, which works as a 0 to 1 value because there
  // are exactly two pages.
  pager_->signalPageChanged().connect([this](int page) {
    page_ = page;
    dots_->setTarget(page);
  });
  pack_start(*pager_, Gtk::PACK_SHRINK);
  // Two bars under the pager: the current page's long and purple.
  auto* dots = Gtk::make_managed<HpArea>();
  dots->set_name("hero-pulse-dots");
  // Room for one long bar, the gap and one short bar, 27 pixels. The total holds during the
  // animation too: at t = 0.25 the bars are 13.25 and 7.75 wide, which again makes 21 plus the gap
  // of 6.
  dots->set_size_request(16 + 6 + 5, 5);
  dots->set_halign(Gtk::ALIGN_CENTER);
  dots->set_margin_top(static_cast<int>(std::lround(10 * s)));
  dots_->signalValue().connect([dots] { dots->queue_draw(); });
  dots->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& context) {
    cairo_t* cr = context->cobj();
    const double t = dots_->value();  // 0 on page 0, 1 on page 1
    double x = 0;
    for (int i = 0; i < 2; ++i) {
      const double on = i == 0 ? 1 - t : t;
      const double w = 5 + 11 * on;
      canvas::roundedRect(cr, x, 0, w, 5, 2.5);
      canvas::setColour(cr, Color::lerp(kHpDotOff, kHpPurple, on));
      cairo_fill(cr);
      x += w + 6;
    }
    return true;
  });
  pack_start(*dots, Gtk::PACK_SHRINK);
}

HeroPulse::~HeroPulse() = default;

// The pager is not touched, so the reader stays on the page they were on.
void HeroPulse::setData(const DashWeek& week, const DashStreak& streak) {
  rings_->setWeek(week);
  fillFacts(week, streak);
}

void HeroPulse::fillFacts(const DashWeek& week, const DashStreak& streak) {
  // get_children returns a separate list, so the loop is not disturbed when deleting a child takes
  // it out of the box.
  for (auto* child : facts_->get_children()) delete child;
  for (const auto& f : heroFacts(week, streak))
    facts_->pack_start(*hpFact(r_, f, !wide_), Gtk::PACK_SHRINK);
  // GTK 3 widgets start hidden, so the rows added after the first showing would not appear without
  // this.
  facts_->show_all();
}

}  // namespace pexaro
