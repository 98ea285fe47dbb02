/*
 * Builds the focus widgets of the timer screen, a panel for today, a panel for the weekly race and
 * a compact two-part strip, and refreshes them as the running time grows. Texts, colours and
 * positions come from the timer_ui rules; the code here turns them into labels and cairo drawings.
 * Each widget's build stores pointers to the labels it may change later, plus a shape string
 * describing which parts exist and how they are styled. Its update computes the new texts and
 * shape first: an equal shape means the labels are edited in place, a different one means the
 * children are deleted and built again. The stored pointers are therefore valid only until the
 * next clear, and build must run right after it.
 */
#include "features/screens/timer/widgets/focus_rail.h"

#include <cmath>

#include <gtkmm.h>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"

namespace pexaro {

namespace focus_rail_detail {

constexpr char32_t kRankingGlyph = 0xE373, kBreakGlyph = 0xE096, kSessionsGlyph = 0xE1E0;
constexpr char32_t kXpGlyph = 0xE1B4, kLastWeekGlyph = 0xE087;

// For plain single-line labels; texts that may wrap fill in their own LabelStyle and call
// styledLabel directly.
Gtk::Label* label(const std::string& s, double size, int weight, uint32_t colour,
                  bool ellipsize = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = Color(colour);
  st.ellipsize = ellipsize;
  return styledLabel(s, st);
}

// Times keep their width while the seconds change.
void tabular(Gtk::Label& l) {
  // The label still owns the list returned here, so a copy is changed and the styling already set
  // is kept. A label without attributes returns null and gets a fresh list.
  PangoAttrList* old = gtk_label_get_attributes(l.gobj());
  PangoAttrList* list = old ? pango_attr_list_copy(old) : pango_attr_list_new();
  // A new attribute covers the whole text by default, so it still applies after a later set_text
  // makes the text longer. The list takes ownership of the attribute.
  pango_attr_list_insert(list, pango_attr_font_features_new("tnum 1"));
  gtk_label_set_attributes(l.gobj(), list);
  // The label holds its own reference by now, so this one is released.
  pango_attr_list_unref(list);
}

// Pass out to receive the label for later in-place edits; leave it null when the text stays fixed.
Gtk::Widget* meta(char32_t glyph, const std::string& text, uint32_t colour,
                  Gtk::Label** out = nullptr) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
  row->pack_start(*Gtk::make_managed<GlyphIcon>(glyph, 12, Color(colour)), false, false);
  auto* l = label(text, 12, 600, colour);
  row->pack_start(*l, false, false);
  if (out) *out = l;
  return row;
}

// A label's text, changed only when it differs: an equal text costs no new layout.
void setText(Gtk::Label* l, const std::string& text) {
  // A null label is accepted and ignored.
  if (l && l->get_text() != text) l->set_text(text);
}

void clear(Gtk::Box& box) {
  // get_children returns a separate vector, so removing children inside the loop does not disturb
  // the iteration.
  for (auto* c : box.get_children()) {
    box.remove(*c);
    // Removing a managed child does not free it, so the delete does, together with the widgets
    // inside it. Any label pointer kept from that subtree dangles from here on.
    delete c;
  }
}

// A value a bar or ring draws, changed without building the drawing again.
struct Gauge {
  double value = 0;
  // Stays fixed between two builds: the colour's source is part of the shape string, so a change
  // of colour leads to a rebuild and updates write only the value.
  uint32_t colour = 0;
};

Gtk::Widget* liveDot() {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
  pill->set_name("focus-live-dot");
  pill->setPadding({8, 3, 8, 3});
  pill->setPainter([](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, Color(timer_ui::kRailGreen).withOpacity(0.14));
    cairo_fill(cr);
  });
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(7, 7);
  // Centred so that the area keeps its 7 px height in the taller pill; the circle below has fixed
  // coordinates and would otherwise sit at the top.
  dot->set_valign(Gtk::ALIGN_CENTER);
  dot->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& c) {
    cairo_t* cr = c->cobj();
    cairo_arc(cr, 3.5, 3.5, 3.5, 0, 2 * M_PI);
    canvas::setColour(cr, Color(timer_ui::kRailGreen));
    cairo_fill(cr);
    return true;
  });
  pill->box().pack_start(*dot, false, false);
  pill->box().pack_start(*label("focando", 11, 700, timer_ui::kRailGreen), false, false);
  pill->set_valign(Gtk::ALIGN_CENTER);
  return pill;
}

