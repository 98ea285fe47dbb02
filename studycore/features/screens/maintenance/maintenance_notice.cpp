/*
 * Tells the user about the upcoming maintenance window, as a dialog on wide layouts and as a sheet
 * on narrow ones. maybeShow() is a coroutine that filters first: there must be an upcoming window,
 * its remaining time must fall in a notice band, and the tracker must agree to show it. It then
 * marks the notice as shown, builds the same noticeBody() for either form and waits on the result.
 * It yields false when nothing was put on screen.
 */
#include "features/screens/maintenance/maintenance_notice.h"

#include <gtkmm/box.h>

#include "core/maintenance/maintenance_notice_tracker.h"
#include "core/maintenance/maintenance_service.h"
#include "core/maintenance/maintenance_text.h"
#include "core/theme/app_theme.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/announcements/announcements_screen.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace status_kit;
using namespace canvas;

namespace {

// Takes the caller's time instead of reading the clock, so the date range and the relative time
// here agree with the headline.
Gtk::Widget* noticeBody(const MaintenanceWindow& window,
                        const std::vector<MaintenanceFeature>& features, int64_t now) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->pack_start(*text(maintenance_notice::scopeLine(window, features), 14,
                         palette::kSecondaryText, 400, 0, 1.45),
                   Gtk::PACK_SHRINK);
  auto* when = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  when->setPadding(EdgeInsets::all(12));
  when->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 12);
    setColour(cr, palette::kAccentGold.withAlpha(20));
    cairo_fill(cr);
  });
  auto* cal = Gtk::make_managed<GlyphIcon>(icon::calendar, 22, palette::kAccentGold);
  cal->set_valign(Gtk::ALIGN_CENTER);
  when->box().pack_start(*cal, Gtk::PACK_SHRINK);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lines->pack_start(*text(maintenance_text::range(window, now), 15, palette::kWhite, 600),
                    Gtk::PACK_SHRINK);
  lines->pack_start(
      *text("horário de Brasília · " + maintenance_text::relative(window.startsAtUs - now), 12.5,
            palette::kTertiaryText),
      Gtk::PACK_SHRINK);
  when->box().pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  body->pack_start(*when, Gtk::PACK_SHRINK);
  // The announcement text is optional; without it the body ends after the time box.
  if (window.bodyMd) {
    auto* md = announcementMarkdownBody(*window.bodyMd, 14);
    md->set_name("maintenance-notice-body");
    body->pack_start(*md, Gtk::PACK_SHRINK);
  }
  return body;
}

}  // namespace

// Both parameters outlive the first suspension by reference or pointer, not by copy. The context
// is guarded by a lifetime check, but a service passed in must stay alive until the task ends.
Task<bool> MaintenanceNotice::maybeShow(Gtk::Widget& context, MaintenanceService* service) {
  auto& s = service ? *service : MaintenanceService::instance();
  std::vector<std::string> ids;
  if (s.status())
    for (const auto& w : s.status()->allWindows()) ids.push_back(w.id);
  MaintenanceNoticeTracker::prune(ids);
  auto window = s.upcomingWindow();
  if (!window) co_return false;
  auto band = notice_band::forRemaining(window->startsAtUs - s.now());
  if (!band) co_return false;
  // Taken before the first co_await, while the context certainly exists; afterwards the page may
  // have been destroyed.
  auto alive = widgetLifetime(context);
  // So close to the start, the stored status is refreshed first, so that a cancelled or moved
  // window is not announced from old data.
  if (*band == NoticeBand::imminent) {
    try {
      co_await s.refresh(true, true);
    } catch (const std::exception&) {
    }
    // Must come before any further use of context, which windowMetricsOf() and OverlayHost::of()
    // read below.
    if (!alive) co_return false;
    window = s.upcomingWindow();
    // The window is read again because the refresh may have changed it. Any band is enough here,
    // so a window moved further away can still be announced.
    if (!window || !notice_band::forRemaining(window->startsAtUs - s.now())) co_return false;
  }
  // Read after the possible wait, then used for the tracker, headline and body alike, so they all
  // describe the same moment.
  int64_t now = s.now();
  // There is no suspension between this check and the mark below, so another call on the same
  // thread cannot run between them.
  if (!MaintenanceNoticeTracker::shouldShow(*window, now)) co_return false;
  MaintenanceNoticeTracker::markShown(*window, now);  // counts even if the app closes meanwhile
  auto features = s.featuresOf(*window);
  std::string headline = maintenance_notice::headline(*window, now);
  // From 600 upwards the dialog is used; 599 gets the sheet.
  if (windowMetricsOf(context).width >= 600) {
    CustomDialogConfig config;
    config.icon = icon::wrench;
    config.iconColor = palette::kAccentGold;
    config.title = headline;
    config.content = noticeBody(*window, features, now);
    config.primaryAction = DialogAction::closing("Entendi");
    PushResult shown = CustomDialog::show(context, std::move(config));
    co_await shown;
    co_return true;
  }
  auto* host = OverlayHost::of(context);
  if (!host) co_return false;
  auto* sheet = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 14);
  sheet->set_name("maintenance-notice-sheet");
  sheet->set_margin_start(12);
  sheet->set_margin_end(12);
  sheet->set_margin_bottom(12);
  sheet->setPadding(EdgeInsets::all(20));
  sheet->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 20);
    setColour(cr, palette::kSurface);
    cairo_fill(cr);
  });
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*Gtk::make_managed<GlyphIcon>(icon::wrench, 20, palette::kAccentGold),
                   Gtk::PACK_SHRINK);
  head->pack_start(*text(headline, 17, palette::kWhite, 700), Gtk::PACK_EXPAND_WIDGET);
  sheet->box().pack_start(*head, Gtk::PACK_SHRINK);
  sheet->box().pack_start(*noticeBody(*window, features, now), Gtk::PACK_SHRINK);
  auto* ok = primaryButton(
      "Entendi", 0, [sheet] { OverlayHost::closeModalOf(*sheet); }, 48);
  sheet->box().pack_start(*ok, Gtk::PACK_SHRINK);
  SheetOptions options;
  options.barrier = palette::kBlackA59;
  PushResult shown = host->showSheet(*sheet, options);
  // The locals stay in the coroutine frame during this wait, and true is returned once it
  // completes.
  co_await shown;
  co_return true;
}

}  // namespace pexaro
