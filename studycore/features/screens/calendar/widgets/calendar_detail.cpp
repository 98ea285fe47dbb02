/*
 * Builds the view of one calendar event and decides how it is presented. calFillDetail assembles
 * the shared content, from the type tile down to the official link, and its sheet flag picks the
 * denser or the card layout. Wide windows get that content inside calendarEventDetailPanel, in a
 * dialog when opened from here; narrow ones get it in a draggable sheet. The widgets copy what
 * they need from the event, so the caller's event need not outlive the call. Tapping the link
 * checks the address first and then launches it in a coroutine that outlives the tap.
 */
#include "features/screens/calendar/widgets/calendar_detail.h"

#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cmath>

#include "core/async/task.h"
#include "core/theme/app_theme.h"
#include "core/utils/app_message.h"
#include "core/utils/open_url_launcher.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/calendar/widgets/calendar_views.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr const char* kCalLinkFailed = "Não foi possível abrir o link.";

// Runs detached from the tap, so the url is taken by value and lives in the coroutine. The widget
// may be destroyed while openURL is pending; `alive` must be tested before `context` is
// dereferenced, and a failure after that point passes silently.
Task<void> calLaunch(LifetimeObserver alive, Gtk::Widget* context, std::string url) {
  bool failed = false;
  try {
    co_await openURL(url);
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed && alive) AppMessage::error(*context, kCalLinkFailed);
}

// Stage 2 reads "2ª Fase". The corner radius is half the height, which rounds the ends fully at
// whatever height the text needs. The painter captures the colour by value because it runs long
// after this call has returned.
Gtk::Widget* calPhasePill(int64_t stage, Color c) {
  auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  pill->setPadding(EdgeInsets{10, 4, 10, 4});
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->setPainter([c](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, h / 2);
    setColour(cr, c.withOpacity(0.12));
    cairo_fill(cr);
  });
  pill->box().pack_start(
      *calText(std::to_string(stage) + "ª Fase", 12, 600, AppTheme::readableOnDark(c), 1),
      Gtk::PACK_SHRINK);
  return pill;
}

struct CalInfo {
  char32_t icon;
  std::string label, value;
};

// The rows depend on the event: the date and who enrols are constant, the time is left out for an
// all-day event and the duration for a single day. A timed event over three days gives four rows,
// an all-day event on one day gives two.
std::vector<CalInfo> calInfoRows(const CalendarEvent& e) {
  std::vector<CalInfo> rows{{kCalDatesIcon, "Data", calendarDetailDate(e)}};
  if (!e.allDay) rows.push_back({kCalClockIcon, "Horário", calendarDetailTime(e)});
  if (e.isMultiDay())
    rows.push_back({kCalTimerIcon, "Duração", std::to_string(e.durationDays()) + " dias"});
  rows.push_back({e.inscAluno ? kCalStudentIcon : kCalSchoolIcon, "Inscrição por",
                  e.inscAluno ? "Aluno" : "Escola"});
  return rows;
}

// `tinted` is the sheet's look, with the icon on a 34 px coloured tile; the panel's card uses the
// bare icon.
Gtk::Widget* calInfoRow(const CalInfo& info, Color c, bool tinted) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("calendar-info-row");
  Gtk::Widget* icon = Gtk::make_managed<GlyphIcon>(info.icon, 16, AppTheme::readableOnDark(c));
  if (tinted) {
    auto* tile = Gtk::make_managed<Surface>();
    tile->set_size_request(34, 34);
    tile->setPainter([c](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0, 0, w, h, 10);
      setColour(cr, c.withOpacity(0.14));
      cairo_fill(cr);
    });
    icon->set_halign(Gtk::ALIGN_CENTER);
    tile->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
    // From here `icon` means the tile that holds the glyph, so the alignment and packing below
    // serve both looks.
    icon = tile;
  } else {
    icon->set_size_request(20, 20);
  }
  icon->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  col->pack_start(*calText(info.label, 11.5, 500, kTertiaryText, 1), Gtk::PACK_SHRINK);
  col->pack_start(*calText(info.value, 14, 600, kWhite), Gtk::PACK_SHRINK);
  row->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Needs an event whose officialUrl is set, as it is dereferenced without a test; calFillDetail
