/*
 * Holds the state behind a username form and reaches the services through four replaceable
 * callbacks. Typed text goes to checkAvailability, which waits out a debounce timer before
 * runCheck asks whether the name is free, while load and changeUsername await their own calls and
 * then write the fields. Listeners are told when these steps change the state; clearMessages
 * leaves that to its caller. The coroutines take a lifetime observer before waiting and test it
 * afterwards, since the controller can be destroyed while a reply is pending.
 */
#include "features/user/settings/username_controller.h"

#include <glib.h>

#include "core/time/clock.h"
#include "core/utils/unicode_trim.h"

namespace pexaro {

UsernameControllerDeps UsernameControllerDeps::app() {
  UsernameControllerDeps d;
  d.load = [] { return ProfilePageService::instance().getUsernameInfo(); };
  d.check = [](std::string name) { return UserProfileService::instance().checkUsername(name); };
  d.change = [](std::string name) { return ProfilePageService::instance().changeUsername(name); };
  // The reload is spawned, not awaited, so a finished change does not wait for it.
  d.dropProfileCache = [] { spawn(UserProfileService::instance().reload()); };
  return d;
}

UsernameController::UsernameController(UsernameControllerDeps deps) : deps_(std::move(deps)) {}

UsernameController::~UsernameController() {
  dispose();
}

std::string UsernameController::normalise(std::string_view text) {
  std::string s(text);
  // GLib hands back a newly allocated string; g_autofree releases it on return, after the trimmed
  // copy has been made.
  g_autofree char* lower = g_utf8_strdown(s.c_str(), -1);
  return trimUnicode(lower ? lower : "");
}

bool UsernameController::validFormat(const std::string& normalised) {
  // Compiled on the first call and kept. A name has 3 to 20 characters, starts with a letter, ends
  // with a letter or digit and has no two of "." and "_" side by side: "ana.b" passes, "ana._b"
  // and "ana." fail.
  static GRegex* pattern =
      g_regex_new("^(?=.{3,20}$)[a-zA-Z](?!.*[._]{2})[a-zA-Z0-9._]*[a-zA-Z0-9]$", G_REGEX_OPTIMIZE,
                  static_cast<GRegexMatchFlags>(0), nullptr);
  // The UTF-8 test comes first because g_regex_match expects valid UTF-8 here.
  return pattern && g_utf8_validate(normalised.c_str(), -1, nullptr) &&
         g_regex_match(pattern, normalised.c_str(), static_cast<GRegexMatchFlags>(0), nullptr);
}

std::string UsernameController::messageFor(const std::string& code, std::optional<int64_t> days) {
  if (code == "cooldown") {
    if (!days) return "Aguarde alguns dias para trocar o username.";
    return "Aguarde " + std::to_string(*days) + " dia(s) para trocar o username.";
  }
  if (code == "username_taken") return "Este username já está em uso.";
  if (code == "username_reserved") return "Esse nome de usuário é reservado.";
  if (code == "invalid_username")
    return "Username inválido. Use 3-20 caracteres, começando com letra.";
  return "Erro ao trocar username. Tente novamente.";
}

void UsernameController::notify() {
  if (!disposed_) notifyListeners();
}

Task<void> UsernameController::load() {
  auto alive = lifetime_.observer();
  loading_ = true;
  error_.reset();
  notify();
  UsernameInfo info = co_await deps_.load();
  // Past this point the fields are written, which is allowed only while the controller still
  // exists.
  if (!alive) co_return;
  username_ = info.username;
  previous_ = info.previousUsername;
  lastChangeMs_.reset();
  if (info.lastChange) lastChangeMs_ = info.lastChange->epochMs();
  loading_ = false;
  notify();
}

// Needs lastChangeMs_ to be set; both callers test it first. The division drops the part day, so 6
// days and 23 hours count as 6.
int UsernameController::wholeDaysSinceChange() const {
  const int64_t elapsed = Clock::instance().nowMs() - *lastChangeMs_;
  return static_cast<int>(elapsed / (24LL * 3600 * 1000));
}

bool UsernameController::canChange() const {
  return !lastChangeMs_ || wholeDaysSinceChange() >= kCooldownDays;
}

int UsernameController::daysRemaining() const {
  if (!lastChangeMs_) return 0;
  const int d = wholeDaysSinceChange();
  // Agrees with canChange: 6 whole days leave 1, and 7 leave 0.
  return d > kCooldownDays - 1 ? 0 : kCooldownDays - d;
}

bool UsernameController::canSubmit(const std::string& fieldText) const {
  const std::string n = normalise(fieldText);
  // An unset availability_ does not equal true, so a name without an answer cannot be submitted.
  return !n.empty() && n != normalise(username_) && availability_ == true;
}

void UsernameController::checkAvailability(const std::string& text) {
  // Each new text restarts the wait, so quick typing leads to one query.
  debounce_.cancel();
  const std::string n = normalise(text);
  if (n.empty() || n == normalise(username_) || !validFormat(n)) {
    availability_.reset();
    checkFailed_ = false;
    checking_ = false;
    notify();
    return;
  }
  // Set before the timer starts, as the callback and runCheck both compare with it. If "anab" is
  // queued while "ana" is being asked, the late answer for "ana" no longer matches and is dropped.
  lastQueried_ = n;
  checking_ = true;
  notify();
  auto alive = lifetime_.observer();
  debounce_.start(std::chrono::milliseconds(kDebounceMs), [this, alive, n] {
    if (alive && lastQueried_ == n) spawn(runCheck(n));
  });
}

Task<void> UsernameController::runCheck(std::string name) {
  auto alive = lifetime_.observer();
  UsernameCheck answer = co_await deps_.check(name);
  if (!alive || disposed_ || lastQueried_ != name) co_return;
  // A check that could not be answered says nothing about the name.
  const bool unanswered =
      answer.reason && (*answer.reason == "error" || *answer.reason == "network");
  if (!answer.available && unanswered) {
    availability_.reset();
    checkFailed_ = true;
  } else {
    availability_ = answer.available;
    checkFailed_ = false;
  }
  checking_ = false;
  notify();
}

Task<bool> UsernameController::changeUsername(std::string name) {
  auto alive = lifetime_.observer();
  saving_ = true;
  error_.reset();
  success_.reset();
  notify();
  UsernameChangeResult result = co_await deps_.change(trimUnicode(name));
  // The awaiting caller still gets the outcome, but no field is touched.
  if (!alive) co_return result.success;
  if (result.success) {
    // The old name must be saved before the next line overwrites it.
    previous_ = username_;
    username_ = normalise(name);
    lastChangeMs_ = Clock::instance().nowMs();
    availability_.reset();
    checkFailed_ = false;
    lastQueried_.clear();
    success_ = "Username alterado para @" + username_ + "!";
    if (deps_.dropProfileCache) deps_.dropProfileCache();
  } else {
    error_ = messageFor(result.error.value_or("unknown"), result.daysRemaining);
  }
  saving_ = false;
  notify();
  co_return result.success;
}

Task<bool> UsernameController::revertUsername() {
  if (!canRevert()) co_return false;
  // The name is passed by value, so it survives previous_ being reassigned. A successful revert
  // swaps the two names, and a second one would ask for the first name again.
  co_return co_await changeUsername(*previous_);
}

void UsernameController::clearMessages() {
  error_.reset();
  success_.reset();
}

// May run twice, as the destructor calls it too. Afterwards notify does nothing and runCheck drops
// its answer.
void UsernameController::dispose() {
  debounce_.cancel();
  disposed_ = true;
}

}  // namespace pexaro
