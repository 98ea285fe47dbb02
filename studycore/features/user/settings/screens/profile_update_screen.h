#pragma once
// "/config/update-profile": the onboarding wizard reopened on the steps of one part of the
// academic profile, pre-filled from the backend; saving sends the whole answer set again.

#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "features/user/settings/profile_update.h"

namespace pexaro {

class OnboardingScreen;
class Router;

class ProfileUpdateScreen : public Gtk::Stack {
 public:
  ProfileUpdateScreen(Router* router, ProfileUpdateSection section);
  ~ProfileUpdateScreen() override;

  ProfileUpdateController& controller() { return *ctrl_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }

 private:
  Task<void> load();
  Task<void> save();
  void complete();

  Router* router_;
  ProfileUpdateController* ctrl_ = nullptr;  // owned by the wizard's frame
  OnboardingScreen* wizard_ = nullptr;
  bool loading_ = true, saving_ = false;
  // Both the profile and its olympiads arrived; a partial read is never saved.
  bool loadComplete_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
