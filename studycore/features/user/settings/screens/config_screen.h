/*
 * Declares a screen that owns its controller and keeps non-owning pointers to the widgets it must
 * refresh or replace. The pointers are valid only for the form and page now built.
 */
#pragma once
// "/config": the account, notification, sound, privacy, support and about settings, as a sidebar
// of pages on windows from 600 wide and as one scrolling list below that.

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/settings/config_controller.h"

namespace pexaro {

class SnapshotFade;

class ConfigSection;
class ConfigSwitch;
class CustomAppBar;
class Router;
class WindowWidthWatch;

enum class ConfigPage { account, metrics, notifications, soundMedia, privacy, support, about };

class ConfigScreen : public Gtk::Box {
 public:
  explicit ConfigScreen(Router* router, std::unique_ptr<ConfigController> controller = nullptr);
  ~ConfigScreen() override;

  ConfigController& controller() { return *controller_; }
  bool desktopForm() const { return form_ == Form::desktop; }
  ConfigPage page() const { return page_; }
  // Has an effect only in the desktop form; elsewhere the call is ignored and page() keeps its
  // value.
  void selectPage(ConfigPage page);

 private:
  // none is the state before the first rebuild(), so that call always builds something.
  enum class Form { none, loading, desktop, narrow };
  // Pairs a switch with the way to read its setting. The view isn't owned, so a binding must go
  // before its switch is deleted.
  struct Binding {
    ConfigSwitch* view;
    std::function<bool()> value;
  };
  void rebuild();
  void onControllerChanged();
  Gtk::Widget* buildDesktop();
  Gtk::Widget* buildNarrow();
  Gtk::Widget* buildPage(ConfigPage page);
  Gtk::Widget* switchRow(char32_t icon, const char* title, const char* subtitle, int which);
  ConfigSection* accountInfo(const char* title);
  ConfigSection* soundSection(const char* title);
  Gtk::Widget* rankingRow();
  std::vector<Gtk::Widget*> supportRows();
  std::vector<Gtk::Widget*> aboutRows(bool withVersion);
  Gtk::Widget* deleteRow();
  Gtk::Widget* logoutRow();
  void openLicences();
  void openSite(const char* path);

  Router* router_;
  std::unique_ptr<ConfigController> controller_;
  Subscription sub_;
  std::unique_ptr<WindowWidthWatch> watch_;
  Form form_ = Form::none;
  ConfigPage page_ = ConfigPage::account;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* pageHost_ = nullptr;
  SnapshotFade* pageFade_ = nullptr;
  Gtk::Widget* sidebar_ = nullptr;
  // In the order of the page table; the logout entry isn't among them.
  std::vector<Gtk::Widget*> sidebarItems_;
  std::vector<Binding> bindings_;
  std::vector<class RankingsPrivacyTile*> rankingTiles_;
  std::vector<ConfigSection*> soundSections_;
  // The master sound state the present sound rows were built for.
  bool soundsBuiltOn_ = true;
  double scale_ = 1;
  // Observed by queued frame callbacks, which do nothing once the destructor has invalidated it.
  LifetimeToken lifetime_;
};

}  // namespace pexaro
