/*
 * Builds the league, events and news blocks as trees of managed GTK widgets, which their parent
 * container owns once they are packed. Private helpers make the shared parts (badge, position
 * change, scope chip, board row, divider, chevron), and the public functions arrange them in a
 * TodayPanel. Texts and colours are fixed while building, so new data needs a new widget. In the
 * league and events blocks an empty callback also removes the link or chevron that would announce
 * a tap.
 */
#include "features/pages/today/widgets/today_cards.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <fmt/format.h>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/pages/today/widgets/today_view_rules.h"

namespace pexaro {

using namespace today_colour;

namespace {

// The position decides just the chip's tint; the number itself is written by the summary beside
// it.
Gtk::Widget* cardsPositionBadge(int position, double size) {
  const Color medal = todayMedalColour(position);
  auto* badge = todayIconChip(today_icon::kLeague, medal, size);
  badge->set_name("today-position-badge");
  return badge;
}

// Returns nullptr when the look says there is nothing to show, so the caller has to test the
// result before packing it. The direction is carried by the arrow and the widget name, the size of
// the change by the number.
Gtk::Widget* cardsDelta(std::optional<int> change) {
  const TodayDeltaLook look = todayDeltaLook(change);
  if (!look.shown) return nullptr;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  row->set_name(look.up ? "today-delta-up" : "today-delta-down");
  auto* arrow = Gtk::make_managed<GlyphIcon>(
      look.up ? today_icon::kArrowUp : today_icon::kArrowDown, 12, look.colour);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*arrow, Gtk::PACK_SHRINK);
  row->pack_start(*todayText(std::to_string(look.amount), 12, 700, look.colour), Gtk::PACK_SHRINK);
  row->set_valign(Gtk::ALIGN_CENTER);
  return row;
}

Gtk::Widget* cardsScopeChip(const std::string& label) {
  auto* chip = Gtk::make_managed<Surface>();
  chip->setPadding({8, 1, 8, 1});
  chip->setPainter([](cairo_t* cr, double w, double h) {
    // A radius of half the height gives fully rounded ends whatever the text size: a chip 18 high
    // gets a radius of 9.
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, kRaised);
    cairo_fill(cr);
  });
  chip->box().pack_start(*todayText(label, 11, 500, kSecondary), Gtk::PACK_SHRINK);
  chip->set_valign(Gtk::ALIGN_CENTER);
  return chip;
}

// Shared by the card and the line, which differ in the badge size they pass (44 and 40). The text
// column expands, so it takes the width the badge leaves.
Gtk::Widget* cardsLeagueSummary(const TodayLeague& league, double badge) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  const int position = static_cast<int>(league.position);
  row->pack_start(*cardsPositionBadge(position, badge), Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  first->pack_start(*todayText(fmt::format("{}º lugar", position), 15, 700, kText),
                    Gtk::PACK_SHRINK);
  // The 64-bit values are narrowed for the look and sentence helpers, with absence kept apart from
  // zero: no known change stays none instead of becoming a change of 0.
  std::optional<int> delta;
  if (league.positionDelta) delta = static_cast<int>(*league.positionDelta);
  if (Gtk::Widget* d = cardsDelta(delta)) first->pack_start(*d, Gtk::PACK_SHRINK);
  first->pack_start(*cardsScopeChip(league.scopeLabel), Gtk::PACK_SHRINK);
  col->pack_start(*first, Gtk::PACK_SHRINK);
  std::optional<int> xpToNext;
  if (league.xpToNext) xpToNext = static_cast<int>(*league.xpToNext);
  col->pack_start(*todayText(todayLeagueSentence(position, xpToNext, league.rivalName), 12.5, 400,
                             kSecondary, 2),
                  Gtk::PACK_SHRINK);
  row->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// One board row: position, name and XP. The user's own row differs by its widget name, a washed
// background, and a bold accent-coloured name.
Gtk::Widget* cardsLeagueRow(const TodayLeagueRow& r) {
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name(r.isMe ? "today-league-row-me" : "today-league-row");
  row->setPadding({10, 6, 10, 6});
  if (r.isMe)
    row->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 8);
      canvas::setColour(cr, AppTheme::toolWash(kAccent));
      cairo_fill(cr);
    });
  const int position = static_cast<int>(r.position);
  auto* pos = todayText(fmt::format("{}º", position), 12.5, 700, todayRowPositionColour(position));
  // A minimum width of 30 keeps the names in one column, whether the position reads "1º" or "10º".
  pos->set_size_request(30, -1);
  row->box().pack_start(*pos, Gtk::PACK_SHRINK);
  auto* name =
      todayText(todayRowName(r.name, r.isMe), 13, r.isMe ? 700 : 500, r.isMe ? kAccent : kText);
  row->box().pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  // Packed from the end, so XP labels of different lengths line up on the right while the name
  // takes the space between.
  row->box().pack_end(*todayText(r.xpLabel, 12, 500, kSecondary), Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* cardsDivider() {
  auto* line = Gtk::make_managed<Gtk::DrawingArea>();
  // Only the height is fixed; the width of -1 leaves it to the container, which stretches the line
  // across the card.
  line->set_size_request(-1, 1);
  line->signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
    cr->set_source_rgb(kPanelBorder.redF(), kPanelBorder.greenF(), kPanelBorder.blueF());
    cr->paint();
    return true;
  });
  return line;
}

// A chevron at the end of a tappable row.
Gtk::Widget* cardsChevron() {
  auto* c = Gtk::make_managed<GlyphIcon>(today_icon::kChevron, 16, kMuted);
  c->set_valign(Gtk::ALIGN_CENTER);
  return c;
}

}  // namespace

