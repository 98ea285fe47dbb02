#pragma once
// The question bank ("/questions", "/enem"): the olympiad and ENEM tabs under one app bar,
// with the tab strip, the filters, the search and the first-visit tour. It owns the two list
// controllers, the display settings and the visit's tally, and keeps the location in step with
// its tab, search, filters and focused question by replacing it in place.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/models/json_kinds.h"
#include "core/notify/change_notifier.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/shared/question_card_looks.h"

namespace Gtk {
class Box;
class Stack;
}  // namespace Gtk

namespace pexaro {

class BankCelebration;
class BankTabBar;
class BankTabView;
class CoachMarkTour;
class EnemController;
class QuestionAttachController;
class QuestionsController;
class Router;

class QuestionsScreen : public Gtk::EventBox {
 public:
  static constexpr const char* kTourKey = "ftour_questions_icons";

  QuestionsScreen(QuestionsRouteParams params, std::optional<BankTab> initialTab, Router* router);
  ~QuestionsScreen() override;

  BankTab currentTab() const { return currentTab_; }
  const std::vector<BankTab>& visibleTabs() const { return tabs_; }
  void selectTab(BankTab tab);
  QuestionsController& olympiadController() { return *olymp_; }
  EnemController& enemController() { return *enem_; }
  QuestionsDisplayNotifier& display() { return display_; }
  BankTabView& olympiadTab() { return *olympTab_; }
  BankTabView& enemTab() { return *enemTab_; }
  BankSession& session() { return session_; }
  const std::optional<std::string>& lastSyncedLocation() const { return lastSynced_; }
  // The router kept the page for a new location (its own replacement or a navigation).
  void adoptLocation(const std::string& location);
  void openOlympiadFilter();
  void openEnemFilter();
  // The display settings panel over this screen's notifier.
  void openSettings();
  // The booklet of the active tab's loaded questions.
  void printBooklet();
  // Attach mode only (null otherwise): the picks, and closing with them in pick order.
  QuestionAttachController* attach() { return attach_.get(); }
  void confirmAttach();
  // Attach mode: a card's ask-the-AI joins the picks and the bank closes back into the chat.
  bool handOffToChat(const Json& attachment);
  BankCelebration& celebration() { return *celebration_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void easePage();
  bool isLarge() const;
  bool enemActive() const;
  BankTabView& activeTab();
  void rebuildAppBar();
  void detachTabBar();
  void updateBottomBar();
  int widthForm() const;
  void onDisplayChanged();
  void showTab(BankTab tab);
  void syncUrl();
  void checkTour();
  void startTour();

  QuestionsRouteParams params_;
  Router* router_;
  std::unique_ptr<QuestionsController> olymp_;
  std::unique_ptr<EnemController> enem_;
  QuestionsDisplayNotifier display_;
  BankSession session_;
  BankTab currentTab_ = BankTab::olimpiadas;
  std::vector<BankTab> tabs_;
  std::optional<std::string> lastSynced_;
  int builtForm_ = -1;
  std::unique_ptr<QuestionAttachController> attach_;
  BankCelebration* celebration_ = nullptr;
  Gtk::Box* bottomSlot_ = nullptr;
  Gtk::Widget* bottomBar_ = nullptr;
  std::string appBarKey_;

  Gtk::Box* root_ = nullptr;
  Gtk::Box* appBarSlot_ = nullptr;
  std::unique_ptr<BankTabBar> tabBarOwned_;
  BankTabBar* tabBar_ = nullptr;
  Gtk::Stack* stack_ = nullptr;
  BankTabView* olympTab_ = nullptr;
  BankTabView* enemTab_ = nullptr;
  Gtk::Widget* filterButton_ = nullptr;
  Gtk::Widget* overflowButton_ = nullptr;
  // Which search icon the app bar showed last.
  std::optional<bool> searchIconShown_;
  CoachMarkTour* tour_ = nullptr;
  bool tourChecked_ = false;
  Subscription olympChanged_, enemChanged_, displayChanged_, attachChanged_;
  // The page colour as shown: a theme switch eases it over 280 ms.
  qcard::LookMemory pageLook_;
  Color pageShown_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
