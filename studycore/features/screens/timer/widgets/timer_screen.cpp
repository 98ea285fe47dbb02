/*
 * Runs the timer page around one TimerController that the screen owns: taps and keys call the
 * controller, and its notifications come back through onControllerChanged() to refresh the views.
 * rebuild() deletes the whole widget tree and makes the desktop or the narrow layout, so the raw
 * view pointers hold only until the next rebuild and are null where a layout lacks the part.
 * Elapsed seconds feed the stats card, while the cockpit data and live focus seconds feed the
 * rails. A run that ends yields a session entry, which goes through the save dialog or straight to
 * storage. Callbacks and coroutines that wait carry a lifetime observer and test it before they
 * touch the screen again.
 */
#include "features/screens/timer/widgets/timer_screen.h"

#include <any>

#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include "core/async/task.h"
#include "core/log/log.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/theme/palette.h"
#include "core/user/streak_service.h"
#include "core/utils/app_message.h"
#include "core/utils/audio_helper.h"
#include "core/utils/custom_dialog.h"
#include "core/utils/responsive.h"
#include "core/widgets/canvas.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_widgets.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/snapshot_fade.h"
#include "core/widgets/streak_level_up.h"
#include "features/screens/study_cycle/sheets/study_topic_picker_sheet.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/history/widgets/focus_panels.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_service.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/motivational_messages.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_selector.h"
#include "features/screens/timer/widgets/focus_rail.h"
#include "features/screens/timer/widgets/focus_rail_rules.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/widgets/pomodoro_config_panel.h"
#include "features/screens/timer/widgets/timer_controls.h"
#include "features/screens/timer/widgets/timer_dialogs.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_style_sheet.h"
#include "features/screens/timer/widgets/weekly_goal_card.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

namespace timer_screen_detail {

constexpr char32_t kBack = 0xE048, kTimerMark = 0xE1E0, kZen = 0xE112, kZenExit = 0xE11A;
constexpr char32_t kFocus = 0xE29E, kBreak = 0xE096, kFree = 0xE1E7, kTarget = 0xE180;
constexpr char32_t kStopwatch = 0xE1E0, kDayStudied = 0xE0D2, kDayEmpty = 0xE286;
constexpr char32_t kStyle = 0xE1DD;    // palette
constexpr char32_t kCycle = 0xE54A;    // the study cycle's mark
constexpr char32_t kRecords = 0xE178;  // medal
constexpr char32_t kRanking = 0xE373;  // trophy, as on the race's card
constexpr const char* kTimerTourKey = "ftour_timer_icons";
const Color kGoldS{palette::kAccentGold}, kPurpleS{palette::kBrandPurple},
    kGreyS{palette::kSecondaryText};
const Color kMutedS{palette::kTertiaryText}, kLineS{palette::kRaisedSurface};
const Color kScreenBg{0xFF1A1A1A};

Gtk::Label* text(const std::string& s, double size, int weight, Color c) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = c;
  return styledLabel(s, st);
}

// Tells its owner the space it was given, after the layout pass.
class SizeProbe : public Gtk::EventBox {
 public:
  std::function<void(int, int)> onSize;

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    Gtk::EventBox::on_size_allocate(a);
    // The start values of -1 match no real size, so the first allocation is reported. After that a
    // repeated size is dropped, which keeps a callback that changes sizes from calling itself for
    // ever.
    if (a.get_width() == w_ && a.get_height() == h_) return;
    w_ = a.get_width();
    h_ = a.get_height();
    if (onSize) {
      auto cb = onSize;
      // The callback sets sizes and margins, which would upset the layout being worked out now. It
      // therefore gets copies and runs before the next frame.
      int w = w_, h = h_;
      // A rebuilt layout drops this probe and what its callback measures.
      beforeNextFrame([cb, w, h, alive = widgetLifetime(*this)] {
        if (alive) cb(w, h);
      });
    }
  }

 private:
  int w_ = -1, h_ = -1;
};

Gtk::Widget* keyCap(const std::string& key) {
  auto* s = Gtk::make_managed<Surface>();
  s->setPadding({7, 2, 7, 2});
  s->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 6, palette::kTile, palette::kDivider);
  });
  s->box().pack_start(*text(key, 11.5, 600, palette::kGreyE0), false, false);
  return s;
}

Surface* navButton(char32_t icon, const std::string& label, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->setPadding({12, 8, 12, 8});
  b->setHoverable(true);
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 17, kGreyS);
  auto* l = text(label, 13.5, 500, kGreyS);
  b->box().pack_start(*glyph, false, false);
  b->box().pack_start(*l, false, false);
  // The painter and the hover handler use raw pointers to the button and its children. That holds
  // because the button owns both the handlers and the children, so they go together.
  b->setPainter([b](cairo_t* cr, double w, double h) {
    if (!b->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, palette::kTile);
    cairo_fill(cr);
  });
  b->signalHover().connect([glyph, l](bool on) {
    glyph->setColour(on ? palette::kWhite : kGreyS);
    applyLabelStyle(*l, LabelStyle{13.5, 500, on ? palette::kWhite : kGreyS});
  });
  b->setOnTap(std::move(onTap));
  b->setCursorName("pointer");
  return b;
}

// The main button of the controls (start, pause or resume), as built.
Gtk::Widget* primaryIn(Gtk::Widget& from) {
  // Searches depth first and returns the first match. A hidden widget ends its branch, so a
  // primary button inside a hidden box is not found, and the result is null when no visible name
  // starts with "primary-".
  if (!from.get_visible()) return nullptr;
  if (g_str_has_prefix(from.get_name().c_str(), "primary-")) return &from;
  auto* c = dynamic_cast<Gtk::Container*>(&from);
  if (!c) return nullptr;
  for (Gtk::Widget* child : c->get_children())
    if (Gtk::Widget* found = primaryIn(*child)) return found;
  return nullptr;
}

}  // namespace timer_screen_detail

using namespace timer_screen_detail;

TimerScreen::TimerScreen(timer_ui::TimerScreenInputs inputs, Deps deps) : deps_(std::move(deps)) {
  set_name("timer-screen");
  set_can_focus(true);
  passFocusInside(*this);
  add_events(Gdk::KEY_PRESS_MASK);
  TimerController::Inputs in;
  in.activityKey = inputs.activityKey;
  in.studyTopic = inputs.studyTopic;
  in.targetMinutes = inputs.targetMinutes;
  controller_ = std::make_unique<TimerController>(std::move(in));
  // Taken from the controller so that the first comparison in onControllerChanged() starts from
  // the real state and does not see a change that never happened.
  lastState_ = static_cast<int>(controller_->state());
  controllerSub_ = controller_->addListener([this] { onControllerChanged(); });
  auto& cockpit = FocusCockpitService::instance();
  // The listeners are in place before ensure() and load() are called, so a change announced by
  // either reaches the views.
  cockpitSub_ = cockpit.notifier().addListener([this] { refreshCockpitViews(); });
  liveSub_ = controller_->liveFocusSecondsNotifier().addListener([this] { refreshCockpitViews(); });
  cockpit.ensure();
  auto& catalogue = UserActivityService::instance();
  catalogueSub_ = catalogue.addListener([this] { refreshActivityCard(); });
  spawn(catalogue.load());
  override_background_color(Gdk::RGBA(kScreenBg.css()));
  add(root_);
  // Only a change between the two layouts remakes the page; other width changes are left to the
  // size probes inside each layout. `built_` covers the case of a call that comes before the first
  // rebuild().
  widthWatch_ = std::make_unique<WindowWidthWatch>(*this, [this] {
    bool desktop = responsiveFor(*this).isDesktop();
    if (!built_ || desktop != desktop_) rebuild();
  });
  rebuild();
  show_all_children();
}

