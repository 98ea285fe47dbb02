#pragma once
// The frame a signed-in student lives in: the tabs whose screens exist, kept in step with the
// router's location both ways, each mounted the first time it is shown and kept, a cross-fade on
// every tab change, the app-wide shortcuts and the adaptive navigation around it.

#include <functional>
#include <map>
#include <memory>
#include <set>

#include <gtkmm/eventbox.h>
#include <gtkmm/stack.h>

namespace Gtk {
class Window;
}

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/router/router.h"
#include "features/pages/home/app_tabs.h"
#include "features/pages/home/entry_chain.h"

namespace pexaro {

class AdaptiveNavigation;
class AnimationController;
class WidgetTickerProvider;

// One tab's screen: its widget (taken over) and the flag that is true while it is shown.
struct ShellTab {
  Gtk::Widget* widget = nullptr;
  std::function<void(bool active)> setActive;
};
using ShellTabFactory = std::function<ShellTab()>;

struct ShellConfig {
  // The tabs whose screen exists, by tab index.
  std::map<int, ShellTabFactory> tabs;
  Router* router = nullptr;
  std::function<Task<void>()> signOut;
  // Opens the command palette over the shell (Ctrl+K).
  std::function<void(Gtk::Widget& context)> openPalette;
  // Run once after the first frame (the notification layer's foreground hook).
  std::function<void()> afterFirstFrame;
  // The entry dialogs' steps over this shell; the shell adds which tab is shown and whether it
  // is still on screen. Empty: no entry chain.
  std::function<EntryChainSteps(Gtk::Widget& shell)> entrySteps;
};

class MainNavigationScreen : public Gtk::EventBox {
 public:
  MainNavigationScreen(int initialIndex, ShellConfig config);
  ~MainNavigationScreen() override;

  // The router kept the shell for another tab location.
  void followLocation(int requestedIndex);
  // A tap on the navigation or an Alt shortcut.
  void selectTab(int index);
  void openPalette();

  int currentIndex() const { return state_.current(); }
  const std::set<int>& mounted() const { return state_.mounted(); }
  ShellTabs tabs() const;
  double fadeValue() const;
  AdaptiveNavigation& navigation() { return *navigation_; }
  Gtk::Widget* tabWidget(int index) const;
  // Key handling as the window delivers it; true when a shortcut fired.
  bool handleKey(unsigned keyval, unsigned state);
  // The entry dialogs' chain (none without entry steps).
  EntryChain* entryChain() const { return entry_.get(); }

 protected:
  void on_map() override;

 private:
  void mount(int index);
  void showCurrent();
  void playFade();
  void syncNavigation();
  void hookWindow();
  bool shortcutsHeard();
  void runEntryChain();

  ShellConfig config_;
  ShellTabState state_;
  Gtk::Stack stack_;
  std::map<int, ShellTab> built_;
  AdaptiveNavigation* navigation_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> fade_;
  Subscription debugSub_;
  Gtk::Window* hookedWindow_ = nullptr;
  sigc::connection windowKeys_;
  bool focused_ = false, firstFrame_ = false;
  std::unique_ptr<EntryChain> entry_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
