#pragma once
// The entry dialogs of moderation: a warning read once, and the notice that the account is back.

#include <functional>

#include "core/async/task.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

class AccountStatusService;

class AccountWarningNotice {
 public:
  // True when the warning was shown (after it closed).
  static Task<bool> maybeShow(Gtk::Widget& context, AccountStatusService* service = nullptr);
};

class AccountReturnedNotice {
 public:
  // `chooseUsername` runs after "Escolher username" (the shell refetches the profile and opens
  // the editor when it has a username).
  static Task<bool> maybeShow(Gtk::Widget& context,
                              std::function<Task<void>()> chooseUsername = nullptr,
                              AccountStatusService* service = nullptr);
};

}  // namespace pexaro
