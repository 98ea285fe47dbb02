/*
 * Declares a vertical box that owns a username controller, listens to it, and either rebuilds its
 * rows or just refreshes its form, depending on what changed.
 */
#pragma once
// "Identidade": the username row, the change form while no cooldown runs, and the revert row.

#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"
#include "features/user/settings/username_controller.h"

namespace pexaro {

class ArcSpinner;
class ConfigSection;
class GlyphIcon;
class Surface;

class UsernameSection : public Gtk::Box {
 public:
  explicit UsernameSection(double scale = 1,
                           std::unique_ptr<UsernameController> controller = nullptr);
  ~UsernameSection() override;
  UsernameController& controller() { return *controller_; }

 private:
  void onChanged();
  void rebuildRows();
  void refreshForm();
  void submit();

  std::unique_ptr<UsernameController> controller_;
  double scale_;
  ConfigSection* section_ = nullptr;
  // Carries an extra reference held by this class, so removing it from the card does not destroy
  // it.
  Gtk::Box* form_ = nullptr;
  Gtk::Entry* field_ = nullptr;
  Gtk::Box* iconSlot_ = nullptr;
  Surface* button_ = nullptr;
  Gtk::Widget* busy_ = nullptr;
  // State the rows were last built for; an equal key skips the rebuild.
  std::string builtKey_;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
