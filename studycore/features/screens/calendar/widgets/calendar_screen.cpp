/*
 * Draws the calendar page from one shared CalendarController: an app bar on top and, below it,
 * either three side-by-side areas on wide windows or one scrolling list on narrow ones. Controller
 * notifications and width changes do not touch widgets directly; they book a single rebuild before
 * the next frame. That rebuild compares text signatures of the state with those of what is on show
 * and replaces just the parts that differ. Taps go back to the controller or open a detail, month
 * or PDF view. Nothing is built in the body until the first size allocation has settled the
 * layout. Coroutines check a lifetime token after each wait before they use a widget.
 */
#include "features/screens/calendar/widgets/calendar_screen.h"

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/layout_blocks.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/widgets/calendar_detail.h"
#include "features/screens/calendar/widgets/calendar_month.h"
#include "features/screens/calendar/widgets/calendar_views.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

Gtk::Box* calVBox(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}
Gtk::Box* calHBox(int spacing) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
}

// The box is four units larger than the glyph, so a 16 glyph asks for 20 by 20. It is centred
// vertically, which keeps it level with the text beside it when a row grows taller.
GlyphIcon* calGlyph(char32_t cp, double size, Color colour) {
  auto* g = Gtk::make_managed<GlyphIcon>(cp, size, colour);
  g->set_size_request(static_cast<int>(size + 4), static_cast<int>(size + 4));
  g->set_valign(Gtk::ALIGN_CENTER);
  return g;
}

