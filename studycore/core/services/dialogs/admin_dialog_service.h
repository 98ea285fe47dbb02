#pragma once
// Client side of the administrator dialogs: which one is next, that it was shown, and the
// answer. Nothing here fails to its caller.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/services/dialogs/admin_dialog_models.h"

namespace pexaro {

class SupabaseClient;

class AdminDialogService {
 public:
  static AdminDialogService& instance();

  Task<std::optional<AdminDialog>> next();
  Task<void> markShown(std::string id);
  Task<bool> answer(std::string id, AdminDialogChoice choice);

  void useClientForTesting(SupabaseClient* client) { client_ = client; }

 private:
  // None when the app's client does not exist yet.
  SupabaseClient* client();
  SupabaseClient* client_ = nullptr;
};

}  // namespace pexaro