TimerScreen::~TimerScreen() {
  // The listeners go first: dispose() may still notify, and a notification now would refresh
  // widgets of a screen that is being taken down.
  keyConnection_.disconnect();
  controllerSub_.reset();
  elapsedSub_.reset();
  cockpitSub_.reset();
  liveSub_.reset();
  catalogueSub_.reset();
  if (tour_) tour_->stop();
  // A run that goes on is kept as the snapshot; the next screen restores it.
  controller_->dispose();
}

// Every pointer into the old tree is cleared, and the elapsed-time listener dropped, before the
// tree is deleted, so that nothing called in between reaches a dead widget. The new layout starts
// with empty slots, which the refresh calls at the end fill in. A new view pointer has to be added
// to this list as well.
void TimerScreen::rebuild() {
  built_ = true;
  desktop_ = responsiveFor(*this).isDesktop();
  elapsedSub_.reset();
  face_ = nullptr;
  modeSelector_ = nullptr;
  bannerSlot_ = statsSlot_ = phaseChip_ = hints_ = sidePanel_ = stripSlot_ = nullptr;
  side_ = {};
  zenLine_ = nullptr;
  // With no key stored, the next refreshDesktopChrome() fills the new, empty slot even if the
  // topic is the same as before. Resetting `side_` does the same for the side panel.
  bannerKey_.reset();
  strip_ = nullptr;
  statsText_ = nullptr;
  statsBorder_ = nullptr;
  activityCard_ = nullptr;
  rankingButton_ = historyButton_ = settingsButton_ = nullptr;
  // A tour over the narrow bar's buttons ends with the layout that holds them.
  if (tour_) tour_->stop();
  for (auto* c : root_.get_children()) {
    root_.remove(*c);
    delete c;
  }
  Gtk::Widget* content = desktop_ ? buildDesktop() : buildMobile();
  root_.pack_start(*content, true, true);
  root_.show_all();
  elapsedSub_ = controller_->elapsedSecondsNotifier().addListener([this] { refreshStats(); });
  refreshDesktopChrome();
  refreshStats();
  refreshCockpitViews();
  if (desktop_) grab_focus();
  // `tourChecked_` limits this to the first build, so switching layout or zen mode does not ask
  // again.
  if (!tourChecked_) checkTimerTour();
}

// Returns null without a linked topic. The change and clear callbacks are left empty while a run
// goes on, so the banner is fixed to the state it was built in; that is why bannerKeyNow()
// includes the state and a start or stop makes a new banner.
Gtk::Widget* TimerScreen::buildBanner(bool dense) {
  const auto& topic = controller_->studyTopic();
  if (!topic) return nullptr;
  std::function<void()> onChange, onClear;
  if (controller_->state() == TimerState::idle) {
    onChange = [this] { onChangeStudyTopic(); };
    onClear = [this] {
      // Tested again at the tap, since a run may have begun after the banner was built.
      if (controller_->state() == TimerState::idle) controller_->setStudyTopic(std::nullopt);
    };
  }
  return Gtk::make_managed<StudyTopicBanner>(*topic, onChange, onClear, dense,
                                             controller_->state() != TimerState::idle);
}

void TimerScreen::onChangeStudyTopic() {
  if (controller_->state() != TimerState::idle) return;
  const auto& topic = controller_->studyTopic();
  auto alive = widgetLifetime(*this);
  StudyTopicPickerSheet::show(*this, topic ? std::optional(topic->topicId) : std::nullopt)
      .then([this, alive](const std::any& v) {
        // The cast gives null when the sheet closed without a pick, and then the topic stays as it
        // is. The state is tested a second time because the timer may have started while the sheet
        // was open.
        const auto* pick = std::any_cast<StudyTopicPickResult>(&v);
        if (!pick || !alive || controller_->state() != TimerState::idle) return;
        controller_->setStudyTopic(pick->remove ? std::nullopt : pick->topic);
      });
}

Gtk::Widget* TimerScreen::buildStats() {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
  card->set_name("timer-stats");
  card->setPadding({16, 12, 16, 12});
  // The border turns between purple and gold over 300 ms (refreshStats sets where it heads).
  statsBorder_ =
      &LookMotion::attach(*card, "gold", std::chrono::milliseconds(300), curves::easeOut, 1);
  card->setPainter([this](cairo_t* cr, double w, double h) {
    // Read at each draw, so the border follows the running animation: 0 is purple, 1 is gold and
    // 0.5 lies halfway. Gold also serves when there is no animation to read.
    const Color border = Color::lerp(kPurpleS, kGoldS, statsBorder_ ? statsBorder_->value() : 1);
    canvas::borderedRect(cr, w, h, 16, palette::kSurface, border.withOpacity(0.55));
  });
  // Forgetting what was shown makes the next refreshStats() fill this empty card. It also counts
  // as a first showing there, so the border jumps to its colour and neither icon nor line is
  // animated after a rebuild.
  statsShownIcon_.reset();
  statsShownLine_.reset();
  statsSlot_ = &card->box();
  statsText_ = nullptr;
  return card;
}

void TimerScreen::refreshStats() {
  if (!statsSlot_) return;
  auto& c = *controller_;
  int64_t e = c.elapsedSecondsNotifier().value();
  int64_t t = c.todayTotalMinutes();
  bool brk = c.selectedActivityIsBreak();
  // Whole minutes of the present run are added to the day's total: 50 stored minutes and 130
  // elapsed seconds give 50 + 130 / 60 = 52. A break adds nothing, so the total stays at 50.
  int64_t total = brk ? t : t + e / 60;
  std::string line;
  Color accent = kGoldS;
  char32_t icon = kDayStudied;
  if (c.state() == TimerState::running) {
    auto msg = MotivationalMessages::getRunningMessage(e / 60, t == 0, c.sessionSeed(), total);
    line = msg.message;
    if (msg.icon) icon = static_cast<char32_t>(msg.icon);
  } else {
    line = timer_ui::formatStudyTime(total);
    if (total <= 0) {
      accent = kPurpleS;
      icon = kDayEmpty;
    }
  }
  // A run is gold from its first second, even with a total of 0. Otherwise gold needs at least one
  // whole minute today.
  const bool gold = c.state() == TimerState::running || total >= 1;
  const bool first = !statsShownLine_;
  if (statsBorder_) {
    if (first)
      statsBorder_->jumpTo(gold ? 1 : 0);
    else
      statsBorder_->setTarget(gold ? 1 : 0);
  }
  // Glyph and colour together form the key, so the same glyph in another colour still counts as a
  // new icon.
  const std::string iconKey =
      std::to_string(static_cast<uint32_t>(icon)) + ":" + std::to_string(accent.argb());
  // The elapsed-time listener calls this during a run, and mostly the text has not changed.
  // Leaving here keeps the widgets, and with them an entrance that is still playing. The border is
  // handled above because its target can change while icon and line do not.
  if (statsShownIcon_ == iconKey && statsShownLine_ == line) return;
  // A new icon pops in (fading and growing from 0.6 with an overshoot, 350 ms) and a new line
  // rises in from half its height (450 ms); what stays the same is not animated again.
  const bool newIcon = !first && statsShownIcon_ != iconKey;
  const bool newLine = !first && statsShownLine_ != line;
  statsShownIcon_ = iconKey;
  statsShownLine_ = line;
  for (auto* ch : statsSlot_->get_children()) {
    statsSlot_->remove(*ch);
    delete ch;
  }
  Gtk::Widget* iconView = Gtk::make_managed<GlyphIcon>(icon, 20, accent);
  // The entrance wraps the icon, so alignment and packing below apply to whichever of the two is
  // outermost.
  if (newIcon)
    iconView = Gtk::make_managed<StagedEntrance>(
        *iconView, EntranceTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(350),
                                  std::chrono::milliseconds(350), 0.6, 0, curves::easeOutBack});
  iconView->set_valign(Gtk::ALIGN_CENTER);
  statsSlot_->pack_start(*iconView, false, false);
  statsText_ = text(line, 14, 500, palette::kWhite);
  statsText_->set_name("timer-stats-text");
  statsText_->set_line_wrap(true);
  statsText_->set_xalign(0);
  Gtk::Widget* lineView = statsText_;
  if (newLine)
    lineView = Gtk::make_managed<StagedEntrance>(
        *statsText_, EntranceTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(450),
                                    std::chrono::milliseconds(450), 1, 0.5, curves::easeOutCubic});
  statsSlot_->pack_start(*lineView, true, true);
  statsSlot_->show_all();
  if (auto* p = statsSlot_->get_parent()) p->queue_draw();
}