// A rounded panel with a translucent dark fill and a thin border.
Surface* calPanel() {
  auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  p->set_name("calendar-panel");
  p->setPainter([](cairo_t* cr, double w, double h) {
    // The half-unit inset puts the middle of the 1-wide stroke at 0.5, so the border covers
    // exactly the outermost pixel row instead of being smeared over two or clipped at the edge.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
    setColour(cr, Color(0xB8202020));  // One-off: the header's shade.
    // The path must survive the fill, because the stroke below reuses it for the border. A plain
    // cairo_fill would clear it and the border would not be drawn.
    cairo_fill_preserve(cr);
    setColour(cr, palette::kWhiteA14);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  return p;
}

// Asks for a height of 1 and leaves the width open, so the caller decides by packing: expanded in
// a row it takes what the label leaves, and in a column it spans the full width. The centring
// stops a tall row from stretching it into a block.
Gtk::Widget* calHairline() {
  auto* line = Gtk::make_managed<Surface>();
  line->set_size_request(-1, 1);
  line->set_valign(Gtk::ALIGN_CENTER);
  line->setPainter([](cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, palette::kWhiteA1A);
    cairo_fill(cr);
  });
  return line;
}

// "Março 2026" in small grey capitals and a line to the end of the row (wide agenda).
Gtk::Widget* calMonthLabel(const DateTime& t) {
  auto* row = calHBox(10);
  row->set_name("calendar-month-label");
  row->set_margin_top(10);
  auto* l = calText(calendarMonthLabel(t), 12, 700, kTertiaryText, 1);
  row->pack_start(*l, Gtk::PACK_SHRINK);
  row->pack_start(*calHairline(), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// "Março" large, the year in grey outside the current one (narrow agenda).
Gtk::Widget* calMonthDivider(const DateTime& t) {
  auto* row = calHBox(8);
  row->set_name("calendar-month-divider");
  row->set_margin_top(14);
  // The month is read in local time. In a zone three hours behind UTC, an event at 01:00 UTC on 1
  // April belongs to 31 March and so appears under March.
  const auto f = t.toLocal().fields();
  row->pack_start(*calText(capitalizeFirst(ptMonthLong(f.month)), 19, 700, kWhite, 1),
                  Gtk::PACK_SHRINK);
  if (f.year != DateTime::now().fields().year)
    row->pack_start(*calText(std::to_string(f.year), 19, 500, kTertiaryText, 1), Gtk::PACK_SHRINK);
  row->pack_start(*calHairline(), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Compares the year as well as the month, so March 2026 followed directly by March 2027 still gets
// a new heading. It uses local time like the divider does; mixing zones here would put a heading
// in front of the wrong event.
bool calOtherMonth(const CalendarEvent& a, const CalendarEvent& b) {
  auto fa = a.startDate.toLocal().fields(), fb = b.startDate.toLocal().fields();
  return fa.year != fb.year || fa.month != fb.month;
}

// Serves both layouts when the filters leave nothing to list. The narrow form adds a hint line and
// keeps its natural height inside the scrolling list; the wide form expands to sit in the middle
// of its panel. The two forms also have different widget names, while the button's name is the
// same in both.
Gtk::Widget* calNoMatch(std::function<void()> clear, bool narrow) {
  auto* col = calVBox(8);
  col->set_name(narrow ? "calendar-no-match" : "calendar-empty-rail");
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_vexpand(!narrow);
  col->set_margin_top(28);
  col->set_margin_bottom(28);
  auto* icon = calGlyph(kCalNoMatchIcon, 30, kTertiaryText);
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* title = calText("Nada com esses filtros", 16, 700, kWhite, 1);
  title->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  if (narrow) {
    auto* hint = calText("Tenta soltar um filtro pra ver mais coisa.", 13, 400, kSecondaryText);
    hint->set_halign(Gtk::ALIGN_CENTER);
    hint->set_justify(Gtk::JUSTIFY_CENTER);
    col->pack_start(*hint, Gtk::PACK_SHRINK);
  }
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  button->set_name("calendar-clear-filters");
  button->setPadding(EdgeInsets{14, 8, 14, 8});
  button->setHoverable(true);
  button->set_halign(Gtk::ALIGN_CENTER);
  // The painter reads the hover state each time it runs but does not cause a redraw by itself. The
  // signalHover handler below queues one, so both are needed for the highlight to appear and to go
  // away again.
  button->setPainter([button](cairo_t* cr, double w, double h) {
    if (!button->hovered()) return;
    roundedRect(cr, 0, 0, w, h, 10);
    setColour(cr, kAccentGold.withOpacity(0.1));
    cairo_fill(cr);
  });
  button->signalHover().connect([button](bool) { button->queue_draw(); });
  button->box().pack_start(*calGlyph(kCalNoMatchIcon, 14, kAccentGold), Gtk::PACK_SHRINK);
  button->box().pack_start(*calText("Limpar filtros", 14, 600, kAccentGold, 1), Gtk::PACK_SHRINK);
  button->setOnTap(std::move(clear));
  col->pack_start(*button, Gtk::PACK_SHRINK);
  return col;
}

// A row of the wide guide: the open registrations, soonest closing first.
Gtk::Widget* calClosingRow(const CalendarEvent& e, std::function<void()> onTap) {
  const int64_t left = e.daysUntilEnd();
  // The colour is settled once, when the row is built, and copied into the painter of the side
  // bar. A row therefore keeps its urgency colour until it is built again; the day number in
  // agendaSignature is what brings that about after midnight, at the next rebuild.
  const Color c = calendarClosingUrgent(left) ? kRed : kOrange;
  auto* row = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("calendar-closing-row");
  row->setPadding(EdgeInsets{12, 10, 12, 10});
  row->setHoverable(true);
  row->setOnTap(std::move(onTap));
  row->setPainter([row](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 12);
    // One-off: a row at rest.
    setColour(cr, row->hovered() ? palette::kWhiteA12 : Color(0x08FFFFFF));
    cairo_fill(cr);
  });
  row->signalHover().connect([row](bool) { row->queue_draw(); });
  auto* bar = Gtk::make_managed<Surface>();
  bar->set_size_request(4, -1);
  bar->setPainter([c](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 2);
    setColour(cr, c);
    cairo_fill(cr);
  });
  row->box().pack_start(*bar, Gtk::PACK_SHRINK);
  auto* col = calVBox(2);
  col->pack_start(*calText(e.title, 14, 600, kWhite, 1), Gtk::PACK_SHRINK);
  col->pack_start(*calText(calendarClosingRowText(left), 12.5, 600, c, 1), Gtk::PACK_SHRINK);
  row->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  // The caller receives the fade wrapper and not the row itself, so margins or packing set on the
  // result apply to the wrapper, while taps and hover stay with the row inside.
  auto* fade = Gtk::make_managed<FadeIn>(std::chrono::milliseconds(240));
  fade->add(*row);
  return fade;
}

// A card of the narrow "Fecha essa semana" row.
Gtk::Widget* calClosingCard(const CalendarEvent& e, std::function<void()> onTap) {
  const int64_t left = e.daysUntilEnd();
  const Color c = calendarClosingUrgent(left) ? kRed : kOrange;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
  card->set_name("calendar-closing-card");
  // The size request is a minimum shared by all cards, so a one-line title and a three-line title
  // still give cards of the same base size in the horizontal strip.
  card->set_size_request(210, 132);
  card->setPadding(EdgeInsets{14, 14, 14, 14});
  card->setHoverable(true);
  card->setOnTap(std::move(onTap));
  card->setPainter([c, card](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 18);
    setColour(cr, card->hovered() ? palette::kTile : kSurface);
    cairo_fill_preserve(cr);
    setColour(cr, c.withOpacity(0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  card->signalHover().connect([card](bool) { card->queue_draw(); });
  auto* head = calHBox(6);
  head->pack_start(*calGlyph(kCalHourglassIcon, 14, c), Gtk::PACK_SHRINK);
  head->pack_start(*calText(calendarClosingCardText(left), 13, 700, c, 1), Gtk::PACK_SHRINK);
  card->box().pack_start(*head, Gtk::PACK_SHRINK);
  // Falls back to the generic word both when the event has no olympiad and when the olympiad has
  // an empty short name, so this line of the card is not left blank.
  const std::string olympiad =
      e.olympiad && !e.olympiad->shortName.empty() ? e.olympiad->shortName : "Olimpíada";
  card->box().pack_start(*calText(olympiad, 12, 500, kTertiaryText, 1), Gtk::PACK_SHRINK);
  card->box().pack_start(*calText(e.title, 14, 600, kWhite, 3), Gtk::PACK_SHRINK);
  return card;
}

// One optional colour drives both parts. Without it the glyph is grey and the title white; with
// it, as in the orange "Fecha essa semana", both take the given colour.
Gtk::Widget* calHeader(char32_t icon, const std::string& title, std::optional<Color> colour) {
  auto* row = calHBox(8);
  row->set_margin_top(8);
  row->pack_start(*calGlyph(icon, 16, colour.value_or(kSecondaryText)), Gtk::PACK_SHRINK);
  row->pack_start(*calText(title, 17, 700, colour.value_or(kWhite), 1), Gtk::PACK_SHRINK);
  return row;
}

Gtk::ScrolledWindow* calHorizontalScroll(Gtk::Widget& content) {
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  // With vertical scrolling off, the strip has to ask for the full height of its content.
  // Propagating the natural height makes it as tall as its tallest card or chip.
  scroll->set_propagate_natural_height(true);
  scroll->add(content);
  return scroll;
}

// The app bar's refresh control: a button, or the seconds left while a refresh is refused.
class CalRefreshButton : public Surface {
 public:
  explicit CalRefreshButton(CalendarScreen& screen)
      : Surface(Gtk::ORIENTATION_HORIZONTAL), screen_(screen) {
    set_name("calendar-refresh");
    set_size_request(40, 40);
    set_valign(Gtk::ALIGN_CENTER);
    setHoverable(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      // The round highlight would suggest that a tap works, so it is left out during the cooldown,
      // when restyle has removed the tap handler.
      if (!hovered() || cooldown_ > 0) return;
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      setColour(cr, kWhite.withOpacity(0.08));
      cairo_fill(cr);
    });
    signalHover().connect([this](bool) { queue_draw(); });
    OverlayHost::attachTooltip(*this, "Atualizar");
    // The button follows the controller by itself, apart from the screen's own rebuilds, because
    // the app bar is built once and is not part of the body that rebuild replaces.
    watch_ = screen_.controller().addListener([this] { restyle(); });
    restyle();
  }

 private:
  void restyle() {
    // Values below zero count as zero, so a cooldown that reads -1 and later -5 is the same state
    // and does not cause the content to be rebuilt.
    const int64_t cooldown = std::max<int64_t>(0, screen_.controller().refreshCooldown());
    // The controller notifies for many reasons, and most leave this number alone. built_ is needed
    // because cooldown_ starts at 0: without it, a first call with no cooldown would look
    // unchanged and the button would stay empty.
    if (built_ && cooldown == cooldown_) return;
    built_ = true;
    cooldown_ = cooldown;
    for (auto* c : box().get_children()) box().remove(*c);
    Gtk::Widget* content;
    if (cooldown >= 1) {
      content = calText(std::to_string(cooldown) + "s", 13, 700, kTertiaryText, 1);
      // An empty handler replaces the refresh handler, so a tap on "12s" does nothing. Once the
      // cooldown reads 0, the other branch puts the icon and the handler back.
      setOnTap({});
    } else {
      content = Gtk::make_managed<GlyphIcon>(kCalRefreshIcon, 20, kWhite);
      setOnTap([this] { spawn(screen_.onRefresh()); });
    }
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }
  CalendarScreen& screen_;
  Subscription watch_;
  bool built_ = false;
  int64_t cooldown_ = 0;
};

// Makes a fixed 40 by 40 button whose content does not change. The two app bar buttons that swap
// their content, refresh and PDF, are classes of their own because they need state between
// restyles.
Surface* calBarButton(const char* name, char32_t icon, const std::string& tooltip,
                      std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
  b->set_name(name);
  b->set_size_request(40, 40);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setHoverable(true);
  b->setPainter([b](cairo_t* cr, double w, double h) {
    if (!b->hovered()) return;
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    setColour(cr, kWhite.withOpacity(0.08));
    cairo_fill(cr);
  });
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  auto* g = Gtk::make_managed<GlyphIcon>(icon, 20, kWhite);
  g->set_halign(Gtk::ALIGN_CENTER);
  g->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*g, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  OverlayHost::attachTooltip(*b, tooltip);
  return b;
}

// The PDF button of the app bar: the scope choice, then a spinner in its place while the PDF is
// made and shown.
class CalPdfButton : public Surface {
 public:
  explicit CalPdfButton(CalendarScreen& screen)
      : Surface(Gtk::ORIENTATION_HORIZONTAL), screen_(screen) {
    set_name("calendar-pdf-button");
    set_size_request(40, 40);
    set_valign(Gtk::ALIGN_CENTER);
    setHoverable(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      if (!hovered() || busy_) return;
      cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
      setColour(cr, kWhite.withOpacity(0.08));
      cairo_fill(cr);
    });
    signalHover().connect([this](bool) { queue_draw(); });
    OverlayHost::attachTooltip(*this, "Baixar em PDF");
    restyle();
  }

 private:
  // Content and tap handler are replaced together according to busy_, so the spinner can't be
  // tapped to start a second PDF. Call it after each change of busy_; the hover painter reads the
  // flag itself.
  void restyle() {
    for (auto* c : box().get_children()) box().remove(*c);
    Gtk::Widget* content;
    if (busy_) {
      auto* spin = Gtk::make_managed<ArcSpinner>(16, 2, kTertiaryText);
      spin->set_size_request(16, 16);
      content = spin;
      setOnTap({});
    } else {
      content = Gtk::make_managed<GlyphIcon>(kCalDownloadIcon, 20, kWhite);
      setOnTap([this] { spawn(onPressed()); });
    }
    content->set_halign(Gtk::ALIGN_CENTER);
    content->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }

  Task<void> onPressed() {
    // Both locals are taken before the first wait. The token tells later whether the button still
    // exists, and the shared pointer keeps the controller object in existence even if the screen
    // goes away meanwhile.
    auto alive = widgetLifetime(*this);
    std::shared_ptr<CalendarController> controller = screen_.sharedController();
    if (!controller->hasEvents()) {
      AppMessage::info(*this, "O calendário ainda não carregou.");
      co_return;
    }
    // Every loaded event, whatever the screen's filters.
    std::vector<CalendarEvent> events = controller->allEvents();
    // The two counts are worked out before the choice opens and feed the option texts. The vector
    // itself is moved away only later, after the choice, so the counts and the PDF describe the
    // same events even if the controller reloads while the user decides.
    std::optional<CalendarPdfScope> scope = co_await showCalendarPdfChoice(
        *this, CalendarPdfService::countFor(events, CalendarPdfScope::all),
        CalendarPdfService::countFor(events, CalendarPdfScope::upcoming));
    // A closed or cancelled choice arrives as an empty scope and ends quietly. busy_ is still
    // false at this point, so leaving here needs no restyle.
    if (!scope || !alive) co_return;
    busy_ = true;
    restyle();
    AppMessageOptions options;
    options.duration = std::chrono::seconds(3);
    AppMessage::info(*this, "Montando o PDF do calendário...", options);
    // The failure is only noted in the handler. Reporting it needs this widget, and that has to
    // wait for the lifetime check below, because the button may have been destroyed while the PDF
    // was being made.
    bool failed = false;
    try {
      co_await CalendarPdfService::generateAndShow(std::move(events), *scope);
    } catch (const std::exception&) {
      failed = true;
    }
    // Must come before the message and the restyle, since both use the button. When the screen was
    // closed during the work, the coroutine ends without reporting anything, even after a failure.
    if (!alive) co_return;
    if (failed) AppMessage::error(*this, "Não foi possível gerar o PDF. Tente novamente.");
    busy_ = false;
    restyle();
  }

  CalendarScreen& screen_;
  bool busy_ = false;
};

// Condenses the list into a short text for comparing one state with another. Id, update time,
// start, end and title length count directly; a change in any other field shows up only through
// updatedAt. The order of the events counts too, so a re-sorted list gives a different digest. The
// hash is meant for comparison within one run and should not be stored.
std::string calEventsDigest(const std::vector<CalendarEvent>& events) {
  std::string out;
  for (const auto& e : events)
    out += e.id + ":" + std::to_string(e.updatedAt.epochMs()) + ":" +
           std::to_string(e.startDate.epochUs()) + ":" + std::to_string(e.endDate.epochUs()) + ":" +
           std::to_string(e.title.size()) + ";";
  return std::to_string(std::hash<std::string>{}(out));
}

}  // namespace

// The controller is made in the initialiser list because the app bar built below already needs it:
// the refresh button subscribes to it and reads its cooldown in its own constructor. The body
// stays an empty box here, to be filled after the first size allocation.
CalendarScreen::CalendarScreen(Router* router, CalendarService* service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      router_(router),
      controller_(std::make_shared<CalendarController>(service)) {
  set_name("calendar-screen");
  get_style_context()->add_class("page");
  CustomAppBarConfig bar;
  bar.title = "Calendário Olímpico";
  bar.featureIcon = kCalFeatureIcon;
  bar.featureColor = kBrandPurple;
  bar.router = router_;
  // The entries are functions that build a widget, not widgets, so the app bar decides when each
  // one is made. They capture the screen, to which the buttons then keep a reference or pointer.
  bar.actions = {
      [this]() -> Gtk::Widget* { return Gtk::make_managed<CalPdfButton>(*this); },
      [this]() -> Gtk::Widget* {
        return calBarButton("calendar-month-button", kCalMonthIcon, "Ver o mês inteiro",
                            [this] { openMonthView(); });
      },
      [this]() -> Gtk::Widget* { return Gtk::make_managed<CalRefreshButton>(*this); },
  };
  pack_start(*Gtk::make_managed<CustomAppBar>(bar), Gtk::PACK_SHRINK);
  body_ = calVBox(0);
  body_->set_vexpand(true);
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  watch_ = controller_->addListener([this] { onControllerChanged(); });
  show_all();
}

// The order matters. The booked rebuild and the subscription go first, so nothing the controller
// does while being disposed can reach a half-destroyed screen. Invalidating the token makes
// waiting coroutines stop when they resume. dispose is called explicitly because the month view or
// a running coroutine may still share the controller and keep the object itself in existence.
CalendarScreen::~CalendarScreen() {
  pendingRebuild_.disconnect();
  watch_.reset();
  lifetime_.invalidate();
  controller_->dispose();
}

// Picks the layout from the width actually received. The rebuild is booked for later instead of
// being done here, because adding and removing children in the middle of an allocation would upset
// the layout pass in progress.
void CalendarScreen::on_size_allocate(Gtk::Allocation& allocation) {
  const bool wide = calendarWideLayout(allocation.get_width());
  if (!sized_ || wide != wide_) {
    sized_ = true;
    wide_ = wide;
    // A signature from bodySignature starts with "wide|" or "narrow|" and so is not empty.
    // Clearing the stored one therefore forces a full rebuild of the body.
    builtBody_.clear();
    scheduleRebuild();
  }
  Gtk::Box::on_size_allocate(allocation);
}

void CalendarScreen::onControllerChanged() {
  scheduleRebuild();
}

// Several changes within one frame lead to one rebuild, since a booking that is still connected is
// left in place. The delay also lets a tap handler finish before the row or chip it belongs to is
// removed from the body.
void CalendarScreen::scheduleRebuild() {
  if (pendingRebuild_.connected()) return;
  pendingRebuild_ = beforeNextFrame([this] { rebuild(); });
}

// Describes what the agenda depends on: the events, both filters and the current day. Anything new
// that changes how the agenda looks has to be added here, or the old widgets stay on show.
std::string CalendarScreen::agendaSignature() const {
  const auto& c = *controller_;
  std::string sig = calEventsDigest(c.events());
  // The type filter is written as its numeric value, with -1 when none is set, which gives for
  // example "|t-1".
  sig += "|t" + std::to_string(c.typeFilter() ? static_cast<int>(*c.typeFilter()) : -1);
  sig += "|o" + c.olympiadFilter().value_or("");
  // A new day changes every count and urgency line.
  const auto today = DateTime::now().fields();
  // Packs the date into one number that differs from day to day. 15 March 2026 gives 2026 * 400 +
  // 3 * 32 + 15 = 810511. The year step is enough: 31 December adds 415 to its year's base, while
  // the next 1 January adds 400 + 33 = 433 to that same base.
  sig += "|d" + std::to_string(today.year * 400 + today.month * 32 + today.day);
  return sig;
}

// Loading and error count only while there are no events. During a refresh with events on screen
// the state stays "ready", so the list is not swapped for a skeleton or an error page.
std::string CalendarScreen::bodySignature() const {
  const auto& c = *controller_;
  std::string state = "ready";
  if (c.isLoading() && !c.hasEvents())
    state = "loading";
  else if (c.error() && !c.hasEvents())
    state = "error";
  // The wide form leaves the agenda out on purpose: rebuild refreshes the rail, agenda and detail
  // inside the existing columns. The narrow form is a single list, so a change to the agenda has
  // to replace the whole body and must be part of its signature.
  if (wide_) return "wide|" + state;
  return "narrow|" + state + (state == "ready" ? "|" + agendaSignature() : "");
}

// Returns the page for loading or error, or null when the normal body should be built. Its
// conditions have to match those in bodySignature; if they drift apart, the state could change
// without the page being replaced.
Gtk::Widget* CalendarScreen::stateView() {
  const auto& c = *controller_;
  if (c.isLoading() && !c.hasEvents()) {
    if (wide_) {
      auto* spin = Gtk::make_managed<ArcSpinner>(36, 3.5, kBrandPurple);
      spin->set_size_request(40, 40);
      spin->set_halign(Gtk::ALIGN_CENTER);
      spin->set_valign(Gtk::ALIGN_CENTER);
      spin->set_vexpand(true);
      spin->set_name("calendar-loading");
      return spin;
    }
    auto* col = calVBox(14);
    col->set_name("calendar-skeleton");
    col->set_border_width(16);
    col->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 170, 20), Gtk::PACK_SHRINK);
    col->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 110, 18), Gtk::PACK_SHRINK);
    for (int i = 0; i < 4; ++i)
      col->pack_start(*Gtk::make_managed<SkeletonBox>(std::nullopt, 120, 22), Gtk::PACK_SHRINK);
    return col;
  }
  if (c.error() && !c.hasEvents())
    return calendarErrorState(*c.error(), [this] { spawn(controller_->refresh()); });
  return nullptr;
}

