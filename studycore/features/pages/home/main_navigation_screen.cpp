#include "features/pages/home/main_navigation_screen.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/async/task.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/router/navigator.h"
#include "core/theme/app_theme.h"
#include "core/utils/debug_unlock.h"
#include "core/widgets/interaction.h"
#include "core/widgets/overlay_host.h"
#include "features/pages/home/adaptive_navigation.h"

namespace pexaro {

MainNavigationScreen::MainNavigationScreen(int initialIndex, ShellConfig config)
    : config_(std::move(config)),
      state_([&] {
        std::set<int> built;
        for (const auto& [index, factory] : config_.tabs)
          if (factory) built.insert(index);
        return ShellTabs(built, DebugUnlock::unlocked().value()).clamp(initialIndex);
      }()),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      fade_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(160))) {
  set_name("main-shell");
  set_visible_window(false);
  set_can_focus(true);
  passFocusInside(*this);
  add_events(Gdk::KEY_PRESS_MASK);
  stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  stack_.set_hhomogeneous(false);
  stack_.set_vhomogeneous(false);
  stack_.set_name("shell-tabs");
  // The first tab shows without a fade.
  fade_->setValue(1.0);
  fade_->signalValue().connect([this] { stack_.set_opacity(fade_->value()); });
  NavigationHooks hooks;
  hooks.router = config_.router;
  hooks.signOut = config_.signOut;
  navigation_ = Gtk::make_managed<AdaptiveNavigation>(
      stack_, [this](int index) { selectTab(index); }, hooks);
  add(*navigation_);
  mount(state_.current());
  showCurrent();
  syncNavigation();
  // The shortcuts are heard at the window, before its focus widget: they hold while the focus is
  // inside the shell or nowhere, and no dialog or pushed screen covers it.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { hookWindow(); });
  // The Debug item joins the navigation the moment it is unlocked.
  debugSub_ = DebugUnlock::unlocked().addListener([this] { syncNavigation(); });
  signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        if (!firstFrame_) {
          firstFrame_ = true;
          if (config_.afterFirstFrame)
            beforeNextFrame([hook = config_.afterFirstFrame] { hook(); });
        }
        return false;
      },
      false);
  if (config_.entrySteps) {
    EntryChainSteps steps = config_.entrySteps(*this);
    auto alive = lifetime_.observer();
    steps.currentTab = [this, alive] { return alive ? state_.current() : -1; };
    // Shown means in front: a screen pushed over the shell (the avatar editor, say) hides it,
    // and the welcome dialogs must not open over that screen.
    steps.shellShown = [this, alive] { return alive && isFrontPage(*this); };
    entry_ = std::make_unique<EntryChain>(std::move(steps));
  }
  show_all();
  // The chain starts with the shell; it waits before its first dialog.
  runEntryChain();
}

MainNavigationScreen::~MainNavigationScreen() {
  lifetime_.invalidate();
  windowKeys_.disconnect();
}

void MainNavigationScreen::runEntryChain() {
  if (entry_) spawn(entry_->run());
}

void MainNavigationScreen::hookWindow() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window == hookedWindow_) return;
  windowKeys_.disconnect();
  hookedWindow_ = window;
  if (!window) return;
  windowKeys_ = window->signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        if (!shortcutsHeard()) return false;
        return handleKey(e->keyval, e->state);
      },
      false);
}

bool MainNavigationScreen::shortcutsHeard() {
  if (!get_mapped()) return false;
  if (OverlayHost* host = OverlayHost::of(*this); host && host->modalCount() > 0) return false;
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    Gtk::Widget* focus = window->get_focus();
    if (focus && focus != this && !focus->is_ancestor(*this)) return false;
  }
  return true;
}

ShellTabs MainNavigationScreen::tabs() const {
  std::set<int> built;
  for (const auto& [index, factory] : config_.tabs)
    if (factory) built.insert(index);
  return ShellTabs(built, DebugUnlock::unlocked().value());
}

double MainNavigationScreen::fadeValue() const {
  return fade_->value();
}

Gtk::Widget* MainNavigationScreen::tabWidget(int index) const {
  auto it = built_.find(index);
  return it == built_.end() ? nullptr : it->second.widget;
}

void MainNavigationScreen::on_map() {
  hookWindow();
  Gtk::EventBox::on_map();
  // The shell takes the keyboard when first shown, so its shortcuts work at once.
  if (!focused_) {
    focused_ = true;
    grab_focus();
  }
}

void MainNavigationScreen::mount(int index) {
  if (built_.count(index)) return;
  auto it = config_.tabs.find(index);
  if (it == config_.tabs.end() || !it->second) return;
  ShellTab tab = it->second();
  if (!tab.widget) return;
  stack_.add(*Gtk::manage(tab.widget), std::to_string(index));
  tab.widget->show();
  built_.emplace(index, std::move(tab));
}

void MainNavigationScreen::showCurrent() {
  const int current = state_.current();
  if (Gtk::Widget* w = tabWidget(current)) stack_.set_visible_child(*w);
  for (auto& [index, tab] : built_)
    if (tab.setActive) tab.setActive(index == current);
}

void MainNavigationScreen::playFade() {
  // Under reduced motion the controller ends at once, at full opacity.
  fade_->forward(0.0);
}

void MainNavigationScreen::syncNavigation() {
  navigation_->update(state_.current(), navigationItems(tabs()));
}

void MainNavigationScreen::selectTab(int index) {
  if (!tabs().available(index)) return;
  if (!state_.select(index)) return;
  mount(index);
  showCurrent();
  playFade();
  syncNavigation();
  // The desktop has no haptic motor: the selection tick is silent here.
  if (config_.router) config_.router->go(AppTabs::at(index).location);
  runEntryChain();
}

void MainNavigationScreen::followLocation(int requestedIndex) {
  const int index = tabs().clamp(requestedIndex);
  if (!state_.follow(index)) return;
  mount(index);
  showCurrent();
  playFade();
  syncNavigation();
  runEntryChain();
}

void MainNavigationScreen::openPalette() {
  if (config_.openPalette) config_.openPalette(*this);
}

bool MainNavigationScreen::handleKey(unsigned keyval, unsigned state) {
  const ShellShortcut hit = shellShortcutFor(KeyChord::fromGdk(keyval, state), tabs());
  switch (hit.kind) {
    case ShellShortcut::Kind::palette:
      openPalette();
      return true;
    case ShellShortcut::Kind::tab:
      selectTab(hit.tab);
      return true;
    case ShellShortcut::Kind::none:
      return false;
  }
  return false;
}

}  // namespace pexaro
