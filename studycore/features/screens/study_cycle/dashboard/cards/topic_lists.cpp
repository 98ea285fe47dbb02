/*
 * Builds two card bodies from topic lists: ranked rows with a time bar, and rows with a status
 * pill above a tappable button. The constructors do all the layout once, using row builders that
 * return managed widgets for the box to own. Colours and fractions are copied into the paint
 * lambdas, because drawing happens long after the caller's topic references may be gone. An empty
 * list takes an early return with a placeholder, and the state left by that return is what empty()
 * later reports.
 */
#include "features/screens/study_cycle/dashboard/cards/topic_lists.h"

#include <gtkmm.h>

#include <cmath>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "core/widgets/canvas.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

namespace {

constexpr Color kTlTrack{palette::kRaisedSurface}, kTlWhite{palette::kWhite},
    kTlGrey{palette::kTertiaryText}, kTlPurple{palette::kBrandPurple},
    kTlLilac{palette::kLightPurple};

// Rounds to the nearest whole pixel, since GTK spacings and size requests are ints. At a scale of
// 1.25 a 10 px gap is 12.5 and becomes 13, where a plain cast would cut it to 12.
int tlPx(double v) {
  return static_cast<int>(std::lround(v));
}

// A painted strip drawn on its parent's window.
class TlArea : public Gtk::DrawingArea {
 public:
  // GTK reads this flag when the widget is realized, so it has to be set in the constructor.
  TlArea() { set_has_window(false); }
};

// Passes the painter the size allocated at the moment of each draw, so a strip follows its row
// when the card is resized. The handler may hold the raw area pointer because it hangs on that
// same area's signal and goes away with it.
Gtk::DrawingArea* tlStrip(std::function<void(cairo_t*, double, double)> paint) {
  auto* area = Gtk::make_managed<TlArea>();
  area->signal_draw().connect(
      [area, paint = std::move(paint)](const Cairo::RefPtr<Cairo::Context>& cr) {
        paint(cr->cobj(), area->get_allocated_width(), area->get_allocated_height());
        return true;
      });
  return area;
}

Gtk::Widget* tlTopRow(const Responsive& r, const DashTopic& topic, int rank, std::int64_t scale) {
  const double s = r.scaleFactor();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, tlPx(10 * s));
  row->set_name("top-topic-row");
  auto* number = styledLabel(std::to_string(rank), {r.text(13), 700, topRankColour(rank)});
  number->set_name("top-topic-rank");
  // A common minimum width makes the names start at the same x for rank 9 and rank 10, as long as
  // the digits fit in it.
  number->set_size_request(tlPx(20 * s), -1);
  number->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*number, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, tlPx(4 * s));
  column->set_valign(Gtk::ALIGN_CENTER);
  LabelStyle name{r.text(13), 500, kTlWhite};
  name.ellipsize = true;
  column->pack_start(*styledLabel(topic.name, name), Gtk::PACK_SHRINK);
  // Worked out here and captured by value, as topic is a reference that the painter must not keep.
  const double fraction = topTopicFraction(topic, scale);
  const Color colour = topic.color();
  auto* bar = tlStrip([fraction, colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 3);
    canvas::setColour(cr, kTlTrack);
    cairo_fill(cr);
    // With nothing invested the track stays bare. Without this return the minimum width below
    // would still paint a dot.
    if (fraction <= 0) return;
    // The fill is at least as wide as it is high, so a tiny share stays visible: in a bar 200 wide
    // and 4 high, a fraction of 0.01 gives 2 px and is raised to 4.
    canvas::roundedRect(cr, 0, 0, std::max(h, w * fraction), h, 3);
    canvas::setColour(cr, colour);
    cairo_fill(cr);
  });
  bar->set_name("top-topic-bar");
  bar->set_size_request(-1, 4);
  column->pack_start(*bar, Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  // One right-aligned slot for every row, so the bars all end at the same place.
  auto* time = styledLabel(formatStudyDuration(topic.invested_seconds),
                           {r.text(12), 600, kTlWhite, 0, 0, false, false, 1.0f});
  time->set_size_request(tlPx(46 * s), -1);
  time->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*time, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* tlNeglectedRow(const Responsive& r, const DashTopic& topic) {
  const double s = r.scaleFactor();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, tlPx(10 * s));
  row->set_name("neglected-topic-row");
  const Color colour = topic.color();
  auto* stripe = tlStrip([colour](cairo_t* cr, double w, double h) {
    // A radius of half the width rounds the stripe's ends fully: 1.5 px for a stripe 3 px wide.
    canvas::roundedRect(cr, 0, 0, w, h, w / 2);
    canvas::setColour(cr, colour);
    cairo_fill(cr);
  });
  stripe->set_size_request(3, tlPx(26 * s));
  stripe->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*stripe, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  LabelStyle name{r.text(13), 500, kTlWhite};
  name.ellipsize = true;
  LabelStyle subject{r.text(11), 400, kTlGrey};
  subject.ellipsize = true;
  column->pack_start(*styledLabel(topic.name, name), Gtk::PACK_SHRINK);
  column->pack_start(*styledLabel(topic.subject_name, subject), Gtk::PACK_SHRINK);
  row->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  const NeglectedStatus status = neglectedStatus(topic);
  auto* pill = Gtk::make_managed<Surface>();
  pill->set_name("neglected-topic-status");
  pill->set_valign(Gtk::ALIGN_CENTER);
  // Copied out of status, which is a local and gone by the time the pill is painted. The text uses
  // the same colour at full strength.
  const Color tint = status.colour;
  pill->setPainter([tint](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, tint.withOpacity(0.14));
    cairo_fill(cr);
  });
  pill->setPadding(EdgeInsets::symmetric(tlPx(9 * s), tlPx(3 * s)));
  pill->box().pack_start(*styledLabel(status.text, {r.text(11), 600, status.colour}),
                         Gtk::PACK_SHRINK);
  row->pack_start(*pill, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// Rows are packed in the order of the list, which is not sorted here. empty_ is fixed at
// construction, so showing other topics takes a new widget.
TopTopicsList::TopTopicsList(const Responsive& r, const std::vector<DashTopic>& topics)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, tlPx(10 * r.scaleFactor())), empty_(topics.empty()) {
  set_name("top-topics");
  if (topics.empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r, cycleicons::kBook, "Nenhum conteúdo com tempo registrado ainda.", 140),
               Gtk::PACK_SHRINK);
    return;
  }
  // One scale taken from the whole list and shared by the rows; separate scales would make the bar
  // lengths impossible to compare.
  const std::int64_t scale = topTopicsScale(topics);
  int rank = 0;
  // The rank is the position in the list, counted from 1, so two topics with equal time still get
  // different numbers.
  for (const auto& t : topics) pack_start(*tlTopRow(r, t, ++rank, scale), Gtk::PACK_SHRINK);
}

