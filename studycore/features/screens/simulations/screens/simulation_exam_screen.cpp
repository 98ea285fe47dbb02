/*
 * Runs one exam room from loading to hand-in as a GTK page. loadExam takes the questions from the
 * cache or the backend and startExam builds the controller; after that each controller
 * notification goes through onUpdate to refresh, which compares keys of the wanted app bar and
 * body with the built ones and then rebuilds or updates in place. Keys, scrolling and the
 * visibility tracker all meet in the controller's current index. The widgets hold plain references
 * to the controller, so they must go before it does. Timers, idle callbacks and coroutines that
 * touch the page test a LifetimeObserver first, as they can outlive it.
 */
#include "features/screens/simulations/screens/simulation_exam_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <gdk/gdkkeysyms.h>
#include <gtkmm.h>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/router/router.h"
#include "core/services/acquisition/acquisition_service.h"
#include "core/services/image/figure_bytes.h"
#include "core/theme/palette.h"
#include "core/time/clock.h"
#include "core/utils/app_message.h"
#include "core/utils/custom_dialog.h"
#include "core/widgets/canvas.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/coach_mark_overlay.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"
#include "features/exports/booklet/questions_pdf_controller.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_room_id.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/exam/exam_bars.h"
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"
#include "features/screens/simulations/widgets/exam/exam_overlays.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"

namespace pexaro {

namespace {

// Kept as packed ARGB numbers and wrapped in Color where they are used.
constexpr uint32_t kExsBrand = palette::kBrandPurple.argb();
constexpr uint32_t kExsGreen = palette::kSuccess.argb();
constexpr uint32_t kExsAmber = palette::kWarning.argb();
constexpr uint32_t kExsRed = palette::kErrorRed.argb();
constexpr uint32_t kExsDarkPage = palette::kPageBackground.argb();
constexpr uint32_t kExsLightPage = palette::kLightPage.argb();
constexpr uint32_t kExsIconDark = palette::kSecondaryText.argb();
constexpr uint32_t kExsIconLight = palette::kLightSecondaryText.argb();

constexpr char32_t kExsIconBack = 0xE048;      // arrow-left
constexpr char32_t kExsIconSettings = 0xE29A;  // sliders-horizontal
constexpr char32_t kExsIconPrint = 0xE141;     // printer
constexpr char32_t kExsIconInfo = 0xE0F9;      // info
constexpr char32_t kExsIconHandIn = 0xE226;    // circle-check
constexpr char32_t kExsIconLeave = 0xE048;     // arrow-left
constexpr char32_t kExsIconAnswered = 0xE226;  // circle-check
constexpr char32_t kExsIconBlank = 0xE07E;     // circle-minus
constexpr char32_t kExsIconPrev = 0xE06E;      // chevron-left
constexpr char32_t kExsIconNext = 0xE06F;      // chevron-right

constexpr int kExsPanelStrip = 22;  // the panel's toggle strip
// A card before it is measured: an ENEM question with its five alternatives at list width.
constexpr double kExsEstimatedCard = 520;
// Cards kept built in the list layouts: every question of the longest exam (two ENEM days).
constexpr int kExsKeptCards = 180;
// The same key decides whether the hand-in tour is shown and records that it was seen, so both
// uses must keep it.
constexpr const char* kExsTourKey = "ftour_sim_submit";

// The strike window is read on the app's clock, the one its disarming timer runs on.
int64_t exsSteadyMs() {
  return Clock::instance().steadyMs();
}

Gtk::Label* exsLabel(const std::string& text, double size, int weight, Color colour,
                     bool wrap = false) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  return styledLabel(text, st);
}

// A round icon button of the app bar.
Surface* exsIconButton(char32_t icon, Color colour, const std::string& tooltip,
                       std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>();
  b->setPadding({8, 8, 8, 8});
  b->setHoverable(true);
  b->setPainter([b](cairo_t* c, double w, double h) {
    if (!b->hovered()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * G_PI);
    canvas::setColour(c, palette::kWhiteA1F);
    cairo_fill(c);
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, 20, colour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*glyph, Gtk::PACK_SHRINK);
  b->set_valign(Gtk::ALIGN_CENTER);
  b->setOnTap(std::move(onTap));
  OverlayHost::attachTooltip(*b, tooltip);
  b->set_tooltip_text(tooltip);
  return b;
}

// Rows of the screen's key table, read from a GDK event.
ExamKeyEvent exsKeyEvent(const GdkEventKey* e, bool repeat) {
  ExamKeyEvent k;
  k.press = e->type == GDK_KEY_PRESS;
  k.repeat = repeat;
  k.control = (e->state & GDK_CONTROL_MASK) != 0;
  k.alt = (e->state & GDK_MOD1_MASK) != 0;
  // Meta and Super both count as meta. ExamKeyboard ignores letters pressed with them, which
  // leaves such combinations to the desktop or the window.
  k.meta = (e->state & (GDK_META_MASK | GDK_SUPER_MASK)) != 0;
  switch (e->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      k.name = ExamKeyName::arrowLeft;
      return k;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      k.name = ExamKeyName::arrowRight;
      return k;
    case GDK_KEY_BackSpace:
      k.name = ExamKeyName::backspace;
      return k;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      k.name = ExamKeyName::del;
      return k;
    default:
      break;
  }
  // The character the key gives in the current layout, Shift or not.
  const guint32 ch = gdk_keyval_to_unicode(gdk_keyval_to_upper(e->keyval));
  // Anything outside A to Z, such as a digit or Ç, keeps the name `other` and is ignored by the
  // keyboard rules.
  if (ch >= 'A' && ch <= 'Z') {
    k.name = ExamKeyName::letter;
    k.letter = static_cast<char>(ch);
  }
  return k;
}

}  // namespace

// One question card of the exam with its flag in the header. In the list layouts it is a row of
// the lazily built list, shown for one question after another as the list scrolls; there it is
// framed: a brand border marks the question the time tracker credits, and the pointer entering
// it hints that question to the tracker (a press does too, through the list's own capture).
// Windowless: the list's window hands it the pointer.
class ExamCardFrame : public Surface {
 public:
  ExamCardFrame(SimulationExamController& controller, QuestionsDisplayNotifier& display,
                bool framed, bool editable)
      : controller_(controller), framed_(framed), editable_(editable) {
    set_name(framed ? "exam-card" : "exam-page-card");
    // Starts unflagged and without a toggle. apply() gives it the real state and action once the
    // frame shows a question.
    flag_ = Gtk::manage(new FlagButton(false, {}, display));
    flag_->set_name("exam-flag");
    flag_->set_valign(Gtk::ALIGN_CENTER);
    QuestionCardActions actions;
    // The row shows one question after another: the actions read the one it shows now.
    actions.onSelect = [this](const std::string& alt) {
      if (!id_.empty()) controller_.tapAlternative(id_, alt);
    };
    // Left unset in a read-only exam, so the card gets no strike action at all.
    if (editable_)
      actions.onToggleStrike = [this](const std::string& alt) {
        if (!id_.empty()) controller_.toggleEliminated(id_, alt);
      };
    QuestionCardOptions options;
    options.hideAnswerControls = true;
    options.hideMenu = true;
    options.headerTrailing = flag_;
    card_ = Gtk::make_managed<QuestionCard>(nullptr, display, std::move(actions), options);
    QuestionsDisplayNotifier* d = &display;
    setPainter([this, d](cairo_t* cr, double w, double h) {
      if (!framed_ || !active_) return;
      // Just outside the card, which keeps its own margin for its shadow.
      const double dx = d->isSimple() ? 1 : 14, dy = d->isSimple() ? 1 : 6;
      canvas::roundedRect(cr, dx, dy, w - 2 * dx, h - 2 * dy, d->isSimple() ? 0 : 18);
      canvas::setColour(cr, Color(kExsBrand));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    });
    box().pack_start(*card_, Gtk::PACK_SHRINK);
    if (framed_) {
      signal_enter_notify_event().connect([this](GdkEventCrossing*) {
        hint();
        // Returning false lets the crossing event go on to the other handlers.
        return false;
      });
      activeSub_ = controller_.tracker().activeQuestion().addListener([this] {
        // Each framed card listens to the same value, so a change reaches them all. The comparison
        // below leaves just the card that lost the mark and the one that gained it to redraw.
        const bool now = !id_.empty() && controller_.tracker().activeQuestion().value() == id_;
        if (now == active_) return;
        active_ = now;
        queue_draw();
      });
    }
  }

  // Shows question `index` (the list's bind, or the page's one question).
  void show(int64_t index, QuestionPtr model) {
    // The index is not checked here: it must lie within the controller's question list, and the
    // entry must not be null.
    const SimulationQuestion& q = *controller_.questions()[static_cast<size_t>(index)];
    // Binding the same question again keeps the card's content and its measured height, and only
    // the state that may have changed is applied.
    const bool same = index == index_ && q.id == id_;
    index_ = index;
    id_ = q.id;
    if (!same) {
      // Forces apply() to push the draft, strikes and flag even where they equal those of the
      // question shown before, because the card has just been given new content.
      applied_ = false;
      // Marks the next allocation as the first one for this question, so the height difference
      // between two questions is not reported as a resize.
      lastHeight_ = -1;
      card_->setQuestion(std::move(model));
    }
    // The listener reports changes alone, so a card bound to a question that is already active has
    // to read the value here.
    active_ = framed_ && controller_.tracker().activeQuestion().value() == id_;
    apply();
    queue_draw();
  }
  // Told when the card changed height after it was laid out for its question (a figure
  // arrived).
  void setOnResized(std::function<void()> onResized) { onResized_ = std::move(onResized); }

  int64_t index() const { return index_; }
  const std::string& questionId() const { return id_; }
  bool active() const { return active_; }
  QuestionCard& card() { return *card_; }
  void hint() {
    if (!id_.empty()) controller_.hintQuestion(id_);
  }

