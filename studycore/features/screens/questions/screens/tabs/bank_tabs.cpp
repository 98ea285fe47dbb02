/*
 * Shows one bank's questions as a lazily built list, a page view, or a loading, error or empty
 * state, under a search bar and active filters and, in a wide tab, beside a filter rail. The view
 * reaches its controller only through Source, so both banks share the same layout code. A change
 * in the controller or the display settings runs refreshAll(), where string keys tell whether the
 * rail, the filters and the footer need building again. The list asks for lines by index; cards
 * leaving a line wait among the spares, where bindCell() looks before making a new one.
 */
#include "features/screens/questions/screens/tabs/bank_tabs.h"

#include <gtkmm.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "core/motion/app_motion.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "core/widgets/pull_to_refresh.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/screens/bank_answer_hooks.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/desktop/filter_rail.h"
#include "features/screens/questions/widgets/desktop/rail_width_slot.h"
#include "features/screens/questions/widgets/enem/enem_page_view_mode.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/filter/filter_rules.h"
#include "features/screens/questions/widgets/question/question_card.h"
#include "features/screens/questions/widgets/question/question_page_view_mode.h"
#include "features/screens/questions/widgets/questions_search_bar.h"
#include "features/screens/questions/widgets/shared/bank_list_states.h"

namespace pexaro {

// What the view needs from a bank. Questions are addressed by their position in the loaded list,
// which holds only until the controller changes that list, so whatever is kept longer goes by
// idAt(). Both implementations hold plain references to the controller and the session, which must
// outlive the view.
class BankTabView::Source {
 public:
  virtual ~Source() = default;
  virtual ChangeNotifier& notifier() = 0;
  virtual bool isOlympiad() const = 0;
  virtual int count() const = 0;
  virtual std::string idAt(int i) const = 0;
  virtual bool confirmedAt(int i) const = 0;
  virtual bool isLoading() const = 0;
  virtual bool isLoadingMore() const = 0;
  virtual bool hasMore() const = 0;
  virtual std::optional<std::string> error() const = 0;
  virtual std::optional<std::string> loadMoreError() const = 0;
  virtual bool filterEmpty() const = 0;
  // Equal keys mean the filters bar need not be built again; see updateFilters().
  virtual std::string filterKey() const = 0;
  virtual std::string search() const = 0;
  virtual bool isFiltering() const = 0;
  virtual void onSearchChanged(std::string text) = 0;
  virtual void clearFilterAndSearch() = 0;
  virtual void retryLoadMore() = 0;
  virtual Task<void> refresh() = 0;
  virtual void loadMore() = 0;
  // May give null, in which case the slot stays empty.
  virtual Gtk::Widget* filtersBar(QuestionsDisplayNotifier& d) = 0;
  // The workspace rail's sections, its count of active groups and its clear action.
  virtual std::vector<FilterRailSectionModel> railSections(std::function<void()> openFull) = 0;
  virtual int activeCount() const = 0;
  virtual void clearFilter() = 0;
  // The same kind of key for the rail, compared in updateRail().
  virtual std::string railKey() const = 0;
  // A card for the question at `index`, `onNext` empty when it has no next
  // action.
  virtual Gtk::Widget* makeCard(QuestionsDisplayNotifier& d, Gtk::Widget& page, int index,
                                std::function<void()> onNext) = 0;
  // `attach` is null outside attach mode, and the cards then go without a frame.
  virtual Gtk::Widget* makePageView(QuestionsDisplayNotifier& d, Gtk::Widget& page,
                                    QuestionAttachController* attach) = 0;
  virtual AiQuestionAttachment attachmentAt(int i) const = 0;
  virtual std::string endText() const = 0;
  // These three defaults serve a bank without a linked question: no strip is shown and the first
  // scroll to a focused card finds index -1.
  virtual bool focusedMissing() const { return false; }
  virtual int focusedIndex() const { return -1; }
  virtual void clearFocused() {}
  // Every ENEM card but the last has a next action; olympiad cards only in the
  // narrow list.
  virtual bool nextInGrid() const = 0;
};

namespace {

// The after-answer step shared by both tabs' cards: a limit warning, or the
// streak step and the visit's tally for an accepted answer.
template <typename R>
void afterAnswer(const std::optional<R>& result, bool confirmed, Gtk::Widget& page,
                 BankSession& session, LifetimeObserver alive) {
  // The page and the session are references that may have gone while the answer was being
  // confirmed, so this test comes before either is used.
  if (!alive) return;
  // An answer stopped by the limit returns here and so reaches neither the streak step nor the
  // tally.
  if (result && result->limit_reached) {
    AppMessage::warning(page, result->limitMessage());
    return;
  }
  if (confirmed && result && result->success) {
    // Started and not awaited: the tally below is written without waiting for the streak step to
    // end.
    spawn(QuestionCompletionService::handleAnswerCompleted(bankCompletionHooks(page),
                                                           result->streak));
    session.record(BankSessionEntry{result->is_correct});
  }
}

// Takes the id by value because the coroutine outlives the call that started it; a reference into
// the card's action could be gone when it resumes.
Task<void> confirmOlympiadAnswer(QuestionsController* c, std::string id, Gtk::Widget* page,
                                 BankSession* session, LifetimeObserver alive) {
  co_await c->confirmAnswer(id);
  // Tested before the controller is used again, as a page that has gone may have taken its
  // controller with it.
  if (!alive) co_return;
  // The outcome is read from the answer state, where the result and the confirmed flag sit
  // together.
  const QuestionAnswerState s = c->getAnswerState(id);
  afterAnswer(s.result, s.isConfirmed, *page, *session, alive);
}

// The same steps as for an olympiad answer, with the numeric id the ENEM controller works with.
Task<void> confirmEnemAnswer(EnemController* c, int64_t id, Gtk::Widget* page, BankSession* session,
                             LifetimeObserver alive) {
  co_await c->confirmAnswer(id);
  if (!alive) co_return;
  const EnemAnswerState s = c->getAnswerState(id);
  afterAnswer(s.result, s.isConfirmed, *page, *session, alive);
}

// The page views hand over only the streak of a finished answer, so this runs the completion step
// alone, and only while the page lives.
Task<void> completedFromPage(Gtk::Widget* page, LifetimeObserver alive,
                             std::optional<Json> streak) {
  if (!alive) co_return;
  co_await QuestionCompletionService::handleAnswerCompleted(bankCompletionHooks(*page),
                                                            std::move(streak));
}

class OlympiadSource : public BankTabView::Source {
 public:
  OlympiadSource(QuestionsController& c, BankSession& s, std::shared_ptr<FigureSource> figures)
      : c_(c), session_(s), figures_(std::move(figures)) {}
  ChangeNotifier& notifier() override { return c_; }
  bool isOlympiad() const override { return true; }
  int count() const override { return static_cast<int>(c_.questions().size()); }
  // The index is not checked: here and in the other positional calls it must lie in 0 to count() -
  // 1.
  std::string idAt(int i) const override { return c_.questions()[static_cast<size_t>(i)]->id; }
  bool confirmedAt(int i) const override { return c_.getAnswerState(idAt(i)).isConfirmed; }
  bool isLoading() const override { return c_.isLoading(); }
  bool isLoadingMore() const override { return c_.isLoadingMore(); }
  bool hasMore() const override { return c_.hasMore(); }
  std::optional<std::string> error() const override { return c_.error(); }
  std::optional<std::string> loadMoreError() const override { return c_.loadMoreError(); }
  bool filterEmpty() const override { return c_.params().filter.isEmpty(); }
  std::string filterKey() const override {
    // The bar is built from the two option lists as well, so their sizes are part of the key: the
    // same filter gives "...#0#0" before they load and, say, "...#12#9" afterwards, which brings
    // the bar up again.
    return c_.params().filter.cacheKey() + "#" + std::to_string(c_.olympiadOptions().size()) + "#" +
           std::to_string(c_.subjectOptions().size());
  }
  std::string search() const override { return c_.params().search.value_or(""); }
  bool isFiltering() const override { return c_.isFiltering(); }
  void onSearchChanged(std::string text) override { c_.onSearchChanged(std::move(text)); }
  void clearFilterAndSearch() override { c_.clearFilterAndSearch(); }
  // The interface returns nothing here, so the task is started on its own; refresh() hands its
  // task back instead, because the pull gesture awaits it.
  void retryLoadMore() override { spawn(c_.retryLoadMore()); }
  Task<void> refresh() override { return c_.refresh(); }
  void loadMore() override { spawn(c_.loadMore()); }
  Gtk::Widget* filtersBar(QuestionsDisplayNotifier& d) override {
    return activeFiltersBar(
        d, c_.params().filter, c_.olympiadOptions(), c_.subjectOptions(),
        [this] { c_.clearFilter(); },
        [this](const std::string& kind, const std::any& value) {
          // The filter is read when a value is removed, not when the bar was built, so one removal
          // does not bring back what another took away.
          c_.updateFilter(removeFilterValue(c_.params().filter, kind, value));
        });
  }
  std::vector<FilterRailSectionModel> railSections(std::function<void()> openFull) override {
    QuestionsController* c = &c_;
    return olympiadRailSections(
        c_.params().filter, c_.olympiadOptions(), c_.availableYears(),
        [c](QuestionFilterState f) { c->updateFilter(std::move(f)); }, std::move(openFull));
  }
  int activeCount() const override { return c_.params().filter.activeCount(); }
  void clearFilter() override { c_.clearFilter(); }
  std::string railKey() const override {
    // The rail also offers the years, which the filters bar does not take, so their number is
    // added for the rail alone.
    return filterKey() + "#" + std::to_string(c_.availableYears().size());
  }
  Gtk::Widget* makeCard(QuestionsDisplayNotifier& d, Gtk::Widget& page, int index,
                        std::function<void()> onNext) override {
    const QuestionPtr q = c_.questions()[static_cast<size_t>(index)];
    QuestionCardActions a;
    QuestionsController* c = &c_;
    // The actions keep the id, not the index: they still reach the right question after the list
    // has grown or been replaced.
    const std::string id = q->id;
    a.onSelect = [c, id](const std::string& alt) { c->selectAlternative(alt, id); };
    BankSession* session = &session_;
    Gtk::Widget* pagePtr = &page;
    a.onConfirm = [c, id, pagePtr, session]() -> Task<void> {
      // The lambda only forwards to a coroutine that takes its arguments by value, so a running
      // task does not depend on captures that go away with the card. The page's lifetime is taken
      // at the press, while the page is certainly there.
      return confirmOlympiadAnswer(c, id, pagePtr, session, widgetLifetime(*pagePtr));
    };
    a.onNext = std::move(onNext);
    QuestionCardOptions options;
    // One memory shared by all cards of this tab, so a card built again for the same question
    // finds what its predecessor left.
    options.memory = memory_;
    // The card follows its own question's state, which is why an answer needs no rebuilding of the
    // list.
    options.state = c_.answerListenable(id);
    options.figures = figures_;
    auto* card = Gtk::make_managed<QuestionCard>(q, d, std::move(a), std::move(options));
    card->set_name("bank-olympiad-card");
    return card;
  }
  AiQuestionAttachment attachmentAt(int i) const override {
    return attachmentFromQuestion(*c_.questions()[static_cast<size_t>(i)]);
  }
  Gtk::Widget* makePageView(QuestionsDisplayNotifier& d, Gtk::Widget& page,
                            QuestionAttachController* attach) override {
    QuestionPageViewOptions o;
    if (attach)
      o.wrapCard = [attach, dp = &d](Gtk::Widget& card, const QuestionPtr& q) -> Gtk::Widget& {
        // Wraps the card in the frame that picks it, as bindCell() does for the list. The notifier
        // is captured as a pointer because `d` itself is a local reference.
        return *Gtk::make_managed<QuestionAttachSelectable>(attachmentFromQuestion(*q), *attach,
                                                            *dp, card);
      };
    // The page view opens at the linked question; when that is not loaded the index is -1 and it
    // opens at the first page.
    o.initialPage = bankInitialPage(c_.focusedQuestionIndex(), count());
    o.figures = figures_;
    QuestionsController* c = &c_;
    o.onPageChanged = [c](int index) {
      // A page outside the loaded questions leaves the focus where it was.
      if (index >= 0 && index < static_cast<int>(c->questions().size()))
        c->setFocusedQuestion(c->questions()[static_cast<size_t>(index)]->id);
    };
    o.onRefresh = [c]() -> Task<void> { return c->refresh(); };
    Gtk::Widget* pagePtr = &page;
    o.onAnswerCompleted = [pagePtr](std::optional<Json> streak) -> Task<void> {
      return completedFromPage(pagePtr, widgetLifetime(*pagePtr), std::move(streak));
    };
    return Gtk::make_managed<QuestionPageViewMode>(c_, d, std::move(o));
  }
  std::string endText() const override { return "Fim das questões disponíveis"; }
  bool focusedMissing() const override {
    // A linked question counts as missing only once loading has ended; before that its absence
    // says nothing.
    return c_.params().focusedQuestionId && c_.focusedQuestionIndex() < 0 && !c_.isLoading();
  }
  int focusedIndex() const override { return c_.focusedQuestionIndex(); }
  void clearFocused() override { c_.setFocusedQuestion(std::nullopt); }
  bool nextInGrid() const override { return false; }