Gtk::Widget* TimerScreen::buildMobile() {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  CustomAppBarConfig bar;
  bar.title = "Modo Foco";
  bar.router = deps_.router;
  bar.onBack = [this] { goBack(); };
  // Ranking, history and settings are the tour's three anchors, in its order.
  auto barButton = [](const char* name, char32_t icon, const char* tooltip,
                      std::function<void()> onTap, Gtk::Widget** keep) {
    auto* b = Gtk::make_managed<Surface>();
    b->set_name(name);
    b->setPadding({10, 10, 10, 10});
    b->box().pack_start(*Gtk::make_managed<GlyphIcon>(icon, 20, kGreyS), false, false);
    b->setOnTap(std::move(onTap));
    OverlayHost::attachTooltip(*b, tooltip);
    // Keeps the button for the tour, which points at it. The pointer is set when the bar's action
    // is run, and startTimerTour() copes with one that is still null. The style button passes null
    // since it is no stop of the tour.
    if (keep) *keep = b;
    return b;
  };
  bar.actions.push_back([this, barButton]() -> Gtk::Widget* {
    return barButton(
        "timer-ranking", kRanking, "Ranking Semanal",
        [this] { TimerWeeklyRankingSheet::show(*this); }, &rankingButton_);
  });
  bar.actions.push_back([this, barButton]() -> Gtk::Widget* {
    return barButton(
        "timer-history", 0xE1D1, "Histórico", [this] { openHistory(); }, &historyButton_);
  });
  bar.actions.push_back([this, barButton]() -> Gtk::Widget* {
    return barButton(
        "timer-settings", 0xE154, "Configurações", [this] { showPomodoroConfig(); },
        &settingsButton_);
  });
  bar.actions.push_back([this, barButton]() -> Gtk::Widget* {
    return barButton(
        "timer-style-button", kStyle, "Estilo do timer", [this] { showTimerStyle(); }, nullptr);
  });
  page->pack_start(*Gtk::make_managed<CustomAppBar>(bar), false, false);
  const double margin = timer_ui::mobileSideMargin(responsiveFor(*this).width());
  auto* selector = Gtk::make_managed<TimerModeSelector>(*controller_);
  modeSelector_ = selector;
  // A new mode cross-fades the whole content below the selector (300 ms); the content is
  // updated in place, so focus and the timer's views stay as they are.
  auto* modeFade = Gtk::make_managed<SnapshotFade>(std::chrono::milliseconds(300), kScreenBg);
  modeFade->set_name("timer-mode-fade");
  // The fade has to start before the change, while the old mode's content is still the one on
  // screen.
  selector->onBeforeChange([modeFade](TimerMode) { modeFade->fadeFromNow(); });
  selector->set_margin_top(12);
  selector->set_margin_start(margin);
  selector->set_margin_end(margin);
  auto* selectorCap = Gtk::make_managed<MaxWidthBox>(*selector, 480);
  page->pack_start(*selectorCap, false, false);

  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_margin_start(margin);
  col->set_margin_end(margin);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  top->set_margin_top(16);
  bannerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  top->pack_start(*bannerSlot_, false, false);
  top->pack_start(*buildStats(), false, false);
  stripSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  top->pack_start(*stripSlot_, false, false);
  col->pack_start(*Gtk::make_managed<MaxWidthBox>(*top, 480), false, false);

  // In Pomodoro mode the dial opens the Pomodoro settings.
  face_ = Gtk::make_managed<TimerFace>(*controller_, 240, true, [this] {
    // The mode is read at the tap, not when the dial is built, because a change of mode keeps the
    // same dial.
    if (controller_->mode() == TimerMode::pomodoro) showPomodoroConfig();
  });
  face_->set_valign(Gtk::ALIGN_CENTER);
  auto* faceArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  faceArea->pack_start(*face_, true, false);
  col->pack_start(*faceArea, true, true);
  faceArea->set_margin_top(20);
  col->pack_start(*buildActivityCard(), false, false);
  auto* controls = Gtk::make_managed<TimerControls>(
      *controller_,
      TimerControlsActions{[this] { return handleStart(); }, [this] { return confirmStop(); }},
      false);
  controls->set_margin_top(20);
  controls->set_margin_bottom(28);
  col->pack_start(*controls, false, false);
  scroll->add(*col);
  // The dial follows the space the scroller shows, not the content it holds.
  auto* probe = Gtk::make_managed<SizeProbe>();
  probe->set_visible_window(false);
  probe->add(*scroll);
  // `top` and `controls` are raw pointers into the same layout as the probe. SizeProbe drops a
  // waiting call once the probe is gone, so a rebuild cannot leave this reading deleted widgets.
  // The observer guards the screen itself.
  probe->onSize = [this, top, controls, margin, alive = lifetime_.observer()](int w, int h) {
    if (!alive || !face_ || desktop_) return;
    // The column is at most 480 wide: with a margin of 20, a page of 400 gives 360 and one of 700
    // gives 480.
    const double width = std::min(480.0, w - 2 * margin);
    double side;
    if (h >= timer_ui::kMobileTallFrom) {
      // The natural heights are the ones used; the minimum heights land in `unused`. The top block
      // is measured for the real width because its text wraps and grows taller when narrow.
      int topH = 0, controlsH = 0, unused = 0;
      top->get_preferred_height_for_width(static_cast<int>(width), unused, topH);
      controls->get_preferred_height(unused, controlsH);
      // The face area: what the column leaves, less the context line under the dial.
      const double area = h - 16 - topH - 20 - 20 - controlsH - 28 - 44;
      int cardH = 0;
      if (activityCard_) activityCard_->get_preferred_height(unused, cardH);
      side = timer_ui::mobileFaceSideTall(width, area - cardH);
      // The cap uses the area before the activity card is taken off. It never drops below 120, so
      // a crowded or even negative area cannot push the dial's limit under that size.
      side = std::min(side, std::max(120.0, area));
    } else {
      side = timer_ui::mobileFaceSideShort(width);
    }
    face_->setSize(side);
  };
  modeFade->add(*probe);
  page->pack_start(*modeFade, true, true);
  return page;
}

