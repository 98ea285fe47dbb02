#include "features/screens/calendar/widgets/calendar_views.h"

#include <gtkmm/flowbox.h>
#include <pangomm/attrlist.h>

#include <algorithm>
#include <cmath>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

Color calReadable(Color c) {
  return AppTheme::readableOnDark(c);
}

Gtk::Box* calRow(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
}
Gtk::Box* calColumn(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

GlyphIcon* calIcon(char32_t cp, double size, Color colour) {
  auto* icon = Gtk::make_managed<GlyphIcon>(cp, size, colour);
  icon->set_valign(Gtk::ALIGN_CENTER);
  return icon;
}

// A pill: the fill, an optional ring and the given padding around a row of children.
Surface* calPill(Color fill, std::optional<Color> ring, EdgeInsets padding, double radius = 999) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
  s->setPadding(padding);
  s->setPainter([fill, ring, radius](cairo_t* cr, double w, double h) {
    const double r = std::min(radius, h / 2);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    if (ring) {
      setColour(cr, *ring);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
  });
  s->set_halign(Gtk::ALIGN_START);
  s->set_valign(Gtk::ALIGN_CENTER);
  return s;
}

}  // namespace

Gtk::Label* calText(const std::string& text, double size, int weight, Color colour, int lines,
                    bool tabular) {
  LabelStyle style;
  style.size = size;
  style.weight = weight;
  style.colour = colour;
  style.wrap = lines != 1;
  style.ellipsize = lines > 0;
  auto* l = styledLabel(text, style);
  if (lines > 0) {
    l->set_ellipsize(Pango::ELLIPSIZE_END);
    l->set_lines(lines);
    if (lines == 1) l->set_line_wrap(false);
  }
  if (tabular) {
    Pango::AttrList attrs = l->get_attributes();
    pango_attr_list_insert(attrs.gobj(), pango_attr_font_features_new("tnum 1"));
    l->set_attributes(attrs);
  }
  l->set_xalign(0);
  return l;
}

Gtk::Widget* calendarWrap(const std::vector<Gtk::Widget*>& children, int gap) {
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_homogeneous(false);
  flow->set_max_children_per_line(12);
  flow->set_column_spacing(static_cast<guint>(gap));
  flow->set_row_spacing(static_cast<guint>(gap));
  flow->set_halign(Gtk::ALIGN_FILL);
  for (auto* c : children) {
    c->set_halign(Gtk::ALIGN_START);
    flow->add(*c);
  }
  for (auto* child : flow->get_children()) {
    child->set_can_focus(false);
    child->set_halign(Gtk::ALIGN_START);
  }
  return flow;
}

Gtk::Widget* calendarEventBadge(CalendarEventType type, BadgeSize size) {
  const auto& look = calendarTypeLook(type);
  const bool small = size == BadgeSize::small;
  auto* pill = calPill(look.colour.withOpacity(0.15), look.colour.withOpacity(0.32),
                       small ? EdgeInsets{8, 3, 9, 3} : EdgeInsets{10, 5, 12, 5});
  pill->set_name("calendar-badge");
  pill->box().pack_start(*calIcon(look.icon, small ? 11 : 14, calReadable(look.colour)),
                         Gtk::PACK_SHRINK);
  pill->box().pack_start(*calText(look.label, small ? 11 : 13, 600, calReadable(look.colour), 1),
                         Gtk::PACK_SHRINK);
  return pill;
}

Gtk::Widget* calendarMiniPill(const std::string& text, Color colour) {
  auto* pill = calPill(colour.withOpacity(0.12), std::nullopt, EdgeInsets{8, 3, 8, 3});
  pill->box().pack_start(*calText(text, 11, 700, calReadable(colour), 1), Gtk::PACK_SHRINK);
  return pill;
}

Gtk::Widget* calendarMetaPill(char32_t icon, const std::string& text) {
  auto* pill = calPill(palette::kBlackA66, palette::kWhiteA14, EdgeInsets{9, 4, 10, 4});
  pill->box().pack_start(*calIcon(icon, 12, kSecondaryText), Gtk::PACK_SHRINK);
  pill->box().pack_start(*calText(text, 12, 500, kSecondaryText, 1), Gtk::PACK_SHRINK);
  return pill;
}