 private:
  QuestionsController& c_;
  BankSession& session_;
  std::shared_ptr<FigureSource> figures_;
  // Open solutions and started written answers outlive the cards the list lets go.
  std::shared_ptr<QuestionCardMemory> memory_ = std::make_shared<QuestionCardMemory>();
};

class EnemSource : public BankTabView::Source {
 public:
  EnemSource(EnemController& c, BankSession& s, std::shared_ptr<FigureSource> figures)
      : c_(c), session_(s), figures_(std::move(figures)) {}
  ChangeNotifier& notifier() override { return c_; }
  bool isOlympiad() const override { return false; }
  int count() const override { return static_cast<int>(c_.questions().size()); }
  std::string idAt(int i) const override {
    // The view keeps ids as text for both banks, so 12 becomes "12" here. Calls to the controller
    // use the number itself.
    return std::to_string(c_.questions()[static_cast<size_t>(i)]->id);
  }
  bool confirmedAt(int i) const override {
    return c_.getAnswerState(c_.questions()[static_cast<size_t>(i)]->id).isConfirmed;
  }
  bool isLoading() const override { return c_.isLoading(); }
  bool isLoadingMore() const override { return c_.isLoadingMore(); }
  bool hasMore() const override { return c_.hasMore(); }
  std::optional<std::string> error() const override { return c_.error(); }
  std::optional<std::string> loadMoreError() const override { return c_.loadMoreError(); }
  bool filterEmpty() const override { return c_.filter().isEmpty(); }
  // The ENEM bar is built from the filter alone, so no option counts are needed in this key.
  std::string filterKey() const override { return c_.filter().cacheKey(); }
  std::string search() const override { return c_.search(); }
  bool isFiltering() const override { return c_.isFiltering(); }
  void onSearchChanged(std::string text) override { c_.onSearchChanged(std::move(text)); }
  void clearFilterAndSearch() override { c_.clearFilterAndSearch(); }
  void retryLoadMore() override { spawn(c_.retryLoadMore()); }
  Task<void> refresh() override { return c_.refresh(); }
  void loadMore() override { spawn(c_.loadMore()); }
  Gtk::Widget* filtersBar(QuestionsDisplayNotifier& d) override {
    return enemActiveFiltersBar(
        d, c_.filter(), [this] { c_.clearFilter(); },
        [this](const std::string& kind, const std::any& value) {
          c_.updateFilter(removeEnemFilterValue(c_.filter(), kind, value));
        });
  }
  std::vector<FilterRailSectionModel> railSections(std::function<void()> openFull) override {
    EnemController* c = &c_;
    return enemRailSections(
        c_.filter(), c_.availableYears(), [c](EnemFilterState f) { c->updateFilter(std::move(f)); },
        std::move(openFull));
  }
  int activeCount() const override { return c_.filter().activeCount(); }
  void clearFilter() override { c_.clearFilter(); }
  std::string railKey() const override {
    return filterKey() + "#" + std::to_string(c_.availableYears().size());
  }
  Gtk::Widget* makeCard(QuestionsDisplayNotifier& d, Gtk::Widget& page, int index,
                        std::function<void()> onNext) override {
    const EnemQuestionPtr q = c_.questions()[static_cast<size_t>(index)];
    EnemQuestionCardActions a;
    EnemController* c = &c_;
    const int64_t id = q->id;
    a.onSelect = [c, id](const std::string& letter) { c->selectLetter(letter, id); };
    BankSession* session = &session_;
    Gtk::Widget* pagePtr = &page;
    a.onConfirm = [c, id, pagePtr, session]() -> Task<void> {
      // As for the olympiad card: the task owns copies of what it needs and a lifetime to test
      // after waiting.
      return confirmEnemAnswer(c, id, pagePtr, session, widgetLifetime(*pagePtr));
    };
    a.onNext = std::move(onNext);
    auto* card = Gtk::make_managed<EnemQuestionCard>(q, d, std::move(a),
                                                     EnemQuestionCardOptions{.figures = figures_});
    card->set_name("bank-enem-card");
    // Here the answer state is attached to the finished card, where the olympiad card receives it
    // through its options.
    card->follow(c_.answerListenable(id));
    return card;
  }
  AiQuestionAttachment attachmentAt(int i) const override {
    return attachmentFromEnemQuestion(*c_.questions()[static_cast<size_t>(i)]);
  }
  Gtk::Widget* makePageView(QuestionsDisplayNotifier& d, Gtk::Widget& page,
                            QuestionAttachController* attach) override {
    EnemPageViewOptions o;
    if (attach)
      o.wrapCard = [attach, dp = &d](Gtk::Widget& card, const EnemQuestionPtr& q) -> Gtk::Widget& {
        return *Gtk::make_managed<QuestionAttachSelectable>(attachmentFromEnemQuestion(*q), *attach,
                                                            *dp, card);
      };
    EnemController* c = &c_;
    o.figures = figures_;
    o.onRefresh = [c]() -> Task<void> { return c->refresh(); };
    Gtk::Widget* pagePtr = &page;
    o.onAnswerCompleted = [pagePtr](std::optional<Json> streak) -> Task<void> {
      return completedFromPage(pagePtr, widgetLifetime(*pagePtr), std::move(streak));
    };
    return Gtk::make_managed<EnemPageViewMode>(c_, d, std::move(o));
  }
  std::string endText() const override { return "Fim das questões do ENEM"; }
  bool nextInGrid() const override { return true; }