Gtk::Widget* TimerScreen::buildDesktop() {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Zen mode leaves out the navigation bar, the panel's frame, the mode selector and the side
  // panel. In return it gets an exit button and a context line under the dial.
  if (!zen_) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    bar->set_name("timer-nav-bar");
    bar->set_size_request(-1, 60);
    bar->set_margin_start(24);
    bar->set_margin_end(24);
    auto* back = navButton(kBack, "Voltar", [this] { goBack(); });
    back->set_name("timer-back");
    back->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_start(*back, false, false);
    auto* sep = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
    sep->set_margin_top(18);
    sep->set_margin_bottom(18);
    bar->pack_start(*sep, false, false);
    bar->pack_start(*Gtk::make_managed<GlyphIcon>(kTimerMark, 20, kGoldS), false, false);
    auto* title = text("Modo Foco", 17, 700, palette::kWhite);
    title->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_start(*title, false, false);
    auto* zen = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    zen->set_name("timer-zen-button");
    zen->setPadding({14, 7, 8, 7});
    zen->setPainter([](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, kPurpleS);
      cairo_fill(cr);
    });
    zen->box().pack_start(*Gtk::make_managed<GlyphIcon>(kZen, 15, palette::kWhite), false, false);
    zen->box().pack_start(*text("Modo zen", 13, 600, palette::kWhite), false, false);
    zen->box().pack_start(*keyCap("F"), false, false);
    zen->setOnTap([this] { toggleZen(); });
    zen->setCursorName("pointer");
    zen->set_valign(Gtk::ALIGN_CENTER);
    OverlayHost::attachTooltip(*zen, "Só o relógio na tela. Atalho: F. Sair: Esc.");
    bar->pack_end(*zen, false, false);
    auto* style = navButton(kStyle, "Estilo", [this] { showTimerStyle(); });
    style->set_name("timer-style-button");
    style->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_end(*style, false, false);
    auto* pomodoro = navButton(0xE154, "Pomodoro", [this] { showPomodoroConfig(); });
    pomodoro->set_name("timer-pomodoro-settings");
    pomodoro->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_end(*pomodoro, false, false);
    auto* history = navButton(0xE60C, "Painel", [this] { openHistory(); });
    history->set_name("timer-history");
    history->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_end(*history, false, false);
    auto* ranking =
        navButton(kRanking, "Ranking", [this] { TimerWeeklyRankingSheet::show(*this); });
    ranking->set_name("timer-ranking");
    ranking->set_valign(Gtk::ALIGN_CENTER);
    bar->pack_end(*ranking, false, false);
    page->pack_start(*bar, false, false);
    page->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  }
  auto* panel = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  panel->set_name("timer-panel");
  if (!zen_)
    panel->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 24, palette::kGrey20, kLineS);
    });
  panel->setPadding({28, zen_ ? 14.0 : 22.0, 28, 18});
  auto* topRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  topRow->set_size_request(-1, 48);
  if (!zen_) {
    auto* selector = Gtk::make_managed<TimerModeSelector>(*controller_);
    modeSelector_ = selector;
    selector->set_size_request(380, -1);
    selector->set_halign(Gtk::ALIGN_CENTER);
    topRow->set_center_widget(*selector);
  } else {
    auto* exit = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
    exit->set_name("timer-zen-exit");
    exit->setPadding({12, 8, 12, 8});
    exit->box().pack_start(*Gtk::make_managed<GlyphIcon>(kZenExit, 15, kGreyS), false, false);
    exit->box().pack_start(*text("Sair do modo zen · Esc", 13, 500, kGreyS), false, false);
    exit->setOnTap([this] { toggleZen(); });
    exit->setCursorName("pointer");
    topRow->pack_end(*exit, false, false);
  }
  panel->box().pack_start(*topRow, false, false);
  bannerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  bannerSlot_->set_halign(Gtk::ALIGN_CENTER);
  bannerSlot_->set_size_request(560, -1);
  panel->box().pack_start(*bannerSlot_, false, false);
  phaseChip_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  phaseChip_->set_halign(Gtk::ALIGN_CENTER);
  phaseChip_->set_margin_top(14);
  panel->box().pack_start(*phaseChip_, false, false);
  face_ = Gtk::make_managed<TimerFace>(*controller_, 320, false, nullptr);
  face_->set_valign(Gtk::ALIGN_CENTER);
  auto* faceArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  faceArea->pack_start(*face_, true, false);
  panel->box().pack_start(*faceArea, true, true);
  if (zen_) {
    // Empty until the cockpit comes, its place kept.
    zenLine_ = text("", 13, 500, kMutedS);
    zenLine_->set_name("timer-zen-context");
    zenLine_->set_size_request(-1, 18);
    zenLine_->set_halign(Gtk::ALIGN_CENTER);
    zenLine_->set_margin_top(10);
    panel->box().pack_start(*zenLine_, false, false);
  }
  auto* card = buildActivityCard();
  card->set_margin_top(14);
  panel->box().pack_start(*card, false, false);
  auto* controls = Gtk::make_managed<TimerControls>(
      *controller_,
      TimerControlsActions{[this] { return handleStart(); }, [this] { return confirmStop(); }},
      true);
  controls->set_margin_top(22);
  panel->box().pack_start(*controls, false, false);
  hints_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 18);
  hints_->set_halign(Gtk::ALIGN_CENTER);
  hints_->set_margin_top(16);
  panel->box().pack_start(*hints_, false, false);
  auto* body = Gtk::make_managed<Gtk::ScrolledWindow>();
  body->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Below 520 of height the body keeps 520 and scrolls.
  panel->set_size_request(-1, 520);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // In zen mode the cap is too large to matter. The 1480 appears again in the probe's callback
  // below, which works out the panel's width for the dial, so the two must change together.
  row->pack_start(*Gtk::make_managed<MaxWidthBox>(*panel, zen_ ? 100000 : 1480), true, true);
  auto* side = Gtk::make_managed<Gtk::ScrolledWindow>();
  side->set_name("timer-side-panel");
  // Scrolls by wheel and touch without showing a bar.
  side->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  // Keeps the show_all() in rebuild() from showing the side panel before the probe knows whether
  // there is room for it. The callback below shows or hides it by hand.
  side->set_no_show_all(true);
  sidePanel_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  side->add(*sidePanel_);
  // The first layout pass settles it; guessed from the window so the banner seldom moves.
  sideShown_ = !zen_ && responsiveFor(*this).width() >= 1040;
  row->pack_start(*side, false, false);
  holder->pack_start(*row, true, true);
  // Margins and the dial follow the body's visible space, never the content's own height.
  auto* probe = Gtk::make_managed<SizeProbe>();
  probe->set_visible_window(false);
  probe->onSize = [this, holder, alive = lifetime_.observer()](int w, int h) {
    if (!alive || !face_ || !desktop_) return;
    auto layout = timer_ui::desktopBodyLayout(w, h, zen_);
    holder->set_margin_start(static_cast<int>(layout.marginH));
    holder->set_margin_end(static_cast<int>(layout.marginH));
    holder->set_margin_top(static_cast<int>(layout.marginV));
    holder->set_margin_bottom(static_cast<int>(layout.marginV));
    // Starts from the width between the margins, capped like the panel, less its side padding of
    // 28 + 28. For w = 1500 and a marginH of 32 that is 1436 - 56 = 1380. The side panel then
    // takes 390 and its gap 24, which leaves 966 for the dial.
    double panelW = std::min(w - 2 * layout.marginH, zen_ ? 1e9 : 1480.0) - 56;
    if (sidePanel_) {
      // A plain box cannot scroll by itself, so the scrolled window puts a viewport around it. The
      // scroller to size and hide is therefore the grandparent.
      auto* side = sidePanel_->get_parent() ? sidePanel_->get_parent()->get_parent() : nullptr;
      const bool show = w >= 1040 && !zen_;
      if (side) {
        if (show) {
          // 27 % of the width within limits: 1040 gives 280.8 and is raised to 320, 1300 gives
          // 351, and 1500 gives 405 and is cut to 390.
          const double sideW = std::clamp(0.27 * w, 320.0, 390.0);
          side->set_size_request(static_cast<int>(sideW), -1);
          side->set_margin_start(w > 1400 ? 24 : 18);
          side->show();
          sidePanel_->show_all();
          panelW -= sideW + (w > 1400 ? 24 : 18);
        } else {
          side->hide();
        }
      }
      // The topic banner goes with the side panel: its cycle card there, the timer panel's
      // own banner without it.
      if (show != sideShown_) {
        // Stored before the two refreshes, since both read it to decide which of them shows the
        // banner. Doing this only on a change spares a refresh for every step of a window resize.
        sideShown_ = show;
        refreshDesktopChrome();
        refreshCockpitViews();
      }
    }
    // The floor is the same 520 as the panel's size request: in a lower window the content scrolls
    // and the dial is still sized for a panel of that height.
    const double panelH = std::max(520.0, h - 2 * layout.marginV);
    // Asked only now because the refresh above may just have filled or emptied the slot.
    bool banner = bannerSlot_ && !bannerSlot_->get_children().empty();
    face_->setSize(timer_ui::desktopDialSize(panelW, panelH, banner, zen_));
  };
  body->add(*holder);
  probe->add(*body);
  page->pack_start(*probe, true, true);
  return page;
}