// The 24-hour strip and its hour labels, laid out at draw time for the width it gets.
class DayTimelineArea : public Gtk::DrawingArea {
 public:
  // The start time is taken here and renewed only by set, so drawing and tooltips work from the
  // same moment in between.
  DayTimelineArea(std::vector<FocusTodayItem> items, int64_t live)
      : items_(std::move(items)), live_(live), now_(DateTime::now()) {
    set_name("focus-day-timeline");
    // No width is requested, the parent decides it. The 40 px of height hold the 22 px strip and
    // the hour labels, which start at y 25.
    set_size_request(-1, 40);
    // GTK emits query-tooltip only for widgets with this flag, so the handler below depends on it.
    set_has_tooltip(true);
    signal_query_tooltip().connect(sigc::mem_fun(*this, &DayTimelineArea::tooltipAt));
  }

  // Redraws even when the items are equal, because the now marker moves with the clock. The items
  // are copied only when they differ.
  void set(const std::vector<FocusTodayItem>& items, int64_t live) {
    if (items != items_) items_ = items;
    live_ = live;
    now_ = DateTime::now();
    queue_draw();
  }

 protected:
  // Shared by on_draw and tooltipAt, so the hit areas match the drawn blocks. Nothing is cached: a
  // new width takes effect on the next call.
  timer_ui::DayTimeline layout(double w) const {
    return timer_ui::dayTimeline(items_, live_, w, now_, [](const std::string& key) {
      return UserActivityService::instance().resolve(key);
    });
  }

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& c) override {
    cairo_t* cr = c->cobj();
    const double w = get_allocated_width();
    const double strip = 22, mid = strip / 2;
    auto tl = layout(w);
    // The track is 4 px high around the middle of the strip, from y 9 to y 13.
    canvas::roundedRect(cr, 0, mid - 2, w, 4, 2);
    canvas::setColour(cr, palette::kTileBorder);
    cairo_fill(cr);
    for (const auto& b : tl.blocks) {
      // Blocks are centred on the track: a height of 16 runs from y 3 to y 19.
      canvas::roundedRect(cr, b.x, mid - b.height / 2, b.width, b.height, 3);
      canvas::setColour(cr, Color(b.colour));
      cairo_fill(cr);
    }
    if (tl.running) {
      const auto& r = *tl.running;
      // A translucent halo 2 px larger on each side, painted before the solid block so that only
      // its rim shows. With x 100 and width 30 it spans 98 to 132.
      canvas::roundedRect(cr, r.x - 2, mid - r.height / 2 - 2, r.width + 4, r.height + 4, 5);
      canvas::setColour(cr, Color(timer_ui::kRankGold).withOpacity(0.25));
      cairo_fill(cr);
      canvas::roundedRect(cr, r.x, mid - r.height / 2, r.width, r.height, 3);
      canvas::setColour(cr, Color(timer_ui::kRankGold));
      cairo_fill(cr);
    }
    // Drawn after the blocks so that it stays visible on top of them. It is centred on its
    // position: nowX 100 covers 99.25 to 100.75.
    cairo_rectangle(cr, tl.nowX - 0.75, 0, 1.5, strip);
    canvas::setColour(cr, palette::kGreyD0);
    cairo_fill(cr);
    // Hour labels, "0h" flush left and "24h" flush right.
    auto layoutText = create_pango_layout("");
    Pango::FontDescription font("Poppins 8");
    layoutText->set_font_description(font);
    const char* hours[] = {"0h", "6h", "12h", "18h", "24h"};
    canvas::setColour(cr, Color(timer_ui::kRailGrey));
    for (int i = 0; i < 5; ++i) {
      layoutText->set_text(hours[i]);
      int tw = 0, th = 0;
      layoutText->get_pixel_size(tw, th);
      // The inner labels are centred on their hour, the outer two are kept inside the widget. At w
      // 400, a 10 px wide "6h" starts at 95 and a 20 px wide "24h" at 380.
      double x = w * i / 4.0 - (i == 0 ? 0 : i == 4 ? tw : tw / 2.0);
      cairo_move_to(cr, x, strip + 3);
      pango_cairo_show_layout(cr, layoutText->gobj());
    }
    return true;
  }

  bool tooltipAt(int x, int y, bool, const Glib::RefPtr<Gtk::Tooltip>& tip) {
    // Matches the strip height in on_draw; below it lie the hour labels, which have no tooltip.
    if (y > 22) return false;
    auto tl = layout(get_allocated_width());
    // Searched from last to first, so where blocks overlap the one painted on top answers. The 1
    // px margin helps with narrow blocks: x 50 and width 3 react from 49 to 54.
    for (auto it = tl.blocks.rbegin(); it != tl.blocks.rend(); ++it)
      if (x >= it->x - 1 && x <= it->x + it->width + 1) {
        tip->set_text(it->tooltip);
        return true;
      }
    return false;
  }

 private:
  std::vector<FocusTodayItem> items_;
  int64_t live_;
  DateTime now_;
};