 private:
  EnemController& c_;
  BankSession& session_;
  std::shared_ptr<FigureSource> figures_;
};

}  // namespace

namespace {
// Gives back a managed widget held out of every container: our reference, then the one its
// wrapper keeps until it is deleted.
void releaseWidget(Gtk::Widget* w) {
  // The widget must already be out of its container and hold a reference taken for us. Nobody may
  // use the pointer after this call.
  w->unreference();
  delete w;
}

// Cards let go by the list, kept a little while by question: scrolling back or laying the
// list out again finds them ready. Only those within this many questions of the one being
// shown stay: a card the list left far behind is freed at once, with whatever it still had
// on its way (its figures).
constexpr std::size_t kSpareCards = 8;
constexpr int kSpareReach = 8;
// A card's height before it is measured.
constexpr double kEstimatedLineHeight = 600;
}  // namespace

// One item of the list: the cards of `lineColumns_` questions side by side, each as wide as
// the others and aligned at the top, or, as the last item, the list's footer.
struct BankTabView::Cell {
  // Stays in the line for good; dropCard() empties it and keeps it for the next card.
  Gtk::Box* slot = nullptr;
  // Empty while the cell holds no card.
  std::string id;
  Gtk::Widget* card = nullptr;    // the question card
  Gtk::Widget* placed = nullptr;  // the card or its attach frame
  // Whether the card has a next action now, so bindCell() sets it only when that changes.
  bool withNext = false;
};

// A card outside every container, alive through the reference in `placed` alone. It must end
// either back in a slot, which then holds it, or in releaseWidget().
struct BankTabView::Spare {
  std::string id;
  // -1 when its question was no longer among the loaded ones.
  int item = -1;  // its place when it was let go
  Gtk::Widget* card = nullptr;
  Gtk::Widget* placed = nullptr;  // holds a reference
  bool withNext = false;
};

// A row the list uses again for other indices. bindLine() gives it an index and unbindLine() takes
// it back. Its cells are never removed: those beyond the current column count are emptied and
// hidden.
class BankTabView::Line : public Gtk::Box {
 public:
  explicit Line(BankTabView& tab) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16), tab_(tab) {
    set_name("bank-list-line");
    // Equal widths for all visible slots: the lone card of an odd last line keeps half the width
    // because the empty slot beside it stays visible.
    set_homogeneous(true);
  }
  // Makes the missing slots up to `i`. The reference points into a vector and is no longer good
  // once a later call adds a cell.
  Cell& cell(int i) {
    while (static_cast<int>(cells.size()) <= i) {
      Cell c;
      c.slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      pack_start(*c.slot, Gtk::PACK_EXPAND_WIDGET);
      cells.push_back(c);
    }
    return cells[static_cast<size_t>(i)];
  }
  std::vector<Cell> cells;
  Gtk::Box* footerSlot = nullptr;
  // The key the footer in this line was built for; compared with the tab's key when the line is
  // bound.
  std::string footerKey;
  // The list index this line stands for, -1 while it waits in the pool.
  int index = -1;
  // The last height that made the list measure again; bindLine() resets it.
  int reportedHeight = -1;

