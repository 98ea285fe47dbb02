#pragma once
// The signed-in student's guardian supervision: the status (kept 120 s per user, one fetch at a
// time), the control getters the rest of the app asks, and the invitation to a guardian.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/async/single_flight.h"
#include "core/async/task.h"
#include "core/net/http_client.h"
#include "core/notify/change_notifier.h"
#include "core/user/age_service.h"
#include "core/user/guardian/teen_guardian_status.h"

namespace pexaro {

// A refused or failed invitation request: `error` is the code, what() the message to show.
class GuardianLinkException : public std::runtime_error {
 public:
  GuardianLinkException(std::string code, const std::string& message)
      : std::runtime_error(message), error(std::move(code)) {}
  std::string error;
};

class GuardianStatusService : public ChangeNotifier {
 public:
  struct Deps {
    std::function<std::optional<std::string>()> currentUserId;
    std::function<std::string()> accessToken;  // empty when nobody is signed in
    std::function<Task<nlohmann::json>(std::string name, nlohmann::json params)> rpc;
    std::function<Task<HttpResponse>(HttpRequest)> send;
    std::function<std::string()> webBase;  // the guardian web origin, no trailing slash
    std::function<AgeBracket()> ageBracket;
  };

  static GuardianStatusService& instance();
  static void setInstanceForTesting(GuardianStatusService* service);
  static Deps defaultDeps();
  // Where the guardian web paths are served (the student's and the guardian's); empty gives the
  // build's origin.
  static void setWebBase(std::string url);
  static std::string webBase();

  explicit GuardianStatusService(Deps deps);
  ~GuardianStatusService() override;

  Task<std::optional<TeenGuardianStatus>> refresh(bool force = false);
  const std::optional<TeenGuardianStatus>& status() const { return status_; }
  std::optional<MinorControls> controls() const;
  bool aiAllowed() const;
  bool remindersAllowed() const;
  bool rankingsAllowed() const;
  bool profileDetailsAllowed() const;
  bool supervised() const { return status_ && status_->link.has_value(); }
  void clear();

  Task<void> invite(std::string email);
  Task<void> resendInvite();
  Task<void> cancelInvite();

  static std::string messageFor(const std::string& code);

 private:
  Task<std::optional<TeenGuardianStatus>> fetch(std::string userId);
  Task<void> post(std::string path, nlohmann::json body);

  Deps deps_;
  std::optional<TeenGuardianStatus> status_;
  std::optional<std::string> userId_;
  std::optional<int64_t> fetchedAtMs_;
  SingleFlight<int, std::optional<TeenGuardianStatus>> inFlight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The note under a setting the guardian controls.
std::string guardianLockNote(bool supervised);

}  // namespace pexaro