// A thin bar on a dark track.
Gtk::Widget* progressBar(std::shared_ptr<Gauge> gauge) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  bar->set_name("focus-race-bar");
  bar->set_size_request(-1, 6);
  // The handler shares the gauge with the rail, so a value written there shows at the next draw,
  // and the writer has to queue that draw. The raw bar pointer is fine because the handler belongs
  // to the bar itself.
  bar->signal_draw().connect([bar, gauge](const Cairo::RefPtr<Cairo::Context>& c) {
    const double value = gauge->value;
    const uint32_t colour = gauge->colour;
    cairo_t* cr = c->cobj();
    const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, palette::kTileBorder);
    cairo_fill(cr);
    if (value > 0) {
      // Never narrower than the bar is high, so a small value still shows as a round dot: 0.01 of
      // 200 px would be 2 px, but 6 px are drawn.
      canvas::roundedRect(cr, 0, 0, std::max(h, w * value), h, h / 2);
      canvas::setColour(cr, Color(colour));
      cairo_fill(cr);
    }
    return true;
  });
  return bar;
}

// extra is added to the rival's time; callers pass the running seconds for the user's own row and
// 0 for the others. All three out pointers are written without a test, so none may be null.
Gtk::Widget* podiumLine(const FocusRival& rival, int64_t extra, Gtk::Label** position,
                        Gtk::Label** nameOut, Gtk::Label** duration) {
  auto p = timer_ui::podiumRow(rival, extra);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("focus-podium-row");
  auto* pos = label(p.position, 12.5, 700, p.positionColour);
  // A common minimum width lets the names of all rows start at the same x.
  pos->set_size_request(26, -1);
  row->pack_start(*pos, false, false);
  auto* name = label(p.name, 12.5, p.isMe ? 700 : 500,
                     p.isMe ? timer_ui::kRankGold : palette::kWhite.argb(), true);
  // The name takes the spare width and is the part that ellipsizes, which leaves the duration
  // readable beside a long name.
  row->pack_start(*name, true, true);
  auto* d = label(p.duration, 12, 500, timer_ui::kRailSecondary);
  tabular(*d);
  row->pack_end(*d, false, false);
  *position = pos;
  *nameOut = name;
  *duration = d;
  return row;
}

// A small ring of the goal half.
Gtk::Widget* ring(std::shared_ptr<Gauge> gauge) {
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(30, 30);
  area->set_valign(Gtk::ALIGN_CENTER);
  area->signal_draw().connect([gauge](const Cairo::RefPtr<Cairo::Context>& c) {
    const double value = gauge->value;
    const uint32_t colour = gauge->colour;
    cairo_t* cr = c->cobj();
    cairo_set_line_width(cr, 3.5);
    // Radius 12 plus half of the 3.5 line reaches 13.75 from the centre, which fits the 15
    // available in the 30 px area.
    cairo_arc(cr, 15, 15, 12, 0, 2 * M_PI);
    canvas::setColour(cr, palette::kTileBorder);
    cairo_stroke(cr);
    if (value > 0) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // Starts at the top and runs clockwise, as cairo's y axis points down: 0.25 ends at three
      // o'clock. Values above 1 stop at one full turn.
      cairo_arc(cr, 15, 15, 12, -M_PI / 2, -M_PI / 2 + 2 * M_PI * std::min(1.0, value));
      canvas::setColour(cr, Color(colour));
      cairo_stroke(cr);
    }
    return true;
  });
  return area;
}