 protected:
  // A show_all from above (the page, the window) leaves alone what the list keeps hidden (a
  // line in its pool) and the parts the binder hid (the footer's place on a card line).
  void show_all_vfunc() override {
    // Asks the list as well as the index, as a line may still carry an index that now belongs to
    // another row.
    if (index >= 0 && tab_.list_->rowFor(index) == this) show();
  }
  void on_size_allocate(Gtk::Allocation& allocation) override {
    Gtk::Box::on_size_allocate(allocation);
    // A card changed height by itself (answered, a figure arrived): the list measures again.
    // Once per new height, so a line the list cannot measure the same way never loops.
    const ListLayout& layout = tab_.list_->layout();
    const int h = allocation.get_height();
    // A pooled line, the footer and a line not yet measured have no stored height to compare with.
    if (index < 0 || index >= layout.lineCount() || !layout.measured(index)) return;
    // If the list holds 600 and the card grew to 742, one new measurement is asked for. Should the
    // list still hold 600 at the next allocation of 742, the second test stops it there.
    if (std::abs(layout.heightOf(index) - h) < 1 || h == reportedHeight) return;
    reportedHeight = h;
    tab_.list_->remeasure();
  }

 private:
  BankTabView& tab_;
};

BankTabView* BankTabView::olympiad(QuestionsController& controller,
                                   QuestionsDisplayNotifier& display, BankSession& session,
                                   BankTabHost host) {
  // A statement of its own, before the host is moved: the source needs the host's figures, and
  // inside one call the order of copying and moving would not be certain.
  auto source = std::make_unique<OlympiadSource>(controller, session, host.figures);
  // Managed, so the container it is added to deletes it.
  return Gtk::manage(new BankTabView(std::move(source), display, std::move(host)));
}

BankTabView* BankTabView::enem(EnemController& controller, QuestionsDisplayNotifier& display,
                               BankSession& session, BankTabHost host) {
  auto source = std::make_unique<EnemSource>(controller, session, host.figures);
  return Gtk::manage(new BankTabView(std::move(source), display, std::move(host)));
}

// Sets up the fixed frame once: the rail at the left, then a column with the search bar, the
// filters, the strip for a missing linked question and the content. Later updates fill these slots
// and leave the frame alone.
BankTabView::BankTabView(std::unique_ptr<Source> source, QuestionsDisplayNotifier& display,
                         BankTabHost host)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      source_(std::move(source)),
      display_(display),
      host_(std::move(host)) {
  set_name(source_->isOlympiad() ? "bank-tab-olimpiadas" : "bank-tab-enem");
  search_ = Gtk::make_managed<QuestionsSearchBar>(
      display_, [this](std::string text) { source_->onSearchChanged(std::move(text)); },
      [this] {
        if (host_.openFilter) host_.openFilter();
      });
  // The workspace's rail sits at the left of everything else, over the whole height.
  railSlot_ = Gtk::make_managed<RailWidthSlot>();
  railSlot_->set_name("bank-rail-slot");
  pack_start(*railSlot_, Gtk::PACK_SHRINK);
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column_->set_hexpand(true);
  pack_start(*column_, Gtk::PACK_EXPAND_WIDGET);
  auto* capped = Gtk::make_managed<MaxWidthBox>(*search_, 1280);
  searchReveal_ = Gtk::make_managed<AnimatedQuestionsSearchBar>(*capped);
  column_->pack_start(*searchReveal_, Gtk::PACK_SHRINK);
  filtersSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column_->pack_start(*filtersSlot_, Gtk::PACK_SHRINK);
  notFoundSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column_->pack_start(*notFoundSlot_, Gtk::PACK_SHRINK);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  content_->set_vexpand(true);
  column_->pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);

  // The list sees one item more than there are card lines, the footer, at index lineCount().
  // Without cards, or after dispose(), it sees none, so the binding functions are not asked for
  // lines then.
  list_ = Gtk::make_managed<LazyList>(
      LazyListModel{
          [this] { return disposed_ || cardIds_.empty() ? 0 : lineCount() + 1; },
          [this] { return Gtk::make_managed<Line>(*this); },
          [this](Gtk::Widget& row, int index) { bindLine(static_cast<Line&>(row), index); },
          [this](Gtk::Widget& row) { unbindLine(static_cast<Line&>(row)); }},
      kEstimatedLineHeight);
  list_->set_name(source_->isOlympiad() ? "bank-olympiad-list" : "bank-enem-list");
  list_->set_vexpand(true);
  list_->setLineGap(16);
  pull_ = Gtk::make_managed<PullToRefresh>(
      *list_,
      [this]() -> Task<void> {
        // A pull can still end after dispose(), and the source must not be asked any more by then.
        if (disposed_) co_return;
        co_await source_->refresh();
      },
      display_.primaryAccent());
  pull_->reference();  // moved in and out of the content box
  list_->get_vadjustment()->signal_value_changed().connect([this] { onScroll(); });

  // The subscriptions call into this object, so dispose() and the destructor drop them before
  // anything else is taken apart.
  changed_ = source_->notifier().addListener([this] { refreshAll(); });
  displayChanged_ = display_.addListener([this] {
    // The keys do not hold the theme or the other display settings. Emptying them makes the next
    // comparison fail, so parts that look unchanged by key are built again with the new looks.
    layoutKey_.clear();
    footerKey_.clear();
    filtersKey_.clear();
    railKey_.clear();
    refreshAll();
  });
  show_all();
  // After show_all(), so that the search bar's own rule has the last word on whether it shows.
  applySearchVisibility();
  refreshAll();
}

BankTabView::~BankTabView() {
  // The running scroll and both subscriptions capture `this` and must end before the members they
  // use.
  scrollAnim_.cancel();
  changed_.reset();
  displayChanged_.reset();
  if (pull_) {
    // The pull widget is in the content box only while the list is shown; the reference taken in
    // the constructor is given back in either case.
    if (pull_->get_parent()) content_->remove(*pull_);
    pull_->unreference();
  }
  // Spares have no parent that would delete them with the tab.
  for (auto& spare : spares_) releaseWidget(spare.placed);
}