  // Follows the controller: the chosen and struck-out alternatives and the flag.
  void apply() {
    // Runs on each controller notification for the shown cards, so it compares with the last
    // values pushed and touches just the parts of the card that differ. A frame that has not been
    // given a question yet has nothing to follow.
    if (id_.empty()) return;
    const std::optional<std::string> draft = controller_.draft(id_);
    if (!applied_ || draft != draft_) {
      draft_ = draft;
      QuestionAnswerState s;
      s.selectedAlternativeId = draft;
      card_->setAnswerState(s);
    }
    std::set<std::string> struck = controller_.eliminated(id_);
    if (!applied_ || struck != struck_) {
      struck_ = struck;
      card_->setStruckIds(std::move(struck));
    }
    const bool flagged = controller_.isFlagged(id_);
    // Compares with the button's own state, so a second copy of the flag is not kept here.
    if (!applied_ || flagged != flag_->flagged()) flag_->update(flagged, flagToggle());
    applied_ = true;
  }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    Surface::on_size_allocate(allocation);
    const int h = allocation.get_height();
    if (h == lastHeight_) return;
    // A first layout at 520 is only recorded. If a figure then takes the card to 760, the callback
    // runs so that the list can measure the row again.
    const bool first = lastHeight_ < 0;
    lastHeight_ = h;
    if (!first && onResized_) onResized_();
  }

 private:
  std::function<void()> flagToggle() {
    // A read-only exam gives the button an empty function and with it no way to change the flag.
    if (!editable_) return {};
    return [this] {
      if (!id_.empty()) controller_.toggleFlag(id_);
    };
  }

  SimulationExamController& controller_;
  int64_t index_ = -1;
  bool framed_, editable_;
  std::string id_;
  QuestionCard* card_ = nullptr;
  FlagButton* flag_ = nullptr;
  bool active_ = false;
  // False until the state of the current question has been pushed to the card; show() clears it
  // whenever the question changes.
  bool applied_ = false;
  // Height of the last allocation for this question, or -1 before the first one.
  int lastHeight_ = -1;
  std::function<void()> onResized_;
  std::optional<std::string> draft_;
  std::set<std::string> struck_;
  // Declared last and so destroyed first, before the members its listener reads.
  Subscription activeSub_;
};

namespace {

// The countdown chip of the narrow app bar; follows the remaining seconds alone.
class ExamTimerChip : public Surface {
 public:
  explicit ExamTimerChip(SimulationExamController& controller)
      : Surface(Gtk::ORIENTATION_HORIZONTAL, 0), controller_(controller) {
    set_name("exam-timer-chip");
    setPadding({10, 5, 10, 5});
    set_valign(Gtk::ALIGN_CENTER);
    LabelStyle st;
    st.size = 14;
    st.weight = 700;
    st.family = "monospace";
    label_ = styledLabel("", st);
    box().pack_start(*label_, Gtk::PACK_SHRINK);
    setPainter([this](cairo_t* c, double w, double h) {
      // The fill is read at paint time: 60 seconds give the red one, 61 to 300 the amber one and
      // 301 the plain tile. The text colour comes from the controller's own urgent and critical
      // tests in apply(), so a change of limits has to look at both places.
      const int64_t s = controller_.remainingSeconds();
      Color fill = s <= 60    ? Color(kExsRed).withOpacity(0.18)
                   : s <= 300 ? Color(kExsAmber).withOpacity(0.16)
                              : palette::kTile;
      canvas::roundedRect(c, 0, 0, w, h, h / 2);
      canvas::setColour(c, fill);
      cairo_fill(c);
    });
    ticking_ = controller_.remaining().addListener([this] { apply(); });
    // The listener runs on changes, so the first text has to be set by hand.
    apply();
  }

 private:
  void apply() {
    label_->set_text(controller_.timerLabel());
    LabelStyle st;
    st.size = 14;
    st.weight = 700;
    st.family = "monospace";
    st.colour = controller_.isCritical() ? Color(kExsRed)
                : controller_.isUrgent() ? Color(kExsAmber)
                                         : palette::kWhite;
    applyLabelStyle(*label_, st);
    queue_draw();
  }
  SimulationExamController& controller_;
  Gtk::Label* label_ = nullptr;
  Subscription ticking_;
};

}  // namespace

SimulationExamScreen::SimulationExamScreen(std::string roomId)
    : SimulationExamScreen(std::move(roomId), Deps{}) {}

SimulationExamScreen::SimulationExamScreen(std::string roomId, Deps deps)
    : roomId_(std::move(roomId)), deps_(std::move(deps)) {
  set_name("simulation-exam-screen");
  set_visible_window(true);
  set_app_paintable(true);
  set_can_focus(true);
  passFocusInside(*this);
  add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
  // Injected functions win. Filling the gaps here lets the loading and polling code call these two
  // without testing for an empty function.
  if (!deps_.fetchQuestions)
    deps_.fetchQuestions = [](std::string id) {
      return SimulationService::instance().getRoomQuestions(std::move(id));
    };
  if (!deps_.fetchLive)
    deps_.fetchLive = [](std::string id) {
      return SimulationService::instance().getRoomLiveProgress(std::move(id));
    };
  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  stage_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  overlay_->add(*stage_);
  add(*overlay_);
  display_.load();
  // Can run before an exam exists; refresh() then returns without doing anything.
  displaySub_ = display_.addListener([this] { refresh(); });
  ticks_ = tickerProviderFor(*this);
  show_all();
  // Comes last because it fills the stage and starts the loading, which use the widgets and the
  // functions set up above.
  reload();
}

SimulationExamScreen::~SimulationExamScreen() {
  // First of all, so that any timer, idle callback or coroutine that still runs from here on finds
  // the page gone and leaves it alone.
  lifetime_.invalidate();
  windowState_.disconnect();
  windowKeys_.disconnect();
  windowKeyUps_.disconnect();
  // The tour's anchor is a button of this page's app bar, so it has to end before the widgets go.
  if (auto* tour = CoachMarkTour::active(*this)) tour->stop();
  // The details sheet lives in the window's overlay and reads the controller: it goes too.
  if (infoSheet_ && infoSheetAlive_) OverlayHost::closeModalOf(*infoSheet_);
  scrollAnim_.reset();
  if (controller_) {
    // The probe and both listeners call into this page. They are taken off before dispose() so
    // that nothing it sets off comes back here half torn down.
    controller_->setVisibilityProbe({});
    controllerSub_ = {};
    viewedSub_ = {};
    controller_->dispose();
  }
  navTimer_.cancel();
  navRetryTimer_.cancel();
  preStartTicker_.cancel();
  liveTimer_.cancel();
  strikeTimer_.cancel();
  displaySub_ = {};
  // The widgets below read the controller: they go before it does.
  remove();
  controller_.reset();
}

bool SimulationExamScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The loading and error views stand on the dark page whatever the display setting says. Only the
  // exam itself follows the light or dark choice.
  const bool dark = loading_ || error_ || display_.isDark();
  canvas::setColour(cr->cobj(), Color(dark ? kExsDarkPage : kExsLightPage));
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

double SimulationExamScreen::windowWidth() const {
  const int own = get_allocated_width();
  // GTK reports a width of 1 for a widget that has not been allocated, so until the first layout
  // the window's metrics stand in.
  if (own > 1) return own;
  return windowMetricsOf(const_cast<SimulationExamScreen&>(*this)).width;
}

void SimulationExamScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  // Ahead of the guards below, because the details form has to follow the width even when the
  // page's own layout stays the same or a relayout is already waiting.
  keepInfoFormToWidth();
  if (!controller_ || relayoutQueued_) return;
  // The page fills the window: its own width picks the layout, applied after this pass.
  if (layoutFor() == layout_ && bar_.wide == wide()) return;
  queueRelayout();
}

// Ahead of the frame clock's layout and paint: a default idle waits behind every frame, and
// while something animates that can be seconds.
void SimulationExamScreen::queueRelayout() {
  if (relayoutQueued_) return;
  // Several allocations before the idle runs lead to one refresh. The mark is cleared before that
  // refresh, so a size change it causes can queue the next one.
  relayoutQueued_ = true;
  LifetimeObserver alive = lifetime_.observer();
  Glib::signal_idle().connect_once(
      [this, alive] {
        if (!alive) return;
        relayoutQueued_ = false;
        refresh();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void SimulationExamScreen::on_map() {
  Gtk::EventBox::on_map();
  // Takes the focus as soon as the page is on screen, so the shortcuts work before anything was
  // clicked.
  grab_focus();
}

void SimulationExamScreen::on_hierarchy_changed(Gtk::Widget* previous) {
  Gtk::EventBox::on_hierarchy_changed(previous);
  // The three connections belong to the former window. When the page moves to another one they are
  // dropped first, or keys of the old window would still reach this exam.
  windowState_.disconnect();
  windowKeys_.disconnect();
  windowKeyUps_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // An exam that started before it had a window (its questions were preloaded) was laid out
    // by no width at all: the window's width decides before the first frame is drawn.
    if (controller_ && !relayoutQueued_ && (!(layoutFor() == layout_) || bar_.wide != wide()))
      queueRelayout();
    window->add_events(Gdk::STRUCTURE_MASK);
    windowState_ = window->signal_window_state_event().connect([this](GdkEventWindowState* e) {
      onWindowState(e);
      return false;
    });
    // Ahead of the focus widget, which may be gone or outside the page's own tree.
    windowKeys_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* e) {
          if (!keysHeard()) return false;
          if (handleExamKey(e)) return true;
          // The same event may travel on to this page's own key handler. Remembering its pointer
          // keeps it from being handled twice, where the second pass would find the key in held_
          // and take it for a repeat.
          routedKey_ = e;
          return false;
        },
        false);
    windowKeyUps_ = window->signal_key_release_event().connect(
        [this](GdkEventKey* e) {
          // Released at window level, so the key is forgotten even when the focus has meanwhile
          // left the page.
          held_.erase(e->keyval);
          return false;
        },
        false);
  }
}