// Serves both layouts: the narrow one has a banner slot, a mode selector and a dial but no phase
// chip or hints, and each missing part is skipped by its null pointer. Called after every
// controller change, so it must bring all that depends on state, mode or topic up to date.
void TimerScreen::refreshDesktopChrome() {
  auto& c = *controller_;
  // Banner: the link is fixed while a run goes on.
  if (bannerSlot_) {
    // Zen mode has no banner; beside the side panel the banner is its cycle card.
    const bool here = !(desktop_ && (zen_ || sideShown_));
    // An empty key stands for "no banner here", while an unset `bannerKey_` means the slot has not
    // been filled yet. Keeping the two apart lets an unchanged banner, or its absence, be left
    // alone.
    std::string key = here ? bannerKeyNow() : std::string();
    if (!bannerKey_ || *bannerKey_ != key) {
      for (auto* ch : bannerSlot_->get_children()) {
        bannerSlot_->remove(*ch);
        delete ch;
      }
      if (!key.empty())
        if (auto* b = buildBanner(false)) bannerSlot_->pack_start(*b, false, false);
      bannerSlot_->show_all();
      bannerKey_ = key;
    }
  }
  if (auto* sel = dynamic_cast<TimerModeSelector*>(modeSelector_)) sel->refresh();
  if (phaseChip_) {
    for (auto* ch : phaseChip_->get_children()) {
      phaseChip_->remove(*ch);
      delete ch;
    }
    auto chip = timer_ui::desktopPhaseChip(c.mode(), c.pomodoroSession(), c.targetMinutes());
    Color col(chip.colour);
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 7);
    pill->set_name("timer-phase-chip");
    pill->setPadding({12, 6, 12, 6});
    pill->setPainter([col](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, h / 2, col.withOpacity(0.12), col.withOpacity(0.35));
    });
    // In Pomodoro mode the phase picks the glyph, and both kinds of break share one. In the other
    // modes it depends on whether a target duration is set.
    char32_t glyph =
        c.mode() == TimerMode::pomodoro
            ? (c.pomodoroSession().currentPhase == PomodoroPhase::work ? kFocus : kBreak)
            : (c.targetMinutes() ? kTarget : kFree);
    pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(glyph, 14, col), false, false);
    pill->box().pack_start(*text(chip.text, 13, 600, col), false, false);
    phaseChip_->pack_start(*pill, false, false);
    phaseChip_->show_all();
  }
  if (hints_) {
    for (auto* ch : hints_->get_children()) {
      hints_->remove(*ch);
      delete ch;
    }
    bool idle = c.state() == TimerState::idle;
    auto add = [this](const std::string& key, const std::string& what) {
      auto* h = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      h->pack_start(*keyCap(key), false, false);
      h->pack_start(*text(what, 12, 400, kMutedS), false, false);
      hints_->pack_start(*h, false, false);
    };
    add("Espaço", idle ? "iniciar" : "pausar ou retomar");
    if (zen_)
      add("Esc", "sair do zen");
    else
      add("F", "modo zen");
    hints_->show_all();
  }
  if (face_) face_->refresh();
  refreshActivityCard();
  refreshStats();
}

Gtk::Widget* TimerScreen::buildActivityCard() {
  auto& c = *controller_;
  // The flag passed after the item tells whether the timer is idle, the one state in which
  // onSelectActivity() lets the activity be changed.
  activityCard_ = Gtk::make_managed<ActivityCard>(
      UserActivityService::instance().resolve(c.selectedActivity()), c.state() == TimerState::idle,
      [this] { onSelectActivity(); });
  return activityCard_;
}

void TimerScreen::refreshActivityCard() {
  // Updates the card in place. This also runs when the activity catalogue changes, so an activity
  // that resolves differently once the catalogue has loaded is corrected without a rebuild.
  if (!activityCard_) return;
  auto& c = *controller_;
  activityCard_->setItem(UserActivityService::instance().resolve(c.selectedActivity()),
                         c.state() == TimerState::idle);
}

void TimerScreen::onSelectActivity() {
  // `selectorOpen_` stops a second tap from stacking another sheet on the first.
  if (controller_->state() != TimerState::idle || selectorOpen_) return;
  selectorOpen_ = true;
  PushResult r = ActivitySelectorSheet::show(*this, controller_->selectedActivity());
  r.then([this, alive = lifetime_.observer()](const std::any& v) {
    if (!alive) return;
    // Cleared before the result is looked at, so a sheet closed without a choice does not block
    // the next one.
    selectorOpen_ = false;
    const auto* key = std::any_cast<std::string>(&v);
    if (!key || controller_->state() != TimerState::idle) return;
    controller_->setActivity(*key);
  });
}

void TimerScreen::showTimerStyle() {
  TimerStyleSheet::show(*this);
}

void TimerScreen::checkTimerTour() {
  // Set before the answer is known: one check per screen, whatever comes of it.
  tourChecked_ = true;
  if (!AppTourService::shouldShowFeatureTour(kTimerTourKey)) return;
  auto alive = lifetime_.observer();
  // After the first frame, so the bar's buttons have their places.
  Glib::signal_idle().connect_once(
      [this, alive] {
        if (alive) startTimerTour();
      },
      Glib::PRIORITY_LOW);
}

void TimerScreen::startTimerTour() {
  // The desktop layout neither starts nor marks the tour; another route on top waits too.
  if (desktop_ || responsiveFor(*this).width() >= 1024 || !get_mapped()) return;
  if (deps_.router) {
    const std::string loc = deps_.router->location();
    // The second test asks whether the path starts with "/timer?". So "/timer" and "/timer?a=1" go
    // on, while "/timer/history" ends the attempt. Without a router the place is not checked.
    if (loc != "/timer" && loc.rfind("/timer?", 0) != 0) return;
  }
  // GTK gives a widget a width of 1 until it has been laid out, so a mapped button may still have
  // no real place to point at.
  auto placed = [](Gtk::Widget* w) { return w && w->get_mapped() && w->get_allocated_width() > 1; };
  // Tries again after 120 ms with all the tests above repeated, so the retries stop once the page
  // is unmapped, turns to the desktop layout or is no longer the current route.
  if (!placed(rankingButton_) || !placed(historyButton_) || !placed(settingsButton_)) {
    auto alive = lifetime_.observer();
    Glib::signal_timeout().connect_once(
        [this, alive] {
          if (alive) startTimerTour();
        },
        120);
    return;
  }
  std::vector<CoachMarkStep> steps;
  steps.push_back({rankingButton_, "Ranking Semanal",
                   "Veja sua posição entre todos os estudantes desta semana."});
  steps.push_back({historyButton_, "Histórico",
                   "Veja gráficos e estatísticas detalhadas de todos os seus estudos."});
  steps.push_back({settingsButton_, "Configurações",
                   "Personalize seu Pomodoro: duração das sessões, pausas e ciclos."});
  auto alive = lifetime_.observer();
  tour_ = CoachMarkTour::start(*this, std::move(steps), [this, alive](CoachMarkTour::End how) {
    // The pointer belongs to the screen and is cleared only if that still exists. Marking the tour
    // as seen needs no screen and happens either way, except for an abandoned tour, which may be
    // offered again.
    if (alive) tour_ = nullptr;
    if (how != CoachMarkTour::End::abandoned)
      spawn(AppTourService::markFeatureTourSeen(kTimerTourKey));
  });
}

