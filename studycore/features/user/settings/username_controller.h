#pragma once
// The "Identidade" section's state: the current username, the 7-day cooldown counted on the
// device, the debounced availability check (a stale answer is dropped) and the change or revert.

#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile_service.h"
#include "features/user/profile/services/profile_page_service.h"

namespace pexaro {

struct UsernameControllerDeps {
  std::function<Task<UsernameInfo>()> load;
  std::function<Task<UsernameCheck>(std::string)> check;
  std::function<Task<UsernameChangeResult>(std::string)> change;
  std::function<void()> dropProfileCache;
  static UsernameControllerDeps app();
};

class UsernameController : public ChangeNotifier {
 public:
  static constexpr int kCooldownDays = 7;
  static constexpr int kDebounceMs = 400;

  explicit UsernameController(UsernameControllerDeps deps = UsernameControllerDeps::app());
  ~UsernameController() override;

  // Lower-cased, then trimmed.
  static std::string normalise(std::string_view text);
  static bool validFormat(const std::string& normalised);
  // The message for a refused change (`days` from the reply).
  static std::string messageFor(const std::string& code, std::optional<int64_t> days);

  Task<void> load();
  void checkAvailability(const std::string& text);
  Task<bool> changeUsername(std::string name);
  Task<bool> revertUsername();
  void clearMessages();
  void dispose();

  bool canChange() const;
  int daysRemaining() const;
  bool canRevert() const { return previous_ && !previous_->empty(); }
  // Whether the field's text may be submitted with "Alterar".
  bool canSubmit(const std::string& fieldText) const;

  const std::string& username() const { return username_; }
  const std::optional<std::string>& previousUsername() const { return previous_; }
  bool loading() const { return loading_; }
  bool saving() const { return saving_; }
  bool checking() const { return checking_; }
  std::optional<bool> availability() const { return availability_; }
  // The last check could not be answered (no network): neither free nor taken.
  bool checkFailed() const { return checkFailed_; }
  const std::optional<std::string>& errorMessage() const { return error_; }
  const std::optional<std::string>& successMessage() const { return success_; }
  void setLastChangeForTesting(std::optional<int64_t> epochMs) { lastChangeMs_ = epochMs; }

 private:
  void notify();
  Task<void> runCheck(std::string name);
  int wholeDaysSinceChange() const;

  UsernameControllerDeps deps_;
  std::string username_;
  std::optional<std::string> previous_;
  std::optional<int64_t> lastChangeMs_;
  bool loading_ = true;
  bool saving_ = false;
  bool checking_ = false;
  std::optional<bool> availability_;
  bool checkFailed_ = false;
  std::string lastQueried_;
  Timer debounce_;
  std::optional<std::string> error_, success_;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