// Puts the tab to rest while its widget still exists: scrolling, refreshing and listening stop,
// and the lines are given up. A second call does nothing.
void BankTabView::dispose() {
  if (disposed_) return;
  // Set before the reload, which reads it through the list's count: the list then finds no items.
  disposed_ = true;
  scrollAnim_.cancel();
  changed_.reset();
  displayChanged_.reset();
  list_->reload();
}

void BankTabView::setLayout(bool isLarge, QuestionsViewMode viewMode) {
  // Without a change nothing is rebuilt, so the caller may pass the layout as often as it likes.
  if (isLarge == isLarge_ && viewMode == viewMode_) return;
  isLarge_ = isLarge;
  viewMode_ = viewMode;
  applySearchVisibility();
  refreshAll();
}

int BankTabView::columns() const {
  if (!isLarge_) return 1;
  // The workspace layout was worked out with the single-column setting among its inputs, so that
  // setting is not read a second time here.
  if (workspace_) return workspaceLayout_.columns;
  return display_.settings().desktopSingleColumn ? 1 : 2;
}

void BankTabView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const int width = allocation.get_width();
  // Only the width decides on the workspace; a new height alone changes nothing here.
  if (width == tabWidth_) return;
  // Stored before the test below, because refreshAll() works everything out again from this field.
  tabWidth_ = width;
  const bool workspace = isLarge_ && bankUsesWorkspace(width);
  const auto& st = display_.settings();
  const BankWorkspaceLayout layout =
      bankWorkspaceLayout(width, st.desktopFilterRailOpen, st.desktopSingleColumn);
  // Compares with what is on screen. Outside the workspace the computed layout has no effect, so a
  // difference in it is ignored as long as the tab stays outside.
  if (workspace == workspace_ && (!workspace || layout == workspaceLayout_)) return;
  // Re-laid out after this allocation, not inside it.
  Glib::signal_idle().connect_once(
      [this, alive = widgetLifetime(*this)] {
        // The tab may have been destroyed between the allocation and this call.
        if (alive) refreshAll();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void BankTabView::openFullFilter() {
  if (host_.openFilter) host_.openFilter();
}

void BankTabView::updateRail() {
  // Holds everything the rail is built from except its looks. A workspace key contains at least
  // "|", so the empty key stands for no rail.
  const std::string key = workspace_ ? source_->railKey() + "|" +
                                           std::to_string(workspaceLayout_.railOpen) +
                                           std::to_string(workspaceLayout_.doesNotFit)
                                     : "";
  if (key == railKey_) return;
  // Opening or collapsing the rail eases the slot's width; entering the workspace does not. A
  // rail still in the slot means the workspace showed one (the key is also cleared for a theme).
  const bool ease = workspace_ && railSlot_->get_child() != nullptr;
  railKey_ = key;
  // The old rail is taken out first, as the slot holds a single child; removing it from the slot
  // does not delete it.
  if (Gtk::Widget* old = railSlot_->get_child()) {
    railSlot_->remove();
    delete old;
  }
  if (!workspace_) {
    // Leaving the workspace closes the slot at once, without easing.
    railSlot_->setTargetWidth(0, false);
    return;
  }
  FilterRailInputs in;
  in.layout = workspaceLayout_;
  in.activeCount = source_->activeCount();
  // The section callbacks refer to the tab and its source, both of which outlive the rail in the
  // slot.
  in.sections = source_->railSections([this] { openFullFilter(); });
  QuestionsDisplayNotifier* d = &display_;
  in.onToggle = [d] { d->toggleDesktopFilterRail(); };
  in.onClear = [this] { source_->clearFilter(); };
  in.onOpenFull = [this] { openFullFilter(); };
  // Belongs to the tab, so it stays as one rail is replaced by the next.
  in.looks = &railLooks_;
  railSlot_->add(*filterRail(display_, std::move(in)));
  // After the new rail is in place, so the slot eases around the new content and not around an
  // empty space.
  railSlot_->setTargetWidth(workspaceLayout_.railWidth, ease);
  railSlot_->show_all();
}

void BankTabView::toggleSearch() {
  if (searchOpen_) {
    searchOpen_ = false;
    // Forgets a hiding caused by scrolling, so the bar is in view when it is next opened.
    searchHidden_ = false;
    applySearchVisibility();
    // The closed bar must not keep the keyboard. The cast gives null while the tab is in no
    // window, and the focus is then left alone. It is dropped once more after clear().
    if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
    search_->clear();
    if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  } else {
    searchOpen_ = true;
    searchHidden_ = false;
    // Shown before it takes the focus, since a hidden entry cannot hold it.
    applySearchVisibility();
    search_->entry().grab_focus();
  }
  if (host_.changed) host_.changed();
}

// For a search that comes from elsewhere, such as the location: unlike toggleSearch(), it neither
// takes the focus nor tells the host.
void BankTabView::openSearchWith(const std::string& text) {
  search_->setTextQuietly(text);
  searchOpen_ = true;
  applySearchVisibility();
}

void BankTabView::applySearchVisibility() {
  searchReveal_->setVisibleBar(showsSearchBar());
}

Gtk::ScrolledWindow* BankTabView::scroller() const {
  return list_;
}

Gtk::Widget* BankTabView::cardAt(int index) const {
  if (index < 0 || index >= cardCount()) return nullptr;
  auto* line = dynamic_cast<Line*>(list_->rowFor(index / lineColumns_));
  if (!line || line->index != index / lineColumns_) return nullptr;
  const auto cell = static_cast<size_t>(index % lineColumns_);
  // Between a change of the ids and the next binding a line may still show an older question, so
  // the position alone is not proof enough.
  if (cell >= line->cells.size() || line->cells[cell].id != cardIds_[static_cast<size_t>(index)])
    return nullptr;
  return line->cells[cell].card;
}

Gtk::Widget* BankTabView::revealCard(int index) {
  // Null for an index outside the loaded questions, and also when the line is still not built
  // after the jump.
  if (index < 0 || index >= cardCount()) return nullptr;
  list_->scrollToIndex(index / lineColumns_);
  return cardAt(index);
}

int BankTabView::builtCardCount() const {
  int built = 0;
  const ListLayout::Range lines = list_->builtLines();
  // The end of the range is exclusive. Cards in hidden slots are not counted, and neither is the
  // footer, whose cells are empty.
  for (int i = lines.first; i < lines.last; ++i)
    if (auto* line = dynamic_cast<Line*>(list_->rowFor(i)))
      for (const auto& cell : line->cells)
        built += cell.card != nullptr && cell.slot->get_visible();
  return built;
}

int BankTabView::lineCount() const {
  // Rounded up: 5 cards in two columns need 3 lines, 0 cards none. The footer is not counted.
  return (cardCount() + lineColumns_ - 1) / lineColumns_;
}

void BankTabView::refreshAll() {
  const auto& st = display_.settings();
  // First of all the steps, because the rail, the filters and columns() read these two fields.
  workspace_ = isLarge_ && bankUsesWorkspace(tabWidth_);
  workspaceLayout_ =
      bankWorkspaceLayout(tabWidth_, st.desktopFilterRailOpen, st.desktopSingleColumn);
  updateRail();
  updateFilters();
  // The strip for a linked question that the results do not hold.
  for (auto* c : notFoundSlot_->get_children()) notFoundSlot_->remove(*c), delete c;
  // The strip has no key: it is taken away and, where still needed, made again at each refresh.
  if (source_->focusedMissing()) {
    auto* strip = bankFocusedNotFound(display_, [this] { source_->clearFocused(); });
    notFoundSlot_->pack_start(*strip, Gtk::PACK_SHRINK);
    notFoundSlot_->show_all();
  }
  updateContent();
  // Last, so the host finds the tab already up to date when it reads it.
  if (host_.changed) host_.changed();
}

void BankTabView::updateFilters() {
  // The width class and the workspace count too: the same filter has a bar in a wide tab and none
  // once the rail takes over.
  const std::string key = source_->filterKey() + (isLarge_ ? "L" : "N") + (workspace_ ? "W" : "");
  if (key == filtersKey_) return;
  filtersKey_ = key;
  for (auto* c : filtersSlot_->get_children()) filtersSlot_->remove(*c), delete c;
  // In the workspace the rail shows the filter.
  if (source_->filterEmpty() || workspace_) return;
  if (Gtk::Widget* bar = source_->filtersBar(display_)) {
    auto* capped = Gtk::make_managed<MaxWidthBox>(*bar, 1280);
    filtersSlot_->pack_start(*capped, Gtk::PACK_SHRINK);
    filtersSlot_->show_all();
  }
}

// Picks one of three things for the content box: a state when nothing is loaded, the page view in
// a narrow tab set to it, the list otherwise. Questions already loaded stay on view during a
// reload and after a failed one, as loading and error are looked at only when the count is 0.
void BankTabView::updateContent() {
  const int n = source_->count();
  Gtk::Widget* want = nullptr;
  enum class Shown { state, list, page } shown = Shown::list;
  if (n == 0) {
    shown = Shown::state;
    // Loading goes before an error, so a retry shows the skeleton and not the old message.
    if (source_->isLoading()) {
      want = bankListSkeleton(display_, 2);
    } else if (auto e = source_->error()) {
      want = bankErrorState(display_, *e, [this] { spawn(source_->refresh()); });
    } else {
      std::function<void()> clear;
      // With nothing to clear the function stays empty, and the empty state gets no clear action.
      if (source_->isFiltering())
        clear = [this] {
          // The bar's text and the controller's search are separate, so both are emptied to keep
          // them in step.
          search_->setTextQuietly("");
          source_->clearFilterAndSearch();
        };
      want = bankEmptyState(display_, !source_->filterEmpty(), source_->search(), clear);
    }
  } else if (!isLarge_ && viewMode_ == QuestionsViewMode::page) {
    shown = Shown::page;
  }

  // Put the right thing in the content box.
  if (stateWidget_) {
    // States are made afresh on each refresh, so the previous one goes whatever comes next.
    content_->remove(*stateWidget_);
    delete stateWidget_;
    stateWidget_ = nullptr;
  }
  // The page view is dropped as soon as something else takes its place; while it stays it is not
  // rebuilt, which keeps the page the reader is on.
  if (shown != Shown::page && pageView_) {
    content_->remove(*pageView_);
    delete pageView_;
    pageView_ = nullptr;
  }
  pageShown_ = shown == Shown::page;
  if (shown == Shown::state) {
    // Taking it out does not destroy it: the tab's own reference keeps the list for later.
    if (pull_->get_parent()) content_->remove(*pull_);
    stateWidget_ = want;
    // A scroller of its own, so that a state taller than a small window can still be reached.
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*want);
    scroller->set_vexpand(true);
    stateWidget_ = scroller;
    content_->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    content_->show_all();
    if (!cardIds_.empty()) {
      // With the ids gone, the next results cannot pass for a continuation of the old ones, and
      // the list lets go of cards whose questions are no longer loaded.
      cardIds_.clear();
      list_->reload();
    }
    return;
  }
  if (shown == Shown::page) {
    if (pull_->get_parent()) content_->remove(*pull_);
    if (!pageView_) {
      pageView_ = source_->makePageView(display_, *this, host_.attach);
      content_->pack_start(*pageView_, Gtk::PACK_EXPAND_WIDGET);
      content_->show_all();
    }
    return;
  }
  if (!pull_->get_parent()) {
    content_->pack_start(*pull_, Gtk::PACK_EXPAND_WIDGET);
    pull_->show_all();
  }
  // For example "2LW" for two columns in the workspace, "1N" for the narrow list. It is empty
  // after a display change, so the lines are then laid out anew.
  const std::string layout =
      std::to_string(columns()) + (isLarge_ ? "L" : "N") + (workspace_ ? "W" : "");
  rebuildCards(layout == layoutKey_);
  layoutKey_ = layout;
  // After the cards, because the footer's index follows from the number of lines.
  updateFooter();
  // Done once, and only in the list: the flag waits while questions load and through a state or
  // page view, which return above. It is cleared even when the linked question is not found.
  if (pendingFocus_ && !source_->isLoading()) {
    pendingFocus_ = false;
    const int index = source_->focusedIndex();
    if (index >= 0) {
      auto alive = widgetLifetime(*this);
      // The lines were bound just now; waiting for the next frame lets them get their places
      // before the scroll is worked out. The card comes to rest a tenth of the view from the top.
      beforeNextFrame([this, alive, index] {
        if (alive) scrollToCard(index, 0.1, 500);
      });
    }
  }
}

void BankTabView::configureList() {
  // All index arithmetic uses this stored count, not columns(). It changes only here, together
  // with a reload, so lines already bound are never read with another grouping.
  lineColumns_ = columns();
  const bool grid = lineColumns_ > 1;
  double maxWidth = 0;
  if (isLarge_) maxWidth = grid ? (workspace_ ? 1664 : 1280) : (workspace_ ? 820 : 960);
  // Both banks: 12 above on desktop (the narrow lists differ: 20 olympiad, 16 ENEM), 48 below
  // in the workspace and 40 elsewhere; a grid keeps 24 at its sides, none in the workspace,
  // whose column already runs between its own edges.
  listTop_ = isLarge_ ? 12 : (source_->isOlympiad() ? 20 : 16);
  // A single column keeps 16 at its sides, in the workspace as well.
  const double side = isLarge_ && grid ? (workspace_ ? 0.0 : 24.0) : 16.0;
  list_->setPadding({listTop_, workspace_ ? 48.0 : 40.0, side});
  list_->setMaxContentWidth(maxWidth);
}

// Brings the list to the source's questions with as little rebuilding as the change allows: a new
// layout, other results, or more questions after the old ones. With the same ids and layout
// nothing is touched, as the cards follow their answers themselves.
void BankTabView::rebuildCards(bool keepLayout) {
  const int n = source_->count();
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ids.push_back(source_->idAt(i));
  // True when the old ids open the new list in the same order: [a, b] to [a, b, c], but not to [b,
  // a, c]. Coming from an empty list it is false.
  const bool prefix = !cardIds_.empty() && ids.size() >= cardIds_.size() &&
                      std::equal(cardIds_.begin(), cardIds_.end(), ids.begin());
  if (!keepLayout) {
    // Another layout (width class, columns, look): the lines are grouped and measured anew,
    // and the question at the top of the view stays there.
    int first = 0;
    // The place is worth keeping only if the old questions are still at their old positions.
    if (prefix) {
      // Offsets in the layout start below the top padding, so that is taken off first.
      const ListLayout::Anchor a =
          list_->layout().anchorAt(std::max(0.0, list_->scrollTop() - listTop_));
      first = std::min(a.line * lineColumns_, static_cast<int>(cardIds_.size()) - 1);
    }
    // After the anchor, which still needs the old column count and the old top padding.
    configureList();
    cardIds_ = std::move(ids);
    list_->reload();
    if (first > 0) list_->scrollToIndex(first / lineColumns_);
    return;
  }
  if (prefix && ids.size() == cardIds_.size()) return;
  if (!prefix) {
    // Other results (a search, a filter, a refresh): bound again from the top.
    cardIds_ = std::move(ids);
    list_->reload();
    return;
  }
  // A page arrived: new lines before the footer, and the old last line may gain its second
  // card or its next action.
  const int oldLines = lineCount();
  cardIds_ = std::move(ids);
  const int lines = lineCount();
  if (auto* last = dynamic_cast<Line*>(list_->rowFor(oldLines - 1))) {
    // A built line is bound in place and keeps the cards it has; one that is not built is only
    // marked as changed.
    bindLine(*last, oldLines - 1);
    list_->remeasure();
  } else {
    list_->itemChanged(oldLines - 1);
  }
  if (lines > oldLines) list_->itemsInserted(oldLines, lines - oldLines);
  list_->remeasure();
}

// Fills a line for an index, whatever it showed before: it may come from the pool, from another
// index, from a layout with more columns, or have been the footer.
void BankTabView::bindLine(Line& line, int index) {
  line.index = index;
  line.reportedHeight = -1;
  if (index >= lineCount()) {
    // The footer: the whole width, no cards.
    for (size_t c = 0; c < line.cells.size(); ++c) {
      // A line used before may still hold cards, which go to the spares and not to waste.
      dropCard(line.cells[c]);
      line.cells[c].slot->hide();
    }
    if (!line.footerSlot) {
      line.footerSlot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      line.pack_start(*line.footerSlot, Gtk::PACK_EXPAND_WIDGET);
    }
    // The same footer is kept, so binding the line again does not restart a loading indicator or
    // rebuild an error.
    if (line.footerKey != footerKey_ || line.footerSlot->get_children().empty()) {
      for (auto* c : line.footerSlot->get_children()) line.footerSlot->remove(*c), delete c;
      line.footerSlot->pack_start(*makeFooter(), Gtk::PACK_SHRINK);
      line.footerKey = footerKey_;
    }
    line.footerSlot->show_all();
    return;
  }
  if (line.footerSlot) line.footerSlot->hide();
  // Runs over the columns needed now and over cells left from a wider layout, which are emptied
  // and hidden.
  for (int c = 0; c < std::max(lineColumns_, static_cast<int>(line.cells.size())); ++c) {
    if (c >= lineColumns_) {
      dropCard(line.cells[static_cast<size_t>(c)]);
      line.cells[static_cast<size_t>(c)].slot->hide();
      continue;
    }
    bindCell(line.cell(c), index * lineColumns_ + c);
  }
}

void BankTabView::bindCell(Cell& cell, int item) {
  cell.slot->show();
  const int n = cardCount();
  // The slot stays visible, so the other card does not stretch across the whole line.
  if (item >= n) return dropCard(cell);  // the empty half of an odd last line
  const std::string& id = cardIds_[static_cast<size_t>(item)];
  // The last loaded card has no next action.
  const bool withNext = (!isLarge_ || source_->nextInGrid()) && item < n - 1;
  if (cell.card && cell.id != id) dropCard(cell);
  // A cell that already shows this question keeps its card, which makes binding the same line
  // again cheap.
  if (!cell.card) {
    auto spare =
        std::find_if(spares_.begin(), spares_.end(), [&](const Spare& sp) { return sp.id == id; });
    if (spare != spares_.end()) {
      // The spare comes back whole, with its attach frame and what the reader had opened in it;
      // only its next action may be out of date, which is put right below.
      cell.card = spare->card;
      cell.placed = spare->placed;
      cell.withNext = spare->withNext;
      spares_.erase(spare);
      cell.slot->pack_start(*cell.placed, Gtk::PACK_SHRINK);
      cell.placed->unreference();  // the slot holds it now
    } else {
      std::function<void()> onNext;
      // By id, since the question's position may have changed by the time the action is used.
      if (withNext) onNext = [this, id] { nextFromId(id); };
      cell.card = source_->makeCard(display_, *this, item, std::move(onNext));
      cell.withNext = withNext;
      cell.placed = cell.card;
      // In attach mode the frame goes into the slot with the card inside it. Moving and freeing
      // work on `placed`, while lookups and the next action use `card`.
      if (host_.attach)
        cell.placed = Gtk::make_managed<QuestionAttachSelectable>(
            source_->attachmentAt(item), *host_.attach, display_, *cell.card);
      cell.placed->set_valign(Gtk::ALIGN_START);
      cell.slot->pack_start(*cell.placed, Gtk::PACK_SHRINK);
      cell.placed->show_all();
    }
    cell.id = id;
  }
  // After the search above, so the spare wanted here has been taken out before far ones are freed.
  releaseFarSpares(item);
  // Concerns a card that stopped or started being the last: with 5 loaded, question 4 has no next
  // action, and it gets one when more arrive. An empty function takes the action away.
  if (cell.withNext != withNext) {
    std::function<void()> onNext;
    if (withNext) onNext = [this, id] { nextFromId(id); };
    if (auto* oc = dynamic_cast<QuestionCard*>(cell.card))
      oc->setOnNext(std::move(onNext));
    else if (auto* ec = dynamic_cast<EnemQuestionCard*>(cell.card))
      ec->setOnNext(std::move(onNext));
    cell.withNext = withNext;
  }
}

// Moves a cell's card to the spares and leaves the slot empty. Nothing happens for a cell without
// a card.
void BankTabView::dropCard(Cell& cell) {
  if (!cell.placed) return;
  // Before the removal: the slot may hold the last reference, and without ours the card would be
  // destroyed on leaving it.
  cell.placed->reference();
  cell.slot->remove(*cell.placed);
  // Looked up in the current ids, which may already be the new ones; a question that is gone gets
  // -1 and is freed by the next releaseFarSpares().
  const auto at = std::find(cardIds_.begin(), cardIds_.end(), cell.id);
  const int item = at == cardIds_.end() ? -1 : static_cast<int>(at - cardIds_.begin());
  // The newest is in front, so the loop below frees the ones let go longest ago.
  spares_.insert(spares_.begin(), Spare{cell.id, item, cell.card, cell.placed, cell.withNext});
  while (spares_.size() > kSpareCards) {
    releaseWidget(spares_.back().placed);
    spares_.pop_back();
  }
  Cell empty;
  empty.slot = cell.slot;
  cell = empty;
}

// The cards go to the spares. An index of -1 keeps the pooled line from showing itself or
// reporting heights. The footer content stays, to be compared by key when the line is bound again.
void BankTabView::unbindLine(Line& line) {
  for (auto& cell : line.cells) dropCard(cell);
  line.index = -1;
}

void BankTabView::releaseFarSpares(int item) {
  for (auto it = spares_.begin(); it != spares_.end();) {
    // A spare stays only while its question still sits at the remembered place, so after other
    // results the old cards go even when their number is near.
    const bool samePlace = it->item >= 0 && it->item < cardCount() &&
                           cardIds_[static_cast<size_t>(it->item)] == it->id;
    // While question 20 is bound, spares from 12 to 28 stay and the others are freed.
    if (samePlace && std::abs(it->item - item) <= kSpareReach) {
      ++it;
      continue;
    }
    releaseWidget(it->placed);
    it = spares_.erase(it);
  }
}

// Loading comes first, so a retry replaces the error at once. While more can be loaded the footer
// is a plain gap, and the closing text shows only when nothing is left to load.
void BankTabView::updateFooter() {
  std::string key;
  if (source_->isLoadingMore())
    key = "loading";
  else if (auto e = source_->loadMoreError())
    key = "error:" + *e;
  else if (source_->hasMore() || source_->count() == 0)
    key = "gap";
  else
    key = "end";
  if (key == footerKey_) return;
  footerKey_ = key;
  // The list has no footer item without cards. The key is stored all the same, and the footer is
  // built from it when the first line of cards arrives.
  if (cardIds_.empty()) return;
  list_->itemChanged(lineCount());
  // Asked from inside the list's own pass (a scroll near the end asks for the next page), the
  // footer is built in the next one.
  list_->remeasure();
}

Gtk::Widget* BankTabView::makeFooter() {
  const std::string& key = footerKey_;
  if (key == "loading") return bankLoadingMore(display_);
  if (key.rfind("error:", 0) == 0)
    return bankLoadMoreError(display_, key.substr(6), [this] { source_->retryLoadMore(); });
  if (key == "end") return bankListEndText(display_, source_->endText());
  auto* gap = Gtk::make_managed<Gtk::Box>();
  gap->set_size_request(-1, 16);
  return gap;
}

void BankTabView::scrollTo(double offset) {
  list_->get_vadjustment()->set_value(offset);
  // The adjustment reports only a value that changed, so this makes sure the scroll rules run for
  // an equal offset too. After a reported change it sees a distance of 0, which leaves the search
  // bar as it is, except at the top, where the bar shows.
  onScroll();
}

void BankTabView::onScroll() {
  if (disposed_) return;
  auto adj = list_->get_vadjustment();
  const double offset = adj->get_value();
  // The furthest offset the view can reach, not the height of the content; 0 when everything fits.
  const double extent = adj->get_upper() - adj->get_page_size();
  if (bankShouldLoadMore(offset, extent)) source_->loadMore();
  // In a narrow tab with the search closed there is no bar to hide.
  if (isLarge_ || searchOpen_) {
    const bool hidden = searchBarHiddenAfter(searchHidden_, offset, lastOffset_);
    if (hidden != searchHidden_) {
      searchHidden_ = hidden;
      applySearchVisibility();
    }
  }
  // Kept for each scroll event, so the 12 px rule measures one event's step and not the way since
  // the bar last changed.
  lastOffset_ = offset;
}

void BankTabView::animateScrollTo(double target, int ms) {
  auto adj = list_->get_vadjustment();
  const double from = adj->get_value();
  // The inner maximum keeps the upper bound at 0 or more when the content is shorter than the
  // view, as std::clamp requires.
  target = std::clamp(target, 0.0, std::max(0.0, adj->get_upper() - adj->get_page_size()));
  const double length = static_cast<double>(
      AppMotion::duration(MotionPreferences::contextFor(list_), std::chrono::milliseconds(ms))
          .count());
  // A new scroll replaces the running one; two of them would pull the offset back and forth.
  scrollAnim_.cancel();
  // The adjusted duration may be zero, as with motion switched off. The jump is then made at once,
  // which also keeps the division by `length` below from meeting a zero.
  if (length <= 0) {
    adj->set_value(target);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  scrollAnim_.startPeriodic(std::chrono::milliseconds(16), [this, from, target, start, length] {
    // Progress comes from the clock and not from counted ticks, so late ticks skip ahead and the
    // scroll still ends on time.
    const double t = std::min(
        1.0, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count() /
                 length);
    // Fast at first, slow at the end: halfway through the time e is 1 - 0.125 = 0.875, so a way
    // from 0 to 800 has reached 700. At t = 1 it lands exactly on the target.
    const double e = 1 - std::pow(1 - t, 3);
    list_->get_vadjustment()->set_value(from + (target - from) * e);
    if (t >= 1) scrollAnim_.cancel();
  });
}

// Brings a question's line to `align` of the view's height below its top: with a view of 800 and
// 0.1, 80 px stay above it. All cards of a line share that position.
void BankTabView::scrollToCard(int index, double align, int ms) {
  if (index < 0 || index >= cardCount()) return;
  const int line = index / lineColumns_;
  const double page = list_->get_vadjustment()->get_page_size();
  Gtk::Widget* card = cardAt(index);
  // A line out of view has at best an estimated height above it, so gliding to a computed offset
  // could miss; only a mapped card is scrolled to smoothly.
  if (!card || !card->get_mapped()) {
    // Not built: the list jumps there and builds it.
    list_->scrollToIndex(line, -align * page);
    return;
  }
  // The layout's offsets start below the list's top padding, which is added back here.
  animateScrollTo(listTop_ + list_->layout().offsetOf(line) - align * page, ms);
}

void BankTabView::nextFromId(const std::string& id) {
  auto it = std::find(cardIds_.begin(), cardIds_.end(), id);
  // A question no longer in the list leaves the view where it is.
  if (it != cardIds_.end()) nextFrom(static_cast<int>(it - cardIds_.begin()));
}

void BankTabView::nextFrom(int index) {
  if (source_->isOlympiad()) {
    std::vector<bool> confirmed;
    for (int i = 0; i < source_->count(); ++i) confirmed.push_back(source_->confirmedAt(i));
    auto target = nextCardTarget(index, confirmed);
    // The last card leads nowhere, so the view stays.
    if (!target) return;
    Gtk::Widget* card = cardAt(*target);
    // A target that is not built or not mapped falls through to the fixed step below.
    if (card && card->get_mapped()) {
      scrollToCard(*target, 0.05, 400);
      return;
    }
  }
  // The ENEM bank takes this step for each next action, whatever the card's height; the clamp in
  // animateScrollTo() stops it at the end of the list.
  animateScrollTo(list_->get_vadjustment()->get_value() + 600, 400);
}

}  // namespace pexaro