// Called for new cockpit data, for changes of the live seconds, after a rebuild and when the side
// panel appears or goes. Each part first tries to update what is there and is built again only
// when its structure has to change.
void TimerScreen::refreshCockpitViews() {
  auto cockpit = FocusCockpitService::instance().value();
  const int64_t live = controller_->liveFocusSecondsNotifier().value();
  auto clear = [](Gtk::Box* box) {
    for (auto* ch : box->get_children()) {
      box->remove(*ch);
      delete ch;
    }
  };
  // Each second of a run only changes figures: the rails change them in place.
  if (stripSlot_) {
    // Updating needs both the data and an existing strip. If either is missing the slot is
    // emptied, and a strip is made only if there is data; without it the slot also gives up its
    // margin.
    if (cockpit && strip_) {
      strip_->update(*cockpit, live);
    } else {
      clear(stripSlot_);
      strip_ = nullptr;
      if (cockpit) {
        stripSlot_->set_margin_top(10);
        strip_ = Gtk::make_managed<FocusMobileStrip>(
            *cockpit, live, [this] { openGoalEditor(); },
            [this] { TimerWeeklyRankingSheet::show(*this); });
        stripSlot_->pack_start(*strip_, false, false);
      } else {
        stripSlot_->set_margin_top(0);
      }
      stripSlot_->show_all();
    }
  }
  if (zenLine_) {
    const std::string line = cockpit ? timer_ui::zenContextLine(*cockpit, live) : std::string();
    // Setting a label's text asks for a new layout, so an equal line is left alone.
    if (zenLine_->get_text() != line) zenLine_->set_text(line);
  }
  if (!sidePanel_) return;
  // The side panel is built again in three cases: nothing has been built yet, the cockpit data
  // came or went, or the banner key changed. Starting a run on topic "t1" turns "t1:i" into
  // "t1:r", for example, and so replaces the cards once; the ticks after that take the short way.
  const std::string bannerKey = sideShown_ ? bannerKeyNow() : std::string();
  if (side_.built && side_.cockpit == static_cast<bool>(cockpit) && side_.bannerKey == bannerKey) {
    if (cockpit) {
      // These pointers are set together whenever the panel is built with cockpit data.
      // `side_.cockpit` equals the present state here, so none of them is null.
      side_.today->update(cockpit->today, live);
      side_.goal->setLiveSeconds(live);
      side_.race->update(cockpit->race, cockpit->lastWeek, live);
      side_.records->update(cockpit->records, cockpit->today.focusSeconds, live,
                            cockpit->week.focusSeconds);
    }
    return;
  }
  clear(sidePanel_);
  side_ = {};
  side_.built = true;
  side_.cockpit = static_cast<bool>(cockpit);
  side_.bannerKey = bannerKey;
  Responsive r = responsiveFor(*this);
  // The gap between cards grows with the scale and is rounded to whole pixels: a factor of 1.25
  // gives 17.5 and so 18.
  const int gap = static_cast<int>(std::lround(14 * r.scaleFactor()));
  auto card = [&](const std::string& name, char32_t icon, const std::string& title,
                  std::optional<std::string> subtitle, Gtk::Widget& body,
                  std::function<void()> onTap = {}, Color accent = kGoldS) {
    // Read before the call below, because `onTap` is moved in the same argument list. The order in
    // which arguments are evaluated is not fixed, and a moved-from function may test as empty.
    const bool tappable = static_cast<bool>(onTap);
    auto* c = Gtk::make_managed<DashCard>(r, icon, title, subtitle, accent, body, nullptr,
                                          std::move(onTap), tappable);
    c->set_name(name);
    c->set_margin_bottom(gap);
    sidePanel_->pack_start(*c, false, false);
  };
  if (!bannerKey.empty())
    if (auto* banner = buildBanner(true))
      card("timer-side-cycle", kCycle, "Estudando pelo Ciclo", std::nullopt, *banner, {}, kPurpleS);
  if (!cockpit) {
    // The placeholder sits in a scroller without bars and of a fixed height, so its own height
    // does not decide how tall the side panel is while data is awaited.
    auto* clip = Gtk::make_managed<Gtk::ScrolledWindow>();
    clip->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
    clip->set_size_request(-1, 420);
    clip->add(*Gtk::make_managed<DashSkeleton>(r, false));
    sidePanel_->pack_start(*clip, false, false);
  } else {
    side_.today = Gtk::make_managed<FocusTodayRail>(cockpit->today, live);
    card("timer-side-today", kDayStudied, "Hoje", std::nullopt, *side_.today);
    side_.goal = Gtk::make_managed<WeeklyGoalCard>(true, live);
    card("timer-side-goal", kTarget, "Meta da semana", std::nullopt, *side_.goal);
    side_.race = Gtk::make_managed<FocusRaceRail>(cockpit->race, cockpit->lastWeek, live);
    card("timer-side-race", kRanking, "Corrida da semana",
         std::string("ranking nacional de tempo de foco"), *side_.race,
         [this] { TimerWeeklyRankingSheet::show(*this); });
    side_.records = Gtk::make_managed<FocusRecordsList>(
        r, cockpit->records, true, cockpit->today.focusSeconds, live, cockpit->week.focusSeconds);
    card("timer-side-records", kRecords, "Recordes", std::nullopt, *side_.records);
  }
  sidePanel_->show_all();
}

// Names the banner that should be on show: topic "42" gives "42:i" when idle and "42:r" during a
// run or pause, and no topic gives an empty string. Both places that hold a banner compare this
// with the key they last built from.
std::string TimerScreen::bannerKeyNow() const {
  const auto& c = *controller_;
  if (!c.studyTopic()) return {};
  return c.studyTopic()->topicId + (c.state() == TimerState::idle ? ":i" : ":r");
}

void TimerScreen::openHistory() {
  if (deps_.router) deps_.router->push("/timer/history");
}

void TimerScreen::openGoalEditor() {
  auto cockpit = FocusCockpitService::instance().value();
  // The sheet opens with the present goal, so without cockpit data there is nothing to edit and
  // the tap does nothing.
  if (!cockpit) return;
  PushResult r = GoalEditSheet::show(*this, cockpit->week.goalMinutes);
  r.then([this, alive = lifetime_.observer()](const std::any& v) {
    // Tests whether the sheet returned a bool at all, not which one. A sheet closed without one
    // shows no message.
    if (!alive || !std::any_cast<bool>(&v)) return;
    AppMessage::success(*this, "Meta semanal atualizada");
  });
}

void TimerScreen::showPomodoroConfig() {
  // The settings can be changed only when idle, so a running or paused phase keeps the durations
  // it started with.
  if (controller_->state() != TimerState::idle) {
    AppMessage::info(*this, "Pare o timer para alterar as configurações");
    return;
  }
  PomodoroConfigPanel::show(*this, controller_->pomodoroSession().config,
                            [this, alive = lifetime_.observer()](const PomodoroConfig& c) {
                              if (!alive) return;
                              controller_->updatePomodoroConfig(c);
                              AppMessage::success(*this, "Configurações salvas com sucesso!");
                            });
}