// checks that before calling.
Gtk::Widget* calOfficialButton(const CalendarEvent& e) {
  const Color c = calendarTypeLook(e.type).colour;
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("calendar-official-button");
  b->setPadding(EdgeInsets{16, 13, 16, 13});
  b->setHoverable(true);
  // The painter asks for the hover state at each draw, so the hover signal has nothing to do but
  // queue a redraw.
  b->setPainter([c, b](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 14);
    setColour(cr, b->hovered() ? Color::lerp(c, kWhite, 0.1) : c);
    cairo_fill(cr);
  });
  b->signalHover().connect([b](bool) { b->queue_draw(); });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_hexpand(true);
  auto* icon = Gtk::make_managed<GlyphIcon>(kCalLinkIcon, 16, kWhite);
  icon->set_size_request(18, 18);
  inner->pack_start(*icon, Gtk::PACK_SHRINK);
  inner->pack_start(*calText("Ver página oficial", 14, 700, kWhite, 1), Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  // Copied for the tap handler, which runs when `e` may be gone.
  const std::string url = *e.officialUrl;
  b->setOnTap([b, url] { openCalendarOfficialPage(*b, url); });
  return b;
}

// The parts the panel and the sheet share, from the header down.
void calFillDetail(Gtk::Box& list, const CalendarEvent& e, bool sheet) {
  const Color c = calendarTypeLook(e.type).colour;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 14);
  header->pack_start(*calendarTypeTile(e.type, 52), Gtk::PACK_SHRINK);
  auto* headCol = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  headCol->set_valign(Gtk::ALIGN_CENTER);
  auto* badges = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  badges->pack_start(*calendarEventBadge(e.type, BadgeSize::medium), Gtk::PACK_SHRINK);
  // An event without a stage, or with stage 0 or less, shows the type badge alone.
  if (e.stage && *e.stage > 0) badges->pack_start(*calPhasePill(*e.stage, c), Gtk::PACK_SHRINK);
  headCol->pack_start(*badges, Gtk::PACK_SHRINK);
  if (e.olympiad) {
    auto* name = calText(e.olympiad->name, 13, 500, kSecondaryText, sheet ? 2 : 1);
    name->set_name("calendar-detail-olympiad");
    headCol->pack_start(*name, Gtk::PACK_SHRINK);
  }
  header->pack_start(*headCol, Gtk::PACK_EXPAND_WIDGET);
  list.pack_start(*header, Gtk::PACK_SHRINK);
  auto* title = calText(e.title, sheet ? 20 : 22, 700, kWhite);
  title->set_name("calendar-detail-title");
  list.pack_start(*title, Gtk::PACK_SHRINK);
  // The banner is null for events that have no countdown to show, and then takes no space in the
  // list.
  if (auto* banner = calendarCountdownBanner(e)) list.pack_start(*banner, Gtk::PACK_SHRINK);
  list.pack_start(*calendarMetaChipsView(e), Gtk::PACK_SHRINK);

  const auto rows = calInfoRows(e);
  // The same rows in two layouts: the sheet lists them openly and closes with a rule, the panel
  // puts them in a bordered card with dividers.
  if (sheet) {
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    for (const auto& r : rows) col->pack_start(*calInfoRow(r, c, true), Gtk::PACK_SHRINK);
    list.pack_start(*col, Gtk::PACK_SHRINK);
    auto* rule = Gtk::make_managed<Surface>();
    rule->set_size_request(-1, 1);
    rule->setPainter([](cairo_t* cr, double w, double h) {
      cairo_rectangle(cr, 0, 0, w, h);
      setColour(cr, kRaisedSurface);
      cairo_fill(cr);
    });
    list.pack_start(*rule, Gtk::PACK_SHRINK);
  } else {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card->set_name("calendar-info-card");
    card->setPadding(EdgeInsets{16, 6, 16, 6});
    card->setPainter([](cairo_t* cr, double w, double h) {
      // The half-pixel inset centres the 1 px border on whole pixels. Drawn at 0 it would straddle
      // two pixels, look blurred and lose its outer half at the widget's edge.
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
      setColour(cr, palette::kGrey20);
      // Keeps the path, which the stroke below uses again for the border.
      cairo_fill_preserve(cr);
      setColour(cr, kRaisedSurface);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    for (size_t i = 0; i < rows.size(); ++i) {
      // Dividers go between rows, none above the first: four rows get three.
      if (i > 0) {
        auto* divider = Gtk::make_managed<Surface>();
        divider->set_size_request(-1, 1);
        divider->setPainter([](cairo_t* cr, double w, double h) {
          cairo_rectangle(cr, 0, 0, w, h);
          setColour(cr, kRaisedSurface);
          cairo_fill(cr);
        });
        card->box().pack_start(*divider, Gtk::PACK_SHRINK);
      }
      auto* r = calInfoRow(rows[i], c, false);
      r->set_margin_top(10);
      r->set_margin_bottom(10);
      card->box().pack_start(*r, Gtk::PACK_SHRINK);
    }
    list.pack_start(*card, Gtk::PACK_SHRINK);
  }
  // A missing description and an empty one are treated alike, so the heading never stands over
  // nothing.
  if (e.description && !e.description->empty()) {
    auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    section->pack_start(*calText("Descrição", 12, 700, kTertiaryText, 1), Gtk::PACK_SHRINK);
    auto* text = calText(*e.description, 14, 400, Color(0xFFDADADA));  // One-off: the description.
    text->set_name("calendar-detail-description");
    text->set_selectable(true);
    section->pack_start(*text, Gtk::PACK_SHRINK);
    list.pack_start(*section, Gtk::PACK_SHRINK);
  }
  // Guards the dereference in calOfficialButton as well as hiding a button that would lead
  // nowhere.
  if (e.officialUrl && !e.officialUrl->empty())
    list.pack_start(*calOfficialButton(e), Gtk::PACK_SHRINK);
}

// What closing means is up to the caller: the handler is moved into the tap, and the button itself
// touches neither the panel nor the dialog.
Gtk::Widget* calCloseButton(std::function<void()> onClose) {
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("calendar-detail-close");
  close->set_size_request(34, 34);
  close->set_valign(Gtk::ALIGN_CENTER);
  close->setHoverable(true);
  close->setPainter([close](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 10);
    setColour(cr, close->hovered() ? palette::kWhiteA1F : palette::kWhiteA0F);
    cairo_fill(cr);
  });
  close->signalHover().connect([close](bool) { close->queue_draw(); });
  auto* x = Gtk::make_managed<GlyphIcon>(kCalCloseIcon, 16, kSecondaryText);
  x->set_halign(Gtk::ALIGN_CENTER);
  x->set_valign(Gtk::ALIGN_CENTER);
  close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
  close->setOnTap(std::move(onClose));
  OverlayHost::attachTooltip(*close, "Fechar");
  return close;
}

}  // namespace

