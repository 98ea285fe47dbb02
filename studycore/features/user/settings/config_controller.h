#pragma once
// The state behind the settings screen: the notification switches, the sound switches (kept by
// the sound player), the ranking visibility (kept by the profile), and sign-out and deletion.
// A switch moves at once; a write that fails puts it back and leaves a message for the screen.

#include <functional>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/supabase/auth_session.h"
#include "core/user/user_profile.h"
#include "core/utils/audio_helper.h"
#include "features/user/settings/config_service.h"

namespace pexaro {

// What the controller reaches beyond the store; `app()` is the app's services, tests fake them.
struct ConfigControllerDeps {
  std::function<std::optional<AuthUser>()> currentUser;
  std::function<std::optional<UserProfile>()> profile;
  std::function<Task<bool>(bool)> updateShowInRankings;
  std::function<void()> clearRankingCaches;
  std::function<Task<void>(std::optional<int64_t>)> rescheduleReminders;
  std::function<Task<void>()> cancelReminders;
  std::function<void()> cancelTimerNotifications;
  std::function<void()> clearProfileCaches;
  std::function<Task<void>()> signOut;
  std::function<Task<void>()> deleteAccount;
  std::function<void(SoundGroup)> previewSound;

  static ConfigControllerDeps app();
};

class ConfigController : public ChangeNotifier {
 public:
  static constexpr const char* kSaveFailed =
      "Não foi possível salvar a configuração. Tente novamente.";
  static constexpr const char* kRankingFailed =
      "Não foi possível mudar sua visibilidade nos rankings. Tente novamente.";

  explicit ConfigController(ConfigControllerDeps deps = ConfigControllerDeps::app());
  ~ConfigController() override;

  bool isLoading() const { return isLoading_; }
  bool value(ConfigSetting which) const { return mirrors_[static_cast<int>(which)]; }
  bool showInRankings() const { return showInRankings_; }

  Task<void> load();
  Task<void> toggle(ConfigSetting which, bool value);
  void toggleSoundEffects(bool value);
  void toggleSoundGroup(SoundGroup group, bool value);
  Task<void> toggleShowInRankings(bool value);
  // Never fails.
  Task<void> logout();
  // Every failure reaches the caller.
  Task<void> deleteAccount();

  std::optional<std::string> userEmail() const;
  std::optional<std::string> authProvider() const;
  // "Google" when the providers list holds "google", otherwise "E-mail".
  static std::string providerOf(const AuthUser& user);

  // The message of the last failed write, once.
  std::optional<std::string> takeMessage();

 private:
  Task<void> reschedule();

  ConfigControllerDeps deps_;
  bool isLoading_ = true;
  bool mirrors_[6] = {true, true, true, true, true, true};
  bool showInRankings_ = true;
  std::optional<std::string> message_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
