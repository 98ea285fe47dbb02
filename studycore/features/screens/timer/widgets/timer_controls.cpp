/*
 * Shows the timer's buttons, mode switch and topic banner as views of TimerController.
 * TimerControls listens to the controller and to its elapsed seconds, and each notice runs
 * refresh(), which replaces the button row only when its buttons must differ and then updates the
 * hint. Presses pass through runGuarded() to the controller or to the caller's actions, and the
 * controller's next notice brings the new look. TimerModeSelector adds no listener, so whoever
 * owns it has to call refresh() when the state or mode changes. StudyTopicBanner is built once
 * from its arguments.
 */
#include "features/screens/timer/widgets/timer_controls.h"

#include <any>

#include "core/async/task.h"
#include "core/theme/app_theme.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace pexaro {

namespace timer_controls_detail {

constexpr char32_t kPlay = 0xE13C, kPause = 0xE12E, kCheck = 0xE06C, kClock = 0xE087;
constexpr char32_t kWarning = 0xE193, kStopwatch = 0xE1E0, kPomodoro = 0xE03A;
constexpr char32_t kGoal = 0xE4A5, kLock = 0xE10B, kClose = 0xE1B2;

Gtk::Label* label(const std::string& text, double size, int weight, Color colour,
                  bool ellipsize = false) {
  LabelStyle s;
  s.size = size;
  s.weight = weight;
  s.colour = colour;
  s.ellipsize = ellipsize;
  return styledLabel(text, s);
}

}  // namespace timer_controls_detail

using namespace timer_controls_detail;

// The controller is held by reference and must outlive the widget. refresh() comes last because it
// uses `discard_` and the hint, which have to exist by then.
TimerControls::TimerControls(TimerController& controller, TimerControlsActions actions,
                             bool desktop)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      actions_(std::move(actions)),
      desktop_(desktop) {
  set_name("timer-controls");
  row_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(row_, false, false);
  under_.set_halign(Gtk::ALIGN_CENTER);
  hint_.set_spacing(6);
  hint_.pack_start(*Gtk::make_managed<GlyphIcon>(kClock, 13, palette::kTertiaryText), false, false);
  hintText_.set_name("timer-minimum-hint");
  applyLabelStyle(hintText_, LabelStyle{11.5, 400, palette::kTertiaryText});
  hint_.pack_start(hintText_, false, false);
  hint_.set_halign(Gtk::ALIGN_CENTER);
  hint_.set_margin_bottom(4);
  under_.pack_start(hint_, false, false);
  discard_ = Gtk::make_managed<Surface>();
  auto* link = label("Descartar", 12.5, 400, palette::kTertiaryText);
  link->set_markup("<u>Descartar</u>");
  discard_->box().pack_start(*link, false, false);
  discard_->setPadding({8, 4, 8, 4});
  discard_->setOnTap([this] { spawn(discard()); });
  discard_->setCursorName("pointer");
  discard_->set_halign(Gtk::ALIGN_CENTER);
  discard_->set_name("timer-discard");
  under_.pack_start(*discard_, false, false);
  under_.set_margin_top(10);
  pack_start(under_, false, false);
  // Keeps a show_all() on a parent from revealing the hint and the discard link while the timer is
  // idle; refresh() alone decides when they show.
  under_.set_no_show_all(true);
  // The seconds drive the hint and let the finish button appear in the middle of a run; the second
  // listener catches changes such as a pause, which need no new second.
  elapsedSub_ = controller_.elapsedSecondsNotifier().addListener([this] { refresh(); });
  controllerSub_ = controller_.addListener([this] { refresh(); });
  refresh();
}

