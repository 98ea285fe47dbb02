#pragma once
// The appeal form: a centred dialog on windows 600 wide or more, a bottom sheet below that.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/account/account_status.h"
#include "core/async/task.h"

namespace pexaro {

class AccountStatusService;

// The message under the field for a refused appeal.
std::string appealErrorMessage(AppealSubmitError error);

class AppealForm : public Gtk::Box {
 public:
  AppealForm(bool asSheet, AccountStatusService& service);
  ~AppealForm() override;
  void setText(const std::string& text);
  bool canSend() const;
  bool sending() const { return sending_; }
  std::string errorText() const;
  std::string counterText() const;
  void send();

 private:
  struct Parts;
  void update();
  bool asSheet_;
  AccountStatusService& service_;
  bool sending_ = false;
  std::optional<std::string> error_;
  std::unique_ptr<Parts> parts_;
};

// Completes when the form has closed; a sent appeal shows the success toast.
Task<void> showAppealSheet(Gtk::Widget& context, AccountStatusService* service = nullptr);

}  // namespace pexaro
