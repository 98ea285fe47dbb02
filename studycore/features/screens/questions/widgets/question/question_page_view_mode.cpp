/*
 * Shows one question of the controller's list at a time and times the reader on it. Controller and
 * display notifications, as well as page turns through goTo, end in refreshView, which shows a
 * spinner while the list is empty, builds the outer frame once, replaces the card only when the
 * question id changes and then rebuilds the bottom bar. A change in the shown question's answer
 * state goes straight to rebuildBottomBar. One stopwatch is shared by goTo, confirmAnswer and pull
 * to refresh, and work that may finish late checks a lifetime observer before it touches the view.
 */
#include "features/screens/questions/widgets/question/question_page_view_mode.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "core/utils/app_message.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/questions/controllers/answer_stopwatch.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/question/question_answer_panels.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/shared/page_view_parts.h"
#include "features/screens/questions/widgets/shared/question_card_kit.h"
#include "features/screens/questions/widgets/shared/question_card_texts.h"

namespace pexaro {

class QuestionPageViewMode::Impl {
 public:
  AnswerStopwatch stopwatch;
  ConfirmButtonMemory confirmShown;
  Subscription controllerChanged, displayChanged, answerChanged;
  std::shared_ptr<StateNotifier<QuestionAnswerState>> answer;
  // These widgets belong to their GTK containers. The pointers are null while the spinner is
  // shown, and a null progress is what tells refreshView to build the frame again.
  qcard::PageProgressLine* progress = nullptr;
  Gtk::ScrolledWindow* scroller = nullptr;
  PullToRefresh* pull = nullptr;
  Gtk::Box* page = nullptr;
  Gtk::Box* bottom = nullptr;
  // Id of the question whose card is on the page; clearing it forces the next refreshView to build
  // the card anew.
  std::string shownId;
  bool shownDark = true, shownSimple = false;
  double shownScale = 0;
  // The bottom bar is made again on each change: its new buttons ease from the old ones.
  qcard::LookMemory barLooks;
  // Observers taken from this token turn false once the view is gone, which is how coroutines and
  // callbacks notice it.
  LifetimeToken lifetime;
};

QuestionPageViewMode::QuestionPageViewMode(QuestionsController& controller,
                                           QuestionsDisplayNotifier& display,
                                           QuestionPageViewOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      display_(display),
      options_(std::move(options)),
      impl_(std::make_unique<Impl>()) {
  set_name("question-page-view");
  currentPage_ =
      clampedPage(options_.initialPage, static_cast<int>(controller_.questions().size()));
  impl_->stopwatch.start();
  impl_->controllerChanged = controller_.addListener([this] { refreshView(); });
  impl_->displayChanged = display_.addListener([this] {
    impl_->shownId.clear();  // the colours changed: build the page again
    refreshView();
  });
  refreshView();
}

QuestionPageViewMode::~QuestionPageViewMode() {
  impl_->stopwatch.stop();
}

// The stored page is clamped at each read, because the list can shrink after the page was chosen;
// currentPage_ itself is not corrected here.
int QuestionPageViewMode::safePage() const {
  return clampedPage(currentPage_, static_cast<int>(controller_.questions().size()));
}

// The value stands still once confirmAnswer has stopped the clock, until a page turn, a refresh or
// a failed send starts a new one.
int QuestionPageViewMode::pageSeconds() const {
  return impl_->stopwatch.elapsedSeconds();
}

void QuestionPageViewMode::goTo(int index) {
  const int count = static_cast<int>(controller_.questions().size());
  // An index outside the list is ignored, not clamped, so the clock and the scroll position stay
  // as they were.
  if (index < 0 || index >= count) return;
  impl_->stopwatch = AnswerStopwatch();
  impl_->stopwatch.start();
  if (impl_->scroller) impl_->scroller->get_vadjustment()->set_value(0);
  // Must be set before refreshView, which picks the question through safePage.
  currentPage_ = index;
  refreshView();
  if (options_.onPageChanged) options_.onPageChanged(index);
  // Spawned, not awaited: the page turn is complete before more questions arrive. The count is the
  // one from before the turn.
  if (pageViewWantsMore(index, count, 3)) spawn(controller_.loadMore());
}

Task<void> QuestionPageViewMode::confirmAnswer() {
  const auto& questions = controller_.questions();
  if (questions.empty()) co_return;
  // The id is copied because the list may change while the coroutine is suspended.
  const std::string id = questions[static_cast<size_t>(safePage())]->id;
  const QuestionAnswerState before = controller_.getAnswerState(id);
  // A second press while the first is still being sent ends here, as does a press with nothing
  // selected or on a confirmed answer.
  if (!before.selectedAlternativeId || before.isConfirmed || before.isLoading) co_return;
  // Stopped before sending, so the time on the network is not counted as answering time.
  impl_->stopwatch.stop();
  const int seconds = impl_->stopwatch.elapsedSeconds();
  auto alive = impl_->lifetime.observer();
  QuestionsController& controller = controller_;
  co_await controller.confirmAnswer(id, seconds);
  // The view may have been destroyed during the wait; from here on every branch uses its members.
  if (!alive) co_return;
  const QuestionAnswerState after = controller_.getAnswerState(id);
  // Tested first, so a reply that reports the limit neither counts as a failed send nor reaches
  // onAnswerCompleted. The question stays open and its time starts again from zero.
  if (after.result && after.result->limit_reached) {
    impl_->stopwatch = AnswerStopwatch();
    impl_->stopwatch.start();
    AppMessage::warning(*this, after.result->limitMessage());
  } else if (answerSendFailed(after)) {
    // Sent again from zero, as after a refusal.
    impl_->stopwatch = AnswerStopwatch();
    impl_->stopwatch.start();
  } else if (after.isConfirmed && after.result && after.result->success &&
             options_.onAnswerCompleted) {
    // The copy lives in the coroutine frame, so the callable and its captures survive even if the
    // view and its options go away during the wait.
    auto done = options_.onAnswerCompleted;
    co_await done(after.result->streak);
  }
}

void QuestionPageViewMode::refreshView() {
  const auto& questions = controller_.questions();
  if (questions.empty()) {
    for (Gtk::Widget* child : get_children()) remove(*child);
    // The frame's widgets were just removed, so each pointer to them has to be cleared before
    // anything can use it. With the id cleared too, the next loaded list gets a new frame and a
    // new card.
    impl_->progress = nullptr;
    impl_->scroller = nullptr;
    impl_->pull = nullptr;
    impl_->page = nullptr;
    impl_->bottom = nullptr;
    impl_->shownId.clear();
    impl_->answerChanged = {};
    auto* spinner = Gtk::make_managed<ArcSpinner>(32, 3, qcard::kPurple);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_name("question-page-loading");
    pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    show_all_children();
    return;
  }
  const int page = safePage();
  const QuestionPtr& q = questions[static_cast<size_t>(page)];
  const qcard::Palette p = qcard::paletteOf(display_);

  // Runs on the first loaded list and after each spinner. Otherwise the frame is kept, so a
  // controller notification does not reset the scroll position.
  if (!impl_->progress) {
    for (Gtk::Widget* child : get_children()) remove(*child);
    impl_->progress = Gtk::make_managed<qcard::PageProgressLine>();
    pack_start(*impl_->progress, Gtk::PACK_SHRINK);
    impl_->scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    impl_->scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    impl_->scroller->set_name("question-page-scroller");
    impl_->page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    impl_->page->set_name("question-page");
    impl_->scroller->add(*impl_->page);
    auto alive = impl_->lifetime.observer();
    impl_->pull = Gtk::make_managed<PullToRefresh>(
        *impl_->scroller,
        [this, alive]() -> Task<void> {
          // This lambda is no coroutine itself: it hands back a task, and the empty one stands for
          // nothing to do. The observer is checked before any member is read.
          if (!alive) return []() -> Task<void> { co_return; }();
          impl_->stopwatch = AnswerStopwatch();
          impl_->stopwatch.start();
          if (!options_.onRefresh) return []() -> Task<void> { co_return; }();
          return options_.onRefresh();
        },
        qcard::kPurple);
    pack_start(*impl_->pull, Gtk::PACK_EXPAND_WIDGET);
    impl_->bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    pack_start(*impl_->bottom, Gtk::PACK_SHRINK);
  }
  impl_->progress->setProgress(page, static_cast<int>(questions.size()), p.dark);
  impl_->pull->set_name(p.dark ? "question-page-dark" : "question-page-light");

  // With an unchanged id the card stays in place, so loading more questions or selecting an
  // alternative does not replay its entrance.
  if (impl_->shownId != q->id) {
    impl_->shownId = q->id;
    for (Gtk::Widget* child : impl_->page->get_children()) impl_->page->remove(*child);
    QuestionCardActions actions;
    // The action runs long after this call, when q, a reference into the controller's list, may no
    // longer be valid.
    const std::string qid = q->id;
    actions.onSelect = [this, qid](const std::string& alt) {
      controller_.selectAlternative(alt, qid);
    };
    QuestionCardOptions cardOptions;
    // Questions that are not discursive get their confirm button and result in the bottom bar, so
    // the card leaves out its own.
    cardOptions.hideAnswerControls = !q->isDiscursive();
    cardOptions.figures = options_.figures;
    cardOptions.state = controller_.answerListenable(q->id);
    auto* card = Gtk::make_managed<QuestionCard>(q, display_, std::move(actions), cardOptions);
    Gtk::Widget* shown = card;
    if (options_.wrapCard) shown = &options_.wrapCard(*card, q);
    impl_->page->pack_start(*qcard::pageEntrance(*shown), Gtk::PACK_SHRINK);
    impl_->page->show_all();
    // The listener follows the shown question only; assigning the new subscription replaces that
    // of the previous card.
    impl_->answer = controller_.answerListenable(q->id);
    impl_->answerChanged = impl_->answer->addListener([this] { rebuildBottomBar(); });
  }
  rebuildBottomBar();
  show_all_children();
}

// Can be reached from an answer change as well as from refreshView, so it checks for itself that
// the frame and a question exist.
void QuestionPageViewMode::rebuildBottomBar() {
  if (!impl_->bottom) return;
  const auto& questions = controller_.questions();
  if (questions.empty()) return;
  const int page = safePage();
  const int count = static_cast<int>(questions.size());
  const QuestionPtr& q = questions[static_cast<size_t>(page)];
  const QuestionAnswerState state = controller_.getAnswerState(q->id);
  for (Gtk::Widget* child : impl_->bottom->get_children()) impl_->bottom->remove(*child);
  Surface* bar = qcard::pageBottomBar(display_, &impl_->barLooks);
  if (!q->isDiscursive()) {
    // Three looks for a question with alternatives: confirmed shows the banner, a failed send
    // shows a note above the button, anything else the button alone. Discursive questions get just
    // the counter row.
    if (state.isConfirmed) {
      const bool right = state.result && state.result->is_correct;
      bar->box().pack_start(
          *Gtk::make_managed<QuestionResultBanner>(
              right,
              correctLetterOf(*q,
                              state.result ? state.result->correct_alternative_id : std::nullopt),
              state.result ? std::optional<int64_t>(state.result->xp_earned) : std::nullopt,
              display_),
          Gtk::PACK_SHRINK);
    } else {
      if (answerSendFailed(state))
        bar->box().pack_start(*Gtk::make_managed<QuestionSendFailedNote>(display_),
                              Gtk::PACK_SHRINK);
      auto alive = impl_->lifetime.observer();
      bar->box().pack_start(*Gtk::make_managed<QuestionConfirmButton>(
                                state.selectedAlternativeId.has_value(), state.isLoading,
                                [this, alive]() -> Task<void> {
                                  if (!alive) return []() -> Task<void> { co_return; }();
                                  return confirmAnswer();
                                },
                                &impl_->confirmShown, q.get()),
                            Gtk::PACK_SHRINK);
    }
  }
  // An empty function marks a direction with no page. With 5 questions, page 0 has no previous and
  // page 4 has no next, since 4 < 4 fails. The target is worked out from safePage at the press,
  // not from the page captured here.
  std::function<void()> previous, next;
  if (page >= 1) previous = [this] { goTo(safePage() - 1); };
  if (page < count - 1) next = [this] { goTo(safePage() + 1); };
  bar->box().pack_start(
      *qcard::pageCounterRow(page, count, display_, previous, next, &impl_->barLooks),
      Gtk::PACK_SHRINK);
  impl_->bottom->pack_start(*bar, Gtk::PACK_SHRINK);
  impl_->bottom->show_all();
}

}  // namespace pexaro