void CalendarScreen::rebuild() {
  // Clears the booking first, so a change that arrives while this method runs can book another
  // pass instead of being taken as already covered.
  pendingRebuild_.disconnect();
  // Before the first allocation wide_ has no real value, so a notification that comes that early
  // builds nothing. on_size_allocate books the pass that does.
  if (!sized_) return;
  const std::string sig = bodySignature();
  if (sig != builtBody_) {
    builtBody_ = sig;
    const double scrolled = listScroll_ ? listScroll_->get_vadjustment()->get_value() : 0;
    // These pointers refer to widgets inside the body that is about to be removed. They are reset
    // first, and the chosen builder sets those its layout has; the others stay null, which the
    // code below and the fill methods test.
    railHost_ = agendaHost_ = nullptr;
    agendaScroll_ = listScroll_ = nullptr;
    detail_ = nullptr;
    // The new columns start empty, so the stored agenda and detail signatures must go too.
    // Otherwise an unchanged agenda would be taken as already on show and the new columns would
    // stay blank.
    builtAgenda_.clear();
    builtDetail_.clear();
    for (auto* child : body_->get_children()) body_->remove(*child);
    Gtk::Widget* content = stateView();
    if (!content) content = wide_ ? wideBody() : narrowBody();
    body_->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
    body_->show_all();
    if (listScroll_) listScroll_->get_vadjustment()->set_value(scrolled);
  }
  // railHost_ is set by wideBody alone, so this part is skipped on the narrow layout and also on
  // the wide loading and error pages, which have no rail to fill.
  if (wide_ && railHost_) {
    // The opened event is added to the signature because its card is drawn as selected. Opening
    // another event therefore refills the rail and agenda, even though the events and filters are
    // the same.
    const std::string agenda = agendaSignature() + "|open" +
                               (controller_->openedEvent() ? controller_->openedEvent()->id : "");
    if (agenda != builtAgenda_) {
      builtAgenda_ = agenda;
      for (auto* child : railHost_->get_children()) railHost_->remove(*child);
      railHost_->pack_start(*filterRail(), Gtk::PACK_SHRINK);
      railHost_->show_all();
      fillAgenda();
    }
    // Runs on every wide pass, outside the agenda comparison, because showDetail keeps its own key
    // and returns at once when nothing has changed for it.
    showDetail();
  }
}