Gtk::Widget* calendarUrgencyRow(const CalendarEvent& event) {
  auto u = calendarUrgency(event);
  if (!u) return nullptr;
  auto* box = calPill(u->colour.withOpacity(0.10), std::nullopt, EdgeInsets{12, 7, 12, 7}, 10);
  box->set_name("calendar-urgency");
  box->set_halign(Gtk::ALIGN_FILL);
  auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
  dot->set_size_request(8, 8);
  dot->set_valign(Gtk::ALIGN_CENTER);
  const Color c = u->colour;
  dot->signal_draw().connect([c](const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_arc(cr->cobj(), 4, 4, 4, 0, 2 * M_PI);
    setColour(cr->cobj(), c);
    cairo_fill(cr->cobj());
    return true;
  });
  box->box().set_spacing(8);
  box->box().pack_start(*dot, Gtk::PACK_SHRINK);
  auto* text = calText(u->text, 12.5, u->emphasised ? 700 : 500, c, 1);
  box->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  return box;
}

Gtk::Widget* calendarMetaChipsView(const CalendarEvent& event) {
  std::vector<Gtk::Widget*> chips;
  for (const auto& chip : calendarMetaChips(event)) {
    auto* pill = calPill(chip.colour.withOpacity(0.12), chip.colour.withOpacity(0.32),
                         EdgeInsets{10, 5, 12, 5});
    pill->box().pack_start(*calIcon(chip.icon, 13, calReadable(chip.colour)), Gtk::PACK_SHRINK);
    pill->box().pack_start(*calText(chip.label, 12.5, 600, calReadable(chip.colour), 1),
                           Gtk::PACK_SHRINK);
    chips.push_back(pill);
  }
  auto* w = calendarWrap(chips, 8);
  w->set_name("calendar-meta-chips");
  return w;
}

Gtk::Widget* calendarCountdownBanner(const CalendarEvent& event) {
  auto b = calendarBanner(event);
  if (!b) return nullptr;
  auto* box = calPill(b->colour.withOpacity(0.12), b->colour.withOpacity(0.45),
                      EdgeInsets{14, 10, 14, 10}, 12);
  box->set_name("calendar-banner");
  box->set_halign(Gtk::ALIGN_FILL);
  box->box().set_spacing(10);
  box->box().pack_start(*calIcon(b->icon, 16, calReadable(b->colour)), Gtk::PACK_SHRINK);
  box->box().pack_start(*calText(b->text, 14, 700, calReadable(b->colour), 2),
                        Gtk::PACK_EXPAND_WIDGET);
  return box;
}

Gtk::Widget* calendarTypeTile(CalendarEventType type, double size) {
  const auto& look = calendarTypeLook(type);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(static_cast<int>(size), static_cast<int>(size));
  tile->set_valign(Gtk::ALIGN_START);
  tile->set_halign(Gtk::ALIGN_START);
  const Color c = look.colour;
  tile->setPainter([c](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) * 0.3);
    setColour(cr, c.withOpacity(0.14));
    cairo_fill_preserve(cr);
    setColour(cr, c.withOpacity(0.20));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* icon = calIcon(look.icon, size * 0.46, calReadable(c));
  icon->set_halign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  return tile;
}

void paintCalendarMarkers(cairo_t* cr, const std::vector<CalendarEvent>& events, double cx,
                          double y) {
  auto types = calendarMarkerTypes(events);
  if (types.empty()) return;
  const double d = 6, gap = 3;
  const double width = static_cast<double>(types.size()) * d + (types.size() - 1) * gap;
  double x = cx - width / 2 + d / 2;
  for (CalendarEventType t : types) {
    cairo_arc(cr, x, y, d / 2, 0, 2 * M_PI);
    setColour(cr, calendarTypeLook(t).colour);
    cairo_fill(cr);
    x += d + gap;
  }
}

Gtk::Widget* calendarErrorState(const std::string& message, std::function<void()> retry) {
  auto* col = calColumn(12);
  col->set_name("calendar-error");
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_vexpand(true);
  col->set_margin_start(24);
  col->set_margin_end(24);
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(72, 72);
  badge->set_halign(Gtk::ALIGN_CENTER);
  badge->setPainter([](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    setColour(cr, kErrorRed.withOpacity(0.12));
    cairo_fill(cr);
  });
  auto* icon = calIcon(kCalErrorIcon, 34, kErrorRed);
  icon->set_halign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* title = calText("Erro ao carregar", 18, 700, kErrorRed);
  title->set_halign(Gtk::ALIGN_CENTER);
  title->set_justify(Gtk::JUSTIFY_CENTER);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  auto* text = calText(message, 14, 400, kSecondaryText);
  text->set_halign(Gtk::ALIGN_CENTER);
  text->set_xalign(0.5);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  col->pack_start(*text, Gtk::PACK_SHRINK);
  auto* button = kitButton("Tentar novamente", KitButtonKind::filled, std::move(retry));
  button->set_name("calendar-retry");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->set_margin_top(8);
  col->pack_start(*button, Gtk::PACK_SHRINK);
  return col;
}