// onTap arrives by value, so the callbacks stored in the strip survive the move below and are
// there for the next build. An empty one gives a half that neither reacts to hovering nor to taps.
// title and detail must not be null.
Gtk::Widget* half(const std::string& name, std::function<void()> onTap, Gtk::Widget* leading,
                  const timer_ui::StripHalf& h, Gtk::Label** title, Gtk::Label** detail) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  s->set_name(name);
  s->setPadding({12, 10, 12, 10});
  // Has to be read before onTap is moved from further down.
  s->setHoverable(static_cast<bool>(onTap));
  s->setPainter([s](cairo_t* cr, double w, double hgt) {
    if (!s->hovered() && !s->pressed()) return;
    canvas::roundedRect(cr, 0, 0, w, hgt, 12);
    canvas::setColour(cr, palette::kWhite.withOpacity(s->pressed() ? 0.08 : 0.04));
    cairo_fill(cr);
  });
  if (onTap) s->setOnTap(std::move(onTap));
  s->box().pack_start(*leading, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  col->set_valign(Gtk::ALIGN_CENTER);
  *title = label(h.title, 13, 700, palette::kWhite.argb(), true);
  *detail = label(h.detail, 11, 500, h.detailColour, true);
  col->pack_start(**title, false, false);
  col->pack_start(**detail, false, false);
  s->box().pack_start(*col, true, true);
  return s;
}

}  // namespace focus_rail_detail

namespace {

// Lists what an in-place update cannot change: optional parts and the colour of the total. Running
// with breaks, not dim and without the notice gives "truefalsetruefalse".
std::string todayShape(const timer_ui::TodayRailText& t) {
  return fmt::format("{}{}{}{}", t.live, t.totalDim, t.breaks.has_value(), t.halfXpNotice);
}

// Covers the optional parts and the styling fixed at build time. Texts, names and durations are
// left out on purpose, as update edits those. Of the running time only zero or above zero counts,
// otherwise each second would force a rebuild.
std::string raceShape(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                      int64_t live, const timer_ui::RaceRailText& r) {
  std::string s =
      fmt::format("{}{:08x}{}{}{}{}{}", r.badge.empty(), r.badgeColour, r.line.has_value(),
                  r.highlighted, r.progress.has_value(), live > 0, lastWeek.has_value());
  for (const auto& rival : race.podium) {
    // Only the styling is read from this row, so the running seconds are left out.
    const auto p = timer_ui::podiumRow(rival, 0);
    s += fmt::format("|{}{:08x}", p.isMe, p.positionColour);
  }
  return s;
}

}  // namespace

FocusTodayRail::FocusTodayRail(const FocusToday& today, int64_t liveSeconds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("focus-today-rail");
  build(today, liveSeconds);
}

// An equal shape guarantees that the optional labels needed below were created by the last build.
void FocusTodayRail::update(const FocusToday& today, int64_t liveSeconds) {
  namespace d = focus_rail_detail;
  const auto t = timer_ui::todayRail(today, liveSeconds);
  if (todayShape(t) != shape_) {
    d::clear(*this);
    build(today, liveSeconds);
    // New GTK widgets start hidden, so the rebuilt children must be shown explicitly.
    show_all();
    return;
  }
  d::setText(total_, t.total);
  d::setText(sessions_, t.sessions);
  d::setText(xp_, t.xp);
  if (t.breaks) d::setText(breaks_, *t.breaks);
  // A negative running time counts as zero here, as it does in build.
  timeline_->set(today.items, std::max<int64_t>(0, liveSeconds));
}

void FocusTodayRail::build(const FocusToday& today, int64_t liveSeconds) {
  namespace d = focus_rail_detail;
  auto t = timer_ui::todayRail(today, liveSeconds);
  shape_ = todayShape(t);
  // Reset because breaks are optional: without them, the pointer to a label deleted by clear would
  // remain.
  breaks_ = nullptr;
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* total =
      d::label(t.total, 24, 700, t.totalDim ? timer_ui::kRailGrey : palette::kWhite.argb());
  total->set_name("focus-today-total");
  d::tabular(*total);
  total->set_valign(Gtk::ALIGN_END);
  total_ = total;
  top->pack_start(*total, false, false);
  auto* caption = d::label("de foco hoje", 12, 500, timer_ui::kRailSecondary);
  caption->set_valign(Gtk::ALIGN_END);
  // Lifts the small caption so that its text sits nearer the baseline of the much larger total.
  caption->set_margin_bottom(4);
  top->pack_start(*caption, false, false);
  if (t.live) top->pack_end(*d::liveDot(), false, false);
  pack_start(*top, false, false);
  timeline_ = Gtk::make_managed<d::DayTimelineArea>(today.items, std::max<int64_t>(0, liveSeconds));
  pack_start(*timeline_, false, false);
  auto* metas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  metas->pack_start(*d::meta(d::kSessionsGlyph, t.sessions, timer_ui::kRailSecondary, &sessions_),
                    false, false);
  metas->pack_start(*d::meta(d::kXpGlyph, t.xp, timer_ui::kRankGold, &xp_), false, false);
  if (t.breaks)
    metas->pack_start(*d::meta(d::kBreakGlyph, *t.breaks, timer_ui::kRailSecondary, &breaks_),
                      false, false);
  pack_start(*metas, false, false);
  if (t.halfXpNotice) {
    LabelStyle st{11, 400, Color(timer_ui::kRailGrey)};
    st.wrap = true;
    pack_start(*styledLabel(timer_ui::kHalfXpNotice, st), false, false);
  }
}

