/*
 * Shows queued achievement unlocks one after another as a toast over the page. A change of the
 * queue, or an idle call after construction, reaches onQueue(), which starts the coroutine
 * showNext() for the front entry unless one is already running. That coroutine builds the toast,
 * slides it in, holds it, slides it out, marks it shown and then pops the queue. It can outlive
 * the widget, so it checks a lifetime token after its waits before it touches members.
 */
#include "features/user/achievements/widgets/achievement_unlock_overlay.h"

#include <gtkmm.h>

#include <utility>

#include "core/async/completer.h"
#include "core/log/log.h"
#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/achievements/widgets/emblem_medallion.h"

namespace pexaro {

namespace {

constexpr char32_t kToastTrophyIcon = 0xE373;
constexpr double kToastSlide = 80;

}  // namespace

// Wires the overlay to the app's singletons. The markShown coroutine captures nothing and takes
// its id by value, so it depends on no closure while suspended. The sound is spawned and not
// awaited, so the toast does not wait for it.
AchievementUnlockOverlay::Deps AchievementUnlockOverlay::appDeps() {
  Deps d;
  d.notifier = &AchievementNotifier::instance();
  d.markShown = [](std::string id) -> Task<void> {
    std::vector<std::string> ids;
    ids.push_back(std::move(id));
    co_await AchievementService::instance().markNotificationsShown(std::move(ids));
  };
  d.playSound = [] { spawn(AudioHelper::play("triumph")); };
  return d;
}

AchievementUnlockOverlay::AchievementUnlockOverlay(Gtk::Widget& child, Deps deps)
    : deps_(std::move(deps)) {
  set_name("achievement-unlock-overlay");
  add(child);
  ticks_ = std::make_unique<WidgetTickerProvider>(*this);
  ctrl_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(400));
  ctrl_->signalValue().connect([this] { place(); });
  // The subscription comes after the controller is built, since showing a toast needs it. Without
  // a notifier nothing is watched and the overlay just holds its child.
  if (deps_.notifier) {
    queueWatch_ = deps_.notifier->addListener([this] { onQueue(); });
    // Unlocks queued before the root existed (a hydration at start-up) show as well.
    Glib::signal_idle().connect_once([alive = widgetLifetime(*this), this] {
      if (alive) onQueue();
    });
  }
}

AchievementUnlockOverlay::~AchievementUnlockOverlay() {
  // Dropped before the members go: the animation objects are declared later and so destroyed
  // earlier, and a queue change arriving in between would reach an overlay without them.
  queueWatch_.reset();
}

Gtk::Widget* AchievementUnlockOverlay::toast() const {
  return toast_;
}

double AchievementUnlockOverlay::progress() const {
  return ctrl_->value();
}

// Changes that come while a toast is up are ignored here, and the entries simply wait in the
// queue. The front is passed on without being popped, so a toast that gets cut short is not lost.
void AchievementUnlockOverlay::onQueue() {
  if (showing_ || !deps_.notifier) return;
  const auto& queue = deps_.notifier->value();
  if (queue.empty()) return;
  spawn(showNext(queue.front()));
}