void TimerScreen::on_map() {
  Gtk::EventBox::on_map();
  // The page can be mapped more than once; dropping the old connection first keeps one key press
  // from being handled twice.
  keyConnection_.disconnect();
  // Connected to the window, not to this widget, so the keys work wherever the focus is on the
  // page. The `false` puts the handler ahead of the window's own, which would hand the key to the
  // focused widget first.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel()))
    keyConnection_ = window->signal_key_press_event().connect(
        sigc::mem_fun(*this, &TimerScreen::onWindowKey), false);
  if (firstShown_) return;
  firstShown_ = true;
  // The page opens with the keys on the main button, which does what Space does (start, pause,
  // resume): the ring and the page's Space agree. After the navigation, which gives them to the
  // page's first control ("Voltar").
  beforeNextFrame([this, alive = lifetime_.observer()] {
    if (!alive || !desktop_ || !get_mapped()) return;
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    Gtk::Widget* focus = window ? window->get_focus() : nullptr;
    // Focus that lies outside this page is left where it is. No focus, the page itself or one of
    // its own controls all let the main button take it.
    if (focus && focus != this && !focus->is_ancestor(*this)) return;
    if (Gtk::Widget* primary = primaryIn(root_); primary && primary->get_can_focus())
      primary->grab_focus();
  });
}

void TimerScreen::on_unmap() {
  keyConnection_.disconnect();
  Gtk::EventBox::on_unmap();
}

bool TimerScreen::onWindowKey(GdkEventKey* event) {
  // The narrow layout binds no keys; an open dialog or sheet keeps its own.
  auto* host = OverlayHost::of(*this);
  if (!desktop_ || !host || host->modalCount() > 0 || !get_mapped()) return false;
  // A press with one of these modifiers is left to others. Caps Lock is not among them, which is
  // how GDK_KEY_F can still arrive below although Shift is turned away.
  const auto mods =
      event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_SHIFT_MASK);
  if (mods) return false;
  switch (event->keyval) {
    // Returning true ends the key here. Otherwise the focused main button would act on the same
    // press, and a start could be followed at once by a pause.
    case GDK_KEY_space: {
      auto s = controller_->state();
      if (s == TimerState::idle)
        spawn(handleStart());
      else if (s == TimerState::running)
        controller_->pause();
      else
        controller_->resume();
      return true;
    }
    case GDK_KEY_f:
    case GDK_KEY_F:
      toggleZen();
      return true;
    case GDK_KEY_Escape:
      // Escape is used up only to leave zen mode; outside it the key goes on to other handlers.
      if (zen_) {
        toggleZen();
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

// Changes the layout, not the run: the controller lives outside the widget tree, so a running time
// goes on through the rebuild. The narrow layout has no zen form and is not rebuilt.
void TimerScreen::toggleZen() {
  zen_ = !zen_;
  if (desktop_) rebuild();
}

void TimerScreen::goBack() {
  CustomAppBar::defaultBack(deps_.router);
}

// The state stays idle while the duration chooser is open, so the state alone would let a second
// press open another one. `isStarting_` covers that time.
Task<void> TimerScreen::handleStart() {
  if (controller_->state() != TimerState::idle || isStarting_) co_return;
  co_await startFlow(this, lifetime_.observer());
}

// Takes the screen and its observer as arguments, so both are kept in the coroutine's frame. After
// the wait the observer can be asked whether `self` may still be used.
Task<void> TimerScreen::startFlow(TimerScreen* self, LifetimeObserver alive) {
  self->isStarting_ = true;
  // Clears the flag on every way out, including the early returns and an exception. The screen may
  // have gone during the wait, so it is asked for first.
  struct Clear {
    TimerScreen* self;
    LifetimeObserver alive;
    ~Clear() {
      if (alive) self->isStarting_ = false;
    }
  } clear{self, alive};
  auto& c = *self->controller_;
  // A Pomodoro phase needs no target from the user, so it starts without the chooser.
  if (c.mode() == TimerMode::pomodoro) {
    c.start();
    co_return;
  }
  std::optional<int> suggested = c.studyTopic() ? c.suggestedTargetMinutes() : std::nullopt;
  std::any choice = co_await TargetDurationChooser::show(*self, suggested);
  if (!alive) co_return;
  const auto* picked = std::any_cast<TargetDurationChoice>(&choice);
  // No choice means the chooser was closed, and nothing starts. A timer that left the idle state
  // in the meantime is not started a second time.
  if (!picked || self->controller_->state() != TimerState::idle) co_return;
  self->controller_->start(picked->minutes);
}

// Gives true only for the dialog's primary action. The secondary action gives false, and so does a
// dialog closed without an answer, because the cast then finds no bool.
Task<bool> TimerScreen::confirmStop() {
  auto& c = *controller_;
  auto alive = lifetime_.observer();
  auto text = timer_ui::stopConfirmation(c.mode(), c.pomodoroSession(), c.milliseconds());
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  LabelStyle ms{14, 400, kGreyS};
  ms.wrap = true;
  ms.xalign = 0.5;
  auto* message = styledLabel(text.message, ms);
  message->set_justify(Gtk::JUSTIFY_CENTER);
  content->pack_start(*message, false, false);
  if (text.phaseLine) {
    auto* box = Gtk::make_managed<Surface>();
    box->setPadding({12, 6, 12, 6});
    box->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 8, palette::kTile, palette::kDivider);
    });
    // The qualified name is needed because the local `text` hides the helper function.
    box->box().pack_start(*timer_screen_detail::text(*text.phaseLine, 12.5, 500, kGreyS), false,
                          false);
    box->set_halign(Gtk::ALIGN_CENTER);
    content->pack_start(*box, false, false);
  }
  content->show_all();
  CustomDialogConfig config;
  config.icon =
      c.mode() == TimerMode::pomodoro && c.pomodoroSession().currentPhase != PomodoroPhase::work
          ? kBreak
          : kStopwatch;
  config.iconColor = Color(text.accent);
  config.title = "Concluir esta sessão?";
  config.content = content;
  config.primaryAction = DialogAction::returning("Concluir sessão", true);
  config.secondaryAction = DialogAction::returning("Continuar estudando", false);
  std::any answer = co_await CustomDialog::show(*this, std::move(config));
  // From here on the coroutine reads nothing but its own locals. If the page is gone the answer is
  // false, so the stop is not carried out on its behalf.
  if (!alive) co_return false;
  const bool* yes = std::any_cast<bool>(&answer);
  co_return yes&&* yes;
}

// Tells the end of a run by comparing the new state with `lastState_`. Before the controller is
// initialised only the state is noted, and the first call after that looks for a restored session
// instead of comparing.
void TimerScreen::onControllerChanged() {
  auto& c = *controller_;
  int state = static_cast<int>(c.state());
  if (!c.isInitialized()) {
    lastState_ = state;
    refreshDesktopChrome();
    return;
  }
  auto alive = lifetime_.observer();
  if (!restoreHandled_) {
    restoreHandled_ = true;
    beforeNextFrame([this, alive] {
      if (alive) checkRestoredSession();
    });
  } else if (lastState_ != static_cast<int>(TimerState::idle) && c.state() == TimerState::idle) {
    // Going from running or paused to idle means that a run has ended. With an entry there is a
    // session to save, so the success sound plays and the dialog follows; without one only the
    // error sound plays.
    auto entry = c.consumePendingSession();
    if (!entry) {
      spawn(AudioHelper::play("error"));
    } else {
      spawn(AudioHelper::play("success"));
      // The dialog waits until this notification has returned and the views below have been
      // refreshed. The entry is copied into the callback, since the local one is gone by then.
      beforeNextFrame([this, alive, e = *entry] {
        if (alive) spawn(showSaveDialog(this, alive, e));
      });
    }
  }
  // Must come after the comparison above, which needs the earlier state.
  lastState_ = state;
  refreshDesktopChrome();
}