FocusRaceRail::FocusRaceRail(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                             int64_t liveSeconds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10) {
  set_name("focus-race-rail");
  build(race, lastWeek, std::max<int64_t>(0, liveSeconds));
}

// The running time is clamped once here, since build and raceShape take it as already zero or
// more.
void FocusRaceRail::update(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                           int64_t liveSeconds) {
  namespace d = focus_rail_detail;
  const int64_t live = std::max<int64_t>(0, liveSeconds);
  const auto r = timer_ui::raceRail(race, live);
  // The size test directly backs the indexing of podium_ in the loop below.
  if (raceShape(race, lastWeek, live, r) != shape_ || podium_.size() != race.podium.size()) {
    d::clear(*this);
    build(race, lastWeek, live);
    show_all();
    return;
  }
  // Without badge text the badge shows an icon and badge_ is null.
  if (!r.badge.empty()) d::setText(badge_, r.badge);
  d::setText(headline_, r.headline);
  if (r.line) d::setText(line_, *r.line);
  // The bar is redrawn only when its value changed; the gauge is shared, so no widget is replaced.
  if (r.progress && progress_ && progress_->value != *r.progress) {
    progress_->value = *r.progress;
    if (bar_) bar_->queue_draw();
  }
  for (size_t i = 0; i < race.podium.size(); ++i) {
    // Only the user's own row grows with the running session: with 90 live seconds it gets 90
    // extra, the others 0.
    const auto p = timer_ui::podiumRow(race.podium[i], race.podium[i].isMe ? live : 0);
    d::setText(podium_[i].position, p.position);
    d::setText(podium_[i].name, p.name);
    d::setText(podium_[i].duration, p.duration);
  }
  if (lastWeek) d::setText(lastWeek_, timer_ui::lastWeekLine(*lastWeek));
}

// Expects live to be zero or more, and an empty box: it appends its children to whatever is there.
void FocusRaceRail::build(const FocusRace& race, const std::optional<FocusLastWeek>& lastWeek,
                          int64_t live) {
  namespace d = focus_rail_detail;
  auto r = timer_ui::raceRail(race, live);
  shape_ = raceShape(race, lastWeek, live, r);
  // Parts that this build may skip are reset first, so nothing points into the deleted children.
  badge_ = line_ = lastWeek_ = nullptr;
  bar_ = nullptr;
  progress_.reset();
  podium_.clear();
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(38, 38);
  badge->set_valign(Gtk::ALIGN_START);
  // Captured by value in the painter, which runs long after the local r is gone.
  const Color tint(r.badgeColour);
  badge->setPainter([tint](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, tint.withOpacity(0.16));
    cairo_fill(cr);
  });
  Gtk::Widget* mark = nullptr;
  if (r.badge.empty()) {
    mark = Gtk::make_managed<GlyphIcon>(d::kRankingGlyph, 18, palette::kBrandPurple);
  } else {
    badge_ = d::label(r.badge, 14, 800, r.badgeColour);
    mark = badge_;
  }
  mark->set_halign(Gtk::ALIGN_CENTER);
  mark->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*mark, true, true);
  head->pack_start(*badge, false, false);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  LabelStyle hs{14, 700, palette::kWhite};
  hs.wrap = true;
  headline_ = styledLabel(r.headline, hs);
  headline_->set_name("focus-race-headline");
  col->pack_start(*headline_, false, false);
  if (r.line) {
    LabelStyle ls{12, r.highlighted ? 600 : 400,
                  Color(r.highlighted ? timer_ui::kRailGreen : timer_ui::kRailSecondary)};
    ls.wrap = true;
    line_ = styledLabel(*r.line, ls);
    line_->set_name("focus-race-line");
    col->pack_start(*line_, false, false);
  }
  head->pack_start(*col, true, true);
  pack_start(*head, false, false);
  if (r.progress) {
    progress_ = std::make_shared<d::Gauge>(
        d::Gauge{*r.progress, r.highlighted ? timer_ui::kRailGreen : timer_ui::kRankGold});
    bar_ = d::progressBar(progress_);
    pack_start(*bar_, false, false);
  }
  if (!race.podium.empty()) {
    auto* podium = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    for (const auto& rival : race.podium) {
      // podiumLine fills the three pointers before the copy is stored. The entries follow the
      // order of race.podium, which lets update match them by index.
      PodiumLabels l{};
      podium->pack_start(
          *d::podiumLine(rival, rival.isMe ? live : 0, &l.position, &l.name, &l.duration), false,
          false);
      podium_.push_back(l);
    }
    pack_start(*podium, false, false);
  }
  // The note comes and goes through a rebuild, because the shape string records whether a session
  // is running.
  if (live > 0) {
    LabelStyle ns{11, 400, Color(timer_ui::kRailGrey)};
    ns.wrap = true;
    pack_start(*styledLabel(timer_ui::kRaceRunningNote, ns), false, false);
  }
  if (lastWeek) {
    pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    pack_start(*d::meta(d::kLastWeekGlyph, timer_ui::lastWeekLine(*lastWeek),
                        timer_ui::kRailSecondary, &lastWeek_),
               false, false);
  }
}

