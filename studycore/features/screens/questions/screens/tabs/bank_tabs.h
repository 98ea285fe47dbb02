#pragma once
// The two pages of the bank screen: the olympiad bank and the ENEM bank. Each shows its search
// bar, its active filters, and its questions as a list (one column, or two on wide windows) or
// one question per page, with the loading, error and empty states and the paging footer. The
// screen owns the controllers; a tab only draws them and forwards the student's actions.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/widgets/desktop/bank_workspace_rules.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace Gtk {
class ScrolledWindow;
}

namespace pexaro {

class AnimatedQuestionsSearchBar;
class BankSession;
class EnemController;
class FigureSource;
class LazyList;
class PullToRefresh;
class QuestionAttachController;
class QuestionsController;
class QuestionsSearchBar;
class RailWidthSlot;
class RebuildRegion;

struct BankTabHost {
  std::function<void()> openFilter;
  // After every change the screen cares about (filters, search, focus).
  std::function<void()> changed;
  // Attach mode: every card carries its pick strip. Owned by the screen.
  QuestionAttachController* attach = nullptr;
  // Where the cards' figures come from; none: the shared figure cache.
  std::shared_ptr<FigureSource> figures;
};

class BankTabView : public Gtk::Box {
 public:
  class Source;
  static BankTabView* olympiad(QuestionsController& controller, QuestionsDisplayNotifier& display,
                               BankSession& session, BankTabHost host);
  static BankTabView* enem(EnemController& controller, QuestionsDisplayNotifier& display,
                           BankSession& session, BankTabHost host);
  ~BankTabView() override;
  // The screen is going and takes its controllers with it: the view, which may outlive it for a
  // moment (a pending frame of the list), never calls them again.
  void dispose();

  // Window width class and the effective view mode (the screen forces the list for a search).
  void setLayout(bool isLarge, QuestionsViewMode viewMode);
  QuestionsSearchBar& searchBar() { return *search_; }
  bool searchOpen() const { return searchOpen_; }
  bool searchHidden() const { return searchHidden_; }
  bool showsSearchBar() const { return (isLarge_ || searchOpen_) && !searchHidden_; }
  // The narrow window's search toggle: opening focuses the field; closing empties it.
  void toggleSearch();
  void openSearchWith(const std::string& text);
  // Scrolls the focused question into view once, after the first page (olympiad tab).
  void requestFocusScroll() { pendingFocus_ = true; }
  // Test hooks.
  Gtk::ScrolledWindow* scroller() const;
  // The questions the list shows; their cards exist only around the view.
  int cardCount() const { return static_cast<int>(cardIds_.size()); }
  // The card of question `index` when it is built now, else none.
  Gtk::Widget* cardAt(int index) const;
  // Scrolls question `index` to the top of the view and builds its card now.
  Gtk::Widget* revealCard(int index);
  int builtCardCount() const;
  bool inPageView() const { return pageView_ != nullptr && pageShown_; }
  // Runs the scroll rules as a scroll to `offset` would.
  void scrollTo(double offset);
  // The desktop workspace (a tab 1100 or more wide): its rail and list columns.
  bool inWorkspace() const { return workspace_; }
  const BankWorkspaceLayout& workspaceLayout() const { return workspaceLayout_; }
  int columnCount() const { return columns(); }
  RailWidthSlot& railSlot() { return *railSlot_; }
  const LazyList& questionList() const { return *list_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  BankTabView(std::unique_ptr<Source> source, QuestionsDisplayNotifier& display, BankTabHost host);
  void refreshAll();
  void updateFilters();
  void updateRail();
  void openFullFilter();
  void updateContent();
  class Line;
  struct Cell;
  struct Spare;
  void rebuildCards(bool keepLayout);
  void configureList();
  void bindLine(Line& line, int index);
  void bindCell(Cell& cell, int item);
  void dropCard(Cell& cell);
  // A line back in the list's pool: its cards go to the spares.
  void unbindLine(Line& line);
  // Spares that are no longer near `item`, or no longer among the results, are freed.
  void releaseFarSpares(int item);
  int lineCount() const;
  void updateFooter();
  Gtk::Widget* makeFooter();
  void onScroll();
  void applySearchVisibility();
  // Eases out (cubic) over `ms`, through the motion rule.
  void animateScrollTo(double target, int ms);
  void scrollToCard(int index, double align, int ms);
  void nextFrom(int index);
  void nextFromId(const std::string& id);
  int columns() const;

  std::unique_ptr<Source> source_;
  QuestionsDisplayNotifier& display_;
  BankTabHost host_;
  bool isLarge_ = false;
  QuestionsViewMode viewMode_ = QuestionsViewMode::list;
  bool searchOpen_ = false, searchHidden_ = false;
  double lastOffset_ = 0;
  bool pendingFocus_ = false;
  bool pageShown_ = false;
  bool workspace_ = false;
  int tabWidth_ = 0;
  BankWorkspaceLayout workspaceLayout_;
  std::string railKey_;
  RailWidthSlot* railSlot_ = nullptr;
  // What the filter rail, made again on each change, showed last.
  qcard::LookMemory railLooks_;
  Gtk::Box* column_ = nullptr;

  QuestionsSearchBar* search_ = nullptr;
  AnimatedQuestionsSearchBar* searchReveal_ = nullptr;
  Gtk::Box* filtersSlot_ = nullptr;
  Gtk::Box* notFoundSlot_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::Widget* stateWidget_ = nullptr;
  // One line of `lineColumns_` cards per item, and the footer as the last item.
  LazyList* list_ = nullptr;
  bool disposed_ = false;
  PullToRefresh* pull_ = nullptr;
  Gtk::Widget* pageView_ = nullptr;
  std::vector<std::string> cardIds_;
  int lineColumns_ = 1;
  double listTop_ = 0;
  std::vector<Spare> spares_;  // newest first
  std::string layoutKey_;
  std::string footerKey_;
  std::string filtersKey_;
  Timer scrollAnim_;
  Subscription changed_, displayChanged_;
};

}  // namespace pexaro