// Makes a button whose look is fixed by `primary`. The action is a coroutine, so a press starts it
// and returns at once.
Surface* TimerControls::button(const std::string& key, char32_t icon, const std::string& text,
                               bool primary, std::function<Task<void>()> action) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(key);
  b->setPadding({22, 12, 22, 12});
  Color fg = primary ? palette::kWhite : palette::kAccentGold;
  b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 18, fg), false, false);
  b->box().pack_start(*label(text, 15, 600, fg), false, false);
  b->box().set_halign(Gtk::ALIGN_CENTER);
  if (desktop_) b->set_size_request(176, -1);
  b->setHoverable(true);
  // Hover adds 0.08 to the fill's opacity: 0.92 becomes 1.0 on the main button and 0.06 becomes
  // 0.14 on the outlined one.
  b->setPainter([b, primary](cairo_t* cr, double w, double h) {
    double lift = b->hovered() ? 0.08 : 0;
    if (primary)
      canvas::borderedRect(cr, w, h, 14, palette::kBrandPurple.withOpacity(0.92 + lift),
                           Color(0xFF9D5BB5));  // One-off: the button's lit end.
    else
      canvas::borderedRect(cr, w, h, 14, palette::kAccentGold.withOpacity(0.06 + lift),
                           palette::kAccentGold.withOpacity(0.7));
  });
  // One flag for each button, shared by all its presses. A button made later by refresh() starts
  // with its own flag and is free to be pressed.
  auto busy = std::make_shared<bool>(false);
  b->setOnTap([b, action = std::move(action), busy] { spawn(runGuarded(b, action, busy)); });
  b->setCursorName("pointer");
  return b;
}

// Static, with the action and the flag passed by value, so the coroutine frame owns both. A pause
// or resume makes refresh() delete the button and its tap handler while the action is still
// running.
Task<void> TimerControls::runGuarded(Surface* button, std::function<Task<void>()> action,
                                     std::shared_ptr<bool> busy) {
  // A second press while the first one's action runs is ignored.
  if (*busy) co_return;
  *busy = true;
  auto alive = widgetLifetime(*button);
  try {
    co_await action();
  } catch (...) {
    *busy = false;
    // The flag is cleared before the error goes on, so a failed action can be tried again.
    throw;
  }
  if (alive) *busy = false;
}

// Runs on every notice, the elapsed seconds included. The first half is skipped unless the buttons
// change; the second half, for the hint and the discard link, runs each time the timer is not
// idle.
void TimerControls::refresh() {
  auto& c = controller_;
  const TimerState state = c.state();
  std::string key = state == TimerState::idle      ? "primary-start"
                    : state == TimerState::running ? "primary-pause"
                                                   : "primary-resume";
  const bool showFinish = state != TimerState::idle && c.hasMinimumTime();
  // Without this test each second would replace the buttons, drop hover and focus and replay the
  // entrance animation. `primaryKey_` starts empty, so the first call builds the row.
  if (key != primaryKey_ || showFinish != finishShown_) {
    // Space started or paused the run from the main button: the new one takes the keys back.
    const bool hadKeys = primary_ && primary_->is_focus();
    // The focus was read above because this loop deletes the old buttons. Both pointers are then
    // cleared so that the public getters cannot return a deleted widget.
    for (auto* child : row_.get_children()) row_.remove(*child), delete child;
    primary_ = nullptr;
    finish_ = nullptr;
    // The lambdas below are coroutines, whose captures live in the closure and not in the
    // coroutine frame. runGuarded() holds its own copy of the closure through the await, so `self`
    // stays readable after the button is gone.
    auto* self = this;
    if (state == TimerState::idle)
      primary_ = button(key, kPlay, "Iniciar", true,
                        [self]() -> Task<void> { co_await self->actions_.start(); });
    else if (state == TimerState::running)
      primary_ = button(key, kPause, "Pausar", true, [self]() -> Task<void> {
        self->controller_.pause();
        co_return;
      });
    else
      primary_ = button(key, kPlay, "Retomar", true, [self]() -> Task<void> {
        self->controller_.resume();
        co_return;
      });
    EntranceTiming t;
    t.fade = std::chrono::milliseconds(200);
    t.move = std::chrono::milliseconds(200);
    t.scaleFrom = 0.95;
    row_.pack_start(*Gtk::make_managed<StagedEntrance>(*primary_, t), false, false);
    if (showFinish) {
      finish_ = button("secondary-finish", kCheck, "Concluir", false,
                       [self]() -> Task<void> { co_await self->finish(); });
      auto* e = Gtk::make_managed<StagedEntrance>(*finish_, t);
      // The gap grows with the scale factor and is cut to whole pixels: 1.0 gives 12 and 1.3 gives
      // 15.
      e->set_margin_start(static_cast<int>(12 * responsiveFor(*this).scaleFactor()));
      row_.pack_start(*e, false, false);
    }
    row_.show_all();
    if (hadKeys && primary_->get_can_focus()) primary_->grab_focus();
    primaryKey_ = key;
    finishShown_ = showFinish;
  }
  if (state == TimerState::idle) {
    under_.hide();
    return;
  }
  // In seconds: five minutes for a focus activity, one minute for the rest. For focus, 299 still
  // shows the hint and 300 hides it.
  int64_t minimum = TimerSessionLimits::isFocus(c.selectedActivity()) ? 300 : 60;
  int64_t elapsed = c.elapsedSecondsNotifier().value();
  bool before = elapsed < minimum;
  hintText_.set_text(timer_ui::minimumTimeHint(elapsed, minimum));
  hint_.set_visible(before);
  // A show_all() from above stops at `under_`, so the icon and the text inside the hint have to be
  // shown here.
  if (before) hint_.show_all();
  discard_->show_all();
  under_.show();
}