CalendarEventCard::CalendarEventCard(const CalendarEvent& event, std::function<void()> onTap,
                                     bool selected, const LookMemory* shown)
    : Surface(Gtk::ORIENTATION_VERTICAL, 12), event_(event), selected_(selected) {
  set_name("calendar-event-card");
  const auto& look = calendarTypeLook(event.type);
  const Color c = look.colour;
  setPadding(EdgeInsets{16, 16, 16, 16});
  setHoverable(true);
  setOnTap(std::move(onTap));
  // Every change of look takes 170 ms, easing out.
  constexpr std::chrono::milliseconds kLook{170};
  LookMotion& hover = LookMotion::attach(*this, "hover", kLook, curves::easeOut, 0);
  LookMotion& chosen =
      shown ? LookMotion::remembered(*this, "selected", kLook, curves::easeOut, *shown,
                                     "event:" + event.id, selected ? 1 : 0)
            : LookMotion::attach(*this, "selected", kLook, curves::easeOut, selected ? 1 : 0);
  setPainter([&hover, &chosen, c](cairo_t* cr, double w, double h) {
    const double on = chosen.value(), lift = hover.value() * (1 - on);
    if (on > 0) {
      BoxShadow shadow;
      shadow.color = c.withOpacity(0.18 * on);
      shadow.blurRadius = 18;
      shadow.dy = 6;
      boxShadow(cr, 0, 0, w, h, Radii::all(22), shadow);
    }
    roundedRect(cr, 0.7, 0.7, w - 1.4, h - 1.4, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    auto stop = [g](double at, Color col) {
      cairo_pattern_add_color_stop_rgba(g, at, col.red() / 255.0, col.green() / 255.0,
                                        col.blue() / 255.0, col.alpha() / 255.0);
    };
    // One-off: the grey foot of a hovered card and the plum foot of the selected one.
    const Color top = Color::lerp(Color::lerp(palette::kGrey26, palette::kGrey2F, lift),
                                  Color::lerp(palette::kSurface, c, 0.16), on);
    const Color foot =
        Color::lerp(Color::lerp(palette::kGrey20, Color(0xFF272727), lift), Color(0xFF2A1834), on);
    stop(0, top);
    stop(1, foot);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, Color::lerp(Color::lerp(palette::kWhiteA0F, palette::kWhiteA1F, lift),
                              c.withOpacity(0.5), on));
    cairo_set_line_width(cr, 1 + 0.4 * on);
    cairo_stroke(cr);
  });
  signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });

  auto* header = calRow(12);
  header->pack_start(*calendarTypeTile(event.type, 46), Gtk::PACK_SHRINK);
  auto* middle = calColumn(6);
  std::vector<Gtk::Widget*> pills{calendarEventBadge(event.type, BadgeSize::small)};
  if (event.stage && *event.stage > 0)
    pills.push_back(calendarMiniPill(std::to_string(*event.stage) + "a fase", kAccentGold));
  if (event.isCurrentlyActive()) pills.push_back(calendarMiniPill("Acontecendo", kGreen));
  middle->pack_start(*calendarWrap(pills, 6), Gtk::PACK_SHRINK);
  auto* title = calText(event.title, 15, 600, kWhite, 2);
  title->set_name("calendar-card-title");
  middle->pack_start(*title, Gtk::PACK_SHRINK);
  header->pack_start(*middle, Gtk::PACK_EXPAND_WIDGET);
  auto* chevron = calIcon(kCalChevronRight, 18, selected ? c.withOpacity(0.9) : kTertiaryText);
  header->pack_start(*chevron, Gtk::PACK_SHRINK);
  box().pack_start(*header, Gtk::PACK_SHRINK);

  const std::string olympiad = event.olympiad && !event.olympiad->shortName.empty()
                                   ? event.olympiad->shortName
                                   : "Olimpíada";
  std::vector<Gtk::Widget*> meta{calendarMetaPill(kCalOlympiadIcon, olympiad),
                                 calendarMetaPill(kCalDatesIcon, calendarCardDateRange(event))};
  if (event.isNational) meta.push_back(calendarMetaPill(kCalNationalIcon, "Nacional"));
  box().pack_start(*calendarWrap(meta, 8), Gtk::PACK_SHRINK);
  if (auto* urgency = calendarUrgencyRow(event)) box().pack_start(*urgency, Gtk::PACK_SHRINK);
}