void AchievementUnlockOverlay::buildToast(const Achievement& a) {
  // The previous toast is hidden after its run but kept as a child, so it is removed here.
  // Clearing the pointer keeps place() away from the removed widget.
  if (toast_) {
    Gtk::Container::remove(*toast_);
    toast_ = nullptr;
  }
  // The painters below capture this colour by value, so they do not depend on the achievement once
  // this method returns.
  const Color colour = Color(a.color).withOpacity(1);
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("achievement-toast");
  card->setShadowClip(28);
  card->setPadding(EdgeInsets::symmetric(14, 12));
  card->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(12),
                      BoxShadow{colour.withOpacity(0.25), 20, 0, 4});
    canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 12);
    canvas::setColour(cr, Color(0xFF1E1E2E));  // One-off: the unlock card.
    cairo_fill_preserve(cr);
    canvas::setColour(cr, colour.withOpacity(0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(44, 44);
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->setPainter([colour](cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * G_PI);
    canvas::setColour(cr, colour.withOpacity(0.15));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, colour.withOpacity(0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(achievementGlyph(a.icon), 20, colour);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  card->box().pack_start(*badge, Gtk::PACK_SHRINK);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 1);
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* caption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  caption->pack_start(*Gtk::make_managed<GlyphIcon>(kToastTrophyIcon, 11, palette::kAccentGold),
                      Gtk::PACK_SHRINK);
  caption->pack_start(*styledLabel("Conquista desbloqueada!", {10, 600, palette::kAccentGold, 0.3}),
                      Gtk::PACK_SHRINK);
  column->pack_start(*caption, Gtk::PACK_SHRINK);
  LabelStyle nameStyle{14, 700, palette::kWhite};
  auto* name = styledLabel(a.name, nameStyle);
  name->set_name("achievement-toast-name");
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_single_line_mode(true);
  // With the ellipsis, this keeps a long name from widening the toast: the name takes what the
  // badge and the XP pill leave over.
  name->set_max_width_chars(1);
  name->set_xalign(0);
  column->pack_start(*name, Gtk::PACK_SHRINK);
  if (a.subtitle && !a.subtitle->empty()) {
    auto* sub = styledLabel(*a.subtitle, {11, 400, palette::kTertiaryText});
    sub->set_ellipsize(Pango::ELLIPSIZE_END);
    sub->set_max_width_chars(1);
    sub->set_xalign(0);
    column->pack_start(*sub, Gtk::PACK_SHRINK);
  }
  card->box().pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  auto* pill = Gtk::make_managed<Surface>();
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->setPadding(EdgeInsets::symmetric(10, 4));
  pill->setPainter([colour](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, colour.withOpacity(0.2));
    cairo_fill(cr);
  });
  pill->box().pack_start(*styledLabel("+" + std::to_string(a.xpReward) + " XP", {11, 700, colour}),
                         Gtk::PACK_SHRINK);
  card->box().pack_start(*pill, Gtk::PACK_SHRINK);

  card->set_valign(Gtk::ALIGN_START);
  card->set_halign(Gtk::ALIGN_FILL);
  card->set_margin_start(16);
  card->set_margin_end(16);
  card->set_margin_top(12);
  add_overlay(*card);
  // The toast takes no input: clicks reach the page beneath.
  set_overlay_pass_through(*card, true);
  card->show_all();
  toast_ = card;
  // Applies the controller's current value straight away. Without it, the new card could be drawn
  // in place and opaque before the first animation step.
  place();
}

// Runs on every step of the controller and once for a new toast. At value 0 the card is offset by
// 80 and fully transparent; at 1 the offset is 0 and it is opaque. Before the first toast there is
// nothing to move.
void AchievementUnlockOverlay::place() {
  if (!toast_) return;
  const double v = ctrl_->value();
  toast_->setDrawTransform(1, kToastSlide * (1 - curves::easeOutCubic(v)));
  toast_->set_opacity(curves::easeOut(v));
  toast_->queue_draw();
}

// Turns the controller's completion callback into something a coroutine can await, for either
// direction.
Task<void> AchievementUnlockOverlay::run(bool forward) {
  // Only the controller's callback holds the completer: an overlay destroyed mid-animation
  // drops it, and the wait ends with an error instead of hanging.
  auto done = std::make_shared<Completer<>>();
  Task<void> finished = done->future();
  auto complete = [done] {
    if (!done->isCompleted()) done->complete();
  };
  if (forward)
    ctrl_->forward(0, std::move(complete));
  else
    ctrl_->reverse(std::move(complete));
  // This reference lives in the coroutine's frame, which survives the suspension. If it were kept,
  // the completer could not be dropped with the controller and the wait would not end.
  done.reset();
  co_await std::move(finished);
}

// Takes the achievement by value, because the queue it came from can change while this coroutine
// is suspended.
Task<void> AchievementUnlockOverlay::showNext(Achievement a) {
  auto alive = widgetLifetime(*this);
  // Set before the first wait, so that a queue change during it does not start a second toast.
  showing_ = true;
  // A kit toast takes the same place at the top ("Login realizado com sucesso!" comes with the
  // sign-in that queues the pending unlocks): the unlock waits for it to leave, never under it.
  for (int i = 0; i < 80; ++i) {
    // The host is looked up again on each round. With 80 rounds of 100 ms the wait lasts about 8
    // seconds at most, after which the unlock is shown even if a kit toast is still there.
    OverlayHost* host = OverlayHost::of(*this);
    if (!host || host->toastCount() == 0) break;
    co_await delay(std::chrono::milliseconds(100));
    if (!alive) co_return;
  }
  // Stays set after the toast has left, until the next one replaces it.
  current_ = a;
  buildToast(a);
  try {
    if (deps_.playSound) deps_.playSound();
    co_await run(true);
    if (!alive) co_return;
    // With the default hold, a toast takes 400 ms in, 3000 ms still and 400 ms out, about 3.8
    // seconds.
    co_await delay(deps_.hold);
    if (!alive) co_return;
    co_await run(false);
    if (!alive) co_return;
  } catch (const std::exception& e) {
    // The widget went away while an animation ran: the toast stays queued for the next root.
    debugLog("🏆 AchievementUnlockOverlay: {}", e.what());
    co_return;
  }
  // Cut short above, the toast is neither marked nor popped: the next overlay shows it again.
  AchievementNotifier* notifier = deps_.notifier;
  // Copied to locals, like the notifier, because the overlay may be destroyed while the mark is
  // awaited and its members are then gone.
  auto mark = deps_.markShown;
  if (mark) co_await mark(a.id);
  if (alive) {
    // Cleared before the pop, so that a queue change announced by the pop finds the overlay free
    // for the next entry.
    showing_ = false;
    if (toast_) toast_->hide();
  }
  // Outside the lifetime check: once marked, the achievement leaves the queue even if this overlay
  // is gone, so a later overlay does not repeat it.
  if (notifier) notifier->pop();
}

}  // namespace pexaro