// --- loading ---

void SimulationExamScreen::reload() {
  // Also the retry of the error view. Both fields are set before showStage(), which picks the
  // loading view from them.
  loading_ = true;
  error_.reset();
  showStage();
  spawn(loadExam(this, lifetime_.observer()));
}

Task<void> SimulationExamScreen::loadExam(SimulationExamScreen* self, LifetimeObserver alive) {
  // A copy in the coroutine's own frame, so it stays valid across the await even if the page is
  // destroyed meanwhile.
  const std::string r = self->roomId_;
  // An id from the location that is not a room's is never sent.
  if (!isSimulationRoomId(r)) {
    self->loading_ = false;
    self->error_ = "room_not_found";
    self->showStage();
    co_return;
  }
  SimulationQuestionCache& cache = SimulationQuestionCache::instance();
  std::optional<SimulationQuestionList> cached = cache.get(r);
  std::optional<SimulationQuestionCacheMeta> meta = cache.getMeta(r);
  if (cached && !cached->empty() && examCacheDamaged(*cached)) {
    // Evicted as well as dropped, so the next start does not meet the damaged copy again. With
    // `cached` empty the usable test below fails and the questions are fetched.
    cache.evict(r);
    cached.reset();
  }
  std::optional<RoomQuestionsData> server;
  SimulationQuestionList questions;
  if (!examCacheUsable(cached, meta)) {
    // Copied out of deps_ so that the function object lives in this coroutine's frame until the
    // fetch has finished, whatever happens to the page.
    auto fetch = self->deps_.fetchQuestions;
    SimulationResult<RoomQuestionsData> reply = co_await fetch(r);
    // Nothing of `self` may be read between the await and this test.
    if (!alive) co_return;
    const ExamBackendOutcome outcome = examBackendOutcome(reply);
    if (outcome.kind == ExamBackendOutcome::Kind::toResults) {
      self->go("/simulations/results/" + r);
      co_return;
    }
    if (outcome.kind == ExamBackendOutcome::Kind::showError) {
      self->loading_ = false;
      self->error_ = outcome.errorCode;
      self->showStage();
      co_return;
    }
    server = std::move(*reply.data);
    // A copy and not a move: cacheFresh() still needs the list inside `server`, while this one is
    // handed on to startExam().
    questions = server->questions;
    // Has to happen before startExam(), because examFacts takes the title, the code and the member
    // count from the cached meta even when the server has just replied.
    self->cacheFresh(*server);
  } else {
    questions = *cached;
    // examCacheUsable has made sure that meta holds a value. The skew is set before startExam(),
    // whose pre-start countdown reads SimulationClock.
    SimulationClock::setSkewMs(meta->clockSkewMs);
  }
  // Checked only for a fresh reply. A start from the cache learns of an earlier hand-in later,
  // through refreshFromServer().
  if (server && examAlreadyHandedIn(server->myStatus)) {
    self->go("/simulations/waiting-results/" + r);
    co_return;
  }
  // Until the questions were laid out and shown once (idle callbacks run after that frame), the
  // stored copy is not trusted at the next start.
  cache.markShowing(r);
  // A null server tells startExam() that the questions came from the cache. The pointer is into
  // this coroutine's frame, so it must not be kept beyond the call.
  self->startExam(std::move(questions), server ? &*server : nullptr);
  // Captures the room id alone and not the page, so it needs no lifetime test.
  afterLayout([r] { SimulationQuestionCache::instance().markShown(r); });
}

void SimulationExamScreen::cacheFresh(const RoomQuestionsData& data) {
  SimulationQuestionCacheFacts facts;
  facts.clockSkewMs = data.clockSkewMs();
  facts.code = data.code;
  facts.durationSeconds = data.durationSeconds;
  facts.maxMembers = data.maxMembers;
  facts.showProgress = data.showProgress;
  facts.startedAtMs = data.startedAtMs;
  facts.title = data.title;
  // Replaces the questions and the facts together, so the two stay from the same reply.
  SimulationQuestionCache::instance().set(roomId_, data.questions, facts);
}

void SimulationExamScreen::startExam(SimulationQuestionList questions,
                                     const RoomQuestionsData* server) {
  const std::string& r = roomId_;
  // The answers kept on this device are the base, and those of the server are merged into them.
  // Without a stored book a new empty one is used, so the controller always gets one.
  std::shared_ptr<ExamAnswerBook> book = SimulationAnswerQueue::instance().load(r);
  if (!book) book = std::make_shared<ExamAnswerBook>();
  if (server) book->mergeServer(server->myAnswers);
  std::vector<std::string> urls;
  for (const auto& q : questions)
    for (std::string& u : q->imageUrls()) urls.push_back(std::move(u));
  // Asked for before any card is built, to give the figures a head start.
  if (!urls.empty()) FigureBytes::instance().prefetch(urls);
  const ExamFacts facts = examFacts(server, SimulationQuestionCache::instance().getMeta(r));
  SimulationExamCalls calls = deps_.calls ? *deps_.calls : SimulationExamCalls::production();
  startedAtMs_ = facts.startedAtMs;
  // Dropped before the assignment below replaces a controller whose tracker it may be listening
  // to.
  viewedSub_ = {};
  controller_ = std::make_unique<SimulationExamController>(
      book, facts.durationSeconds, facts.isSolo, std::move(questions), facts.code, r, facts.title,
      facts.showProgress, facts.startedAtMs, std::move(calls));
  controllerSub_ = controller_->addListener([this] { onUpdate(); });
  loading_ = false;
  // Needs controller_ set and loading_ cleared, as showStage() chooses the view from them.
  showStage();
  startPreStartTicker();
  // Polling is only worth it where the strip is shown: in a room with other members that shares
  // its progress.
  if (!controller_->isSolo() && controller_->showProgress()) startLiveProgress();
  // After a start from the cache the exam is already usable, and the server is asked in the
  // background for newer answers or an earlier hand-in.
  if (!server) spawn(refreshFromServer(this, lifetime_.observer()));
  // An exam opened after its end is handed in at once, not on the next notification.
  onUpdate();
}

Task<void> SimulationExamScreen::refreshFromServer(SimulationExamScreen* self,
                                                   LifetimeObserver alive) {
  auto fetch = self->deps_.fetchQuestions;
  SimulationResult<RoomQuestionsData> reply = co_await fetch(self->roomId_);
  // The page may have gone during the fetch, or may hold no exam any more.
  if (!alive || !self->controller_) co_return;
  switch (examRefreshOutcome(reply)) {
    case ExamRefreshOutcome::toWaiting:
      self->go("/simulations/waiting-results/" + self->roomId_);
      co_return;
    case ExamRefreshOutcome::ignore:
      co_return;
    case ExamRefreshOutcome::merge:
      break;
  }
  // The stored copy is renewed for the next start, but the running exam keeps its questions and
  // takes over only the answers.
  self->cacheFresh(*reply.data);
  self->controller_->mergeServer(reply.data->myAnswers);
}

void SimulationExamScreen::go(const std::string& location) {
  // An injected navigate function wins over the router. With neither, the call does nothing.
  if (deps_.navigate)
    deps_.navigate(location);
  else if (deps_.router)
    deps_.router->go(location);
}

// --- the controller's notifications ---

void SimulationExamScreen::onUpdate() {
  if (!controller_) return;
  SimulationExamController& c = *controller_;
  const SimulationExamPhase p = c.phase();
  if (p == SimulationExamPhase::timeUp && !timeUpHandled_) {
    // Set before the submission starts, because submitting changes the phase and brings further
    // notifications through here. The message and the automatic hand-in then happen once.
    timeUpHandled_ = true;
    AppMessage::error(*this, "Tempo esgotado! Enviando suas respostas...",
                      {std::nullopt, std::chrono::milliseconds(4000), std::nullopt});
    spawn(runTimeUp(this, lifetime_.observer()));
  }
  if (examHandedIn(p)) {
    // Both calls guard themselves, so it does no harm that each later notification in a handed-in
    // phase repeats them.
    warnIfClosed();
    schedulePostSubmitNavigation();
  }
  // Offers the tour the first time every question has an answer. The mark stays set, so clearing
  // an answer and giving it again does not bring the offer back. An exam without questions is left
  // out, since 0 of 0 would count as complete.
  if (!allAnsweredSeen_ && !examHandedIn(p) && p != SimulationExamPhase::submitting &&
      c.total() > 0 && c.book().answeredCount() == c.total()) {
    allAnsweredSeen_ = true;
    checkSubmitTour();
  }
  refresh();
}

Task<void> SimulationExamScreen::runTimeUp(SimulationExamScreen* self, LifetimeObserver alive) {
  std::optional<SubmitResultData> result = co_await self->controller_->submit();
  if (!alive) co_return;
  // An empty result leaves submitResult_ as it was. The two calls below look at the controller
  // themselves, so after a failed hand-in no navigation is scheduled.
  if (result) self->submitResult_ = *result;
  self->warnIfClosed();
  self->schedulePostSubmitNavigation();
}

void SimulationExamScreen::warnIfClosed() {
  // Reached from onUpdate() and from both submission coroutines; the mark keeps the message to one
  // showing.
  if (!controller_ || closedWarned_ || !controller_->closedByServer()) return;
  closedWarned_ = true;
  AppMessage::info(*this, "A prova foi encerrada. Valem as respostas que já estavam salvas.",
                   {std::string("Prova entregue"), std::chrono::milliseconds(5000), std::nullopt});
}

int64_t SimulationExamScreen::secondsUntilStart() const {
  if (!controller_) return 0;
  return examSecondsUntilStart(startedAtMs_, SimulationClock::nowMs());
}