// The confirmation may stay open longer than this widget lives, so `alive` is tested before
// `controller_` is touched. A "no" leaves the run as it is.
Task<void> TimerControls::finish() {
  auto alive = widgetLifetime(*this);
  bool yes = co_await actions_.confirmStop();
  if (!alive || !yes) co_return;
  controller_.stop();
}

Task<void> TimerControls::discard() {
  // Read once, at the press: the choice to ask and the dialog's subtitle both use this number,
  // even if the clock goes on meanwhile. At 59 seconds the run is dropped without a question; at
  // 60 the dialog opens.
  int64_t elapsed = controller_.elapsedSecondsNotifier().value();
  if (elapsed < 60) {
    controller_.discard();
    co_return;
  }
  auto alive = widgetLifetime(*this);
  CustomDialogConfig config;
  config.icon = kWarning;
  config.iconColor = palette::kErrorRed;
  config.title = "Descartar esta sessão?";
  config.subtitle = timer_ui::discardSubtitle(elapsed);
  config.primaryAction = DialogAction::returning("Descartar", true, 0, true);
  config.secondaryAction = DialogAction::returning("Voltar", false);
  std::any answer = co_await CustomDialog::show(*this, std::move(config));
  if (!alive) co_return;
  // The pointer form of any_cast gives null for an empty answer or another type, so a dialog
  // closed without a choice counts as "Voltar".
  const bool* yes = std::any_cast<bool>(&answer);
  if (yes && *yes) controller_.discard();
}

TimerModeSelector::TimerModeSelector(TimerController& controller)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), controller_(controller) {
  set_name("timer-mode-selector");
  set_homogeneous(true);
  const TimerMode modes[2] = {TimerMode::stopwatch, TimerMode::pomodoro};
  for (int i = 0; i < 2; ++i) {
    auto* tab = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    tab->set_name(i == 0 ? "mode-stopwatch" : "mode-pomodoro");
    tab->setPadding({12, 10, 12, 10});
    tab->box().set_halign(Gtk::ALIGN_CENTER);
    TimerMode mode = modes[i];
    // State and mode are read at the tap, not when the tab was built. The mode can change only
    // while idle, and a tap on the current mode does not run `beforeChange_`.
    tab->setOnTap([this, mode] {
      if (controller_.state() != TimerState::idle || controller_.mode() == mode) return;
      if (beforeChange_) beforeChange_(mode);
      controller_.setMode(mode);
    });
    // Reads the mode at each draw, so the queue_draw() in refresh() is enough to move the purple
    // fill. The other tab paints nothing.
    tab->setPainter([this, mode](cairo_t* cr, double w, double h) {
      if (controller_.mode() != mode) return;
      canvas::boxShadows(cr, 0, 0, w, h, canvas::Radii::all(12), AppTheme::glowPurple());
      canvas::roundedRect(cr, 0, 0, w, h, 12);
      canvas::setColour(cr, palette::kBrandPurple);
      cairo_fill(cr);
    });
    tabs_[i] = tab;
    pack_start(*tab, true, true);
  }
  set_margin_top(0);
  refresh();
}