NeglectedTopicsList::NeglectedTopicsList(const Responsive& r, const std::vector<DashTopic>& topics,
                                         std::function<void()> onOpenQueue)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("neglected-topics");
  if (topics.empty()) {
    pack_start(*Gtk::make_managed<DashCardEmpty>(
                   r, cycleicons::kAllClear,
                   "Nada atrasado. Todos os conteúdos com meta desta semana estão em dia.", 110),
               Gtk::PACK_SHRINK);
    // Leaving before the button is made keeps queueButton_ null, which is the test behind empty().
    // onOpenQueue is dropped in this case.
    return;
  }
  const double s = r.scaleFactor();
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, tlPx(9 * s));
  for (const auto& t : topics) rows->pack_start(*tlNeglectedRow(r, t), Gtk::PACK_SHRINK);
  pack_start(*rows, Gtk::PACK_SHRINK);
  queueButton_ = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, tlPx(8 * s));
  queueButton_->set_name("neglected-open-queue");
  queueButton_->set_margin_top(tlPx(13 * s));
  queueButton_->setPainter([](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the 1 px outline on whole pixels: for a width of 100 the path runs
    // from 0.5 to 99.5 and the stroke covers 0 to 100.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 12);
    canvas::setColour(cr, kTlPurple.withOpacity(0.12));
    // Keeps the path after filling so that the stroke below can follow the same outline.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kTlPurple.withOpacity(0.30));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  queueButton_->setPadding(EdgeInsets::symmetric(12, tlPx(11 * s)));
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, tlPx(8 * s));
  content->set_halign(Gtk::ALIGN_CENTER);
  content->pack_start(*Gtk::make_managed<GlyphIcon>(cycleicons::kQueue, r.icon(15), kTlLilac),
                      Gtk::PACK_SHRINK);
  content->pack_start(*styledLabel("Abrir a fila da semana", {r.text(13), 600, kTlLilac}),
                      Gtk::PACK_SHRINK);
  queueButton_->box().set_center_widget(*content);
  queueButton_->setOnTap(std::move(onOpenQueue));
  pack_start(*queueButton_, Gtk::PACK_SHRINK);
}

}  // namespace pexaro