// Builds just the frame: the rail, the agenda column and the detail panel, all empty. It stores
// pointers to the three hosts, which rebuild fills right after and again later without replacing
// the frame.
Gtk::Widget* CalendarScreen::wideBody() {
  auto* row = calHBox(16);
  row->set_name("calendar-wide");
  row->set_border_width(16);
  auto* rail = calPanel();
  rail->set_size_request(268, -1);
  auto* railScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With horizontal scrolling off, the rail's content can't be pushed sideways out of view; a long
  // list of filters scrolls vertically instead.
  railScroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  railScroll->set_vexpand(true);
  railHost_ = calVBox(0);
  railHost_->set_border_width(14);
  railScroll->add(*railHost_);
  rail->box().pack_start(*railScroll, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*rail, Gtk::PACK_SHRINK);

  auto* columns = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{5, 4}, 16);
  columns->set_hexpand(true);
  agendaHost_ = calVBox(12);
  agendaHost_->set_name("calendar-agenda");
  columns->append(*agendaHost_);
  auto* detailPanel = calPanel();
  detailPanel->set_name("calendar-detail-column");
  detail_ = Gtk::make_managed<CrossFade>(std::chrono::milliseconds(220));
  detail_->set_vexpand(true);
  detailPanel->box().pack_start(*detail_, Gtk::PACK_EXPAND_WIDGET);
  columns->append(*detailPanel);
  row->pack_start(*columns, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Built anew on each agenda change, so selection marks, counts and the "limpar" link are read once
// from the controller and need no updating of their own.
Gtk::Widget* CalendarScreen::filterRail() {
  auto& c = *controller_;
  auto* col = calVBox(4);
  col->set_name("calendar-filter-rail");
  auto* head = calHBox(8);
  head->set_margin_bottom(6);
  head->pack_start(*calText("Filtros", 16, 700, kWhite, 1), Gtk::PACK_EXPAND_WIDGET);
  if (c.typeFilter() || c.olympiadFilter()) {
    auto* clear = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
    clear->set_name("calendar-rail-clear");
    clear->setPadding(EdgeInsets{8, 3, 8, 3});
    clear->setHoverable(true);
    clear->box().pack_start(*calText("limpar", 12.5, 600, kAccentGold, 1), Gtk::PACK_SHRINK);
    clear->setOnTap([this] { controller_->clearFilters(); });
    head->pack_start(*clear, Gtk::PACK_SHRINK);
  }
  col->pack_start(*head, Gtk::PACK_SHRINK);
  auto caption = [&](const char* text) {
    auto* l = calText(text, 10.5, 700, kTertiaryText, 1);
    l->set_margin_top(10);
    l->set_margin_bottom(4);
    l->set_margin_start(4);
    col->pack_start(*l, Gtk::PACK_SHRINK);
  };
  caption("TIPO DE EVENTO");
  for (const auto& entry : calendarFilterRailTypes(c)) {
    if (!entry.type) {
      // The handler asks for the current type filter when it is tapped, not when the row is built,
      // and hands that value back to toggleFilter. "Todas" below does the same with the olympiad
      // filter.
      col->pack_start(*calendarRailRow(
                          "Tudo", entry.count.value_or(0), entry.selected,
                          [this] { controller_->toggleFilter(controller_->typeFilter()); },
                          std::nullopt, std::nullopt),
                      Gtk::PACK_SHRINK);
      continue;
    }
    const auto& look = calendarTypeLook(*entry.type);
    // The handler needs its own copy, since the loop entry is gone long before the row is tapped.
    // The olympiad rows copy their id for the same reason.
    const CalendarEventType t = *entry.type;
    col->pack_start(*calendarRailRow(
                        look.plural, entry.count.value_or(0), entry.selected,
                        [this, t] { controller_->toggleFilter(t); }, look.colour, look.icon),
                    Gtk::PACK_SHRINK);
  }
  const auto olympiads = calendarOlympiadRail(c);
  const auto& options = olympiads.options;
  // With a single olympiad, choosing it or "Todas" would offer no real choice, so the section
  // appears from two options on. narrowBody applies the same limit.
  if (options.size() > 1) {
    caption("OLIMPÍADA");
    col->pack_start(*calendarRailRow(
                        "Todas", olympiads.all, !c.olympiadFilter(),
                        [this] { controller_->toggleOlympiad(controller_->olympiadFilter()); },
                        std::nullopt, std::nullopt),
                    Gtk::PACK_SHRINK);
    for (const auto& o : options) {
      const std::string id = o.olympiad.id;
      col->pack_start(*calendarRailRow(
                          o.olympiad.shortName, o.count, c.olympiadFilter() == id,
                          [this, id] { controller_->toggleOlympiad(id); }, std::nullopt,
                          std::nullopt, o.olympiad.name),
                      Gtk::PACK_SHRINK);
    }
  }
  return col;
}

// Empties the column and builds it again: the countdown card if there is one, the summary line,
// then the panel with the list or the no-match notice. The frame around it, including the detail
// column, is not touched.
void CalendarScreen::fillAgenda() {
  if (!agendaHost_) return;
  auto& c = *controller_;
  const double scrolled = agendaScroll_ ? agendaScroll_->get_vadjustment()->get_value() : 0;
  for (auto* child : agendaHost_->get_children()) agendaHost_->remove(*child);
  agendaScroll_ = nullptr;
  auto featured = c.nextExam();
  // An exam takes precedence for the countdown even when another kind of event comes sooner; the
  // next event of any kind is the fallback. With neither, the card is left out and the summary
  // moves up.
  if (!featured) featured = c.nextEvent();
  if (featured) {
    const CalendarEvent e = *featured;
    agendaHost_->pack_start(*Gtk::make_managed<CalendarLiveCountdown>(
                                e, [this, e] { controller_->openEvent(e); }, false),
                            Gtk::PACK_SHRINK);
  }
  auto* summary = calText(calendarAgendaSummary(c), 13.5, 500, kSecondaryText, 1);
  summary->set_name("calendar-summary");
  summary->set_margin_start(4);
  agendaHost_->pack_start(*summary, Gtk::PACK_SHRINK);
  auto* panel = calPanel();
  panel->set_vexpand(true);
  const auto upcoming = c.upcomingEvents();
  if (upcoming.empty()) {
    panel->box().pack_start(*calNoMatch([this] { controller_->clearFilters(); }, false),
                            Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_vexpand(true);
    auto* list = calVBox(10);
    list->set_name("calendar-agenda-list");
    list->set_border_width(14);
    const std::string opened = c.openedEvent() ? c.openedEvent()->id : "";
    for (size_t i = 0; i < upcoming.size(); ++i) {
      const CalendarEvent e = upcoming[i];
      // Each event is compared with its neighbour only, so this relies on the list being in date
      // order. Starts on 30 March, 2 April and 9 April give headings before the first and second;
      // out of order, a month's heading would be repeated.
      if (i == 0 || calOtherMonth(upcoming[i - 1], e))
        list->pack_start(*calMonthLabel(e.startDate), Gtk::PACK_SHRINK);
      // agendaLooks_ belongs to the screen and so outlives the cards, which are replaced on each
      // refill. Each card receives a pointer to it along with its own copy of the event for the
      // tap.
      list->pack_start(
          *Gtk::make_managed<CalendarEventCard>(
              e, [this, e] { controller_->openEvent(e); }, e.id == opened, &agendaLooks_),
          Gtk::PACK_SHRINK);
    }
    scroll->add(*list);
    agendaScroll_ = scroll;
    panel->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  }
  agendaHost_->pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
  agendaHost_->show_all();
  if (agendaScroll_) agendaScroll_->get_vadjustment()->set_value(scrolled);
}

void CalendarScreen::showDetail() {
  if (!detail_) return;
  auto& c = *controller_;
  // The key says which page is on show. With an event open it is just the event's id, so filter
  // changes leave that page and its scroll position alone. With none open it includes the agenda
  // signature, so the list of closing registrations follows the data and the day.
  const std::string key =
      c.openedEvent() ? "event:" + c.openedEvent()->id
                      : "idle:" + std::to_string(c.openInscriptions().size()) + agendaSignature();
  if (key == builtDetail_) return;
  builtDetail_ = key;
  Gtk::Widget* content;
  if (c.openedEvent()) {
    const CalendarEvent e = *c.openedEvent();
    content = calendarEventDetailPanel(
        e, [this] { controller_->closeEvent(); }, c.isNotificationEnabled(e.id));
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* col = calVBox(10);
    col->set_name("calendar-detail-idle");
    col->set_border_width(24);
    auto* icon = calGlyph(kCalPointerIcon, 30, kTertiaryText);
    icon->set_halign(Gtk::ALIGN_START);
    col->pack_start(*icon, Gtk::PACK_SHRINK);
    col->pack_start(*calText("Clica num evento", 18, 700, kWhite, 1), Gtk::PACK_SHRINK);
    col->pack_start(*calText("O detalhe abre aqui, sem cobrir a lista.", 13.5, 400, kSecondaryText),
                    Gtk::PACK_SHRINK);
    // The hairline, headline and rows come and go together: without a result here the page ends
    // after the two lines of guidance.
    if (const auto open = calendarIdleInscriptions(c)) {
      auto* rule = calHairline();
      rule->set_margin_top(10);
      rule->set_margin_bottom(6);
      col->pack_start(*rule, Gtk::PACK_SHRINK);
      auto* line = calHBox(8);
      line->pack_start(*calGlyph(kCalHourglassIcon, 15, kOrange), Gtk::PACK_SHRINK);
      line->pack_start(*calText(open->headline, 14, 700, kOrange, 1), Gtk::PACK_SHRINK);
      col->pack_start(*line, Gtk::PACK_SHRINK);
      for (const CalendarEvent& e : open->rows)
        col->pack_start(*calClosingRow(e, [this, e] { controller_->openEvent(e); }),
                        Gtk::PACK_SHRINK);
    }
    scroll->add(*col);
    content = scroll;
  }
  content->show_all();
  // Only the page on show and the one fading in are kept.
  for (auto* child : detail_->get_children())
    if (child != detail_->get_visible_child()) detail_->remove(*child);
  detail_->show(*content);
}

// Builds the whole narrow page in one go, because here the countdown, closing strip, filter chips
// and agenda share one scrolling column. Each optional section is left out when it would be empty,
// so no heading stands over nothing.
Gtk::Widget* CalendarScreen::narrowBody() {
  auto& c = *controller_;
  auto* list = calVBox(12);
  list->set_name("calendar-narrow-list");
  list->set_border_width(16);
  auto featured = c.nextExam();
  if (!featured) featured = c.nextEvent();
  if (featured) {
    const CalendarEvent e = *featured;
    // The tap goes through open and not straight to the controller, because on this layout the
    // detail is a separate view over the list and not a column beside it.
    auto* card = Gtk::make_managed<CalendarLiveCountdown>(
        e, [this, e] { open(e); }, true);
    EntranceTiming timing;
    timing.slideFrom = 0.06;
    list->pack_start(*Gtk::make_managed<StagedEntrance>(*card, timing), Gtk::PACK_SHRINK);
  }
  const auto closing = c.openInscriptions();
  if (!closing.empty()) {
    list->pack_start(*calHeader(kCalHourglassIcon, "Fecha essa semana", kOrange), Gtk::PACK_SHRINK);
    auto* row = calHBox(10);
    row->set_margin_bottom(4);
    for (const auto& e : closing)
      row->pack_start(*calClosingCard(e, [this, e] { open(e); }), Gtk::PACK_SHRINK);
    list->pack_start(*calHorizontalScroll(*row), Gtk::PACK_SHRINK);
  }
  list->pack_start(*calHeader(kCalDatesIcon, "A agenda inteira", std::nullopt), Gtk::PACK_SHRINK);
  const auto typeRail = calendarTypeRail(c);
  if (!typeRail.empty()) {
    auto* chips = calHBox(8);
    chips->set_name("calendar-type-rail");
    chips->set_margin_top(2);
    chips->set_margin_bottom(4);
    chips->set_margin_start(2);
    chips->set_margin_end(2);
    for (const auto& entry : typeRail) {
      if (!entry.type) {
        chips->pack_start(
            *calendarRailChip(
                "Tudo", entry.selected,
                [this] { controller_->toggleFilter(controller_->typeFilter()); }, std::nullopt,
                std::nullopt, std::nullopt, &agendaLooks_, "rail:type:all"),
            Gtk::PACK_SHRINK);
        continue;
      }
      const auto& look = calendarTypeLook(*entry.type);
      const CalendarEventType t = *entry.type;
      chips->pack_start(
          *calendarRailChip(
              look.plural, entry.selected, [this, t] { controller_->toggleFilter(t); }, entry.count,
              look.colour, look.icon, &agendaLooks_, std::string("rail:type:") + look.plural),
          Gtk::PACK_SHRINK);
    }
    list->pack_start(*calHorizontalScroll(*chips), Gtk::PACK_SHRINK);
  }
  // The result of calendarOlympiadRail is a temporary, so its options are taken as a value. A
  // reference to the member would dangle after this statement.
  const auto options = calendarOlympiadRail(c).options;
  if (options.size() >= 2) {
    auto* chips = calHBox(8);
    chips->set_name("calendar-olympiad-rail");
    chips->set_margin_bottom(4);
    chips->set_margin_start(2);
    chips->set_margin_end(2);
    chips->pack_start(
        *calendarRailChip(
            "Todas", !c.olympiadFilter(),
            [this] { controller_->toggleOlympiad(controller_->olympiadFilter()); }, std::nullopt,
            std::nullopt, std::nullopt, &agendaLooks_, "rail:olympiad:all"),
        Gtk::PACK_SHRINK);
    for (const auto& o : options) {
      const std::string id = o.olympiad.id;
      // The chip's key is built from the olympiad's id, so it stays the same from one rebuild to
      // the next. A count of zero is passed as no count, unlike in the wide rail, which passes the
      // number as it is.
      chips->pack_start(*calendarRailChip(
                            o.olympiad.shortName, c.olympiadFilter() == id,
                            [this, id] { controller_->toggleOlympiad(id); },
                            o.count > 0 ? std::optional<int>(o.count) : std::nullopt, std::nullopt,
                            std::nullopt, &agendaLooks_, "rail:olympiad:" + id),
                        Gtk::PACK_SHRINK);
    }
    list->pack_start(*calHorizontalScroll(*chips), Gtk::PACK_SHRINK);
  }
  const auto upcoming = c.upcomingEvents();
  if (upcoming.empty()) {
    list->pack_start(*calNoMatch([this] { controller_->clearFilters(); }, true), Gtk::PACK_SHRINK);
  } else {
    for (size_t i = 0; i < upcoming.size(); ++i) {
      const CalendarEvent e = upcoming[i];
      if (i == 0 || calOtherMonth(upcoming[i - 1], e))
        list->pack_start(*calMonthDivider(e.startDate), Gtk::PACK_SHRINK);
      auto* card = Gtk::make_managed<CalendarEventCard>(
          e, [this, e] { open(e); }, false);
      // The first eight cards enter one after another, 40 ms apart, so the last of them, i = 7,
      // starts after 280 ms. Later cards are placed directly; without the limit, card 50 would
      // wait two seconds.
      if (i < 8) {
        EntranceTiming timing;
        timing.delay = std::chrono::milliseconds(40 * static_cast<int>(i));
        timing.slideFrom = 0.08;
        list->pack_start(*Gtk::make_managed<StagedEntrance>(*card, timing), Gtk::PACK_SHRINK);
      } else {
        list->pack_start(*card, Gtk::PACK_SHRINK);
      }
    }
  }
  // The width cap sits inside the scroller. The list stays readable at 760 at most, while the
  // scroller itself keeps the full width of the window.
  auto* capped = Gtk::make_managed<MaxWidthBox>(*list, 760);
  capped->set_halign(Gtk::ALIGN_FILL);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  scroll->add(*capped);
  listScroll_ = scroll;
  // Pulling calls the controller's refresh directly and hands its task to the widget. Only the app
  // bar button goes through onRefresh, so the cooldown warning is tied to that button.
  auto* pull = Gtk::make_managed<PullToRefresh>(
      *scroll, [this] { return controller_->refresh(); }, kAccentGold);
  pull->set_name("calendar-pull");
  pull->setRefreshing(c.isLoading());
  return pull;
}

// The layout is checked at the moment of the tap. wide_ can change one frame before the narrow
// list is replaced, and a tap in between then opens the event in the coming detail column instead
// of over the page.
void CalendarScreen::open(const CalendarEvent& event) {
  if (wide_) {
    controller_->openEvent(event);
    return;
  }
  showCalendarEventDetail(*this, event, controller_->isNotificationEnabled(event.id));
}

void CalendarScreen::openMonthView() {
  // Without events the button does nothing, silently. Otherwise the view receives a share of the
  // controller, so month and screen work on the same state.
  if (!controller_->hasEvents()) return;
  showCalendarMonthView(*this, controller_);
}

Task<void> CalendarScreen::onRefresh() {
  auto alive = lifetime_.observer();
  // The local share keeps the controller usable after the wait even when the screen has been
  // destroyed; controller_ could not be read then, because it belongs to the screen.
  auto controller = controller_;
  co_await controller->refresh();
  // The token is tested first, since the warning is shown over this widget. If 12 seconds are left
  // after the refresh, the message reads "Espera 12s pra atualizar de novo."; with none left
  // nothing is shown.
  if (!alive || controller->refreshCooldown() <= 0) co_return;
  AppMessageOptions options;
  options.title = "Calma aí!";
  AppMessage::warning(
      *this, fmt::format("Espera {}s pra atualizar de novo.", controller->refreshCooldown()),
      options);
}

// The event is taken by value because the coroutine outlives the call: its frame keeps the copy,
// and the type is read again after the wait, when a caller's reference might be gone.
Task<void> CalendarScreen::handleNotificationToggle(CalendarEvent event) {
  auto alive = lifetime_.observer();
  auto controller = controller_;
  const CalendarNotificationToggleResult result = co_await controller->toggleNotification(event);
  if (!alive) co_return;
  const CalendarToast toast = calendarToggleToast(result, event.type);
  AppMessageOptions options;
  options.title = toast.title;
  if (toast.kind == CalendarToast::Kind::warning)
    AppMessage::warning(*this, toast.text, options);
  else
    AppMessage::info(*this, toast.text, options);
}

// The order is part of the behaviour: the sheet shows the options as listed, and the dialog
// preselects the first one that is enabled, so upcoming events are the default. A scope with a
// count of zero stays visible but can't be chosen.
std::vector<CalendarScopeOption> calendarScopeOptions(int allCount, int upcomingCount) {
  return {
      {CalendarPdfScope::upcoming, kCalUpcomingIcon, "Só o que ainda vai acontecer",
       calendarPdfCountText(upcomingCount, "incluindo o que está rolando agora"),
       upcomingCount > 0},
      {CalendarPdfScope::all, kCalAllIcon, "Calendário completo",
       calendarPdfCountText(allCount, "o que já passou sai em cinza"), allCount > 0},
  };
}

namespace {

// The narrow form: tiles that close the sheet with their scope.
Gtk::Widget* calScopeSheet(const std::vector<CalendarScopeOption>& options) {
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 10);
  panel->set_name("calendar-pdf-sheet");
  panel->setPadding(EdgeInsets{20, 10, 20, 28});
  panel->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h + 24, Radii{24, 24, 0, 0});
    setColour(cr, kSurface);
    cairo_fill(cr);
  });
  auto* handle = Gtk::make_managed<Surface>();
  handle->set_size_request(38, 4);
  handle->set_halign(Gtk::ALIGN_CENTER);
  handle->set_margin_bottom(6);
  handle->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 2);
    setColour(cr, palette::kWhiteA40);
    cairo_fill(cr);
  });
  panel->box().pack_start(*handle, Gtk::PACK_SHRINK);
  auto* head = calHBox(10);
  auto* tile = Gtk::make_managed<Surface>();
  tile->set_size_request(34, 34);
  tile->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 10);
    setColour(cr, kBrandPurple.withOpacity(0.18));
    cairo_fill(cr);
  });
  auto* glyph = calGlyph(kCalDownloadIcon, 17, kLightPurple);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  tile->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  head->pack_start(*tile, Gtk::PACK_SHRINK);
  head->pack_start(*calText("Baixar em PDF", 18, 700, kWhite, 1), Gtk::PACK_SHRINK);
  panel->box().pack_start(*head, Gtk::PACK_SHRINK);
  panel->box().pack_start(*calText("O que você quer no PDF?", 13.5, 400, kSecondaryText, 1),
                          Gtk::PACK_SHRINK);
  for (const auto& o : options) {
    auto* t = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    t->set_name("calendar-scope-tile");
    t->setPadding(EdgeInsets{16, 14, 16, 14});
    t->setPainter([t](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 14);
      setColour(cr, t->hovered() ? palette::kTileBorder : kRaisedSurface);
      cairo_fill(cr);
    });
    t->box().pack_start(*calGlyph(o.icon, 20, kLightPurple), Gtk::PACK_SHRINK);
    auto* col = calVBox(2);
    col->pack_start(*calText(o.title, 14.5, 600, kWhite, 1), Gtk::PACK_SHRINK);
    col->pack_start(*calText(o.subtitle, 12, 400, kSecondaryText, 2), Gtk::PACK_SHRINK);
    t->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
    t->box().pack_start(*calGlyph(kCalChevronRight, 16, kTertiaryText), Gtk::PACK_SHRINK);
    // A disabled tile gets neither hover nor tap handler and is dimmed, so it still shows why the
    // scope has nothing to offer but can't close the sheet.
    if (o.enabled) {
      t->setHoverable(true);
      t->signalHover().connect([t](bool) { t->queue_draw(); });
      const CalendarPdfScope scope = o.scope;
      // The value passed here becomes the result of the sheet. It has to be exactly a
      // CalendarPdfScope, since showCalendarPdfChoice looks for that type and treats anything else
      // as a cancelled choice.
      t->setOnTap([t, scope] { OverlayHost::closeModalOf(*t, scope); });
    } else {
      t->set_opacity(0.45);
    }
    panel->box().pack_start(*t, Gtk::PACK_SHRINK);
  }
  panel->show_all();
  return panel;
}