void SimulationExamScreen::startPreStartTicker() {
  // An exam that has started, or has no start time, needs no ticker.
  if (secondsUntilStart() <= 0) return;
  LifetimeObserver alive = lifetime_.observer();
  // Four looks per second keep the number shown at most about a quarter of a second behind the
  // clock.
  preStartTicker_.startPeriodic(std::chrono::milliseconds(250), [this, alive] {
    if (!alive) return;
    // The seconds are rounded up, so a value below 1 means that the start is reached and not
    // merely near.
    if (secondsUntilStart() < 1) {
      preStartTicker_.cancel();
      if (controller_) controller_->resyncClock();
    }
    // Runs on the last tick as well, and that is the call that takes the countdown away.
    updateOverlays();
  });
}

void SimulationExamScreen::startLiveProgress() {
  // The first poll is started at once, since the timer's first tick comes only after 20 seconds.
  spawn(pollLive(this, lifetime_.observer()));
  LifetimeObserver alive = lifetime_.observer();
  liveTimer_.startPeriodic(std::chrono::seconds(20), [this, alive] {
    if (alive) spawn(pollLive(this, alive));
  });
}

Task<void> SimulationExamScreen::pollLive(SimulationExamScreen* self, LifetimeObserver alive) {
  auto fetch = self->deps_.fetchLive;
  std::optional<std::vector<LiveMemberProgress>> live = co_await fetch(self->roomId_);
  // A failed poll keeps the progress shown before instead of clearing it.
  if (!alive || !live) co_return;
  self->liveProgress_.setValue(std::move(*live));
}

void SimulationExamScreen::onWindowState(GdkEventWindowState* e) {
  if (!controller_ || !examEditable(controller_->phase())) return;
  const auto hiddenMask = GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN;
  // Only changes of the hidden states matter. Maximising a window or moving the focus also arrives
  // as a state event and must not count as pausing or resuming.
  if (!(e->changed_mask & hiddenMask)) return;
  if (e->new_window_state & hiddenMask) {
    controller_->onAppPaused();
  } else {
    controller_->onAppResumed();
    // The window may have been hidden for long, so the remaining time is brought in line with the
    // clock when it comes back.
    controller_->resyncClock();
  }
}

// --- visibility probe ---

std::map<std::string, double> SimulationExamScreen::probeVisibility() {
  std::map<std::string, double> scores;
  // An empty map means that there is no list on screen to judge; keyTarget() then keeps to the
  // controller's current question.
  if (!controller_ || !list_ || !list_->get_mapped()) return scores;
  const double H = list_->get_allocated_height();
  if (H <= 0) return scores;
  // Only the rows the list built can be in view; their boxes are in the list's content
  // coordinates.
  const double offset = list_->get_vadjustment()->get_value();
  const int64_t n = controller_->total();
  forEachShownCard([&](ExamCardFrame& frame) {
    const int64_t i = frame.index();
    // A frame that has not been bound yet reports -1.
    if (i < 0 || i >= n) return;
    const Gtk::Allocation a = frame.get_allocation();
    const double h = a.get_height();
    // GTK gives 1 by 1 to a widget it has not laid out, and scoring that would make an unplaced
    // card look visible.
    if (h <= 1 || a.get_width() <= 1) return;
    // The viewport is taken to start at 0, so the scroll offset is subtracted from the card: one
    // at 1300 in the content with the list scrolled to 1000 lies at 300.
    if (auto score = examProbeScore(0, H, a.get_y() - offset, h))
      scores[frame.questionId()] = *score;
  });
  return scores;
}

void SimulationExamScreen::forEachShownCard(const std::function<void(ExamCardFrame&)>& visit) {
  if (!list_) return;
  const ListLayout::Range lines = list_->builtLines();
  const int cols = list_->layout().columns();
  for (int i = lines.first * cols; i < lines.last * cols; ++i)
    if (auto* frame = dynamic_cast<ExamCardFrame*>(list_->rowFor(i))) visit(*frame);
}

int SimulationExamScreen::cardCount() const {
  return list_ ? list_->builtRowCount() : 0;
}

// A press in the list hints the question whose card is under it (the card's own children, an
// alternative, may take the press before the card would see it).
void SimulationExamScreen::hintAt(double x, double y) {
  if (!list_) return;
  forEachShownCard([&](ExamCardFrame& frame) {
    int fx = 0, fy = 0;
    // Turns the point into the card's own coordinates, which takes the scroll position into
    // account. It fails when the two widgets are not connected, and such a card is skipped.
    if (!list_->translate_coordinates(frame, static_cast<int>(x), static_cast<int>(y), fx, fy))
      return;
    if (fx >= 0 && fy >= 0 && fx < frame.get_allocated_width() &&
        fy < frame.get_allocated_height()) {
      frame.hint();
      // The question pressed on is the one the keys act on from now.
      if (controller_ && frame.index() >= 0) controller_->goTo(frame.index());
    }
  });
}

void SimulationExamScreen::installProbe(bool on) {
  if (!controller_) return;
  // Dropped first in both cases, so switching on twice does not leave two listeners.
  viewedSub_ = {};
  if (!on) {
    controller_->setVisibilityProbe({});
    return;
  }
  // Scrolled by the wheel, the bar or a drag: the question the view settles on is current.
  viewedSub_ =
      controller_->tracker().activeQuestion().addListener([this] { followViewedQuestion(); });
  LifetimeObserver alive = lifetime_.observer();
  // The controller holds on to this function, so it tests the page's lifetime and reports no
  // scores once the page has gone.
  controller_->setVisibilityProbe([this, alive]() -> std::map<std::string, double> {
    if (!alive) return {};
    return probeVisibility();
  });
}

// --- building ---

void SimulationExamScreen::showStage() {
  for (auto* c : stage_->get_children()) stage_->remove(*c), delete c;
  // These pointers all led into the stage that was just emptied. Other methods take a null here as
  // "not built", so one left behind would be followed into a deleted widget.
  appBarSlot_ = bodySlot_ = barsSlot_ = bottomSlot_ = nullptr;
  viewport_ = nullptr;
  pages_ = nullptr;
  pageCard_ = nullptr;
  pageIndex_ = -1;
  panel_ = nullptr;
  tourTarget_ = nullptr;
  list_ = nullptr;
  // Forgetting both keys makes the refresh below compare with nothing built, instead of with the
  // view that was just deleted.
  layout_ = {};
  bar_ = {};
  if (loading_) {
    stage_->pack_start(*FullscreenOverlay::loading("Carregando simulado..."),
                       Gtk::PACK_EXPAND_WIDGET);
  } else if (error_) {
    auto* view = Gtk::manage(new ExamErrorView(
        *error_, [this] { reload(); }, [this](const std::string& to) { go(to); }));
    stage_->pack_start(*view, Gtk::PACK_EXPAND_WIDGET);
  } else if (controller_) {
    appBarSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    bodySlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    bodySlot_->set_vexpand(true);
    stage_->pack_start(*appBarSlot_, Gtk::PACK_SHRINK);
    stage_->pack_start(*bodySlot_, Gtk::PACK_EXPAND_WIDGET);
    // Fills both slots. They have to be assigned by now, because refresh() returns at once without
    // the app bar's slot.
    refresh();
  }
  stage_->show_all();
  queue_draw();
}

SimulationExamScreen::LayoutKey SimulationExamScreen::layoutFor() const {
  LayoutKey k;
  if (!controller_) return k;
  const SimulationExamPhase p = controller_->phase();
  // Submitting and handed in share the untouched key, so passing from one to the other does not
  // rebuild the body. A failed hand-in gets a different key again and brings the questions back.
  if (examHandedIn(p) || p == SimulationExamPhase::submitting) return k;
  k.editable = examEditable(p);
  k.dark = display_.isDark();
  const QuestionsDisplaySettings& s = display_.settings();
  if (!wide()) {
    k.layout =
        s.mobileViewMode == QuestionsViewMode::list ? Layout::mobileList : Layout::mobilePage;
    return k;
  }
  // The columns get what the panel leaves. A 1024 px window with the panel closed has 1024 - 22 =
  // 1002, so each column is (1002 - 60) / 2 = 471 and the grid fits; with the panel open it needs
  // 820 px beside the panel.
  const double panel = (panelOpen_ ? ExamSidePanel::kWidth : 0) + kExsPanelStrip;
  const ExamColumns cols = examColumns(windowWidth() - panel, s.examSingleColumn);
  k.layout = cols.twoColumns ? Layout::desktopGrid : Layout::desktopList;
  k.notice = cols.narrowNotice;
  return k;
}

void SimulationExamScreen::refresh() {
  // The slots exist only while the exam itself is shown, so a display change during loading or on
  // the error view ends here.
  if (!controller_ || !appBarSlot_) return;
  refreshAppBar();
  const LayoutKey key = layoutFor();
  if (!(key == layout_)) {
    // Stored before the rebuild, because the builders read the editable mark, the layout and the
    // notice from layout_.
    layout_ = key;
    rebuildBody();
  } else {
    updateBody();
  }
  // After the body and on either path, since the countdown and the submission overlays depend on
  // the phase and the clock, not on the layout key.
  updateOverlays();
  queue_draw();
}

void SimulationExamScreen::refreshAppBar() {
  BarKey k;
  const SimulationExamPhase p = controller_->phase();
  k.shown = !examHandedIn(p);
  k.wide = wide();
  k.navButtons = k.wide && display_.settings().examSingleColumn;
  // The index matters to the bar only through its "Retornar" and "Avançar".
  k.canPrev = k.navButtons && controller_->index() > 0;
  k.canNext = k.navButtons && controller_->canGoNext();
  k.dark = display_.isDark();
  // An equal key is not enough: the slot must also hold a bar exactly when one should be shown.
  // That covers a slot that was just created while the key happens to match.
  if (k == bar_ && !appBarSlot_->get_children().empty() == k.shown) return;
  bar_ = k;
  for (auto* c : appBarSlot_->get_children()) appBarSlot_->remove(*c), delete c;
  // The tour's anchor lies in the bar being deleted; buildAppBar() sets it again on a narrow
  // window.
  tourTarget_ = nullptr;
  if (k.shown) appBarSlot_->pack_start(*buildAppBar(), Gtk::PACK_SHRINK);
  appBarSlot_->show_all();
}

