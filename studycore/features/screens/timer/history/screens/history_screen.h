#pragma once
// "Painel do Foco": the focus dashboard and the saved sessions of one period and activity. From
// 980 wide one scrolling page of cards over the sessions table; narrower, the tabs "Painel" and
// "Sessões". Both are lazily built lists; a notification re-binds only what changed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glibmm/main.h>
#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/look_motion.h"
#include "features/screens/timer/history/controllers/history_controller.h"

namespace pexaro {

class FocusHistoryExportAction;
class LazyList;
class Router;
class WindowWidthWatch;

class HistoryScreen : public Gtk::Box {
 public:
  explicit HistoryScreen(Router* router);
  ~HistoryScreen() override;

  HistoryController& controller() { return *controller_; }
  bool wide() const { return wide_; }
  int tab() const { return tab_; }
  void selectTab(int tab);
  // The list that scrolls the sessions now (the wide page or the "Sessões" tab).
  LazyList* sessionsList() const;

  // One line of a list: a panel, a day header, a session, the footer.
  struct Entry {
    int kind = 0;
    int index = 0;
    std::string signature;
  };

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  enum Kind { kBlock = 0, kDayHeader = 1, kSession = 2, kFooter = 3 };
  enum class BodyState { none, skeleton, error, empty, layout };

  void onChanged();
  void buildAppBar();
  void buildBody();
  void update();
  void syncList(LazyList& list, std::vector<Entry>& shown, std::vector<Entry> next);
  std::vector<Entry> wideEntries() const;
  std::vector<Entry> panelEntries() const;
  std::vector<Entry> sessionEntries() const;
  Gtk::Widget* wideBlock(int block, double width);
  Gtk::Widget* panelBlock(int block, double width);
  void bindWide(Gtk::Widget& row, int index);
  void bindPanel(Gtk::Widget& row, int index);
  void bindSession(Gtk::Widget& row, int index);
  void nearEnd(LazyList& list);
  void syncFilter();
  BodyState bodyState() const;

  void openSession(const TimerSessionEntry& session);
  void editSession(const TimerSessionEntry& session);
  void deleteSession(const TimerSessionEntry& session);
  void editGoal();
  void openRanking();
  void goBack();

  Router* router_;
  std::unique_ptr<HistoryController> controller_;
  std::unique_ptr<FocusHistoryExportAction> export_;
  Subscription listener_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Gtk::Box appBarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box pillSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bodySlot_{Gtk::ORIENTATION_VERTICAL};
  BodyState state_ = BodyState::none;
  bool wide_ = false;
  bool builtWide_ = false;
  double builtWidth_ = -1;
  int tab_ = 0;
  LazyList* wideList_ = nullptr;
  LazyList* panelList_ = nullptr;
  LazyList* sessionList_ = nullptr;
  Gtk::Box* filterSlot_ = nullptr;
  LookMemory filterLooks_;  // what the rebuilt filter bars showed
  LookMemory heroLooks_;    // the week hero's day bars as last shown
  std::string filterShown_;
  Gtk::Widget* panelPage_ = nullptr;
  Gtk::Widget* sessionsPage_ = nullptr;
  std::vector<Entry> wideShown_, panelShown_, sessionShown_;
  sigc::connection pending_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
