/*
 * Assembles gallery pages around question widgets, using samples or controllers that the caller
 * supplies. The two card blocks stack cards in a scrolling column and feed a selection straight
 * back into the card it came from. The two page-view blocks hand a live controller to a paging
 * widget and wire its refresh action. All four put their content on the same painted page
 * background and return it inside an overlay host; the display notifier and the controllers are
 * used by reference.
 */
#include "question_blocks.h"

#include <gtkmm.h>

#include "core/widgets/canvas.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/enem/enem_page_view_mode.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/question/question_page_view_mode.h"

namespace pexaro::gallery {

namespace {

// The bank's page background behind its content.
Gtk::Box* qbPage(QuestionsDisplayNotifier& display) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  page->set_name("question-gallery-page");
  // Read once, when the page is built: the draw handler keeps this colour, so a later theme change
  // on the notifier does not alter the background of an existing page.
  const Color bg = display.scaffoldBackground();
  page->signal_draw().connect(
      [page, bg](const Cairo::RefPtr<Cairo::Context>& cr) {
        canvas::setColour(cr->cobj(), bg);
        cairo_paint(cr->cobj());
        (void)page;
        // Returning false lets the normal drawing go on, and the false passed to connect runs this
        // handler before it. Together they put the colour beneath the children; returning true
        // would leave them undrawn.
        return false;
      },
      false);
  return page;
}

std::unique_ptr<Gtk::Widget> qbScrolling(QuestionsDisplayNotifier& display, Gtk::Box& column) {
  auto* page = qbPage(display);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("question-gallery-scroller");
  // No horizontal scrolling, so the cards are laid out to the window's width and just the height
  // can overflow.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column.set_margin_top(8);
  column.set_margin_bottom(24);
  scroller->add(column);
  page->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*page);
  return host;
}

}  // namespace

std::unique_ptr<Gtk::Widget> olympiadCardsBlock(const std::vector<OlympiadCardSample>& samples,
                                                QuestionsDisplayNotifier& display,
                                                std::shared_ptr<FigureSource> figures) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, display.isSimple() ? 0 : 4);
  for (const auto& s : samples) {
    // The page keeps each card's choice itself, as a host would.
    auto holder = std::make_shared<QuestionCard*>(nullptr);
    QuestionCardActions actions;
    // The card takes its actions in its constructor, so the callback has to exist before the card
    // does. It captures a shared slot that starts as null and is filled right after construction,
    // which must happen before a selection can be reported.
    actions.onSelect = [holder](const std::string& id) {
      // Works on a copy of the current state, so that a new choice replaces the selected id and
      // leaves the rest of the answer as it was.
      QuestionAnswerState st = (*holder)->answerState();
      st.selectedAlternativeId = id;
      (*holder)->setAnswerState(st);
    };
    QuestionCardOptions options;
    options.figures = figures;
    auto* card = Gtk::make_managed<QuestionCard>(s.question, display, std::move(actions), options);
    *holder = card;
    // Applies the sample's state after the slot is filled, so a callback from here on would find
    // its card.
    card->setAnswerState(s.state);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  return qbScrolling(display, *column);
}

std::unique_ptr<Gtk::Widget> enemCardsBlock(const std::vector<EnemCardSample>& samples,
                                            QuestionsDisplayNotifier& display,
                                            std::shared_ptr<FigureSource> figures) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, display.isSimple() ? 0 : 4);
  for (const auto& s : samples) {
    EnemQuestionCardOptions options;
    // Copies the shared pointer, because the same figure source goes to each card in the loop.
    options.figures = figures;
    auto holder = std::make_shared<EnemQuestionCard*>(nullptr);
    EnemQuestionCardActions actions;
    // Same late-filled slot as for the olympiad cards; here the choice is recorded by letter
    // instead of by alternative id.
    actions.onSelect = [holder](const std::string& letter) {
      EnemAnswerState st = (*holder)->state();
      st.selectedLetter = letter;
      (*holder)->setState(st);
    };
    auto* card =
        Gtk::make_managed<EnemQuestionCard>(s.question, display, std::move(actions), options);
    *holder = card;
    card->setState(s.state);
    column->pack_start(*card, Gtk::PACK_SHRINK);
  }
  return qbScrolling(display, *column);
}

std::unique_ptr<Gtk::Widget> olympiadPageViewBlock(QuestionsController& controller,
                                                   QuestionsDisplayNotifier& display,
                                                   std::shared_ptr<FigureSource> figures) {
  auto* page = qbPage(display);
  QuestionPageViewOptions options;
  options.figures = std::move(figures);
  // A plain lambda that passes on the controller's task, not a coroutine itself, so the running
  // refresh does not depend on the lambda's captures staying alive.
  options.onRefresh = [&controller]() -> Task<void> { return controller.refresh(); };
  page->pack_start(*Gtk::make_managed<QuestionPageViewMode>(controller, display, options),
                   Gtk::PACK_EXPAND_WIDGET);
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*page);
  return host;
}

std::unique_ptr<Gtk::Widget> enemPageViewBlock(EnemController& controller,
                                               QuestionsDisplayNotifier& display,
                                               std::shared_ptr<FigureSource> figures) {
  auto* page = qbPage(display);
  EnemPageViewOptions options;
  // Moved rather than copied, since this block builds a single view and has no further use for the
  // pointer.
  options.figures = std::move(figures);
  options.onRefresh = [&controller]() -> Task<void> { return controller.refresh(); };
  page->pack_start(*Gtk::make_managed<EnemPageViewMode>(controller, display, options),
                   Gtk::PACK_EXPAND_WIDGET);
  auto host = std::make_unique<OverlayHost>();
  host->setContent(*page);
  return host;
}

}  // namespace pexaro::gallery