// A refused address and a failed launch show the same message. The check comes before the spawn,
// so a refused address never reaches openURL.
void openCalendarOfficialPage(Gtk::Widget& context, const std::string& url) {
  if (!calendarWebAddress(url)) {
    AppMessage::error(context, kCalLinkFailed);
    return;
  }
  // The lifetime observer is taken now, while the widget surely exists; calLaunch consults it
  // after its wait.
  spawn(calLaunch(widgetLifetime(context), &context, url));
}

// The bar is packed outside the scroller, so the title and the close button stay in view while the
// facts scroll beneath them.
Gtk::Widget* calendarEventDetailPanel(const CalendarEvent& e, std::function<void()> onClose,
                                      bool /*reminder*/) {
  const Color c = calendarTypeLook(e.type).colour;
  auto* panel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("calendar-detail-panel");
  auto* bar = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  bar->setPadding(EdgeInsets{20, 12, 14, 12});
  bar->setPainter([](cairo_t* cr, double w, double h) {
    // Paints the bottom pixel row alone, as a line between the bar and the content.
    cairo_rectangle(cr, 0, h - 1, w, 1);
    setColour(cr, kRaisedSurface);
    cairo_fill(cr);
  });
  auto* accent = Gtk::make_managed<Surface>();
  accent->set_size_request(4, 18);
  accent->set_valign(Gtk::ALIGN_CENTER);
  accent->setPainter([c](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 2);
    setColour(cr, c);
    cairo_fill(cr);
  });
  bar->box().pack_start(*accent, Gtk::PACK_SHRINK);
  auto* heading = calText("Detalhes do evento", 15, 700, kWhite, 1);
  heading->set_valign(Gtk::ALIGN_CENTER);
  bar->box().pack_start(*heading, Gtk::PACK_EXPAND_WIDGET);
  bar->box().pack_start(*calCloseButton(std::move(onClose)), Gtk::PACK_SHRINK);
  panel->pack_start(*bar, Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // No horizontal scrolling: the content must fit the panel's width and grows downwards instead.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  list->set_border_width(20);
  calFillDetail(*list, e, false);
  scroll->add(*list);
  panel->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  return panel;
}

