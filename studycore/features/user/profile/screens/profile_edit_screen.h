#pragma once

#include <map>
#include <optional>
// "/eu/edit": the own profile's editor in four tabs with a live preview (beside the cards from
// 700 wide, a collapsing header above them below), a save bar while anything changed, and a
// question before edits are left behind.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/profile/widgets/shared/profile_kit.h"

namespace pexaro {

class AnimatedOpacity;
class AnimatedSlide;
class CustomAppBar;
class ProfileCoverView;
class ProfileEditController;
class Router;

class ProfileEditScreen : public Gtk::Box {
 public:
  explicit ProfileEditScreen(Router* router);
  ~ProfileEditScreen() override;

  ProfileEditController& controller() { return *controller_; }
  int tab() const { return tab_; }
  void selectTab(int index);
  void restoreTabScroll();
  bool wide() const { return wide_; }
  // The back request: true when the screen holds it (unsaved edits are asked about first).
  bool handleBack();
  Gtk::Entry& nameField() { return name_; }
  Gtk::TextView& bioField() { return bio_; }
  std::string bioText() const;
  // What the pickers and tabs showed, and the looks they eased.
  const LookMemory& looks() const { return looks_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Task<void> loadAll();
  Task<void> save();
  Task<bool> confirmDiscard();
  Task<void> discard();
  void leave();
  void onUpdate();
  void onTyped();
  void rebuildAppBar();
  void rebuildBody();
  void rebuildCards();
  void rebuildPreview();
  void updateSaveBar();
  void updateHeader();
  // What each part shows, as text: a notice that leaves it the same leaves the part as it is.
  std::string cardsKey() const;
  std::string previewKey() const;
  std::string tabsKey() const;
  bool scrollColumn(GdkEventScroll* event);
  Gtk::Widget* card(char32_t icon, const std::string& title, const std::string& subtitle,
                    Gtk::Widget& content);
  Gtk::Widget* groupCards(int group);
  Gtk::Widget* identityBlock();
  Gtk::Widget* visibilityBlock();
  Gtk::Widget* tabs(bool compact);
  Gtk::Widget* preview();
  Gtk::Widget* compactBar();

  Router* router_;
  std::unique_ptr<ProfileEditController> controller_;
  // Kept across preview rebuilds, so typing never replays the cover's intro.
  std::unique_ptr<ProfileCoverView> previewCover_;
  Gtk::Entry name_;
  Gtk::TextView bio_;
  Gtk::Label bioCount_;
  // The bio's hint over the empty field and the window that caps it at three lines.
  Gtk::Overlay bioBox_;
  Gtk::ScrolledWindow bioScroll_;
  Gtk::Label bioHint_;
  Gtk::Box appBarSlot_;
  Gtk::Overlay body_;
  CustomAppBar* appBar_ = nullptr;
  Gtk::Box* cards_ = nullptr;
  Gtk::Box* previewSlot_ = nullptr;
  Gtk::Box* tabsSlot_ = nullptr;
  // The save bar fades (its outer layer) and slides (its inner one).
  AnimatedOpacity* saveBar_ = nullptr;
  AnimatedSlide* saveBarSlide_ = nullptr;
  Gtk::Box* saveBarBox_ = nullptr;
  // Narrow: the scrolled column under the pinned header (whose height follows the scroll) and
  // the tab strip below it; the column opens with room for both.
  Gtk::Overlay* header_ = nullptr;
  Gtk::EventBox* headerBox_ = nullptr;
  Gtk::Overlay* headerLayers_ = nullptr;
  Gtk::Box* headerSpacer_ = nullptr;
  Gtk::Widget* headerPreview_ = nullptr;
  Gtk::Widget* headerBar_ = nullptr;
  Gtk::ScrolledWindow* cardScroll_ = nullptr;
  Subscription subscription_;
  sigc::connection nameChanged_, bioChanged_;
  // One rebuild pending for any number of notices; it reads the state when it runs.
  sigc::connection updatePending_;
  bool updateQueued_ = false;
  std::string cardsShown_, previewShown_, tabsShown_;
  int tab_ = 0;
  // Where each group's cards were scrolled to, and the place still to restore after a switch.
  std::map<int, double> tabScroll_;
  std::optional<double> pendingScroll_;
  bool wide_ = false, sized_ = false, leaving_ = false, asking_ = false;
  int barKey_ = -1;
  double headerFull_ = 0;
  // The responsive scale the cards were built at.
  double scale_ = 0;
  // What the pickers and tabs last showed, so a pick eases to its look across rebuilds.
  LookMemory looks_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
