#pragma once
// "/config/responsavel": the student's own page about guardian supervision. Everything on it
// follows the status service; the invitation card sends, resends and cancels through it.

#include <memory>
#include <string>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/notify/change_notifier.h"

namespace Gtk {
class Entry;
}

namespace pexaro {

class GuardianStatusService;
class Router;
class WindowWidthWatch;
struct TeenGuardianStatus;

class TeenGuardianScreen : public Gtk::Box {
 public:
  explicit TeenGuardianScreen(Router* router, GuardianStatusService* service = nullptr);
  ~TeenGuardianScreen() override;
  bool desktop() const { return desktop_; }

 private:
  void rebuild();
  void scheduleRebuild();
  Gtk::Widget* statusCard(int which, const TeenGuardianStatus& s);
  Gtk::Widget* actionCard(int which, const TeenGuardianStatus& s);
  Gtk::Widget* inviteCard(const TeenGuardianStatus& s);
  void send();
  void run(int request, const std::string& email, std::string success);

  Router* router_;
  GuardianStatusService* service_;
  Gtk::Box* body_ = nullptr;
  Gtk::Entry* email_ = nullptr;
  std::string typed_;
  bool busy_ = false;
  bool composing_ = false;
  bool desktop_ = false;
  bool built_ = false;
  bool rebuildQueued_ = false;
  Subscription sub_;
  std::unique_ptr<WindowWidthWatch> watch_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