Gtk::Widget* SimulationExamScreen::buildAppBar() {
  const bool dark = display_.isDark();
  const bool isWide = wide();
  const Color ink = dark ? palette::kWhite : display_.textPrimary();
  const Color iconInk = Color(dark ? kExsIconDark : kExsIconLight);
  CustomAppBarConfig bar;
  bar.title = controller_->title();
  bar.showBottomBorder = true;
  bar.showAiButton = false;
  bar.router = deps_.router;
  // Read from the display settings at each call, while the ink colours are captured by value. A
  // theme change alters the key's dark mark, so the bar is rebuilt with new inks.
  bar.backgroundColorOf = [this]() -> std::optional<Color> {
    return Color(display_.isDark() ? kExsDarkPage : kExsLightPage);
  };
  bar.foregroundColorOf = [ink]() -> std::optional<Color> { return ink; };
  bar.titleStyleOf = [ink, isWide]() -> std::optional<TextStyle> {
    TextStyle ts;
    ts.size = isWide ? 18 : 17;
    ts.weight = 600;
    ts.letterSpacing = -0.2;
    ts.color = ink;
    return ts;
  };
  bar.leading = [this, ink]() -> Gtk::Widget* {
    auto* b = exsIconButton(kExsIconBack, ink, "Sair da prova", [this] { handleBack(); });
    b->set_name("exam-leave");
    return b;
  };
  bar.onBack = [this] { handleBack(); };
  // A plain pointer for the closures below. It holds because the destructor removes the widgets
  // before it frees the controller.
  SimulationExamController* c = controller_.get();
  bar.actions.push_back([c, isWide]() -> Gtk::Widget* {
    return Gtk::manage(new ExamSyncIndicator(c->sync(), !isWide));
  });
  if (isWide && display_.settings().examSingleColumn) {
    bar.actions.push_back([this, c]() -> Gtk::Widget* {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      row->set_valign(Gtk::ALIGN_CENTER);
      // The enabled state is fixed when the button is built. It follows the index because canPrev
      // and canNext are part of the bar's key.
      row->pack_start(*Gtk::manage(new AppBarNavBtn(
                          kExsIconPrev, "Retornar", true, c->index() > 0,
                          [this] { navigatePrev(); }, display_)),
                      Gtk::PACK_SHRINK);
      row->pack_start(*Gtk::manage(new AppBarNavBtn(
                          kExsIconNext, "Avançar", false, c->canGoNext(),
                          [this] { navigateNext(); }, display_)),
                      Gtk::PACK_SHRINK);
      auto* divider = Gtk::make_managed<Gtk::DrawingArea>();
      divider->set_size_request(9, 24);
      divider->set_valign(Gtk::ALIGN_CENTER);
      QuestionsDisplayNotifier* d = &display_;
      divider->signal_draw().connect([divider, d](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), d->borderSubtle());
        // One pixel in the middle of the 9 px area, with 4 px free on each side.
        cr->rectangle(4, 0, 1, divider->get_allocated_height());
        cr->fill();
        return true;
      });
      row->pack_start(*divider, Gtk::PACK_SHRINK);
      return row;
    });
  }
  if (!isWide)
    bar.actions.push_back([c]() -> Gtk::Widget* { return Gtk::manage(new ExamTimerChip(*c)); });
  // Printing is offered in a solo exam only.
  if (controller_->isSolo())
    bar.actions.push_back([this, iconInk]() -> Gtk::Widget* {
      auto* b = exsIconButton(kExsIconPrint, iconInk, "Imprimir a prova (PDF)", [this] {
        spawn(QuestionsPdfController::fromSimulation(*this, *controller_));
      });
      b->set_name("exam-print-pdf");
      return b;
    });
  bar.actions.push_back([this, iconInk]() -> Gtk::Widget* {
    auto* b = exsIconButton(kExsIconSettings, iconInk, "Configurações de exibição",
                            [this] { showQuestionsSettings(*this, display_, true); });
    b->set_name("exam-display-settings");
    return b;
  });
  if (!isWide) {
    bar.actions.push_back([this, iconInk]() -> Gtk::Widget* {
      auto* b =
          exsIconButton(kExsIconInfo, iconInk, "Detalhes da prova", [this] { showInfoSheet(); });
      b->set_name("exam-details");
      // Remembered as the place the hand-in tour points to; it is the button that opens the
      // details, from which the exam can be handed in.
      tourTarget_ = b;
      return b;
    });
  }
  return Gtk::make_managed<CustomAppBar>(std::move(bar));
}

Gtk::Widget* SimulationExamScreen::topBars() {
  barsSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The strip is given liveProgress_ itself, the value that pollLive() sets, so new progress needs
  // no rebuild of the body.
  if (!controller_->isSolo() && controller_->showProgress())
    barsSlot_->pack_start(
        *Gtk::manage(new ExamLiveProgressStrip(liveProgress_, controller_->total())),
        Gtk::PACK_SHRINK);
  barsSlot_->pack_start(*Gtk::manage(new ExamAnsweredBar(*controller_)), Gtk::PACK_SHRINK);
  // A failed hand-in leaves the questions read-only; the way out is to send them again.
  if (controller_->phase() == SimulationExamPhase::error) {
    auto* banner = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    banner->set_name("exam-resend-banner");
    banner->setPadding({16, 10, 12, 10});
    banner->setPainter([](cairo_t* cr, double w, double h) {
      cairo_rectangle(cr, 0, 0, w, h);
      canvas::setColour(cr, Color(kExsRed).withOpacity(0.14));
      cairo_fill(cr);
    });
    auto* text = exsLabel(
        "Não foi possível enviar suas respostas. Elas continuam salvas neste "
        "aparelho.",
        13.5, 600, Color(kExsRed), true);
    text->set_hexpand(true);
    text->set_valign(Gtk::ALIGN_CENTER);
    banner->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    Surface* again =
        kitButton("Enviar novamente", KitButtonKind::filled, [this] { resendAfterFailure(); });
    again->set_name("exam-resend");
    again->set_valign(Gtk::ALIGN_CENTER);
    banner->box().pack_start(*again, Gtk::PACK_SHRINK);
    barsSlot_->pack_start(*banner, Gtk::PACK_SHRINK);
  }
  return barsSlot_;
}

void SimulationExamScreen::rebuildBody() {
  // A new layout (the window widened past a breakpoint) opens on the question the student was on.
  const int64_t keep = controller_ ? controller_->index() : 0;
  // The animation's callback moves the list that is about to be deleted, so it ends first.
  scrollAnim_.reset();
  for (auto* c : bodySlot_->get_children()) bodySlot_->remove(*c), delete c;
  viewport_ = nullptr;
  pages_ = nullptr;
  pageCard_ = nullptr;
  pageIndex_ = -1;
  panel_ = nullptr;
  barsSlot_ = bottomSlot_ = nullptr;
  list_ = nullptr;
  switch (layout_.layout) {
    case Layout::none:
      // Without a list no card can be scored by its place, so the tracker is left without a probe.
      installProbe(false);
      break;
    case Layout::mobilePage:
      installProbe(false);
      bodySlot_->pack_start(*buildMobileBody(false), Gtk::PACK_EXPAND_WIDGET);
      break;
    case Layout::mobileList:
      // Installed before the list exists, which is harmless: the probe reports no scores while
      // list_ is null.
      installProbe(true);
      bodySlot_->pack_start(*buildMobileBody(true), Gtk::PACK_EXPAND_WIDGET);
      break;
    case Layout::desktopList:
    case Layout::desktopGrid:
      installProbe(true);
      bodySlot_->pack_start(
          *buildDesktopBody(layout_.layout == Layout::desktopGrid, layout_.notice),
          Gtk::PACK_EXPAND_WIDGET);
      break;
  }
  bodySlot_->show_all();
  // Index 0 is at the top already. The negative offset leaves 24 px of the view above the card.
  if (list_ && keep > 0) list_->scrollToIndex(static_cast<int>(keep), -24);
}

void SimulationExamScreen::updateBody() {
  if (!controller_) return;
  // The same layout stays, so the widgets are kept and only their state is brought up to date.
  // This runs on each notification, which is why apply() compares before it changes anything.
  forEachShownCard([](ExamCardFrame& frame) { frame.apply(); });
  if (barsSlot_)
    for (auto* w : barsSlot_->get_children())
      if (auto* answered = dynamic_cast<ExamAnsweredBar*>(w)) answered->refresh();
  if (layout_.layout == Layout::mobilePage) {
    // In the page layout a change of index, whoever made it, shows here as a difference from the
    // built page and leads to a new one. With the same index the card just follows its answers.
    if (pageIndex_ != controller_->index())
      showPage(controller_->index());
    else if (pageCard_)
      pageCard_->apply();
    if (bottomSlot_)
      for (auto* w : bottomSlot_->get_children())
        if (auto* bottom = dynamic_cast<ExamBottomBar*>(w)) bottom->refresh();
  }
}

QuestionPtr SimulationExamScreen::modelFor(const SimulationQuestion& q) {
  // Each question is converted once and kept by its id for the life of the page. Layout changes
  // and re-bound rows share the same model.
  auto it = questionModels_.find(q.id);
  if (it != questionModels_.end()) return it->second;
  auto model = std::make_shared<const QuestionModel>(toQuestionModel(q));
  questionModels_.emplace(q.id, model);
  return model;
}

ExamCardFrame* SimulationExamScreen::examCard(int64_t index) {
  const SimulationQuestion& q = *controller_->questions()[static_cast<size_t>(index)];
  // Unframed: there is one question on the page, so there is neither an active border nor a
  // pointer hint.
  auto* frame = Gtk::manage(new ExamCardFrame(*controller_, display_, false, layout_.editable));
  frame->show(index, modelFor(q));
  return frame;
}

