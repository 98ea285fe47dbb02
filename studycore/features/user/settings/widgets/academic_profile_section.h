#pragma once
// "Perfil Acadêmico": what the student chose in onboarding, one row per part opening its update
// (and one for all of it). The card form, on the wide settings page, shows the athlete card above.

#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/user/settings/profile_update.h"
#include "features/user/settings/profile_update_service.h"

namespace pexaro {

class AnimationController;
class AthleteCard;
class ConfigSection;
class ConfigTile;
class Router;
class WidgetTickerProvider;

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
  // The progress mark, then the card fading in: neither has a window of its own (a stack's
  // would cut the card's glow at its edge).
  Gtk::Widget* waiting_ = nullptr;
  Gtk::Widget* cardHolder_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> fade_;
  AthleteCard* card_ = nullptr;
  ConfigSection* parts_ = nullptr;
  ConfigSection* full_ = nullptr;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