// Icon and label take their colours when made, so they are replaced; the tabs themselves stay,
// with their tap handlers and painters. Outside idle the faded look and cursor are only a sign, as
// the tap handler does the refusing.
void TimerModeSelector::refresh() {
  const bool enabled = controller_.state() == TimerState::idle;
  const char* names[2] = {"Cronômetro", "Pomodoro"};
  const char32_t icons[2] = {kStopwatch, kPomodoro};
  const TimerMode modes[2] = {TimerMode::stopwatch, TimerMode::pomodoro};
  for (int i = 0; i < 2; ++i) {
    auto* tab = tabs_[i];
    for (auto* child : tab->box().get_children()) tab->box().remove(*child), delete child;
    bool selected = controller_.mode() == modes[i];
    tab->box().pack_start(
        *Gtk::make_managed<GlyphIcon>(icons[i], 17,
                                      selected ? palette::kAccentGold : palette::kSecondaryText),
        false, false);
    tab->box().pack_start(*label(names[i], 14, selected ? 600 : 500,
                                 selected ? palette::kWhite : palette::kSecondaryText, true),
                          false, false);
    tab->box().set_opacity(enabled ? 1.0 : 0.5);
    tab->setCursorName(enabled ? "pointer" : "not-allowed");
    tab->show_all();
    tab->queue_draw();
  }
}

// `locked` swaps the clear button for a lock and leaves out the hint line, but the tap on the
// banner depends on `onChange` alone. A caller that wants no action while locked has to pass it
// empty.
StudyTopicBanner::StudyTopicBanner(const StudyTopicRef& topic, std::function<void()> onChange,
                                   std::function<void()> onClear, bool dense, bool locked)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name(dense ? "study-topic-banner-dense" : "study-topic-banner");
  const Color colour = parseHexColor(topic.colorHex);
  auto* surface = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  surface->setPadding(dense ? EdgeInsets{0, 2, 0, 2} : EdgeInsets{14, 10, 10, 10});
  if (!dense)
    surface->setPainter([colour](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 14, colour.withOpacity(0.12), colour.withOpacity(0.35));
    });
  if (onChange) {
    surface->setOnTap(onChange);
    surface->setCursorName("pointer");
  }
  if (dense) {
    auto* dot = Gtk::make_managed<Gtk::DrawingArea>();
    dot->set_size_request(10, 10);
    dot->set_valign(Gtk::ALIGN_START);
    dot->set_margin_top(6);
    dot->signal_draw().connect([colour](const Cairo::RefPtr<Cairo::Context>& cr) {
      canvas::setColour(cr->cobj(), colour);
      // Centre 5,5 and radius 5 fill the 10 by 10 area requested above.
      cairo_arc(cr->cobj(), 5, 5, 5, 0, 2 * M_PI);
      cairo_fill(cr->cobj());
      return true;
    });
    surface->box().pack_start(*dot, false, false);
    auto* path = label(topic.path(), 13.5, 500, palette::kWhite);
    // The dense banner wraps a long path over up to three lines before cutting it; the full one
    // keeps it on one line.
    path->set_line_wrap(true);
    path->set_lines(3);
    path->set_ellipsize(Pango::ELLIPSIZE_END);
    path->set_xalign(0);
    surface->box().pack_start(*path, true, true);
  } else {
    surface->box().pack_start(*Gtk::make_managed<GlyphIcon>(kGoal, 20, colour), false, false);
    auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    col->pack_start(*label("Estudando pelo ciclo", 11.5, 600, colour), false, false);
    auto* path = label(topic.path(), 14, 500, palette::kWhite, true);
    path->set_name("study-topic-path");
    col->pack_start(*path, false, false);
    surface->box().pack_start(*col, true, true);
  }
  if (locked) {
    auto* lock = Gtk::make_managed<GlyphIcon>(kLock, 16, palette::kTertiaryText);
    lock->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*lock, "Vínculo fixo enquanto o timer roda");
    surface->box().pack_start(*lock, false, false);
  } else if (onClear) {
    auto* close = Gtk::make_managed<Surface>();
    close->set_name("study-topic-clear");
    close->box().pack_start(*Gtk::make_managed<GlyphIcon>(kClose, 16, palette::kSecondaryText));
    close->setPadding(EdgeInsets::all(6));
    close->setOnTap(onClear);
    close->setCursorName("pointer");
    close->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*close, "Remover vínculo");
    surface->box().pack_start(*close, false, false);
  }
  pack_start(*surface, false, false);
  if (dense && !locked && onChange)
    pack_start(*label("Clique para trocar o conteúdo", 11.5, 400, palette::kTertiaryText), false,
               false);
  show_all_children();
}

}  // namespace pexaro