// Without an overlay host there is nowhere to show the event, and the call does nothing. Otherwise
// DesktopDialog::applies chooses between the dialog and the sheet; one call shows one of them.
void showCalendarEventDetail(Gtk::Widget& context, const CalendarEvent& e, bool reminder) {
  auto* host = OverlayHost::of(context);
  if (!host) return;
  if (DesktopDialog::applies(context)) {
    auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
    card->set_name("calendar-detail-dialog");
    card->setPainter([](cairo_t* cr, double w, double h) {
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 20);
      setColour(cr, kSurface);
      cairo_fill_preserve(cr);
      setColour(cr, kRaisedSurface);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    // The dialog is closed through the card, the very widget handed to showDialog below, so the
    // handler needs no other handle to it.
    card->box().pack_start(*calendarEventDetailPanel(
                               e, [card] { OverlayHost::closeModalOf(*card); }, reminder),
                           Gtk::PACK_EXPAND_WIDGET);
    Gtk::Widget* top = context.get_toplevel();
    const double windowHeight = top ? top->get_allocated_height() : 800;
    // 88 % of the window, held between 360 and 720, then capped so that 48 px of the window
    // remain. A window 1000 high gives 880, held to 720. One 400 high gives 352, raised to 360,
    // and the card then asks for 352. With no toplevel, 800 stands in for the height.
    const int height = static_cast<int>(std::clamp(windowHeight * 0.88, 360.0, 720.0));
    card->set_size_request(-1, std::min(height, static_cast<int>(windowHeight) - 48));
    // GTK 3 widgets start hidden, so the whole tree is shown before the host gets it.
    card->show_all();
    DialogOptions options;
    options.maxWidth = 560;
    options.maxHeight = height;
    host->showDialog(*card, options);
    return;
  }
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  sheet->set_name("calendar-detail-sheet");
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h + 24, Radii{24, 24, 0, 0});
    setColour(cr, kSurface);
    cairo_fill(cr);
  });
  auto* handle = Gtk::make_managed<Surface>();
  handle->set_size_request(38, 4);
  handle->set_halign(Gtk::ALIGN_CENTER);
  handle->set_margin_top(10);
  handle->set_margin_bottom(8);
  handle->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 2);
    setColour(cr, palette::kWhiteA40);
    cairo_fill(cr);
  });
  sheet->box().pack_start(*handle, Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll->set_vexpand(true);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  list->set_margin_start(20);
  list->set_margin_end(20);
  list->set_margin_top(6);
  list->set_margin_bottom(28);
  calFillDetail(*list, e, true);
  scroll->add(*list);
  sheet->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  sheet->show_all();
  // Dragged freely between 35 % and 92 % of the window: stops every 1 % of it, opening at 55 %.
  SheetOptions options;
  options.maxHeightFraction = 0.92;
  // Each stop is a fraction of the tallest sheet, not of the window: 35 % of the window is 35/92,
  // about 0.38, and 92 % is 1. The 92 here must match maxHeightFraction above.
  for (int pct = 35; pct <= 92; ++pct) options.snapPoints.push_back(pct / 92.0);
  // An index into the stops, not a percentage: the list starts at 35, so entry 20 is the 55 %
  // stop. Changing the first stop means changing the 35 here too.
  options.initialSnap = 55 - 35;
  host->showSheet(*sheet, options);
}

}  // namespace pexaro
