#pragma once
// The moderation state of the signed-in account as "me_account_status" reports it. Instants are
// microseconds since the epoch (UTC).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pexaro {

// A reply field of the wrong kind: the whole reply is unusable.
class AccountStatusFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AccountSuspension {
  std::string code;
  int64_t startsAtUs = 0;
  std::optional<int64_t> endsAtUs;
  std::string publicMessage;
  std::vector<std::string> reasons;
  bool usernameReset = false;

  static AccountSuspension fromJson(const nlohmann::json& json, int64_t deviceNowUs);
  bool isActiveAt(int64_t tUs) const { return !endsAtUs || tUs < *endsAtUs; }
  std::optional<int64_t> remainingAt(int64_t tUs) const {
    if (!endsAtUs) return std::nullopt;
    return *endsAtUs - tUs;
  }
  bool operator==(const AccountSuspension&) const = default;
};

struct AccountWarning {
  std::string id;
  std::string message;
  bool operator==(const AccountWarning&) const = default;
};

struct AccountReturnNotice {
  std::optional<std::string> liftKind;
  std::optional<std::string> liftMessage;
  bool usernameReset = false;
  bool wasMistake() const { return liftKind == "error" || liftKind == "appeal_accepted"; }
  bool operator==(const AccountReturnNotice&) const = default;
};

enum class AppealStatus { open, accepted, partial, rejected };
enum class AppealSubmitError { tooShort, tooLong, notAllowed, notSuspended, network };

struct AppealState {
  bool canAppeal = false;
  std::optional<int64_t> deadlineUs;
  std::optional<int64_t> nextReviewAtUs;
  std::optional<AppealStatus> lastStatus;
  std::optional<std::string> lastChannel;
  std::optional<int64_t> lastCreatedAtUs;
  std::optional<std::string> decisionMessage;

  static AppealState fromJson(const nlohmann::json& json);
  bool operator==(const AppealState&) const = default;
};

struct AccountStatus {
  int64_t nowUs = 0;
  std::optional<AccountSuspension> suspension;
  AppealState appeal;
  std::optional<AccountReturnNotice> returned;
  std::optional<AccountWarning> warning;

  // Throws AccountStatusFormatError for a text field of another kind.
  static AccountStatus fromJson(const nlohmann::json& json, int64_t deviceNowUs);
  bool operator==(const AccountStatus&) const = default;
};

// A timestamp counts only as a non-empty ISO 8601 text.
std::optional<int64_t> parseAccountInstant(const nlohmann::json& object, const char* key);

}  // namespace pexaro