// The list layouts: one lazily built list whose rows are framed cards, re-bound as it scrolls.
Gtk::Widget* SimulationExamScreen::buildViewport(ExamListForm form) {
  SimulationExamController* c = controller_.get();
  const bool editable = layout_.editable;
  LazyListModel model;
  model.count = [c] { return static_cast<int>(c->total()); };
  model.create = [this, c, editable]() -> Gtk::Widget* {
    auto* frame = new ExamCardFrame(*c, display_, true, editable);
    frame->setOnResized([this] {
      // The rows below depend on this one's height, so the list has to measure again when a figure
      // makes a card grow.
      if (list_) list_->remeasure();
    });
    return Gtk::manage(frame);
  };
  model.bind = [this, c](Gtk::Widget& row, int i) {
    const SimulationQuestion& q = *c->questions().at(static_cast<size_t>(i));
    // The cast holds because `create` makes no other kind of row.
    static_cast<ExamCardFrame&>(row).show(i, modelFor(q));
  };
  list_ = Gtk::manage(new LazyList(std::move(model), kExsEstimatedCard));
  list_->set_name("exam-viewport");
  // A card with its figures and formulas costs more than a frame to build: each question keeps
  // its card once built, so scrolling back and forth only moves them.
  list_->setKeptRows(kExsKeptCards);
  // Must equal the first padding value set below for the form. The list's layout offsets start
  // under that padding, and the scrolling code adds listTop_ to turn them into scroll positions.
  listTop_ = form == ExamListForm::narrow ? 8 : 12;
  list_->set_vexpand(true);
  switch (form) {
    case ExamListForm::narrow:
      list_->setLineGap(6);
      list_->setPadding({8, 24, 0});
      break;
    case ExamListForm::wideList:
      list_->setLineGap(8);
      list_->setPadding({12, 32, 8});
      list_->setMaxContentWidth(860);
      break;
    case ExamListForm::wideGrid:
      // Rows of two halves of equal width, at most 1280 together, cards aligned at the top.
      list_->setColumns(2, 0);
      list_->setLineGap(8);
      list_->setPadding({12, 32, 8});
      list_->setMaxContentWidth(1280);
      break;
  }
  viewport_ = list_;
  // Runs for each change of the scroll position, whoever caused it, the frames of an animated jump
  // included.
  list_->get_vadjustment()->signal_value_changed().connect([c] { c->registerInput(); });
  // Presses, hovers and wheel turns count as the student being here, before any card sees them.
  GtkWidget* w = GTK_WIDGET(list_->gobj());
  GtkGesture* press = gtk_gesture_multi_press_new(w);
  // In the capture phase the list hears the press on its way down, so an alternative or a button
  // that takes it cannot hide it from the tracker.
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
  g_signal_connect(press, "pressed",
                   G_CALLBACK(+[](GtkGestureMultiPress*, gint, gdouble x, gdouble y, gpointer s) {
                     auto* self = static_cast<SimulationExamScreen*>(s);
                     if (!self->controller_) return;
                     self->controller_->registerInput();
                     self->hintAt(x, y);
                   }),
                   this);
  GtkEventController* motion = gtk_event_controller_motion_new(w);
  gtk_event_controller_set_propagation_phase(motion, GTK_PHASE_CAPTURE);
  g_signal_connect(motion, "motion",
                   G_CALLBACK(+[](GtkEventControllerMotion*, gdouble, gdouble, gpointer c) {
                     static_cast<SimulationExamController*>(c)->registerInput();
                   }),
                   c);
  // A wheel turn (or a touchpad's smooth scroll) over the list, seen on its way to the list's own
  // scrolling and left to it: a scroll controller would take the event for itself, and the list
  // would never move.
  list_->add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  list_->signal_scroll_event().connect(
      [c](GdkEventScroll*) {
        c->registerInput();
        return false;
      },
      false);
  // The controllers live as long as the list.
  list_->set_data("exam-press", press, [](gpointer p) { g_object_unref(p); });
  list_->set_data("exam-motion", motion, [](gpointer p) { g_object_unref(p); });
  return list_;
}

Gtk::Widget* SimulationExamScreen::buildMobileBody(bool list) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name(list ? "exam-mobile-list" : "exam-mobile-page");
  col->pack_start(*topBars(), Gtk::PACK_SHRINK);
  // The list form ends here; only the page form gets a bottom bar.
  if (list) {
    col->pack_start(*buildViewport(ExamListForm::narrow), Gtk::PACK_EXPAND_WIDGET);
    return col;
  }
  if (controller_->total() == 0) {
    auto* empty = exsLabel("Nenhuma questão disponível.", 15, 500, display_.textSecondary());
    empty->set_halign(Gtk::ALIGN_CENTER);
    empty->set_valign(Gtk::ALIGN_CENTER);
    col->pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
  } else {
    pages_ = Gtk::make_managed<Gtk::Stack>();
    pages_->set_name("exam-pages");
    pages_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
    pages_->set_transition_duration(180);
    pages_->set_vexpand(true);
    pages_->property_transition_running().signal_changed().connect([this] {
      // The signal also fires when a fade starts, and it can arrive after pages_ was cleared, so
      // both cases return.
      if (!pages_ || pages_->get_transition_running()) return;
      // Pages that faded out are dropped once the cross-fade has ended.
      Gtk::Widget* shown = pages_->get_visible_child();
      for (auto* w : pages_->get_children())
        if (w != shown) pages_->remove(*w), delete w;
    });
    col->pack_start(*pages_, Gtk::PACK_EXPAND_WIDGET);
    // The stack is not mapped yet, so this first page is simply put in place.
    showPage(controller_->index());
  }
  bottomSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  bottomSlot_->pack_start(*Gtk::manage(new ExamBottomBar(*controller_, display_)),
                          Gtk::PACK_SHRINK);
  col->pack_start(*bottomSlot_, Gtk::PACK_SHRINK);
  return col;
}

void SimulationExamScreen::showPage(int64_t index) {
  // An index out of range leaves the current page and pageIndex_ alone.
  if (!pages_ || index < 0 || index >= controller_->total()) return;
  pageIndex_ = index;
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("exam-page");
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroll->set_overlay_scrolling(true);
  // From here on updates reach the new card. The page that fades out keeps the state it had.
  pageCard_ = examCard(index);
  pageCard_->set_margin_top(8);
  pageCard_->set_margin_bottom(16);
  scroll->add(*pageCard_);
  // A GtkStack accepts a child as its visible one only if the child itself is shown, so this has
  // to come before set_visible_child().
  scroll->show_all();
  pages_->add(*scroll);
  pages_->set_visible_child(*scroll);
  // Without a running fade there is no end of one to wait for, so the old pages are dropped here.
  // While a fade runs they stay, and the handler in buildMobileBody() removes them.
  if (!pages_->get_mapped() || !pages_->get_transition_running()) {
    for (auto* w : pages_->get_children())
      if (w != scroll && !pages_->get_transition_running()) pages_->remove(*w), delete w;
  }
}

Gtk::Widget* SimulationExamScreen::buildDesktopBody(bool grid, bool notice) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_name(grid ? "exam-desktop-grid" : "exam-desktop-list");
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_hexpand(true);
  col->pack_start(*topBars(), Gtk::PACK_SHRINK);
  if (notice) col->pack_start(*Gtk::manage(new NarrowGridNotice()), Gtk::PACK_SHRINK);
  col->pack_start(*buildViewport(grid ? ExamListForm::wideGrid : ExamListForm::wideList),
                  Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  panel_ = Gtk::manage(new CollapsibleExamPanel(
      panelOpen_,
      [this] {
        panelOpen_ = !panelOpen_;
        // The panel is told before the refresh, which may put another body in its place.
        if (panel_) panel_->setExpanded(panelOpen_);
        // The panel's width counts in layoutFor(), so opening it can turn the grid into a single
        // list with the notice, and closing it can bring the grid back.
        refresh();
      },
      *controller_, [this] { handleSubmitRequest(); }, [this](int64_t i) { scrollToQuestion(i); }));
  row->pack_start(*panel_, Gtk::PACK_SHRINK);
  return row;
}

void SimulationExamScreen::updateOverlays() {
  if (!controller_) return;
  const SimulationExamPhase p = controller_->phase();
  const int64_t until = secondsUntilStart();
  if (until > 0 && !examHandedIn(p)) {
    // Built once and then only given new seconds, since the pre-start ticker comes through here
    // four times a second.
    if (!countdown_) {
      countdown_ = Gtk::manage(new FullscreenCountdownOverlay(
          static_cast<int>(until), 30, [] {}, false, palette::kBlack));
      countdown_->set_name("exam-countdown");
      overlay_->add_overlay(*countdown_);
      countdown_->show_all();
    }
    countdown_->setSeconds(static_cast<int>(until));
  } else if (countdown_) {
    // Gtk::Bin has a remove() without arguments that hides the one naming a child, hence the cast
    // to Container.
    static_cast<Gtk::Container*>(overlay_)->remove(*countdown_);
    delete countdown_;
    countdown_ = nullptr;
  }
  const bool submitting = p == SimulationExamPhase::submitting;
  if (submitting && !submittingOverlay_) {
    submittingOverlay_ = Gtk::manage(new ExamSubmittingOverlay());
    overlay_->add_overlay(*submittingOverlay_);
    submittingOverlay_->show_all();
  } else if (!submitting && submittingOverlay_) {
    static_cast<Gtk::Container*>(overlay_)->remove(*submittingOverlay_);
    delete submittingOverlay_;
    submittingOverlay_ = nullptr;
  }
  // Built once, with the phase of that moment, and not removed here: it stays over the page until
  // a navigation leaves it.
  if (examHandedIn(p) && !submittedOverlay_) {
    LifetimeObserver alive = lifetime_.observer();
    submittedOverlay_ = Gtk::manage(new ExamSubmittedOverlay(
        p == SimulationExamPhase::completed,
        [this, alive] {
          if (alive) navigateAfterSubmit();
        },
        [this, alive] {
          if (alive) go("/hoje");
        }));
    overlay_->add_overlay(*submittedOverlay_);
    submittedOverlay_->show_all();
  }
}