CalendarLivePulse::CalendarLivePulse()
    : ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      c_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(1100))) {
  set_size_request(9, 9);
  set_valign(Gtk::ALIGN_CENTER);
  c_->signalValue().connect([this] { queue_draw(); });
}

CalendarLivePulse::~CalendarLivePulse() = default;

void CalendarLivePulse::on_map() {
  Gtk::DrawingArea::on_map();
  if (!c_->isAnimating()) c_->repeat(true);
}

bool CalendarLivePulse::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width(), h = get_allocated_height();
  const double opacity = 0.35 + 0.65 * curves::easeInOut(c_->value());
  cairo_arc(cr->cobj(), w / 2, h / 2, 4.5, 0, 2 * M_PI);
  setColour(cr->cobj(), kGreen.withOpacity(opacity));
  cairo_fill(cr->cobj());
  return true;
}

namespace {

// The bar of the live strip: grows from 0 to the share in 700 ms.
class CalShareBar : public Gtk::DrawingArea {
 public:
  CalShareBar(double share, Color fill)
      : share_(share),
        fill_(fill),
        ticks_(std::make_unique<WidgetTickerProvider>(*this)),
        grow_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(700))) {
    set_size_request(-1, 8);
    grow_->signalValue().connect([this] { queue_draw(); });
  }

 protected:
  void on_map() override {
    Gtk::DrawingArea::on_map();
    if (grow_->isDismissed()) grow_->forward();
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width(), h = get_allocated_height();
    roundedRect(cr->cobj(), 0, 0, w, h, h / 2);
    setColour(cr->cobj(), palette::kWhiteA1F);
    cairo_fill(cr->cobj());
    const double fw = w * share_ * curves::easeOutCubic(grow_->value());
    if (fw > 0.5) {
      roundedRect(cr->cobj(), 0, 0, std::max(fw, h), h, h / 2);
      setColour(cr->cobj(), fill_);
      cairo_fill(cr->cobj());
    }
    return true;
  }

 private:
  double share_;
  Color fill_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> grow_;
};

Gtk::Widget* calLiveStrip(const CalendarEvent& e) {
  auto s = calendarLiveShare(e);
  auto* col = calColumn(8);
  col->set_name("calendar-live-strip");
  const Color fill = s.late ? kRed : kGreen;
  col->pack_start(*Gtk::make_managed<CalShareBar>(s.share, fill), Gtk::PACK_SHRINK);
  col->pack_start(*calText(s.text, 13, 600, s.late ? kRed : kSecondaryText, 1), Gtk::PACK_SHRINK);
  return col;
}

void calFillClock(Gtk::Box& row, int64_t remainingUs, bool compact, Color accent) {
  for (auto* child : row.get_children()) row.remove(*child);
  const auto units = calendarClockUnits(remainingUs);
  const double big = compact ? 24 : 34;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i > 0) {
      // One-off: the countdown's colon.
      auto* sep = calText(":", big * 0.8, 500, Color(0x55FFFFFF));
      sep->set_valign(Gtk::ALIGN_START);
      row.pack_start(*sep, Gtk::PACK_SHRINK);
    }
    auto* unit = calColumn(0);
    auto* n =
        calText(units[i].number, big, 700, units[i].accent ? calReadable(accent) : kWhite, 1, true);
    n->set_xalign(0.5);
    unit->pack_start(*n, Gtk::PACK_SHRINK);
    auto* l = calText(units[i].label, compact ? 10 : 11, 500, kTertiaryText, 1);
    l->set_xalign(0.5);
    unit->pack_start(*l, Gtk::PACK_SHRINK);
    row.pack_start(*unit, Gtk::PACK_SHRINK);
  }
  row.show_all();
}

}  // namespace

