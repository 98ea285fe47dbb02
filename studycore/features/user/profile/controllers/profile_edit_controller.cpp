/*
 * Holds the draft of the profile edit page next to the last saved state and sends the draft off as
 * a whole. load() fills the fields from the profile, the settings and the showcase document, in
 * that order, then marks the result clean; the setters change the draft and notify. isDirty()
 * compares a serialised draft with the saved one, and saveAll() refuses to run until settings have
 * been read once. Name changes go through their own call, outside the draft. After load() two
 * subscriptions keep the figures and the title and olympiad choices current without overwriting
 * the user's edits.
 */
#include "features/user/profile/controllers/profile_edit_controller.h"

#include <algorithm>

#include "core/user/age_service.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/user_profile_service.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/user/achievements/services/achievement_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

namespace pexaro {

namespace {
// "  oi " has its first kept character at 2 and its last at 3, giving 2 characters, "oi". Blank
// text returns early, so the second search always finds something.
std::string editTrim(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}
}  // namespace

ProfileEditController::~ProfileEditController() {
  life_.invalidate();
}

void ProfileEditController::notify() {
  if (!disposed_) notifyListeners();
}

// Resetting the subscriptions stops callbacks that hold a bare this; listening_ makes a second
// call harmless.
void ProfileEditController::dispose() {
  disposed_ = true;
  if (listening_) {
    profileSub_.reset();
    revisionSub_.reset();
    listening_ = false;
  }
}

// Everything that counts as an unsaved edit has to be in here, or isDirty() will miss it. Undoing
// a change by hand gives the same text again and so a clean page. The bio goes in trimmed, so
// added spaces at its ends are no edit, and lists keep their order, so rearranging the emblems is
// one.
std::string ProfileEditController::signature() const {
  Json s = Json::object();
  s["bio"] = editTrim(bioDraft);
  Json style = nameStyle.toJson();
  s["style"] = style["name_style"];
  s["speed"] = style["name_speed"];
  s["state"] = showState;
  s["goals"] = showGoals;
  s["stats"] = showStats;
  s["streak"] = showStreak;
  s["showBio"] = showBio;
  s["heatmap"] = showHeatmap;
  s["achievements"] = showAchievements;
  s["performance"] = showPerformance;
  s["records"] = showRecords;
  s["medals"] = showMedals;
  // An unset accent is written as JSON null, which keeps it distinct from an empty string.
  s["accent"] = accentColor ? Json(*accentColor) : Json();
  s["cover"] = coverTheme;
  s["frame"] = avatarFrameKey(frame);
  s["title"] = equippedTitle ? Json(*equippedTitle) : Json();
  s["showcase"] = showcase;
  Json ids = Json::array();
  for (const auto& o : featuredOlympiads) ids.push_back(o.id);
  s["olympiads"] = ids;
  return s.dump();
}

bool ProfileEditController::isDirty() const {
  return signature() != savedSignature_;
}

// Each await is followed by a life check before a member is touched. Missing settings do not
// throw: the fields keep their values and settingsLoaded_ is left as it was, which is what
// saveAll() tests.
Task<void> ProfileEditController::load() {
  auto life = life_.observer();
  loading = true;
  error.reset();
  notify();
  try {
    auto profileTask = UserProfileService::instance().getProfile();
    auto settingsTask = ProfilePageService::instance().getSettings();
    auto profile = co_await std::move(profileTask);
    if (!life) co_return;
    auto loaded = co_await std::move(settingsTask);
    if (!life) co_return;
    settings = loaded;
    if (profile) {
      name = profile->name;
      bio = profile->bio.value_or("");
      userId = profile->userId;
      username = profile->username;
      avatarConfig = profile->avatarConfig.is_object() ? profile->avatarConfig : Json::object();
      level = profile->level;
      xp = profile->xp;
      currentStreak = profile->currentStreak;
      state = profile->stateCode;
    }
    if (settings) {
      settingsLoaded_ = true;
      showState = settings->showState;
      showGoals = settings->showGoals;
      showStats = settings->showStats;
      showStreak = settings->showStreak;
      showBio = settings->showBio;
      showHeatmap = settings->showHeatmap;
      showAchievements = settings->showAchievements;
      showPerformance = settings->showPerformance;
      showRecords = settings->showRecords;
      showMedals = settings->showMedals;
      accentColor = settings->accentColor;
      coverTheme = settings->coverTheme;
      frame = avatarFrameFromKey(settings->avatarFrame);
      equippedTitle = settings->equippedTitle;
      showcase = settings->showcaseAchievements;
      nameStyle = savedNameStyle = settings->nameStyle;
    }
    if (!username.empty()) {
      auto doc = co_await ProfileShowcaseService::instance().load(username);
      if (!life) co_return;
      // Seeding takes the featured olympiads from the document, as this is the first fill of the
      // draft.
      if (doc) applyShowcase(*doc, true);
    }
    auto achievements = co_await AchievementService::instance().fetchWithProgress();
    if (!life) co_return;
    for (const auto& a : achievements)
      if (a.isUnlocked) unlockedById[a.id] = a;
    // A pin may name its emblem by code, as the server accepts; the editor and the picker
    // speak ids.
    for (auto& pin : showcase)
      if (!unlockedById.count(pin))
        for (const auto& [id, a] : unlockedById)
          if (!a.code.empty() && a.code == pin) {
            // Rewrites the pin in place to the id of the unlocked emblem with that code. A pin
            // that matches neither an id nor a code stays as it is, and pinnedEmblems() passes
            // over it.
            pin = id;
            break;
          }
    if (settings) settings->showcaseAchievements = showcase;
    // The pins are translated and the bio draft filled before markClean(), so neither counts as an
    // edit by the user.
    bioDraft = bio;
    markClean();
    // Subscribes once, after the first load that gets this far; loading again must not add a
    // second pair of listeners.
    if (!listening_) {
      profileSub_ =
          UserProfileService::instance().addListener([this] { onProfileNumbersChanged(); });
      revisionSub_ = ProfilePageService::revision().addListener([this] { onRevision(); });
      listening_ = true;
    }
  } catch (const std::exception&) {
    // The exception may surface after the controller is gone, so even the error path checks first.
    if (!life) co_return;
    error = "Não deu pra carregar suas configurações.";
  }
  loading = false;
  notify();
}

// With seed false only the choices on offer change (titles, slots, olympiads), while the featured
// picks in the draft stay untouched.
void ProfileEditController::applyShowcase(const ProfileShowcase& document, bool seed) {
  titleOptions = document.achievements ? document.achievements->titles : std::vector<TitleOption>{};
  if (document.achievements) showcaseSlots = document.achievements->slots;
  olympics = document.olympics;
  if (seed) featuredOlympiads = document.olympics.featured;
}

void ProfileEditController::onRevision() {
  if (disposed_ || username.empty()) return;
  auto run = [](ProfileEditController* self, LifetimeObserver life,
                std::string user) -> Task<void> {
    auto doc = co_await ProfileShowcaseService::instance().load(user);
    // life is tested before self->disposed_, as self may no longer point to a live controller.
    if (!life || self->disposed_ || !doc) co_return;
    self->applyShowcase(*doc, false);
    self->notify();
  };
  spawn(run(this, life_.observer(), username));
}

void ProfileEditController::onProfileNumbersChanged() {
  if (disposed_) return;
  auto held = UserProfileService::instance().currentProfile();
  if (!held) return;
  // Other profile changes cause no redraw; only level, XP and streak are followed here.
  if (held->level == level && held->xp == xp && held->currentStreak == currentStreak) return;
  level = held->level;
  xp = held->xp;
  currentStreak = held->currentStreak;
  notify();
}

// Picks the flag by its key and flips it. An unknown key changes no flag, though listeners are
// still notified.
void ProfileEditController::toggleVisibility(const std::string& key) {
  bool* flag = key == "state"          ? &showState
               : key == "goals"        ? &showGoals
               : key == "stats"        ? &showStats
               : key == "streak"       ? &showStreak
               : key == "bio"          ? &showBio
               : key == "heatmap"      ? &showHeatmap
               : key == "achievements" ? &showAchievements
               : key == "performance"  ? &showPerformance
               : key == "records"      ? &showRecords
               : key == "medals"       ? &showMedals
                                       : nullptr;
  if (flag) *flag = !*flag;
  notify();
}

void ProfileEditController::setCoverTheme(const std::string& key) {
  if (key == coverTheme) return;
  coverTheme = key;
  notify();
}

void ProfileEditController::setAccentColor(std::optional<std::string> text) {
  accentColor = std::move(text);
  notify();
}

void ProfileEditController::setFrame(AvatarFrame f) {
  if (f == frame) return;
  frame = f;
  notify();
}

void ProfileEditController::setTitle(std::optional<std::string> code) {
  if (code == equippedTitle) return;
  equippedTitle = std::move(code);
  notify();
}

void ProfileEditController::setShowcase(std::vector<std::string> codes) {
  showcase = std::move(codes);
  notify();
}

void ProfileEditController::setFeaturedOlympiads(std::vector<OlympiadRef> list) {
  featuredOlympiads = std::move(list);
  notify();
}

void ProfileEditController::updateLocalNameStyle(NameStyleConfig config) {
  nameStyle = config;
  notify();
}

// Follows the order of the pins. Those without an unlocked emblem are skipped, so the result can
// be shorter than showcase.
std::vector<Achievement> ProfileEditController::pinnedEmblems() const {
  std::vector<Achievement> out;
  for (const auto& code : showcase)
    if (auto it = unlockedById.find(code); it != unlockedById.end()) out.push_back(it->second);
  return out;
}

std::optional<std::string> ProfileEditController::titleLabel(const std::string& leagueLabel) const {
  if (!equippedTitle) return std::nullopt;
  // The league title has no fixed label; the caller passes the current one. Any other code must be
  // among titleOptions, or no label is returned.
  if (*equippedTitle == "liga") return leagueLabel;
  for (const auto& t : titleOptions)
    if (t.code == *equippedTitle) return t.label;
  return std::nullopt;
}

std::string ProfileEditController::nameMessage(const std::string& code,
                                               std::optional<int64_t> hours) const {
  if (code == "cooldown") {
    // Without the server's figure the settings' own count, never a missing number.
    int64_t h = hours.value_or(std::max<int64_t>(hoursUntilNameChange(), 1));
    // With no figure from the server and a local count of 0, the text says 1h.
    return "Aguarde " + std::to_string(h) + "h para trocar o nome.";
  }
  if (code == "invalid_name") return "Nome inválido (2-50 caracteres).";
  return "Erro ao trocar nome.";
}

Task<bool> ProfileEditController::changeName(std::string text) {
  std::string next = editTrim(text);
  // An unchanged name counts as success without a request.
  if (next == name) co_return true;
  auto life = life_.observer();
  saving = true;
  error.reset();
  success.reset();
  notify();
  auto result = co_await ProfilePageService::instance().changeName(next);
  // The server's answer is still returned when the controller is gone; result is local, so no
  // member is read.
  if (!life) co_return result.success;
  if (result.success) {
    name = next;
    success = "Nome atualizado!";
    spawn(UserProfileService::instance().reload());
  } else {
    error = nameMessage(result.error.value_or("unknown"), result.hoursRemaining);
  }
  saving = false;
  notify();
  co_return result.success;
}

Task<bool> ProfileEditController::revertName() {
  if (!canRevertName()) co_return false;
  // Dereferences settings and previousName unchecked, so canRevertName() may be true only when
  // both are present.
  co_return co_await changeName(*settings->previousName);
}

// avatarConfig is not part of signature(), so a new avatar does not make the page dirty.
Task<void> ProfileEditController::reloadAvatar() {
  auto life = life_.observer();
  Json config = co_await AvatarCacheService::instance().getOwnConfig();
  if (!life) co_return;
  avatarConfig = config;
  notify();
}

// Does not notify; a caller that needs the messages gone from view at once has to redraw.
void ProfileEditController::clearMessages() {
  error.reset();
  success.reset();
}

// Turns the error codes of saveProfileEdits into text for the user; a code not listed gets the
// general message at the end.
std::string ProfileEditController::saveMessage(const std::string& code) {
  if (code == "showcase_not_unlocked" || code == "showcase_duplicate")
    return "Um dos emblemas da vitrine não vale mais.";
  if (code == "title_not_owned") return "Esse título ainda não é seu.";
  if (code == "invalid_olympiad") return "Uma das olimpíadas escolhidas não está ativa.";
  if (code == "too_long") return "A bio passou de 150 caracteres.";
  if (code == "bio_contact_info")
    return "Tira o contato da bio: nada de telefone, @ de rede social ou link.";
  if (code == "rate_limited") return "Muitas mudanças em pouco tempo. Tenta daqui a pouco.";
  if (code == "network_error") return "Erro de conexão. Tenta de novo.";
  if (code == "unauthenticated") return "Sua sessão expirou. Entra de novo.";
  return "Não deu pra salvar agora.";
}

Task<bool> ProfileEditController::saveAll() {
  // A second save while one is running returns false at once and leaves the first one's messages
  // alone.
  if (saving) co_return false;
  auto life = life_.observer();
  saving = true;
  error.reset();
  success.reset();
  notify();
  if (!settingsLoaded_) {
    // Unread settings never overwrite the stored ones.
    error = "Não deu pra carregar suas configurações.";
    saving = false;
    notify();
    co_return false;
  }
  ProfileSettingsModel next;
  next.userId = userId;
  const AgeBracket age = AgeNotifier::instance().value();
  // What the age rules lock is sent off, as the server keeps it.
  next.showState = age == AgeBracket::under14 ? false : showState;
  next.showGoals = showGoals;
  next.showStats = showStats;
  next.showStreak = showStreak;
  // Under 14 both state and bio are sent hidden, at 14 to 15 only the bio. The draft flags
  // themselves are not changed.
  next.showBio = (age == AgeBracket::under14 || age == AgeBracket::age14to15) ? false : showBio;
  next.showHeatmap = showHeatmap;
  next.showAchievements = showAchievements;
  next.showPerformance = showPerformance;
  next.showRecords = showRecords;
  next.showMedals = showMedals;
  // The draft has no fields for these two, so they are carried over; otherwise settings = next
  // would lose them after the save.
  next.lastNameChange = settings ? settings->lastNameChange : std::nullopt;
  next.previousName = settings ? settings->previousName : std::nullopt;
  next.accentColor = accentColor;
  next.nameStyle = nameStyle;
  next.coverTheme = coverTheme;
  next.avatarFrame = avatarFrameKey(frame);
  next.showcaseAchievements = showcase;
  next.equippedTitle = equippedTitle;
  for (const auto& o : featuredOlympiads) next.featuredOlympiads.push_back(o.id);
  std::optional<NameStyleConfig> sendStyle;
  // The name style is passed separately and only when it differs from the saved one; otherwise
  // sendStyle stays empty.
  if (!(nameStyle == savedNameStyle)) sendStyle = nameStyle;
  auto code = co_await ProfilePageService::instance().saveProfileEdits(bioDraft, sendStyle, next);
  if (!life) co_return !code;
  // An empty code means success. The draft then becomes the saved state in bio, settings and
  // savedNameStyle before markClean(); on failure all of these keep their old values, so the page
  // stays dirty and the user can try again.
  if (!code) {
    bio = editTrim(bioDraft);
    settings = next;
    savedNameStyle = nameStyle;
    markClean();
    RankingService::instance().clearCache();
    spawn(UserProfileService::instance().reload());
    success = "Perfil salvo";
  } else {
    error = saveMessage(*code);
  }
  saving = false;
  notify();
  co_return !code;
}

}  // namespace pexaro