// Stacks a heading, the summary and, if the board has rows, a divider with those rows. The tap
// belongs to the heading's link, not to the whole panel as in todayLeagueLine.
Gtk::Widget* todayLeagueCard(const TodayLeague& league, std::function<void()> onOpen) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  col->pack_start(
      *todaySectionLabel("Liga", onOpen ? std::optional<std::string>("Ver tudo") : std::nullopt,
                         onOpen),
      Gtk::PACK_SHRINK);
  col->pack_start(*cardsLeagueSummary(league, 44), Gtk::PACK_SHRINK);
  // An empty top list leaves out the divider and the user's extra row too, since the summary
  // already shows the position.
  if (!league.top.empty()) {
    col->pack_start(*cardsDivider(), Gtk::PACK_SHRINK);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    bool meShown = false;
    for (const TodayLeagueRow& r : league.top) {
      rows->pack_start(*cardsLeagueRow(r), Gtk::PACK_SHRINK);
      meShown = meShown || r.isMe;
    }
    // When no top row is the user's, one is added at the end with the real position. With three
    // top rows and the user in 12th place the list reads 1º, 2º, 3º, 12º. The XP label is not set
    // on this row.
    if (!meShown) {
      TodayLeagueRow me;
      me.position = league.position;
      me.name = "Você";
      me.isMe = true;
      rows->pack_start(*cardsLeagueRow(me), Gtk::PACK_SHRINK);
    }
    col->pack_start(*rows, Gtk::PACK_SHRINK);
  }
  auto* panel = Gtk::make_managed<TodayPanel>(*col);
  panel->set_name("today-league-card");
  return panel;
}

Gtk::Widget* todayLeagueLine(const TodayLeague& league, std::function<void()> onOpen) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->pack_start(*cardsLeagueSummary(league, 40), Gtk::PACK_EXPAND_WIDGET);
  // Has to come before the std::move below: a moved-from function can no longer tell whether a tap
  // was given.
  if (onOpen) row->pack_end(*cardsChevron(), Gtk::PACK_SHRINK);
  TodayPanel::Style style;
  style.padding = EdgeInsets{16, 14, 14, 14};
  auto* panel = Gtk::make_managed<TodayPanel>(*row, style);
  auto* line = Gtk::make_managed<TodayPressable>(*panel, std::move(onOpen), 16, "Liga");
  line->set_name("today-league-line");
  return line;
}

// `openEventFor` is asked once per event while the card is built, so whether a row can be tapped
// is settled then. An empty list still gives a panel with its heading.
Gtk::Widget* todayEventsCard(
    const std::vector<TodayEvent>& events,
    const std::function<std::function<void()>(const TodayEvent&)>& openEventFor,
    std::function<void()> onCalendar) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  col->pack_start(
      *todaySectionLabel("Vem aí",
                         onCalendar ? std::optional<std::string>("Calendário") : std::nullopt,
                         onCalendar),
      Gtk::PACK_SHRINK);
  for (const TodayEvent& e : events) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    row->set_margin_start(4);
    row->set_margin_end(6);
    auto* marker = Gtk::make_managed<Gtk::DrawingArea>();
    marker->set_size_request(4, 34);
    const Color markerColour = e.soon ? kWarning : kTrack;
    // The colour is captured by value because `e` refers to the caller's list, which may be gone
    // when the marker is drawn. The raw marker pointer is fine to hold, as the handler is
    // connected to the marker's own signal and ends with it.
    marker->signal_draw().connect([markerColour, marker](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::roundedRect(cr->cobj(), 0, 0, marker->get_allocated_width(),
                          marker->get_allocated_height(), 2);
      canvas::setColour(cr->cobj(), markerColour);
      cairo_fill(cr->cobj());
      return true;
    });
    row->pack_start(*marker, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
    texts->set_valign(Gtk::ALIGN_CENTER);
    texts->pack_start(*todayText(e.title, 13.5, 600, kText), Gtk::PACK_SHRINK);
    texts->pack_start(
        *todayText(todayEventSubline(e.olympiad, e.when), 12, 500, e.soon ? kWarning : kMuted),
        Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // A missing `openEventFor` and one that returns an empty function end the same way: a row
    // without a chevron. The check on `tap` must stay ahead of the move into the pressable.
    auto tap = openEventFor ? openEventFor(e) : std::function<void()>();
    if (tap) row->pack_end(*cardsChevron(), Gtk::PACK_SHRINK);
    auto* pressable = Gtk::make_managed<TodayPressable>(*row, std::move(tap), 10, e.title);
    pressable->set_name("today-event-row");
    col->pack_start(*pressable, Gtk::PACK_SHRINK);
  }
  auto* panel = Gtk::make_managed<TodayPanel>(*col);
  panel->set_name("today-events-card");
  return panel;
}

// The whole panel is the tap target, and the chevron is drawn without looking at `onOpen`.
Gtk::Widget* todayNewsRow(const std::string& title, std::function<void()> onOpen) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*todayIconChip(today_icon::kNews, kNewsBlue, 38), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*todayText("Novidade", 11.5, 500, kMuted), Gtk::PACK_SHRINK);
  texts->pack_start(*todayText(title, 13.5, 600, kText), Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->pack_end(*cardsChevron(), Gtk::PACK_SHRINK);
  TodayPanel::Style style;
  style.padding = EdgeInsets{14, 12, 14, 12};
  auto* panel = Gtk::make_managed<TodayPanel>(*row, style);
  auto* pressable = Gtk::make_managed<TodayPressable>(*panel, std::move(onOpen), 16, "Novidades");
  pressable->set_name("today-news-row");
  return pressable;
}

}  // namespace pexaro