void TimerScreen::checkRestoredSession() {
  auto& c = *controller_;
  // The message is asked for only if a session was restored. The entry below is looked at
  // separately, so a restored run that is already over can show its message and still be offered
  // for saving.
  if (c.consumeRestoredFlag())
    if (auto m = c.consumeRestoredMessage())
      AppMessage::info(*this, *m, {std::nullopt, std::chrono::milliseconds(4000), {}});
  if (auto entry = c.consumePendingSession()) {
    spawn(AudioHelper::play("success"));
    spawn(showSaveDialog(this, lifetime_.observer(), *entry));
  }
}

// Carries an ended session to its end: save dialog, message, day total, streak, celebrations, then
// the next Pomodoro phase. Each stage waits for the one before, so the sheets do not pile up, and
// the screen is tested after each wait.
Task<void> TimerScreen::showSaveDialog(TimerScreen* self, LifetimeObserver alive,
                                       TimerSessionEntry entry) {
  if (!alive) co_return;
  auto& c = *self->controller_;
  const bool pomodoro = c.mode() == TimerMode::pomodoro;
  // Read before the dialog saves anything, so the dialog and the message afterwards both work from
  // the same earlier figure. Without this dependency it counts as 0.
  const int64_t credited = self->deps_.creditedToday ? self->deps_.creditedToday() : 0;
  // A break within its limits is saved without asking. Focus sessions go on to the dialog.
  if (!TimerSessionLimits::isFocus(entry.activityType) &&
      !TimerSessionLimits::rejectionFor(entry.activityType, entry.durationSeconds)) {
    co_await saveBreakSession(self, alive, std::move(entry));
    co_return;
  }
  // A break outside its limits gets the dialog with its notice instead of an upload that the
  // backend would refuse.
  auto onActivity = [self, alive, pomodoro](const std::string& key) {
    // The dialog can be open while the timer is started again, and then the choice no longer
    // touches the controller. In Pomodoro mode it is stored as the work activity, since the
    // selected one may belong to a break.
    if (!alive || self->controller_->state() != TimerState::idle) return;
    if (pomodoro)
      self->controller_->setLastWorkActivity(key);
    else
      self->controller_->setActivity(key);
  };
  std::any result = co_await SaveSessionDialog::show(*self, entry, onActivity, false, credited);
  if (!alive) co_return;
  const auto* saved = std::any_cast<SaveSessionResult>(&result);
  // A dialog closed without a result ends everything here: no refresh, no streak and no automatic
  // break.
  if (!saved) co_return;
  SaveSessionResult r = *saved;
  // The week's boards counted this session's time without it.
  spawn(TimerWeeklyRankingService::instance().invalidateAll());
  // A run started meanwhile keeps the topic it began with. When idle, the linked topic moves on by
  // the time just studied, or is cleared if the saved session had none.
  if (self->controller_->state() == TimerState::idle) {
    if (r.session.studyTopic)
      self->controller_->setStudyTopic(
          r.session.studyTopic->afterSession(r.session.durationSeconds));
    else
      self->controller_->setStudyTopic(std::nullopt);
  }
  // Taken from the saved session and not from `entry`, as the dialog lets the activity be changed.
  const bool focus = TimerSessionLimits::isFocus(r.session.activityType);
  const bool offline = r.outcome.status == SessionSaveStatus::pendingOffline;
  if (offline)
    AppMessage::info(*self, "Sessão guardada no aparelho. Vai quando a conexão voltar.",
                     {std::nullopt, std::chrono::milliseconds(4000), {}});
  else
    AppMessage::success(*self, timer_ui::savedToast(!focus, r.session.durationSeconds, credited));
  co_await self->controller_->refreshTodayTotal();
  if (!alive) co_return;
  if (focus) {
    StreakResult streak = co_await StreakService::instance().activateStreak();
    // Started before the screen is tested, because the achievement check does not need the page
    // and should go on without it.
    spawn(AchievementService::instance().triggerStreakCheck(streak.newStreak));
    if (!alive) co_return;
    if (streak.shouldShowDialog()) {
      StreakCelebration sc;
      sc.status = streak.status == StreakUpdateStatus::updated ? StreakOutcome::updated
                                                               : StreakOutcome::reset;
      sc.newStreak = static_cast<int>(streak.newStreak);
      sc.xpGained = static_cast<int>(streak.xpGained);
      sc.hasBonus = streak.hasBonus;
      sc.bonusValue = static_cast<int>(streak.bonusValue);
      // Runs through the service and captures nothing, so the pending mark can be cleared even if
      // this screen is gone.
      auto onShown = [] { StreakService::instance().clearPendingCelebration(); };
      co_await StreakSheet::show(*self, sc, false, static_cast<int>(streak.xpGained), onShown);
      if (!alive) co_return;
    }
  }
  // Skipped for a session that was only kept on the device, and when no source of celebrations was
  // given.
  if (!offline && self->deps_.refreshCelebrations) {
    auto notices = co_await self->deps_.refreshCelebrations();
    if (!alive) co_return;
    co_await FocusCelebrations::present(*self, std::move(notices));
    if (!alive) co_return;
  }
  auto& cc = *self->controller_;
  // Comes after all sheets, so a break does not run down behind a celebration. A break then starts
  // by itself, while a focus phase waits for the user. A timer already started by hand is left
  // alone.
  if (cc.mode() == TimerMode::pomodoro && cc.state() == TimerState::idle) {
    if (cc.pomodoroSession().currentPhase == PomodoroPhase::work) {
      AppMessage::info(*self, "Pronto para o próximo foco. É só apertar Iniciar.",
                       {std::nullopt, std::chrono::milliseconds(4000), {}});
    } else {
      // The name is copied before start(), so the message names the phase that was waiting,
      // whatever start() changes.
      std::string phase(cc.pomodoroSession().currentPhaseName());
      cc.start();
      AppMessage::info(*self, phase + " começou",
                       {std::nullopt, std::chrono::milliseconds(3000), {}});
    }
  }
}

// The short way for breaks: no dialog, streak, ranking or celebration, just the upload, a message
// and the day's total.
Task<void> TimerScreen::saveBreakSession(TimerScreen* self, LifetimeObserver alive,
                                         TimerSessionEntry entry) {
  // Lives in the coroutine's frame, so it stays valid for the whole wait on its own saveSession().
  TimerSyncService sync;
  SessionSaveOutcome outcome = co_await sync.saveSession(std::move(entry));
  if (!alive) co_return;
  // A refused break changed nothing, so it ends here without a refresh or the prompt for the next
  // focus.
  if (outcome.status == SessionSaveStatus::rejected) {
    AppMessage::error(*self, outcome.message.value_or("Pausa não registrada."));
    co_return;
  }
  if (outcome.status == SessionSaveStatus::pendingOffline)
    AppMessage::info(*self, "Pausa guardada no aparelho.");
  else
    AppMessage::success(*self, "Pausa registrada");
  co_await self->controller_->refreshTodayTotal();
  if (!alive) co_return;
  auto& c = *self->controller_;
  // Only a reminder: the next focus phase is left for the user to start.
  if (c.mode() == TimerMode::pomodoro && c.state() == TimerState::idle)
    AppMessage::info(*self, "Pronto para o próximo foco. É só apertar Iniciar.",
                     {std::nullopt, std::chrono::milliseconds(4000), {}});
}

}  // namespace pexaro
