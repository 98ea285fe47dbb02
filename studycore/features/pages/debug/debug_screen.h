#pragma once
// The hidden Debug tab ("/debug"): the session and profile at a glance, a route field, cache
// and preferences tools, and a status line that clears itself. Tools of subsystems that are not
// built yet are left out.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/pages/debug/debug_tools.h"

namespace Gtk {
class Grid;
class Label;
}  // namespace Gtk

namespace pexaro {

class AuthGuardProvider;
class WindowWidthWatch;
class PreferencesStore;
class Router;

struct DebugAction {
  char32_t icon = 0;
  std::string title;
  std::string subtitle;
  uint32_t accent = 0;
  std::function<void()> run;
};

struct DebugInfoCard {
  std::vector<std::pair<std::string, std::string>> rows;
};

// One group: a header that opens and closes it, an optional info card and its actions.
class DebugGroup : public Gtk::Box {
 public:
  DebugGroup(char32_t icon, const std::string& title, uint32_t accent,
             std::vector<DebugAction> actions, std::optional<DebugInfoCard> info = std::nullopt);
  ~DebugGroup() override { relayout_.disconnect(); }
  bool open() const { return open_; }
  void toggle();
  void setInfo(const DebugInfoCard& info);
  int actionColumns() const { return columns_; }
  // Lays the actions out for an inner width (the allocation does this; tests call it).
  void layoutFor(double innerWidth);
  const std::string& title() const { return title_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void fillInfo();
  std::string title_;
  std::vector<DebugAction> actions_;
  std::optional<DebugInfoCard> info_;
  bool open_ = false;
  int columns_ = 0;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* infoBox_ = nullptr;
  Gtk::Grid* grid_ = nullptr;
  Gtk::Widget* chevron_ = nullptr;
  sigc::connection relayout_;
};

class DebugScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    AuthGuardProvider* guard = nullptr;
    PreferencesStore* prefs = nullptr;
    // The signed-in user's id and e-mail (the sign-in service).
    std::function<std::optional<std::string>()> userId;
    std::function<std::optional<std::string>()> userEmail;
    // The key under which the backend client keeps the session.
    std::function<std::string()> sessionKey;
    std::function<Task<void>()> refreshGuard;
    std::function<Task<void>()> refreshProfile;
    std::function<Task<void>()> activateStreak;
    std::function<Task<void>()> clearCaches;
    // The smart reminders: fire one now (the streak one with the profile's streak), or cancel
    // them all.
    std::function<Task<void>()> fireStreak;
    std::function<Task<void>()> fireStudyGoal;
    std::function<Task<void>()> fireDailyMotivation;
    std::function<Task<void>()> fireWeeklyRecap;
    std::function<Task<void>()> cancelNotifications;
    // The sign-out that ends "Limpar SharedPreferences".
    std::function<Task<void>()> signOut;
    std::function<void(const std::string&)> copyToClipboard;
    static Deps production(Router* router);
  };
  explicit DebugScreen(Deps deps);
  ~DebugScreen() override;

  void setActive(bool active);
  Gtk::Entry& routeField() { return route_; }
  const DebugStatus& status() const { return status_; }
  void submitRoute();
  std::vector<DebugGroup*> groups() const { return groups_; }
  DebugGroup* group(const std::string& title) const;
  // Runs the action of that title (tests and the walk).
  bool runAction(const std::string& title);
  void showStatus(std::string text);
  // The preferences viewer (rows as shown) and its copy button.
  void openPreferences();
  std::vector<DebugPrefRow> preferenceRows() const;
  void copyPreferences();

 private:
  void refreshSession();
  // The list's gaps and margins and the banner's insets, at the window's scale.
  void applySpacing();
  static Task<void> runAndReport(DebugScreen* self, LifetimeObserver alive,
                                 std::function<Task<void>()> op, std::string message);
  static Task<void> clearPreferences(DebugScreen* self, LifetimeObserver alive);
  static Task<void> inflateCycleDashboard(DebugScreen* self, LifetimeObserver alive,
                                          CycleDebugProfile profile);

  Deps deps_;
  DebugStatus status_;
  Gtk::Overlay overlay_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Entry route_;
  Gtk::Box* list_ = nullptr;
  Gtk::Widget* lane_ = nullptr;
  std::unique_ptr<WindowWidthWatch> scaleWatch_;
  Gtk::Widget* banner_ = nullptr;
  Gtk::Label* bannerText_ = nullptr;
  DebugGroup* session_ = nullptr;
  std::vector<DebugGroup*> groups_;
  std::map<std::string, std::function<void()>> runs_;
  Gtk::Widget* viewer_ = nullptr;
  Subscription statusSub_, guardSub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
