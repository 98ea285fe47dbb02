/*
 * Carries an avatar config through loading, editing, saving and removal, and notifies listeners as
 * it changes. Edits go to config_, hasChanges measures them against savedConfig_, and thumbnails
 * are built from thumbBase_. That base follows a load, a new style, a new seed, a reset or a
 * removal at once, but other edits only when refreshThumbs is called. Backend calls are coroutines
 * that may finish after the controller is gone, so they check a shared flag before touching
 * members again.
 */
#include "features/user/avatar/avatar_editor_controller.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "core/crypto/digest.h"
#include "core/user/avatar_builder.h"
#include "core/user/avatar_cache_service.h"
#include "core/user/user_profile_service.h"

namespace pexaro {

namespace {

// Missing or wrongly typed options count as an empty object, so callers can look up and add keys
// without checking the type.
Json editorOptionsOf(const Json& config) {
  if (config.is_object())
    if (auto it = config.find("options"); it != config.end() && it->is_object()) return *it;
  return Json::object();
}

}  // namespace

// The lambdas fetch the service instances when they are called, not when the backend is put
// together.
AvatarEditorBackend AvatarEditorBackend::services() {
  AvatarEditorBackend b;
  b.load = [](std::string userId) -> Task<Json> {
    return AvatarCacheService::instance().getConfigForUser(std::move(userId));
  };
  b.save = [](Json config) -> Task<bool> {
    return UserProfileService::instance().saveAvatarConfig(std::move(config));
  };
  b.remove = []() -> Task<bool> { return UserProfileService::instance().removeAvatar(); };
  return b;
}

AvatarEditorController::AvatarEditorController(std::string userId, AvatarEditorBackend backend)
    : userId_(std::move(userId)), backend_(std::move(backend)) {}

AvatarEditorController::~AvatarEditorController() {
  *alive_ = false;
}

Task<void> AvatarEditorController::load() {
  // Copied into the coroutine's own frame before it suspends: after the co_await the controller
  // may be gone, and then even alive_ could not be read through it.
  auto alive = alive_;
  loading_ = true;
  error_.reset();
  notifyListeners();
  Json loaded;
  bool failed = false;
  try {
    loaded = co_await backend_.load(userId_);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!*alive) co_return;
  // Only an exception sets an error. A result that is not an object, or an empty one, silently
  // becomes the default config, so the editor has something to show in every case.
  if (failed || !loaded.is_object()) {
    if (failed) error_ = kLoadError;
    savedConfig_ = defaultAvatarConfig(userId_);
  } else if (loaded.empty()) {
    savedConfig_ = defaultAvatarConfig(userId_);
  } else {
    savedConfig_ = loaded;
  }
  config_ = savedConfig_;
  thumbBase_ = config_;
  loading_ = false;
  notifyListeners();
}

bool AvatarEditorController::hasChanges() const {
  return config_.dump() != savedConfig_.dump();
}

Json AvatarEditorController::currentOptions() const {
  return editorOptionsOf(config_);
}

std::optional<std::string> AvatarEditorController::optionOf(const std::string& key) const {
  Json options = currentOptions();
  auto it = options.find(key);
  if (it == options.end()) return std::nullopt;
  return avatar::firstString(*it);
}

int AvatarEditorController::currentRadius() const {
  // A missing radius, or one that is not an integer such as 20.5, counts as 50.
  if (auto it = config_.find("radius"); it != config_.end() && it->is_number_integer())
    return static_cast<int>(it->get<int64_t>());
  return 50;
}

std::string AvatarEditorController::currentStyle() const {
  if (auto it = config_.find("style"); it != config_.end() && it->is_string())
    return it->get<std::string>();
  return avatar::portraitStyle();
}

void AvatarEditorController::setStyle(const std::string& style) {
  if (currentStyle() == style) return;
  Json next = config_;
  next["style"] = style;
  // Option tables differ between styles, so the old choices are dropped; seed, radius and
  // background stay. Choosing the current style again returns earlier and keeps the options.
  next["options"] = Json::object();
  config_ = std::move(next);
  thumbBase_ = config_;
  notifyListeners();
}

void AvatarEditorController::setOption(const std::string& key, Json value) {
  Json options = currentOptions();
  options[key] = std::move(value);
  Json next = config_;
  next["options"] = std::move(options);
  config_ = std::move(next);
  // thumbBase_ is left alone, so the thumbnails keep their look while options are being picked.
  notifyListeners();
}

void AvatarEditorController::setRadius(int radius) {
  Json next = config_;
  next["radius"] = std::clamp(radius, 0, 50);
  config_ = std::move(next);
  notifyListeners();
}

void AvatarEditorController::setBackgroundColor(const std::string& hex) {
  Json next = config_;
  next["backgroundColor"] = hex;
  config_ = std::move(next);
  notifyListeners();
}

std::string AvatarEditorController::randomSeed() {
  unsigned char bytes[6];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until all six are there. Any other error throws, and randomize then leaves config_ as it
  // was because it has changed only its copy.
  while (got < sizeof bytes) {
    ssize_t r = getrandom(bytes + got, sizeof bytes - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    got += static_cast<std::size_t>(r);
  }
  return toHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

void AvatarEditorController::randomize() {
  Json next = config_;
  next["seed"] = randomSeed();
  next["options"] = Json::object();
  config_ = std::move(next);
  thumbBase_ = config_;
  notifyListeners();
}

void AvatarEditorController::resetToSaved() {
  config_ = savedConfig_;
  thumbBase_ = config_;
  notifyListeners();
}

Json AvatarEditorController::thumbWith(const std::string& key,
                                       const std::optional<std::string>& value,
                                       const std::optional<std::string>& probabilityKey) const {
  Json options = editorOptionsOf(thumbBase_);
  // With a value the probability becomes 100, so the thumbnail surely shows the part; without one
  // it becomes 0 and the option's own entry stays as it is. For "glasses" with
  // "glassesProbability", the no-glasses thumbnail differs from the base in that number alone.
  if (probabilityKey) options[*probabilityKey] = value ? 100 : 0;
  if (value) options[key] = Json::array({*value});
  Json out = thumbBase_;
  out["options"] = std::move(options);
  return out;
}

void AvatarEditorController::refreshThumbs() {
  if (thumbBase_.dump() == config_.dump()) return;
  thumbBase_ = config_;
  notifyListeners();
}

Task<bool> AvatarEditorController::save() {
  if (saving_) co_return false;
  auto alive = alive_;
  saving_ = true;
  error_.reset();
  notifyListeners();
  Json copy = config_;
  // A seed that is missing, not a string or empty is replaced by the user id. This happens on the
  // copy, so a failed save leaves the edited config untouched for another try.
  if (auto it = copy.find("seed");
      it == copy.end() || !it->is_string() || it->get<std::string>().empty())
    copy["seed"] = userId_;
  bool ok = false;
  try {
    ok = co_await backend_.save(copy);
  } catch (const std::exception&) {
    ok = false;
  }
  // The caller still gets the backend's answer when the controller is gone; only the state updates
  // are skipped.
  if (!*alive) co_return ok;
  if (ok) {
    savedConfig_ = copy;
    config_ = savedConfig_;
  } else {
    error_ = kSaveError;
  }
  saving_ = false;
  notifyListeners();
  co_return ok;
}

Task<bool> AvatarEditorController::removeAvatar() {
  if (saving_) co_return false;
  auto alive = alive_;
  saving_ = true;
  error_.reset();
  notifyListeners();
  bool ok = false;
  try {
    ok = co_await backend_.remove();
  } catch (const std::exception&) {
    ok = false;
  }
  if (!*alive) co_return ok;
  if (ok) {
    // All three configs become the default together, so hasChanges answers false and the
    // thumbnails match. On failure they keep their values.
    savedConfig_ = defaultAvatarConfig(userId_);
    config_ = savedConfig_;
    thumbBase_ = savedConfig_;
  } else {
    error_ = kRemoveError;
  }
  saving_ = false;
  notifyListeners();
  co_return ok;
}

}  // namespace pexaro