// --- keyboard and navigation ---

const SimulationQuestion* SimulationExamScreen::keyTarget() {
  if (!controller_ || controller_->total() == 0) return nullptr;
  const auto current = controller_->current();
  if (!list_) return current.get();
  const std::map<std::string, double> shown = probeVisibility();
  if (shown.empty()) return current.get();  // not laid out yet
  const std::optional<std::string> id = examKeyQuestion(shown, current ? current->id : "");
  if (!id) return nullptr;
  const auto& questions = controller_->questions();
  for (size_t i = 0; i < questions.size(); ++i) {
    if (questions[i]->id != *id) continue;
    controller_->goTo(static_cast<int64_t>(i));
    // Points into the controller's list, so it is meant for use within the same key press.
    return questions[i].get();
  }
  return nullptr;
}

void SimulationExamScreen::followViewedQuestion() {
  // A jump on its way passes other cards: the question is the one it lands on.
  if (!controller_ || !list_ || scrolling()) return;
  // The tracker's choice, not the raw scores: the index moves when the tracker has settled on a
  // question.
  const std::optional<std::string> viewed = controller_->activeQuestionId();
  if (!viewed) return;
  const auto& questions = controller_->questions();
  for (size_t i = 0; i < questions.size(); ++i)
    if (questions[i]->id == *viewed) controller_->goTo(static_cast<int64_t>(i));
}

bool SimulationExamScreen::keysHeard() {
  if (!get_mapped() || !get_child_visible()) return false;
  // A dialog or sheet over the page has the keys.
  if (OverlayHost* host = OverlayHost::of(*this); host && host->modalCount() > 0) return false;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return false;
  Gtk::Widget* focus = window->get_focus();
  // With no focus widget at all the exam still hears its shortcuts.
  if (!focus) return true;
  // Typing stays with the field that has it.
  if (dynamic_cast<Gtk::Entry*>(focus) || dynamic_cast<Gtk::TextView*>(focus)) return false;
  // A focus elsewhere in the window, outside this page, keeps its keys.
  return focus == this || focus->is_ancestor(*this);
}

bool SimulationExamScreen::on_key_press_event(GdkEventKey* event) {
  // Already heard through the window, left unhandled.
  if (event == routedKey_) {
    routedKey_ = nullptr;
    return Gtk::EventBox::on_key_press_event(event);
  }
  // Reached by an event that the window's handler did not pass on as already heard.
  if (handleExamKey(event)) return true;
  return Gtk::EventBox::on_key_press_event(event);
}

bool SimulationExamScreen::handleExamKey(GdkEventKey* event) {
  // GDK 3 key events do not say whether they are repeats. A press whose key has not been released
  // since the last one is taken for a repeat.
  const bool repeat = held_.count(event->keyval) > 0;
  held_.insert(event->keyval);
  if (controller_ && !loading_ && !error_) {
    const SimulationQuestion* target = keyTarget();
    const ExamKeyAction a = keyboard_.onKey(
        exsKeyEvent(event, repeat), examEditable(controller_->phase()), target, exsSteadyMs());
    using K = ExamKeyAction::Kind;
    // An ignored key leaves the strike mode alone, so its timer must go on. The other actions have
    // disarmed it already, and the timer has nothing left to do.
    if (a.kind != K::ignored && a.kind != K::armStrike) strikeTimer_.cancel();
    switch (a.kind) {
      case K::ignored:
        break;
      case K::prev:
        // On a wide window the step also scrolls to the question. On a narrow one the controller's
        // index moves alone, which updateBody() turns into a new page in the page layout.
        wide() ? navigatePrev() : controller_->prev();
        return true;
      case K::next:
        wide() ? navigateNext() : controller_->next();
        return true;
      case K::clear:
        // The target cannot be null here: without one, onKey() answers `ignored`.
        controller_->clearChoice(target->id);
        return true;
      case K::flag:
        controller_->toggleFlag(target->id);
        return true;
      case K::armStrike: {
        LifetimeObserver alive = lifetime_.observer();
        // The mode also runs out by the clock inside ExamKeyboard, after the same 1500 ms. The
        // timer clears the stored time as well.
        strikeTimer_.start(std::chrono::milliseconds(ExamKeyboard::kStrikeMs), [this, alive] {
          if (alive) disarmStrike();
        });
        return true;
      }
      case K::choose:
        controller_->tapAlternative(target->id, a.alternativeId);
        return true;
      case K::strike:
        controller_->toggleEliminated(target->id, a.alternativeId);
        return true;
    }
  }
  return false;
}

bool SimulationExamScreen::on_key_release_event(GdkEventKey* event) {
  held_.erase(event->keyval);
  return Gtk::EventBox::on_key_release_event(event);
}

bool SimulationExamScreen::on_focus_out_event(GdkEventFocus* event) {
  // Keys let go elsewhere never report their release here.
  held_.clear();
  return Gtk::EventBox::on_focus_out_event(event);
}

void SimulationExamScreen::disarmStrike() {
  strikeTimer_.cancel();
  keyboard_.disarm();
}

void SimulationExamScreen::navigateNext() {
  if (!controller_ || !controller_->canGoNext()) return;
  controller_->next();
  // Reads the index again after the step, so the scroll goes where the controller really went.
  scrollToQuestion(controller_->index());
}

void SimulationExamScreen::navigatePrev() {
  if (!controller_ || controller_->index() <= 0) return;
  controller_->prev();
  scrollToQuestion(controller_->index());
}

// The card's top comes to lie 5 % down the view, over 350 ms. The list has measured only the
// rows it built, so both ends are read from its layout on every frame (rows measured on the way
// move them); a jump of many screens starts a screen short of the target rather than building
// every card in between.
void SimulationExamScreen::scrollToQuestion(int64_t index) {
  if (!list_ || !controller_ || index < 0 || index >= controller_->total()) return;
  // The question jumped to is the one the keys act on (a jump from the grid included).
  controller_->goTo(index);
  auto adj = list_->get_vadjustment();
  // At least 1, so a list without a size yet does not make the distance test below work with a
  // page of 0.
  const double page = std::max(1.0, adj->get_page_size());
  scrollIndex_ = static_cast<int>(index);
  const ListLayout& layout = list_->layout();
  // Held as a place in the rows and not in pixels, so it stays on the same content when rows above
  // it get their real height.
  scrollStartAnchor_ = layout.anchorAt(adj->get_value() - listTop_);
  const double from = adj->get_value(), to = scrollTarget();
  // With a page of 800, a jump from 0 to 10000 is more than 1600 away, so it starts at 10000 - 800
  // = 9200 and only the last screen is animated. Going up, it starts one page below the target.
  if (std::abs(to - from) > 2 * page)
    scrollStartAnchor_ = layout.anchorAt(to - (to > from ? page : -page) - listTop_);
  // One animation serves all jumps. Its callback therefore reads the index and the anchor from
  // members, which a new jump has already replaced.
  if (!scrollAnim_) {
    scrollAnim_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(350));
    scrollAnim_->signalValue().connect([this] {
      if (!list_) return;
      const double t = curves::easeOutCubic(scrollAnim_->value());
      const double start = list_->layout().topFor(scrollStartAnchor_) + listTop_;
      const double target = scrollTarget();
      // Both ends are worked out again for this frame: from 9200 to 10000 with t at 0.5 gives
      // 9600, and a target that has moved meanwhile is still reached at t = 1.
      list_->get_vadjustment()->set_value(start + (target - start) * t);
    });
  }
  LifetimeObserver alive = lifetime_.observer();
  scrollAnim_->forward(0.0, [this, alive] {
    if (!alive || !list_) return;
    // Anchored on the card itself: rows measured after this keep it where it landed.
    list_->scrollToIndex(scrollIndex_, -0.05 * list_->get_allocated_height());
    // The keys act on the question the tracker credits: it looks at the view now, not at its
    // next tick, so a key right after the jump reaches the question jumped to.
    if (controller_) controller_->tracker().viewChanged();
  });
}

bool SimulationExamScreen::scrolling() const {
  // While this holds, followViewedQuestion() leaves the index alone, so cards passed on the way do
  // not become current.
  return scrollAnim_ && scrollAnim_->isAnimating();
}

double SimulationExamScreen::scrollTarget() const {
  if (!list_) return 0;
  auto adj = list_->get_vadjustment();
  const ListLayout& layout = list_->layout();
  if (layout.count() == 0) return adj->get_value();  // not laid out yet
  const double H = list_->get_allocated_height();
  const double top =
      listTop_ + layout.offsetOf(layout.lineOf(std::min(scrollIndex_, layout.count() - 1)));
  const double end = std::max(adj->get_lower(), adj->get_upper() - adj->get_page_size());
  // With a height of 800 a card at 2000 gives 2000 - 40 = 1960. The last cards cannot rise that
  // far, so the position stops at the end of the content; the first ones stop at the start.
  return std::clamp(top - 0.05 * H, adj->get_lower(), end);
}

void SimulationExamScreen::jumpToTop() {
  // A running jump would set the position again on its next frame, so it ends before the view goes
  // to the top.
  scrollAnim_.reset();
  if (list_) list_->get_vadjustment()->set_value(0);
  if (pages_)
    if (auto* page = dynamic_cast<Gtk::ScrolledWindow*>(pages_->get_visible_child()))
      page->get_vadjustment()->set_value(0);
}

// --- leaving and handing in ---

