#pragma once
// "Perfil Acadêmico": what the student chose in onboarding, one row per part opening its update
// (and one for all of it). The card form, on the wide settings page, shows the athlete card above.

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/user/settings/profile_update.h"
#include "features/user/settings/profile_update_service.h"

namespace pexaro {

class AthleteCard;
class ConfigSection;
class ConfigTile;
class Router;

class AcademicProfileSection : public Gtk::Box {
 public:
  AcademicProfileSection(Router* router, bool cardForm, double scale = 1);
  ~AcademicProfileSection() override;

 private:
  Task<void> load();
  void rebuild();
  void open(ProfileUpdateSection section);
  ConfigTile* row(ProfileUpdateSection section, const AthleteCardData* card);

  Router* router_;
  bool cardForm_;
  double scale_;
  std::optional<ProfileSnapshot> snapshot_;
  Gtk::Stack* cardStack_ = nullptr;
  AthleteCard* card_ = nullptr;
  ConfigSection* parts_ = nullptr;
  ConfigSection* full_ = nullptr;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
