#pragma once
// The first page: name on the card, the @ with a live availability check, birth month and
// year (which decide the age preview and whether a bio may be written), bio and avatar.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile_service.h"

namespace pexaro {

class KitDropdown;
class OnboardingController;

class IdentityStep : public Gtk::ScrolledWindow {
 public:
  using UsernameChecker = std::function<Task<UsernameCheck>(std::string)>;
  using UserIdSource = std::function<std::string()>;

  IdentityStep(OnboardingController& controller, UsernameChecker checker = {},
               UserIdSource userId = {});
  ~IdentityStep() override;

  // Test hooks.
  Gtk::Entry& nameEntry() { return name_; }
  Gtk::Entry& userEntry() { return user_; }
  Gtk::TextView& bioView() { return bio_; }
  KitDropdown& monthBox() { return *month_; }
  KitDropdown& yearBox() { return *year_; }
  bool checking() const { return checking_; }
  bool retryPending() const { return retry_.isActive(); }

  struct Field;

 private:
  void onName();
  void onUser();
  void onBio();
  void onControllerChange();
  void editAvatar();
  // Takes answers that arrived from outside the fields (a restored draft) into them.
  void adoptAnswers();
  void validateAll();
  Task<void> checkUser(std::string text);
  void sync();
  void refresh();
  void buildLayout();
  std::optional<int> age() const;

  OnboardingController& controller_;
  UsernameChecker checker_;
  std::string uid_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 20};
  Gtk::Box fields_{Gtk::ORIENTATION_HORIZONTAL, 16};
  Gtk::Entry name_, user_;
  Gtk::TextView bio_;
  KitDropdown *month_ = nullptr, *year_ = nullptr;
  std::unique_ptr<Field> nameField_, userField_, bioField_;
  Gtk::Box avatarSlot_{Gtk::ORIENTATION_VERTICAL, 0}, tipSlot_{Gtk::ORIENTATION_VERTICAL, 0},
      youngSlot_{Gtk::ORIENTATION_VERTICAL, 0}, bioSlot_{Gtk::ORIENTATION_VERTICAL, 0},
      headerSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label* birthLabel_ = nullptr;
  Gtk::Widget* birthCheck_ = nullptr;
  std::vector<int> years_;

  Timer debounce_;
  // Asks again while the check could not reach the server, each wait longer than the last.
  Timer retry_;
  std::chrono::milliseconds retryDelay_{0};
  bool nameValid_ = false, checking_ = false;
  std::optional<bool> available_;
  std::optional<std::string> nameError_, userError_, bioError_;
  std::optional<int> birthKey_;
  bool updatingBirth_ = false, adopting_ = false;
  bool stacked_ = false;
  Subscription sub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
