#pragma once
// Every backend call of the guardian side: the signed-in panel's procedures, the account
// deletion (a signed POST), the public sign-in and invitation requests, and the one-time code
// sign-in. Every failure becomes a GuardianPanelException with a code and the message to show.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/errors/app_exception.h"
#include "features/guardian/models/guardian_records.h"

namespace pexaro {

class HttpClient;

class GuardianPanelException : public AppException {
 public:
  GuardianPanelException(std::string error, std::string message)
      : AppException(error, message), error_(std::move(error)) {}
  // The code, e.g. "invalid_limit"; the message is what().
  const std::string& error() const noexcept { return error_; }
  std::string message() const { return what(); }

 private:
  std::string error_;
};

class GuardianPanelService {
 public:
  static GuardianPanelService& instance();
  virtual ~GuardianPanelService() = default;

  virtual Task<GuardianMe> fetchMe();
  virtual Task<GuardianTeenDetail> fetchTeen(std::string teenId);
  // `controls` holds one control key and its new value.
  virtual Task<GuardianControls> updateControls(std::string teenId, nlohmann::json controls);
  // True when the correction ended the link.
  virtual Task<bool> setTeenBirthDate(std::string teenId, int month, int year);
  virtual Task<void> endLink(std::string teenId);
  virtual Task<void> updateName(std::string name);
  virtual Task<void> deleteAccount();

  Task<nlohmann::json> requestLoginCode(std::string email);
  Task<GuardianInviteView> viewInvite(std::string token);
  // The reply's token hash, when the backend signs the new guardian in at once.
  Task<std::optional<std::string>> acceptInvite(std::string name, std::string token);
  Task<nlohmann::json> declineInvite(std::string token);

  Task<void> verifyCode(std::string email, std::string code);
  Task<void> verifyTokenHash(std::string tokenHash);

  static std::string messageFor(const std::string& code);

  // The confirmation phrase the account deletion sends.
  static constexpr const char* kDeletePhrase = "UDAMFKK XXMDF WTAVI";

 private:
  Task<nlohmann::json> rpc(std::string name, nlohmann::json params);
  Task<nlohmann::json> okRpc(std::string name, nlohmann::json params);
  Task<nlohmann::json> publicPost(std::string path, nlohmann::json body);
};

}  // namespace pexaro
