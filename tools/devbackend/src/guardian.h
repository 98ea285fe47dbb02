#pragma once
// Guardian supervision's shared pieces: the tables and seed live in guardian.cpp; the student's
// procedures and the guardian's panel register beside them.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace devbackend {

class CallContext;
class Registry;

// The consent text version a link is accepted under.
inline constexpr const char* kGuardianTermsVersion = "2026-01";

// Keeps an invitation e-mail in the dev mailbox (the token only in its link).
void recordGuardianInviteMail(CallContext& ctx, const std::string& email, const std::string& token);

// The AI tutor's own checks: the controls in force allow it (every protection while a required
// account waits for a guardian), and a linked account's day is not used up.
bool guardianAllowsAi(CallContext& ctx, const std::string& userId);
bool guardianLimitReached(CallContext& ctx, const std::string& userId);

// The rankings may not show the student: her guardian turned them off, or she is under 16 and
// still waits for a guardian. Her own "show_in_rankings" counts only when this is false.
bool guardianHoldsOffRankings(CallContext& ctx, const std::string& userId);
// Every student the rule above keeps off the boards, in one read for a whole board.
std::set<std::string> guardianRankingsHeldOff(CallContext& ctx);

// Others may not see the student's state (boards, leagues, her profile): her guardian turned
// profile details off, she is under 16 and still waits for a guardian, or she is under 14.
bool guardianHidesState(CallContext& ctx, const std::string& userId);
// The two rules above for a board that reads every profile itself: the live links and their
// controls are read once, and each profile's own birth date decides the age rules.
class GuardianBoardRules {
 public:
  explicit GuardianBoardRules(CallContext& ctx);
  bool holdsOffRankings(const std::string& userId, std::optional<long long> birthYear,
                        std::optional<long long> birthMonth) const;
  bool hidesState(const std::string& userId, std::optional<long long> birthYear,
                  std::optional<long long> birthMonth) const;

 private:
  std::optional<long long> age(std::optional<long long> year, std::optional<long long> month) const;
  struct Allowed {
    bool rankings = false, profileDetails = false;
  };
  // Looked up for every student of a board: hashed, not ordered.
  std::unordered_map<std::string, Allowed> linked_;
  long long year_ = 0, month_ = 0;
};

}  // namespace devbackend