// The callbacks are stored before build runs, as build hands them to the two halves.
FocusMobileStrip::FocusMobileStrip(const FocusCockpit& cockpit, int64_t liveSeconds,
                                   std::function<void()> onGoal, std::function<void()> onRanking)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      onGoal_(std::move(onGoal)),
      onRanking_(std::move(onRanking)) {
  set_name("focus-mobile-strip");
  build(cockpit, liveSeconds);
}

namespace {

// Both halves exist in every build, so only the colours matter here: they are baked into the icon,
// the ring and the detail labels.
std::string stripShape(const timer_ui::StripHalf& goal, const timer_ui::StripHalf& race) {
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", goal.accent, goal.detailColour, race.accent,
                     race.detailColour);
}

}  // namespace

void FocusMobileStrip::update(const FocusCockpit& cockpit, int64_t liveSeconds) {
  namespace d = focus_rail_detail;
  const auto goal = timer_ui::stripGoalHalf(cockpit.week, liveSeconds);
  const auto race = timer_ui::stripRaceHalf(cockpit.race, liveSeconds);
  if (stripShape(goal, race) != shape_) {
    d::clear(*this);
    build(cockpit, liveSeconds);
    show_all();
    return;
  }
  d::setText(goal_.title, goal.title);
  d::setText(goal_.detail, goal.detail);
  d::setText(race_.title, race.title);
  d::setText(race_.detail, race.detail);
  // The ring reads the shared gauge when it draws, so the new value needs a redraw of
  // goal_.leading to appear.
  if (ring_->value != goal.ring) {
    ring_->value = goal.ring;
    goal_.leading->queue_draw();
  }
}

void FocusMobileStrip::build(const FocusCockpit& cockpit, int64_t liveSeconds) {
  namespace d = focus_rail_detail;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  card->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, palette::kSurface, palette::kRaisedSurface);
  });
  auto goal = timer_ui::stripGoalHalf(cockpit.week, liveSeconds);
  auto race = timer_ui::stripRaceHalf(cockpit.race, liveSeconds);
  shape_ = stripShape(goal, race);
  ring_ = std::make_shared<d::Gauge>(d::Gauge{goal.ring, goal.accent});
  card->box().set_homogeneous(false);
  // Kept as a member as well, since update redraws this widget.
  goal_.leading = d::ring(ring_);
  auto* left =
      d::half("focus-strip-goal", onGoal_, goal_.leading, goal, &goal_.title, &goal_.detail);
  race_.leading = Gtk::make_managed<GlyphIcon>(d::kRankingGlyph, 20, Color(race.accent));
  auto* right =
      d::half("focus-strip-race", onRanking_, race_.leading, race, &race_.title, &race_.detail);
  auto* halves = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  halves->set_homogeneous(true);
  halves->pack_start(*left, true, true);
  // The divider is packed inside the right half. As a direct child of the homogeneous box it would
  // receive a third of the width.
  auto* right2 = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
  divider->set_margin_top(10);
  divider->set_margin_bottom(10);
  right2->pack_start(*divider, false, false);
  right2->pack_start(*right, true, true);
  halves->pack_start(*right2, true, true);
  card->box().pack_start(*halves, true, true);
  pack_start(*card, true, true);
}

}  // namespace pexaro