CalendarLiveCountdown::CalendarLiveCountdown(const CalendarEvent& event,
                                             std::function<void()> onTap, bool compact)
    : Surface(Gtk::ORIENTATION_VERTICAL, 6), event_(event), compact_(compact) {
  set_name("calendar-live-countdown");
  setHoverable(true);
  setOnTap(std::move(onTap));
  setPadding(compact ? EdgeInsets{18, 18, 18, 18} : EdgeInsets{24, 24, 24, 24});
  setPainter([this](cairo_t* cr, double w, double h) {
    const Color c = calendarTypeLook(event_.type).colour;
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    const Color from = Color::lerp(palette::kPanel, c, hovered() ? 0.28 : 0.22);
    cairo_pattern_add_color_stop_rgb(g, 0, from.red() / 255.0, from.green() / 255.0,
                                     from.blue() / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.12, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, c.withOpacity(0.34));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  signalHover().connect([this](bool) { queue_draw(); });
  remaining_ = calendarRemainingUs(event_);
  build();
  startTicker();
}

CalendarLiveCountdown::~CalendarLiveCountdown() {
  ticker_.cancel();
}

void CalendarLiveCountdown::setEvent(const CalendarEvent& event) {
  if (event.id == event_.id) return;
  event_ = event;
  remaining_ = calendarRemainingUs(event_);
  build();
  startTicker();
}

void CalendarLiveCountdown::build() {
  for (auto* child : box().get_children()) box().remove(*child);
  clock_ = nullptr;
  const auto& look = calendarTypeLook(event_.type);
  const bool active = event_.isCurrentlyActive();
  const std::string headline = calendarCountdownHeadline(event_);
  auto* line = calRow(10);
  if (active)
    line->pack_start(*Gtk::make_managed<CalendarLivePulse>(), Gtk::PACK_SHRINK);
  else
    line->pack_start(*calIcon(look.icon, 16, calReadable(look.colour)), Gtk::PACK_SHRINK);
  auto* head =
      calText(headline, compact_ ? 12 : 13, 700, active ? kGreen : calReadable(look.colour), 1);
  line->pack_start(*head, Gtk::PACK_EXPAND_WIDGET);
  line->pack_start(*calIcon(kCalChevronRight, 18, kTertiaryText), Gtk::PACK_SHRINK);
  box().pack_start(*line, Gtk::PACK_SHRINK);
  auto* title = calText(event_.title, compact_ ? 18 : 24, 700, kWhite, 2);
  title->set_name("calendar-countdown-title");
  box().pack_start(*title, Gtk::PACK_SHRINK);
  if (event_.olympiad)
    box().pack_start(*calText(event_.olympiad->name, compact_ ? 12.5 : 14, 400, kSecondaryText, 1),
                     Gtk::PACK_SHRINK);
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(-1, compact_ ? 6 : 10);
  box().pack_start(*gap, Gtk::PACK_SHRINK);
  if (active) {
    box().pack_start(*calLiveStrip(event_), Gtk::PACK_SHRINK);
  } else {
    clock_ = calRow(compact_ ? 6 : 10);
    clock_->set_name("calendar-clock");
    calFillClock(*clock_, remaining_, compact_, look.colour);
    box().pack_start(*clock_, Gtk::PACK_SHRINK);
  }
  if (auto acc = get_accessible()) acc->set_name(headline + ". " + event_.title);
  show_all();
}

void CalendarLiveCountdown::startTicker() {
  ticker_.cancel();
  if (event_.isCurrentlyActive()) return;
  ticker_.startPeriodic(std::chrono::seconds(1), [this] { recalc(); });
}

void CalendarLiveCountdown::recalc() {
  const int64_t now = calendarRemainingUs(event_);
  // Reaching zero counts as a change even within the last second, so the ticker always stops.
  if (now / 1'000'000 == remaining_ / 1'000'000 && !(now == 0 && remaining_ != 0)) return;
  remaining_ = now;
  if (event_.isCurrentlyActive()) {
    build();  // the start day came: the live strip takes the clock's place
  } else if (clock_) {
    calFillClock(*clock_, remaining_, compact_, calendarTypeLook(event_.type).colour);
  }
  if (remaining_ == 0) ticker_.cancel();
}

Surface* calendarRailChip(const std::string& label, bool selected, std::function<void()> onTap,
                          std::optional<int> count, std::optional<Color> accent,
                          std::optional<char32_t> icon, const LookMemory* shown,
                          const std::string& key) {
  const Color a = accent.value_or(kAccentGold);
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->set_name("calendar-rail-chip");
  chip->setPadding(EdgeInsets{14, 8, 14, 8});
  chip->setHoverable(true);
  chip->setOnTap(std::move(onTap));
  chip->set_valign(Gtk::ALIGN_CENTER);
  // Fill, border and colours change over 180 ms, the size over 160 ms, both easing out.
  constexpr std::chrono::milliseconds kFill{180}, kSize{160};
  const double target = selected ? 1 : 0;
  auto look = [&](const char* slot, std::chrono::milliseconds d) -> LookMotion& {
    if (shown && !key.empty())
      return LookMotion::remembered(*chip, slot, d, curves::easeOut, *shown, key + "#" + slot,
                                    target);
    return LookMotion::attach(*chip, slot, d, curves::easeOut, target);
  };
  LookMotion& on = look("selected", kFill);
  LookMotion& size = look("size", kSize);
  LookMotion& hover = LookMotion::attach(*chip, "hover", kFill, curves::easeOut, 0);
  chip->setPainter([&on, &hover, a](cairo_t* cr, double w, double h) {
    const double s = on.value();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
    setColour(cr, Color::lerp(Color::lerp(palette::kSurface, palette::kGrey2B, hover.value()),
                              a.withOpacity(0.16), s));
    cairo_fill_preserve(cr);
    setColour(cr, Color::lerp(palette::kRaisedSurface, a.withOpacity(0.55), s));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  chip->signalHover().connect([&hover](bool in) { hover.setTarget(in ? 1 : 0); });
  chip->setDrawTransform(1 + 0.04 * size.value());
  size.onStep([chip, &size] { chip->setDrawTransform(1 + 0.04 * size.value()); });
  const Color fg = calReadable(a);
  GlyphIcon* glyph = nullptr;
  if (icon) {
    glyph = calIcon(*icon, 14, Color::lerp(kTertiaryText, fg, on.value()));
    chip->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  }
  // Chips scroll sideways in their rail: their labels are never cut.
  auto* text =
      calText(label, 13, selected ? 800 : 600, Color::lerp(kSecondaryText, fg, on.value()), 1);
  text->set_ellipsize(Pango::ELLIPSIZE_NONE);
  chip->box().pack_start(*text, Gtk::PACK_SHRINK);
  Gtk::Label* tally = nullptr;
  if (count) {
    tally = calText(std::to_string(*count), 12, 700,
                    Color::lerp(kTertiaryText, fg.withOpacity(0.8), on.value()), 1);
    chip->box().pack_start(*tally, Gtk::PACK_SHRINK);
  }
  on.onStep([&on, fg, glyph, text, tally] {
    const double s = on.value();
    if (glyph) glyph->setColour(Color::lerp(kTertiaryText, fg, s));
    setLabelColour(*text, Color::lerp(kSecondaryText, fg, s));
    if (tally) setLabelColour(*tally, Color::lerp(kTertiaryText, fg.withOpacity(0.8), s));
  });
  return chip;
}

Surface* calendarRailRow(const std::string& label, int count, bool selected,
                         std::function<void()> onTap, std::optional<Color> accent,
                         std::optional<char32_t> icon, const std::string& tooltip) {
  const Color a = accent.value_or(kAccentGold);
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name("calendar-rail-row");
  row->setPadding(EdgeInsets{12, 9, 12, 9});
  row->setHoverable(true);
  row->setOnTap(std::move(onTap));
  row->setPainter([selected, a, row](cairo_t* cr, double w, double h) {
    if (!selected && !row->hovered()) return;
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
    setColour(cr, selected ? a.withOpacity(0.14) : palette::kWhiteA0D);
    cairo_fill_preserve(cr);
    if (selected) {
      setColour(cr, a.withOpacity(0.40));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
  });
  row->signalHover().connect([row](bool) { row->queue_draw(); });
  const Color fg = selected ? calReadable(a) : kSecondaryText;
  if (icon)
    row->box().pack_start(*calIcon(*icon, 15, selected ? fg : kTertiaryText), Gtk::PACK_SHRINK);
  row->box().pack_start(*calText(label, 13.5, selected ? 700 : 500, fg, 1),
                        Gtk::PACK_EXPAND_WIDGET);
  row->box().pack_start(*calText(std::to_string(count), 13, 600, selected ? fg : kTertiaryText, 1),
                        Gtk::PACK_SHRINK);
  if (!tooltip.empty()) OverlayHost::attachTooltip(*row, tooltip);
  return row;
}

}  // namespace pexaro
