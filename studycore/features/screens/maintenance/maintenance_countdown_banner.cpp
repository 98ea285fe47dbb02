/*
 * Slides a strip open above the wrapped child while a maintenance window that affects the current
 * page is about to start. Everything goes through refresh(), which the service listener, the
 * navigation listener and two timers call. It asks imminentWindow() for a match, updates the label
 * and revealer, then sets the timer for the next window. State holds the widgets, subscriptions
 * and timers together, so they end with the banner.
 */
#include "features/screens/maintenance/maintenance_countdown_banner.h"

#include <gtkmm/revealer.h>

#include <algorithm>

#include "core/async/timer.h"
#include "core/maintenance/maintenance_service.h"
#include "core/maintenance/maintenance_text.h"
#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "features/screens/maintenance/status_page_kit.h"

namespace pexaro {

using namespace canvas;

namespace {
// In microseconds, like startsAtUs and now(): 300,000,000 is 300 seconds.
constexpr int64_t kLeadUs = 300'000'000;
}

// The revealer and strip are plain members, not managed widgets, so this struct owns them. Members
// die in reverse order, so the timers and subscriptions, whose callbacks use the banner, go before
// the widgets.
struct MaintenanceCountdownBanner::State {
  BannerRouting routing;
  MaintenanceService* service = nullptr;
  Gtk::Revealer revealer;
  Surface strip{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label* label = nullptr;
  Subscription serviceSub, routeSub;
  Timer nextMark;  // the moment the next window enters its last five minutes
  Timer textTick;  // refreshes the relative time while the strip shows
};

MaintenanceCountdownBanner::MaintenanceCountdownBanner(Gtk::Widget& child, BannerRouting routing,
                                                       MaintenanceService* service)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), state_(std::make_unique<State>()) {
  state_->routing = std::move(routing);
  state_->service = service ? service : &MaintenanceService::instance();
  auto& strip = state_->strip;
  strip.set_name("maintenance-banner");
  strip.setPadding(EdgeInsets::symmetric(16, 8));
  strip.setPainter([](cairo_t* cr, double w, double h) {
    // Opaque under the tint: the strip sits outside the page, over the window itself.
    setColour(cr, palette::kPageBackground);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    setColour(cr, palette::kOrange.withOpacity(0.16));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(status_kit::icon::timer, 15, palette::kOrange);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  strip.box().pack_start(*glyph, Gtk::PACK_SHRINK);
  state_->label = status_kit::text("", 13, palette::kWhite, 500);
  strip.box().pack_start(*state_->label, Gtk::PACK_EXPAND_WIDGET);
  state_->revealer.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_DOWN);
  // Worked out once here, so a later change of the motion preference does not alter this revealer.
  state_->revealer.set_transition_duration(static_cast<guint>(
      AppMotion::duration(MotionPreferences::contextFor(nullptr), std::chrono::milliseconds(220))
          .count()));
  state_->revealer.add(strip);
  pack_start(state_->revealer, Gtk::PACK_SHRINK);
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  state_->serviceSub = state_->service->addListener([this] { refresh(); });
  // Without a notifier, navigation alone does not update the strip; the service listener and the
  // timers still do.
  if (state_->routing.changes)
    state_->routeSub = state_->routing.changes->addListener([this] { refresh(); });
  show_all();
  // Sets the first state without waiting for a notification. The label must exist by now, because
  // refresh() writes to it.
  refresh();
}

// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
MaintenanceCountdownBanner::~MaintenanceCountdownBanner() = default;

// Takes windows that have not started and are at most kLeadUs away. For a start at 10:05:00,
// 10:00:00 exactly already matches, since the difference equals kLeadUs, while at 10:05:00 the
// window no longer counts as upcoming. Returns nothing while the service has no status.
std::optional<MaintenanceWindow> MaintenanceCountdownBanner::imminentWindow() const {
  auto& s = *state_->service;
  const auto& status = s.status();
  if (!status) return std::nullopt;
  std::string location = state_->routing.location ? state_->routing.location() : "/";
  // A prefix test: the maintenance page and the paths below it never get the strip.
  if (location.rfind("/manutencao", 0) == 0) return std::nullopt;
  std::optional<MaintenanceFeature> feature;
  if (state_->routing.featureForLocation) feature = state_->routing.featureForLocation(location);
  int64_t now = s.now();
  for (const auto& w : status->allWindows()) {
    if (!(now < w.startsAtUs) || w.startsAtUs - now > kLeadUs) continue;
    // A full window matches on any remaining page, even one without a feature; a partial window
    // must list the page's feature.
    if (status->isFullWindow(w)) return w;
    if (!feature) continue;
    auto fs = status->featuresOf(w);
    if (std::find(fs.begin(), fs.end(), *feature) != fs.end()) return w;
  }
  return std::nullopt;
}

// Reports the state asked for, so it is already true while the strip is still sliding open.
bool MaintenanceCountdownBanner::showingStrip() const {
  return state_->revealer.get_reveal_child();
}

// The text stays after the strip closes, so check showingStrip() to know whether it is on screen.
std::string MaintenanceCountdownBanner::stripText() const {
  return state_->label->get_text();
}

void MaintenanceCountdownBanner::refresh() {
  auto window = imminentWindow();
  auto& s = *state_->service;
  if (window) {
    state_->label->set_text("Manutenção " +
                            maintenance_text::relative(window->startsAtUs - s.now()) +
                            ". Termine o que está fazendo.");
    // refresh() also runs from this tick and from the listeners. Starting the timer just when it
    // is idle keeps its 20-second rhythm. The tick also closes the strip once the window has
    // started, up to 20 seconds late.
    if (!state_->textTick.isActive())
      state_->textTick.startPeriodic(std::chrono::seconds(20), [this] { refresh(); });
  } else {
    state_->textTick.cancel();
  }
  state_->revealer.set_reveal_child(window.has_value());

  // Wake up when the next window crosses its five-minute mark.
  state_->nextMark.cancel();
  if (const auto& status = s.status()) {
    int64_t now = s.now();
    std::optional<int64_t> next;
    for (const auto& w : status->allWindows()) {
      int64_t mark = w.startsAtUs - kLeadUs;
      // Windows already inside their last five minutes have a mark in the past and are skipped
      // here; textTick covers them if they match the page.
      if (mark > now && (!next || mark < *next)) next = mark;
    }
    if (next)
      state_->nextMark.start(std::chrono::milliseconds((*next - now) / 1000 + 1),
                             [this] { refresh(); });
  }
}

}  // namespace pexaro
