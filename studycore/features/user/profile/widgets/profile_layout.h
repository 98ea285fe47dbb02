#pragma once
// The scrolling body of a profile page once its document is loaded: the hero, then the
// sections the document and the viewer allow, in the narrow column or the wide grid; pull to
// refresh, and the celebration of a claimed mission.

#include <memory>
#include <string>

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "core/notify/change_notifier.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

class ConfettiLayer;
class ProfileController;
class PullToRefresh;
class ProfileCoverView;
class RebuildRegion;
class Router;
struct ProfileShowcase;

class ProfileLayout : public Gtk::Overlay {
 public:
  ProfileLayout(ProfileController& controller, Router* router);
  ~ProfileLayout() override;

  bool wide() const { return wide_; }
  int celebrations() const { return celebrations_; }
  ConfettiLayer& confetti() { return *confetti_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  // The sections the current document shows.
  static profile_view::SectionPresence presenceOf(const ProfileController& controller);

 private:
  Gtk::Widget* section(profile_view::Section s);
  Gtk::Widget* hero();
  Gtk::Widget* arrangement();
  void onControllerChanged();
  void push(const std::string& location);

  ProfileController& controller_;
  Router* router_;
  Gtk::ScrolledWindow scroller_;
  std::unique_ptr<PullToRefresh> pull_;
  RebuildRegion* region_ = nullptr;
  std::unique_ptr<ConfettiLayer> confetti_;
  Subscription subscription_;
  sigc::connection pendingWidth_;
  bool wide_ = false, entered_ = false;
  int celebrations_ = 0;
  // Kept across rebuilds (moved into each new hero).
  std::unique_ptr<ProfileCoverView> cover_;
  double coverHeight_ = 0;
  // What the mission tiles last showed, so a claim eases the tile to its new look.
  LookMemory missionLooks_;
};

}  // namespace pexaro
