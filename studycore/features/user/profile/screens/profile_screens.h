#pragma once
// The two screens that show a profile: the Me tab ("/eu", the signed-in user's own) and the
// public profile ("/profile/:username", pushed, with its app bar). Each owns one controller
// and stands the skeleton or the error state in the layout's place while nothing can be shown.

#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/stack.h>

#include "core/app/app_routes.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

class CustomAppBar;
class ProfileController;
class ProfileLayout;
class ProfileBody;
class Router;

class ProfileScreen : public Gtk::EventBox {
 public:
  explicit ProfileScreen(Router* router);
  ~ProfileScreen() override;
  // The shell's flag: true while the Me tab is shown; turning true revalidates.
  void setActive(bool active);
  ProfileController& controller() { return *controller_; }
  ProfileLayout* layout() const;

 private:
  Router* router_;
  std::unique_ptr<ProfileController> controller_;
  ProfileBody* body_ = nullptr;
  Subscription revision_;
  bool active_ = true;
};

class ProfileViewScreen : public Gtk::Box {
 public:
  ProfileViewScreen(std::string username, Router* router);
  ~ProfileViewScreen() override;
  ProfileController& controller() { return *controller_; }
  ProfileLayout* layout() const;
  const std::string& username() const { return username_; }
  // The app bar's title as shown.
  std::string title() const;

 private:
  void rebuildBar();
  void report();

  std::string username_;
  Router* router_;
  std::unique_ptr<ProfileController> controller_;
  Gtk::Box barSlot_{Gtk::ORIENTATION_VERTICAL};
  CustomAppBar* bar_ = nullptr;
  ProfileBody* body_ = nullptr;
  Subscription revision_, barWatch_;
  std::string shownTitle_;
  int barKey_ = -1;
};

// "/profile/:username" and its lists "seguidores" and "seguindo".
void addProfileScreens(ScreenBuilders& screens);

}  // namespace pexaro