// The wide form: options to pick, then "Gerar PDF".
Gtk::Widget* calScopeDialog(const std::vector<CalendarScopeOption>& options) {
  // The selection outlives this function, so the tap handlers share it through a shared pointer.
  // The two widget pointers in it are plain references into the dialog, which holds those widgets.
  struct State {
    std::vector<CalendarScopeOption> options;
    size_t picked = 0;
    Gtk::Box* list = nullptr;
    Surface* generate = nullptr;
  };
  auto state = std::make_shared<State>();
  state->options = options;
  // The last option is the fallback when none is enabled, and the list must not be empty, or the
  // subtraction would wrap around. With counts of 40 in all and 0 upcoming, the loop skips index 0
  // and picks 1; with both at 0, index 1 stays picked and the generate button is disabled.
  state->picked = options.size() - 1;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].enabled) {
      state->picked = i;
      break;
    }
  state->list = calVBox(8);
  // The refill function sits behind a shared pointer because the options it creates must be able
  // to call it again. They get a weak pointer: a strong one inside the function itself would form
  // a cycle that is never released.
  auto fill = std::make_shared<std::function<void()>>();
  *fill = [state, weak = std::weak_ptr<std::function<void()>>(fill)] {
    for (auto* c : state->list->get_children()) state->list->remove(*c);
    for (size_t i = 0; i < state->options.size(); ++i) {
      const auto& o = state->options[i];
      auto* option =
          Gtk::make_managed<DesktopDialogOption>(o.icon, kBrandPurple, o.title, o.subtitle,
                                                 i == state->picked, o.enabled, [state, i, weak] {
                                                   if (!state->options[i].enabled) return;
                                                   state->picked = i;
                                                   // The refill removes the very option whose handler
                                                   // is running, so it waits for the next frame. The
                                                   // booked call holds a strong pointer, which keeps
                                                   // the function in existence until it has run.
                                                   if (auto f = weak.lock())
                                                     beforeNextFrame([f] { (*f)(); });
                                                 });
      option->set_name("calendar-scope-option");
      state->list->pack_start(*option, Gtk::PACK_SHRINK);
    }
    state->list->show_all();
    if (state->generate) state->generate->setEnabled(state->options[state->picked].enabled);
  };
  auto* cancel = kitButton("Cancelar", KitButtonKind::text, {});
  cancel->setOnTap([cancel] { OverlayHost::closeModalOf(*cancel); });
  auto* generate = kitButton("Gerar PDF", KitButtonKind::filled, {});
  generate->set_name("calendar-pdf-generate");
  generate->setOnTap([generate, state, fill] {
    (void)fill;  // kept alive with the dialog
    // Checks the option again at the moment of the tap, so the dialog can't return a scope without
    // events even if the button were still tappable.
    if (!state->options[state->picked].enabled) return;
    OverlayHost::closeModalOf(*generate, state->options[state->picked].scope);
  });
  // Must be set before the first fill below, which then also sets the button's enabled state. Set
  // afterwards, the button would look usable until the first pick, even with nothing to generate.
  state->generate = generate;
  (*fill)();
  DesktopDialogConfig config;
  config.icon = kCalDownloadIcon;
  config.accent = kBrandPurple;
  config.title = "Baixar em PDF";
  config.subtitle = "O que você quer no PDF?";
  config.child = state->list;
  config.maxWidth = 520;
  config.actions = {cancel, generate};
  auto* dialog = Gtk::make_managed<DesktopDialog>(config);
  dialog->set_name("calendar-pdf-dialog");
  dialog->show_all();
  return dialog;
}

}  // namespace