void SimulationExamScreen::handleBack() {
  // While loading or on the error view there is no exam to leave, so no question is asked.
  if (!controller_) {
    go("/simulations");
    return;
  }
  if (examHandedIn(controller_->phase())) {
    // Goes the same way as the automatic navigation and counts as one of its attempts.
    navigateAfterSubmit();
    return;
  }
  AppMessage::dismissAll();
  CustomDialogConfig c;
  c.icon = kExsIconLeave;
  c.iconColor = Color(kExsRed);
  c.title = "Sair da prova?";
  c.subtitle =
      "Suas respostas ficam salvas localmente.\nO simulado continua ativo, você pode retornar "
      "pelo menu.";
  c.primaryAction = DialogAction::returning("Sair", std::string("leave"), 0, true);
  c.secondaryAction = DialogAction::returning("Continuar prova", std::string("stay"));
  LifetimeObserver alive = lifetime_.observer();
  CustomDialog::show(*this, std::move(c)).then([this, alive](const std::any& v) {
    if (!alive) return;
    // The pointer form of any_cast gives null when the dialog closed without a string, and that is
    // taken as staying.
    const auto* answer = std::any_cast<std::string>(&v);
    if (answer && *answer == "leave") go("/simulations");
  });
}

void SimulationExamScreen::handleSubmitRequest() {
  if (!controller_) return;
  AppMessage::dismissAll();
  SimulationExamController& ctl = *controller_;
  const int64_t n = ctl.total();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->set_name("exam-submit-dialog");
  content->pack_start(
      *Gtk::manage(new DialogStat(kExsIconAnswered, "Respondidas",
                                  std::to_string(ctl.answered()) + " de " + std::to_string(n),
                                  Color(kExsGreen))),
      Gtk::PACK_SHRINK);
  content->pack_start(*exsLabel("Depois de enviar não dá para mudar nenhuma resposta.", 14, 400,
                                Color(kExsIconDark), true),
                      Gtk::PACK_SHRINK);
  // The count of blanks and the warning appear only when at least one question of the exam has no
  // answer in the book.
  if (n - ctl.book().answeredCount() > 0) {
    content->pack_start(
        *Gtk::manage(new DialogStat(kExsIconBlank, "Em branco", std::to_string(ctl.pending()),
                                    Color(kExsAmber))),
        Gtk::PACK_SHRINK);
    auto* warn = Gtk::make_managed<Surface>();
    warn->set_name("exam-submit-warning");
    warn->setPadding({12, 10, 12, 10});
    warn->setPainter([](cairo_t* cr, double w, double h) {
      canvas::borderedRect(cr, w, h, 10, Color(kExsAmber).withOpacity(0.12),
                           Color(kExsAmber).withOpacity(0.5));
    });
    warn->box().pack_start(*exsLabel("Questões sem resposta contarão como erradas.", 13.5, 600,
                                     Color(kExsAmber), true),
                           Gtk::PACK_SHRINK);
    content->pack_start(*warn, Gtk::PACK_SHRINK);
  }
  CustomDialogConfig c;
  c.icon = kExsIconHandIn;
  c.iconColor = Color(kExsBrand);
  c.title = "Finalizar simulado?";
  c.content = content;
  c.primaryAction = DialogAction::returning("Enviar respostas", std::string("yes"), kExsIconHandIn);
  c.secondaryAction = DialogAction::returning("Voltar", std::string("no"));
  LifetimeObserver alive = lifetime_.observer();
  CustomDialog::show(*this, std::move(c)).then([this, alive](const std::any& v) {
    if (!alive) return;
    // Only the answer "yes" sends the exam. Closing the dialog in another way gives no string, or
    // "no", and nothing is sent.
    const auto* answer = std::any_cast<std::string>(&v);
    if (answer && *answer == "yes") spawn(runSubmit(this, alive));
  });
}

Task<void> SimulationExamScreen::runSubmit(SimulationExamScreen* self, LifetimeObserver alive) {
  // The dialog or the banner may have been answered when no exam is left.
  if (!self->controller_) co_return;
  std::optional<SubmitResultData> result = co_await self->controller_->submit();
  if (!alive) co_return;
  if (result) {
    self->submitResult_ = *result;
    self->warnIfClosed();
    self->schedulePostSubmitNavigation();
    co_return;
  }
  // No result does not by itself mean a failure: a message is shown only when the controller
  // stands in its error phase.
  if (self->controller_->phase() != SimulationExamPhase::error) co_return;
  const auto& code = self->controller_->errorCode();
  AppMessage::error(*self, code ? toSimulationErrorMessage(*code) : "Erro ao enviar respostas.",
                    {std::string("Falha ao enviar"), std::nullopt, std::nullopt});
}

void SimulationExamScreen::resendAfterFailure() {
  // A second press finds the phase already changed by the first and does nothing.
  if (!controller_ || controller_->phase() != SimulationExamPhase::error) return;
  spawn(runSubmit(this, lifetime_.observer()));
}

void SimulationExamScreen::schedulePostSubmitNavigation() {
  if (navScheduled_ || !controller_ || !examHandedIn(controller_->phase())) return;
  // Asked for by onUpdate() and by the submission coroutines; only the first request starts the
  // timers.
  navScheduled_ = true;
  LifetimeObserver alive = lifetime_.observer();
  navTimer_.start(std::chrono::milliseconds(1500), [this, alive] {
    if (alive) navigateAfterSubmit();
  });
  // Repeats for as long as the page exists, so a navigation that did not take is tried again. If
  // nothing else calls in, attempts fall at 1.5, 4 and 8 seconds for the results, at 12 and 16 for
  // "/simulations", and from 20 on for "/hoje".
  navRetryTimer_.startPeriodic(std::chrono::seconds(4), [this, alive] {
    if (alive) navigateAfterSubmit();
  });
}

void SimulationExamScreen::navigateAfterSubmit() {
  // A submission that failed or has not returned counts as not ready. Then only the completed
  // phase leads to the results, and otherwise the target is the waiting page.
  const bool ready = submitResult_ && submitResult_->resultsReady();
  const bool completed = controller_ && controller_->phase() == SimulationExamPhase::completed;
  const std::string target = examSubmitTarget(roomId_, ready, completed);
  // Each call counts, those from the back button and the overlay too, so pressing them brings the
  // fallbacks nearer.
  ++navAttempts_;
  // With no source for the location the empty string never equals the target, so the first three
  // attempts go there.
  const std::string here = deps_.location ? deps_.location()
                           : deps_.router ? deps_.router->location()
                                          : std::string();
  go(examNavigationTarget(navAttempts_, here, target));
}

// The details opened on a narrow window and then widened (or the other way) open again in the
// form of the new width: a full-width bottom sheet has no place on a wide window.
void SimulationExamScreen::keepInfoFormToWidth() {
  // infoSheetAlive_ says whether the pointer still leads to a living widget, so it has to be
  // tested before the cast.
  auto* open = infoSheetAlive_ ? dynamic_cast<ExamInfoSheet*>(infoSheet_) : nullptr;
  // Returns when the sheet already has the form the width asks for, or when a reopening is
  // waiting.
  if (!open || infoReopenQueued_ || open->dialogForm() == DesktopDialog::applies(*this)) return;
  infoReopenQueued_ = true;
  OverlayHost::closeModalOf(*open);
  infoSheet_ = nullptr;
  // Forgotten before the new sheet is shown, so an allocation in between finds no sheet to close
  // again.
  infoSheetAlive_ = {};
  LifetimeObserver alive = lifetime_.observer();
  // This is called during an allocation, so the new sheet waits until that pass is over.
  beforeNextFrame([this, alive] {
    if (!alive) return;
    infoReopenQueued_ = false;
    showInfoSheet();
  });
}

void SimulationExamScreen::showInfoSheet() {
  if (!controller_) return;
  // After a failed hand-in the sheet offers it again.
  const bool canSubmit =
      examEditable(controller_->phase()) || controller_->phase() == SimulationExamPhase::error;
  LifetimeObserver alive = lifetime_.observer();
  // Stays empty in phases that cannot hand in, and the sheet is then given no submit action.
  std::function<void()> submit;
  if (canSubmit)
    submit = [this, alive] {
      if (alive) handleSubmitRequest();
    };
  infoSheet_ = ExamInfoSheet::show(
      *this, *controller_,
      [this, alive](int64_t i) {
        if (!alive || !controller_) return;
        // The index alone chooses the page in the page layout; the view is then set back to the
        // top.
        controller_->goTo(i);
        jumpToTop();
      },
      std::move(submit));
  // Kept with the pointer, because the user can close the sheet without this page being told.
  if (infoSheet_) infoSheetAlive_ = widgetLifetime(*infoSheet_);
}

// --- the guided hand-in tour ---

void SimulationExamScreen::checkSubmitTour() {
  // Decided by the tour service for this key, so a student who has seen the tour is not shown it
  // again.
  if (!AppTourService::shouldShowFeatureTour(kExsTourKey)) return;
  LifetimeObserver alive = lifetime_.observer();
  // After the next frame, so the app bar's button has its place.
  Glib::signal_idle().connect_once(
      [this, alive] {
        if (alive) startSubmitTour();
      },
      Glib::PRIORITY_LOW);
}

void SimulationExamScreen::startSubmitTour() {
  // The step's target exists only on narrow windows.
  if (!tourTarget_ || !tourTarget_->get_mapped()) return;
  CoachMarkStep step;
  step.anchor = tourTarget_;
  step.title = "Enviar respostas";
  step.description =
      "Você respondeu todas as questões! Toque aqui para ver o resumo e finalizar o simulado.";
  CoachMarkTour::start(*this, {step}, [](CoachMarkTour::End how) {
    // An abandoned tour is not marked as seen, so it can be offered again in a later exam.
    if (how != CoachMarkTour::End::abandoned)
      spawn(AppTourService::markFeatureTourSeen(kExsTourKey));
  });
}

}  // namespace pexaro
