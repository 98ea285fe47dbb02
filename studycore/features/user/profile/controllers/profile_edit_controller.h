#pragma once
// The editing state of the profile editor: loads the own profile and settings, holds every value
// the editor changes, tells whether anything differs from what was last loaded or saved, saves
// all edits at once and changes or reverts the display name on its own.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro {

class ProfileEditController : public ChangeNotifier {
 public:
  ProfileEditController() = default;
  ~ProfileEditController() override;

  Task<void> load();
  bool isDirty() const;
  // True once a load read the settings: before that, a save would write defaults over them.
  bool canSave() const { return settingsLoaded_; }

  void toggleVisibility(const std::string& key);
  void setCoverTheme(const std::string& key);
  void setAccentColor(std::optional<std::string> text);
  void setFrame(AvatarFrame frame);
  void setTitle(std::optional<std::string> code);
  void setShowcase(std::vector<std::string> codes);
  void setFeaturedOlympiads(std::vector<OlympiadRef> list);
  void updateLocalNameStyle(NameStyleConfig config);

  std::vector<Achievement> pinnedEmblems() const;
  std::optional<std::string> titleLabel(const std::string& leagueLabel) const;
  bool canChangeName() const { return settings ? settings->canChangeName() : true; }
  int64_t hoursUntilNameChange() const { return settings ? settings->hoursUntilNameChange() : 0; }
  bool canRevertName() const {
    return settings && settings->previousName && !settings->previousName->empty();
  }
  Task<bool> changeName(std::string text);
  Task<bool> revertName();
  Task<void> reloadAvatar();
  void clearMessages();
  Task<bool> saveAll();
  void dispose();

  std::string bioDraft;
  bool loading = true;
  bool saving = false;
  std::optional<std::string> error;
  std::optional<std::string> success;
  std::optional<ProfileSettingsModel> settings;
  std::string name, bio, userId, username;
  Json avatarConfig = Json::object();
  int64_t level = 1, xp = 0, currentStreak = 0;
  std::optional<std::string> state;
  bool showState = true, showGoals = true, showStats = true, showStreak = true, showBio = true,
       showHeatmap = true, showAchievements = true, showPerformance = true, showRecords = true,
       showMedals = true;
  std::optional<std::string> accentColor;
  std::string coverTheme = "malha";
  AvatarFrame frame = AvatarFrame::nivel;
  std::optional<std::string> equippedTitle;
  std::vector<std::string> showcase;
  std::vector<OlympiadRef> featuredOlympiads;
  NameStyleConfig nameStyle;
  NameStyleConfig savedNameStyle;
  std::vector<TitleOption> titleOptions;
  int64_t showcaseSlots = 3;
  std::map<std::string, Achievement> unlockedById;
  ShowcaseOlympics olympics;

  // The message of a save_profile_edits code and of an update_profile_name code.
  static std::string saveMessage(const std::string& code);
  std::string nameMessage(const std::string& code, std::optional<int64_t> hoursRemaining) const;
  std::string signature() const;

 private:
  void notify();
  void markClean() { savedSignature_ = signature(); }
  void applyShowcase(const ProfileShowcase& document, bool seed);
  void onRevision();
  void onProfileNumbersChanged();

  bool disposed_ = false;
  bool listening_ = false;
  bool settingsLoaded_ = false;
  std::string savedSignature_;
  Subscription profileSub_, revisionSub_;
  LifetimeToken life_;
};

}  // namespace pexaro