// Both forms end in the same kind of result, so the caller need not know which one was shown. An
// empty optional means that no scope was chosen, whether the view was closed, cancelled or could
// not be opened.
Task<std::optional<CalendarPdfScope>> showCalendarPdfChoice(Gtk::Widget& context, int allCount,
                                                            int upcomingCount) {
  const auto options = calendarScopeOptions(allCount, upcomingCount);
  PushResult result;
  if (DesktopDialog::applies(context)) {
    // The cast recovers the type hidden by the helper's return type. calScopeDialog returns a
    // DesktopDialog on its single path, which is why the pointer is used without a test; keep it
    // so when changing that helper.
    auto* dialog = dynamic_cast<DesktopDialog*>(calScopeDialog(options));
    result = DesktopDialog::show(context, *dialog);
  } else {
    auto* host = OverlayHost::of(context);
    // Without an overlay host there is nowhere to show the sheet, and the call ends like a
    // cancelled choice instead of waiting for an answer that can't come.
    if (!host) co_return std::nullopt;
    SheetOptions sheetOptions;
    result = host->showSheet(*calScopeSheet(options), sheetOptions);
  }
  std::any value = co_await result;
  // The pointer form of any_cast gives null instead of throwing when the result is empty or of
  // another type. "Cancelar" closes without a value and therefore ends up in the empty return
  // below.
  if (const auto* scope = std::any_cast<CalendarPdfScope>(&value)) co_return *scope;
  co_return std::nullopt;
}

Gtk::Widget* makeCalendarScreen(Router* router) {
  // The screen is managed, so the container it is added to takes ownership and the caller must not
  // delete it.
  return Gtk::make_managed<CalendarScreen>(router);
}

}  // namespace pexaro
